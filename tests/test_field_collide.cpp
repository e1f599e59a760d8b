// The collision pass: the witch against bullets, enemies and lasers; crystals; shots against enemies
// and bosses; crystal drops and the charge effect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assets/assets.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"
#include "test_support.h"

namespace {
// A quarter turn, negative because y grows downwards on the screen. The rounded literal is
// deliberate here: DropDrawsTheTenthsBeforeTheWholeSpeed compares angles built from the same
// digits for exact equality.
constexpr double UP = -1.570796;

// A silent half-second WAV, so that tests can see which effects play.
int loadTestSound(const std::string &name) {
    writeFile(name, silentWav(22050, 16, 22050));
    return loadSound(name.c_str());
}

// Tests put records straight into the pools and call the collision pass themselves, so distances
// are exactly those written; no movement step runs in between.
class CollideTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        se = SoundEffects{}; // handles of sounds loaded by an earlier test are stale now
        // The bullet cases below depend on this table, for example on kind 4 having radius 8.
        setBulletKindRadii();
        stageNo = 1;
        // x, y is the sprite's corner and cx, cy the point the hit tests use, 20 right of and 30
        // below it. The two pairs are stored separately, so a test that moves the witch has to
        // keep them in step itself.
        Player.x = 212, Player.y = 326, Player.cx = 232, Player.cy = 356;
        Player.lives = 3;
        Player.mana = 2000;
        Player.weapon = 1;
    }
    // Speed 0 keeps the bullet where it is put. The returned slot index lets a test look at the
    // bullet's state afterwards.
    static int bullet(double x, double y, int kind, int state) {
        return fireBullet(
            {.x = x, .y = y, .angle = 0, .speed = 0, .kind = kind, .colour = 0, .state = state});
    }
    // Places the enemy by its hit centre, not its sprite corner. It is spawned at 0,0 first
    // because the hit offsets are read back from the spawned record and then subtracted.
    static void enemy(int i, double hx, double hy, int hp, int type = 0) {
        spawnEnemy({.index = i, .hp = hp, .type = type, .x = 0, .y = 0, .angle = 0, .speed = 0});
        Enemy[i].x = hx - Enemy[i].hitOffsetX;
        Enemy[i].y = hy - Enemy[i].hitOffsetY;
    }
    // The defaults give an ordinary shot of radius 3 that is used up by its hit. Kind 4 makes it
    // pierce, and dropKind 1 makes a kill drop crystals of kind 2, while 0 gives kind 3.
    static int shot(double x, double y, double damage, int radius = 3, int kind = 1, int dropKind = 1) {
        const int i = findFreePlayerShot();
        PlayerShot[i] = {x, y, UP, 15, 1, damage, radius, kind, static_cast<uint8_t>(dropKind)};
        return i;
    }
    // Adds up the active flags, so it relies on them being exactly 0 or 1.
    static int liveItems() {
        int n = 0;
        for (const ItemRecord &it : Item)
            n += it.active;
        return n;
    }
};

// ---------------------------------------------------------------- the witch gets hit

TEST_F(CollideTest, BulletHitsWithinItsKindsRadius) {
    // dx and dy are offsets from the witch's centre at (232, 356). The kind 35 row is 78.1 away,
    // as the root of 60² + 50², and so lies inside 80.
    struct {
        int kind, state;
        double dx, dy;
        bool hits;
        int stateAfter;
    } cases[] = {
        {4, 1, 8, 0, true, 0},  // radius 8: the edge counts
        {4, 1, 6, 6, false, 1}, // 8.49 away
        {4, 1, 8.001, 0, false, 1},
        {4, 3, 0, 8, true, 0},     // still appearing, yet it kills
        {4, 4, 0, 0, true, 4},     // persistent: stays on the field
        {4, 2, 0, 0, false, 2},    // an erase puff is harmless
        {35, 1, 60, 50, true, 0},  // the big 80-pixel kind
        {12, 1, 0.5, 0, false, 1}, // no radius: only the exact centre
        {12, 1, 0, 0, true, 0},
        {-7, 1, 0, 0, true, 0}, // a kind outside the radius table counts as radius 0
        {25000, 1, 0.5, 0, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " state " << c.state << " at " << c.dx << "," << c.dy);
        const int b = bullet(232 + c.dx, 356 + c.dy, c.kind, c.state);
        // A hit in the previous row changes her state and lives, and a running magicTimer would
        // shield her, so each row starts again from a vulnerable witch at the same spot.
        Player.state = 0, Player.lives = 3, magicTimer = 0;
        Player.x = 212, Player.y = 326, Player.cx = 232, Player.cy = 356;
        collide();
        EXPECT_EQ(Player.lives, c.hits ? 2 : 3);
        EXPECT_EQ(EnemyBullet[b].state, c.stateAfter);
        // Missed and persistent bullets are still on the field here; left alive, they could hit
        // her in the next row.
        EnemyBullet[b].state = 0;
    }
}

