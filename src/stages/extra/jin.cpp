// Jin, the first keeper of the shrine: crossing streams, a curtain, lightning seeds and a cascade.
// Her breaks are her own: she flies out through the top and sinks back in, and shots still reach
// her while she is away. Her last break ends in the warp, not in an explosion.
#include <cmath>

#include "assets/assets.h"
#include "core/angles.h"
#include "core/bosses.h"
#include "core/visuals.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/extra/extra.h"
#include "stages/stage.h"

namespace {

// Runs Jin's four attack phases and the breaks between them; jinBoss hands the patterns and
// jinBreak to the shared boss code. Each pattern takes its frame f from openPhase, fires what
// falls in that frame's windows, passes over the whole bullet pool to age and steer, and rewinds
// pc.frame so the attack repeats. Mode tells the passes which bullets to steer, and its values
// mean different things from phase to phase, which works because the break clears the field in
// between. jinBreak and jinVortex both work from breakTimer.
BossRecord &jin() { return Boss[BOSS_JIN]; }

// Her two muzzles, either side of her centre.
double leftX() { return jin().x - 45; }
double rightX() { return jin().x + 45; }
double muzzleY() { return jin().y + 20; }

} // namespace

void jinBreak(int) {
    BossRecord &b = jin();
    const int p = bossPhase;
    const int t = breakTimer;
    // The first break frame settles the phase: its bonus is stored for display, and items drop
    // only if her hp was brought down to the phase's threshold, not if the phase ended with more
    // left.
    if (t == 0) {
        b.bonusShown = b.phaseBonus[p];
        b.clock = 1;
        if (b.hp <= b.phaseHp[p])
            dropItems(BOSS_JIN, lastHitShot);
    }
    // The last phase's threshold is 1, so when she is beaten there she skips the flight, keeps her
    // place and gets the vortex below.
    if (b.hp <= 0) {
        b.hp = 0;
    } else if (b.hp > 2) {
        // Out through the top in 41 frames, then down again to her place, wherever she stood.
        if (t <= 40) {
            // The drawn position and the one used for aiming and muzzles are separate fields. Each
            // move changes both, or her sprite would part from her shots.
            b.drawY -= 10;
            b.y -= 10;
        }
        // These are absolute values, so any sideways drift from the phase ends here. The 99 steps
        // from t = 101 to 199 then bring y from -68 to 130 and drawY from -198 to 0.
        if (t == 100) {
            b.drawX = 70;
            b.drawY = -198;
            b.x = 220;
            b.y = -68;
        }
        if (t > 100) {
            b.drawY += 2;
            b.y += 2;
        }
    }
    // fightState stays open: the witch's shots keep counting through the break.
    clearForPhase();
    if (b.hp <= 1)
        jinVortex();
    breakTimer += 1;
    // The timer has already moved on, so the next phase opens in the call that began with t = 199,
    // after the last step down.
    if (breakTimer == 200)
        openNextPhase(BOSS_JIN, 4, true);
}

void jinVortex() {
    const int t = breakTimer;
    if (!isSoundPlaying(se.warp) && t == 50)
        playSound(se.warp, PLAY_BACK);
    if (t == 1)
        playSound(se.bossExplosion, PLAY_BACK);
    addOverlay({.kind = OVERLAY_VORTEX, .t = t});
}

// ---------------------------------------------------------------- phase 1

