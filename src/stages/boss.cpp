// What every boss fight shares: the starting records, the phase bookkeeping, the break between
// phases and the explosion after the last one.
#include "assets/assets.h"
#include "core/game.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/stage.h"

namespace {
struct BossStart {
    int record;
    double x, y, drawX, drawY;
    int width;
    double maxHp;
    int phases;
    int phaseHp[6], phaseTime[6], phaseBonus[6];
};

// Phase lists run from phase 1.
const BossStart bossStart[] = {
    {1, 274, -25, 250, -80, 30, 2400, 2, {1000, 1}, {40, 40}, {200000, 350000}},
    {2, 270, -32, 250, -80, 30, 3000, 3, {2000, 1000, 1}, {40, 40, 40}, {350000, 350000, 350000}},
    {3,
     295,
     -20,
     250,
     -80,
     30,
     4400,
     4,
     {3500, 2400, 1000, 1},
     {40, 40, 40, 40},
     {400000, 400000, 400000, 400000}},
    {4,
     300,
     -30,
     250,
     -80,
     40,
     3700,
     4,
     {2900, 1900, 700, 1},
     {30, 50, 30, 99},
     {400000, 400000, 300000, 500000}},
    {5,
     305,
     10,
     225,
     -40,
     40,
     10000,
     6,
     {9400, 7200, 5200, 3700, 2000, 1},
     {20, 50, 50, 40, 60, 99},
     {300000, 400000, 400000, 500000, 500000, 990000}},
    {7,
     220,
     -70,
     70,
     -200,
     50,
     7500,
     4,
     {6000, 4800, 2300, 1},
     {50, 50, 50, 50},
     {750000, 750000, 750000, 750000}},
    {8,
     227,
     39,
     190,
     0,
     20,
     7500,
     4,
     {5800, 3700, 1800, 1},
     {99, 99, 99, 99},
     {750000, 750000, 750000, 750000}},
    {10, 230, -50, 200, -80, 30, 1000, 1, {0}, {30}, {300000}},
    {11, 230, -50, 200, -80, 30, 1200, 1, {0}, {30}, {300000}},
};
} // namespace

const BossBreakRule stageBossBreak[5] = {
    {},
    {2, 200, 100, 1, 0, 0, 0},
    {3, 200, 60, 0, 1, 1, 1},
    {4, 200, 60, 0, 1, 0, 1},
    {4, 200, 60, 0, 1, 0, 1},
};

void setBossStartValues() {
    for (const BossStart &s : bossStart) {
        BossRecord &b = Boss[s.record];
        b.x = s.x;
        b.y = s.y;
        b.drawX = s.drawX;
        b.drawY = s.drawY;
        b.width = s.width;
        b.maxHp = s.maxHp;
        for (int p = 1; p <= s.phases; ++p) {
            b.phaseHp[p] = s.phaseHp[p - 1];
            b.phaseTime[p] = s.phaseTime[p - 1];
            b.phaseBonus[p] = s.phaseBonus[p - 1];
        }
        b.fightState = 2;
        b.hp = 0;
        b.clock = 0;
    }
    for (BossRecord &b : Boss) {
        b.clock = 0;
        b.moveStep = 0;
        b.moveAnchorX = 0;
        b.moveAnchorY = 0;
        for (double &c : b.moveCoef)
            c = 0;
    }
}

void bossBookkeeping(int b) {
    BossRecord &boss = Boss[b];
    const int p = bossPhase;
    boss.phaseBonus[p] -= 10;
    if (playFrame % 60 == 0)
        boss.phaseTime[p] -= 1;
    if (boss.phaseTime[p] < 0)
        boss.hp = boss.phaseHp[p] - 1;
}

void bossBreak(int b, const BossBreakRule &rule) {
    BossRecord &boss = Boss[b];
    const int p = bossPhase;
    if (breakTimer == 0) {
        boss.bonusShown = boss.phaseBonus[p];
        boss.clock = 1;
        if (boss.hp <= boss.phaseHp[p])
            dropItems(b, lastHitShot);
    }
    boss.fightState = 0;
    clearForPhase();
    if (rule.clockEveryFrame)
        boss.clock = 1;
    moveBossDecelerated(rule.goalX, rule.goalY, 200);
    if (rule.zeroPatternAlways)
        PatternClock[b].frame = 0;
    if (rule.hpFloor && boss.hp <= 0)
        boss.hp = 1;
    if (boss.hp <= 1)
        bossExplosion(b);
    breakTimer += 1;
    if (breakTimer == 200) {
        breakTimer = 0;
        bossPhase += 1;
        boss.fightState = 1;
        PatternClock[b].frame = 0;
        if (rule.clockAtEnd)
            boss.clock = 1;
        if (bossPhase == rule.phases + 1) {
            stageClock += 1;
            boss.hp = 0;
        }
    }
}

void bossExplosion(int b) {
    const BossRecord &boss = Boss[b];
    if (!isSoundPlaying(se.bossExplosion))
        playSound(se.bossExplosion, PLAY_BACK, 1);
    setBlend(BLEND_ADD, 255 - breakTimer);
    const double t = breakTimer;
    const int bom = Effect[7].kindImage, bom1 = Effect[8].kindImage, bom2 = Effect[9].kindImage,
              bom3 = Effect[10].kindImage;
    for (int i = 0; i < 3; ++i)
        drawImageRotated(boss.x, boss.y, 0.01 * t, 1, bom, 1);
    drawImageRotated(boss.x, boss.y, 0.004 * t, 1, bom1, 1);
    drawImageRotated(boss.x, boss.y, 0.008 * t, 1, bom2, 1);
    drawImageRotated(boss.x, boss.y, 0.005 * t, 1, bom3, 1);
    drawImageRotated(boss.x, boss.y, 0.002 * t, 5, bom1, 1);
    drawImageRotated(boss.x, boss.y, 0.007 * t, 5, bom2, 1);
    drawImageRotated(boss.x, boss.y, 0.005 * t, 5, bom3, 1);
    setBlend(BLEND_NONE, 0);
}
