// Azel, the boss of stage 5 and the last of a game: six phases, each break ending with the whole
// field swept (the boss table says so), so every phase starts from an empty pool.
#include "core/angles.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage5/stage5.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int AZEL = BOSS_AZEL;

// Her patterns run on her own pattern clock and never count it themselves: it rises by exactly one a
// frame through the pool advance.
PatternClockRecord &azelClock() {
    PatternClock[AZEL].running = 1;
    return PatternClock[AZEL];
}

} // namespace

// Phase 1: turning fans of large bullets that come back from the top as small aimed ones, over two
// twin spirals turning at different rates.
void azelRebound() {
    const PatternClockRecord &pc = azelClock();
    const BossRecord &azel = Boss[AZEL];
    const int f = pc.frame;
    if (f % 10 == 0) {
        playShotSound();
        for (int i = 1; i <= 3; ++i)
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = (f / 10) * PI / 5 + i * PI_4,
                        .speed = 4,
                        .kind = KIND_HUGE_BALL,
                        .colour = COLOUR_PINK,
                        .minAge = 200,
                        .additive = 1,
                        .mode = 1});
    }
    if (f % 3 == 0) {
        const double slow = (f / 3) * PI / 10, fast = (f / 3) * PI / 9;
        playShotSound();
        for (double a : {slow + PI_3, slow + PI_6})
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = a,
                        .speed = 2.5,
                        .kind = KIND_BALL,
                        .colour = COLOUR_BLUE,
                        .minAge = 0,
                        .mode = 3});
        playShotSound();
        for (double a : {fast + PI_3, fast + PI_6})
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = a,
                        .speed = 3.5,
                        .kind = KIND_RING,
                        .colour = COLOUR_VIOLET,
                        .minAge = 0,
                        .mode = 3});
    }
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.mode == 1 && b.y <= -20) {
            b.kind = KIND_FLAME;
            b.angle = std::atan2(Player.cy - b.y, Player.cx - b.x);
            b.speed = 3.5;
        }
    }
}

// Phase 2: fans that brake and rise, a row of lasers from the top, and from the second cycle on a
// rain of random bullets.
void azelRain() {
    PatternClockRecord &pc = azelClock();
    const BossRecord &azel = Boss[AZEL];
    const int f = pc.frame;
    if (f % 10 == 0 && pc.aux == 1) {
        playShotSound();
        for (int n = 0; n < 8; ++n) {
            const double x = randomUpTo(460);
            const int kind = randomUpTo(3); // kind 0 has no picture and no hit radius
            const double speed = randomUpTo(10) * 0.1 + 1.5;
            const double a = randomUpTo(10000) * PI_2_3 / 10000 - PI_3 + DOWN;
            fireBullet({.x = x,
                        .y = -20,
                        .angle = a,
                        .speed = speed,
                        .kind = kind,
                        .colour = COLOUR_RED,
                        .minAge = 100,
                        .additive = 1,
                        .mode = 0});
        }
    }
    if (f >= 1 && f <= 19)
        spawnChargeEffect(AZEL);
    if (f % 10 == 0 && f >= 21 && f <= 69) {
        for (int i = -4; i <= 4; ++i) {
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = DOWN + i * PI_16,
                        .speed = 8,
                        .kind = KIND_BIG_BALL,
                        .colour = COLOUR_RED,
                        .minAge = 4,
                        .additive = 1,
                        .mode = 1});
            playShotSound();
        }
    }
    if (f >= 180 && f <= 236 && f % 3 == 0) {
        // Nineteen beams from x = 0 to 450, each up to 36 degrees off straight down.
        const double a = randomUpTo(10000) * 1.2566368 / 10000 - PI_5 + UP;
        fireLaser({.x = static_cast<double>((f * 25 - 4500) / 3),
                   .y = 0,
                   .length = 900,
                   .angle = a,
                   .turnRate = 0,
                   .warnFrames = 100,
                   .endFrame = 200,
                   .style = 0});
    }
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.age < 50 && b.speed > 0 && b.mode == 1)
            b.speed -= 0.08;
        if (b.age > 100 && b.mode == 1) {
            b.angle = -DOWN; // straight up, faster and faster
            b.speed += 0.1;
        }
    }
    if (pc.frame > 300) {
        pc.aux = 1;
        pc.frame = 0;
    }
}

