// Stage 4: where its heavy fairies appear and what they fire, the two mid-bosses brought down,
// fought and sent off (destroyed or out of time), Shu's four phases, her swords at the walls and
// her light orb, and the whole stage played through veskaria-sim's entry with each weapon.
#include "pattern_fixture.h"
#include "test_support.h"

#include "assets/assets.h"
#include "core/bosses.h"
#include "core/game.h"
#include "core/score.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "sim.h"
#include "stages/boss.h"
#include "stages/stage.h"
#include "stages/stage4/stage4.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Angles are in radians with y growing downwards, so a quarter turn points down and three quarters
// point up. The values are cut to six decimals of pi on purpose: the tests compare spawn angles
// with EXPECT_EQ, and a fuller pi here would no longer be the same double as the one the stage
// stores.
constexpr double PI = 3.141592, DOWN = 1.570796, UP = 4.712388000000001, PI_3 = 1.0471973333333333;

// Folds an angle difference into -pi to pi, so two directions a whole turn apart compare as nearly
// 0. An aim from atan2 plus nineteen steps of 0.3141592 can pass a full turn, and a plain
// subtraction would then fail although the bullets fly the same way.
double wrapAngle(double a) { return std::remainder(a, 2 * 3.141592653589793); }

// Adds up the active flags, which gives a count as long as each flag is 0 or 1. The tests take it
// before and after one frame, and the difference is that frame's drop.
int activeItems() {
    int n = 0;
    for (const ItemRecord &it : Item)
        n += it.active;
    return n;
}

// A bullet as it left: later frames move it, and a record that leaves the field may be reused.
struct Seen {
    double x, y, angle, speed;
    int kind, colour, minAge, additive, mode;
};
// The braces fill Seen by position. Several neighbouring fields are plain ints, so swapping two of
// them in the struct or here would still compile and quietly compare colour with kind.
Seen seen(int i) {
    const EnemyBulletRecord &b = EnemyBullet[i];
    return {b.x, b.y, b.angle, b.speed, b.kind, b.colour, b.minAge, b.additive, b.mode};
}

// Callers compare this before and after a pattern call to see whether lasers were laid. It is a
// net count: a laser ending in the same call as one is laid would hide it.
int liveLasers() {
    int n = 0;
    for (const LaserRecord &l : Laser)
        n += l.state == 1;
    return n;
}

// Sets up stage 4 with the witch near the bottom of the field, and gives derived tests a
// hand-driven frame. Nothing here runs the whole game loop: each test decides when the script or a
// pattern is called and when the pools move, which is how it can look at bullets in the exact
// place they were fired.
class StageFourTest : public PatternTest {
  protected:
    void SetUp() override {
        PatternTest::SetUp();
        stageNo = 4;
        setBossStartValues();
        // The witch's corner and her centre are separate fields, so both have to be set; the
        // centre lies 20 right of the corner and 30 below it. Patterns aim at cx and cy, and a
        // test that moves only those shifts the target without moving the sprite.
        Player.x = 212, Player.y = 326, Player.cx = 232, Player.cy = 356;
        // These sounds are loaded so that headlessSound can report their play counts, which the
        // mid-boss test reads for the explosion and the sword test for the clash.
        writeFile("bom.wav", silentWav(8000, 8, 80000));
        se.bossExplosion = loadSound("bom.wav");
        writeFile("metal.wav", silentWav(8000, 8, 800));
        se.metal = loadSound("metal.wav");
    }
    // A play frame's share: the script, the frame counter, the pool advance.
    void frame() {
        // The order matters. The script sees playFrame as it was before the step, which fixes the
        // frame on which the one-second ticks fall, and bullets fired by the script get their
        // first move only after it has finished.
        stage4Frame();
        playFrame += 1;
        advancePools();
    }
    // Stops halfway through the frame on which the clock reaches the given value: the script has
    // run, but playFrame and the pools have not moved, so spawns and new bullets stand exactly
    // where they were placed. A caller that goes on must call advancePools first. The clock has to
    // be running, since with a frozen clock this loop would not end.
    void runTo(int clock) {
        while (stageClock < clock - 1)
            frame();
        stage4Frame();
    }
    // A heavy fairy's firing point: 30 above its hit centre, 30 to the side its flag picks.
    static double pointX(int n) { return Enemy[n].x + 35 + (Enemy[n].scriptFlag == 1 ? 30 : -30); }
    // A fairy with its corner at (150, 100) has its hit centre at (185, 140), so it fires from
    // (215, 110) with the flag at 1 and from (155, 110) otherwise.
    static double pointY(int n) { return Enemy[n].y + 40 - 30; }
};

TEST_F(StageFourTest, wavesAppearWhereTheTimelinePutsThem) {
    // One heavy fairy as it must stand right after the script call of its clock value, before the
    // pool has moved it.
    struct Spawn {
        int clock, index, x, y, hp;
        double angle, speed; // speed as the frame's own braking leaves it
        int flag;
    };
    // The angle 6.283184 is a whole turn, so fairies 3 and 7 come in from x -30 heading right.
    // Angles are compared exactly, so writing 0 for the same direction would fail.
    const Spawn spawns[] = {
        {400, 1, 50, -20, 120, DOWN, 2 - 0.04, 1},    {400, 2, 320, -20, 120, DOWN, 2 - 0.04, 0},
        {900, 3, -30, 80, 120, 6.283184, 3, 1},       {980, 7, -30, 80, 120, 6.283184, 3, 1},
        {1200, 8, 200, -20, 120, DOWN, 3 - 0.03, 0},  {1200, 9, 40, -20, 120, DOWN, 3 - 0.03, 1},
        {1200, 10, 340, -20, 120, DOWN, 3 - 0.03, 0}, {1700, 11, 140, -20, 120, DOWN, 3 - 0.03, 0},
        {1700, 12, 40, -20, 120, DOWN, 3 - 0.03, 0},  {1700, 13, 240, -20, 120, DOWN, 3 - 0.03, 1},
        {1700, 14, 340, -20, 120, DOWN, 3 - 0.03, 1}, {1900, 15, 140, -20, 120, DOWN, 3 - 0.03, 0},
        {2500, 27, 140, -20, 120, DOWN, 3 - 0.03, 0}, {2500, 30, 340, -20, 120, DOWN, 3 - 0.03, 1},
        {2900, 31, 40, -20, 100, DOWN, 3, 0},         {3060, 35, 360, -20, 100, DOWN, 3, 0},
        {3300, 36, 60, -20, 120, DOWN, 3 - 0.05, 0},  {3300, 37, 340, -20, 120, DOWN, 3 - 0.05, 0},
    };
    // How each group's speed goes on: halts, climbs back out, drops away.
    struct Speed {
        int clock, index;
        double speed;
    };
    // These fairies keep the angle they spawned with, so a negative speed on a downward angle
    // means climbing. At 1699 fairy 8 leaves upwards at -2 while fairy 10, from the same wave,
    // drops away at 2.
    const Speed speeds[] = {
        {449, 1, 0},     {799, 2, -4},    {1299, 8, 0},  {1699, 8, -2}, {1699, 10, 2}, {1799, 11, 0},
        {1899, 11, 2.5}, {2099, 15, 2.5}, {2749, 27, 5}, {3359, 36, 0}, {3699, 37, 2},
    };
    std::map<int, std::vector<const Spawn *>> spawnsAt;
    std::map<int, std::vector<const Speed *>> speedsAt;
    for (const Spawn &s : spawns)
        spawnsAt[s.clock].push_back(&s);
    for (const Speed &s : speeds)
        speedsAt[s.clock].push_back(&s);
    // The set sorts the clock values of both tables and merges equal ones. The script can only be
    // run forwards, so the stops have to come in rising order, each once.
    std::set<int> clocks;
    for (auto &[c, v] : spawnsAt)
        clocks.insert(c);
    for (auto &[c, v] : speedsAt)
        clocks.insert(c);
    for (int c : clocks) {
        // Pays the pool advance that runTo left out at the previous stop. The first stop has none
        // owing, and the clock is still 0 there.
        if (stageClock > 0)
            advancePools();
        runTo(c);
        // Looking up a clock that has only speed checks creates an empty list, and the loop then
        // does nothing. That insertion is harmless because the outer loop walks the set of clocks,
        // not this map.
        for (const Spawn *s : spawnsAt[c]) {
            const EnemyRecord &e = Enemy[s->index];
            SCOPED_TRACE("enemy " + std::to_string(s->index) + " at " + std::to_string(c));
            EXPECT_EQ(e.state, ENEMY_ALIVE);
            EXPECT_EQ(e.x, s->x);
            EXPECT_EQ(e.y, s->y);
            EXPECT_EQ(e.type, 3);
            EXPECT_EQ(e.radius, 30);
            EXPECT_EQ(e.hitOffsetX, 35);
            EXPECT_EQ(e.hitOffsetY, 40);
            EXPECT_EQ(e.hp, s->hp);
            EXPECT_EQ(e.angle, s->angle);
            EXPECT_NEAR(e.speed, s->speed, 1e-9);
            EXPECT_EQ(e.scriptFlag, s->flag);
        }
        for (const Speed *s : speedsAt[c])
            EXPECT_NEAR(Enemy[s->index].speed, s->speed, 1e-9) << "enemy " << s->index << " at " << c;
    }
    EXPECT_EQ(waveNo, 4);
}

