// Stage 2 as a script: where its waves appear, the big one's flight and the skip its destruction
// earns, what each enemy pattern fires, Rose's three phases and breaks, the hand-over to stage 3,
// and the whole stage played through veskaria-sim's entry with each weapon.
#include "pattern_fixture.h"

#include "core/game.h"
#include "core/score.h"
#include "core/visuals.h"
#include "render/render.h"
#include "sim.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage.h"
#include "stages/stage2/stage2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 3*pi/4 to six decimals: with y growing downward this points 45 degrees past straight down,
// towards the left. The spawn table compares angles exactly, so these digits have to match the
// ones the stage script writes.
constexpr double HEADING_45 = 2.356194; // the big one's and the divers' spawn angle

// Runs the stage 2 script from a chosen clock without the rest of the game loop. A test either
// uses frame(), which leaves both script and pools done, or runTo(), which stops half-way through
// a frame so that the script's result can be read before anything moves.
class StageTwoTest : public PatternTest {
  protected:
    void SetUp() override {
        PatternTest::SetUp();
        stageNo = 2;
    }
    // Script, then the pool advance, as a play frame runs them; stops after the script of the frame
    // whose clock is `clock`.
    void runTo(int clock) {
        // From clock 0, runTo(360) plays 359 whole frames and then the script alone of frame 360.
        // The pool advance of that last frame is still owed, so callers that go on with the same
        // field call advancePools() first. A target already reached still costs one script run.
        while (stageClock < clock - 1) {
            stage2Frame();
            advancePools();
        }
        stage2Frame();
    }
    void frame() {
        stage2Frame();
        advancePools();
    }
    static int liveCount() { return static_cast<int>(liveBullets().size()); }
};

// Checks each record straight after the script of its spawn frame, before the pools advance, so
// positions are the spawn points themselves, plus whatever the enemy's own script already did in
// that frame.
TEST_F(StageTwoTest, wavesAppearWhereTheTimelinePutsThem) {
    struct Spawn {
        int clock, index;
        double x, y;
        int type, hp;
        double angle, speed; // as the frame's own script leaves them
    };
    // Type 0 enemies from the top start at speed 2 and lose 0.015 in the frame they appear, so the
    // first value that can be observed is 1.985.
    const double braked = 2 - 0.015;
    // The side-on enemies get their angle from a sine of clock plus index with a period of 400
    // frames (0.01570796 is pi/200). For index 29 at clock 1700 the sum is 1729, which is 129 into
    // the period or 116.1 degrees, giving an angle of about 0.898 radians.
    auto sway = [](int c, int b) { return std::sin((c + b) * 0.01570796); };
    // Rows must stay in ascending clock order, because the loop below can only play forward. Rows
    // sharing a clock are checked against the same frame.
    const Spawn spawns[] = {
        {360, 1, 50, -50, 1, 20, DOWN, 2},
        {360, 8, 425, -50, 1, 20, DOWN, 2},
        {440, 5, 150, -50, 1, 20, DOWN, 2},
        {440, 13, 325, -50, 1, 20, DOWN, 2},
        {480, 7, 200, -50, 1, 20, DOWN, 2},
        {480, 15, 275, -50, 1, 20, DOWN, 2},
        {560, 16, 80, -50, 0, 60, DOWN, braked},
        {560, 19, 360, -50, 0, 60, DOWN, braked},
        {760, 17, 120, -50, 0, 60, DOWN, braked},
        {760, 18, 310, -50, 0, 60, DOWN, braked},
        {1000, 100, -20, 200, 1, 20, 0, 2},
        {1000, 200, 430, 200, 1, 20, 3.141592, 2},
        {1050, 21, 80, -50, 0, 60, DOWN, braked},
        {1050, 22, 120, -50, 0, 60, DOWN, braked},
        {1270, 109, -20, 200, 1, 20, 0, 2},
        {1270, 209, 430, 200, 1, 20, 3.141592, 2},
        {1350, 26, 120, -50, 0, 60, DOWN, braked},
        {1500, 28, 360, -50, 0, 60, DOWN, braked},
        {1700, 29, -20, 100, 0, 100, sway(1700, 29), 2},
        {1750, 30, 410, 150, 0, 100, sway(1750, 30), -2},
        {1850, 32, 480, 80, 0, 100, sway(1850, 32), -2},
        {2100, 37, -20, 200, 0, 100, sway(2100, 37), 2},
        {2150, 38, 480, 240, 0, 100, sway(2150, 38), -2},
        // The big one and the divers take their first step of their glide in their first frame.
        {2600, 73, 220, -20 + 200 * std::sin(0.001963495), 2, 1000, HEADING_45, 0},
        {4350, 74, 60, -20 + 540 * std::sin(0.00041336736842105266), 1, 10, HEADING_45, 0},
        {4350, 85, 380, -20 + 540 * std::sin(0.00041336736842105266), 1, 10, HEADING_45, 0},
        {4550, 84, 60, -20 + 540 * std::sin(0.00041336736842105266), 1, 10, HEADING_45, 0},
        {4550, 95, 380, -20 + 540 * std::sin(0.00041336736842105266), 1, 10, HEADING_45, 0},
    };
    for (const Spawn &s : spawns) {
        // Rows with the clock of the row before need no further play. Otherwise the pool advance
        // left owing by the last runTo() is made up first; at clock 0 no frame has run yet, so
        // there is none to make up.
        if (stageClock != s.clock) {
            if (stageClock > 0)
                advancePools();
            runTo(s.clock);
        }
        const EnemyRecord &e = Enemy[s.index];
        SCOPED_TRACE("enemy " + std::to_string(s.index) + " at " + std::to_string(s.clock));
        EXPECT_EQ(e.state, ENEMY_ALIVE);
        EXPECT_NEAR(e.x, s.x, 1e-9);
        EXPECT_NEAR(e.y, s.y, 1e-9);
        EXPECT_EQ(e.type, s.type);
        EXPECT_EQ(e.hp, s.hp);
        EXPECT_EQ(e.radius, s.type == 0 ? 20 : s.type == 1 ? 10 : 15);
        EXPECT_EQ(e.angle, s.angle);
        EXPECT_NEAR(e.speed, s.speed, 1e-12);
    }
    EXPECT_EQ(Enemy[12].hp, 0); // never spawned
}

