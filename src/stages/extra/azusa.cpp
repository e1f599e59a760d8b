// Azusa, the shrine maiden and the last of them: bursts and jumps, a lotus of seeds, a snare of
// rings and beams, and pincer fans that come faster as she weakens. She heals while the witch's
// magic runs, jumps home at each break, and each break ends with the whole field swept.
#include <cmath>

#include "assets/assets.h"
#include "core/angles.h"
#include "core/bosses.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/extra/extra.h"
#include "stages/stage.h"

namespace {

// Hands out the shared record itself, so a write through this reference changes Boss[BOSS_AZUSA]
// for the whole game.
BossRecord &azusa() { return Boss[BOSS_AZUSA]; }
void charge() { spawnChargeEffect(BOSS_AZUSA); }

} // namespace

// A jump, not a glide: all four coordinates change at once. The picture and the body must move
// together, with x = drawX + 37 and y = drawY + 39, the same offsets as the row in azusaBoss.
void azusaGoHome() {
    BossRecord &b = azusa();
    b.drawX = 190;
    b.drawY = 80;
    b.x = 227;
    b.y = 119;
}

// She heals while the witch's magic runs.
void azusaHeal(int) {
    // The test comes before the addition, so hp may overshoot maxHp by up to 6 (7500 becomes 7506)
    // and then stops rising. An hp of 1 is not healed, which leaves the floor set by azusaBreak
    // alone.
    BossRecord &b = azusa();
    if (magicOver == 0 && b.hp > 1 && b.hp <= b.maxHp)
        b.hp += 6;
}

// One call is one frame of the break, and breakTimer is its clock. The bonus and the items hang on
// the frame where it reads 0, so it must be 0 when a break begins. Items drop only if her hp
// really came down to the phase's threshold.
void azusaBreak(int) {
    BossRecord &b = azusa();
    const int p = bossPhase;
    const int t = breakTimer;
    if (t == 0) {
        b.bonusShown = b.phaseBonus[p];
        b.clock = 1;
        if (b.hp <= b.phaseHp[p])
            dropItems(BOSS_AZUSA, lastHitShot);
    }
    // bobBosses passes over a boss whose hp is not above 0, so the floor of 1 keeps her picture
    // shown during the break. It also leaves hp within the explosion test below on every later
    // frame.
    if (b.hp <= 0)
        b.hp = 1;
    b.fightState = FIGHT_BREAK;
    // The jump waits for the second frame, so dropItems has already run while she stood where the
    // phase ended.
    if (t == 1)
        azusaGoHome();
    clearForPhase();
    if (b.hp <= 1)
        bossExplosion(BOSS_AZUSA);
    // The count goes up before the test, so t runs from 0 to 199 and the next phase opens on the
    // 200th call. The field is swept first, so the new phase starts without leftovers.
    breakTimer += 1;
    if (breakTimer == 200) {
        // Everything goes, crystals not yet collected included.
        clearPlayfield();
        openNextPhase(BOSS_AZUSA, 4, true);
    }
}

// ---------------------------------------------------------------- phase 1

