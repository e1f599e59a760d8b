// Shu, the boss of stage 4: crossing streams and rings while she glides between random points, a
// curtain of rising rings while she sweeps side to side, rings of swords that rebound from the side
// walls, and a large light orb that rides on her while she swoops at the witch.
#include "assets/assets.h"
#include "core/angles.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage4/stage4.h"

#include <cmath>

// One cycle runs from f 1 to 300, and each attack is a window on that clock, so windows overlap
// freely: blue rings and fast pairs share f 150 to 175. No window takes in f 0, so the cycle plays
// the same whether it is entered at 0 or 1. The count is only read and reset here, not raised.
void shuCrossfire() {
    PatternClockRecord &pc = PatternClock[BOSS_SHU];
    BossRecord &shu = Boss[BOSS_SHU];
    pc.running = 1;
    const int f = pc.frame;

    if (f >= 1 && f <= 19)
        spawnChargeEffect(BOSS_SHU);
    if (f >= 20 && f <= 75 && f % 5 == 0) {
        // The stream's source walks 7.5 degrees round a point left of her, and its direction turns
        // with it.
        playShotSound();
        const int q = f / 5;
        // Sine on x and minus cosine on y measure d clockwise from straight up. At f 20, q is 4
        // and d is 14 steps, 105 degrees, which puts the source about 18 right of and 16 below
        // shu.x, shu.y. The direction runs seven steps behind d, at 52.5 degrees.
        const double d = (q + 10) * 0.13089966666666666;
        const double x = shu.x - 40 + 60 * std::sin(d), y = shu.y - 60 * std::cos(d);
        // Eight bullets share one line at speeds from 4 down to 1.2, so each volley stretches into
        // a streak as it travels.
        for (int i = 0; i <= 7; ++i)
            fireAged({.x = x,
                      .y = y,
                      .angle = (q + 3) * 0.13089966666666666,
                      .speed = 4 - 0.4 * i,
                      .kind = KIND_FLAME,
                      .colour = COLOUR_GREY,
                      .minAge = 4,
                      .additive = 0});
    }
    if (f % 5 == 0 && ((f >= 80 && f <= 185) || (f >= 260 && f <= 300))) {
        playShotSound();
        // The ring's centre is scattered up to 50 either side of her on both axes, and the aim is
        // taken from that centre, so bullet 0 heads for the player wherever the ring opens.
        const int m = static_cast<int>(randomUpTo(100) + shu.x - 50);
        const int l = static_cast<int>(randomUpTo(100) + shu.y - 50);
        const double aim = aimAtPlayer(m, l);
        for (int i = 0; i <= 29; ++i)
            fireBullet({.x = double(m),
                        .y = double(l),
                        .angle = aim + i * TWO_PI_30,
                        .speed = 2.5,
                        .kind = KIND_ROUND,
                        .colour = COLOUR_BLUE,
                        .minAge = 4,
                        .additive = 0});
    }
    // The four skipped frames make the gaps: volleys run 150 to 175, 190 to 215 and 230 to 250.
    // The frames that retake the aim, below, must stay the first of each run.
    if (f >= 150 && f <= 250 && f % 5 == 0 && f != 180 && f != 185 && f != 220 && f != 225) {
        // Three bursts of fast pairs, each along the aims taken at its first volley.
        playShotSound();
        const double lx = shu.x - 50, rx = shu.x + 50, y = shu.y + 10;
        if (f == 150 || f == 190 || f == 230) {
            // The aims have to outlast this call, so they are parked in two bullet records,
            // whatever bullets those hold. Anything else writing aimScratch in records 1 or 3
            // during a burst would swing the rest of it.
            EnemyBullet[1].aimScratch = aimAtPlayer(lx, y);
            EnemyBullet[3].aimScratch = aimAtPlayer(rx, y);
        }
        fireBullet({.x = lx,
                    .y = y,
                    .angle = EnemyBullet[1].aimScratch,
                    .speed = 6,
                    .kind = KIND_FLAME,
                    .colour = COLOUR_GREY,
                    .state = BULLET_APPEARING,
                    .minAge = 4,
                    .additive = 0});
        fireBullet({.x = rx,
                    .y = y,
                    .angle = EnemyBullet[3].aimScratch,
                    .speed = 6,
                    .kind = KIND_FLAME,
                    .colour = COLOUR_GREY,
                    .state = BULLET_APPEARING,
                    .minAge = 4,
                    .additive = 0});
    }
    if (f == 80 || f == 120 || f == 250) {
        // The step count goes back to 0 with each new goal, before the block below raises it, so
        // the first move of a glide is made at step 1. Goals fall within x 50 to 400 and y 30 to
        // 130.
        shu.moveStep = 0;
        shu.moveAnchorX = randomUpTo(350) + 50;
        shu.moveAnchorY = randomUpTo(100) + 30;
    }
    if ((f >= 80 && f <= 100) || (f >= 120 && f <= 140) || (f >= 250 && f <= 270)) {
        // Counted outside the box test, so the step keeps pace with the clock even on frames when
        // she is held still.
        shu.moveStep += 1;
        // A goal past x 320 carries her out of the box, and she moves no more this phase.
        if (shu.drawX >= 50 && shu.drawX <= 320 && shu.drawY >= 30 && shu.drawY <= 280)
            moveBossEased(BOSS_SHU, 600);
    }
    if (pc.frame >= 300)
        pc.frame = 0;
}