// Phase 3: eight emitters unfold around her to a radius of 200 and circle; they shoot inwards and
// outwards by turns, and their lasers join them to her or shine away from her.
void azelOrbit() {
    const PatternClockRecord &pc = azelClock();
    const BossRecord &azel = Boss[AZEL];
    const int f = pc.frame;
    // The pool is empty as the phase starts, so the emitters are records 0-7 and their lasers
    // records 0-7.
    if (f == 0) {
        playShotSound();
        for (int j = 0; j <= 7; ++j)
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = 0,
                        .speed = 0,
                        .kind = KIND_BIG_BALL,
                        .colour = COLOUR_GREY,
                        .state = BULLET_PERSISTENT,
                        .minAge = 9999,
                        .additive = 1,
                        .mode = j});
    }
    if (f % 15 == 0 && f > 200) {
        playShotSound();
        const bool inwards = f % 400 < 200;
        for (int j = 0; j <= 7; ++j) {
            const double x = EnemyBullet[j].x, y = EnemyBullet[j].y;
            const double a = inwards ? std::atan2(azel.y - y, azel.x - x) + 0.2
                                     : std::atan2(y - azel.y, x - azel.x) + std::sin(f * PI_20 / 5);
            fireBullet({.x = x,
                        .y = y,
                        .angle = a,
                        .speed = inwards ? 1.8 : 1.0,
                        .kind = KIND_FLAME,
                        .colour = inwards ? COLOUR_RED : COLOUR_GREY,
                        .minAge = 999,
                        .additive = 1,
                        .mode = 9});
        }
    }
    if (f != 0 && f % 200 == 0)
        for (int j = 0; j <= 7; ++j)
            fireLaser({.x = EnemyBullet[j].x,
                       .y = EnemyBullet[j].y,
                       .length = f % 400 == 0 ? 900 : 205,
                       .angle = 0, // aimed just below
                       .turnRate = 0,
                       .warnFrames = 100,
                       .endFrame = 200,
                       .style = 0});
    for (int j = 0; j <= 50; ++j) {
        LaserRecord &l = Laser[j];
        if (l.state != LASER_LIVE)
            continue;
        l.x = EnemyBullet[j].x;
        l.y = EnemyBullet[j].y;
        // A beam extends against its angle: away from her while the emitters shoot inwards, at her
        // (the 205-pixel ones just reach) while they shoot outwards.
        l.angle =
            f % 400 < 200 ? std::atan2(azel.y - l.y, azel.x - l.x) : std::atan2(l.y - azel.y, l.x - azel.x);
    }
    // Every record up to mode 8 is placed on the ring, free ones too (no one reads where a free
    // record stands); at f = 200 exactly the emitters stay put.
    for (int k = 0; k < ENEMY_BULLET_COUNT; ++k) {
        EnemyBulletRecord &b = EnemyBullet[k];
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.mode > 8 || f == 200)
            continue;
        const double a = f * 0.01745328888888889 + k * PI_4;
        const double r = f < 200 ? f : 200;
        b.x = azel.x + std::sin(a) * r;
        b.y = azel.y + std::cos(a) * r;
    }
}