TEST_F(StageFourTest, openingPairBurstsFromTheSideItsFlagPicks) {
    // Bursts come every 71 frames from 460; enemy 1 (flag set) fires from the right, enemy 2 from
    // the left, each six rings of twenty with one bullet on the witch.
    runTo(449);
    // Holds the clock values on which new bullets appeared. The four expected ones are 71 apart,
    // and the next would be 744, past the end of the loop at 720.
    std::vector<int> burstClocks;
    for (int c = 450; c <= 720; ++c) {
        // The advance comes before the snapshot for two reasons: runTo stopped before it, and a
        // record freed by the advance may be taken again by the script in the same pass. Had the
        // snapshot come first, such a bullet would look old and be missed.
        advancePools();
        std::vector<int> before = liveBullets();
        std::set<int> had(before.begin(), before.end());
        stage4Frame();
        // Groups the new bullets by their exact starting point, which works because they have not
        // moved yet. The lookup below needs the very same doubles from pointX and pointY; a point
        // that differs in the last bit finds an empty list, and the size check of 120 fails.
        std::map<std::pair<double, double>, std::vector<int>> byPoint;
        for (int i : liveBullets())
            if (!had.count(i))
                byPoint[{EnemyBullet[i].x, EnemyBullet[i].y}].push_back(i);
        if (byPoint.empty())
            continue;
        burstClocks.push_back(c);
        SCOPED_TRACE("clock " + std::to_string(c));
        ASSERT_EQ(byPoint.size(), 2u);
        for (int n : {1, 2}) {
            const double x = pointX(n), y = pointY(n);
            // pointX follows the flag, so on its own it would accept either side. This line pins
            // the side by enemy number: 1 to the right, 2 to the left.
            EXPECT_EQ(x, Enemy[n].x + 35 + (n == 1 ? 30 : -30));
            const std::vector<int> &ring = byPoint[{x, y}];
            ASSERT_EQ(ring.size(), 120u) << "enemy " << n;
            const double aim = std::atan2(Player.cy - y, Player.cx - x);
            for (int k = 0; k < 120; ++k) {
                const EnemyBulletRecord &b = EnemyBullet[ring[k]];
                // k counts bullets in the order they were fired: k % 20 is the place in the ring
                // and k / 20 the ring. Bullet 45 is place 5 of ring 2, so it leaves a quarter turn
                // off the aim at speed 3. Place 0 of each ring is the bullet that flies at the
                // witch.
                EXPECT_NEAR(wrapAngle(b.angle - (aim + (k % 20) * 0.3141592)), 0, 1e-12);
                EXPECT_EQ(b.speed, 2 + 0.5 * (k / 20));
                EXPECT_EQ(b.kind, 3);
                EXPECT_EQ(b.additive, 1);
                EXPECT_EQ(b.mode, 1);
            }
        }
    }
    EXPECT_EQ(burstClocks, (std::vector<int>{460, 531, 602, 673}));
}

// Each fairy pattern run alone on a heavy fairy standing still: the calls it fires on (the pool
// advance moves its clock too) and what one volley holds.
TEST_F(StageFourTest, fairyPatternsFireOnTheirCyclesFromTheFlaggedPoint) {
    // firing lists the expected call numbers out of 200, counted from 0. The remaining numbers
    // describe the first volley.
    struct Case {
        const char *name;
        int enemy;
        void (*pattern)(int);
        std::vector<int> firing;
        int volley, kind, colour, minAge;
    };
    // Both ends are included: range(10, 60, 10) gives the six values 10, 20 and so on up to 60.
    auto range = [](int from, int to, int step) {
        std::vector<int> v;
        for (int i = from; i <= to; i += step)
            v.push_back(i);
        return v;
    };
    auto join = [](std::vector<int> a, const std::vector<int> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The repeats fit a clock that starts at 0 but comes round to 1. randomSpray fires on calls 0
    // to 10, eleven of them, then on 62 to 71, only ten, because its frame 0 does not come back.
    // wideningFork takes no enemy number, so a lambda drops it; its bullets leave from fairy 8,
    // which is why that case must spawn record 8. Its last run stops at 199 only because the calls
    // end there.
    const Case cases[] = {
        {"ringStack", 2, ringStack, {10, 81, 152}, 120, 3, 0, 0},
        {"randomSpray", 3, randomSpray,
         join(join(join(range(0, 10, 1), range(62, 71, 1)), range(123, 132, 1)), range(184, 193, 1)), 5, 8, 0,
         5},
        {"wideningFork", 8, [](int) { wideningFork(); },
         join(join(range(10, 60, 1), range(81, 131, 1)), range(152, 199, 1)), 8, 4, 0, 5},
        {"risingRings", 11, risingRings,
         join(join(range(10, 60, 10), range(81, 131, 10)), range(152, 192, 10)), 30, 6, 0, 0},
        {"risingRingsOffset", 12, risingRingsOffset, join(range(10, 60, 10), range(111, 161, 10)), 30, 6, 6,
         0},
    };
    for (const Case &c : cases) {
        // Both flags must give the same list of calls: the flag moves the firing point and nothing
        // else. That also requires each round to begin with the pattern clock back at 0.
        for (int flag : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " flag " + std::to_string(flag));
            clearPlayfield();
            spawnEnemy(
                {.index = c.enemy, .hp = 120, .type = 3, .x = 150, .y = 100, .angle = DOWN, .speed = 0});
            // Set after the spawn, since the spawn values above do not include it. Speed 0 keeps
            // the fairy still, so its firing point stays put through all 200 calls.
            Enemy[c.enemy].scriptFlag = flag;
            const int sounds = shotSounds();
            std::vector<Seen> volley;
            const std::vector<int> fired = firingCalls(200, [&] {
                const std::vector<int> before = liveBullets();
                c.pattern(c.enemy);
                // Only the first volley is kept. It is copied inside the call, before the pool
                // moves, so the positions are still those of the firing point.
                if (volley.empty())
                    for (int i : liveBullets())
                        if (std::find(before.begin(), before.end(), i) == before.end())
                            volley.push_back(seen(i));
            });
            EXPECT_EQ(fired, c.firing);
            ASSERT_EQ(int(volley.size()), c.volley);
            for (const Seen &b : volley) {
                // The fairy's corner is at (150, 100): 150 + 35 is the hit centre's x, with 30 to
                // either side, and 100 + 40 - 30 gives 110.
                EXPECT_EQ(b.x, 185 + (flag ? 30 : -30));
                EXPECT_EQ(b.y, 110);
                EXPECT_EQ(b.kind, c.kind);
                EXPECT_EQ(b.colour, c.colour);
                EXPECT_EQ(b.minAge, c.minAge);
                EXPECT_EQ(b.additive, 1);
            }
            EXPECT_GT(shotSounds(), sounds);
        }
    }
}

