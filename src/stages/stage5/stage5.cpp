// Stage 5: three fans of small fairies, escorts with spiralling streams, sentries with lasers over
// crossers' standing fans, the laser grids, and Azel at the top. The clock runs two steps a frame.
#include "stages/stage5/stage5.h"

#include "assets/assets.h"
#include "assets/record.h"
#include "core/angles.h"
#include "core/bosses.h"
#include "core/game.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/dialogue.h"
#include "stages/patterns.h"

#include <cmath>
#include <initializer_list>

namespace {

// ---------------------------------------------------------------- fans

struct FanGroup {
    int first;      // enemy index of the group's left-most fairy
    int spawnAt;    // clock of the first spawn; each next one 20 later
    double braking; // speed lost per frame on the way down
    void (*pattern)(int);
    int from, to;  // the pattern's clock window
    bool liveOnly; // the pattern is called only for living fairies
};
const FanGroup fanGroups[3] = {
    {0, 300, 0.05, scatterTriple, 300, 800, false},
    {14, 700, 0.04, wildShot, 700, 1000, false},
    {28, 900, 0.03, downwardFan, 900, 1200, true},
};

void fans(int c) {
    for (const FanGroup &g : fanGroups) {
        for (int j = 0; j <= 13; ++j) {
            const int k = g.first + j;
            EnemyRecord &e = Enemy[k];
            if (c == g.spawnAt + 20 * j)
                spawnEnemy(
                    {.index = k, .hp = 30, .type = 0, .x = 5 + 30 * j, .y = -30, .angle = DOWN, .speed = 3});
            // Counted for the dead and the unborn too: the pool advance rewinds their pattern clocks.
            e.age += 1;
            if (during(c, g.from, g.to) && (!g.liveOnly || e.state == ENEMY_ALIVE))
                g.pattern(k);
            if (e.speed > 0 && e.age < 250 && e.state == ENEMY_ALIVE) {
                e.speed -= g.braking;
                if (e.speed <= 0)
                    e.speed = 0;
            }
            if (e.age > 250 && e.state == ENEMY_ALIVE)
                e.speed -= 0.03; // backing away, faster and faster
        }
    }
}

// ---------------------------------------------------------------- escorts

// The right-hand one of each pair carries the flag: its pattern turns the other way.
struct EscortRow {
    int clock, index, hp, x, speed, flag;
};
const EscortRow escortRows[6] = {
    {1600, 43, 80, 5, 3, 0},    {1600, 44, 80, 380, 3, 1}, {1700, 45, 80, 65, 2, 0},
    {1700, 46, 100, 320, 2, 1}, {1800, 47, 80, 105, 2, 0}, {1800, 48, 80, 280, 2, 1},
};

void escorts(int c) {
    for (const EscortRow &r : escortRows) {
        if (c != r.clock)
            continue;
        spawnEnemy(
            {.index = r.index, .hp = r.hp, .type = 3, .x = r.x, .y = -30, .angle = DOWN, .speed = r.speed});
        if (r.flag)
            Enemy[r.index].scriptFlag = 1;
    }
    // No floor, dead or alive: the first pair keeps coming down at 1.47 and flies out at the bottom
    // before its second braking could turn it round.
    if (during(c, 1600, 1700) || during(c, 2301, 3000)) {
        Enemy[43].speed -= 0.03;
        Enemy[44].speed -= 0.03;
    }
    if (during(c, 1700, 2900)) {
        spiralStream(43);
        spiralStream(44);
        for (int k = 45; k <= 48; ++k)
            burstRing(k);
    }
}

// ---------------------------------------------------------------- sentries and crossers

void sentry(int k, int x, int flag) {
    spawnEnemy({.index = k, .hp = 100, .type = 3, .x = x, .y = -30, .angle = DOWN, .speed = 2});
    if (flag)
        Enemy[k].scriptFlag = 1;
}

// A crosser from the left flies right (speed -2 against angle -pi), one from the right flies left.
void crosserPair(int k, int y) {
    spawnEnemy({.index = k, .hp = 30, .type = 0, .x = -20, .y = y, .angle = -PI, .speed = -2});
    spawnEnemy({.index = k + 1, .hp = 30, .type = 0, .x = 470, .y = y, .angle = -PI, .speed = 2});
}

// A pair of sentries takes two records, the right-hand one flagged; a pair of crossers two, one from
// each edge.
struct PairRow {
    int clock, index, leftX, rightX;
};
const PairRow sentryPairs[3] = {{3000, 49, 105, 280}, {3200, 59, 75, 310}, {3400, 61, 45, 340}};
struct CrosserRow {
    int clock, index, y;
};
const CrosserRow crosserPairs[4] = {{3000, 51, 50}, {3040, 53, 100}, {3080, 55, 150}, {3120, 57, 200}};

void sentries(int c) {
    for (const PairRow &r : sentryPairs) {
        if (c != r.clock)
            continue;
        sentry(r.index, r.leftX, 0);
        sentry(r.index + 1, r.rightX, 1);
    }
    for (const CrosserRow &r : crosserPairs)
        if (c == r.clock)
            crosserPair(r.index, r.y);
    for (const PairRow &r : sentryPairs) {
        if (during(c, r.clock, r.clock + 99)) {
            Enemy[r.index].speed -= 0.04;
            Enemy[r.index + 1].speed -= 0.04;
        }
    }
    static const int sentryIndex[6] = {49, 50, 59, 60, 61, 62};
    if (during(c, 3100, 4000)) {
        for (int k : sentryIndex)
            sentryLaser(k);
        for (int k = 51; k <= 58; ++k)
            holdFan(k);
    }
    if (during(c, 4000, 4099))
        for (int k : sentryIndex)
            Enemy[k].speed += 0.05; // they drop away through the bottom
}

// ---------------------------------------------------------------- lasers from the edges

void edgeLaser(double x, double y, double angle, int style) {
    fireLaser({.x = x,
               .y = y,
               .length = 800,
               .angle = angle,
               .turnRate = 0,
               .warnFrames = 100,
               .endFrame = 200,
               .style = style});
}

void sweepingLasers(int c) {
    if (c % 10 != 0)
        return;
    const double d = c * 0.08726644444444445 / 10;
    edgeLaser(0, 0, UP + d, 0);
    edgeLaser(440, 0, UP - d, 0);
    edgeLaser(0, 480, DOWN + d, 0);
    edgeLaser(460, 480, DOWN + d, 0);
}

void laserGrids(int c) {
    if (c == 4550) {
        edgeLaser(110, 0, UP, 1);
        edgeLaser(440, 120, TWO_PI, 1);
        edgeLaser(330, 480, DOWN, 1);
        edgeLaser(0, 360, 3.1415920000000006, 1);
    }
    if (c == 4650) {
        edgeLaser(220, 0, -DOWN, 1);
        edgeLaser(0, 240, PI, 1);
    }
    if (c == 4750) {
        // A curtain of upward beams across the whole field.
        for (int i = 0; i <= 19; ++i)
            edgeLaser(30 * i, 480, DOWN, 1);
    }
}

} // namespace