// Both bullets are within kind 4's radius of 8, yet one pass takes one life and uses up only the
// bullet in the lower slot.
TEST_F(CollideTest, OnlyTheFirstBulletCountsAndTheDeathSoundIsNotRestarted) {
    se.death = loadTestSound("death.wav");
    ASSERT_GE(se.death, 0);
    const int first = bullet(232, 356, 4, 1);
    const int second = bullet(233, 356, 4, 1);
    collide();
    EXPECT_EQ(Player.lives, 2);
    EXPECT_EQ(EnemyBullet[first].state, 0);
    EXPECT_EQ(EnemyBullet[second].state, 1);
    EXPECT_EQ(headlessSound(se.death).playCount, 1);

    // Hit again while the sound still plays: it is not started over.
    Player.state = 0, magicTimer = 0;
    EnemyBullet[second].x = 232, EnemyBullet[second].y = 356;
    collide();
    EXPECT_EQ(Player.lives, 1);
    EXPECT_EQ(headlessSound(se.death).playCount, 1);
}

TEST_F(CollideTest, NothingHurtsDuringAMagicAttackOrARespawnButCrystalsFollowTheState) {
    // Bullet, enemy and crystal all lie on her centre, so whatever does not happen below is due to
    // her state and not to distance.
    bullet(232, 356, 4, 1);
    enemy(0, 232, 356, 10);
    const int item = findFreeItem();
    Item[item] = {232, 356, 0, 0, 1, 5, 4, 2, 0};

    magicTimer = 50;
    collide();
    EXPECT_EQ(Player.lives, 3);
    EXPECT_EQ(Item[item].active, 0); // still collected
    EXPECT_EQ(score, 500);

    magicTimer = 0;
    Player.state = 1;
    Item[item].active = 1;
    collide();
    EXPECT_EQ(Player.lives, 3);
    EXPECT_EQ(Item[item].active, 1); // a respawning witch collects nothing
}

// The bullet is used up as in a normal hit, but lives and state stay as they were, and touching
// the enemy does nothing either.
TEST_F(CollideTest, InvulnerableRunStillFreesTheBulletButNeverKills) {
    simInvulnerable = 1;
    const int b = bullet(232, 356, 4, 1);
    enemy(0, 232, 356, 10);
    collide();
    EXPECT_EQ(Player.lives, 3);
    EXPECT_EQ(Player.state, 0);
    EXPECT_EQ(EnemyBullet[b].state, 0);
}

TEST_F(CollideTest, EnemyContactKillsBeforeTheShotsCanKillTheEnemy) {
    enemy(5, 240, 356, 1); // radius 20: 8 away
    const int s = shot(240, 356, 3.0);
    collide();
    EXPECT_EQ(Player.lives, 2);
    EXPECT_EQ(Player.state, 1);
    EXPECT_EQ(Enemy[5].state, 2); // and the shot still killed it
    EXPECT_EQ(PlayerShot[s].active, 0);
    EXPECT_EQ(score, 1000);
}

// The limit is inclusive: at exactly 21 pixels from a radius of 20 she still dies.
TEST_F(CollideTest, EnemyContactReachesOnePixelBeyondItsRadius) {
    enemy(5, 232 + 21, 356, 10); // radius 20 + 1
    collide();
    EXPECT_EQ(Player.lives, 2);
    EXPECT_EQ(Enemy[5].state, 1); // the enemy is not harmed
}

TEST_F(CollideTest, LaterTestsSeeTheRespawnedWitch) {
    // A bullet kills her where she stands; an enemy waiting on the respawn point kills her again in the
    // same pass, since the contact test only asks whether lives remain.
    bullet(232, 356 - 100, 4, 1);
    // She is moved 100 pixels above the respawn point along with the bullet, so the enemy at (232,
    // 356) can only reach her after the first death has put her back.
    Player.cy = 256, Player.y = 226;
    enemy(5, 232, 356, 10);
    collide();
    EXPECT_EQ(Player.lives, 1);
    EXPECT_EQ(Player.deaths, 2);
}

