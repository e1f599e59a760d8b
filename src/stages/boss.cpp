// What every boss fight shares: the starting records, the phase bookkeeping, the break between
// phases and the explosion after the last one.
#include "stages/boss.h"
#include "assets/assets.h"
#include "core/game.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/dialogue.h"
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
    {.record = BOSS_EIN,
     .x = 274,
     .y = -25,
     .drawX = 250,
     .drawY = -80,
     .width = 30,
     .maxHp = 2400,
     .phases = 2,
     .phaseHp = {1000, 1},
     .phaseTime = {40, 40},
     .phaseBonus = {200000, 350000}},
    {.record = BOSS_ROSE,
     .x = 270,
     .y = -32,
     .drawX = 250,
     .drawY = -80,
     .width = 30,
     .maxHp = 3000,
     .phases = 3,
     .phaseHp = {2000, 1000, 1},
     .phaseTime = {40, 40, 40},
     .phaseBonus = {350000, 350000, 350000}},
    {.record = BOSS_ALMANA,
     .x = 295,
     .y = -20,
     .drawX = 250,
     .drawY = -80,
     .width = 30,
     .maxHp = 4400,
     .phases = 4,
     .phaseHp = {3500, 2400, 1000, 1},
     .phaseTime = {40, 40, 40, 40},
     .phaseBonus = {400000, 400000, 400000, 400000}},
    {.record = BOSS_SHU,
     .x = 300,
     .y = -30,
     .drawX = 250,
     .drawY = -80,
     .width = 40,
     .maxHp = 3700,
     .phases = 4,
     .phaseHp = {2900, 1900, 700, 1},
     .phaseTime = {30, 50, 30, 99},
     .phaseBonus = {400000, 400000, 300000, 500000}},
    {.record = BOSS_AZEL,
     .x = 305,
     .y = 10,
     .drawX = 225,
     .drawY = -40,
     .width = 40,
     .maxHp = 10000,
     .phases = 6,
     .phaseHp = {9400, 7200, 5200, 3700, 2000, 1},
     .phaseTime = {20, 50, 50, 40, 60, 99},
     .phaseBonus = {300000, 400000, 400000, 500000, 500000, 990000}},
    {.record = BOSS_JIN,
     .x = 220,
     .y = -70,
     .drawX = 70,
     .drawY = -200,
     .width = 50,
     .maxHp = 7500,
     .phases = 4,
     .phaseHp = {6000, 4800, 2300, 1},
     .phaseTime = {50, 50, 50, 50},
     .phaseBonus = {750000, 750000, 750000, 750000}},
    {.record = BOSS_AZUSA,
     .x = 227,
     .y = 39,
     .drawX = 190,
     .drawY = 0,
     .width = 20,
     .maxHp = 7500,
     .phases = 4,
     .phaseHp = {5800, 3700, 1800, 1},
     .phaseTime = {99, 99, 99, 99},
     .phaseBonus = {750000, 750000, 750000, 750000}},
    {.record = BOSS_MID_FIRST,
     .x = 230,
     .y = -50,
     .drawX = 200,
     .drawY = -80,
     .width = 30,
     .maxHp = 1000,
     .phases = 1,
     .phaseHp = {0},
     .phaseTime = {30},
     .phaseBonus = {300000}},
    {.record = BOSS_MID_SECOND,
     .x = 230,
     .y = -50,
     .drawX = 200,
     .drawY = -80,
     .width = 30,
     .maxHp = 1200,
     .phases = 1,
     .phaseHp = {0},
     .phaseTime = {30},
     .phaseBonus = {300000}},
};
} // namespace

const BossBreakRule stageBossBreak[5] = {
    {},
    {.phases = 2, .goalX = 200, .goalY = 100, .clockEveryFrame = 1},
    {.phases = 3, .goalX = 200, .goalY = 60, .hpFloor = 1, .zeroPatternAlways = 1, .clockAtEnd = 1},
    {.phases = 4, .goalX = 200, .goalY = 60, .hpFloor = 1, .clockAtEnd = 1},
    {.phases = 4, .goalX = 200, .goalY = 60, .hpFloor = 1, .clockAtEnd = 1},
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
        b.fightState = FIGHT_WAITING;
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
    boss.fightState = FIGHT_BREAK;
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
    if (breakTimer == 200)
        openNextPhase(b, rule.phases, rule.clockAtEnd != 0);
}

void openNextPhase(int b, int phases, bool restartGlide) {
    BossRecord &boss = Boss[b];
    breakTimer = 0;
    bossPhase += 1;
    boss.fightState = FIGHT_OPEN;
    PatternClock[b].frame = 0;
    if (restartGlide)
        boss.clock = 1;
    if (bossPhase == phases + 1) {
        stageClock += 1;
        boss.hp = 0;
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

void bossSequence(const BossSequence &s) {
    BossRecord &boss = Boss[s.boss];
    const int step = stageClock - s.base;
    switch (step) {
    case 0:
        dialoguePage = 0;
        break;
    case 1:
        drawSpeechWindow();
        stageClockFrozen = 1;
        inDialogue = 1;
        runDialogue(s.openingScene);
        break;
    case 2:
        stageClock += 1;
        boss.hp = 1;
        boss.clock = 1;
        bossPhase = 1;
        boss.fightState = FIGHT_WAITING;
        if (s.zeroPatternClockAtSetUp)
            PatternClock[s.boss].frame = 0;
        setSoundLoadMode(3);
        selectTrack(0);
        break;
    case 3:
        if (breakTimer != 100) {
            moveBossDecelerated(200, 100, 100);
            breakTimer += 1;
        } else {
            drawSpeechWindow();
            runDialogue(s.introScene);
        }
        break;
    case 4:
        // Not clamped: the gauge stops on the first multiple of 50 past 1 that reaches maxHp.
        boss.hp += 50;
        if (boss.hp >= boss.maxHp) {
            stageClock += 1;
            inDialogue = 0;
            boss.fightState = FIGHT_OPEN;
        }
        break;
    case 5:
        inDialogue = 0;
        s.fight();
        break;
    case 6:
        drawSpeechWindow();
        runDialogue(s.closingScene);
        break;
    case 7:
        Player.state = PLAYER_CLEARED;
        if (breakTimer == 0) {
            tallyShown = 1;
            prefetchStageScenery(stageNo + 1);
        }
        breakTimer += 1;
        if (breakTimer == 300) {
            stageClock += 1;
            Player.state = PLAYER_RESPAWNING;
            breakTimer = 0;
            Player.invincible = 0;
        }
        break;
    case 8:
        beginStage(stageNo + 1);
        stageClock = s.clockAfterChange;
        break;
    default:
        break;
    }
}