// Fourteen shooters are indexes 1 to 15 without 12. Index 12 has no enemy, but its pattern call
// still runs, which matters here because the ages of the bullets depend on how many calls a frame
// makes.
TEST_F(StageTwoTest, theFirstWaveFiresInStepEveryTenFramesAndIndexTwelveNever) {
    runTo(480);
    for (int c = 481; c < 520; ++c) {
        // Completes the frame that runTo() or the previous pass left after its script, so the
        // sounds and bullets counted next belong to clock c alone.
        advancePools();
        const int sounds = shotSounds();
        stage2Frame();
        // A volley leaves its bullets 1..15 steps old (the later calls age it); older ones are
        // aged by all fifteen calls.
        int fresh = 0;
        for (int i : liveBullets())
            fresh += EnemyBullet[i].age <= 15;
        SCOPED_TRACE("clock " + std::to_string(c));
        // Volleys fall on clocks 481, 491, 501 and 511. One frame after a volley its bullets are
        // already 16 to 30 steps old, so the limit of 15 counts none of them twice.
        if ((c - 1) % 10 == 0) {
            EXPECT_EQ(shotSounds() - sounds, 14);
            EXPECT_EQ(fresh, 14 * 3);
        } else {
            EXPECT_EQ(shotSounds(), sounds);
            EXPECT_EQ(fresh, 0);
        }
    }
    // The clock of the empty index runs in step with the others, so its silence comes from the
    // missing enemy and not from a stopped pattern.
    EXPECT_EQ(PatternClock[12].frame, PatternClock[1].frame);
}

// Both cases share the same braking flight but use different patterns, so each one searches for
// its own bullet kind. The window must be long enough for the enemy to come down, turn and leave.
TEST_F(StageTwoTest, brakingEnemiesFireFromTheir67thFrameThenClimbAwayThroughTheTop) {
    struct Case {
        int index, spawnClock, windowEnd;
    };
    for (const Case k : {Case{16, 560, 1100}, Case{21, 1050, 1899}}) {
        SCOPED_TRACE("enemy " + std::to_string(k.index));
        int firstShot = -1;
        // y grows downward, so the lowest point on screen is the greatest y; the start value only
        // has to lie above any position the enemy takes.
        double lowest = -1000;
        const int kind = k.index == 16 ? 4 : 2; // aimedRing's and risingPair's bullets
        while (stageClock < k.windowEnd) {
            stage2Frame();
            const EnemyRecord &e = Enemy[k.index];
            if (e.state == ENEMY_ALIVE) {
                lowest = std::max(lowest, e.y);
                // This frame's shots still sit on its hit centre.
                for (int i : liveBullets())
                    if (firstShot < 0 && EnemyBullet[i].kind == kind && EnemyBullet[i].x == e.x + 20 &&
                        EnemyBullet[i].y == e.y + 20)
                        firstShot = stageClock;
            }
            advancePools();
        }
        // The spawn frame is already n = 1, so frame spawnClock + 66 is n = 67: 2 - 1.005 = 0.995,
        // while n = 66 still gives 1.01. Index 16 therefore opens fire at clock 626 and index 21
        // at 1116.
        EXPECT_EQ(firstShot, k.spawnClock + 66); // speed 2 - 0.015 n falls below 1 at n = 67
        // At 0.015 a frame the speed crosses zero near n = 133, some 132 pixels below the start at
        // -50, so y peaks at about 82 before the speed turns negative and carries the enemy back
        // up.
        EXPECT_LT(lowest, 100);
        EXPECT_NE(Enemy[k.index].state, ENEMY_ALIVE);
        // The record keeps its last position after the enemy is gone, which shows that it left
        // over the top edge.
        EXPECT_LT(Enemy[k.index].y, -50);
    }
}

// Nobody shoots in this run, so it follows the whole flight: glide in up to clock 2800, loops up
// to 4000, then the climb out. The loop ends as soon as the enemy is no longer alive; reaching
// 4999 means it never left and fails the checks below.
TEST_F(StageTwoTest, theBigOneGlidesInLoopsAndWithdraws) {
    runTo(2600);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    while (stageClock < 4999) {
        advancePools();
        stage2Frame();
        const EnemyRecord &e = Enemy[73];
        // The end of the glide is also the start of the loops, so any change to one path has to
        // keep this meeting point at (220, 180).
        if (stageClock == 2800) {
            EXPECT_NEAR(e.x, 220, 1e-6);
            EXPECT_NEAR(e.y, 180, 1e-6);
        }
        if (stageClock > 2800 && stageClock <= 4000) {
            minX = std::min(minX, e.x), maxX = std::max(maxX, e.x);
            minY = std::min(minY, e.y), maxY = std::max(maxY, e.y);
        }
        if (e.state != ENEMY_ALIVE)
            break;
    }
    // Its loops stay well inside the field; then it climbs out through the top.
    EXPECT_GT(minX, 100);
    EXPECT_LT(maxX, 340);
    EXPECT_GT(minY, 80);
    // The loops hang below their top but reach no lower than the point where they began, y = 180;
    // the extra pixel is tolerance.
    EXPECT_LT(maxY, 181);
    EXPECT_GT(stageClock, 4100);
    EXPECT_LT(stageClock, 4999);
    EXPECT_LT(Enemy[73].y, -50);
    // Full hp shows that it withdrew by itself and was not shot down, so no skip can have been
    // involved.
    EXPECT_EQ(Enemy[73].hp, 1000);
}