void azusaBlink() {
    // f chooses what is fired, and the mode given to each bullet chooses how the loop at the end
    // steers it: 2 slows into 3, 4 slows into 5, 6 and 7 curve apart. Mode numbers belong to their
    // phase; the same number means something else in the other patterns.
    auto [pc, b, f] = openPhase(BOSS_AZUSA);
    if (f == 0)
        savedAim() = 0;

    if (f >= 1 && f <= 29)
        charge();
    // Frame 0 counts too, so this gives 26 bursts of ten.
    if (f <= 50 && f % 2 == 0) {
        playShotSound();
        for (int n = 0; n < 10; ++n) {
            // Speed is drawn before angle. Swapping the two lines would hand each random number to
            // the other use and change the burst.
            const double speed = 2 + 0.1 * randomUpTo(50);
            // The range is two whole turns, from -2 pi to 2 pi, so every direction is covered
            // evenly.
            const double a = randomUpTo(10000) * FOUR_PI / 10000 - TWO_PI;
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = a,
                       .speed = speed,
                       .kind = KIND_EGG,
                       .colour = COLOUR_RED,
                       .mode = 2});
        }
    }
    if (f >= 21 && f <= 49)
        charge();
    if (f == 50 || f == 100 || f == 150) {
        // The target is drawn even when she stays put, so the number of random draws does not
        // depend on where she stands. Its range, 50 to 320 by 50 to 130, is the same box the test
        // below uses, so a finished move leaves her able to move again.
        b.moveStep = 1;
        b.moveAnchorX = 50 + randomUpTo(270);
        b.moveAnchorY = 50 + randomUpTo(80);
        // Only from inside her box; the volley goes off wherever she stands.
        if (b.drawX >= 50 && b.drawX <= 320 && b.drawY >= 50 && b.drawY <= 130)
            moveBossEased(BOSS_AZUSA, 1);
        playShotSound();
        const double aim = aimAtPlayer(b.x, b.y);
        // Six layers of seven: the fan spans 0.6 radian to each side of the witch, and the layers
        // run from speed 4 down to 2, so they string out before they stop.
        for (int layer = 0; layer <= 5; ++layer)
            for (int k = -3; k <= 3; ++k)
                fireExtra({.x = b.x,
                           .y = b.y,
                           .angle = aim + 0.2 * k,
                           .speed = 4 - 0.4 * layer,
                           .kind = KIND_EGG,
                           .colour = COLOUR_GREY,
                           .mode = 4});
    }
    // Six full rings of 40. They share mode 4 with the aimed fans, so they too stop, at speed 3
    // after about 75 steps, and later turn on the witch.
    if (f >= 170 && f <= 220 && f % 10 == 0) {
        playShotSound();
        for (int k = 0; k <= 39; ++k)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = k * PI_20,
                       .speed = 3,
                       .kind = KIND_EGG,
                       .colour = COLOUR_GREY,
                       .mode = 4});
    }
    if (f == 250)
        azusaGoHome();
    if (f >= 301 && f <= 349)
        charge();
    // The first ring pair comes at f 352, the first multiple of 4. Green and blue leave with the
    // same angles and speed and lie on top of each other until age 10, when modes 6 and 7 bend
    // them opposite ways.
    if (f >= 350 && f <= 600 && f % 4 == 0) {
        playShotSound();
        for (int k = 0; k <= 29; ++k)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = k * TWO_PI_30,
                       .speed = 7,
                       .kind = KIND_EGG,
                       .colour = COLOUR_GREEN,
                       .additive = 1,
                       .mode = 6});
        playShotSound();
        for (int k = 0; k <= 29; ++k)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = k * TWO_PI_30,
                       .speed = 7,
                       .kind = KIND_EGG,
                       .colour = COLOUR_BLUE,
                       .additive = 1,
                       .mode = 7});
    }
    // The curve of the stopped burst turns the other way every cycle.
    const double curve = pc.aux % 2 == 0 ? 0.004133673684210527 : -0.004133673684210527;
    // Runs after the firing and over the whole table. The mode tests do not look at state, so a
    // free record that still has a mode is stepped as well, though its age stands still.
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &r = EnemyBullet[i];
        if (r.state == BULLET_LIVE || r.state == BULLET_PERSISTENT)
            r.age += 1;
        // Speed is set to exactly 0 before the mode changes, so the later push starts from rest. A
        // bullet of speed 2 needs about 40 steps to stop, one of speed 5 about 100.
        if (r.mode == 2 && r.speed > 0) {
            r.speed -= 0.05;
            if (r.speed <= 0) {
                r.speed = 0;
                r.mode = 3;
            }
        }
        if (r.mode == 4 && r.speed > 0) {
            r.speed -= 0.04;
            if (r.speed <= 0) {
                r.speed = 0;
                r.mode = 5;
            }
        }
        // Age passes 120 once, so each bullet aims once and then flies straight. The fastest, at
        // speed 4, needs about 100 steps of 0.04 to stop, so all are waiting by then.
        if (r.mode == 5 && r.age == 120) {
            r.speed = 4;
            r.angle = aimAtPlayer(r.x, r.y);
        }
        // Bullets that stopped early wait for age 61; those still slowing at that age set off in
        // the very frame they stop.
        if (r.mode == 3 && r.age > 60) {
            r.speed += 0.01;
            r.angle += curve;
        }
        if (r.mode == 6 && r.age >= 10)
            r.angle += PI_200;
        if (r.mode == 7 && r.age >= 10)
            r.angle -= PI_200;
    }
    // aux counts finished cycles, and its parity picks the curve. The flip reaches mode 3 bullets
    // left from the last cycle too, as the curve is worked out afresh each frame.
    if (pc.frame > 650) {
        pc.aux += 1;
        pc.frame = 0;
    }
}

