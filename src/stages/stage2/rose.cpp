// Rose, the boss of stage 2: curling twin rings, a line of orbs that sweeps round her and bursts,
// then a bloom of turning rings and swinging streams around seven spinning orbs.
#include "assets/assets.h"
#include "core/angles.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage2/stage2.h"

#include <cmath>

namespace {
// The bloom fires too often for the sound: a volley fired while it still plays goes silent.
void shotSoundUnlessPlaying() {
    if (!isSoundPlaying(se.enemyShot))
        playShotSound();
}
} // namespace

void roseRings() {
    PatternClockRecord &pc = PatternClock[BOSS_ROSE];
    BossRecord &rose = Boss[BOSS_ROSE];
    pc.running = 1;
    const int f = pc.frame;

    if (f > 0 && f < 20)
        spawnChargeEffect(BOSS_ROSE);
    if (f >= 20 && f % 45 == 0) {
        playShotSound();
        // Two rings of eight, turned apart a little more with every volley of the cycle.
        for (int i = -1; i <= 1; i += 2)
            for (int j = 0; j <= 7; ++j)
                fireBullet({.x = rose.x,
                            .y = rose.y,
                            .angle = i * f * PI_4 / 25 * 0.1 + j * PI_4,
                            .speed = 3,
                            .kind = KIND_HUGE_BALL,
                            .colour = COLOUR_RED,
                            .state = BULLET_APPEARING,
                            .minAge = 0,
                            .additive = 1,
                            .mode = 1});
    }
    if (f == 60) { // a new point to glide to
        rose.moveStep = 0;
        rose.moveAnchorX = randomUpTo(270) + 50;
        rose.moveAnchorY = randomUpTo(150) + 30;
    }
    if (f >= 60 && f <= 240) {
        rose.moveStep += 1;
        if (rose.drawX >= 50 && rose.drawX <= 320 && rose.drawY >= 30 && rose.drawY <= 280)
            moveBossEased(BOSS_ROSE, 400);
    }
    // Her bullets slow down and curl; the colour says which way.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.age >= 25 && b.mode == 1) {
            b.speed -= 0.005;
            if (b.colour == COLOUR_BLUE)
                b.angle += 0.01;
            if (b.colour == COLOUR_RED)
                b.angle -= 0.01;
        }
    }
    if (pc.frame > 239)
        pc.frame = 0;
}

void roseOrbit() {
    PatternClockRecord &pc = PatternClock[BOSS_ROSE];
    const BossRecord &rose = Boss[BOSS_ROSE];
    pc.running = 1;
    const int f = pc.frame; // never rewound in this phase

    if (f % 200 > 180)
        spawnChargeEffect(BOSS_ROSE);
    if (f == 0) {
        // Six orbs, one per mode; the sweep below places them this same frame.
        for (int m = 0; m <= 5; ++m)
            fireBullet({.x = rose.x,
                        .y = rose.y,
                        .angle = DOWN,
                        .speed = 0,
                        .kind = KIND_GEAR,
                        .colour = COLOUR_RED,
                        .state = BULLET_PERSISTENT,
                        .minAge = 9999,
                        .additive = 1,
                        .mode = m});
    } else if (f % 200 == 0) {
        playShotSound();
        const double a = aimAtPlayer(rose.x, rose.y);
        for (int i = 0; i <= 19; ++i)
            fireBullet({.x = rose.x,
                        .y = rose.y,
                        .angle = a + i * PI_10,
                        .speed = 2,
                        .kind = KIND_BALL,
                        .colour = COLOUR_RED,
                        .minAge = 0,
                        .additive = 1,
                        .mode = -1});
    }

    // Any record of mode 0..8 is taken for an orb: mode m hangs 70 m above her at the start of the
    // phase and sweeps round her once in 400 frames, even modes one way, odd ones the other.
    const double phi = (f + 200) * PI_200;
    for (int i = 0; i <= 5000; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.mode >= 0 && b.mode <= 8) {
            const double r = 70 * b.mode;
            const bool even = b.mode % 2 == 0;
            b.y = rose.y + r * std::cos(phi);
            b.x = even ? rose.x + r * std::sin(phi) : rose.x - r * std::sin(phi);
            b.angle = even ? f * PI_100 : -f * PI_100;
        }
        // Only orbs still standing burst.
        if (b.state == BULLET_PERSISTENT && f != 0 && f % 200 == 0) {
            playShotSound();
            const double orbX = b.x, orbY = b.y;
            for (int k = 0; k < 5; ++k) {
                const double x = orbX + 50 * std::sin(randomUpTo(200) * PI_100);
                const double y = orbY + 50 * std::cos(randomUpTo(200) * PI_100);
                const double speed = 1 + 0.1 * randomUpTo(10);
                const double angle = randomUpTo(10000) * FOUR_PI / 10000 - TWO_PI;
                fireBullet({.x = x,
                            .y = y,
                            .angle = angle,
                            .speed = speed,
                            .kind = KIND_DART,
                            .colour = COLOUR_ORANGE,
                            .minAge = 0,
                            .additive = 0,
                            .mode = -1});
            }
        }
    }
}