TEST_F(CollideTest, LaserHurtsOnlyWhileFullyOpenAndCloseToItsLine) {
    // From (232, 0) pointing "up" the beam extends downwards through the witch at (232, 356).
    struct {
        // Frames counted from the end of the warning. The beam hurts from 26 to 89 inclusive,
        // within 9 pixels of its line, and only if it is long enough to reach y 356: length 355
        // falls short, 357 does not.
        int sinceWarning;
        double aside;
        int length;
        bool hits;
    } cases[] = {
        {26, 0, 500, true},    {25, 0, 500, false},    {89, 0, 500, true},  {90, 0, 500, false},
        {50, 8.99, 500, true}, {50, 9.01, 500, false}, {50, 0, 355, false}, {50, 0, 357, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.sinceWarning << " frames, " << c.aside << " aside, length " << c.length);
        const int l = fireLaser({.x = 232 + c.aside,
                                 .y = 0,
                                 .length = c.length,
                                 .angle = UP,
                                 .turnRate = 0,
                                 .warnFrames = 30,
                                 .endFrame = 200,
                                 .style = 0});
        // Sets the beam's age directly instead of running it. With 30 warning frames, a value of
        // 26 means frame 56; the oldest row reaches 120, well before endFrame 200.
        Laser[l].frame = 30 + c.sinceWarning;
        Player.state = 0, Player.lives = 3, magicTimer = 0;
        Player.x = 212, Player.y = 326, Player.cx = 232, Player.cy = 356;
        collide();
        EXPECT_EQ(Player.lives, c.hits ? 2 : 3);
        Laser[l].state = 0;
    }
}

// ---------------------------------------------------------------- crystals

TEST_F(CollideTest, CrystalValues) {
    // Kind 3 is worth more the higher it is picked up: 1000 plus 560 scaled by (480 - y) / 480. At
    // y 100 that is 1000 + 443.3, cut to 1443. Kinds 1 and 2 give a flat 500 but four mana instead
    // of one.
    struct {
        int kind;
        double y;
        int score;
        double mana;
    } cases[] = {
        {3, 0, 1560, 1}, {3, 480, 1000, 1}, {3, 100, 1443, 1}, {2, 100, 500, 4}, {1, 300, 500, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " at y " << c.y);
        // A non-zero start shows that the value is added to the score and does not replace it.
        score = 7;
        Player.mana = 100;
        Player.cx = 100, Player.cy = c.y + 10; // the pickup reaches 20 pixels
        const int i = findFreeItem();
        Item[i] = {100, c.y, 0, 0, 1, 5, 4, c.kind, 0};
        collide();
        EXPECT_EQ(Item[i].active, 0);
        EXPECT_EQ(score, 7 + c.score);
        EXPECT_EQ(Player.mana, 100 + c.mana);
    }
}

// The reach of 20 is inclusive: 376 is exactly 20 below her centre and is collected, 20.01 is not.
TEST_F(CollideTest, CrystalJustOutOfReachStays) {
    const int i = findFreeItem();
    Item[i] = {232, 356 + 20.01, 0, 0, 1, 5, 4, 2, 0};
    collide();
    EXPECT_EQ(Item[i].active, 1);
    Item[i].y = 376;
    collide();
    EXPECT_EQ(Item[i].active, 0);
}

// ---------------------------------------------------------------- shots against enemies

TEST_F(CollideTest, DamageIsTruncatedToWholeHitPoints) {
    // The hit sound is loaded so that its play count can show that a hit which does not kill is
    // still heard.
    se.hit = loadTestSound("hit.wav");
    enemy(3, 100, 100, 10);
    const int s = shot(100, 100, 1.2);
    collide();
    EXPECT_EQ(Enemy[3].hp, 8); // 8.8 truncated
    EXPECT_EQ(Enemy[3].state, 1);
    EXPECT_EQ(Enemy[3].hitFlash, 1);
    EXPECT_EQ(PlayerShot[s].active, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(liveItems(), 0);
    EXPECT_EQ(headlessSound(se.hit).playCount, 1);

    // A live shot that misses puts the flash out.
    shot(300, 300, 1.0);
    collide();
    EXPECT_EQ(Enemy[3].hitFlash, 0);
}

// The shot sits at exactly the sum of both radii, 13 away, which still counts. The crystals appear
// at the enemy's position, x 100, not at the shot's 113.
TEST_F(CollideTest, KillScoresDropsAndStopsThePattern) {
    se.hit = loadTestSound("hit.wav");
    se.kill = loadTestSound("kill.wav");
    enemy(3, 100, 100, 3, 1);
    // The pattern clock shares the enemy's index; a kill must stop it.
    PatternClock[3].running = 1;
    shot(100 + 13, 100, 3.0); // radius 3 + 10
    collide();
    EXPECT_EQ(Enemy[3].state, 2);
    EXPECT_EQ(score, 1000);
    EXPECT_EQ(PatternClock[3].running, 0);
    EXPECT_EQ(headlessSound(se.hit).playCount, 1);
    EXPECT_EQ(headlessSound(se.kill).playCount, 1);
    ASSERT_EQ(liveItems(), 10); // type 1 drops ten
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(Item[i].x, 100);
        EXPECT_EQ(Item[i].y, 100);
        EXPECT_EQ(Item[i].kind, 2); // dropKind 1
    }
}