TEST_F(StageFourTest, forkAndRisingRingsKeepTheAimOfTheirFirstVolley) {
    spawnEnemy({.index = 8, .hp = 120, .type = 3, .x = 150, .y = 100, .angle = DOWN, .speed = 0});
    spawnEnemy({.index = 37, .hp = 120, .type = 3, .x = 250, .y = 100, .angle = DOWN, .speed = 0});
    Enemy[37].scriptFlag = 1;
    // Firing points by hand: fairy 8 has no flag, so 150 + 35 - 30 = 155; fairy 37 has it, so 250
    // + 35 + 30 = 315. Both aims are taken before the witch moves, and later volleys must still
    // match them.
    const double forkAim = std::atan2(Player.cy - 110, Player.cx - 155);
    const double ringAim = std::atan2(Player.cy - 110, Player.cx - 315);
    std::map<int, std::vector<Seen>> forkVolleys, ringVolleys;
    for (int f = 0; f <= 60; ++f) {
        if (f == 11)
            Player.cx = 40, Player.cy = 200; // the witch moves away after the first volley
        // Two snapshots tell the patterns apart. A new bullet already present in the second came
        // from the fork, and the others from the rings.
        std::vector<int> before = liveBullets();
        wideningFork();
        std::vector<int> mid = liveBullets();
        risingRingsOffset(37);
        for (int i : liveBullets()) {
            if (std::find(before.begin(), before.end(), i) != before.end())
                continue;
            if (std::find(mid.begin(), mid.end(), i) != mid.end())
                forkVolleys[f].push_back(seen(i));
            else
                ringVolleys[f].push_back(seen(i));
        }
        advancePools();
    }
    // The fork: four speeds, each an arm either side of the kept aim, opening by 3.6 degrees a frame.
    ASSERT_EQ(forkVolleys.size(), 51u);
    for (auto &[f, v] : forkVolleys) {
        ASSERT_EQ(v.size(), 8u) << f;
        // On call 10 the arms stand 5 x 3.6 = 18 degrees off the aim, and on call 60 they stand
        // 198 degrees off, so by then they have crossed behind the fairy. Even k is the arm on the
        // minus side, odd k the other, and k / 2 picks the speed: 2, 2.8, 3.6 or 4.4.
        const double d = (f - 5) * 0.06283184;
        for (int k = 0; k < 8; ++k) {
            const Seen &b = v[k];
            EXPECT_NEAR(wrapAngle(b.angle - (forkAim + (k % 2 ? d : -d))), 0, 1e-12) << f;
            EXPECT_EQ(b.speed, 2 + 0.8 * (k / 2));
        }
    }
    // The rings: 3.3 up to 4.8, turned half a spacing off the kept aim, so the aimed line stays open.
    ASSERT_EQ(ringVolleys.size(), 6u);
    for (auto &[f, v] : ringVolleys) {
        ASSERT_EQ(v.size(), 30u) << f;
        for (int i = 0; i < 30; ++i) {
            // The thirty bullets are 12 degrees apart and the first stands 6 degrees off the aim.
            // Call 10 gives speed 3.3 and call 60 gives 4.8.
            const Seen &b = v[i];
            EXPECT_NEAR(wrapAngle(b.angle - (ringAim + i * 0.20943946666666668 + 0.10471973333333334)), 0,
                        1e-12);
            EXPECT_NEAR(b.speed, 3 + 0.3 * (f / 10), 1e-12);
        }
    }
    // The kept aim lives in the aimScratch field of a bullet record used as a numbered slot: 1 for
    // the fork, and 37, the fairy's own number, for the rings. Another pattern writing to the same
    // slot while these run would turn their later volleys.
    EXPECT_EQ(EnemyBullet[1].aimScratch, forkAim);
    EXPECT_EQ(EnemyBullet[37].aimScratch, ringAim);
}

TEST_F(StageFourTest, crossersSprayAtRandomAndTheFirstOneStartsFromTheLeftPoint) {
    runTo(900);
    // Enemy 3's spawn-frame spray left before its flag was set.
    int left = 0;
    // The left point of a fairy at (-30, 80) is (-25, 90). The exact comparison holds because
    // runTo has not let the pool move yet.
    for (int i : liveBullets())
        left += EnemyBullet[i].x == -30 + 35 - 30 && EnemyBullet[i].y == 90;
    EXPECT_EQ(left, 5);
    for (int c = 901; c <= 990; ++c) {
        advancePools();
        stage4Frame();
    }
    // Each direction is a whole number of 9-degree steps, from 0 to 40, where 40 is a full turn
    // and so means the same as 0. The loop looks at every live bullet, so it relies on the opening
    // pair's bursts having left the field by now.
    for (int i : liveBullets()) {
        const double step = EnemyBullet[i].angle / 0.1570796;
        EXPECT_NEAR(step, std::round(step), 1e-9);
        EXPECT_GE(step, -1e-9);
        EXPECT_LE(step, 40 + 1e-9);
        EXPECT_EQ(EnemyBullet[i].speed, 2);
    }
}

// ---------------------------------------------------------------- the mid-bosses

