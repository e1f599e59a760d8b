// Almana, the boss of stage 3: a garden of seeds that sprout, a gate of rings with one way out,
// a ring that swells and bursts, and mines that go off and then come for the witch.
#include "core/angles.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage3/stage3.h"

#include <cmath>

namespace {
constexpr int ALMANA = BOSS_ALMANA;
constexpr double DEGREES_5 = 0.08726644444444445; // Random(64) steps of it reach 320 degrees

} // namespace

void almanaGarden() {
    PatternClockRecord &pc = PatternClock[ALMANA];
    const BossRecord &a = Boss[ALMANA];
    pc.running = 1;
    const int f = pc.frame;

    if (f >= 1 && f <= 19)
        spawnChargeEffect(ALMANA);
    if (f == 25) {
        playShotSound();
        for (int i = 0; i <= 7; ++i) {
            fireBullet({.x = a.x,
                        .y = a.y,
                        .angle = i * PI_4,
                        .speed = 3,
                        .kind = KIND_HUGE_BALL,
                        .colour = COLOUR_RED,
                        .state = BULLET_APPEARING,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 1});
            playShotSound();
        }
    }
    if (f >= 50 && f <= 150 && f % 8 == 0) {
        // The spray's source walks round her from volley to volley.
        const double t = f * PI_4 / 5;
        const double x = a.x + 100 * std::sin(t), y = a.y + 100 * std::cos(t);
        playShotSound();
        for (int i = 0; i < 20; ++i) {
            fireBullet({.x = x,
                        .y = y,
                        .angle = randomUpTo(64) * DEGREES_5,
                        .speed = 2,
                        .kind = KIND_RING,
                        .colour = COLOUR_RED,
                        .state = BULLET_APPEARING,
                        .minAge = 0,
                        .additive = 0,
                        .mode = 1});
            playShotSound();
        }
    }
    if (f >= 160 && f <= 290 && f % 5 == 0) {
        // Two draws: the tenths first, then the whole part (one expression would leave the order open).
        const double tenths = 0.1 * randomUpTo(10);
        const double speed = 3 + tenths + randomUpTo(3);
        const double angle = randomUpTo(64) * DEGREES_5;
        fireBullet({.x = a.x,
                    .y = a.y,
                    .angle = angle,
                    .speed = speed,
                    .kind = KIND_BIG_BALL,
                    .colour = COLOUR_RED,
                    .state = BULLET_APPEARING,
                    .minAge = 0,
                    .additive = 1,
                    .mode = 2});
        playShotSound();
    }
    if (f >= 281 && f <= 299)
        spawnChargeEffect(ALMANA);
    if (f >= 300 && f % 5 == 0) {
        // Every parked seed sprouts upwards; the sprouts themselves are still appearing (state 3),
        // so a sprout made during this walk is never taken for a seed.
        for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
            const EnemyBulletRecord &seed = EnemyBullet[i];
            if (seed.state != BULLET_LIVE || seed.mode != 3)
                continue;
            const double tenths = 0.1 * randomUpTo(10);
            const double speed = 1 + tenths + randomUpTo(2);
            const double angle = 0.1 * randomUpTo(10) - 2.070796;
            fireBullet({.x = seed.x,
                        .y = seed.y,
                        .angle = angle,
                        .speed = speed,
                        .kind = KIND_PELLET,
                        .colour = COLOUR_RED,
                        .state = BULLET_APPEARING,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 0});
            playShotSound();
        }
    }
    // Seeds glide to rest and park; at 300 every one, parked or not, turns on the witch and from
    // then on gathers speed while it sprouts.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.mode == 2) {
            b.speed -= 0.1;
            if (b.speed <= 0) {
                b.speed = 0;
                b.mode = 3;
            }
        }
        if (f == 300 && b.mode == 2)
            b.mode = 3;
        if (b.mode == 3 && f >= 300) {
            b.speed += 0.3;
            if (f == 300)
                b.angle = aimAtPlayer(b.x, b.y);
        }
    }
    if (f >= 420)
        pc.frame = 0;
}