// ---------------------------------------------------------------- Azel and the end of the game

// Stage 5 has no closing conversation and no tally: the clear bonus, then the ending.
void azelClearBonus() {
    score += Player.deaths == 0 ? 3000000 : 500000;
    prefetchStageScenery(1); // loaded as the ending begins, ready for the next game
}

namespace {
void endOfGame(const BossDefinition &) {
    gameCleared = 1;
    gameWon = 1;
    saveRecord(); // with the unlock: the extra stage is open from the next start at the latest
    setSoundLoadMode(3);
    selectTrack(0);
    sceneryZ = 0;
    stageClock = 0;
    sceneryTile = 0;
    bossPhase = 1;
    stageClockFrozen = 0;
    endingContinues = Player.continuesLeft; // the reset below puts it back to 3
    newGameReset();
    gameState = STATE_ENDING;
    loadStageScenery(0);
    loadStageScenery(stageNo); // stage 1's, ready for the next game
}
} // namespace

// The clock runs two steps a frame: the opening and the set-up wait for an even value, and the
// opening's last page moves the clock on by 2.
const SequenceStep azelSteps[SEQUENCE_STEPS] = {
    pageResetStep, nullptr,   openingStep, nullptr,   setUpStep,
    flyInStep,     gaugeStep, fightStep,   clearStep, endOfGame,
};

void stage5Frame() {
    if (stageClockFrozen == 0)
        stageClock += 2;
    const int c = stageClock;

    if (c == 10)
        startStageMusic(STAGE5_TRACK);
    if (c <= 4999)
        fans(c); // the fairies' ages count from the stage's first frame
    if (during(c, 1600, 3000))
        escorts(c);
    if (during(c, 3000, 4099))
        sentries(c);
    if (during(c, 4200, 4320))
        sweepingLasers(c);
    if (during(c, 4550, 4750))
        laserGrids(c);
    // From 4752 on nothing is scheduled until Azel: the last grid dies out 200 frames later.
    bossWindow(c, azelBoss);
}

// ---------------------------------------------------------------- attack patterns
// A living enemy's pattern sees its clock rise by 2 a frame: its own step below and the pool
// advance's.

namespace {
double jitter(double range) { return randomUpTo(10000) * range / 10000; }
} // namespace

