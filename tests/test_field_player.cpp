// The witch's movement, death and respawn, her three weapons, homing, the magic attack and mana.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "assets/config.h"
#include "core/input.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "stages/patterns.h"
#include "stages/stage.h"
#include "test_support.h"

namespace {
constexpr int UP_KEY = 200, DOWN_KEY = 208, LEFT_KEY = 203, RIGHT_KEY = 205;
// In the tests below Z fires the normal volley, X the strong one and C the magic attack, while
// either Shift key halves the steps.
constexpr int Z = 44, X = 45, C = 46, LSHIFT = 42, RSHIFT = 54;
// 4.95 and its diagonal step held in single precision.
constexpr double S = 4.9499998092651367, D = 3.5001785755157471;
// Halving a binary floating-point number loses nothing, so these can be compared exactly with what
// the code computes.
constexpr double HALF_S = 2.4749999046325684, HALF_D = 1.7500892877578735;
// Minus half pi cut to six decimals; y grows downwards, so a negative angle points up. The shot
// tables compare exactly, so a more precise pi would break them.
constexpr double UP = -1.570796;

// Puts the player on the spot where she also respawns, with the hit centre 20 right of and 30
// below the sprite's corner, and gives her enough mana for the strong weapons and one magic
// attack.
class PlayerTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        Player.x = 212, Player.y = 326, Player.cx = 232, Player.cy = 356;
        Player.lives = 3;
        Player.mana = 2000;
    }
    // Replaces the set of held keys instead of adding to it, so hold({}) lets go of everything.
    void hold(std::initializer_list<int> keys) {
        headlessReleaseAllKeys();
        for (int k : keys)
            headlessSetKey(k, 1);
    }
};

// ---------------------------------------------------------------- movement

struct MoveCase {
    std::vector<int> keys;
    // The step expected from a start at (200, 200).
    double dx, dy;
};

// The table fixes the order of the rules. With a sideways key held, up wins over down and left
// wins over right, so up, down and right together go up and right. An opposing pair on its own
// cancels out.
TEST_F(PlayerTest, StepFollowsTheFirstMatchingRule) {
    const MoveCase cases[] = {
        {{UP_KEY}, 0, -S},
        {{DOWN_KEY}, 0, S},
        {{LEFT_KEY}, -S, 0},
        {{RIGHT_KEY}, S, 0},
        {{UP_KEY, RIGHT_KEY}, D, -D},
        {{DOWN_KEY, LEFT_KEY}, -D, D},
        {{DOWN_KEY, RIGHT_KEY}, D, D},
        {{UP_KEY, LEFT_KEY, RIGHT_KEY}, -D, -D},
        {{DOWN_KEY, LEFT_KEY, RIGHT_KEY}, -D, D},
        {{UP_KEY, DOWN_KEY, RIGHT_KEY}, D, -D},
        {{UP_KEY, DOWN_KEY, LEFT_KEY, RIGHT_KEY}, -D, -D},
        {{UP_KEY, DOWN_KEY}, 0, 0},
        {{LEFT_KEY, RIGHT_KEY}, 0, 0},
        {{}, 0, 0},
    };
    for (const MoveCase &c : cases) {
        Player.x = 200, Player.y = 200;
        headlessReleaseAllKeys();
        for (int k : c.keys)
            headlessSetKey(k, 1);
        movePlayer();
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        EXPECT_EQ(Player.x, 200 + c.dx);
        EXPECT_EQ(Player.y, 200 + c.dy);
        // The hit centre is rewritten by movePlayer even when no key is held, as the last row of
        // the table checks.
        EXPECT_EQ(Player.cx, Player.x + 20);
        EXPECT_EQ(Player.cy, Player.y + 30);
    }
}