// ---------------------------------------------------------------- phase 2

namespace {
// Called for every f but 0. Only mode 2, the seeds, has a branch in azusaLotus's loop; the balls
// and arms with modes 1, 4 and 15 are merely aged there.
void lotusVolleys(int f) {
    const BossRecord &b = azusa();
    if (f >= 1 && f <= 29)
        charge();
    // Eight seeds. At speed 4, losing 0.05 a step, they come to rest near f 110, and their first
    // crosses follow at f 112, the next multiple of 8.
    if (f == 30) {
        playShotSound();
        for (int k = 0; k <= 7; ++k)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = k * PI_4,
                       .speed = 4,
                       .kind = KIND_EGG,
                       .colour = COLOUR_RED,
                       .state = BULLET_PERSISTENT,
                       .mode = 2});
        return;
    }
    if (f >= 181 && f <= 579 && f % 20 == 0) {
        playShotSound();
        const double aim = aimAtPlayer(b.x, b.y);
        // Twenty balls make a full circle with ball 0 on the witch. As colours repeat after ten,
        // balls straight across from each other match.
        for (int k = 0; k <= 19; ++k)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = aim + k * PI_10,
                       .speed = 4,
                       .kind = KIND_BIG_BALL,
                       .colour = k % 10,
                       .minAge = 100,
                       .additive = 1,
                       .mode = 4});
    }
    if (f >= 651 && f <= 699)
        charge();
    if (f >= 700 && f <= 1000 && f % 2 == 0) {
        playShotSound();
        // Four coloured arms of five, each with a gap of three, turning backwards.
        static const int armColour[4] = {COLOUR_RED, COLOUR_ORANGE, COLOUR_GREEN, COLOUR_VIOLET};
        for (int k = 0; k <= 31; ++k) {
            if (k % 8 < 3)
                continue;
            // Each volley turns back by about 0.098, half the spacing of neighbouring eggs, so
            // successive volleys fill the spaces between them. The second and fourth arms trail by
            // a further 0.05.
            double a = k * PI_16 - f * 0.09817475 * 0.5;
            if ((k >= 8 && k < 16) || k >= 24)
                a -= 0.05;
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = a,
                       .speed = 6,
                       .kind = KIND_EGG,
                       .colour = armColour[k / 8],
                       .additive = 1,
                       .mode = 1});
        }
    }
    if (f >= 1001 && f <= 1049)
        charge();
    if (f >= 1050 && f <= 1300 && f % 2 == 0) {
        playShotSound();
        // f is even here, so f / 2 loses nothing. Each volley turns by pi / 24, a quarter of the
        // spacing, so every fourth volley uses the same directions again.
        for (int k = 0; k <= 11; ++k)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = k * PI_6 + (f / 2) * PI / 24,
                       .speed = 6,
                       .kind = KIND_EGG,
                       .colour = COLOUR_BLUE,
                       .additive = 1,
                       .mode = 1});
        if (f >= 1100) {
            playShotSound();
            // g grows by pi / 30 a volley, one turn in 120 frames. The speed swings with it
            // between 2 and 6: 6 at f 1200, 2 at f 1140, which draws an off-centre spiral.
            const double g = f * PI_20 / 3;
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = PI - g,
                       .speed = 2 * std::cos(g) + 4,
                       .kind = KIND_BIG_BALL,
                       .colour = COLOUR_RED,
                       .additive = 1,
                       .mode = 15});
        }
    }
}
} // namespace