void jinCrosses() {
    // One cycle is turning crosses with a widening wedge, then rings from alternate muzzles, a
    // charge, and the heavy blossoms. f is a copy, so rewinding pc.frame at the end does not
    // disturb the call in progress.
    auto [pc, b, f] = openPhase(BOSS_JIN);

    if (f < 120 && f % 8 == 0) {
        playShotSound();
        // The sine's argument reaches just 0.147 at f = 112, where the curve is almost straight,
        // so s grows by about 0.21 radians a volley to about 2.9. The sign d makes the two crosses
        // turn opposite ways.
        const double s = 20 * std::sin(f * PI_300 * 0.125);
        for (int d = -1; d <= 1; d += 2) {
            const double mx = d < 0 ? leftX() : rightX();
            for (int k = 0; k <= 3; ++k)
                fireExtra({.x = mx,
                           .y = muzzleY(),
                           .angle = k * DOWN + d * s,
                           .speed = 6,
                           .kind = KIND_BALL,
                           .colour = COLOUR_BLUE});
        }
    }
    if (f >= 64 && f <= 120 && f % 8 == 0) {
        playShotSound();
        // n goes from 0 to 7, so the wedge grows from 1 shot to 15, reaching 0.7 radians either
        // side. Its aim is taken once, at f = 64, so it opens around where the player stood then.
        const int n = (f - 64) / 8;
        if (f == 64)
            savedAim() = aimAtPlayer(b.x, b.y);
        for (int i = -n; i <= n; ++i)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = savedAim() + i * 0.1,
                       .speed = 5,
                       .kind = KIND_BALL,
                       .colour = COLOUR_RED,
                       .mode = 2});
    }
    if (f >= 170 && f <= 350 && (f % 8 == 0 || f % 8 == 4)) {
        playShotSound();
        const double mx = f % 8 == 0 ? rightX() : leftX();
        const double aim = aimAtPlayer(mx, muzzleY());
        // Whole-number division raises the speed by 0.1 every 16 frames: 6.2 at the first ring, f
        // = 172, and 7.3 at the last, f = 348.
        const double speed = 6 + 0.1 * ((f - 140) / 16);
        for (int k = 0; k <= 19; ++k)
            fireExtra({.x = mx,
                       .y = muzzleY(),
                       .angle = aim + k * PI_10,
                       .speed = speed,
                       .kind = KIND_BALL,
                       .colour = COLOUR_RED,
                       .mode = 2});
    }
    if (f > 350 && f < 400)
        spawnChargeEffect(BOSS_JIN);
    if (f >= 400 && f <= 600 && (f % 32 == 0 || f % 32 == 16)) {
        playSound(se.drum, PLAY_BACK);
        // 400 leaves 16 when divided by 32, so the left muzzle starts; the sides then swap every
        // 16 frames until 592.
        const double mx = f % 32 == 0 ? rightX() : leftX();
        const double aim = aimAtPlayer(mx, muzzleY());
        for (int k = -1; k <= 1; ++k)
            fireExtra({.x = mx,
                       .y = muzzleY(),
                       .angle = aim + k * 0.0785398,
                       .speed = 5,
                       .kind = KIND_BLOSSOM,
                       .colour = COLOUR_RED,
                       .mode = 3});
    }
    // The heavy shots leave a trail of small ones flying back the way they came.
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &r = EnemyBullet[i];
        if (r.state == BULLET_LIVE)
            r.age += 1;
        // Mode 3 marks the blossoms. The drops they shed get mode 0, so the trail does not breed
        // further trails.
        if (r.mode == 3 && r.state == BULLET_LIVE && f % 4 == 0) {
            playShotSound();
            fireExtra({.x = r.x,
                       .y = r.y,
                       .angle = r.angle + PI,
                       .speed = 3,
                       .kind = KIND_DROP,
                       .colour = COLOUR_RED});
        }
    }
    if (pc.frame > 660)
        pc.frame = 0;
}

// ---------------------------------------------------------------- phase 2