void roseBloom() {
    PatternClockRecord &pc = PatternClock[BOSS_ROSE];
    const BossRecord &rose = Boss[BOSS_ROSE];
    pc.running = 1;
    const int f = pc.frame; // never rewound in this phase; she stands still

    if (f % 10 == 0) {
        shotSoundUnlessPlaying();
        // A ring of nine (the ninth almost on the first) turned a whole radian per volley.
        for (int k = 0; k <= 8; ++k)
            fireBullet({.x = rose.x,
                        .y = rose.y,
                        .angle = k * PI_4 + f / 10,
                        .speed = 0.8,
                        .kind = KIND_BIG_STAR,
                        .colour = COLOUR_RED,
                        .state = BULLET_APPEARING,
                        .minAge = 0,
                        .additive = 0,
                        .mode = 2});
    }
    if (f > 50 && f % 4 == 0) {
        shotSoundUnlessPlaying();
        // Six streams (the first one doubled) from a circle round her, swinging to and fro.
        const double s = 0.7 * std::sin(f * PI_20 / 5);
        for (int k = 0; k <= 6; ++k) {
            const double th = k * PI_3;
            fireBullet({.x = rose.x + 70 * std::cos(th),
                        .y = rose.y + 70 * std::sin(th),
                        .angle = th + s,
                        .speed = 4,
                        .kind = KIND_GLOW_BALL,
                        .colour = COLOUR_GREEN,
                        .state = BULLET_APPEARING,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 4});
        }
    }
    if (f == 40) {
        shotSoundUnlessPlaying();
        // Seven orbs on the same circle, there for the rest of the phase.
        for (int k = 0; k <= 6; ++k) {
            const double th = k * PI_3;
            fireBullet({.x = rose.x + 70 * std::cos(th),
                        .y = rose.y + 70 * std::sin(th),
                        .angle = 0,
                        .speed = 0,
                        .kind = KIND_GEAR,
                        .colour = COLOUR_RED,
                        .state = BULLET_PERSISTENT,
                        .minAge = 9999,
                        .additive = 1,
                        .mode = -1});
        }
    }
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE || b.state == BULLET_PERSISTENT)
            b.age += 1;
        if (b.mode == -1)
            b.angle = f * PI_50; // the orbs spin
        if (b.age > 80 && b.state == BULLET_LIVE) {
            b.colour = COLOUR_GREEN;
            b.speed += 0.05;
            b.angle += 0.005;
        }
        if (b.mode == 4 && b.kind == KIND_GLOW_BALL && b.age > 10) {
            b.kind = KIND_KUNAI;
            b.additive = 0;
        }
    }
}

// ---------------------------------------------------------------- Rose, as the game knows her

constinit const BossDefinition roseBoss = {
    .key = "rose",
    .name = "ローズ",
    .english = "Rose",
    .row = {.record = BOSS_ROSE,
            .x = 270,
            .y = -32,
            .drawX = 250,
            .drawY = -80,
            .width = 30,
            .maxHp = 3000,
            .phases = 3,
            .phaseHp = {2000, 1000, 1},
            .phaseTime = {40, 40, 40},
            .phaseBonus = {350000, 350000, 350000},
            .pattern = {roseRings, roseOrbit, roseBloom},
            .breakRule = {.goalX = 200, .goalY = 60, .hpFloor = 1, .zeroPatternAlways = 1, .clockAtEnd = 1},
            .stage = 2,
            .gaugeStep = 50,
            .introScene = 5},
    .phase = {{3, "薔薇の垣根", "Rose Hedge"},
              {4, "棘の螺旋", "Thorn Spiral"},
              {5, "散り花吹雪", "Falling Petals"}},
    .frames = {"./media/rose1.png", "./media/rose3.png", "./media/rose1.png", "./media/rose2.png"},
    .entry = ROSE_ENTRY,
    .sequence = {.steps = STANDARD_STEPS, .openingScene = 4, .closingScene = 6},
};
