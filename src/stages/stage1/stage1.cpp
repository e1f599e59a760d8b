// Stage 1: columns of small fairies, side-crossers, braking pairs, the sentinel, diving lines,
// braking fans, stragglers, and Ein at the end.
#include "stages/stage1/stage1.h"

#include "core/angles.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"

namespace {

// Each pair spawns on the one frame that matches its time: i = 0 gives enemies 1 and 2 at x 50 and
// 120, i = 9 gives 19 and 20 at 270 and 340.
void columns(int c) {
    static const int columnTimes[10] = {360, 400, 440, 480, 520, 600, 640, 680, 720, 760};
    for (int i = 0; i < 10; ++i) {
        if (c != columnTimes[i])
            continue;
        const int x0 = i < 5 ? 50 : 270;
        spawnEnemy({.index = 1 + 2 * i, .hp = 20, .type = 1, .x = x0, .y = -50, .angle = DOWN, .speed = 2});
        spawnEnemy(
            {.index = 2 + 2 * i, .hp = 20, .type = 1, .x = x0 + 70, .y = -50, .angle = DOWN, .speed = 2});
    }
    // Enemies 1, 2 and 11-13 only fly through.
    if (c > 360 && c < 700)
        for (int k = 3; k <= 10; ++k)
            if (Enemy[k].y > 180)
                aimedTriple(k);
    // From y = -50 at speed 2 an enemy passes 180 about 115 frames after its spawn. The last pair
    // comes at 760 and gets there near 875, before the window ends at 899.
    if (c > 600 && c < 900)
        for (int k = 14; k <= 20; ++k)
            if (Enemy[k].y > 180)
                aimedTriple(k);
}

void crossers(int c) {
    for (int i = 0; i < 4; ++i) {
        if (c == 900 + 30 * i)
            spawnEnemy({.index = 21 + i, .hp = 50, .type = 0, .x = 450, .y = 110, .angle = -PI, .speed = 2});
        if (c == 1100 + 30 * i)
            spawnEnemy(
                {.index = 27 + i, .hp = 50, .type = 0, .x = -30, .y = 170, .angle = TWO_PI, .speed = 2});
    }
    for (int i = 0; i < 4; ++i) {
        // Each opens fire 40 frames after its spawn, enemy 21 at 940. No end is needed, as
        // startPattern stops a crosser that is no longer alive.
        if (c > 939 + 30 * i)
            aimedRing(21 + i);
        if (c > 1139 + 30 * i)
            aimedRing(27 + i);
    }
}

void brakingPairs(int c) {
    if (c == 1400) {
        spawnEnemy({.index = 33, .hp = 50, .type = 0, .x = 170, .y = -10, .angle = DOWN_LEFT, .speed = 2});
        spawnEnemy({.index = 34, .hp = 50, .type = 0, .x = 240, .y = -10, .angle = DOWN_RIGHT, .speed = 2});
    }
    if (c == 1500) {
        spawnEnemy({.index = 35, .hp = 50, .type = 0, .x = 130, .y = -20, .angle = DOWN_LEFT, .speed = 2});
        spawnEnemy({.index = 36, .hp = 50, .type = 0, .x = 280, .y = -20, .angle = DOWN_RIGHT, .speed = 2});
    }
    if (c == 1600) {
        spawnEnemy({.index = 37, .hp = 50, .type = 0, .x = 90, .y = -30, .angle = DOWN_LEFT, .speed = 2});
        spawnEnemy({.index = 38, .hp = 50, .type = 0, .x = 320, .y = -30, .angle = DOWN_RIGHT, .speed = 2});
    }
    if (c == 1700) {
        spawnEnemy({.index = 39, .hp = 50, .type = 0, .x = 90, .y = -30, .angle = DOWN_RIGHT, .speed = 2});
        spawnEnemy({.index = 40, .hp = 50, .type = 0, .x = 320, .y = -30, .angle = DOWN_LEFT, .speed = 2});
    }
    if (c >= 1450) {
        aimedTriple(33);
        aimedTriple(34);
    }
    // gapRing fires when its clock is exactly 25 and 30, so it has to be called on every frame
    // from here on, not just once.
    if (c >= 1550) {
        gapRing(35);
        gapRing(36);
    }
    if (c >= 1650) {
        aimedTriple(37);
        aimedTriple(38);
    }
    if (c >= 1700) {
        gapRing(39);
        gapRing(40);
    }
    if (c >= 1350 && c <= 1800)
        brake(33, 38, 0.06);
    // Must follow the brake: up to 1800 that takes off the 0.05 gained here on the frame before,
    // holding the pairs to a crawl. From 1801 the speed builds, to about 10 by 2000.
    if (c >= 1700 && c <= 2000)
        diveDown(33, 38);
    if (c == 1750) {
        for (int i = 0; i < 4; ++i) {
            spawnEnemy(
                {.index = 149 + i, .hp = 20, .type = 1, .x = 40 * i, .y = -30, .angle = DOWN, .speed = 5});
            spawnEnemy({.index = 157 + i,
                        .hp = 20,
                        .type = 1,
                        .x = 320 + 40 * i,
                        .y = -30,
                        .angle = DOWN,
                        .speed = 5});
        }
    }
}

void sentinel(int c) {
    EnemyRecord &s = Enemy[41];
    // Spawned before the tests below, so that on frame 2000 the last one reads this sentinel's
    // state and hit points, not what the record held before.
    if (c == 2000)
        spawnEnemy({.index = 41, .hp = 800, .type = 0, .x = 200, .y = -10, .angle = DOWN, .speed = 4});
    // Speed 4 is used up in 50 frames, about 100 pixels down, so the sentinel is at rest when it
    // opens fire at 2100.
    if (c >= 2000 && c <= 2500)
        brake(41, 41, 0.08);
    if (c >= 2100 && c <= 2750 && s.hp > 0)
        sentinelVolley();
    // The heading stays DOWN, so a speed below zero moves it up. This has to wait until the brake
    // window is over, as brake lifts a negative speed to 0.
    if (c > 2749)
        s.speed -= 0.1; // it backs away through the top
    // Left alive through the top, it takes its bullets with it; destroyed, it leaves them (its
    // hit points tell the two apart once the record is free again).
    if (c >= 2000 && c <= 2850 && s.state == ENEMY_NONE && s.hp > 0)
        clearForPhase();
}

void lines(int c) {
    for (int k = 0; k <= 9; ++k) {
        if (c == 2850 + 20 * k)
            spawnEnemy({.index = 42 + k,
                        .hp = 20,
                        .type = 1,
                        .x = 30 + 40 * k,
                        .y = -30,
                        .angle = DOWN,
                        .speed = 3});
        if (c == 3100 + 20 * k)
            spawnEnemy({.index = 52 + k,
                        .hp = 20,
                        .type = 1,
                        .x = 390 - 40 * k,
                        .y = -30,
                        .angle = DOWN,
                        .speed = 3});
    }
    // The last spawn is at 3580 + 20 * 4 = 3660, where the window in stage1Frame ends; a later one
    // needs that window widened too.
    for (int k = 0; k <= 4; ++k) {
        if (c == 3340 + 20 * k)
            spawnEnemy(
                {.index = 62 + k, .hp = 20, .type = 1, .x = 310, .y = -20, .angle = DOWN_LEFT, .speed = 3});
        if (c == 3420 + 20 * k)
            spawnEnemy(
                {.index = 67 + k, .hp = 20, .type = 1, .x = 110, .y = -20, .angle = DOWN_RIGHT, .speed = 3});
        if (c == 3580 + 20 * k) {
            spawnEnemy({.index = 72 + k, .hp = 20, .type = 1, .x = 130, .y = -20, .angle = DOWN, .speed = 3});
            spawnEnemy({.index = 77 + k, .hp = 20, .type = 1, .x = 310, .y = -20, .angle = DOWN, .speed = 3});
        }
    }
}

void fans(int c) {
    struct FanPair {
        int x1, y, x2;
        double a1, a2;
    };
    // The last four rows repeat the places of the first four with the headings swapped: the early
    // pairs spread apart, the later ones cross.
    static const FanPair pairs[8] = {
        {170, -10, 240, DOWN_LEFT, DOWN_RIGHT}, {130, -20, 280, DOWN_LEFT, DOWN_RIGHT},
        {90, -30, 320, DOWN_LEFT, DOWN_RIGHT},  {50, -40, 360, DOWN_LEFT, DOWN_RIGHT},
        {170, -10, 240, DOWN_RIGHT, DOWN_LEFT}, {130, -20, 280, DOWN_RIGHT, DOWN_LEFT},
        {90, -30, 320, DOWN_RIGHT, DOWN_LEFT},  {50, -40, 360, DOWN_RIGHT, DOWN_LEFT},
    };
    for (int m = 0; m < 8; ++m) {
        const FanPair &p = pairs[m];
        if (c == 3700 + 100 * m) {
            spawnEnemy(
                {.index = 82 + 2 * m, .hp = 50, .type = 0, .x = p.x1, .y = p.y, .angle = p.a1, .speed = 2});
            spawnEnemy(
                {.index = 83 + 2 * m, .hp = 50, .type = 0, .x = p.x2, .y = p.y, .angle = p.a2, .speed = 2});
        }
        // A single call 50 frames after the spawn, so an enemy whose clock is still at 0 fires one
        // fan and no more. The last call, at 4450, is on the final frame of the window.
        if (c == 3750 + 100 * m) {
            aimedFan(82 + 2 * m);
            aimedFan(83 + 2 * m);
        }
    }
}

void stragglers(int c) {
    for (int m = 0; m < 4; ++m) {
        if (c != 4500 + 100 * m)
            continue;
        for (int j = 0; j < 4; ++j) {
            // A roll of 2 gives 5 tenths of pi, straight down. The angle is drawn before the
            // place; swapping the two would deal different enemies from the same run of random
            // numbers.
            const double a = (randomUpTo(4) + 3) * PI_10;
            const int x = randomUpTo(400);
            spawnEnemy(
                {.index = 98 + 4 * m + j, .hp = 10, .type = 1, .x = x, .y = -40, .angle = a, .speed = 4});
        }
    }
}
} // namespace