// Phase 4: a wide burst whose inner bullets stop and come back at the witch, a ring backing away,
// one persistent shot of changing colour, a swirl, then a move to a random spot.
void azelBurst() {
    PatternClockRecord &pc = azelClock();
    BossRecord &azel = Boss[AZEL];
    const int f = pc.frame;
    const double aim = aimAtPlayer(azel.x, azel.y);
    if (f == 0) {
        playShotSound();
        for (int i = 0; i <= 6; ++i)
            for (int j = -9; j <= 9; ++j) {
                if (j == 0)
                    continue; // open on the witch
                fireBullet({.x = azel.x,
                            .y = azel.y,
                            .angle = aim + j * TWO_PI_30,
                            .speed = 6 - 0.6 * i,
                            .kind = KIND_GLOW_BALL,
                            .colour = j % 2 == 0 ? COLOUR_RED : COLOUR_BLUE,
                            .minAge = 0,
                            .additive = 1,
                            .mode = 1});
            }
        for (int i = -7; i <= 7; ++i) {
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = aim + i * 0.2,
                        .speed = -1,
                        .kind = KIND_HUGE_BALL,
                        .colour = COLOUR_BLUE,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 0});
            playShotSound();
        }
    }
    if (f >= 1 && f <= 19)
        spawnChargeEffect(AZEL);
    if (f == 20) {
        playShotSound();
        fireBullet({.x = azel.x,
                    .y = azel.y,
                    .angle = aim,
                    .speed = 8,
                    .kind = KIND_LANCE,
                    .colour = COLOUR_RED,
                    .state = BULLET_PERSISTENT,
                    .minAge = 0,
                    .additive = 1,
                    .mode = 3});
    }
    if (f >= 150 && f <= 190 && f % 2 == 0) {
        const double b = std::sin((f - 150) * PI_4 * 0.5 * 0.1);
        for (int i = 0; i <= 7; ++i) {
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = aim + i * PI_4 + (f - 150) * PI_20 * 0.5,
                        .speed = 4 - 3.5 * b,
                        .kind = KIND_GLOW_BALL,
                        .colour = COLOUR_BLUE,
                        .minAge = 0,
                        .additive = 1,
                        .mode = -1});
            playShotSound();
        }
    }
    if (f == 190) {
        azel.moveStep = 0;
        azel.moveAnchorX = randomUpTo(350) + 50;
        azel.moveAnchorY = randomUpTo(150) + 30;
    }
    if (f >= 191 && f <= 290) {
        azel.moveStep += 1;
        moveBossEased(AZEL, 50);
    }
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE || b.state == BULLET_PERSISTENT)
            b.age += 1;
        if (b.mode == 3 && f % 2 == 0) {
            b.colour += 1; // the persistent shot cycles from red to blue
            if (b.colour == COLOUR_VIOLET)
                b.colour = COLOUR_RED;
        }
        if (b.colour != COLOUR_RED)
            continue; // the blue bullets fly on unchanged
        if (b.age > 0) {
            if (b.mode == 1 && b.speed > 0)
                b.speed -= 0.08;
            else if (b.mode == 2 && b.speed < 6)
                b.speed += 0.1;
        }
        if (b.speed < 0) {
            b.speed = 0;
            b.mode = 2;
            b.angle = std::atan2(Player.cy - b.y, Player.cx - b.x);
        }
    }
    if (pc.frame > 290)
        pc.frame = -1; // the advance brings it to 0 for the next cycle
}

// Phase 5: rings that stop and peel off sideways, rings that stop and fly back, and two lasers
// sweeping round to meet on the witch.
void azelTurn() {
    PatternClockRecord &pc = azelClock();
    const BossRecord &azel = Boss[AZEL];
    const int f = pc.frame;
    if (f % 15 == 0 && f < 250) {
        playShotSound();
        // The aim is taken once a phase: after the first cycle the clock never shows 0 again.
        if (f == 0)
            EnemyBullet[2].aimScratch = aimAtPlayer(azel.x, azel.y);
        for (int i = 0; i <= 29; ++i) {
            const bool even = i % 2 == 0;
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = i * TWO_PI_30 + EnemyBullet[2].aimScratch + 0.2 + (f / 15) * 0.03,
                        .speed = 4,
                        .kind = KIND_FLAME,
                        .colour = even ? COLOUR_CYAN : COLOUR_GREEN,
                        .minAge = 0,
                        .additive = 1,
                        .mode = even ? 2 : 1});
        }
    }
    if (f >= 180 && f <= 320 && f % 10 == 0) {
        playShotSound();
        if (f == 180)
            EnemyBullet[1].aimScratch = aimAtPlayer(azel.x, azel.y);
        for (int i = 0; i <= 19; ++i)
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = i * PI_10 + EnemyBullet[1].aimScratch,
                        .speed = 3,
                        .kind = KIND_BALL,
                        .colour = COLOUR_GREY,
                        .minAge = 0,
                        .mode = -1});
    }
    if (f == 240)
        for (int j = -1; j <= 1; j += 2)
            fireLaser({.x = azel.x,
                       .y = azel.y,
                       .length = 600,
                       .angle = std::atan2(azel.y - Player.cy, azel.x - Player.cx) + PI,
                       .turnRate = j * 0.008726644444444445 * 6,
                       .warnFrames = 100,
                       .endFrame = 200,
                       .style = 0});
    for (LaserRecord &l : Laser)
        if (l.state == LASER_LIVE && l.frame == 60)
            l.turnRate = 0; // the two warning lines have met: they hold there until they fire
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.speed >= 0 && (b.mode == 1 || b.mode == 2))
            b.speed -= 0.1;
        if (b.mode == 1 && b.speed <= 0) {
            b.mode = 3;
            b.speed += 0.06;
            b.angle += 1.620796;
        }
        if (b.mode == 2 && b.speed <= 0) {
            b.mode = 4;
            b.speed += 0.06;
            b.angle -= 1.520796;
        }
        if (b.mode == -1)
            b.speed -= b.age < 30 ? 0.05 : 0.1; // no floor: they stop and fly back
        if (b.age == 60 && b.mode != -1)
            b.speed = 1.5;
    }
    if (pc.frame > 300)
        pc.frame = 0;
}

