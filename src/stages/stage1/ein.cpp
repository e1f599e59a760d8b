// Ein, the boss of stage 1: rings that stop and turn on the witch, then circling emitters.
#include "core/angles.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage1/stage1.h"

// One round runs over clock values 0 to 300. A shot's mode is its state: 1 to 3 brake, 4 to 6 take
// a new heading, 7 speeds up, 8 curves slowly. The volleys only set the first mode; the loop at
// the end does the rest.
void einRings() {
    PatternClockRecord &pc = PatternClock[1];
    const BossRecord &ein = Boss[1];
    pc.running = 1;
    const int f = pc.frame;

    if (f % 10 == 0 && ((f >= 0 && f <= 40) || (f >= 80 && f <= 120))) {
        static const int ringColour[4] = {COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE};
        // The three passes use the same headings and speed, so the colours travel together until
        // they stop; the mode, also i, then splits them three ways.
        for (int i = 1; i <= 3; ++i) {
            for (int j = 0; j <= 15; ++j) {
                // The first five volleys turn by 0.1 a frame, so f = 10 starts 1 radian on; from f
                // = 80 the sign flips and the rings wind the other way.
                const double a = f <= 40 ? f * 0.1 + j * TWO_PI_15 : j * TWO_PI_15 - f * 0.1;
                fireBullet({.x = ein.x,
                            .y = ein.y,
                            .angle = a,
                            .speed = 3,
                            .kind = KIND_ROUND,
                            .colour = ringColour[i],
                            .minAge = 0,
                            .additive = 1,
                            .mode = i});
                playShotSound();
            }
        }
    }
    if (f >= 181 && f <= 219)
        spawnChargeEffect(1);
    if (f == 220) {
        const double aim = aimAtPlayer(ein.x, ein.y);
        for (int i = 0; i <= 100; ++i) {
            // Leaves out i = 0 to 5, 33 to 38, 66 to 71, 99 and 100: three arcs of 27 bullets
            // remain, one to a colour, with a gap over the aimed direction.
            if (i % 33 <= 5)
                continue;
            const int colour = i < 33 ? COLOUR_RED : (i < 66 ? COLOUR_GREEN : COLOUR_BLUE);
            fireBullet({.x = ein.x,
                        .y = ein.y,
                        .angle = aim + i * PI_50,
                        .speed = 1,
                        .kind = KIND_BALL,
                        .colour = colour,
                        .minAge = 0,
                        .mode = 8});
            playShotSound();
        }
    }

    // Every record, free ones too: anything still in mode 0 is braked like the rings.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.mode <= 3 && b.speed >= 0) {
            // From speed 3 this takes about 60 frames. Adding 3 lifts modes 1 to 3 past the test
            // above, so each of those bullets stops once.
            b.speed -= 0.05;
            if (b.speed <= 0)
                b.mode += 3;
        }
        // The order of these tests matters: a bullet that has just stopped goes from mode 1 to 4
        // to 7 and starts to speed up, all in the same pass.
        if (b.mode == 4) {
            b.angle = aimAtPlayer(b.x, b.y);
            b.mode = 7;
        }
        if (b.mode == 5) {
            b.angle = aimAtPlayer(b.x, b.y) + PI_2_3;
            b.mode = 7;
        }
        if (b.mode == 6) {
            b.angle = aimAtPlayer(b.x, b.y) + PI_4_3;
            b.mode = 7;
        }
        if (b.mode == 7)
            b.speed += 0.05;
        if (b.mode == 8)
            b.angle -= 0.001;
    }

    if (pc.frame >= 300) {
        pc.aux += 1;
        pc.frame = -1; // the pool advance brings it to 0 for the next cycle
    }
}

// Runs on the same clock record as einRings and never winds it back, so the six emitters go out
// once, on clock value 0. The phase has to begin with the clock there.
void einEmitters() {
    PatternClockRecord &pc = PatternClock[1];
    const BossRecord &ein = Boss[1];
    pc.running = 1;
    const int f = pc.frame;

    if (f == 0) {
        for (int i = 0; i <= 5; ++i) {
            fireBullet({.x = ein.x,
                        .y = ein.y,
                        .angle = i * PI_3,
                        .speed = 3,
                        .kind = KIND_BIG_BALL,
                        .colour = COLOUR_GREEN,
                        .state = BULLET_PERSISTENT,
                        .minAge = 9999,
                        .additive = 1});
            playShotSound();
        }
    }
    // Mode 1 keeps these out of the mode 0 tests below, so they fly straight and drop nothing.
    if (f % 120 == 0) {
        for (int i = 0; i <= 9; ++i) {
            fireBullet({.x = ein.x,
                        .y = ein.y,
                        .angle = i * PI_5,
                        .speed = 3,
                        .kind = KIND_GLOW_BALL,
                        .colour = COLOUR_GREEN,
                        .state = BULLET_PERSISTENT,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 1});
            playShotSound();
        }
    }

    // Firing inside the loop can fill a record still ahead in it. The drops carry mode 1, so one
    // met later in the same pass is not taken for an emitter.
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.mode == 0)
            b.angle -= 0.03; // speed 3 turning 0.03 a frame: a circle of radius 100
        if (f % 5 == 0 && b.mode == 0) {
            // f is a multiple of 5 here, so each drop leaves one PI_6 step further round from the
            // emitter's heading: 1 step at f = 5, 2 at f = 10.
            const double x = b.x, y = b.y, a = f * PI_6 / 5 + b.angle;
            fireBullet({.x = x,
                        .y = y,
                        .angle = a,
                        .speed = 1,
                        .kind = KIND_DROP,
                        .colour = COLOUR_GREEN,
                        .minAge = 5,
                        .mode = 1});
            playShotSound();
        }
    }
}

// ---------------------------------------------------------------- Ein, as the game knows her

constinit const BossDefinition einBoss = {
    .key = "ein",
    .name = "エイン",
    .english = "Ein",
    .row = {.record = BOSS_EIN,
            .x = 274,
            .y = -25,
            .drawX = 250,
            .drawY = -80,
            .width = 30,
            .maxHp = 2400,
            .phases = 2,
            .phaseHp = {1000, 1},
            .phaseTime = {40, 40},
            .phaseBonus = {200000, 350000},
            .pattern = {einRings, einEmitters},
            .breakRule = {.goalX = 200, .goalY = 100, .clockEveryFrame = 1},
            .stage = 1,
            .gaugeStep = 50,
            .introScene = 2},
    .phase = {{1, "風切りの環", "Ring of Cutting Wind"}, {2, "灯火の雨", "Rain of Lanterns"}},
    .frames = {"./media/ein1.png", "./media/ein2.png", "./media/ein3.png", "./media/ein2.png"},
    .entry = EIN_ENTRY,
    .sequence = {.steps = STANDARD_STEPS, .openingScene = 1, .closingScene = 3},
};