void stage1Frame() {
    if (stageClockFrozen == 0)
        stageClock += 1;
    // A frozen clock leaves c as it was, so a c == test that holds on that frame holds again on
    // every frame of the freeze.
    const int c = stageClock;

    if (c == 10)
        startStageMusic(STAGE1_TRACK);
    if (during(c, 360, 899))
        columns(c);
    if (c >= 900)
        crossers(c); // they fire for as long as they are on the field
    if (c >= 1350)
        brakingPairs(c);
    if (c >= 2000)
        sentinel(c);
    if (during(c, 2850, 3660))
        lines(c);
    if (during(c, 3700, 4450))
        fans(c);
    if (during(c, 4500, 4800))
        stragglers(c);
    // Overlaps the dive below from 4200 on: 0.05 gained less 0.03 lost leaves 0.02 a frame, a
    // slower fall than enemies 90 to 95 get.
    if (during(c, 3700, 4800))
        brake(82, 89, 0.03);
    if (during(c, 4200, 4800))
        diveDown(82, 89);
    if (during(c, 4800, 5000))
        diveDown(90, 95); // 96 and 97 fly on

    bossWindow(c, einBoss);
}

// ---------------------------------------------------------------- attack patterns

void sentinelVolley() {
    const int k = 41;
    // Returning here also skips the bullet loop, so without a living sentinel this function no
    // longer brakes, turns or ages any bullet.
    if (!startPattern(k))
        return;
    PatternClockRecord &pc = PatternClock[k];
    const int f = pc.frame;
    // Rings of 32 at 0 and 50. After the wind-back at the end the pool advance makes the clock 1,
    // so later rounds have the ring at 50 alone.
    if (f % 50 == 0 && f != 100) {
        playShotSound();
        for (int i = 0; i <= 31; ++i)
            fireBullet({.x = hitX(k),
                        .y = hitY(k),
                        .angle = i * PI_16,
                        .speed = 5,
                        .kind = KIND_BALL,
                        .colour = COLOUR_RED,
                        .mode = (f - 1) / 50});
    }
    if (f >= 40 && f <= 50) {
        playShotSound();
        // Aims along record 1's saved aim, which stage 1 itself never sets.
        const double s = EnemyBullet[1].aimScratch;
        for (int i = 0; i < 4; ++i) {
            const double speed = randomUpTo(2) + 2;
            // The spread is PI_4_3 wide and centred on s: a roll of 0 gives s - PI_2_3, a roll of
            // 5000 gives s itself.
            const double a = randomUpTo(10000) * PI_4_3 / 10000 - PI_2_3 + s;
            fireBullet({.x = hitX(k),
                        .y = hitY(k),
                        .angle = a,
                        .speed = speed,
                        .kind = KIND_DROP,
                        .colour = COLOUR_ORANGE,
                        .mode = 5});
        }
    }
    // Every live bullet of the pool, the other enemies' too.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state != BULLET_LIVE)
            continue;
        // The tests use the age before it is raised. A ring bullet starting at age 0 in mode 0
        // brakes from 5 to about rest by age 49, then curves in mode 2 and gains 0.06 a frame
        // through age 79, and flies on straight in mode 4 at about 1.86. The drops go from mode 5
        // to 7 to 4, so they are never braked or turned.
        const int a = b.age;
        b.age += 1;
        if (b.speed > 0 && b.mode < 2)
            b.speed -= 0.1;
        if (a == 49)
            b.mode += 2;
        if (b.mode == 2 || b.mode == 3) {
            b.speed += 0.06;
            b.angle += b.mode == 2 ? 0.03 : -0.03;
        }
        if (a == 79)
            b.mode = 4;
    }
    if (pc.frame > 100)
        pc.frame = 0;
}
