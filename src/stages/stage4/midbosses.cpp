// Stage 4's two mid-bosses: one phase each, then a short break with no glide and no explosion, only
// the sound. The first turns a spiral of aimed fans under a fan of lasers pointing down; the second
// throws eight-way aimed wheels, two bending fans and a star of turning lasers.
#include "assets/assets.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage4/stage4.h"

// The 21-frame break that ends mid-boss b's fight with the record emptied and the stage clock moved
// on. A time-out leaves it at -1.
void midBossBreak(int b) {
    BossRecord &boss = Boss[b];
    if (breakTimer == 0 && boss.hp <= 0)
        dropItems(b, lastHitShot);
    if (boss.hp <= 0)
        boss.hp = 1;
    boss.fightState = FIGHT_BREAK;
    clearForPhase();
    // Past phase 1 from the second break frame on, whatever its hit points say.
    bossPhase += 1;
    if (boss.hp <= 1 && !isSoundPlaying(se.bossExplosion))
        playSound(se.bossExplosion, PLAY_BACK, 1);
    if (breakTimer == 20) {
        stageClock += 1;
        boss.hp = 0;
        boss.clock = 1;
        breakTimer = 0;
        boss.fightState = FIGHT_OPEN;
        PatternClock[b].frame = 0;
        bossPhase = 0;
    }
    breakTimer += 1; // left at 1: the stage's next step clears it
}

void fanSpiral() {
    PatternClockRecord &pc = PatternClock[BOSS_MID_FIRST];
    const BossRecord &boss = Boss[BOSS_MID_FIRST];
    pc.running = 1;
    const int f = pc.frame;

    if (f <= 120 && f % 2 == 0) {
        // Every volley turns 18 degrees further from the aim: a full turn every 40 frames.
        const double d = (f / 2) * PI_10;
        static const int offsets[5] = {-60, -30, 0, 30, 60};
        for (int o : offsets) {
            const double x = boss.x + o, y = boss.y - 10;
            for (int i = 0; i <= 4; ++i) {
                fireBullet({.x = x,
                            .y = y,
                            .angle = aimAtPlayer(x, y) + d,
                            .speed = 5 - 0.5 * i,
                            .kind = KIND_BALL,
                            .colour = COLOUR_RED,
                            .minAge = 4,
                            .additive = 1,
                            .mode = 1});
                playShotSound();
            }
        }
        playShotSound();
        const double x = boss.x, y = boss.y - 30;
        fireBullet({.x = x,
                    .y = y,
                    .angle = aimAtPlayer(x, y) + d,
                    .speed = 6,
                    .kind = KIND_HUGE_BALL,
                    .colour = COLOUR_RED,
                    .minAge = 4,
                    .additive = 1,
                    .mode = 1});
    }
    if (f == 100) {
        // Seven beams from either side of her, each within 36 degrees of straight down.
        for (int j = 0; j <= 6; ++j)
            fireLaser({.x = boss.x + (j % 2 == 0 ? 20 : -20),
                       .y = boss.y,
                       .length = 600,
                       .angle = randomUpTo(10000) * 1.2566368 / 10000 - PI_5 + UP,
                       .turnRate = 0,
                       .warnFrames = 100,
                       .endFrame = 200,
                       .style = 0});
    }
    ageLiveBullets();
    if (pc.frame > 200)
        pc.frame = 0;
}

