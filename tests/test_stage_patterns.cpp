// Stage 1's enemy attack patterns: what each volley holds and on which pattern frames it fires,
// given that the pool advance also moves the pattern clock.
#include "pattern_fixture.h"
#include "test_support.h"

#include "assets/assets.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "stages/patterns.h"
#include "stages/stage.h"
#include "stages/stage1/stage1.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

double wrapAngle(double a) { return std::remainder(a, 2 * 3.141592653589793); }

TEST_F(PatternTest, aimedTripleFiresOneAimedVolleyPerEnemyLife) {
    placeEnemy(5, 100, 200);
    const double aim = aimAtPlayer(120, 220);
    std::vector<int> fired = firingCalls(200, [] { aimedTriple(5); });
    EXPECT_EQ(fired, std::vector<int>{0});

    std::vector<int> b = liveBullets();
    ASSERT_EQ(b.size(), 3u);
    for (int j = -1; j <= 1; ++j) {
        const EnemyBulletRecord &r = EnemyBullet[b[j + 1]];
        EXPECT_NEAR(wrapAngle(r.angle - (aim + j * 0.5)), 0.0, 1e-12) << "bullet " << j;
        EXPECT_EQ(r.speed, 2);
        EXPECT_EQ(r.kind, 2);
        EXPECT_EQ(r.colour, 9);
        EXPECT_EQ(r.minAge, 4);
        EXPECT_EQ(r.additive, 0);
    }
    EXPECT_EQ(shotSounds(), 3);
}

TEST_F(PatternTest, patternsOfAbsentEnemiesFireNothing) {
    // Not yet spawned, then killed: the script still calls the patterns every frame.
    for (int state : {0, 2}) {
        Enemy[7].state = state;
        Enemy[7].y = 300;
        PatternClock[7].frame = 0;
        aimedTriple(7);
        aimedRing(7);
        aimedFan(7);
        gapRing(7);
        EXPECT_TRUE(liveBullets().empty()) << "state " << state;
        EXPECT_EQ(PatternClock[7].running, 0);
        // The triple's own count goes on regardless.
        EXPECT_EQ(PatternClock[7].frame, 1);
    }
}

TEST_F(PatternTest, aimedRingFiresTenWayRingsAtItsClockRhythm) {
    placeEnemy(21, 300, 100);
    const double aim = aimAtPlayer(320, 120);
    aimedRing(21);
    std::vector<int> b = liveBullets();
    ASSERT_EQ(b.size(), 10u);
    for (int j = 0; j <= 9; ++j) {
        const EnemyBulletRecord &r = EnemyBullet[b[j]];
        EXPECT_NEAR(wrapAngle(r.angle - (aim + j * 3.141592 / 5)), 0.0, 1e-12);
        EXPECT_EQ(r.x, 320);
        EXPECT_EQ(r.y, 120);
        EXPECT_EQ(r.kind, 4);
        EXPECT_EQ(r.speed, 2);
        EXPECT_EQ(r.age, 1);
    }
    advancePools();
    // Rings at 0, 25 and 50, then every 51 frames two rings 25 frames apart.
    std::vector<int> fired = firingCalls(200, [] { aimedRing(21); });
    std::vector<int> expected = {24, 49, 75, 100, 126, 151, 177};
    EXPECT_EQ(fired, expected);
}

TEST_F(PatternTest, aimedFanFiresFiveWayFans) {
    placeEnemy(82, 150, 50);
    const double aim = aimAtPlayer(170, 70);
    std::vector<int> fired = firingCalls(120, [] { aimedFan(82); });
    EXPECT_EQ(fired, (std::vector<int>{0, 25, 65, 105})); // the reset at 40 makes a 41-frame cycle

    std::vector<int> b = liveBullets();
    ASSERT_EQ(b.size(), 20u);
    for (int j = -2; j <= 2; ++j) {
        const EnemyBulletRecord &r = EnemyBullet[b[j + 2]];
        EXPECT_NEAR(wrapAngle(r.angle - (aim + j * 0.4)), 0.0, 1e-12);
        EXPECT_EQ(r.kind, 4);
        EXPECT_EQ(r.colour, 9);
    }
}