void almanaGate() {
    PatternClockRecord &pc = PatternClock[ALMANA];
    BossRecord &a = Boss[ALMANA];
    pc.running = 1;
    const int f = pc.frame;

    if (f > 0 && f < 20)
        spawnChargeEffect(ALMANA);
    if (f >= 31 && f <= 179 && f % 5 == 0) {
        for (int i = 0; i <= 19; ++i) {
            if (i == 5)
                continue; // the one that would go straight down: the way out
            fireBullet({.x = a.x,
                        .y = a.y,
                        .angle = i * PI_10,
                        .speed = 5,
                        .kind = KIND_GLOW_BALL,
                        .colour = COLOUR_CYAN,
                        .minAge = 0,
                        .additive = 0,
                        .mode = 0});
            playShotSound();
        }
    }
    if (f >= 51 && f <= 179 && f % 4 == 0) {
        fireBullet({.x = a.x,
                    .y = a.y,
                    .angle = aimAtPlayer(a.x, a.y) + std::sin(f * 0.0785398),
                    .speed = 4,
                    .kind = KIND_HUGE_BALL,
                    .colour = COLOUR_BLUE,
                    .minAge = 0,
                    .additive = 1,
                    .mode = 0});
        playShotSound();
    }
    if (f % 60 == 0) {
        a.moveStep = 0;
        a.moveAnchorX = randomUpTo(270) + 50;
        a.moveAnchorY = randomUpTo(150) + 30;
    }
    if (f >= 60 && f <= 180) {
        a.moveStep += 1;
        if (a.drawX >= 50 && a.drawX <= 320 && a.drawY >= 30 && a.drawY <= 280)
            moveBossEased(ALMANA, 600);
    }
    ageLiveBullets();
    if (f > 240)
        pc.frame = 0;
}

void almanaSpiral() {
    PatternClockRecord &pc = PatternClock[ALMANA];
    const BossRecord &a = Boss[ALMANA];
    pc.running = 1;
    const int f = pc.frame;

    if (f >= 0 && f <= 300 && f % 12 == 0) {
        playShotSound();
        // The ring's radius swells and shrinks between 0 and 200 over the cycle; each bullet
        // leaves sideways to its radius, so the ring turns as it opens.
        const double r = 100 - 100 * std::sin(f * 0.020943946666666668);
        for (int i = 0; i <= 19; ++i) {
            const double d = i * PI_10;
            fireBullet({.x = a.x + r * std::sin(d),
                        .y = a.y - r * std::cos(d),
                        .angle = d,
                        .speed = 3,
                        .kind = KIND_OVAL,
                        .colour = COLOUR_GREEN,
                        .state = BULLET_APPEARING,
                        .minAge = 0,
                        .additive = 0,
                        .mode = 1});
        }
    }
    if (f >= 21 && f <= 39)
        spawnChargeEffect(ALMANA);
    if (f == 50)
        fireBullet({.x = a.x,
                    .y = a.y,
                    .angle = aimAtPlayer(a.x, a.y),
                    .speed = 3,
                    .kind = KIND_HUGE_BALL,
                    .colour = COLOUR_GREEN,
                    .state = BULLET_APPEARING,
                    .minAge = 0,
                    .additive = 1,
                    .mode = 4});
    // Twenty steps out each ring bullet bursts off in a direction of its own.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE || b.state == BULLET_APPEARING)
            b.age += 1;
        if (b.age > 500) {
            b.age = 0;
        } else if (b.age == 20 && b.mode == 1) {
            b.angle = randomUpTo(64) * DEGREES_5;
            b.speed = 2;
        }
    }
    if (f >= 300) {
        pc.frame = 0;
        pc.aux += 1;
    }
}