TEST_F(StageFourTest, midBossesComeDownFillTheirGaugeAndLeaveDestroyedOrOutOfTime) {
    enum How { DESTROYED, EXACTLY_ZERO, TIMED_OUT };
    // base is the clock value at which the mid-boss is set up. The checks below are written
    // relative to it: arrival at base + 1, gauge at base + 2, fight at base + 3.
    struct Case {
        const char *what;
        int boss, base;
        How how;
        int chargeFrames, drop; // crystals of the break's first frame
    };
    const Case cases[] = {
        {"first, destroyed", BOSS_MID_FIRST, 2800, DESTROYED, 100, 150},
        // At exactly 0 the drop follows enemy record 10, last held by a heavy fairy.
        {"first, brought to exactly 0", BOSS_MID_FIRST, 2800, EXACTLY_ZERO, 100, 40},
        {"second, out of time", BOSS_MID_SECOND, 2870, TIMED_OUT, 120, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a bare field. Lasers, boss values and the break timer are reset
        // separately here, as the case before has just run a full fight through them.
        clearPlayfield();
        for (LaserRecord &l : Laser)
            l.state = 0;
        setBossStartValues();
        breakTimer = 0;
        BossRecord &boss = Boss[c.boss];
        Enemy[c.boss].type = 3;
        PatternClock[c.boss].frame = 55; // left by the fairy that held the index
        // One frame takes the clock from here through base and on to base + 1, where the set-up
        // leaves it frozen.
        stageClock = c.base - 1;
        stageClockFrozen = 0;
        stopSound(se.bossExplosion);
        // The play count runs on from case to case, so only growth past this value shows an
        // explosion in this one.
        const int bomb = headlessSound(se.bossExplosion).playCount;

        frame(); // set-up
        EXPECT_EQ(stageClock, c.base + 1);
        EXPECT_EQ(stageClockFrozen, 1);
        EXPECT_EQ(boss.hp, 1);
        EXPECT_EQ(boss.fightState, FIGHT_WAITING);
        EXPECT_EQ(bossPhase, 1);
        EXPECT_EQ(PatternClock[c.boss].frame, 0);
        // She takes 100 frames to come down and the clock must not move meanwhile; it steps on the
        // 101st. Her centre then lies 30 below her sprite corner, 100 against 70.
        for (int n = 0; n < 100; ++n)
            frame();
        EXPECT_EQ(boss.y, 100);
        EXPECT_EQ(boss.drawY, 70);
        EXPECT_EQ(boss.x, 230);
        EXPECT_EQ(stageClock, c.base + 1);
        frame();
        EXPECT_EQ(stageClock, c.base + 2);
        EXPECT_EQ(breakTimer, 0);
        int charge = 0;
        // The bound of 500 ends the test with a failed count instead of a hang if the gauge never
        // fills.
        while (stageClock == c.base + 2 && charge < 500) {
            frame();
            ++charge;
        }
        EXPECT_EQ(charge, c.chargeFrames);
        // She was set up with 1 hit point, so a gauge filled by maxHp ends one above it.
        EXPECT_EQ(boss.hp, boss.maxHp + 1);
        EXPECT_EQ(boss.fightState, FIGHT_OPEN);
        EXPECT_EQ(PatternClock[c.boss].frame, 0);

        // Starting from 1 makes the nth fight frame run with playFrame n, so the seconds tick on
        // fight frames 60, 120 and so on. The time-out count below depends on this.
        playFrame = 1;
        int fightFrames = 0, breakFrames = 0, drop = -1;
        double hpAtBreak = 99999;
        while (stageClock == c.base + 3 && fightFrames + breakFrames < 3000) {
            // Ends the fight by hand after thirty frames. Below 0 and exactly 0 are separate cases
            // because they drop different numbers of crystals.
            if (c.how != TIMED_OUT && fightFrames == 30 && breakFrames == 0)
                boss.hp = c.how == DESTROYED ? -5 : 0;
            // Taken before the frame, so that on the break's first frame the drop is that frame's
            // alone and hp is the value that set it off.
            const int items = activeItems();
            const double hp = boss.hp;
            frame();
            // On the last break frame fightState already reads FIGHT_OPEN again. Without the
            // breakFrames test that frame would be counted as fighting and the break would come
            // out one short.
            if (boss.fightState == FIGHT_OPEN && breakFrames == 0) {
                ++fightFrames;
                continue;
            }
            if (breakFrames++ == 0) {
                drop = activeItems() - items;
                hpAtBreak = hp;
            }
        }
        EXPECT_EQ(drop, c.drop);
        EXPECT_EQ(breakFrames, 21);
        if (c.how == TIMED_OUT) {
            // Thirty seconds: the 31st tick of playFrame 60, 120, ... ends it at -1.
            EXPECT_EQ(fightFrames, 1860);
            EXPECT_EQ(hpAtBreak, -1);
        }
        EXPECT_GT(headlessSound(se.bossExplosion).playCount, bomb);
        EXPECT_EQ(boss.hp, 0);
        EXPECT_EQ(bossPhase, 0);
        EXPECT_EQ(breakTimer, 1);
        EXPECT_EQ(boss.fightState, FIGHT_OPEN);
        EXPECT_TRUE(liveBullets().empty());
        for (int k = 0; k < 50; ++k)
            EXPECT_EQ(Laser[k].state, 0) << k;

        frame(); // the clock runs on from here
        EXPECT_EQ(stageClockFrozen, 0);
        EXPECT_EQ(breakTimer, 0);
        EXPECT_EQ(bossPhase, 1);
        EXPECT_EQ(boss.fightState, FIGHT_BREAK);
        frame();
        EXPECT_EQ(stageClock, c.base + 5);
    }
}

// Puts a mid-boss in place with her fight open, so that a pattern can be called directly.
// bossFight is not involved, so neither time nor hit points can end the pattern early.
class MidBossPattern : public StageFourTest {
  protected:
    void place(int b) {
        Boss[b].x = 230, Boss[b].y = 100, Boss[b].drawX = 200, Boss[b].drawY = 70;
        Boss[b].hp = 1000;
        Boss[b].fightState = FIGHT_OPEN;
    }
};

TEST_F(MidBossPattern, fanSpiralTurnsItsAimedFansAndDropsSevenLasersPerCycle) {
    place(BOSS_MID_FIRST);
    std::vector<int> volleys, laserCalls;
    std::map<int, std::vector<Seen>> firstTwo;
    // 402 calls cover two cycles. Call 201 is the last frame of the first one, so call 203 is
    // frame 2 again and call 301 is frame 100.
    for (int n = 0; n < 402; ++n) {
        const std::vector<int> before = liveBullets();
        const int lasers = liveLasers();
        fanSpiral();
        std::vector<int> fresh;
        for (int i : liveBullets())
            if (std::find(before.begin(), before.end(), i) == before.end())
                fresh.push_back(i);
        if (!fresh.empty()) {
            volleys.push_back(n);
            EXPECT_EQ(fresh.size(), 26u) << n;
            // Keeps the volleys of calls 0 and 2 only, which are enough to show the first turn of
            // the fan.
            if (firstTwo.size() < 2)
                for (int i : fresh)
                    firstTwo[n].push_back(seen(i));
        }
        if (liveLasers() != lasers)
            laserCalls.push_back(n);
        advancePools();
    }
    // Even frames up to 120 of a 201-frame cycle; the cycle restarts at 1, so its frame 0 never
    // comes again.
    ASSERT_EQ(volleys.size(), 61u + 60u);
    EXPECT_EQ(volleys[60], 120);
    EXPECT_EQ(volleys[61], 203);
    EXPECT_EQ(volleys.back(), 321);
    EXPECT_EQ(laserCalls, (std::vector<int>{100, 301}));

    for (auto &[n, v] : firstTwo) {
        // The whole volley is turned by 18 degrees for every volley fired so far. k / 5 picks one
        // of five points from x 170 to 290, each with its own aim at the witch, and k % 5 the
        // speed, from 5 down to 3.
        const double d = (n / 2) * 0.3141592;
        for (int k = 0; k < 25; ++k) {
            const Seen &b = v[k];
            const double x = 230 + 30 * (k / 5 - 2), y = 90;
            EXPECT_EQ(b.x, x);
            EXPECT_EQ(b.y, y);
            EXPECT_NEAR(wrapAngle(b.angle - (std::atan2(Player.cy - y, Player.cx - x) + d)), 0, 1e-12);
            EXPECT_EQ(b.speed, 5 - 0.5 * (k % 5));
            EXPECT_EQ(b.kind, 4);
        }
        // The last of the 26 leaves from 30 above her centre and takes the same turn as the small
        // ones.
        const Seen &big = v[25];
        EXPECT_EQ(big.kind, 7);
        EXPECT_EQ(big.speed, 6);
        EXPECT_EQ(big.x, 230);
        EXPECT_EQ(big.y, 70);
        EXPECT_NEAR(wrapAngle(big.angle - (std::atan2(Player.cy - 70, Player.cx - 230) + d)), 0, 1e-12);
    }
    // Seven lasers from either side of her, each pointing down within 36 degrees.
    ASSERT_EQ(liveLasers(), 14);
    for (int k = 0; k < 7; ++k) {
        const LaserRecord &l = Laser[k];
        EXPECT_EQ(l.x, k % 2 == 0 ? 250 : 210);
        EXPECT_EQ(l.y, 100);
        EXPECT_GE(l.angle, UP - 0.6283184 - 1e-12);
        EXPECT_LE(l.angle, UP + 0.6283184 + 1e-12);
        EXPECT_EQ(l.length, 600);
        EXPECT_EQ(l.warnFrames, 100);
        EXPECT_EQ(l.endFrame, 200);
        EXPECT_EQ(l.style, 0);
        EXPECT_EQ(l.turnRate, 0);
    }
}

TEST_F(MidBossPattern, laserStarWheelsFansThatBendAndStarsThatTurnThenSettle) {
    place(BOSS_MID_SECOND);
    const double aim = std::atan2(Player.cy - 100, Player.cx - 230);
    laserStar();
    // Frame 0: the aimed wheel, both fans and a star at once.
    std::vector<int> b = liveBullets();
    ASSERT_EQ(b.size(), 24u);
    EXPECT_EQ(shotSounds(), 24);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(EnemyBullet[b[i]].mode, 9);
        EXPECT_EQ(EnemyBullet[b[i]].colour, 9);
        EXPECT_NEAR(wrapAngle(EnemyBullet[b[i]].angle - (aim + i * 0.785398)), 0, 1e-12);
        EXPECT_EQ(EnemyBullet[b[8 + i]].colour, 5);
        EXPECT_EQ(EnemyBullet[b[16 + i]].colour, 6);
        EXPECT_EQ(EnemyBullet[b[8 + i]].kind, 13);
    }
    ASSERT_EQ(liveLasers(), 6);
    EXPECT_EQ(Laser[0].angle, std::floor(Laser[0].angle)); // a whole number of radians
    for (int j = 0; j < 6; ++j) {
        // The first beam's direction is random, so the others are checked against it: six beams,
        // 60 degrees apart, all turning 1.2 degrees a frame. The next star, laid on frame 40,
        // turns the other way.
        EXPECT_NEAR(Laser[j].angle - Laser[0].angle, j * PI_3, 1e-12);
        EXPECT_EQ(Laser[j].turnRate, -0.020943946666666668);
        EXPECT_EQ(Laser[j].style, 1);
        EXPECT_EQ(Laser[j].length, 500);
    }
    // One fan bullet of each colour held still, to watch it bend at ages 40, 80 and 120 only.
    const int five = b[8], six = b[16];
    const double five0 = EnemyBullet[five].angle, six0 = EnemyBullet[six].angle;
    // At speed 0 the two bullets cannot leave the field, so their records stay theirs for all 200
    // frames.
    EnemyBullet[five].speed = EnemyBullet[six].speed = 0;
    advancePools();
    std::map<int, int> lasersAt;
    for (int f = 1; f <= 200; ++f) {
        const int lasers = liveLasers();
        laserStar();
        if (liveLasers() != lasers)
            lasersAt[f] = liveLasers() - lasers;
        if (f == 40) {
            EXPECT_EQ(Laser[6].turnRate, 0.020943946666666668);
        }
        // By frame 100 the colour 5 fan leaves 15 degrees off the aim. Age 1 picks out the bullets
        // fired by this very call, and the aim from the start still holds because neither the
        // witch nor the boss has moved.
        if (f == 100) {
            const double t = 3.141592 / 12;
            std::vector<int> now = liveBullets();
            int fanFive = 0;
            for (int i : now)
                if (EnemyBullet[i].colour == 5 && EnemyBullet[i].age == 1) {
                    EXPECT_NEAR(wrapAngle(EnemyBullet[i].angle - (aim + fanFive * 0.785398 - t)), 0, 1e-12);
                    ++fanFive;
                }
            EXPECT_EQ(fanFive, 8);
        }
        const int age = f + 1;
        // Whole division counts the bends so far: age 39 gives 0, 40 gives 1, 120 gives 3. The cap
        // at 150 keeps the count at 3 from then on; without it age 160 would expect a fourth. The
        // two colours bend 60 degrees in opposite directions.
        const int bends = std::min(age, 150) / 40;
        EXPECT_NEAR(wrapAngle(EnemyBullet[five].angle - (five0 + bends * PI_3)), 0, 1e-12) << f;
        EXPECT_NEAR(wrapAngle(EnemyBullet[six].angle - (six0 - bends * PI_3)), 0, 1e-12) << f;
        advancePools();
    }
    EXPECT_EQ(lasersAt, (std::map<int, int>{{40, 6}, {80, 6}, {120, 6}, {160, 6}, {200, 6}}));
}

