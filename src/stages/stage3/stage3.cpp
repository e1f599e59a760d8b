// Stage 3: crossing pairs, a marching column down both sides, a braking sweep with a stream of
// crossers beneath it, a tough one that parks and spins a fan, and Almana at the end.
#include "stages/stage3/stage3.h"

#include "core/angles.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"

namespace {

constexpr int TOUGH = 81;

void crossingPairs(int c) {
    for (int m = 0; m < 5; ++m) {
        const int first = 1 + 2 * m;
        if (c == 360 + 20 * m) {
            spawnEnemy({.index = first, .hp = 30, .type = 0, .x = 450, .y = 50, .angle = -PI, .speed = 4});
            spawnEnemy(
                {.index = first + 1, .hp = 30, .type = 0, .x = 450, .y = 100, .angle = -PI, .speed = 4});
        }
        // One fan each: the second call lands off the fan's beat and only restarts its clock. The
        // last pair's comes late, at 510.
        const int second = m == 4 ? 510 : 410 + 20 * m;
        if (c == 370 + 20 * m || c == second) {
            aimedFan(first);
            aimedFan(first + 1);
        }
    }
}

void column(int c) {
    for (int k = 0; k < 20; ++k) {
        if (c != 600 + 30 * k)
            continue;
        // Down the left side first, then down the right side working inwards.
        const int x = k < 10 ? 30 * k : 420 - 30 * (k - 10);
        spawnEnemy({.index = 11 + k, .hp = 30, .type = 0, .x = x, .y = -50, .angle = DOWN, .speed = 2});
    }
    if (c > 600 && c < 1400)
        for (int n = 11; n <= 30; ++n)
            if (alive(n))
                gapRing(n);
}

void brakingSweep(int c) {
    for (int k = 0; k <= 28; ++k)
        if (c == 1220 + 20 * k)
            spawnEnemy({.index = 31 + k,
                        .hp = 40,
                        .type = 0,
                        .x = 15 + 15 * k,
                        .y = -20,
                        .angle = DOWN,
                        .speed = 2});
    // 0.01 a frame: each one comes to rest about 200 frames in, then backs out through the top.
    if (c >= 1201 && c <= 2799)
        for (int n = 31; n <= 59; ++n)
            if (alive(n)) {
                Enemy[n].speed -= 0.01;
                aimedDrip(n);
            }
}

void crossers(int c) {
    static const int times[20] = {1300, 1360, 1420, 1480, 1540, 1600, 1660, 1720, 1780, 1840,
                                  1880, 1920, 1960, 2000, 2040, 2080, 2120, 2160, 2200, 2240};
    for (int i = 0; i < 20; ++i)
        if (c == times[i])
            spawnEnemy({.index = 61 + i,
                        .hp = 30,
                        .type = 0,
                        .x = 450,
                        .y = i % 2 == 0 ? 50 : 100,
                        .angle = -PI,
                        .speed = 4});
    if (c > 1200 && c < 2800)
        for (int n = 61; n <= 80; ++n)
            if (alive(n))
                aimedTwin(n);
}

// The tough one parks at the top and spins its fan; bringing it down skips the rest of its act.
void toughEnemy(int c) {
    EnemyRecord &e = Enemy[TOUGH];
    if (c == 2400)
        spawnEnemy({.index = TOUGH, .hp = 800, .type = 0, .x = 200, .y = -50, .angle = DOWN, .speed = 4});
    if (c >= 2451 && c <= 2499 && e.speed > 0)
        e.speed -= 1;
    if (c >= 2501 && c <= 3499) {
        spinFan(TOUGH);
        if (!alive(TOUGH))
            stageClock = 3700;
    }
    if (stageClock == 3700)
        e.speed = 4; // still there: it leaves downwards
}
} // namespace

void stage3Frame() {
    if (stageClockFrozen == 0)
        stageClock += 1;
    const int c = stageClock;

    if (c == 10)
        startStageMusic(STAGE3_TRACK);
    if (during(c, 360, 510))
        crossingPairs(c);
    if (during(c, 600, 1399))
        column(c);
    if (during(c, 1201, 2799))
        brakingSweep(c);
    if (during(c, 1201, 2799))
        crossers(c);
    if (during(c, 2400, 3700))
        toughEnemy(c);
    // Read afresh: bringing the tough one down jumps straight here in the same frame.
    if (during(stageClock, 3700, 3797))
        clearForPhase();

    bossWindow(c, almanaBoss);
}

// ---------------------------------------------------------------- attack patterns

void aimedDrip(int n) {
    PatternClockRecord &pc = PatternClock[n];
    pc.running = 1;
    if (pc.frame % 10 == 0) {
        playShotSound();
        fireBullet({.x = hitX(n),
                    .y = hitY(n),
                    .angle = aimAtPlayer(hitX(n), hitY(n)),
                    .speed = 3,
                    .kind = KIND_LARGE_OVAL,
                    .colour = n % 9,
                    .minAge = 0});
    }
    // Run once for every enemy of the sweep, so the drips age as many steps a frame as there are
    // droppers on the field.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.age > 300)
            b.age = 0;
    }
}

void aimedTwin(int n) {
    PatternClockRecord &pc = PatternClock[n];
    if (alive(n)) {
        pc.running = 1;
        if (pc.frame % 5 == 0) {
            const double aim = aimAtPlayer(hitX(n), hitY(n));
            for (int i = -1; i <= 1; i += 2) {
                fireAged({.x = hitX(n),
                          .y = hitY(n),
                          .angle = aim + 0.2 * i,
                          .speed = 4,
                          .kind = KIND_LARGE_OVAL,
                          .colour = COLOUR_GREY});
                playShotSound();
            }
        }
    }
    // With the pool advance the clock runs two a frame: a pair every fifth frame.
    pc.frame += 1;
}

void spinFan(int n) {
    PatternClockRecord &pc = PatternClock[n];
    pc.running = 1;
    const int f = pc.frame;
    if (alive(n) && f % 5 == 0) {
        playShotSound();
        for (int i = 1; i <= 6; ++i)
            fireBullet({.x = hitX(n),
                        .y = hitY(n),
                        .angle = f / 2.5 + DOWN + 0.04 * i,
                        .speed = 3,
                        .kind = KIND_GLOW_BALL,
                        .colour = i - 1,
                        .minAge = 0,
                        .additive = 1});
        playShotSound();
        for (int i = 0; i <= 4; ++i) {
            const double speed = 1 + 0.1 * randomUpTo(10);
            const double angle = randomUpTo(10000) * PI_5 / 10000 - PI_10 + 0.2 * i + ((f / 5) - DOWN);
            fireBullet({.x = hitX(n),
                        .y = hitY(n),
                        .angle = angle,
                        .speed = speed,
                        .kind = KIND_KUNAI,
                        .colour = COLOUR_GREY,
                        .minAge = 0});
        }
    }
    for (EnemyBulletRecord &b : EnemyBullet)
        if (b.state == BULLET_LIVE)
            b.age += 1;
}