// The script looks for the destroyed enemy only on frames 2800 to 4000. A kill during the glide is
// therefore rewarded late, on frame 2800, and a kill seen first on frame 4001 earns nothing.
TEST_F(StageTwoTest, destroyingTheBigOneSkipsToClock4200OnlyFrom2800To4000) {
    struct Case {
        const char *what;
        int killedAt; // the clock of the frame after which its hp is 0
        int jumpsAt;  // the clock of the frame that moves to 4200, or -1
    };
    const Case cases[] = {
        {"after the loops", 4000, -1},           {"during the glide in", 2700, 2800},
        {"on its first loop frame", 2800, 2801}, {"on its loops", 3500, 3501},
        {"on its last loop frame", 3999, 4000},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        clearPlayfield();
        // One short of the spawn clock, so the first script run is frame 2600 and spawns a fresh
        // big one for each case. The field is cleared before that to drop the previous case's
        // enemy.
        stageClock = 2599;
        runTo(k.killedAt);
        // Stands in for a kill by the player's shots: both the hp and the state are set, as no
        // collision code runs here to do it.
        Enemy[73].hp = 0;
        Enemy[73].state = ENEMY_KILLED;
        int jumpedAt = -1;
        while (stageClock < 4100 && jumpedAt < 0) {
            const int before = stageClock;
            const double x = Enemy[73].x;
            frame();
            if (stageClock == 4200) {
                // The clock that frame would have had without the skip. Killed after frame 3500,
                // the next frame starts from 3500 and lands on 4200, so it counts as 3501.
                jumpedAt = before + 1;
            } else if (stageClock > 2800 && stageClock <= 4000) {
                EXPECT_NE(Enemy[73].x, x) << "it flies its path even when shot down";
            }
        }
        EXPECT_EQ(jumpedAt, k.jumpsAt);
    }
    // After the skip the divers still come at 4350.
    runTo(4349);
    EXPECT_NE(Enemy[74].state, ENEMY_ALIVE);
    frame();
    EXPECT_EQ(Enemy[74].state, ENEMY_ALIVE);
}

// ---------------------------------------------------------------- enemy patterns

TEST_F(PatternTest, jitterFanFiresThreeJitteredAimedShotsEveryTenFramesAndAgesThePool) {
    stageNo = 2;
    placeEnemy(4, 100, 100); // hit centre (120, 120)
    // A motionless bullet that the pattern did not fire. After 35 calls it has aged 35 steps, so
    // each call ages the whole pool and not just its own bullets.
    const int foreign = fireBullet({.x = 10, .y = 10, .angle = 0, .speed = 0, .kind = 1, .colour = 0});
    const std::vector<int> fired = firingCalls(35, [] { jitterFan(4); });
    EXPECT_EQ(fired, (std::vector<int>{0, 10, 20, 30}));
    EXPECT_EQ(shotSounds(), 4);
    EXPECT_EQ(EnemyBullet[foreign].age, 35);

    clearPlayfield();
    // The pattern fires on multiples of ten of its clock, and 35 calls have moved that on, so it
    // is set back to make the single call below fire.
    PatternClock[4].frame = 0;
    placeEnemy(4, 100, 100);
    jitterFan(4);
    const std::vector<int> volley = liveBullets();
    ASSERT_EQ(volley.size(), 3u);
    // The limits are the hit centre (120, 120) plus or minus 20 on each axis. The aim is worked
    // out again from each bullet's own jittered position, so the three angles are not simply one
    // direction with two offsets.
    for (int n = 0; n < 3; ++n) {
        const EnemyBulletRecord &b = EnemyBullet[volley[n]];
        EXPECT_GE(b.x, 100);
        EXPECT_LE(b.x, 140);
        EXPECT_GE(b.y, 100);
        EXPECT_LE(b.y, 140);
        // Each aimed from where it appears, the outer two half a radian either side.
        EXPECT_NEAR(b.angle, std::atan2(430 - b.y, 220 - b.x) + 0.5 * (n - 1), 1e-12);
        EXPECT_EQ(b.kind, 8);
        EXPECT_EQ(b.colour, 3);
        EXPECT_EQ(b.speed, 3);
        EXPECT_EQ(b.mode, 1);
        EXPECT_EQ(b.minAge, 4);
        EXPECT_EQ(b.additive, 0);
        // The call that fires also ages the pool once afterwards, so a new bullet is already one
        // step old when the call returns.
        EXPECT_EQ(b.age, 1);
    }

    // An empty index still counts its clock (and ages the pool) but fires nothing.
    clearPlayfield();
    PatternClock[12].frame = 0;
    EXPECT_TRUE(firingCalls(25, [] { jitterFan(12); }).empty());
    EXPECT_EQ(PatternClock[12].frame, 25);
}

TEST_F(PatternTest, aimedDoubleRepeatsItsFirstAimFiftyFramesLaterEvery152Frames) {
    stageNo = 2;
    placeEnemy(100, 100, 100);
    std::vector<double> angles;
    int n = 0;
    const std::vector<int> fired = firingCalls(360, [&] {
        // She moves between the shots at calls 0 and 50. The second shot must still use the stored
        // angle, and the pair starting at 152 must aim afresh; moving her after call 50 would
        // prove neither.
        if (n++ == 20)
            Player.cx = 20; // the second shot does not follow her
        const size_t before = liveBullets().size();
        aimedDouble(100);
        const std::vector<int> now = liveBullets();
        if (now.size() > before)
            angles.push_back(EnemyBullet[now.back()].angle);
    });
    EXPECT_EQ(fired, (std::vector<int>{0, 50, 152, 202, 304, 354}));
    ASSERT_EQ(angles.size(), 6u);
    const double first = std::atan2(430 - 120.0, 220 - 120.0), later = std::atan2(430 - 120.0, 20 - 120.0);
    EXPECT_EQ(angles[0], first);
    EXPECT_EQ(angles[1], first);
    EXPECT_EQ(angles[2], later);
    EXPECT_EQ(angles[3], later);
    EXPECT_EQ(shotSounds(), 0);
    const EnemyBulletRecord &b = EnemyBullet[liveBullets().front()];
    EXPECT_EQ(b.kind, 4);
    EXPECT_EQ(b.colour, 3);
    EXPECT_EQ(b.additive, 1);
    EXPECT_EQ(b.speed, 2);
}