TEST_F(MidBossPattern, starWarningLinesStopTurningTwentyFramesBeforeTheBeams) {
    place(BOSS_MID_SECOND);
    // New beams would be counted among the planted ones and could replace them, so the clock is
    // put on a frame that fires neither bullets nor lasers.
    PatternClock[BOSS_MID_SECOND].frame = 7; // nothing fires
    for (int k : {3, 50, 51})
        Laser[k] = {.x = 0,
                    .y = 0,
                    .length = 500,
                    .angle = 1,
                    .turnRate = 0.02,
                    .state = 1,
                    .warnFrames = 100,
                    .endFrame = 200,
                    .frame = 80,
                    .style = 1};
    // The near miss: warnFrames 100 less 20 is 80, so a line at 79 must go on turning while one at
    // 80 stops. Records 50 and 51 test the end of the range in the same way.
    Laser[4] = Laser[3];
    Laser[4].frame = 79;
    laserStar();
    EXPECT_EQ(Laser[3].turnRate, 0);
    EXPECT_EQ(Laser[50].turnRate, 0);
    EXPECT_EQ(Laser[4].turnRate, 0.02);  // not yet
    EXPECT_EQ(Laser[51].turnRate, 0.02); // past the records the star looks after
}

// ---------------------------------------------------------------- Shu

constexpr int BOM_IMAGES[4] = {9007, 9008, 9009, 9010};

// Starts straight in Shu's fight, skipping her arrival and gauge fill, which leave the clock
// frozen at 3803. Tests either go through fight, with its phases, time and breaks, or call one
// pattern through run, where nothing can end the phase.
class ShuTest : public StageFourTest {
  protected:
    void SetUp() override {
        StageFourTest::SetUp();
        stageClock = 3803;
        stageClockFrozen = 1;
        // Shu as the gauge fill leaves her, at her arrival point.
        Boss[4].hp = 3701;
        Boss[4].fightState = FIGHT_OPEN;
        Boss[4].x = 228, Boss[4].y = 148, Boss[4].drawX = 200, Boss[4].drawY = 100;
        bossPhase = 1;
        breakTimer = 0;
        playFrame = 1;
        Enemy[4].type = 3; // the last enemy to hold record 4 was a crosser
        for (int i = 0; i < 4; ++i)
            Effect[7 + i].kindImage = BOM_IMAGES[i];
    }
    // The update only asks for overlays and drawOverlays draws them, so the requests are cleared
    // first; otherwise the last frame's would be drawn again and the explosion counted twice.
    void fight() {
        clearOverlays();
        bossFight(BOSS_SHU);
        playFrame += 1;
        advancePools();
        drawOverlays(); // what the update asked to be shown
    }
    // Runs `pattern` n times as the fight would, with the pool advance after each.
    template <class F> void run(int n, F pattern) {
        for (int k = 0; k < n; ++k) {
            pattern();
            advancePools();
        }
    }
    static int explosionDraws() {
        int n = 0;
        for (int i = 0; i < headlessDrawCount(); ++i) {
            const DrawCall &d = headlessDraws()[i];
            n += d.op == DrawOp::Rotated && d.handle >= BOM_IMAGES[0] && d.handle <= BOM_IMAGES[3];
        }
        return n;
    }
};

TEST_F(ShuTest, fourPhasesRunOutOfTimeInTurnEachBreakGlidingHome) {
    headlessRecordDraws(1);
    Player.state = 1; // no crystal is drawn to the witch and kept on the field
    // Indexed by phase number from 1. The sixth entry is needed because the end of phase 4 writes
    // a start for phase 5.
    struct Phase {
        int over = -1, start = -1, drop = -1, explosions = 0;
        double hpAtEnd = 0;
    } phase[6];
    phase[1].start = 0;
    int fightOver = -1;
    // The four phases take 209 seconds, or 12540 frames, and their breaks about 800 more, so 14000
    // leaves room and still stops a fight that hangs.
    for (int n = 0; n < 14000 && fightOver < 0; ++n) {
        headlessClearDraws();
        // State before the frame. Each event below is found by comparing it with what the frame
        // left behind.
        const int p = bossPhase, items = activeItems(), clock = stageClock, fs = Boss[4].fightState;
        const double hp = Boss[4].hp;
        fight();
        // A phase is over on the frame that takes her hit points across that phase's threshold;
        // the break begins on a later check of fightState.
        if (hp > Boss[4].phaseHp[p] && Boss[4].hp <= Boss[4].phaseHp[p]) {
            phase[p].over = n;
            phase[p].hpAtEnd = Boss[4].hp;
        }
        if (fs == FIGHT_OPEN && Boss[4].fightState == FIGHT_BREAK)
            phase[p].drop = activeItems() - items;
        // The second test catches the break's last frame, when the phase number has already moved
        // on and the fight is open again. Without it the final count would miss one frame's
        // explosions.
        if (Boss[4].fightState == FIGHT_BREAK || bossPhase != p)
            phase[p].explosions += explosionDraws();
        if (bossPhase == p + 1) {
            phase[p + 1].start = n + 1;
            // Each break glides her sprite corner home to (200, 60) and restarts the pattern.
            EXPECT_NEAR(Boss[4].drawX, 200, 1e-9) << p;
            EXPECT_NEAR(Boss[4].drawY, 60, 1e-9) << p;
            EXPECT_EQ(Boss[4].clock, 1);
            EXPECT_EQ(PatternClock[4].frame, 0);
            EXPECT_EQ(Boss[4].fightState, FIGHT_OPEN);
        }
        if (stageClock != clock)
            fightOver = n;
    }
    // 30, 50, 30 and 99 seconds, each ending on the tick after its last second (playFrame is 1 + n).
    const int seconds[5] = {0, 30, 50, 30, 99};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE("phase " + std::to_string(p));
        // Finds the first frame at or after the start where n % 60 is 59, which is where playFrame
        // is a multiple of 60. Phase 1 starts at 0, so the tick is 59 and the end 59 + 1800 =
        // 1859. Phase 2 starts at 1859 + 201 = 2060, its first tick is 2099, and 50 seconds later
        // is 5099.
        const int firstTick = phase[p].start + (59 - phase[p].start % 60 + 60) % 60;
        EXPECT_EQ(phase[p].over, firstTick + 60 * seconds[p]);
        EXPECT_EQ(phase[p].hpAtEnd, Boss[4].phaseHp[p] - 1);
        if (p < 4) {
            EXPECT_EQ(phase[p + 1].start, phase[p].over + 201);
        }
    }
    EXPECT_EQ(phase[1].over, 1859);
    EXPECT_EQ(phase[2].over, 5099);
    EXPECT_EQ(fightOver, phase[4].over + 200);
    EXPECT_EQ(stageClock, 3804);
    EXPECT_EQ(Boss[4].hp, 0);
    EXPECT_EQ(bossPhase, 5);
    // Boss drops after the first three; after the last one's time-out to 0 the drop follows enemy
    // record 4.
    EXPECT_EQ(phase[1].drop, 150);
    EXPECT_EQ(phase[3].drop, 150);
    EXPECT_EQ(phase[4].drop, 40);
    EXPECT_EQ(phase[1].explosions, 0);
    EXPECT_EQ(phase[3].explosions, 0);
    // Her hit points held at 1 through the last break: the explosion on every one of its frames.
    EXPECT_EQ(phase[4].explosions, 200 * 9);
    // The bonus loses 10 for each frame of the phase. Phase 1 ran from frame 0 to 1859, both
    // included, hence 1860; the + 1 in the next line counts both ends in the same way.
    EXPECT_EQ(Boss[4].phaseBonus[1], 400000 - 10 * 1860);
    EXPECT_EQ(Boss[4].bonusShown, 500000 - 10 * (phase[4].over - phase[4].start + 1));
}