void azusaLotus() {
    auto [pc, b, f] = openPhase(BOSS_AZUSA);
    if (f == 0)
        savedAim() = 0;
    else
        lotusVolleys(f);

    // Every record, free ones too: a freed seed gives its last cross into its own record.
    const double sway = std::sin(f * 0.0392699 * 0.125);
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &r = EnemyBullet[i];
        if (r.state == BULLET_LIVE || r.state == BULLET_PERSISTENT)
            r.age += 1;
        if (r.mode == 2) {
            r.speed -= 0.05;
            if (r.speed <= 0) {
                r.speed = 0;
                r.mode = 3;
            }
        }
        // Each resting seed fires four eggs a quarter turn apart every 8 frames, swung by sway,
        // which peaks at 1 radian near f 320. At f 608 the seed is freed; nothing else in this
        // function ends it, and the next cycle sows eight more.
        if (r.mode == 3 && f > 100 && f % 8 == 0) {
            if (f > 600)
                r.state = BULLET_FREE;
            // Copied before firing, because fireExtra may take this very record once it is free
            // and overwrite the values the other three eggs need.
            const double x = r.x, y = r.y, angle = r.angle;
            for (int j = 0; j <= 3; ++j)
                fireExtra({.x = x,
                           .y = y,
                           .angle = j * DOWN + angle + sway,
                           .speed = 6,
                           .kind = KIND_EGG,
                           .colour = COLOUR_RED,
                           .minAge = 100,
                           .additive = 1});
        }
    }
    if (pc.frame > 1400)
        pc.frame = 0;
}

// ---------------------------------------------------------------- phase 3

namespace {
void snareVolleys(int f) {
    const BossRecord &b = azusa();
    if (f >= 1 && f <= 49)
        charge();
    // Overlaps the window above, so charge() runs twice a frame from f 41 to 49.
    if (f >= 41 && f <= 99)
        charge();
    // The division is between integers, so speed drops in whole steps: 7 at f 51 to 57, 6 from f
    // 60, and 3 for the last ring at f 99. Later rings therefore stop sooner and closer in.
    if (f >= 50 && f <= 100 && f % 3 == 0) {
        playShotSound();
        for (int k = 0; k <= 29; ++k)
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = k * TWO_PI_30,
                       .speed = 7.0 - (f - 50) / 10,
                       .kind = KIND_EGG,
                       .colour = COLOUR_RED,
                       .minAge = 300,
                       .mode = 1});
    }
    if (f >= 100 && f <= 200 && f % 10 == 0) {
        for (int i = 0; i <= 1; ++i) {
            // Each step of 10 frames moves the pair 40 lower, from 0 at f 100 to 400 at f 200,
            // plus a random part drawn separately for each beam.
            const double y = randomUpTo(30) + 40 * ((f - 100) / 10);
            double a = randomUpTo(10000) * PI_3 / 10000 - PI_6 + PI;
            // The right beam draws a second angle and keeps that one.
            if (i == 1)
                a = randomUpTo(10000) * PI_3 / 10000 - PI_6 + TWO_PI;
            // i places the beam at x -30 or 500. With these numbers runLasers shows a still
            // warning line for 25 frames, then fires from frame 26 to 60, so beams of several
            // pairs overlap.
            fireLaser({.x = 530.0 * i - 30,
                       .y = y,
                       .length = 600,
                       .angle = a,
                       .turnRate = 0,
                       .warnFrames = 25,
                       .endFrame = 60,
                       .style = 1});
        }
    }
    if (f >= 291 && f <= 319)
        charge();
    if (f >= 340 && f <= 550) {
        if (f % 30 == 0) {
            playShotSound();
            const double aim = aimAtPlayer(b.x, b.y);
            for (int k = 0; k <= 39; ++k)
                fireExtra({.x = b.x,
                           .y = b.y,
                           .angle = aim + k * PI_20,
                           .speed = 3,
                           .kind = KIND_RING,
                           .colour = COLOUR_GREY,
                           .additive = 1});
        }
        if (f % 5 == 0) {
            playShotSound();
            // Nine eggs on a circle of radius 150 around the witch's present position, not the
            // boss's. phi sets both the place and the heading: egg 0 appears straight above her
            // with angle 0.
            for (int k = 0; k <= 8; ++k) {
                const double phi = k * 0.6981315555555556;
                fireExtra({.x = Player.cx + 150 * std::sin(phi),
                           .y = Player.cy - 150 * std::cos(phi),
                           .angle = phi,
                           .speed = 5,
                           .kind = KIND_EGG,
                           .colour = COLOUR_RED,
                           .minAge = 300,
                           .mode = 4});
            }
        }
    }
}
} // namespace