TEST_F(PatternTest, risingPairFiresTwentyEverFasterPairsAlongItsFirstAimThenStops) {
    stageNo = 2;
    placeEnemy(21, 100, 100);
    int n = 0;
    const std::vector<int> fired = firingCalls(400, [&] {
        // Only the first call sees her at the old place. Every later pair must keep the angle
        // taken then, although she now stands at x = 400.
        if (n++ == 1)
            Player.cx = 400;
        risingPair(21);
    });
    std::vector<int> expected;
    for (int f = 0; f < 100; f += 5)
        expected.push_back(f);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(shotSounds(), 0);
    const double aim = std::atan2(430 - 120.0, 220 - 120.0);
    const std::vector<int> live = liveBullets();
    ASSERT_EQ(live.size(), 40u);
    for (size_t i = 0; i < live.size(); ++i) {
        const EnemyBulletRecord &b = EnemyBullet[live[i]];
        // i / 2 is a whole-number division giving the pair, fired at frame 5 * (i / 2), and each
        // frame adds 0.1 to the speed. Bullets 38 and 39 are pair 19, from frame 95, at 2 + 9.5 =
        // 11.5.
        EXPECT_NEAR(b.speed, 2 + 0.1 * (5 * (i / 2)), 1e-12);
        EXPECT_NEAR(b.angle, aim + (i % 2 == 0 ? -0.1 : 0.1), 1e-12);
        EXPECT_EQ(b.kind, 2);
        EXPECT_EQ(b.colour, 0);
        EXPECT_EQ(b.additive, 1);
    }
}

TEST_F(PatternTest, seedTrailLaysRestingSeedsThatWakeAfterSixHundredAgeingSteps) {
    stageNo = 2;
    placeEnemy(31, 100, 100);
    const int stray =
        fireBullet({.x = 10, .y = 10, .angle = 0, .speed = 0, .kind = 1, .colour = 0, .mode = 0});
    // Calls the pattern for the whole range of indexes, though only 31 holds an enemy. The other
    // nine lay nothing but count their clocks and age the pool, so a bullet ages ten steps a frame
    // rather than one.
    auto allTen = [] {
        for (int b = 29; b <= 38; ++b)
            seedTrail(b);
    };
    // Seeds every 5 frames, each at rest and turned a further pi/100.
    const std::vector<int> fired = firingCalls(21, allTen);
    EXPECT_EQ(fired, (std::vector<int>{0, 5, 10, 15, 20}));
    EXPECT_EQ(shotSounds(), 5);
    // Entry 0 of the live list is the stray bullet fired above; the seeds follow from entry 1.
    const int seed = liveBullets()[1];
    const EnemyBulletRecord &b = EnemyBullet[seed];
    EXPECT_EQ(b.speed, 0);
    EXPECT_EQ(b.angle, 0);
    EXPECT_EQ(b.colour, 1); // index 31
    EXPECT_EQ(b.kind, 3);
    EXPECT_EQ(b.mode, 1);
    EXPECT_EQ(EnemyBullet[liveBullets()[2]].angle, 5 * 0.03141592 / 5);

    // Ten calls a frame: the first seed (laid by the third call of frame 0) is 598 steps old after
    // frame 59, wakes on frame 60 and gains 0.1 a frame from then on.
    for (int n = 21; n < 60; ++n) {
        allTen();
        advancePools();
    }
    // Frame 0 gives the first seed 8 steps, from the calls for 31 to 38, and the 59 frames after
    // it give 10 each: 8 + 590 = 598.
    EXPECT_EQ(b.age, 598);
    EXPECT_EQ(b.speed, 0);
    allTen();
    advancePools();
    // The next ten calls take it from age 599 to 608. Age 599 is still at rest and the nine steps
    // from 600 on add 0.01 each, hence 0.09; a full frame afterwards adds 0.1.
    EXPECT_NEAR(b.speed, 0.09, 1e-12);
    allTen();
    EXPECT_NEAR(b.speed, 0.19, 1e-12);
    EXPECT_EQ(EnemyBullet[stray].speed, 0); // mode 0 never wakes
    // The clock is rewound past 300, for the empty indexes too.
    for (int n = 0; n < 300; ++n) {
        allTen();
        advancePools();
        for (int k = 29; k <= 38; ++k)
            ASSERT_LE(PatternClock[k].frame, 301);
    }
}

// Frame 40 itself stays silent and the first volley comes at 50. The last one of the cycle is at
// 300; the clock then restarts, which makes a cycle 301 calls long and puts the next volley at
// call 351.
TEST_F(PatternTest, randomScatterFiresFourShotsOnAFiveDegreeGridEveryTenFramesPastForty) {
    stageNo = 2;
    spawnEnemy({.index = 73, .hp = 1000, .type = 2, .x = 200, .y = 100, .angle = 2.356194, .speed = 0});
    const std::vector<int> fired = firingCalls(420, [] { randomScatter(73); });
    std::vector<int> expected;
    for (int f = 50; f <= 300; f += 10)
        expected.push_back(f);
    for (int f = 50; f <= 110; f += 10)
        expected.push_back(301 + f); // rewound to 0 after 301
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(shotSounds(), static_cast<int>(expected.size()));
    std::vector<int> live = liveBullets();
    ASSERT_GE(live.size(), 4u);
    for (int i : live) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        // 0.0872664 is pi/36, or 5 degrees. Dividing by it must give a whole number between 0 and
        // 64, so the directions span 0 to 320 degrees and not the full circle.
        const double step = b.angle / 0.08726644444444445;
        EXPECT_NEAR(step, std::round(step), 1e-9);
        EXPECT_GE(step, -1e-9);
        EXPECT_LE(step, 64 + 1e-9);
        EXPECT_EQ(b.kind, 1);
        EXPECT_EQ(b.colour, 8);
        EXPECT_EQ(b.speed, 2);
    }
}

// ---------------------------------------------------------------- Rose

constexpr int BOM_IMAGES[4] = {9007, 9008, 9009, 9010};