TEST_F(ShuTest, crossfireStreamsRingsAndPairsOnTheirFrames) {
    Player.cx = 300, Player.cy = 400;
    const BossRecord &shu = Boss[4];
    run(20, shuCrossfire);
    // f = 20: a stream of eight from a point on a circle of 60 round (x - 40, y).
    shuCrossfire();
    std::vector<int> stream = liveBullets();
    ASSERT_EQ(stream.size(), 8u);
    // The step is 7.5 degrees. Fourteen of them put the point 105 degrees clockwise from the top
    // of the circle, about (246, 163.5), while the stream flies at half that angle, 52.5 degrees.
    const double d = 14 * 0.13089966666666666;
    for (int i = 0; i < 8; ++i) {
        const EnemyBulletRecord &b = EnemyBullet[stream[i]];
        EXPECT_EQ(b.x, 228 - 40 + 60 * std::sin(d));
        EXPECT_EQ(b.y, 148 - 60 * std::cos(d));
        EXPECT_EQ(b.angle, 7 * 0.13089966666666666);
        EXPECT_EQ(b.speed, 4 - 0.4 * i);
        EXPECT_EQ(b.kind, 21);
        EXPECT_EQ(b.age, 1);
    }
    advancePools();
    run(59, shuCrossfire);
    // Nothing here ages the pool: the first stream is still one frame old.
    EXPECT_EQ(EnemyBullet[stream[0]].age, 1);

    // f = 80: a ring of thirty round a whole-pixel point near her, one bullet on the witch.
    std::vector<int> before = liveBullets();
    // Taken before the call because she may move during it. The ring's point is random within 50
    // of here and then cut to whole pixels, which can put it just under the lower limit: from x
    // 228.5 the limit 178.5 becomes 178. That is why only the lower bounds below are truncated.
    const double x0 = shu.x, y0 = shu.y;
    shuCrossfire();
    std::vector<int> ring;
    for (int i : liveBullets())
        if (std::find(before.begin(), before.end(), i) == before.end())
            ring.push_back(i);
    ASSERT_EQ(ring.size(), 30u);
    const double m = EnemyBullet[ring[0]].x, l = EnemyBullet[ring[0]].y;
    EXPECT_EQ(m, std::trunc(m));
    EXPECT_EQ(l, std::trunc(l));
    EXPECT_GE(m, std::trunc(x0 - 50));
    EXPECT_LE(m, x0 + 50);
    EXPECT_GE(l, std::trunc(y0 - 50));
    EXPECT_LE(l, y0 + 50);
    for (int i = 0; i < 30; ++i)
        EXPECT_NEAR(
            wrapAngle(EnemyBullet[ring[i]].angle - (std::atan2(400 - l, 300 - m) + i * 0.20943946666666668)),
            0, 1e-12);
    advancePools();

    // f = 150 to 250: fast appearing pairs, three bursts along the aims taken at 150, 190 and 230.
    run(69, shuCrossfire);
    int pairs = 0;
    double kept = 0;
    for (int f = 150; f <= 250; ++f) {
        if (f == 155)
            Player.cx = 40; // she keeps the aim of the burst's first volley
        before = liveBullets();
        // The left gun of the pair, 50 left of her and 10 down, read before the call since she may
        // be gliding. Only bullets from this point are counted, so pairs holds one per pair.
        const double lx = shu.x - 50, ly = shu.y + 10;
        shuCrossfire();
        for (int i : liveBullets()) {
            if (std::find(before.begin(), before.end(), i) != before.end())
                continue;
            const EnemyBulletRecord &b = EnemyBullet[i];
            if (b.state != BULLET_APPEARING)
                continue;
            EXPECT_EQ(b.speed, 6);
            if (b.x == lx && b.y == ly) {
                ++pairs;
                // The expected aim is renewed only on the first frame of each burst. When the
                // witch moves at 155, the rest of that burst must still go to her old place, and
                // the burst at 190 to the new one.
                if (f == 150 || f == 190 || f == 230)
                    kept = std::atan2(Player.cy - ly, Player.cx - lx);
                EXPECT_EQ(b.angle, kept) << f;
            }
        }
        advancePools();
    }
    EXPECT_EQ(pairs, 17);
}

TEST_F(ShuTest, crossfireGlidesOnlyWhileHerCornerIsInTheBox) {
    // Carried past x 320 by an earlier glide, she stays put for the rest of the phase.
    Boss[4].drawX = 330;
    run(300, shuCrossfire);
    EXPECT_EQ(Boss[4].drawX, 330);
    EXPECT_EQ(Boss[4].drawY, 100);
    // Inside the box she glides towards a random point within (50..400, 30..130).
    Boss[4].drawX = 200;
    // Puts the clock back on a frame where a glide may begin, so 21 calls are enough to see her
    // move.
    PatternClock[4].frame = 80;
    run(21, shuCrossfire);
    EXPECT_NE(Boss[4].drawX, 200);
    EXPECT_GE(Boss[4].moveAnchorX, 50);
    EXPECT_LE(Boss[4].moveAnchorX, 400);
    EXPECT_GE(Boss[4].moveAnchorY, 30);
    EXPECT_LE(Boss[4].moveAnchorY, 130);
}