void azusaSnare() {
    auto [pc, b, f] = openPhase(BOSS_AZUSA);
    if (f == 0)
        savedAim() = 0;
    else
        snareVolleys(f);

    // Mode 1 is a ring egg slowing down, 2 and 3 the same egg after its stop, and 4 an egg from
    // the circle around the witch.
    for (int n = 0; n < ENEMY_BULLET_COUNT; ++n) {
        EnemyBulletRecord &r = EnemyBullet[n];
        if (r.state == BULLET_LIVE || r.state == BULLET_PERSISTENT)
            r.age += 1;
        if (r.mode == 1 && r.speed > 0) {
            r.speed -= 0.05;
            if (r.speed <= 0) {
                r.speed = 0;
                r.mode = n % 2 == 0 ? 2 : 3; // they bend apart by record parity
            }
        }
        // Each turn is 150 degrees, so the three add up to a turn and a quarter. Age grows by one
        // a frame, so each of these ages is met once.
        if (r.mode == 4 && (r.age == 40 || r.age == 100 || r.age == 140))
            r.angle += 2.6179933333333336;
        if ((r.mode == 2 || r.mode == 3) && r.age >= 100) {
            // Speed falls below 0 on purpose of the pattern: the egg backs along its own angle,
            // faster and faster. One of speed 3 stops near age 60 and waits until 100; one of
            // speed 7 stops near 140 and turns back at once.
            r.speed -= 0.025;
            if (r.age >= 160) {
                r.kind = KIND_ROUND;
                if (r.age <= 200)
                    r.angle += r.mode == 2 ? 0.001 : -0.001;
            }
        }
    }
    if (pc.frame > 700)
        pc.frame = 0;
}

// ---------------------------------------------------------------- phase 4