// Puts Rose at the start of her first phase without playing the stage. frame() runs the fight as
// the game does, while some tests call a single pattern function directly and leave out the hp,
// timer and break logic around it.
class RoseTest : public PatternTest {
  protected:
    void SetUp() override {
        PatternTest::SetUp();
        // Comes before the values below, which replace some of the start values for the opening of
        // the fight.
        setBossStartValues();
        stageNo = 2;
        stageClock = 5003;
        stageClockFrozen = 1;
        // As the gauge fill leaves her, at her home position after the fly-in.
        rose().hp = 3001;
        rose().fightState = 1;
        rose().drawX = 200, rose().drawY = 100;
        // Her hit centre lies 28 right of and 48 below the point she is drawn at, so the two pairs
        // have to be moved together.
        rose().x = 228, rose().y = 148;
        bossPhase = 1;
        breakTimer = 0;
        playFrame = 1;
        for (int i = 0; i < 4; ++i)
            Effect[7 + i].kindImage = BOM_IMAGES[i];
        headlessRecordDraws(1);
    }
    static BossRecord &rose() { return Boss[BOSS_ROSE]; }
    void frame() {
        // Draws and overlays are cleared first, so what is counted after frame() belongs to this
        // frame alone. playFrame goes up only after the fight has run, so the first frame sees the
        // value 1 from SetUp.
        headlessClearDraws();
        clearOverlays();
        bossFight(BOSS_ROSE);
        playFrame += 1;
        advancePools();
        drawOverlays(); // what the update asked to be shown
        presentFrame(); // the sounds' clock
    }
    static int explosionDraws() {
        int n = 0;
        for (int i = 0; i < headlessDrawCount(); ++i) {
            const DrawCall &d = headlessDraws()[i];
            n += d.op == DrawOp::Rotated && d.handle >= BOM_IMAGES[0] && d.handle <= BOM_IMAGES[3];
        }
        return n;
    }
    static int activeItems() {
        int n = 0;
        for (const ItemRecord &it : Item)
            n += it.active;
        return n;
    }
    static int chargeParticles() {
        int n = 0;
        for (const EffectRecord &e : Effect)
            n += e.active && e.kind == -1;
        return n;
    }
};

// No blow is struck, so each phase ends only by its timer. State is read before and after every
// frame, and a frame counts as part of a break if her hp was at or below the phase's threshold
// when it began.
TEST_F(RoseTest, threePhasesTimeOutToEachThresholdAndEachBreakLasts200Frames) {
    std::vector<int> over, start = {0};
    int fightOver = -1, explosionFrames = 0, firstDrop = -1, patternHeldAtZero = 0, breakFrames = 0;
    bool hpFloorHeld = true;
    std::vector<double> hpAtTimeOut;
    for (int n = 0; n < 8200 && fightOver < 0; ++n) {
        const int phase = bossPhase, clock = stageClock, items = activeItems();
        const double hp = rose().hp;
        const bool inBreak = hp <= rose().phaseHp[phase];
        frame();
        // The threshold is that of the phase the frame started in; taking the current bossPhase
        // would compare against the next phase's value on a frame that changes it.
        if (!inBreak && rose().hp <= rose().phaseHp[phase]) {
            over.push_back(n);
            hpAtTimeOut.push_back(rose().hp);
        }
        if (inBreak) {
            ++breakFrames;
            patternHeldAtZero += PatternClock[BOSS_ROSE].frame == 0;
            // The frame that ends a break has already moved bossPhase on and set her fighting
            // again, so it expects 1 where the other 199 expect 0.
            EXPECT_EQ(rose().fightState, bossPhase == phase ? 0 : 1);
            if (phase == 3 && bossPhase == 3)
                hpFloorHeld = hpFloorHeld && rose().hp == 1;
            // breakTimer is 1 on the first frame of a break, when the items are dropped. The
            // difference from the count before the frame leaves out items already lying about.
            if (breakTimer == 1 && phase == 1)
                firstDrop = activeItems() - items;
            if (explosionDraws() > 0)
                ++explosionFrames;
        }
        if (bossPhase != phase)
            start.push_back(n + 1);
        if (stageClock != clock)
            fightOver = n;
    }
    // playFrame is 1 + n on frame n: the seconds tick on multiples of 60 and a phase ends on its
    // 41st tick; each break then takes 200 frames.
    EXPECT_EQ(over, (std::vector<int>{2459, 5099, 7739}));
    EXPECT_EQ(hpAtTimeOut, (std::vector<double>{1999, 999, 0}));
    EXPECT_EQ(start, (std::vector<int>{0, 2660, 5300, 7940}));
    // The stage clock moves on in the last frame of the third break, 7740 + 199, the same frame
    // that takes bossPhase to 4.
    EXPECT_EQ(fightOver, 7939);
    EXPECT_EQ(breakFrames, 600);
    EXPECT_EQ(patternHeldAtZero, 600);
    EXPECT_EQ(stageClock, 5004);
    EXPECT_EQ(bossPhase, 4);
    EXPECT_EQ(rose().hp, 0);
    EXPECT_EQ(firstDrop, 150);
    // Kept at 1 through the last break, so it explodes on every frame of it and only then.
    EXPECT_TRUE(hpFloorHeld);
    EXPECT_EQ(explosionFrames, 200);
    // The third phase runs from frame 5300 to 7739, which is 2440 frames, and the bonus is down by
    // 10 for each: 325600.
    EXPECT_EQ(rose().bonusShown, 350000 - 10 * 2440);
}