void almanaMines() {
    PatternClockRecord &pc = PatternClock[ALMANA];
    const BossRecord &a = Boss[ALMANA];
    pc.running = 1;
    const int f = pc.frame;

    if (f >= 71 && f <= 89)
        spawnChargeEffect(ALMANA);
    if (f >= 100 && f <= 150 && f % 5 == 0) {
        playShotSound();
        for (int i = 0; i <= 5; ++i)
            fireBullet({.x = a.x,
                        .y = a.y,
                        .angle = (f - 100) * PI_10 / 5 - 0.1 * i,
                        .speed = double(i + 1),
                        .kind = KIND_FLAME,
                        .colour = COLOUR_YELLOW,
                        .minAge = 0,
                        .additive = 0,
                        .mode = 0});
    }
    if (f < 42 && f % 7 == 0) {
        playShotSound();
        // Two draws: the tenths first, then the whole part (one expression would leave the order open).
        const double tenths = 0.1 * randomUpTo(10);
        const double speed = 3 + tenths + randomUpTo(3);
        const double angle = randomUpTo(10000) * FOUR_PI / 10000 - TWO_PI;
        fireBullet({.x = a.x,
                    .y = a.y,
                    .angle = angle,
                    .speed = speed,
                    .kind = KIND_BIG_BALL,
                    .colour = COLOUR_YELLOW,
                    .state = BULLET_PERSISTENT,
                    .minAge = 0,
                    .additive = 1,
                    .mode = 2});
    }
    // Mines brake, burst 80 steps out and sit spent until 120, when they set off towards where the
    // witch was as they burst. The bursts' own bullets are never aged here, so they fly on off the
    // field until the break sweeps them up.
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &m = EnemyBullet[i];
        if (m.state == BULLET_PERSISTENT)
            m.age += 1;
        if (f == 120 && m.mode == 3) {
            m.speed = 2;
        } else if (m.speed > 0 && m.mode == 2) {
            m.speed -= 0.1;
            if (m.speed <= 0)
                m.speed = 0;
        }
        if (m.age > 79 && m.mode == 2) {
            m.colour = COLOUR_GREY;
            m.mode = 3;
            m.angle = aimAtPlayer(m.x, m.y);
            const double x = m.x, y = m.y;
            for (int k = 0; k <= 24; ++k)
                fireBullet({.x = x,
                            .y = y,
                            .angle = k * 0.25132736,
                            .speed = 1,
                            .kind = KIND_BALL,
                            .colour = COLOUR_YELLOW,
                            .minAge = 0,
                            .additive = 1,
                            .mode = 0});
        }
    }
    if (f > 349)
        pc.frame = 0;
}

// ---------------------------------------------------------------- Almana, as the game knows her

constinit const BossDefinition almanaBoss = {
    .key = "almana",
    .name = "アルマナ",
    .english = "Almana",
    .row = {.record = BOSS_ALMANA,
            .x = 295,
            .y = -20,
            .drawX = 250,
            .drawY = -80,
            .width = 30,
            .maxHp = 4400,
            .phases = 4,
            .phaseHp = {3500, 2400, 1000, 1},
            .phaseTime = {40, 40, 40, 40},
            .phaseBonus = {400000, 400000, 400000, 400000},
            .pattern = {almanaGarden, almanaGate, almanaSpiral, almanaMines},
            .breakRule = {.goalX = 200, .goalY = 60, .hpFloor = 1, .clockAtEnd = 1},
            .stage = 3,
            .gaugeStep = 50,
            .introScene = 8},
    .phase = {{6, "砂時計の檻", "Hourglass Cage"},
              {7, "星屑の川", "River of Stardust"},
              {8, "月影の鎖", "Chains of Moonshadow"},
              {9, "終の大輪", "The Last Bloom"}},
    .frames = {"./media/arumana1.png", "./media/arumana2.png", "./media/arumana1.png",
               "./media/arumana3.png"},
    .entry = ALMANA_ENTRY,
    .sequence = {.steps = STANDARD_STEPS,
                 .openingScene = 7,
                 .closingScene = 9,
                 .zeroPatternClockAtSetUp = 1,
                 .clockAfterChange = -1},
};