// Enemies are tested in index order. The plain shot is used up on enemy 3, so enemy 4 on the same
// spot keeps its 8 hit points.
TEST_F(CollideTest, PiercingShotGoesOnAndAFreedShotHitsNoFurther) {
    enemy(3, 100, 100, 10);
    enemy(4, 100, 100, 10);
    const int pierce = shot(100, 100, 2.0, 3, 4);
    collide();
    EXPECT_EQ(PlayerShot[pierce].active, 1);
    EXPECT_EQ(Enemy[3].hp, 8);
    EXPECT_EQ(Enemy[4].hp, 8);

    PlayerShot[pierce].active = 0;
    const int plain = shot(100, 100, 2.0);
    collide();
    EXPECT_EQ(PlayerShot[plain].active, 0);
    EXPECT_EQ(Enemy[3].hp, 6);
    EXPECT_EQ(Enemy[4].hp, 8);
    EXPECT_EQ(Enemy[4].hitFlash, 0);
}

// Six frames cost 2 mana each, 12 in all. Four of the six deal damage at 5 a time, which makes the
// 20 taken from the enemies in the column.
TEST_F(CollideTest, BeamDrainsManaAndHitsAColumnTwoFramesInThree) {
    Player.weapon = 2;
    headlessSetKey(45, 1);
    enemy(10, 232, 100, 100);           // straight above
    enemy(11, 232 + 15 + 10, 100, 100); // radius 20: h = 10, edge 15 + 10 away: just outside
    enemy(12, 232 + 24, 100, 100);      // overlaps the column by a pixel
    enemy(13, 232, 326 + 5, 100);       // below the sprite's top edge
    for (int frame = 0; frame < 6; frame++) {
        // Drawing does not run here, so the counter that chooses the damaging frames is set by
        // hand.
        shotDrawCount = frame;
        fireWeapons();
        collide();
        PlayerShot[1].active = 0; // the drawing frees it
    }
    EXPECT_EQ(Player.mana, 2000 - 12);
    EXPECT_EQ(Enemy[10].hp, 100 - 20);
    EXPECT_EQ(Enemy[11].hp, 100);
    EXPECT_EQ(Enemy[12].hp, 100 - 20);
    EXPECT_EQ(Enemy[13].hp, 100);
    EXPECT_EQ(score, 0);
}

// One beat of 5 takes enemy 10 to exactly 0, which is enough to kill. The 115 crystals are 15 for
// its type 0 and 100 for type 2.
TEST_F(CollideTest, BeamKillGivesNoScoreAndAnEnemyWithoutHitPointsDiesAnywhere) {
    Player.weapon = 2;
    headlessSetKey(45, 1);
    enemy(10, 232, 100, 5);
    enemy(11, 20, 100, 0, 2); // far outside the column, but already without hit points
    shotDrawCount = 1;
    fireWeapons();
    collide();
    EXPECT_EQ(Enemy[10].state, 2);
    EXPECT_EQ(Enemy[11].state, 2);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(liveItems(), 15 + 100);
    EXPECT_EQ(Item[0].kind, 3); // the beam's dropKind is 0
}

// ---------------------------------------------------------------- drops