TEST_F(RoseTest, aBreakGlidesHomeOnceDeceleratingAndEndsWithTheClockRestarted) {
    // Starts her away from home so that the glide covers a different distance on each axis: 100
    // across and 120 up, to the break's own target of (200, 60).
    rose().drawX = 300, rose().drawY = 180;
    rose().x = 328, rose().y = 228;
    rose().hp = 1500; // the blow that ends phase 1
    // An arbitrary running value, so that the 0 checked at the end proves a reset.
    PatternClock[BOSS_ROSE].frame = 77;
    for (int n = 0; n < 100; ++n)
        frame();
    // One glide over 200 frames, decelerating: three quarters of the way after half the time.
    EXPECT_NEAR(rose().drawX, 300 - 0.75 * 100, 1e-9);
    EXPECT_NEAR(rose().drawY, 180 - 0.75 * 120, 1e-9);
    for (int n = 100; n < 200; ++n)
        frame();
    EXPECT_NEAR(rose().drawX, 200, 1e-9);
    EXPECT_NEAR(rose().drawY, 60, 1e-9);
    EXPECT_NEAR(rose().x, 228, 1e-9);
    EXPECT_NEAR(rose().y, 108, 1e-9);
    EXPECT_EQ(bossPhase, 2);
    EXPECT_EQ(rose().clock, 1);
    EXPECT_EQ(rose().fightState, 1);
    EXPECT_EQ(PatternClock[BOSS_ROSE].frame, 0);
}

TEST_F(RoseTest, ringsCurlTwinRingsEvery45FramesOnA240FrameCycleAndGlideBetween) {
    std::vector<int> charged;
    int n = 0;
    const std::vector<int> fired = firingCalls(481, [&] {
        const int before = chargeParticles();
        roseRings();
        if (chargeParticles() > before)
            charged.push_back(n);
        ++n;
        // n has just been raised, so this is the state after call 240, the first call past a full
        // cycle.
        if (n == 241) { // after a whole cycle she stands on the point she drew
            EXPECT_NEAR(rose().drawX, rose().moveAnchorX, 1e-3);
            EXPECT_NEAR(rose().drawY, rose().moveAnchorY, 1e-3);
        }
    });
    EXPECT_EQ(fired, (std::vector<int>{45, 90, 135, 180, 225, 285, 330, 375, 420, 465}));
    EXPECT_EQ(shotSounds(), 10);
    std::vector<int> expectedCharge;
    for (int f = 1; f < 20; ++f)
        expectedCharge.push_back(f);
    for (int f = 1; f < 20; ++f)
        expectedCharge.push_back(240 + f);
    EXPECT_EQ(charged, expectedCharge);
    EXPECT_GE(rose().moveAnchorX, 50);
    EXPECT_LE(rose().moveAnchorX, 320);
    EXPECT_GE(rose().moveAnchorY, 30);
    EXPECT_LE(rose().moveAnchorY, 180);

    // One volley: two rings of eight turned by -/+ f pi / 1000.
    clearPlayfield();
    // A multiple of 45, so this one call fires a volley. The turn is 90 * pi / 1000, about 0.283
    // radians, negative for the first eight bullets and positive for the other eight.
    PatternClock[BOSS_ROSE].frame = 90;
    roseRings();
    const std::vector<int> volley = liveBullets();
    ASSERT_EQ(volley.size(), 16u);
    for (int k = 0; k < 16; ++k) {
        const EnemyBulletRecord &b = EnemyBullet[volley[k]];
        const int i = k < 8 ? -1 : 1, j = k % 8;
        EXPECT_NEAR(b.angle, j * 0.785398 + i * 90 * 0.785398 / 250, 1e-12);
        EXPECT_EQ(b.x, rose().x);
        EXPECT_EQ(b.state, BULLET_APPEARING);
        EXPECT_EQ(b.kind, 7);
        EXPECT_EQ(b.colour, 0);
        EXPECT_EQ(b.speed, 3);
        EXPECT_EQ(b.mode, 1);
        EXPECT_EQ(b.minAge, 0);
        EXPECT_EQ(b.additive, 1);
    }
}

// Colour picks the way a bullet curls: 0 one way, 5 the other, while colour 3 only slows down.
// Mode 0 bullets are left alone whatever their age.
TEST_F(RoseTest, ringBulletsSlowAndCurlFromAge25ByColour) {
    struct Case {
        int mode, colour, age;
        double turn, slow;
    };
    const Case cases[] = {
        {1, 0, 24, -0.01, 0.005}, // aged to 25 by this frame's step
        {1, 0, 23, 0, 0},         {1, 5, 30, 0.01, 0.005}, {1, 3, 30, 0, 0.005}, {0, 0, 30, 0, 0},
    };
    // 100 is no multiple of 45 and lies past the charging frames, so the call adds no volley and
    // only works on the bullets placed here.
    PatternClock[BOSS_ROSE].frame = 100;
    std::vector<int> made;
    for (const Case &c : cases) {
        const int i = fireBullet(
            {.x = 10, .y = 10, .angle = 1, .speed = 3, .kind = 7, .colour = c.colour, .mode = c.mode});
        EnemyBullet[i].age = c.age;
        made.push_back(i);
    }
    roseRings();
    for (size_t k = 0; k < made.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(EnemyBullet[made[k]].angle, 1 + cases[k].turn, 1e-12);
        EXPECT_NEAR(EnemyBullet[made[k]].speed, 3 - cases[k].slow, 1e-12);
    }
}

