// Stage 4: heavy fairies only. A braking pair bursting into stacked rings, crossers spraying at
// random, a trio with a widening fork, five waves of four with rings of thirty, two mid-bosses, a
// falling column of sprayers, a closing pair, and Shu at the end.
#include "stages/stage4/stage4.h"

#include "assets/assets.h"
#include "core/angles.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/patterns.h"

int waveNo = 0;

namespace {

// Every fairy here is the heavy kind: hit radius 30, hit centre (35, 40) from its corner.
void spawnHeavy(int index, int hp, int x, int y, double angle, int speed) {
    spawnEnemy({.index = index, .hp = hp, .type = 3, .x = x, .y = y, .angle = angle, .speed = speed});
}

// Enemies first..last gain `by` of speed a frame; unlike the kit's brake this goes on below 0, which
// is how the opening pair climb back out through the top.
void accelerate(int first, int last, double by) {
    for (int k = first; k <= last; ++k)
        Enemy[k].speed += by;
}

void openingPair(int c) {
    if (c == 400) {
        spawnHeavy(1, 120, 50, -20, DOWN, 2);
        Enemy[1].scriptFlag = 1;
        spawnHeavy(2, 120, 320, -20, DOWN, 2);
    }
    if (during(c, 400, 449) || during(c, 700, 799))
        accelerate(1, 2, -0.04);
    if (during(c, 450, 699)) {
        ringStack(1);
        ringStack(2);
    }
}

void crossers(int c) {
    for (int k = 0; k < 5; ++k)
        if (c == 900 + 20 * k)
            spawnHeavy(3 + k, 120, -30, 80, TWO_PI, 3);
    // The flag is set after the pattern, so enemy 3's very first spray still leaves from wherever
    // its flag pointed before.
    for (int n = 3; n <= 7; ++n) {
        randomSpray(n);
        Enemy[n].scriptFlag = 1;
    }
}

void trio(int c) {
    if (c == 1200) {
        spawnHeavy(8, 120, 200, -20, DOWN, 3);
        spawnHeavy(9, 120, 40, -20, DOWN, 3);
        Enemy[9].scriptFlag = 1;
        spawnHeavy(10, 120, 340, -20, DOWN, 3);
    }
    if (during(c, 1200, 1299))
        accelerate(8, 10, -0.03);
    if (during(c, 1280, 1699)) {
        wideningFork();
        ringStack(10);
        ringStack(9);
    }
    if (c >= 1500) {
        Enemy[8].speed -= 0.01; // back out through the top
        accelerate(9, 10, 0.01);
    }
}

void waves(int c) {
    if (c == 1700)
        waveNo = 0;
    if (c == 1900 || c == 2100 || c == 2300 || c == 2500)
        waveNo += 1;
    const int w = waveNo, s = 1700 + 200 * w, first = 4 * w + 11;
    if (c == s) {
        spawnHeavy(first, 120, 140, -20, DOWN, 3);
        spawnHeavy(first + 1, 120, 40, -20, DOWN, 3);
        spawnHeavy(first + 2, 120, 240, -20, DOWN, 3);
        spawnHeavy(first + 3, 120, 340, -20, DOWN, 3);
        Enemy[first + 2].scriptFlag = 1;
        Enemy[first + 3].scriptFlag = 1;
    }
    if (during(c, s, s + 99))
        accelerate(first, first + 3, -0.03);
    if (during(c, s + 100, s + 149))
        for (int k = first; k <= first + 3; ++k) {
            if (w % 2 == 0)
                risingRings(k);
            else
                risingRingsOffset(k);
        }
    // The next wave's start cuts this short; only the last wave runs the full hundred frames.
    if (during(c, s + 150, s + 249))
        accelerate(first, first + 3, 0.05);
}

void column(int c) {
    for (int k = 0; k < 5; ++k)
        if (c == 2900 + 40 * k)
            spawnHeavy(31 + k, 100, 40 + 80 * k, -20, DOWN, 3);
    for (int n = 31; n <= 35; ++n)
        randomSpray(n);
}

void closingPair(int c) {
    if (c == 3300) {
        spawnHeavy(36, 120, 60, -20, DOWN, 3);
        spawnHeavy(37, 120, 340, -20, DOWN, 3);
    }
    if (during(c, 3300, 3359))
        accelerate(36, 37, -0.05);
    if (during(c, 3330, 3599)) {
        risingRings(36);
        risingRingsOffset(37);
    }
    if (c >= 3600)
        accelerate(36, 37, 0.02);
}

// Where a heavy fairy fires from: 30 above its hit centre and 30 to the side its flag picks.
double fireX(int n) { return hitX(n) + (Enemy[n].scriptFlag == 1 ? 30 : -30); }
double fireY(int n) { return hitY(n) - 30; }

} // namespace