TEST_F(PlayerTest, SlowModeHalvesStraightAndDiagonalSteps) {
    // Either Shift key, or the joypad slow button as the last poll saw it (no joypad count needed).
    for (int shift : {LSHIFT, RSHIFT}) {
        Player.x = 200, Player.y = 200;
        hold({shift, UP_KEY});
        movePlayer();
        EXPECT_EQ(Player.y, 200 - HALF_S);
        hold({shift, DOWN_KEY, LEFT_KEY});
        movePlayer();
        EXPECT_EQ(Player.x, 200 - HALF_D);
        // The second move starts from where the first one ended, so y is 200 - 2.475 + 1.75, about
        // 199.275.
        EXPECT_EQ(Player.y, 200 - HALF_S + HALF_D);
    }
    Player.x = 200;
    hold({RIGHT_KEY});
    // The hold table is written directly and no joypad is connected: the slow button still counts
    // here, while the fire buttons need a connected pad.
    padHold[padSlow] = 3;
    movePlayer();
    EXPECT_EQ(Player.x, 200 + HALF_S);
}

TEST_F(PlayerTest, JoypadDirectionsSteerLikeTheArrows) {
    headlessSetPadConnected(1);
    headlessSetPadButtons(8 | 2); // up and left
    Player.x = 200, Player.y = 200;
    movePlayer();
    EXPECT_EQ(Player.x, 200 - D);
    EXPECT_EQ(Player.y, 200 - D);
}

// The sprite's corner is limited to 0..425 across and -10..435 down. From x = 2 a diagonal step
// would reach about -1.5 and is cut to 0. The hit centre is derived after the cut, which is why it
// ends exactly 20 and 30 away from the limits.
TEST_F(PlayerTest, SpriteStaysInsideTheField) {
    Player.x = 2, Player.y = -8;
    hold({UP_KEY, LEFT_KEY});
    movePlayer();
    EXPECT_EQ(Player.x, 0);
    EXPECT_EQ(Player.y, -10);
    EXPECT_EQ(Player.cx, 20);
    EXPECT_EQ(Player.cy, 20);
    Player.x = 423, Player.y = 433;
    hold({DOWN_KEY, RIGHT_KEY});
    movePlayer();
    EXPECT_EQ(Player.x, 425);
    EXPECT_EQ(Player.y, 435);
    EXPECT_EQ(Player.cx, 445);
    EXPECT_EQ(Player.cy, 465);
}

// Movement is blocked while invincible is above 125 or a conversation runs: 126 holds her still,
// 125 lets her go.
TEST_F(PlayerTest, FrozenWhileFreshlyRespawnedOrInConversation) {
    hold({LEFT_KEY});
    Player.x = 100, Player.y = 100, Player.cx = 0, Player.cy = 0;
    Player.invincible = 126;
    updatePlayer();
    EXPECT_EQ(Player.x, 100);
    EXPECT_EQ(Player.cx, 120); // the hit centre still follows the sprite
    EXPECT_EQ(Player.cy, 130);

    Player.invincible = 0;
    inDialogue = 1;
    updatePlayer();
    EXPECT_EQ(Player.x, 100);

    inDialogue = 0;
    Player.invincible = 125;
    updatePlayer();
    EXPECT_EQ(Player.x, 100 - S);
}

// ---------------------------------------------------------------- death and respawn

TEST_F(PlayerTest, DeathRespawnsWithProtectionAndMana) {
    // She starts away from the respawn spot, so the checks can tell the two places apart: the
    // effect must take the old hit centre (70, 90) before she is put back.
    Player.x = 50, Player.y = 60, Player.cx = 70, Player.cy = 90;
    Player.mana = 3500;
    killPlayer();
    EXPECT_EQ(Player.mana, 4500); // clamped later by the pool advance
    EXPECT_EQ(Player.lives, 2);
    EXPECT_EQ(Player.deaths, 1);
    EXPECT_EQ(Player.state, 1);
    EXPECT_EQ(Player.invincible, 200);
    // Death sets the same timer as the magic attack, only to 200 instead of 100, and while it runs
    // tryMagicAttack refuses to cast.
    EXPECT_EQ(magicTimer, 200);
    EXPECT_EQ(Effect[6].x, 70);
    EXPECT_EQ(Effect[6].y, 90);
    EXPECT_EQ(Player.x, 212);
    EXPECT_EQ(Player.y, 326);
    EXPECT_EQ(Player.cx, 232);
    EXPECT_EQ(Player.cy, 356);
}