// The clock drives everything here: the orbs are laid at 0, have swept a quarter turn by 100, the
// charge shows from 181 to 199 and the burst comes at 200. The bullet's mode holds the orb's
// number, which gives its distance of 70 * m and its side.
TEST_F(RoseTest, orbitHangsSixOrbsAboveHerSweepsThemAndBurstsFromTheOnesLeft) {
    roseOrbit();
    std::vector<int> orbs = liveBullets();
    ASSERT_EQ(orbs.size(), 6u);
    for (int m = 0; m < 6; ++m) {
        const EnemyBulletRecord &b = EnemyBullet[orbs[m]];
        EXPECT_EQ(b.mode, m);
        EXPECT_EQ(b.state, BULLET_PERSISTENT);
        EXPECT_EQ(b.kind, 29);
        EXPECT_NEAR(b.x, 228, 1e-3);
        EXPECT_NEAR(b.y, 148 - 70 * m, 1e-9);
    }
    advancePools();
    for (int n = 1; n <= 100; ++n) {
        roseOrbit();
        advancePools();
    }
    // A quarter turn later: even orbs to her left, odd ones to her right.
    for (int m = 1; m < 6; ++m) {
        const EnemyBulletRecord &b = EnemyBullet[orbs[m]];
        EXPECT_NEAR(b.x, 228 + (m % 2 ? 70 * m : -70 * m), 1e-3);
        EXPECT_NEAR(b.y, 148, 1e-3);
        EXPECT_NEAR(b.angle, (m % 2 ? -100 : 100) * 0.03141592, 1e-12);
    }
    EnemyBullet[orbs[3]].state = BULLET_ERASING; // gone for the rest of the phase
    int charged = 0;
    for (int n = 101; n < 200; ++n) {
        const int before = chargeParticles();
        roseOrbit();
        charged += chargeParticles() > before;
        advancePools();
    }
    EXPECT_EQ(charged, 200 - 181);
    const int sounds = shotSounds();
    std::vector<int> before = liveBullets();
    roseOrbit();
    std::vector<int> after = liveBullets();
    int aimed = 0, burst = 0;
    for (int i : after) {
        // New bullets are recognised by a slot that was not live before the call, so this relies
        // on no slot being freed and used again within that one call.
        if (std::find(before.begin(), before.end(), i) != before.end())
            continue;
        const EnemyBulletRecord &b = EnemyBullet[i];
        aimed += b.kind == 4 && b.colour == 0 && b.speed == 2 && b.x == 228 && b.y == 148;
        if (b.kind == 20 && b.colour == 1) {
            ++burst;
            EXPECT_GE(b.speed, 1);
            EXPECT_LE(b.speed, 2);
            EXPECT_GE(b.angle, -6.283184);
            EXPECT_LE(b.angle, 6.283184);
            // Up to 50 across and 50 down (two separate draws) from a standing orb.
            double nearest = 1e9;
            // The larger of the two axis distances is used, because a bullet offset by 50 both
            // ways lies about 71 from its orb in a straight line and is still within the rule.
            for (int o : orbs)
                if (EnemyBullet[o].state == BULLET_PERSISTENT)
                    nearest = std::min(nearest, std::max(std::abs(b.x - EnemyBullet[o].x),
                                                         std::abs(b.y - EnemyBullet[o].y)));
            EXPECT_LE(nearest, 50 + 1e-9);
        }
    }
    EXPECT_EQ(aimed, 20);
    // Five orbs with five bullets each; the erased orb 3 adds none. The sounds follow the same
    // count: one for the aimed shots and one for each orb that bursts.
    EXPECT_EQ(burst, 25); // five orbs left
    EXPECT_EQ(shotSounds() - sounds, 1 + 5);
}

// Each call is compared with the live list from before it, so every volley is checked in the frame
// it is fired. The position in the list serves as the bullet's number within its volley, so the
// checks depend on bullets being listed in the order they were fired.
TEST_F(RoseTest, bloomTurnsItsRingsSwingsItsStreamsSpinsItsOrbsAndSkipsSoundsStillPlaying) {
    std::vector<int> ringCalls, streamCalls;
    for (int f = 0; f < 120; ++f) {
        const std::vector<int> before = liveBullets();
        roseBloom();
        int ring = 0, stream = 0, orbs = 0;
        for (int i : liveBullets()) {
            if (std::find(before.begin(), before.end(), i) != before.end())
                continue;
            const EnemyBulletRecord &b = EnemyBullet[i];
            if (b.kind == 28) {
                // f / 10 is a whole-number division, so each ring is turned one radian further
                // than the last. Nine bullets at steps of pi/4 make the ninth point the same way
                // as the first.
                EXPECT_NEAR(b.angle, ring * 0.785398 + f / 10, 1e-12);
                EXPECT_EQ(b.speed, 0.8);
                EXPECT_EQ(b.x, 228);
                ++ring;
            }
            if (b.kind == 5) {
                // Steps of pi/3 around a circle of radius 70, so the seventh stream starts where
                // the first does. All seven swing together by up to 0.7 radians, over a period of
                // 200 frames.
                const double th = stream * 1.0471973333333333;
                EXPECT_NEAR(b.x, 228 + 70 * std::cos(th), 1e-9);
                EXPECT_NEAR(b.y, 148 + 70 * std::sin(th), 1e-9);
                EXPECT_NEAR(b.angle, th + 0.7 * std::sin(f * 0.1570796 / 5), 1e-12);
                EXPECT_EQ(b.mode, 4);
                ++stream;
            }
            orbs += b.kind == 29 && b.state == BULLET_PERSISTENT;
        }
        if (ring) {
            EXPECT_EQ(ring, 9);
            ringCalls.push_back(f);
        }
        if (stream) {
            EXPECT_EQ(stream, 7);
            streamCalls.push_back(f);
        }
        EXPECT_EQ(orbs, f == 40 ? 7 : 0);
        advancePools();
        presentFrame();
        // A one-second shot sound: the volleys of its first 60 frames after f = 0 go silent.
        if (f == 59) {
            EXPECT_EQ(shotSounds(), 1);
        }
    }
    EXPECT_EQ(ringCalls.size(), 12u);
    EXPECT_EQ(streamCalls.front(), 52);
    // From 52 to 116 in steps of 4: 67 / 4 is 16, plus the first one, makes 17.
    EXPECT_EQ(streamCalls.size(), (119 - 52) / 4 + 1u);
    EXPECT_EQ(shotSounds(), 2);

    // The orbs spin with the clock; the streams turn solid after 10 steps; old live bullets
    // brighten, speed up and bend.
    int orb = -1, stream = -1, old = -1;
    for (int i : liveBullets()) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        if (b.kind == 29)
            orb = i;
        // The streams are found by mode, since their kind changes from 5 to 9 when they turn
        // solid. The age limits leave out those that are still changing and those old enough to be
        // altered again.
        if (b.mode == 4 && b.age > 10 && b.age < 80)
            stream = i;
        if (b.state == BULLET_LIVE && b.age > 80)
            old = i;
    }
    ASSERT_NE(orb, -1);
    ASSERT_NE(stream, -1);
    ASSERT_NE(old, -1);
    EXPECT_NEAR(EnemyBullet[orb].angle, 119 * 0.06283184, 1e-12);
    EXPECT_EQ(EnemyBullet[stream].kind, 9);
    EXPECT_EQ(EnemyBullet[stream].additive, 0);
    EXPECT_EQ(EnemyBullet[old].colour, 3);
}