TEST_F(PatternTest, gapRingLeavesTheAimOpenThenStreamsNineSpeeds) {
    placeEnemy(35, 200, 100);
    const double aim = aimAtPlayer(220, 120);
    std::vector<int> fired = firingCalls(340, [] { gapRing(35); });
    EXPECT_EQ(fired, (std::vector<int>{25, 30, 325, 330}));
    // One sound per volley, not per bullet.
    EXPECT_EQ(shotSounds(), 4);

    // Restart and look at the first two volleys as they are fired.
    clearPlayfield();
    placeEnemy(35, 200, 100);
    PatternClock[35].frame = 25;
    gapRing(35);
    std::vector<int> ring = liveBullets();
    ASSERT_EQ(ring.size(), 19u);
    for (int i = 1; i <= 19; ++i) {
        const EnemyBulletRecord &r = EnemyBullet[ring[i - 1]];
        EXPECT_NEAR(wrapAngle(r.angle - (aim + i * 0.3141592)), 0.0, 1e-12);
        EXPECT_GT(std::fabs(wrapAngle(r.angle - aim)), 0.3) << "the aimed direction stays open";
        EXPECT_EQ(r.kind, 4);
    }
    clearPlayfield();
    placeEnemy(35, 200, 100);
    PatternClock[35].frame = 30;
    gapRing(35);
    std::vector<int> stream = liveBullets();
    ASSERT_EQ(stream.size(), 27u);
    int n = 0;
    for (int s = 1; s <= 9; ++s) {
        for (int j = -1; j <= 1; ++j, ++n) {
            const EnemyBulletRecord &r = EnemyBullet[stream[n]];
            EXPECT_NEAR(r.speed, 2 + 0.1 * s, 1e-12);
            EXPECT_NEAR(wrapAngle(r.angle - (aim + j * 0.15)), 0.0, 1e-12);
            EXPECT_EQ(r.kind, 8);
            EXPECT_EQ(r.colour, 0);
        }
    }
}

TEST_F(PatternTest, sentinelRingBrakesSwirlsAndFliesOn) {
    placeEnemy(41, 200, 100);
    sentinelVolley();
    std::vector<int> ring = liveBullets();
    ASSERT_EQ(ring.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_NEAR(EnemyBullet[ring[i]].angle, i * 0.1963495, 1e-12);
        EXPECT_EQ(EnemyBullet[ring[i]].mode, 0);
    }
    // Follow one ring bullet through its ageing steps (one per call).
    const int t = ring[8];
    const double angle0 = EnemyBullet[t].angle;
    EXPECT_NEAR(EnemyBullet[t].speed, 4.9, 1e-9); // the same call already braked it once
    EXPECT_EQ(EnemyBullet[t].age, 1);
    for (int step = 1; step < 50; ++step) {
        advancePools();
        sentinelVolley();
    }
    // Step a = 49 stops the braking and starts the swirl.
    EXPECT_EQ(EnemyBullet[t].mode, 2);
    EXPECT_NEAR(EnemyBullet[t].speed, 0.06, 1e-9);
    EXPECT_NEAR(EnemyBullet[t].angle, angle0 + 0.03, 1e-9);
    for (int step = 50; step < 80; ++step) {
        advancePools();
        sentinelVolley();
    }
    // The swirl runs on steps 49 to 79, and step 79 ends it.
    EXPECT_EQ(EnemyBullet[t].mode, 4);
    EXPECT_NEAR(EnemyBullet[t].angle, angle0 + 31 * 0.03, 1e-9);
    const double speed = EnemyBullet[t].speed, angle = EnemyBullet[t].angle;
    advancePools();
    sentinelVolley();
    EXPECT_EQ(EnemyBullet[t].speed, speed);
    EXPECT_EQ(EnemyBullet[t].angle, angle);
}

TEST_F(PatternTest, sentinelBurstsAimAlongRecordOnesSavedAimAndAgeEveryBullet) {
    placeEnemy(41, 200, 100);
    EnemyBullet[1].aimScratch = 1.0; // left over from an earlier game's pattern
    // Somebody else's bullet: the sentinel's loop brakes it too.
    const int foreign =
        fireBullet({.x = 50, .y = 50, .angle = 0.5, .speed = 2, .kind = 2, .colour = 9, .state = 1});
    PatternClock[41].frame = 40;
    const std::vector<int> before = liveBullets();
    sentinelVolley();
    EXPECT_NEAR(EnemyBullet[foreign].speed, 1.9, 1e-12);
    EXPECT_EQ(EnemyBullet[foreign].age, 1);

    int bursts = 0;
    for (int i : liveBullets()) {
        if (i == foreign)
            continue;
        const EnemyBulletRecord &r = EnemyBullet[i];
        ++bursts;
        EXPECT_EQ(r.kind, 11);
        EXPECT_EQ(r.mode, 5);
        // Speed 2, 3 or 4 drawn at random; in mode 5 the ageing loop does not brake them.
        EXPECT_TRUE(r.speed == 2 || r.speed == 3 || r.speed == 4) << r.speed;
        EXPECT_GE(r.angle, 1.0 - 2.0943946666666666 - 1e-9);
        EXPECT_LE(r.angle, 1.0 + 2.0943946666666666 + 1e-9);
    }
    EXPECT_EQ(bursts, 4);

    // Bursts on pattern frames 40 to 50, the ring on 50 as well; nothing at 100.
    clearPlayfield();
    placeEnemy(41, 200, 100);
    PatternClock[41].frame = 39;
    int shots = shotSounds();
    std::vector<int> perFrame;
    for (int f = 39; f <= 52; ++f) {
        PatternClock[41].frame = f;
        sentinelVolley();
        perFrame.push_back(shotSounds() - shots);
        shots = shotSounds();
    }
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0}));
    PatternClock[41].frame = 100;
    sentinelVolley();
    EXPECT_EQ(shotSounds(), shots);
    // Past 100 the clock starts over.
    PatternClock[41].frame = 101;
    sentinelVolley();
    EXPECT_EQ(PatternClock[41].frame, 0);
}

} // namespace