void jinStorm() {
    auto [pc, b, f] = openPhase(BOSS_JIN);

    if (f >= 1 && f < 50)
        spawnChargeEffect(BOSS_JIN);
    if (f >= 50 && f < 200) {
        playShotSound();
        for (int n = 0; n < 8; ++n) {
            const double x = b.x + randomUpTo(90) - 45;
            // The first curtain frame aims each shot from where it starts; later frames all fly
            // along the last of those aims.
            if (f == 50)
                savedAim() = aimAtPlayer(x, b.y);
            fireExtra({.x = x,
                       .y = b.y,
                       .angle = savedAim(),
                       .speed = 10,
                       .kind = KIND_BIG_BALL,
                       .colour = COLOUR_RED,
                       .additive = 1,
                       .mode = 1});
        }
    }
    if (f >= 50 && f <= 200 && f % 4 == 0) {
        playShotSound();
        // f / 4 is a whole number of radians, so each ring is turned one radian, 57 degrees, from
        // the last. Against the 36 degree spacing that shows as a shift of about 21 degrees.
        for (int k = 0; k <= 9; ++k)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = k * PI_5 + f / 4,
                       .speed = 4,
                       .kind = KIND_BALL,
                       .colour = COLOUR_RED,
                       .mode = 2});
    }
    if (f >= 220 && f <= 400 && f % 4 == 0) {
        playShotSound();
        for (int side = 0; side < 2; ++side) {
            const double mx = side == 0 ? leftX() : rightX();
            const double aim = aimAtPlayer(mx, muzzleY());
            // Sixty steps of pi/30 close the ring, so the two muzzles together send 120 pellets a
            // volley.
            for (int k = 0; k <= 59; ++k)
                fireExtra({.x = mx,
                           .y = muzzleY(),
                           .angle = aim + k * 0.10471973333333334,
                           .speed = 5,
                           .kind = KIND_PELLET,
                           .colour = COLOUR_RED,
                           .mode = 1});
        }
    }
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &r = EnemyBullet[i];
        if (r.state == BULLET_LIVE)
            r.age += 1;
        // The curtain and the pellets share mode 1, so both drop to speed 2 past age 50, from 10
        // and from 5. The rings in mode 2 keep their speed of 4.
        if (r.mode == 1 && r.state == BULLET_LIVE && r.age > 50)
            r.speed = 2;
    }
    if (pc.frame > 450)
        pc.frame = 0;
}

// ---------------------------------------------------------------- phase 3