// The bullets' mode carries the state between frames: 1 is a ring bullet rising and braking, 2 one
// that has halted, 5 and 6 the aimed flames. The firing blocks only set the starting mode; the
// loop at the end does the rest, so a new kind of bullet here needs a mode that the loop does not
// already act on.
void shuCurtain() {
    PatternClockRecord &pc = PatternClock[BOSS_SHU];
    BossRecord &shu = Boss[BOSS_SHU];
    pc.running = 1;
    const int f = pc.frame;

    if (f % 5 == 0 && f < 200) {
        // A ring of radius r round a point right of her; past forty bullets the places repeat.
        playShotSound();
        const int r = 25 * (f / 5);
        // At f 20 the radius is 100 and 60 bullets are fired, the last 20 on top of the first 20.
        // By f 195 it is 235 bullets at radius 975. They all head straight up rather than
        // outwards, so the ring keeps its shape as it climbs.
        for (int i = 0; i <= f + 39; ++i) {
            const double th = i * PI_20;
            fireBullet({.x = shu.x + 25 + r * std::sin(th),
                        .y = shu.y - r * std::cos(th),
                        .angle = -DOWN,
                        .speed = 3,
                        .kind = KIND_RING,
                        .colour = COLOUR_BLUE,
                        .minAge = 200,
                        .additive = 1,
                        .mode = 1});
        }
    }
    if (f >= 81 && f <= 99)
        spawnChargeEffect(BOSS_SHU);
    if (f % 5 == 0 && ((f >= 100 && f <= 180) || (f >= 300 && f <= 399))) {
        playShotSound();
        const double x = shu.x + 25, y = shu.y;
        const double aim = aimAtPlayer(x, y);
        for (int i = 0; i <= 19; ++i)
            fireBullet({.x = x,
                        .y = y,
                        .angle = aim + i * PI_10,
                        .speed = 1.5,
                        .kind = KIND_FLAME,
                        .colour = COLOUR_RED,
                        .minAge = 0,
                        .additive = 0,
                        .mode = i % 2 == 0 ? 5 : 6});
    }
    if (f == 100 || f == 300) {
        shu.moveAnchorX = f == 100 ? 20 : 360;
        shu.moveAnchorY = 100;
        // The step starts at 1 and is first raised a frame later, so the move at f 100 uses step 1
        // and the one at f 179 step 80. The second sweep gets as far as step 100.
        shu.moveStep = 1;
    }
    if ((f >= 101 && f <= 179) || (f >= 301 && f <= 399))
        shu.moveStep += 1;
    if ((f >= 100 && f <= 179) || (f >= 300 && f <= 399))
        moveBossEased(BOSS_SHU, 1200);

    // Every record, free ones too. The ring bullets rise, brake, fall back, and halt turned a tenth
    // of a radian; from f 201 they drift off along that line, and from f 301 they wander.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.mode == 1) {
            // From speed 3 this takes about 51 frames to pass -2. The negative speed is what
            // brings the bullet back down without touching its angle.
            b.speed -= 0.1;
            if (b.speed < -2) {
                b.mode = 2;
                b.speed = 0;
                b.angle += 0.1;
            }
        }
        if ((b.mode == 5 || b.mode == 6) && b.age > 140)
            b.colour = COLOUR_GREY;
        // This goes by the pattern's clock and not the bullet's age, so rings that halted at
        // different times set off together. One that halts after f 200 has just been given mode 2
        // above and starts in the same frame. Over f 201 to 400 the gain comes to about 2.
        if (b.mode == 2 && f > 200) {
            if (f > 300)
                b.angle += (randomUpTo(1) - 0.5) * 0.1;
            b.speed += 0.01;
        }
    }
    if (pc.frame >= 400)
        pc.frame = 0;
}