// invincible starts at 200 and falls by one in each endPlayerFrame. Frame 75 still sees 126 and is
// frozen, frame 76 sees 125 and moves, and the end of frame 200 reaches 0 and returns the state to
// play.
TEST_F(PlayerTest, ControlReturnsAfter75FramesAndPlayAfter200) {
    killPlayer();
    hold({UP_KEY});
    for (int frame = 1; frame <= 200; frame++) {
        // Put back each frame so that she cannot run into the top edge, where a blocked step would
        // look like being frozen.
        Player.y = 300;
        const double before = Player.y;
        updatePlayer();
        if (frame <= 75) {
            ASSERT_EQ(Player.y, before) << "frame " << frame;
        } else {
            ASSERT_LT(Player.y, before) << "frame " << frame;
        }
        endPlayerFrame();
        ASSERT_EQ(Player.state, frame < 200 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(Player.invincible, 0);
}

// With no lives left the state stays at 1 even after the 200 frames have run out. As soon as lives
// are back, the next endPlayerFrame returns her to play.
TEST_F(PlayerTest, LastLifeLeavesHerRespawningUntilAContinue) {
    Player.lives = 1;
    killPlayer();
    for (int i = 0; i < 250; i++)
        endPlayerFrame();
    EXPECT_EQ(Player.lives, 0);
    EXPECT_EQ(Player.state, 1);
    Player.lives = 3; // a continue
    endPlayerFrame();
    EXPECT_EQ(Player.state, 0);
}

// The two further calls show that the cooldowns stop at zero: the shot cooldown goes 2, 1, 0, 0
// and the volley cooldown 1, 0, 0, 0.
TEST_F(PlayerTest, EndOfFrameCountsDownCooldownsAndReturnsStageClearToPlay) {
    shotCooldown = 2, volleyCooldown = 1;
    Player.state = 3;
    endPlayerFrame();
    EXPECT_EQ(shotCooldown, 1);
    EXPECT_EQ(volleyCooldown, 0);
    EXPECT_EQ(Player.state, 0);
    endPlayerFrame();
    endPlayerFrame();
    EXPECT_EQ(shotCooldown, 0);
    EXPECT_EQ(volleyCooldown, 0);
}

// ---------------------------------------------------------------- weapons

// A shot as fired, relative to the hit centre.
using Shot =
    std::tuple<double, double, double, double, int, double, int, int>; // dx dy angle speed r dmg kind drop

// Positions are taken relative to the hit centre, so the expected tables do not depend on where
// she stands. The other fields are copied as they are and compared exactly.
std::vector<Shot> liveShots() {
    std::vector<Shot> out;
    for (const PlayerShotRecord &s : PlayerShot) {
        if (s.active)
            out.emplace_back(s.x - Player.cx, s.y - Player.cy, s.angle, s.speed, s.radius, s.damage, s.kind,
                             s.dropKind);
    }
    return out;
}

// Adding up the flags gives the count because active holds 0 or 1.
int liveShotCount() {
    int n = 0;
    for (const PlayerShotRecord &s : PlayerShot)
        n += s.active;
    return n;
}

class WeaponTest : public PlayerTest {
  protected:
    // The part of a play frame the weapons live in: steering, firing, then the end-of-frame
    // countdowns. Returns the shots fired in each frame.
    std::vector<int> runFrames(int frames) {
        std::vector<int> fired;
        for (int f = 0; f < frames; f++) {
            const int before = liveShotCount();
            updatePlayer();
            // The shot cooldown is checked here, by the caller; the volley cooldown is checked
            // inside fireWeapons. A test that calls fireWeapons directly therefore skips the first
            // of the two.
            if (shotCooldown == 0)
                fireWeapons();
            fired.push_back(liveShotCount() - before);
            // Emptying the pool each frame keeps it from filling up and leaves room for the next
            // volley.
            for (PlayerShotRecord &s : PlayerShot)
                s.active = 0;
            endPlayerFrame();
        }
        return fired;
    }
};

// Five strong shots fan out from the centre in steps of 0.12566368, and five weaker ones on each
// side spread outwards by up to 0.3: 15 in all. This volley sets the shot cooldown, not the volley
// cooldown, and costs no mana.
TEST_F(WeaponTest, Weapon1NormalVolley) {
    Player.weapon = 1;
    hold({Z});
    fireWeapons();
    std::vector<Shot> expected = {
        {0, 0, UP, 15, 3, 3.0, 1, 1},          {0, 0, -1.44513232, 15, 3, 3.0, 1, 1},
        {0, 0, -1.31946864, 15, 3, 3.0, 1, 1}, {0, 0, -1.69645968, 15, 3, 3.0, 1, 1},
        {0, 0, -1.82212336, 15, 3, 3.0, 1, 1},
    };
    for (double a : {0.0, 0.075, 0.15, 0.225, 0.3}) {
        expected.emplace_back(-30, 20, UP - a, 15, 2, 2.0, 0, 1);
        expected.emplace_back(30, 20, UP + a, 15, 2, 2.0, 0, 1);
    }
    // The order is left open, so the code may fire the same volley in another sequence.
    EXPECT_THAT(liveShots(), ::testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(shotCooldown, 10);
    EXPECT_EQ(volleyCooldown, 0);
    EXPECT_EQ(Player.mana, 2000);
}

// A cooldown of 10 set in frame 0 has fallen to 0 by frame 10, so volleys come at frames 0, 10 and
// 20. With X held as well only the strong volley fires, every 5 frames.
TEST_F(WeaponTest, Weapon1FiresEveryTenFramesWithZAndOnlyStrongWithZAndX) {
    Player.weapon = 1;
    hold({Z});
    std::vector<int> fired = runFrames(21);
    for (int f = 0; f < 21; f++)
        EXPECT_EQ(fired[f], f % 10 == 0 ? 15 : 0) << "frame " << f;

    // The volley of frame 20 left a cooldown of 9, which would delay the second run.
    shotCooldown = 0;
    hold({Z, X});
    fired = runFrames(11);
    for (int f = 0; f < 11; f++)
        EXPECT_EQ(fired[f], f % 5 == 0 ? 10 : 0) << "frame " << f;
    // Three strong volleys, at frames 0, 5 and 10, cost 4 mana each.
    EXPECT_EQ(Player.mana, 2000 - 3 * 4);
}

// The ten shots fly straight up in two groups of five, the second the same shape 20 higher. The
// strong volley sets the volley cooldown and leaves the shot cooldown alone.
TEST_F(WeaponTest, Weapon1StrongVolleyAndItsManaFloor) {
    Player.weapon = 1;
    hold({X});
    fireWeapons();
    std::vector<Shot> expected;
    for (auto [dx, dy] : std::vector<std::pair<double, double>>{{0, 0},
                                                                {30, 0},
                                                                {-15, 10},
                                                                {15, 10},
                                                                {-30, 0},
                                                                {0, -20},
                                                                {30, -20},
                                                                {-15, -10},
                                                                {15, -10},
                                                                {-30, -20}})
        expected.emplace_back(dx, dy, UP, 20, 8, 1.2, 2, 0);
    EXPECT_THAT(liveShots(), ::testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(volleyCooldown, 5);
    EXPECT_EQ(shotCooldown, 0);
    EXPECT_EQ(Player.mana, 1996);

    for (PlayerShotRecord &s : PlayerShot)
        s.active = 0;
    // With the cooldown cleared, only the 3 mana, less than the price of 4, can refuse the volley.
    volleyCooldown = 0;
    Player.mana = 3;
    fireWeapons();
    EXPECT_EQ(liveShotCount(), 0);
    EXPECT_EQ(Player.mana, 3);
}

// This weapon times its normal volley with the volley cooldown, unlike weapon 1. The second run
// starts with 10 still on it, so its first volley comes at frame 10 and not at frame 0.
TEST_F(WeaponTest, Weapon2NormalVolley) {
    Player.weapon = 2;
    hold({Z});
    fireWeapons();
    std::vector<Shot> expected;
    for (double dx : {50, 30, 10, -50, -30, -10})
        expected.emplace_back(dx, -10, UP, 15, 4, 3.0, 3, 1);
    expected.emplace_back(-15, -10, UP, 20, 10, 2.0, 9, 1);
    expected.emplace_back(15, -10, UP, 20, 10, 2.0, 9, 1);
    EXPECT_THAT(liveShots(), ::testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(volleyCooldown, 10);
    EXPECT_EQ(shotCooldown, 0);

    for (PlayerShotRecord &s : PlayerShot)
        s.active = 0;
    const std::vector<int> fired = runFrames(21);
    for (int f = 0; f < 21; f++)
        EXPECT_EQ(fired[f], f % 10 == 0 && f > 0 ? 8 : 0) << "frame " << f;
}

// The beam is fired anew each frame at a fixed index, without searching for a free record and
// without setting a cooldown: 60 frames cost 120 mana.
TEST_F(WeaponTest, Weapon2BeamTakesRecordOneAndDrainsTwoManaAFrame) {
    Player.weapon = 2;
    PlayerShot[1].x = -999; // whatever the record held is overwritten
    hold({X});
    const std::vector<int> fired = runFrames(60);
    EXPECT_THAT(fired, ::testing::Each(1));
    EXPECT_EQ(Player.mana, 2000 - 120);
    EXPECT_EQ(volleyCooldown, 0);

    // runFrames switched the beam off at the end of its last frame, so it has to be fired again
    // before the record can be checked.
    fireWeapons();
    const PlayerShotRecord &beam = PlayerShot[1];
    EXPECT_EQ(beam.active, 1);
    EXPECT_EQ(beam.radius, 99);
    EXPECT_EQ(beam.kind, 4);
    EXPECT_EQ(beam.dropKind, 0);
    EXPECT_EQ(beam.speed, 0);
    EXPECT_EQ(beam.angle, UP);
    EXPECT_EQ(beam.x, Player.cx);
    EXPECT_EQ(beam.y, Player.cy);

    // With 2 mana or less the beam stays off.
    PlayerShot[1].active = 0;
    Player.mana = 2;
    fireWeapons();
    EXPECT_EQ(PlayerShot[1].active, 0);
    EXPECT_EQ(Player.mana, 2);
}

// The frame of the normal volley leaves 9 on the cooldown. Frames 0 to 8 see 9 down to 1 and fire
// nothing, and frame 9 is the first to see 0.
TEST_F(WeaponTest, Weapon2BeamWaitsForTheNormalVolleysCooldown) {
    Player.weapon = 2;
    hold({Z});
    EXPECT_EQ(runFrames(1)[0], 8);
    hold({X});
    const std::vector<int> fired = runFrames(12);
    for (int f = 0; f < 12; f++)
        EXPECT_EQ(fired[f], f < 9 ? 0 : 1) << "frame " << f;
}

// Four shots fly straight up and four homing ones, kind 6, start in mirrored pairs. With pi taken
// as 3.141592, the outer pair leaves the vertical by pi/9, about 0.349, and the inner pair by
// pi/7, about 0.449.
TEST_F(WeaponTest, Weapon3NormalVolleyWithHomingShots) {
    Player.weapon = 3;
    hold({Z});
    fireWeapons();
    std::vector<Shot> expected;
    for (double dx : {-15, -5, 5, 15})
        expected.emplace_back(dx, -5, UP, 15, 2, 2.0, 7, 1);
    expected.emplace_back(30, 0, -1.2217302222222224, 10, 5, 1.5, 6, 1);
    expected.emplace_back(-30, 0, -1.9198617777777778, 10, 5, 1.5, 6, 1);
    expected.emplace_back(10, 20, -1.121997142857143, 10, 5, 1.5, 6, 1);
    expected.emplace_back(-10, 20, -2.0195948571428572, 10, 5, 1.5, 6, 1);
    EXPECT_THAT(liveShots(), ::testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(volleyCooldown, 8);

    for (PlayerShotRecord &s : PlayerShot)
        s.active = 0;
    const std::vector<int> fired = runFrames(17);
    // The volley fired above left a cooldown of 8, so frame 0 stays empty.
    for (int f = 0; f < 17; f++)
        EXPECT_EQ(fired[f], f == 8 || f == 16 ? 8 : 0) << "frame " << f;
}

// Only the four side shots bend, by 3.141592 / 12, about 0.2618, towards the arrow held; with both
// arrows the bends cancel. The two centre shots, kind 10, keep going straight up.
TEST_F(WeaponTest, Weapon3StrongVolleyBendsWithTheArrows) {
    Player.weapon = 3;
    struct {
        std::vector<int> arrows;
        double sideAngle;
    } cases[] = {
        {{}, UP},
        {{RIGHT_KEY}, -1.3089966666666668},
        {{LEFT_KEY}, UP - 0.26179933333333333},
        {{LEFT_KEY, RIGHT_KEY}, UP},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arrows));
        for (PlayerShotRecord &s : PlayerShot)
            s.active = 0;
        // Without this the cooldown of 5 from the case before would refuse the volley.
        volleyCooldown = 0;
        Player.mana = 100;
        headlessReleaseAllKeys();
        headlessSetKey(X, 1);
        for (int k : c.arrows)
            headlessSetKey(k, 1);
        // Steering comes before firing, the same order as in runFrames.
        movePlayer();
        fireWeapons();
        EXPECT_EQ(Player.mana, 98);
        EXPECT_EQ(volleyCooldown, 5);
        std::vector<Shot> shots = liveShots();
        ASSERT_EQ(shots.size(), 6u);
        int centre = 0, side = 0;
        for (const Shot &s : shots) {
            auto [dx, dy, angle, speed, r, dmg, kind, drop] = s;
            EXPECT_EQ(speed, 15);
            EXPECT_EQ(drop, 0);
            if (kind == 10) {
                centre++;
                EXPECT_EQ(dy, 0);
                EXPECT_EQ(std::abs(dx), 10);
                EXPECT_EQ(angle, UP);
                EXPECT_EQ(r, 5);
                EXPECT_EQ(dmg, 2.0);
            } else {
                side++;
                EXPECT_EQ(kind, 7);
                EXPECT_EQ(r, 2);
                EXPECT_EQ(dmg, 1.0);
                // The bent angle is the result of a sum, so a rounding difference is allowed here,
                // unlike for the centre shots.
                EXPECT_NEAR(angle, c.sideAngle, 1e-12);
                EXPECT_TRUE((std::abs(dx) == 20 && dy == 10) || (std::abs(dx) == 30 && dy == 20));
            }
        }
        EXPECT_EQ(centre, 2);
        EXPECT_EQ(side, 4);
    }
}

// A volley costs 2 mana but needs more than 2. The refused attempt sets no cooldown, which is why
// the run after it can fire in frame 0.
TEST_F(WeaponTest, Weapon3StrongIsRefusedAtTwoManaAndSharesTheVolleyCooldown) {
    Player.weapon = 3;
    Player.mana = 2;
    hold({X});
    fireWeapons();
    EXPECT_EQ(liveShotCount(), 0);
    Player.mana = 100;
    hold({X});
    const std::vector<int> fired = runFrames(11);
    for (int f = 0; f < 11; f++)
        EXPECT_EQ(fired[f], f % 5 == 0 ? 6 : 0) << "frame " << f;
}

// The hold table says pressed in both calls, so the connection alone makes the difference.
TEST_F(WeaponTest, JoypadButtonsFireOnlyWithAPadConnected) {
    Player.weapon = 1;
    padHold[padShot] = 1;
    fireWeapons();
    EXPECT_EQ(liveShotCount(), 0);
    headlessSetPadConnected(1);
    fireWeapons();
    EXPECT_EQ(liveShotCount(), 15);
}

// Only 3 records are free for a volley of 15. Three shots are placed, twelve are dropped, and the
// cooldown is set as for a full volley.
TEST_F(WeaponTest, AFullShotPoolSkipsTheVolleysShots) {
    Player.weapon = 1;
    for (int i = 0; i < PLAYER_SHOT_COUNT - 3; i++)
        PlayerShot[i].active = 1;
    hold({Z});
    fireWeapons();
    EXPECT_EQ(liveShotCount(), PLAYER_SHOT_COUNT);
    EXPECT_EQ(shotCooldown, 10);
}

TEST_F(WeaponTest, JoypadButtonNumbersOutsideThePadWordReadAsUnpressed) {
    // Button numbers come from config.txt; a damaged file must not index past the hold table.
    headlessSetPadConnected(1);
    Player.weapon = 1;
    padShot = 28, padStrong = -1, padMagic = 255, padSlow = 1000;
    fireWeapons();
    tryMagicAttack();
    // The set-up's 2000 mana would pay for a magic attack, so the unread button is what keeps the
    // timer at 0.
    EXPECT_EQ(liveShotCount(), 0);
    EXPECT_EQ(magicTimer, 0);
    Player.x = 200;
    hold({RIGHT_KEY});
    movePlayer();
    // A full step shows that the slow button was not taken as held.
    EXPECT_EQ(Player.x, 200 + S);
}

// ---------------------------------------------------------------- homing

class HomingTest : public PlayerTest {
  protected:
    // Shot 0 waits at (200, 300) with an angle of -1.2 that matches no target in these tests, so a
    // shot that was not steered is easy to recognise.
    void SetUp() override {
        PlayerTest::SetUp();
        stageNo = 1;
        PlayerShot[0] = {};
        PlayerShot[0].x = 200, PlayerShot[0].y = 300;
        PlayerShot[0].angle = -1.2, PlayerShot[0].active = 1, PlayerShot[0].kind = 6;
    }
    // The hit centre lies 20 right of and 20 below the given position, so an enemy at (160, 250)
    // is aimed at as (180, 270).
    void enemyAt(int i, double x, double y) {
        Enemy[i].state = 1;
        Enemy[i].x = x, Enemy[i].y = y;
        Enemy[i].hitOffsetX = 20, Enemy[i].hitOffsetY = 20;
    }
    double steered() {
        steerHomingShot(0);
        return PlayerShot[0].angle;
    }
    // The angle from shot 0's starting place, so it only holds while the shot stays at (200, 300).
    static double towards(double x, double y) { return std::atan2(y - 300, x - 200); }
};

// Reach is measured to the enemy's position and not to its hit centre: enemy 5 is 50 away by
// position and ignored, although its hit centre is only 30 to the side. The aim, once a target is
// chosen, goes to the hit centre.
TEST_F(HomingTest, FliesStraightWithNothingInReach) {
    enemyAt(3, 260, 100); // far to the side
    enemyAt(4, 200, 320); // below the shot
    enemyAt(5, 150, 100); // exactly 50 to the left: outside
    EXPECT_EQ(steered(), -1.2);
    Enemy[3].state = 2;
    Enemy[5].state = 2;
    enemyAt(6, 160, 250);
    EXPECT_EQ(steered(), towards(180, 270));
}

// From the shot, enemy 8's hit centre (240, 220) is about 89 away and enemy 7's (200, 120) is 180,
// so 8 is chosen first. Enemy 2 then takes over with a distance of 80.
TEST_F(HomingTest, PicksTheNearestCandidateAndTheLowerIndexOnATie) {
    enemyAt(7, 180, 100);
    enemyAt(8, 220, 200);
    EXPECT_EQ(steered(), towards(240, 220));
    PlayerShot[0].angle = -1.2;
    enemyAt(2, 180, 200); // hit centre (200, 220): nearer still
    enemyAt(9, 180, 200);
    EXPECT_EQ(steered(), towards(200, 220));
}

// A boss is aimed at by its x and y directly, with no offset added, and the sideways limit for
// enemies does not apply: this one is 150 to the left of the shot.
TEST_F(HomingTest, PrefersABossThatCanBeHit) {
    Boss[1].x = 50, Boss[1].y = 60, Boss[1].hp = 100;
    // A boss with hit points but not yet in the fight is chased only when an enemy would have been.
    EXPECT_EQ(steered(), -1.2);
    enemyAt(7, 180, 100);
    EXPECT_EQ(steered(), towards(50, 60));

    Enemy[7].state = 0;
    PlayerShot[0].angle = -1.2;
    Boss[1].fightState = 1;
    // Now that the fight has started, the boss is chased without any enemy in reach.
    EXPECT_EQ(steered(), towards(50, 60));

    // A stage-4 mid-boss with hit points takes over from the stage's own boss.
    stageNo = 4;
    Boss[4].x = 10, Boss[4].y = 10, Boss[4].hp = 900, Boss[4].fightState = 1;
    // Five hit points are enough for the mid-boss to be preferred to the stage boss with 900.
    Boss[10].x = 300, Boss[10].y = 40, Boss[10].hp = 5;
    EXPECT_EQ(steered(), towards(300, 40));
}

// ---------------------------------------------------------------- magic attack and mana

TEST_F(PlayerTest, MagicAttackNeedsMoreThan1000ManaPlayAndNoRunningAttack) {
    // Mana must be above 1000, not equal to it, the state must be 0 and the timer must have run
    // out. A cast takes 1000 mana, sets the timer to 100 and clears magicOver; a refused one
    // changes none of the three.
    struct {
        double mana;
        int state, timer;
        bool casts;
    } cases[] = {
        {1000.0, 0, 0, false}, {1000.5, 0, 0, true},  {4000, 1, 0, false},
        {4000, 0, 1, false},   {4000, 0, 150, false}, {4000, 3, 0, false},
    };
    hold({C});
    for (const auto &c : cases) {
        // magicOver starts at 1 so that a cast shows itself by clearing it.
        Player.mana = c.mana, Player.state = c.state, magicTimer = c.timer, magicOver = 1;
        tryMagicAttack();
        SCOPED_TRACE(c.mana);
        SCOPED_TRACE(c.state);
        SCOPED_TRACE(c.timer);
        EXPECT_EQ(magicTimer, c.casts ? 100 : c.timer);
        EXPECT_EQ(magicOver, c.casts ? 0 : 1);
        EXPECT_EQ(Player.mana, c.casts ? c.mana - 1000 : c.mana);
    }
    // The last case left 4000 mana, and the timer and state are reset here, so the missing key is
    // the only reason for no cast.
    hold({});
    magicTimer = 0;
    Player.state = 0;
    tryMagicAttack();
    EXPECT_EQ(magicTimer, 0);
}

// The advance that brings the timer to 0 does not yet set magicOver; the next one, finding it at
// 0, does.
TEST_F(PlayerTest, MagicTimerRunsOutAndMagicOverFollowsAFrameLater) {
    magicTimer = 100, magicOver = 0;
    for (int i = 0; i < 100; i++)
        advanceMagic();
    EXPECT_EQ(magicTimer, 0);
    EXPECT_EQ(magicOver, 0);
    advanceMagic();
    EXPECT_EQ(magicOver, 1);
}

// The gauge runs from 0 to 4000, and advanceMagic enforces it whether or not an attack is running.
// Code that adds or takes mana may overstep for a moment, as a death does.
TEST_F(PlayerTest, ManaIsClampedToItsGauge) {
    for (auto [in, out] :
         std::vector<std::pair<double, double>>{{-3, 0}, {0.5, 0.5}, {4000.5, 4000}, {5000, 4000}}) {
        Player.mana = in;
        advanceMagic();
        EXPECT_EQ(Player.mana, out) << in;
    }
}

// While the timer runs, each advance turns live bullets into puffs and leaves state 3 alone. The
// last advance, from 1 to 0, removes those still appearing at once, without a puff.
TEST_F(PlayerTest, CancelErasesLiveBulletsSparesAppearingOnesUntilTheLastFrame) {
    auto bullet = [](int i, int state) {
        EnemyBullet[i].state = state;
        EnemyBullet[i].kind = 5;
        EnemyBullet[i].colour = 7;
    };
    bullet(0, 1);
    bullet(1, 3);
    bullet(2, 4);
    magicTimer = 100;
    advanceMagic();
    EXPECT_EQ(EnemyBullet[0].state, 2);
    EXPECT_EQ(EnemyBullet[0].kind, 23);
    EXPECT_EQ(EnemyBullet[0].colour, 0);
    EXPECT_EQ(EnemyBullet[1].state, 3);
    EXPECT_EQ(EnemyBullet[1].kind, 5);
    // Together with the first advance these make nine; the tenth removes the puff.
    for (int i = 0; i < 8; i++)
        advanceMagic();
    EXPECT_EQ(EnemyBullet[0].state, 2); // the erase puff lasts ten frames
    advanceMagic();
    EXPECT_EQ(EnemyBullet[0].state, 0);

    bullet(3, 1); // fired in the middle of the attack: erased on the next advance
    advanceMagic();
    EXPECT_EQ(EnemyBullet[3].state, 2);

    while (magicTimer > 1)
        advanceMagic();
    EXPECT_EQ(EnemyBullet[1].state, 3);
    advanceMagic(); // the attack's last frame
    EXPECT_EQ(EnemyBullet[1].state, 0);
    EXPECT_EQ(EnemyBullet[3].state, 0);
    // The clear between boss phases differs here: it turns bullets in state 4 into puffs as well.
    EXPECT_EQ(EnemyBullet[2].state, 4); // persistent bullets are never cancelled
    EXPECT_EQ(EnemyBullet[2].kind, 5);
}
} // namespace