void laserStar() {
    PatternClockRecord &pc = PatternClock[BOSS_MID_SECOND];
    const BossRecord &boss = Boss[BOSS_MID_SECOND];
    pc.running = 1;
    const int f = pc.frame;
    const double x = boss.x, y = boss.y;

    if (f % 80 == 0) {
        for (int i = 0; i <= 7; ++i) {
            fireBullet({.x = x,
                        .y = y,
                        .angle = aimAtPlayer(x, y) + i * PI_4,
                        .speed = 3,
                        .kind = KIND_BALL,
                        .colour = COLOUR_GREY,
                        .minAge = 0,
                        .additive = 0,
                        .mode = 9});
            playShotSound();
        }
    }
    if (f % 10 == 0) {
        // The two fans part from the aim by 15 degrees more every 100 frames, in opposite senses.
        const double t = (f / 100) * PI / 12;
        for (int i = 0; i <= 7; ++i) {
            fireBullet({.x = x,
                        .y = y,
                        .angle = aimAtPlayer(x, y) + i * PI_4 - t,
                        .speed = 3,
                        .kind = KIND_LARGE_OVAL,
                        .colour = COLOUR_BLUE,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 0});
            playShotSound();
        }
        for (int i = 0; i <= 7; ++i) {
            fireBullet({.x = x,
                        .y = y,
                        .angle = aimAtPlayer(x, y) + i * PI_4 + t,
                        .speed = 3,
                        .kind = KIND_LARGE_OVAL,
                        .colour = COLOUR_VIOLET,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 0});
            playShotSound();
        }
    }
    if (f % 40 == 0) {
        // A six-pointed star at a random turn; one star turns one way, the next the other.
        const int r = randomUpTo(100);
        const double turn = f % 80 == 0 ? -0.020943946666666668 : 0.020943946666666668;
        for (int j = 0; j <= 5; ++j)
            fireLaser({.x = x,
                       .y = y,
                       .length = 500,
                       .angle = r + j * PI_3,
                       .turnRate = turn,
                       .warnFrames = 100,
                       .endFrame = 200,
                       .style = 1});
    }
    // The warning lines settle 20 frames before the beams fire.
    for (int k = 0; k <= 50; ++k)
        if (Laser[k].state == LASER_LIVE && Laser[k].frame == Laser[k].warnFrames - 20)
            Laser[k].turnRate = 0;
    // The fans bend by 60 degrees at ages 40, 80 and 120, each the way it parted.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.age <= 150 && b.age % 40 == 0) {
            if (b.colour == COLOUR_BLUE)
                b.angle += PI_3;
            else if (b.colour == COLOUR_VIOLET)
                b.angle -= PI_3;
        }
    }
}

// ---------------------------------------------------------------- the guardians, as the game knows them

// They arrive mid-stage (no conversation, no music of their own: they fight to the stage's track),
// are fought beside Shu's record, and while one is up the beam passes Shu's record by.
constinit const BossDefinition firstMidBoss = {
    .key = "mid1",
    .name = "鉄の番兵",
    .english = "Iron Sentinel",
    .row = {.record = BOSS_MID_FIRST,
            .x = 230,
            .y = -50,
            .drawX = 200,
            .drawY = -80,
            .width = 30,
            .maxHp = 1000,
            .phases = 1,
            .phaseHp = {0},
            .phaseTime = {30},
            .phaseBonus = {300000},
            .pattern = {fanSpiral},
            .breakStep = midBossBreak,
            .stage = 4,
            .dropIn = 1.5,
            .gaugeStep = 10,
            .track = STAGE4_TRACK},
    .phase = {{10, "鉄の羽", "Iron Wings"}},
    .frames = {"./media/rutxinu.png", "./media/rutxinu.png", "./media/rutxinu.png", "./media/rutxinu.png"},
    .side = 1,
    .shields = 1,
    .entry = FIRST_MID_BOSS_ENTRY,
};

constinit const BossDefinition secondMidBoss = {
    .key = "mid2",
    .name = "鉛の番兵",
    .english = "Lead Sentinel",
    .row = {.record = BOSS_MID_SECOND,
            .x = 230,
            .y = -50,
            .drawX = 200,
            .drawY = -80,
            .width = 30,
            .maxHp = 1200,
            .phases = 1,
            .phaseHp = {0},
            .phaseTime = {30},
            .phaseBonus = {300000},
            .pattern = {laserStar},
            .breakStep = midBossBreak,
            .stage = 4,
            .dropIn = 1.5,
            .gaugeStep = 10,
            .track = STAGE4_TRACK},
    .phase = {{11, "鉛の雨", "Leaden Rain"}},
    .frames = {"./media/visishy.png", "./media/visishy.png", "./media/visishy.png", "./media/visishy.png"},
    .side = 1,
    .shields = 1,
    .entry = SECOND_MID_BOSS_ENTRY,
};