// She holds still in this pattern, and the clock is not wrapped: every volley is picked by
// remainder, so it can run on. Mode separates the bullets that rebound, the swords at 3, from the
// ring and the sparks at 0, which pass the walls.
void shuSwords() {
    PatternClockRecord &pc = PatternClock[BOSS_SHU];
    const BossRecord &shu = Boss[BOSS_SHU];
    pc.running = 1;
    const int f = pc.frame;

    if (f % 80 == 0) {
        playShotSound();
        for (int i = 0; i <= 29; ++i)
            fireBullet({.x = shu.x,
                        .y = shu.y,
                        .angle = i * TWO_PI_30,
                        .speed = 3,
                        .kind = KIND_SWORD,
                        .colour = COLOUR_RED,
                        .minAge = 20,
                        .additive = 0,
                        .mode = 3});
    }
    if (f % 20 == 0) {
        // The ten-way ring turns 60 degrees a volley.
        playShotSound();
        // Ten bullets stand 36 degrees apart, so a 60 degree turn shows as a shift of 24, then 12,
        // then none: the ring's directions repeat every third volley.
        for (int i = 0; i <= 9; ++i)
            fireBullet({.x = shu.x,
                        .y = shu.y,
                        .angle = (f / 20) * PI / 3 + i * PI_5,
                        .speed = 2,
                        .kind = KIND_BALL,
                        .colour = COLOUR_CYAN,
                        .state = BULLET_APPEARING,
                        .minAge = 20,
                        .additive = 0,
                        .mode = 0});
    }
    for (int k = 0; k < ENEMY_BULLET_COUNT; ++k) {
        EnemyBulletRecord &b = EnemyBullet[k];
        // Appearing bullets age here too, unlike in the curtain and the orb pattern, because the
        // ring and the sparks are fired in that state.
        if (b.state == BULLET_APPEARING || b.state == BULLET_LIVE)
            b.age += 1;
        // A sword at a side wall turns back, put just inside, a little faster each time.
        const bool atWall = (b.x >= 0 && b.x <= 5) || (b.x >= 435 && b.x <= 440);
        if (b.state == BULLET_LIVE && b.mode > 0 && atWall) {
            // Taking the angle from PI reverses the sideways part and keeps the vertical: 12
            // degrees becomes 168. The new x of 10 or 425 lies outside both wall bands, otherwise
            // the next frame could turn the sword straight back.
            b.angle = PI - b.angle;
            if (b.x <= 5)
                b.x = 10;
            if (b.x >= 435)
                b.x = 425;
            b.speed += 0.1;
            playSound(se.metal, PLAY_BACK, 1);
            // Read after the sword is moved, so the sparks start from inside the wall. Their mode
            // 0 keeps them from rebounding and throwing sparks of their own. The 64 angle steps
            // make one full circle.
            const double x = b.x, y = b.y;
            for (int s = 0; s < 3; ++s) {
                const double speed = 0.5 + 0.1 * randomUpTo(10);
                fireBullet({.x = x,
                            .y = y,
                            .angle = randomUpTo(64) * 0.09817475,
                            .speed = speed,
                            .kind = KIND_PELLET,
                            .colour = COLOUR_ORANGE,
                            .state = BULLET_APPEARING,
                            .minAge = 20,
                            .additive = 0,
                            .mode = 0});
            }
        }
    }
}