TEST_F(ShuTest, curtainRingsRiseHaltTurnedAndDriftOffLater) {
    shuCurtain(); // f = 0: forty bullets on one point, the ring of radius 0
    std::vector<int> first = liveBullets();
    ASSERT_EQ(first.size(), 40u);
    // The point is 25 right of her centre, and the angle is straight up. A minimum age of 200 goes
    // with the long wait these bullets have in front of them.
    for (int i : first) {
        EXPECT_EQ(EnemyBullet[i].x, 253);
        EXPECT_EQ(EnemyBullet[i].y, 148);
        EXPECT_EQ(EnemyBullet[i].angle, -DOWN);
        EXPECT_EQ(EnemyBullet[i].minAge, 200);
    }
    advancePools();
    run(4, shuCurtain);
    std::vector<int> before = liveBullets();
    shuCurtain(); // f = 5: forty-five bullets on a ring of radius 25
    int onRing = 0;
    for (int i : liveBullets()) {
        if (std::find(before.begin(), before.end(), i) != before.end())
            continue;
        EXPECT_NEAR(std::hypot(EnemyBullet[i].x - 253, EnemyBullet[i].y - 148), 25, 1e-9);
        ++onRing;
    }
    EXPECT_EQ(onRing, 45);
    advancePools();

    // Follow one bullet of the first ring: up, braking, falling back, then halted; it waits until
    // f 201, drifts off faster and faster, and from f 301 wanders by 0.05 a frame.
    const int b = first[0];
    int halted = -1;
    double last = 0;
    for (int f = 6; f <= 330; ++f) {
        shuCurtain();
        const EnemyBulletRecord &r = EnemyBullet[b];
        // Mode 2 marks the halt. It is noted once, and on that frame the bullet must be still and
        // turned by 0.1 from straight up.
        if (halted < 0 && r.mode == 2) {
            halted = f;
            EXPECT_EQ(r.speed, 0);
            EXPECT_NEAR(r.angle, -DOWN + 0.1, 1e-12);
        }
        if (f == 200) {
            EXPECT_EQ(r.speed, 0);
        }
        // The speed grows by 0.01 a frame from 201 on: 0.02 at 202 and 1.0 at 300.
        if (f == 202) {
            EXPECT_NEAR(r.speed, 0.02, 1e-12);
        }
        if (f == 300) {
            EXPECT_NEAR(r.speed, 1.0, 1e-9);
        }
        // Begins at 302 because the comparison needs two frames that both lie in the wandering
        // part. The sign is random, so only the size of the turn is checked.
        if (f > 301) {
            EXPECT_NEAR(std::abs(r.angle - last), 0.05, 1e-12) << f;
        }
        last = r.angle;
        // Once the record is free it could be taken by another bullet, and the later checks would
        // then follow the wrong one.
        ASSERT_NE(r.state, 0) << "the halted bullet left the pool at " << f;
        advancePools();
    }
    // Fifty-one frames of braking from 3 by 0.1 take it below -2.
    EXPECT_GE(halted, 49);
    EXPECT_LE(halted, 50);
}

TEST_F(ShuTest, swordsReboundFromTheSideWallsWithAClashAndSparks) {
    struct Case {
        double x;
        int state, mode;
        bool rebounds;
        double putAt;
    };
    // The rebound zones are 0 to 5 and 435 to 440, ends included; a sword already beyond them is
    // left to fly out. It is put back at 10 or 425, clear of the zone, so the next frame does not
    // bounce it again.
    const Case cases[] = {
        {0, 1, 3, true, 10},
        {5, 1, 3, true, 10},
        {2.5, 1, 1, true, 10},
        {435, 1, 3, true, 425},
        {440, 1, 3, true, 425},
        {5.01, 1, 3, false, 5.01},
        {-0.5, 1, 3, false, -0.5},
        {434.9, 1, 3, false, 434.9},
        {440.5, 1, 3, false, 440.5},
        // Only live swords: the rings (mode 0) and swords still appearing pass the wall.
        {3, 1, 0, false, 3},
        {3, 3, 3, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " state " + std::to_string(c.state) + " mode " +
                     std::to_string(c.mode));
        clearPlayfield();
        PatternClock[4].frame = 7; // between volleys
        const int s = fireBullet({.x = c.x,
                                  .y = 200,
                                  .angle = 2.5,
                                  .speed = 3.3,
                                  .kind = 24,
                                  .colour = 0,
                                  .state = c.state,
                                  .mode = c.mode});
        const int clashes = headlessSound(se.metal).playCount;
        shuSwords();
        const EnemyBulletRecord &b = EnemyBullet[s];
        EXPECT_EQ(b.x, c.putAt);
        // Pi minus the angle mirrors the flight left to right and keeps its up or down part: 2.5
        // becomes 0.641592. Each bounce also adds 0.1 to the speed.
        EXPECT_EQ(b.angle, c.rebounds ? 3.141592 - 2.5 : 2.5);
        EXPECT_NEAR(b.speed, c.rebounds ? 3.4 : 3.3, 1e-12);
        EXPECT_EQ(headlessSound(se.metal).playCount - clashes, c.rebounds ? 1 : 0);
        std::vector<int> sparks;
        for (int i : liveBullets())
            if (i != s)
                sparks.push_back(i);
        ASSERT_EQ(sparks.size(), c.rebounds ? 3u : 0u);
        for (int i : sparks) {
            const EnemyBulletRecord &k = EnemyBullet[i];
            EXPECT_EQ(k.state, BULLET_APPEARING);
            EXPECT_EQ(k.kind, 1);
            EXPECT_EQ(k.colour, 1);
            EXPECT_EQ(k.x, c.putAt);
            EXPECT_GE(k.speed, 0.5);
            EXPECT_LE(k.speed, 1.5 + 1e-12);
            // Sparks fly in whole steps of a thirty-second of a half turn.
            const double step = k.angle / 0.09817475;
            EXPECT_NEAR(step, std::round(step), 1e-9);
        }
    }
}

TEST_F(ShuTest, swordRingsBounceBetweenTheWallsFasterEachTime) {
    // The first sword of the first ring flies straight right, along the middle of the field.
    shuSwords();
    const int sword = liveBullets()[0];
    ASSERT_EQ(EnemyBullet[sword].kind, 24);
    ASSERT_EQ(EnemyBullet[sword].angle, 0);
    std::vector<int> bounceFrames;
    std::vector<double> speeds;
    for (int f = 1; f <= 400; ++f) {
        advancePools();
        const double speed = EnemyBullet[sword].speed;
        shuSwords();
        // A change of speed is taken as the sign of a bounce. A third one, at 10 + 133 x 3.2 =
        // 435.6 on frame 338, also falls inside the loop, so the list is only required to hold two
        // or more.
        if (EnemyBullet[sword].speed != speed) {
            bounceFrames.push_back(f);
            speeds.push_back(EnemyBullet[sword].speed);
        }
    }
    // From x 228 at 3 it reaches 435 on frame 69; back from 425 at 3.1, 3.4 inside the left wall
    // on frame 205; then right again at 3.2.
    ASSERT_GE(bounceFrames.size(), 2u);
    EXPECT_EQ(bounceFrames[0], 69);
    EXPECT_EQ(bounceFrames[1], 205);
    EXPECT_NEAR(speeds[0], 3.1, 1e-12);
    EXPECT_NEAR(speeds[1], 3.2, 1e-12);
    EXPECT_EQ(EnemyBullet[sword].state, BULLET_LIVE);
    // Ten-way rings every 20 frames, turned 60 degrees each time; thirty swords every 80.
    int swords = 0, ringBullets = 0;
    for (const EnemyBulletRecord &b : EnemyBullet) {
        swords += b.state != 0 && b.kind == 24;
        ringBullets += b.state != 0 && b.kind == 4;
    }
    EXPECT_GT(swords, 30);
    EXPECT_GT(ringBullets, 10);
}

TEST_F(ShuTest, ringOfTenTurnsSixtyDegreesAVolley) {
    for (int f : {0, 20, 40, 100, 120}) {
        clearPlayfield();
        PatternClock[4].frame = f;
        shuSwords();
        std::vector<double> angles;
        // Swords of kind 24 leave on some of the same frames, so the ring is picked out by its
        // kind.
        for (int i : liveBullets())
            if (EnemyBullet[i].kind == 4)
                angles.push_back(EnemyBullet[i].angle);
        ASSERT_EQ(angles.size(), 10u) << f;
        // The turn is not folded back: frame 120 gives six steps, a whole turn, and the angles
        // must carry it. The comparison is exact, so the order of the multiplication and division
        // matters too.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(angles[i], (f / 20) * 3.141592 / 3 + i * 0.6283184) << f;
    }
}