void stage4Frame() {
    if (stageClockFrozen == 0)
        stageClock += 1;
    const int c = stageClock;

    if (c == 10)
        startStageMusic(STAGE4_TRACK);
    if (c >= 400)
        openingPair(c);
    if (c >= 900)
        crossers(c); // their sprays run to the end of the stage
    if (c >= 1200)
        trio(c);
    if (c >= 1700)
        waves(c);
    bossWindow(c, firstMidBoss);
    bossWindow(c, secondMidBoss);
    if (c >= 2900)
        column(c);
    if (c >= 3300)
        closingPair(c);

    // Shu's pattern clock doubles as enemy 4's, which nothing brings back to 0 once the crosser
    // has gone: the boss's set-up starts it afresh.
    if (c == 3800)
        PatternClock[BOSS_SHU].frame = 0;
    // Clearing this stage pays 110000 a stage number on top of the tally's own bonus, under the
    // overlay for one frame.
    if (c == 3805 && breakTimer == 0) {
        addOverlay({.kind = OVERLAY_CONTINUE_PICTURE});
        score += stageNo * 110000;
    }
    bossWindow(c, shuBoss);
}

// ---------------------------------------------------------------- attack patterns

void ringStack(int n) {
    PatternClockRecord *pc = startPattern(n);
    if (!pc)
        return;
    if (pc->frame == 10) {
        const double x = fireX(n), y = fireY(n);
        const double aim = aimAtPlayer(x, y);
        // Six rings of twenty, faster ring by ring, each with one bullet on the witch.
        for (int i = 0; i <= 5; ++i)
            for (int j = 0; j <= 19; ++j) {
                fireBullet({.x = x,
                            .y = y,
                            .angle = aim + j * PI_10,
                            .speed = 2 + 0.5 * i,
                            .kind = KIND_RING,
                            .colour = COLOUR_RED,
                            .minAge = 0,
                            .additive = 1,
                            .mode = 1});
                playShotSound();
            }
    }
    ageLiveBullets();
    if (pc->frame > 70)
        pc->frame = 0;
}

void randomSpray(int n) {
    PatternClockRecord *pc = startPattern(n);
    if (!pc)
        return;
    if (pc->frame <= 10) {
        playShotSound();
        for (int k = 0; k < 5; ++k)
            fireBullet({.x = fireX(n),
                        .y = fireY(n),
                        .angle = randomUpTo(40) * PI_20,
                        .speed = 2,
                        .kind = KIND_OVAL,
                        .colour = COLOUR_RED,
                        .minAge = 5,
                        .additive = 1,
                        .mode = 1});
    }
    ageLiveBullets();
    if (pc->frame > 60)
        pc->frame = 0;
}

void wideningFork() {
    const int n = 8;
    PatternClockRecord &pc = PatternClock[n];
    if (startPattern(n)) {
        const int f = pc.frame;
        if (f >= 10 && f <= 60) {
            playShotSound();
            const double x = fireX(n), y = fireY(n);
            const double d = (f - 5) * PI_50;
            // The fork keeps the aim of its first volley: the arms open around where the witch was.
            if (f == 10)
                EnemyBullet[1].aimScratch = aimAtPlayer(x, y);
            const double aim = EnemyBullet[1].aimScratch;
            for (int i = 0; i <= 3; ++i)
                for (int j = -1; j <= 1; j += 2)
                    fireBullet({.x = x,
                                .y = y,
                                .angle = aim + j * d,
                                .speed = 2 + 0.8 * i,
                                .kind = KIND_BALL,
                                .colour = COLOUR_RED,
                                .minAge = 5,
                                .additive = 1,
                                .mode = 1});
        }
        ageLiveBullets();
    }
    if (pc.frame > 70)
        pc.frame = 0;
}

namespace {
void risingRingsTurned(int n, int colour, double turn, int cycle) {
    PatternClockRecord *pc = startPattern(n);
    if (!pc)
        return;
    const int f = pc->frame;
    if (f >= 10 && f <= 60 && f % 10 == 0) {
        const double x = fireX(n), y = fireY(n);
        if (f == 10)
            EnemyBullet[n].aimScratch = aimAtPlayer(x, y);
        const double aim = EnemyBullet[n].aimScratch;
        for (int i = 0; i <= 29; ++i) {
            fireBullet({.x = x,
                        .y = y,
                        .angle = i * TWO_PI_30 + aim + turn,
                        .speed = (f / 10) * 0.3 + 3,
                        .kind = KIND_BIG_BALL,
                        .colour = colour,
                        .minAge = 0,
                        .additive = 1,
                        .mode = 1});
            playShotSound();
        }
    }
    ageLiveBullets();
    if (pc->frame > cycle)
        pc->frame = 0;
}
} // namespace

void risingRings(int n) { risingRingsTurned(n, COLOUR_RED, 0, 70); }

// Turned by half the spacing, so the line to the witch stays open.
void risingRingsOffset(int n) { risingRingsTurned(n, COLOUR_VIOLET, 0.10471973333333334, 100); }