void azusaFinale() {
    // pc.aux is the cycle length here, not a cycle count as in azusaBlink.
    auto [pc, b, f] = openPhase(BOSS_AZUSA);
    if (f == 0)
        savedAim() = 0;

    if (f >= 1 && f <= 29)
        charge();
    if (f >= 30 && f <= 58 && f % 2 == 0) {
        playShotSound();
        // Taken once and kept in savedAim, because the other 14 volleys must open from the same
        // line even if the witch moves.
        if (f == 30)
            savedAim() = aimAtPlayer(b.x, b.y) + PI; // pointing away from the witch
        // w grows from 0 to 14/15 of pi. The two arms start together behind her and swing round
        // both sides until each is pi / 15 short of where the witch stood at f 30.
        const double w = ((f - 30) / 2) * PI / 15;
        for (int s = -1; s <= 1; s += 2)
            for (int j = -2; j <= 2; ++j)
                for (int i = 0; i <= 9; ++i)
                    fireExtra({.x = b.x,
                               .y = b.y,
                               .angle = j * 0.05 + s * w + savedAim(),
                               .speed = 7 - 0.4 * i,
                               .kind = KIND_EGG,
                               .colour = COLOUR_RED,
                               .additive = 1});
        // Eight slower balls go with each volley. Mode 1 brings them to rest after about 60 to 90
        // steps, and then they aim for themselves.
        playShotSound();
        for (int s = -1; s <= 1; s += 2)
            for (int i = 0; i <= 3; ++i)
                fireExtra({.x = b.x,
                           .y = b.y,
                           .angle = s * w + 0.05 + savedAim(),
                           .speed = 3 + 0.5 * i,
                           .kind = KIND_BIG_BALL,
                           .colour = COLOUR_GREY,
                           .additive = 1,
                           .mode = 1});
    }
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &r = EnemyBullet[i];
        if (r.state == BULLET_LIVE || r.state == BULLET_PERSISTENT)
            r.age += 1;
        if (r.mode == 1 && r.speed > 0) {
            r.speed -= 0.05;
            if (r.speed <= 0) {
                r.speed = 0;
                r.mode = 2;
                // Age restarts so that the test below measures time since the stop: the ball rests
                // for 20 frames, then speeds up by 0.2 a frame towards the point it aimed at.
                r.age = 0;
                r.angle = aimAtPlayer(r.x, r.y);
            }
        }
        if (r.mode == 2 && r.age > 20)
            r.speed += 0.2;
    }
    // The weaker she is, the shorter the pause between attacks. Above 1800 (healed by the witch's
    // magic) the last length stands.
    const double hp = b.hp;
    if (hp >= 1200 && hp <= 1800)
        pc.aux = 150;
    if (hp >= 600 && hp < 1200)
        pc.aux = 120;
    if (hp >= 100 && hp < 600)
        pc.aux = 70;
    if (hp < 100)
        pc.aux = 60;
    // Must stay after the hp tests, since it overrides them: with hp 1500 and phaseTime[3] at 19
    // the length is 60, not 150.
    if (b.phaseTime[3] < 20)
        pc.aux = 60;
    // The last volley is at f 58, so even the shortest length, 60, lets the pincer finish closing.
    // A smaller value would cut it off.
    if (pc.frame > pc.aux)
        pc.frame = 0;
}

// ---------------------------------------------------------------- Azusa, as the game knows her

// She meets an empty field; the stage stopped its music before her set-up. The witch can move and
// shoot through her closing conversation.
constinit const BossDefinition azusaBoss = {
    .key = "azusa",
    .name = "アズサ",
    .english = "Azusa",
    .row = {.record = BOSS_AZUSA,
            .x = 227,
            .y = 39,
            .drawX = 190,
            .drawY = 0,
            .width = 20,
            .maxHp = 7500,
            .phases = 4,
            .phaseHp = {5800, 3700, 1800, 1},
            .phaseTime = {99, 99, 99, 99},
            .phaseBonus = {750000, 750000, 750000, 750000},
            .pattern = {azusaBlink, azusaLotus, azusaSnare, azusaFinale},
            .breakStep = azusaBreak,
            .beforePattern = azusaHeal,
            .stage = EXTRA_STAGE,
            .dropIn = 1,
            .gaugeStep = 100,
            .introScene = 19,
            .home = azusaGoHome},
    .phase = {{26, "梓弓", "The Catalpa Bow"},
              {27, "千本鳥居", "A Thousand Torii"},
              {28, "巫女の祈り", "The Shrine Maiden's Prayer"},
              {29, "夢の終わり", "The End of the Dream"}},
    .frames = {"./media/miko.png", "./media/miko.png", "./media/miko.png", "./media/miko.png"},
    .side = 1,
    .entry = AZUSA_ENTRY,
    .sequence = {.steps = azusaSteps,
                 .openingScene = 18,
                 .closingScene = 20,
                 .clearFieldAtSetUp = 1,
                 .keepMusicAtSetUp = 1,
                 .zeroBreakTimerAtSetUp = 1},
};