TEST_F(CollideTest, DropForAnIndexOfABossWithHitPointsBurstsAtTheBoss) {
    // The killed enemy has index 1, the same as a boss with hit points left, so the drop is 150
    // crystals at (225, 90) instead of 15 at the enemy's own (100, 300).
    Boss[1].x = 225, Boss[1].y = 90, Boss[1].hp = 400;
    enemy(1, 100, 300, 1);
    shot(100, 300, 3.0, 3, 1, 0);
    collide();
    ASSERT_EQ(liveItems(), 150);
    for (int i = 0; i < 150; i++) {
        ASSERT_EQ(Item[i].x, 225);
        ASSERT_EQ(Item[i].y, 90);
        ASSERT_EQ(Item[i].kind, 3);
    }

    // Index 15 and up is never a boss drop.
    for (ItemRecord &it : Item)
        it.active = 0;
    // With the boss at exactly 0 the same index falls back to the enemy's own size class, type 0
    // with 15 crystals.
    Boss[1].hp = 0;
    dropItems(1, 0);
    EXPECT_EQ(liveItems(), 15);
    Boss[1].hp = -3; // not exactly 0 counts as having hit points
    for (ItemRecord &it : Item)
        it.active = 0;
    dropItems(1, 0);
    EXPECT_EQ(liveItems(), 150);
}

TEST_F(CollideTest, DropCountsBySizeClassAndTheCrystalsFanUpwards) {
    // Indexed by enemy type. Index 40 is used below because it is too high to be taken for a boss
    // drop.
    const int counts[4] = {15, 10, 100, 40};
    for (int type = 0; type < 4; type++) {
        for (ItemRecord &it : Item)
            it.active = 0;
        enemy(40, 100, 100, 1, type);
        dropItems(40, 0);
        ASSERT_EQ(liveItems(), counts[type]) << "type " << type;
    }
    // Checks the 40 crystals left by the last round, type 3. Speeds are whole tenths from 0 to 4,
    // and directions lie within 60 degrees either side of straight up.
    for (int i = 0; i < 40; i++) {
        const ItemRecord &it = Item[i];
        EXPECT_EQ(it.mode, 4);
        EXPECT_EQ(it.radius, 5);
        EXPECT_GE(it.speed, 0);
        EXPECT_LE(it.speed, 4);
        EXPECT_NEAR(std::round(it.speed * 10), it.speed * 10, 1e-9);
        EXPECT_GE(it.angle, UP - 1.0471973333333333 - 1e-12);
        EXPECT_LE(it.angle, UP + 1.0471973333333333 + 1e-12);
    }
}

TEST_F(CollideTest, DropDrawsTheTenthsBeforeTheWholeSpeed) {
    // Takes the three numbers in the expected order, then seeds again so that the drop receives
    // the same ones. Swapping two draws in dropItems would change every seeded run, and this test
    // would notice.
    seedRandom(77);
    const int tenths = randomUpTo(10);
    const int whole = randomUpTo(3);
    const int fan = randomUpTo(10000);
    seedRandom(77);
    enemy(40, 100, 100, 1);
    dropItems(40, 0);
    EXPECT_EQ(Item[0].speed, whole + 0.1 * tenths);
    // The fan number spreads over 120 degrees centred on straight up: 5000 of 10000 gives UP
    // itself. The comparison is exact, so even a reordered sum in dropItems could fail it.
    EXPECT_EQ(Item[0].angle, fan * 2.0943946666666666 / 10000 - 1.0471973333333333 - 1.570796);
}

// Type 0 wants 15 crystals but only four slots are free: four appear and the other eleven are
// dropped without touching the live ones.
TEST_F(CollideTest, DropIntoAFullItemPoolIsSkipped) {
    for (int i = 0; i < ITEM_COUNT - 4; i++)
        Item[i].active = 1;
    enemy(40, 100, 100, 1);
    dropItems(40, 0);
    EXPECT_EQ(liveItems(), ITEM_COUNT);
}

// ---------------------------------------------------------------- shots against bosses

TEST_F(CollideTest, ShotsHitTheBossOfTheStageOrTheOneAlive) {
    // Bosses 10 and 11 belong to stage 4, 7 and 8 to stage 6; there the target is the one with hit
    // points, not the one numbered like the stage.
    struct {
        int stage, alive, target;
    } cases[] = {{1, 1, 1}, {5, 5, 5}, {4, 10, 10}, {4, 11, 11}, {6, 7, 7}, {6, 8, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << ", boss " << c.alive);
        resetPools();
        stageNo = c.stage;
        // No slot has index -1, so a value left from the previous row cannot pass for a hit.
        lastHitShot = -1;
        Boss[c.alive].hp = 300, Boss[c.alive].fightState = 1, Boss[c.alive].width = 40;
        Boss[c.alive].x = 200, Boss[c.alive].y = 100;
        shot(0, 0, 1.0); // far away
        // 43 is the boss's width of 40 plus the shot's radius of 3, the farthest distance that
        // still hits. Unlike enemies, bosses keep fractions: 300 - 2.5 stays 297.5.
        const int s = shot(200 + 43, 100, 2.5);
        collide();
        EXPECT_EQ(Boss[c.alive].hp, 300 - 2.5);
        EXPECT_EQ(lastHitShot, s);
        EXPECT_EQ(PlayerShot[s].active, 0);
        EXPECT_EQ(PlayerShot[0].active, 1);
    }
}