void jinThunder() {
    auto [pc, b, f] = openPhase(BOSS_JIN);

    if (f >= 1 && f <= 49)
        spawnChargeEffect(BOSS_JIN);
    if (f == 50) {
        playShotSound();
        for (int n = 0; n < 10; ++n) {
            const double x = b.x + randomUpTo(90) - 45;
            const double speed = 3 + 0.1 * randomUpTo(50);
            // Picks from the half circle centred on the aim: a draw of 0 lies a quarter turn to
            // one side, 5000 on the aim, 10000 a quarter turn to the other.
            const double a = aimAtPlayer(x, b.y) + randomUpTo(10000) * PI / 10000 - DOWN;
            fireExtra({.x = x,
                       .y = b.y,
                       .angle = a,
                       .speed = speed,
                       .kind = KIND_BALL,
                       .colour = COLOUR_WHITE,
                       .state = BULLET_PERSISTENT,
                       .mode = 1});
        }
    } else {
        if (f >= 80 && f <= 240 && f % 4 == 0) {
            // Two wings that leave a lane around the aim.
            playShotSound();
            double aim = aimAtPlayer(leftX(), muzzleY());
            // Twelve shots from 0.3 to 1.4 radians off the aim. This wing adds the angle and the
            // right one subtracts it, so above the player they open outwards.
            for (int k = 3; k <= 14; ++k)
                fireExtra({.x = leftX(),
                           .y = muzzleY(),
                           .angle = aim + k * 0.1,
                           .speed = 8,
                           .kind = KIND_OVAL,
                           .colour = COLOUR_WHITE});
            playShotSound();
            aim = aimAtPlayer(rightX(), muzzleY());
            for (int k = 3; k <= 14; ++k)
                fireExtra({.x = rightX(),
                           .y = muzzleY(),
                           .angle = aim - k * 0.1,
                           .speed = 8,
                           .kind = KIND_OVAL,
                           .colour = COLOUR_WHITE});
        }
        if (f >= 181 && f <= 199)
            spawnChargeEffect(BOSS_JIN);
        if (f == 200) {
            playShotSound();
            // These start live at speed 6 and lose 0.05 a frame, so they stop about 120 frames
            // later, after the cycle has been rewound. That is why the loop below steers by each
            // bullet's own state and age, not by f.
            for (int k = 0; k <= 29; ++k)
                fireExtra({.x = b.x,
                           .y = b.y,
                           .angle = k * TWO_PI_30,
                           .speed = 6,
                           .kind = KIND_BALL,
                           .colour = COLOUR_WHITE,
                           .minAge = 300,
                           .mode = 1});
        }
        if (f >= 80 && f <= 140) {
            // Over three cycles the jitter adds up to nothing.
            static const int step[3] = {-1, 3, -2};
            // aux changes only at the rewind, so all 61 moves of a cycle go the same way: from aux
            // 0 she shifts by -61, then +183, then -122, back where she began.
            const int d = step[pc.aux % 3];
            b.x += d;
            b.drawX += d;
        }
    }
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &r = EnemyBullet[i];
        if (r.state == BULLET_PERSISTENT || r.state == BULLET_LIVE)
            r.age += 1;
        if (r.mode != 1)
            continue;
        if (r.state == BULLET_LIVE && r.speed > 0) {
            r.speed -= 0.05;
            if (r.speed <= 0) {
                r.state = BULLET_PERSISTENT;
                r.angle += 0.5;
                playSound(se.lightning, PLAY_BACK);
                // Starting at 70 skips the seeds' long wait and the sound at 65, which has just
                // been played here. The bullet becomes lightning at 71 and is freed at 101, like a
                // seed.
                r.age = 70;
            }
        }
        // This slows a seed by only about 0.5 before age 50; it is the next test that really stops
        // it.
        if (r.state == BULLET_PERSISTENT && r.speed > 0)
            r.speed -= 0.01;
        if (r.state == BULLET_PERSISTENT && r.age > 50) {
            r.angle += 0.5;
            // Also clears the small negative speed that braking in steps of 0.05 can leave on a
            // ring shot.
            r.speed = 0;
        }
        if (r.state == BULLET_PERSISTENT && r.age == 65)
            playSound(se.lightning, PLAY_BACK);
        if (r.state == BULLET_PERSISTENT && r.age > 70) {
            r.kind = KIND_LIGHTNING;
            r.additive = 1;
            r.colour = COLOUR_RED;
        }
        if (r.state == BULLET_PERSISTENT && r.age > 100)
            r.state = BULLET_FREE;
    }
    if (pc.frame > 280) {
        pc.aux += 1;
        pc.frame = 0;
    }
}

// ---------------------------------------------------------------- phase 4