TEST_F(ShuTest, lightOrbRidesOnHerAndBurstsTwentyNineTimesACycle) {
    Player.x = 60, Player.y = 380;
    std::map<int, int> burstsAt;
    int orb = -1;
    double startDistance = 0;
    for (int n = 0; n < 300; ++n) {
        const std::vector<int> before = liveBullets();
        // Read before the call, which moves the clock on. Bursts are filed by this frame number
        // and not by the call, so the second cycle has to land on the same keys as the first.
        const int f = PatternClock[4].frame;
        shuLightOrb();
        if (n == 0) {
            ASSERT_EQ(liveBullets().size(), 1u);
            orb = liveBullets()[0];
            const EnemyBulletRecord &o = EnemyBullet[orb];
            EXPECT_EQ(o.kind, 25);
            EXPECT_EQ(o.state, BULLET_PERSISTENT);
            EXPECT_EQ(o.minAge, 99999);
            EXPECT_EQ(o.speed, 0);
            startDistance = std::hypot(Boss[4].drawX - 60, Boss[4].drawY - 380);
        }
        // Wherever she swoops, the orb sits on her centre.
        EXPECT_EQ(EnemyBullet[orb].x, Boss[4].x) << n;
        EXPECT_EQ(EnemyBullet[orb].y, Boss[4].y) << n;
        EXPECT_EQ(EnemyBullet[orb].state, BULLET_PERSISTENT);
        int fresh = 0;
        for (int i : liveBullets())
            if (i != orb && std::find(before.begin(), before.end(), i) == before.end()) {
                ++fresh;
                const EnemyBulletRecord &b = EnemyBullet[i];
                EXPECT_EQ(b.kind, 15);
                EXPECT_EQ(b.x, EnemyBullet[orb].x);
                EXPECT_GE(b.speed, 1);
                EXPECT_LE(b.speed, 4 + 1e-12);
            }
        if (fresh)
            burstsAt[f] = fresh;
        advancePools();
    }
    // Frames 24, 28, ..., 136 of each 141-frame cycle (which restarts at 1: one orb only).
    std::map<int, int> expected;
    // From 24 to 136 in fours makes 29 bursts, three bullets each. The 300 calls cover two full
    // cycles and 18 frames of a third, which stops short of its first burst.
    for (int f = 24; f <= 136; f += 4)
        expected[f] = 3;
    EXPECT_EQ(burstsAt, expected);
    int orbs = 0;
    for (const EnemyBulletRecord &b : EnemyBullet)
        orbs += b.state != 0 && b.kind == 25;
    EXPECT_EQ(orbs, 1);
    // She has swooped towards where the witch's corner was.
    EXPECT_LT(std::hypot(Boss[4].drawX - 60, Boss[4].drawY - 380), startDistance);
    // The swoop aims her sprite corner at the witch's corner, not centre at centre.
    EXPECT_EQ(Boss[4].moveAnchorX, 60);
    EXPECT_EQ(Boss[4].moveAnchorY, 380);
}

// ---------------------------------------------------------------- the boss sequence

TEST_F(StageFourTest, shusSetUpRestartsThePatternClockTheCrosserLeftAndTheTallyPaysPerStage) {
    // The clock is frozen on the set-up value itself, so a single script call has to do the set-up
    // and step to 3801. The pattern clock and the music track are given other values first, so
    // that their return to 0 can be seen.
    stageClockFrozen = 1;
    stageClock = 3800;
    PatternClock[4].frame = 137;
    selectTrack(8);
    stage4Frame();
    EXPECT_EQ(PatternClock[4].frame, 0);
    EXPECT_EQ(stageClock, 3801);
    EXPECT_EQ(Boss[4].hp, 1);
    EXPECT_EQ(Boss[4].fightState, FIGHT_WAITING);
    EXPECT_EQ(bossPhase, 1);
    EXPECT_EQ(musicTrack, 0);

    headlessRecordDraws(1);
    // A handle made up for this test, so the overlay can be found among the recorded draws.
    img.continueOverlay = 4343;
    // Jumps straight to the tally, with the timer at 0 as on its first frame.
    stageClock = 3805;
    breakTimer = 0;
    score = 1000;
    clearOverlays();
    stage4Frame();
    drawOverlays();
    EXPECT_EQ(score, 1000 + 440000);
    EXPECT_EQ(tallyShown, 1);
    EXPECT_EQ(Player.state, 3);
    bool overlay = false;
    for (int i = 0; i < headlessDrawCount(); ++i)
        overlay |=
            headlessDraws()[i].handle == 4343 && headlessDraws()[i].x == 0 && headlessDraws()[i].y == 0;
    EXPECT_TRUE(overlay);
    // A second tally frame may move the timer on but must not pay again.
    stage4Frame();
    EXPECT_EQ(score, 1000 + 440000); // once only
    EXPECT_EQ(breakTimer, 2);
}

// ---------------------------------------------------------------- the whole stage

int intAfter(const std::string &line, const std::string &key, size_t from = 0) {
    // The quotes are part of the search, so a key does not match inside a longer one. The + 4
    // steps over two quotes, the colon and the space, and atoi stops at the first character that
    // is not a digit. A missing key gives -999999, and so does a from of npos, since nothing can
    // be found after it.
    const size_t at = line.find("\"" + key + "\": ", from);
    if (at == std::string::npos)
        return -999999;
    return std::atoi(line.c_str() + at + key.size() + 4);
}

class WholeStageFour : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeStageFour, clearedIntoStageFiveWithBothMidBossesAndShusPhasesInOrder) {
    std::string end;
    ASSERT_FALSE(traceWholeStage(4, GetParam(), 16000, 5, &end).empty());

    // The trace holds one record to a line. The loop reads it once from the start, gathers what
    // was seen on the way and stops at the first line of stage 5.
    std::set<int> midBossesFought;
    std::vector<int> shuBreaks; // the phase of each break, in order
    long handOver = -1;
    int deathsAtHandOver = -1, scoreAtHandOver = 0, firstScore = -1;
    std::string trace = readFile("trace.jsonl");
    size_t at = 0;
    while (at < trace.size() && handOver < 0) {
        size_t eol = trace.find('\n', at);
        // The last line may have no newline after it.
        if (eol == std::string::npos)
            eol = trace.size();
        const std::string line = trace.substr(at, eol - at);
        at = eol + 1;
        if (firstScore < 0)
            firstScore = intAfter(line, "score");
        // Has to come before the check for stage 4 below, which would fail on this line.
        if (intAfter(line, "stageNo") == 5) {
            handOver = intAfter(line, "passes");
            deathsAtHandOver = intAfter(line, "deaths");
            scoreAtHandOver = intAfter(line, "score");
            EXPECT_EQ(intAfter(line, "stageClockFrozen"), 0);
            break;
        }
        ASSERT_EQ(intAfter(line, "stageNo"), 4) << line.substr(0, 200);
        const size_t bosses = line.find("\"bosses\": [");
        // The search starts at the bosses list, because other lists in the line may hold records
        // with the same index. A line without that list matches nothing.
        for (int b : {10, 11})
            if (line.find("{\"index\": " + std::to_string(b) + ",", bosses) != std::string::npos &&
                intAfter(line, "fightState", line.find("{\"index\": " + std::to_string(b) + ",", bosses)) ==
                    1)
                midBossesFought.insert(b);
        const size_t shu = line.find("{\"index\": 4,", bosses);
        // The clock value is needed as well as the state: fightState can read 0 outside her fight,
        // and only at 3803 does it mean a break between her phases.
        if (shu != std::string::npos && intAfter(line, "fightState", shu) == 0 &&
            intAfter(line, "stageClock") == 3803) {
            const int p = intAfter(line, "bossPhase");
            // A break lasts many lines, so a phase is added only when it differs from the last
            // one. A phase that came back later would be added again and fail the comparison.
            if (shuBreaks.empty() || shuBreaks.back() != p)
                shuBreaks.push_back(p);
        }
    }
    std::printf("weapon %d: stage 5 by pass %ld, score %d, deaths %d\n", GetParam(), handOver,
                scoreAtHandOver, deathsAtHandOver);
    ASSERT_GT(handOver, 0) << "stage 5 was never reached";
    EXPECT_EQ(deathsAtHandOver, 0);
    // The tally alone pays 440000, so the score must have grown by more than that over the stage.
    EXPECT_GT(scoreAtHandOver, firstScore + 440000);
    EXPECT_EQ(midBossesFought, (std::set<int>{10, 11}));
    EXPECT_EQ(shuBreaks, (std::vector<int>{1, 2, 3, 4}));
}

// The parameter is the weapon number, so the whole stage is played three times.
INSTANTIATE_TEST_SUITE_P(EachWeapon, WholeStageFour, ::testing::Values(1, 2, 3));

} // namespace