// Before the fight the shot passes through without being used up, so the same shot scores once
// fightState is 1.
TEST_F(CollideTest, BossesAreHitOnlyInTheFight) {
    Boss[1].hp = 300, Boss[1].fightState = 0, Boss[1].width = 40;
    Boss[1].x = 200, Boss[1].y = 100;
    const int s = shot(200, 100, 2.0);
    collide();
    EXPECT_EQ(Boss[1].hp, 300);
    EXPECT_EQ(PlayerShot[s].active, 1);
    Boss[1].fightState = 1;
    collide();
    EXPECT_EQ(Boss[1].hp, 298);
}

TEST_F(CollideTest, BeamHitsTheBossOnTheOtherTwoBeats) {
    Player.weapon = 2;
    headlessSetKey(45, 1);
    Boss[1].hp = 300, Boss[1].fightState = 1, Boss[1].width = 40;
    Boss[1].x = 232 + 29, Boss[1].y = 100; // h = 20: the column reaches it by a pixel
    for (int frame = 0; frame < 6; frame++) {
        shotDrawCount = frame;
        fireWeapons();
        collide();
    }
    EXPECT_EQ(Boss[1].hp, 300 - 20);
    Boss[1].x = 232 + 30;
    // The beam from the loop's last frame is still in its slot, and 0 is a beat on which bosses
    // are hit, so only the extra pixel of distance explains the miss.
    shotDrawCount = 0;
    collide();
    EXPECT_EQ(Boss[1].hp, 300 - 20);
}

TEST_F(CollideTest, BeamLeavesTheStageBossAloneWhileAMidBossIsUp) {
    stageNo = 4;
    Player.weapon = 2;
    headlessSetKey(45, 1);
    // Both bosses stand in the column with equal hit points, so only the choice of target can make
    // the results differ.
    for (int b : {4, 10}) {
        Boss[b].hp = 300, Boss[b].fightState = 1, Boss[b].width = 40;
        Boss[b].x = 232, Boss[b].y = 100;
    }
    shotDrawCount = 0;
    fireWeapons();
    collide();
    EXPECT_EQ(Boss[4].hp, 300);
    EXPECT_EQ(Boss[10].hp, 295);
}

// ---------------------------------------------------------------- charge effect

TEST_F(CollideTest, ChargeParticlesConvergeOnTheBoss) {
    se.charge = loadTestSound("charge.wav");
    Boss[3].x = 200, Boss[3].y = 150;
    // The two calls together must give the six particles counted at the end, and slot 6 must stay
    // unused.
    spawnChargeEffect(3);
    spawnChargeEffect(3);
    EXPECT_EQ(headlessSound(se.charge).playCount, 1); // not restarted while it plays
    int n = 0;
    for (int i = 0; i < EFFECT_COUNT; i++) {
        const EffectRecord &e = Effect[i];
        if (!e.active)
            continue;
        n++;
        EXPECT_NE(i, 6);
        EXPECT_EQ(e.kind, -1);
        EXPECT_EQ(e.timer, 40);
        EXPECT_EQ(e.speed, 2.6);
        const double dx = e.x - 200, dy = e.y - 150;
        // Each axis draws its own distance of 90..130.
        EXPECT_LE(std::abs(dx), 130);
        EXPECT_LE(std::abs(dy), 130);
        // The position is an ellipse point whose half-axes are both at least 90, so it can never
        // be nearer than that; the tiny margin allows for rounding.
        EXPECT_GE(std::hypot(dx, dy), 90 - 1e-9);
        // The heading runs from the particle back to the boss's position, hence the negated
        // offsets.
        EXPECT_NEAR(e.angle, std::atan2(-dy, -dx), 1e-12);
    }
    EXPECT_EQ(n, 6);
}
} // namespace