void jinCascade() {
    auto [pc, b, f] = openPhase(BOSS_JIN);

    if (f >= 1 && f <= 49)
        spawnChargeEffect(BOSS_JIN);
    if (f % 2 == 0) {
        // Persistent and never aged: the streams stay in the pool until the break clears them.
        const double c = std::cos(f * PI_200) * PI / 5;
        for (int d = 0; d <= 40; d += 10) {
            playShotSound();
            fireExtra({.x = b.x - 45 - d,
                       .y = b.y,
                       .angle = c + PI_2_3,
                       .speed = 5,
                       .kind = KIND_OVAL,
                       .colour = COLOUR_BLUE,
                       .state = BULLET_PERSISTENT,
                       .mode = 1});
            playShotSound();
            fireExtra({.x = b.x + 45 + d,
                       .y = b.y,
                       .angle = PI_3 - c,
                       .speed = 5,
                       .kind = KIND_OVAL,
                       .colour = COLOUR_BLUE,
                       .state = BULLET_PERSISTENT,
                       .mode = 1});
        }
    }
    if (f % 16 == 0) {
        playShotSound();
        for (int side = 0; side < 2; ++side) {
            const double mx = side == 0 ? leftX() : rightX();
            // Ten shots 18 degrees apart, from due left over the top to 18 degrees short of due
            // right, so they all start level or upwards.
            for (int k = -5; k <= 4; ++k)
                fireExtra({.x = mx,
                           .y = muzzleY(),
                           .angle = k * PI_10 - DOWN,
                           .speed = 8,
                           .kind = KIND_BALL,
                           .colour = COLOUR_BLUE});
        }
    }
    if (f >= 20 && f <= 200 && (f % 16 == 0 || f % 16 == 8)) {
        playSound(se.drum, PLAY_BACK);
        const double mx = f % 16 == 0 ? rightX() : leftX();
        fireExtra({.x = mx,
                   .y = muzzleY(),
                   .angle = aimAtPlayer(mx, muzzleY()),
                   .speed = 8,
                   .kind = KIND_BALL,
                   .colour = COLOUR_RED});
    }
    if (f >= 220 && f <= 280 && (f % 4 == 0 || f % 4 == 2)) {
        playSound(se.drum, PLAY_BACK);
        const double mx = f % 4 == 0 ? rightX() : leftX();
        const double aim = aimAtPlayer(mx, muzzleY());
        // Skipping k = 0 leaves the aim itself open: the pairs close in on both sides of a player
        // who stands still.
        for (int k = -1; k <= 1; k += 2)
            fireExtra({.x = mx,
                       .y = muzzleY(),
                       .angle = aim + k * 0.2,
                       .speed = 8,
                       .kind = KIND_BALL,
                       .colour = COLOUR_BLUE});
    }
    if (f >= 290 && f <= 360 && (f % 4 == 0 || f % 4 == 2)) {
        playSound(se.drum, PLAY_BACK);
        const double mx = f % 4 == 0 ? rightX() : leftX();
        const double aim = aimAtPlayer(mx, muzzleY());
        // Half-radian steps from -2.5 to +2.0 around the aim, with k = 0 straight at the player.
        for (int k = -5; k <= 4; ++k)
            fireExtra({.x = mx,
                       .y = muzzleY(),
                       .angle = aim + k * 0.5,
                       .speed = 8,
                       .kind = KIND_BALL,
                       .colour = COLOUR_RED});
    }
    // Counts live shots and passes over the persistent streams, whose age therefore stays as it
    // was when they were fired.
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i)
        if (EnemyBullet[i].state == BULLET_LIVE)
            EnemyBullet[i].age += 1;
    // The rewind matches the streams' 400-frame swing: the cosine is back at 1, so the next cycle
    // joins on without a jump.
    if (pc.frame > 400)
        pc.frame = 0;
}

// ---------------------------------------------------------------- Jin, as the game knows her

// She meets an empty field; the stage stopped its music before her set-up.
constinit const BossDefinition jinBoss = {
    .key = "jin",
    .name = "ジン",
    .english = "Jin",
    .row = {.record = BOSS_JIN,
            .x = 220,
            .y = -70,
            .drawX = 70,
            .drawY = -200,
            .width = 50,
            .maxHp = 7500,
            .phases = 4,
            .phaseHp = {6000, 4800, 2300, 1},
            .phaseTime = {50, 50, 50, 50},
            .phaseBonus = {750000, 750000, 750000, 750000},
            .pattern = {jinCrosses, jinStorm, jinThunder, jinCascade},
            .breakStep = jinBreak,
            .stage = EXTRA_STAGE,
            .dropIn = 2,
            .gaugeStep = 100,
            .introScene = 17},
    .phase = {{22, "雷鳴の門", "Gate of Thunder"},
              {23, "狐火の舞", "Dance of Foxfire"},
              {24, "稲妻の檻", "Cage of Lightning"},
              {25, "神鳴り", "Divine Thunder"}},
    .frames = {"./media/jin.png", "./media/jin.png", "./media/jin.png", "./media/jin.png"},
    .side = 1,
    .entry = JIN_ENTRY,
    .sequence = {.steps = jinSteps,
                 .openingScene = 16,
                 .closingScene = 0,
                 .clearFieldAtSetUp = 1,
                 .keepMusicAtSetUp = 1},
};