// Phase 6: a swinging pair back to back, joined by rings, crosses and a six-way spiral as her hit
// points run out.
void azelFinale() {
    const PatternClockRecord &pc = azelClock();
    const BossRecord &azel = Boss[AZEL];
    const int f = pc.frame;
    const double h = azel.hp;
    if (f % 2 == 0) {
        playShotSound();
        for (int i = 0; i <= 1; ++i)
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = std::cos(f * PI_50 * 0.5) * 1.5 + i * PI,
                        .speed = 2,
                        .kind = KIND_GLOW_BALL,
                        .colour = COLOUR_GREY,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 1});
    }
    if (h < 1600 && (f % 40 == 0 || f % 40 == 20)) {
        playShotSound();
        const double turn = f % 40 == 20 ? PI_10 : 0;
        for (int i = 0; i <= 9; ++i)
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = i * PI_5 + turn,
                        .speed = 3,
                        .kind = KIND_GLOW_BALL,
                        .colour = COLOUR_YELLOW,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 1});
    }
    // Below 700 the cross fires twice on the same frame: two bullets on top of each other, drawn
    // additively, in each direction.
    const int crosses = h < 700 ? 2 : (h < 1200 ? 1 : 0);
    for (int n = 0; n < crosses && f % 8 == 0; ++n) {
        playShotSound();
        for (int i = 0; i <= 3; ++i)
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = (f / 8) * 0.1 + i * DOWN,
                        .speed = 4,
                        .kind = KIND_GLOW_BALL,
                        .colour = COLOUR_RED,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 2});
    }
    if (h < 400 && f % 4 == 0) {
        playShotSound();
        for (int i = 0; i <= 5; ++i)
            fireBullet({.x = azel.x,
                        .y = azel.y,
                        .angle = i * PI_3 - (f / 4) * 0.2,
                        .speed = 4,
                        .kind = KIND_FLAME,
                        .colour = COLOUR_RED,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 0});
    }
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.age == 50 && b.mode == 2) {
            b.kind = KIND_RING;
            b.angle += 0.8;
            b.speed = 2.0;
        }
    }
}

// ---------------------------------------------------------------- Azel, as the game knows her

// Every break of hers ends with the whole field swept, so every phase starts from empty pools. She
// meets an empty field, and her clear starts with the bonus.
constinit const BossDefinition azelBoss = {
    .key = "azel",
    .name = "アズエル",
    .english = "Azuel",
    .row = {.record = BOSS_AZEL,
            .x = 305,
            .y = 10,
            .drawX = 225,
            .drawY = -40,
            .width = 40,
            .maxHp = 10000,
            .phases = 6,
            .phaseHp = {9400, 7200, 5200, 3700, 2000, 1},
            .phaseTime = {20, 50, 50, 40, 60, 99},
            .phaseBonus = {300000, 400000, 400000, 500000, 500000, 990000},
            .pattern = {azelRebound, azelRain, azelOrbit, azelBurst, azelTurn, azelFinale},
            .breakRule = {.goalX = 200, .goalY = 60, .hpFloor = 1, .clockAtEnd = 1, .sweepAtEnd = 1},
            .stage = 5,
            .gaugeStep = 100,
            .introScene = 14},
    .phase = {{16, "鉄の帳", "Iron Curtain"},
              {17, "黒鉄の翼", "Wings of Black Iron"},
              {18, "裂ける空", "The Sky Torn Open"},
              {19, "落ちる星々", "Falling Stars"},
              {20, "鉄の女王", "The Iron Queen"},
              {21, "夜明けの帳", "Curtain of Dawn"}},
    .frames = {"./media/azel.png", "./media/azel.png", "./media/azel.png", "./media/azel.png"},
    .entry = AZEL_ENTRY,
    .sequence = {.steps = azelSteps,
                 .openingScene = 13,
                 .closingScene = 0,
                 .clearFieldAtSetUp = 1,
                 .zeroPatternClockAtSetUp = 1,
                 .holdClockAtSetUp = 1,
                 .clearStart = azelClearBonus},
};