// The orb is a motionless bullet of mode 1 that the loop pins to her, so her swoop is what moves
// it. The move comes before the loop, which lets the orb take her position as it stands after this
// frame's step.
void shuLightOrb() {
    PatternClockRecord &pc = PatternClock[BOSS_SHU];
    BossRecord &shu = Boss[BOSS_SHU];
    pc.running = 1;
    const int f = pc.frame;

    if (f == 0) {
        // The cycle restarts at 1, so there is only ever this one orb.
        playShotSound();
        fireBullet({.x = shu.x,
                    .y = shu.y,
                    .angle = aimAtPlayer(shu.x, shu.y),
                    .speed = 0,
                    .kind = KIND_GREAT_LIGHT,
                    .colour = COLOUR_RED,
                    .state = BULLET_PERSISTENT,
                    .minAge = 99999,
                    .additive = 1,
                    .mode = 1});
    }
    // The goal is set a frame after the orb is fired, and f 0 makes no move, since the anchor
    // could still be an earlier pattern's.
    if (f == 1) {
        shu.moveAnchorX = Player.x;
        shu.moveAnchorY = Player.y;
        shu.moveStep = 0;
    }
    if (f >= 1) {
        // Each cycle she swoops on where the witch was when it began.
        shu.moveStep += 1;
        moveBossEased(BOSS_SHU, 2000);
    }
    // Multiples of 4 between 21 and 139 run from 24 to 136: 29 bursts of three, 87 sparks a cycle.
    const bool burst = f % 4 == 0 && f >= 21 && f <= 139;
    for (int k = 0; k < ENEMY_BULLET_COUNT; ++k) {
        EnemyBulletRecord &b = EnemyBullet[k];
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.mode == 1) {
            b.x = shu.x;
            b.y = shu.y;
        }
        // The curtain's ring bullets use mode 1 as well; the persistent state is what picks out
        // the orb as the source of sparks.
        if (burst && b.mode == 1 && b.state == BULLET_PERSISTENT) {
            playShotSound();
            const double x = b.x, y = b.y;
            for (int s = 0; s < 3; ++s) {
                const int colour = randomUpTo(8);
                const double tenths = 0.1 * randomUpTo(10);
                // Speeds run from 1 to 4. The angle spans two full turns, from minus to plus
                // TWO_PI, so every direction is covered twice and none is favoured. Mode 0 leaves
                // the sparks free of the pinning above.
                const double speed = tenths + randomUpTo(2) + 1;
                const double angle = randomUpTo(10000) * FOUR_PI / 10000 - TWO_PI;
                fireBullet({.x = x,
                            .y = y,
                            .angle = angle,
                            .speed = speed,
                            .kind = KIND_SMALL_GLOW,
                            .colour = colour,
                            .minAge = 0,
                            .additive = 1,
                            .mode = 0});
            }
        }
    }
    // Frame 141 still plays before the reset, and the next cycle takes a fresh goal at f 1.
    if (pc.frame > 140)
        pc.frame = 0;
}

// ---------------------------------------------------------------- Shu, as the game knows her

constinit const BossDefinition shuBoss = {
    .key = "shu",
    .name = "シュー",
    .english = "Shu",
    .row = {.record = BOSS_SHU,
            .x = 300,
            .y = -30,
            .drawX = 250,
            .drawY = -80,
            .width = 40,
            .maxHp = 3700,
            .phases = 4,
            .phaseHp = {2900, 1900, 700, 1},
            .phaseTime = {30, 50, 30, 99},
            .phaseBonus = {400000, 400000, 300000, 500000},
            .pattern = {shuCrossfire, shuCurtain, shuSwords, shuLightOrb},
            .breakRule = {.goalX = 200, .goalY = 60, .hpFloor = 1, .clockAtEnd = 1},
            .stage = 4,
            .gaugeStep = 50,
            .introScene = 11},
    .phase = {{12, "蒼の格子", "Blue Lattice"},
              {13, "渦巻く刃", "Whirling Blades"},
              {14, "沈む太陽", "Sinking Sun"},
              {15, "千の針", "A Thousand Needles"}},
    .frames = {"./media/shu2.png", "./media/shu2.png", "./media/shu2.png", "./media/shu2.png"},
    .entry = SHU_ENTRY,
    .sequence = {.steps = STANDARD_STEPS, .openingScene = 10, .closingScene = 12},
};