void scatterTriple(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (startPattern(k) && pc.frame % 5 == 0) {
        const double aim = aimAtPlayer(hitX(k), hitY(k));
        for (int j = -1; j <= 1; ++j) {
            playShotSound();
            const double a = aim + jitter(0.10471973333333334) - PI_60 + 0.5 * j;
            fireAged({.x = hitX(k),
                      .y = hitY(k),
                      .angle = a,
                      .speed = 4,
                      .kind = KIND_LONG_OVAL,
                      .colour = COLOUR_RED,
                      .minAge = 0});
        }
    }
    pc.frame += 1;
}

void wildShot(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (startPattern(k) && pc.frame % 12 == 0) {
        playShotSound();
        const double a = aimAtPlayer(hitX(k), hitY(k)) + jitter(PI_2_3) - PI_3;
        fireAged({.x = hitX(k),
                  .y = hitY(k),
                  .angle = a,
                  .speed = 2,
                  .kind = KIND_DART,
                  .colour = COLOUR_BLUE,
                  .minAge = 0});
    }
    pc.frame += 1;
}

void downwardFan(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (startPattern(k) && pc.frame % 10 == 0) {
        playShotSound();
        for (double a : {0.570796, DOWN, 2.570796})
            fireAged({.x = hitX(k),
                      .y = hitY(k),
                      .angle = a,
                      .speed = 2,
                      .kind = KIND_FLAME,
                      .colour = COLOUR_GREY,
                      .minAge = 0});
    }
    pc.frame += 1;
}

void spiralStream(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (startPattern(k)) {
        const int f = pc.frame;
        if (f % 5 == 0) {
            playShotSound();
            // The two escorts turn their streams in opposite senses.
            const double a = (f / 2) * PI / 18;
            fireAged({.x = hitX(k),
                      .y = hitY(k),
                      .angle = k % 2 == 0 ? PI_5 + a : PI_5 - a,
                      .speed = 3,
                      .kind = KIND_GLOW_BALL,
                      .colour = COLOUR_RED,
                      .minAge = 0,
                      .additive = 1,
                      .mode = 2});
        }
        // Every record, whatever it is: each live escort brakes the whole pool once more.
        for (EnemyBulletRecord &b : EnemyBullet) {
            if (b.state == BULLET_LIVE)
                b.age += 1;
            if (b.speed > 0)
                b.speed -= 0.2;
            if (b.age > 60)
                b.speed = 2.0;
        }
        // A living escort's clock only shows even values, so this never happens.
        if (pc.frame == 25)
            pc.frame = -1;
    }
    pc.frame += 1;
}

void burstRing(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (startPattern(k)) {
        if (pc.frame % 50 == 0) {
            playShotSound();
            for (int i = 0; i <= 19; ++i)
                fireAged({.x = hitX(k),
                          .y = hitY(k),
                          .angle = i * PI_20,
                          .speed = 4,
                          .kind = KIND_RING,
                          .colour = COLOUR_RED,
                          .minAge = 0,
                          .additive = 1,
                          .mode = 2});
        }
        for (EnemyBulletRecord &b : EnemyBullet) {
            if (b.state == BULLET_LIVE)
                b.age += 1;
            if (b.age > 30)
                b.speed = 2.0;
        }
        // Rewound to an odd value, the clock never meets a multiple of 50 again: one or two rings
        // per escort.
        if (pc.frame == 50)
            pc.frame = -1;
    }
    pc.frame += 1;
}

void sentryLaser(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (startPattern(k)) {
        const int f = pc.frame;
        // The right-hand sentry of a pair fires from its other shoulder.
        const double ox = Enemy[k].scriptFlag == 1 ? hitX(k) + 30 : hitX(k) - 30;
        const double oy = hitY(k) - 30;
        // First a beam straight down, then every 200 steps one at the witch.
        if (f % 200 == 0)
            fireLaser({.x = ox,
                       .y = oy,
                       .length = 600,
                       .angle = f == 0 ? UP : std::atan2(oy - Player.cy, ox - Player.cx) + PI + PI,
                       .turnRate = 0,
                       .warnFrames = 100,
                       .endFrame = 200,
                       .style = 0});
    }
    pc.frame += 1;
}

void holdFan(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (startPattern(k)) {
        if (pc.frame % 10 == 0) {
            playShotSound();
            const double aim = aimAtPlayer(hitX(k), hitY(k));
            for (int i = -4; i <= 4; i += 2)
                fireAged({.x = hitX(k),
                          .y = hitY(k),
                          .angle = aim + i * PI / 20,
                          .speed = 0,
                          .kind = KIND_BALL,
                          .colour = COLOUR_BLUE,
                          .minAge = 0,
                          .additive = 1,
                          .mode = 2});
        }
        if (pc.frame > 99)
            pc.frame = -1; // odd from here on: silent for the rest of the flight
    }
    // Dead or alive, and once per crosser: eight crossers age the pool eight steps a frame.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE)
            b.age += 1;
        if (b.age > 50 && b.mode == 2)
            b.speed = 2.0;
    }
    pc.frame += 1;
}