// ---------------------------------------------------------------- the boss sequence

TEST_F(StageTwoTest, roseFliesInTheGaugeFillsTo3001AndTheStageHandsOverToStageThree) {
    setBossStartValues();
    stageClock = 5000;
    stageClockFrozen = 1;
    stage2Frame(); // set-up
    EXPECT_EQ(stageClock, 5001);
    EXPECT_EQ(Boss[2].hp, 1);
    EXPECT_EQ(Boss[2].fightState, 2);
    for (int n = 0; n < 100; ++n)
        stage2Frame();
    EXPECT_NEAR(Boss[2].drawX, 200, 1e-9);
    EXPECT_NEAR(Boss[2].drawY, 100, 1e-9);
    EXPECT_NEAR(Boss[2].x, 228, 1e-9);
    EXPECT_NEAR(Boss[2].y, 148, 1e-9);

    stageClock = 5002;
    for (int n = 0; n < 59; ++n)
        stage2Frame();
    // The gauge gains 50 a frame from 1: 1 + 59 * 50 = 2951. The sixtieth frame reaches 3001 and
    // moves the clock on in the same step.
    EXPECT_EQ(Boss[2].hp, 2951);
    EXPECT_EQ(stageClock, 5002);
    stage2Frame();
    EXPECT_EQ(Boss[2].hp, 3001);
    EXPECT_EQ(stageClock, 5003);
    EXPECT_EQ(Boss[2].fightState, 1);

    // The tally, then stage 3 with its own scenery and a clean field.
    ASSERT_TRUE(linkGameAsset("media"));
    loadStageScenery(2);
    stageClock = 5005;
    breakTimer = 0;
    for (int n = 0; n < 300; ++n)
        stage2Frame();
    EXPECT_EQ(tallyShown, 1);
    EXPECT_EQ(stageClock, 5006);
    // Planted just before the hand-over frame, so that finding its slot empty afterwards shows the
    // field was cleared.
    spawnEnemy({.index = 50, .hp = 20, .type = 1, .x = 100, .y = 100, .angle = 1.0, .speed = 1});
    stage2Frame();
    EXPECT_EQ(stageNo, 3);
    EXPECT_EQ(stageClock, 0);
    EXPECT_EQ(stageClockFrozen, 0);
    EXPECT_EQ(Enemy[50].state, 0);
    EXPECT_EQ(musicTrack, 0);
    EXPECT_NE(sceneryModelA, -1);
    EXPECT_NE(sceneryModelB, -1);
}

// ---------------------------------------------------------------- the whole stage

// A number from one trace line, by its key (the first occurrence).
double traceValue(const std::string &line, const char *key) {
    const std::string k = std::string("\"") + key + "\": ";
    const size_t at = line.find(k);
    EXPECT_NE(at, std::string::npos) << key;
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + k.size(), nullptr);
}

// The parameter is the weapon the stage is played with.
class WholeStageTwo : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeStageTwo, clearsWithoutADeathBreakingRosesPhasesInOrder) {
    const std::string trace = traceWholeStage(2, GetParam(), 12000);
    ASSERT_FALSE(trace.empty());
    std::istringstream in(trace);
    std::vector<int> broken;     // the phase of each break, in order
    std::vector<int> clockJumps; // clock values skipped to
    int tallies = 0, handOverPass = -1, deaths = -1;
    double lastScore = 0, scoreAtBoss = -1;
    int prevPhase = 1, prevFight = -1, prevTally = 0, prevClock = 0;
    for (std::string line; std::getline(in, line);) {
        const int stage = int(traceValue(line, "stageNo"));
        const int clock = int(traceValue(line, "stageClock"));
        // The first line of stage 3 gives the final figures and ends the reading, so the clock's
        // return to 0 there is not taken for a jump. If that line never comes, handOverPass and
        // deaths stay at -1.
        if (stage == 3) {
            handOverPass = int(traceValue(line, "passes"));
            deaths = int(traceValue(line, "deaths"));
            lastScore = traceValue(line, "score");
            break;
        }
        const int phase = int(traceValue(line, "bossPhase"));
        const int tally = int(traceValue(line, "tallyShown"));
        // Lines without Rose's record give -1, so her first appearance cannot be mistaken for the
        // change from 1 to 0 that marks a break.
        const int fight =
            line.find("\"fightState\"") != std::string::npos ? int(traceValue(line, "fightState")) : -1;
        if (prevFight == 1 && fight == 0)
            broken.push_back(phase);
        // A frozen clock repeats its value and a running one adds 1; anything else is a skip.
        if (clock != prevClock && clock != prevClock + 1)
            clockJumps.push_back(clock);
        if (clock == 4998 && scoreAtBoss < 0)
            scoreAtBoss = traceValue(line, "score");
        tallies += prevTally == 0 && tally == 1;
        EXPECT_GE(phase, prevPhase);
        prevPhase = phase, prevFight = fight, prevTally = tally, prevClock = clock;
    }
    std::printf("weapon %d: stage 3 at pass %d, score %.0f (%.0f at the boss), clock jumps %zu\n", GetParam(),
                handOverPass, lastScore, scoreAtBoss, clockJumps.size());
    // Checked before the rest, because deaths and lastScore are only filled in once stage 3 is
    // reached.
    ASSERT_GT(handOverPass, 0) << "stage 3 was never reached";
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(broken, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tallies, 1);
    EXPECT_GT(scoreAtBoss, 0);
    EXPECT_GT(lastScore, scoreAtBoss);
    // Only the big one's skip moves the clock by more than a step.
    for (int c : clockJumps)
        EXPECT_EQ(c, 4200);
}

INSTANTIATE_TEST_SUITE_P(EachWeapon, WholeStageTwo, ::testing::Values(1, 2, 3));

} // namespace
