// Where each fight stands once its entrance is over, so a practice can open it at any phase. The
// records' numbers (hit points, thresholds, times, bonuses) are the new game's own, from the boss
// table; this adds only the place in the stage a fight runs at.
#include "stages/boss_start.h"

#include "assets/assets.h"
#include "core/bosses.h"
#include "core/game.h"
#include "core/stage.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/stage.h"

#include <cstdio>

namespace {
struct FightPlace {
    int boss;
    int stage;
    int fightClock; // the stage clock the stage script runs the fight at
    int phases;
    double x, y; // the centre after the entrance
    double drawX, drawY;
    int track; // the music the introduction starts (0: the stage's own goes on)
};

// The stage bosses glide to a corner of (200, 100), their centre 28 and 48 beyond it; the mid-bosses
// sink 150 pixels; Jin and Azusa sink 200 and 100.
const FightPlace places[] = {
    {.boss = BOSS_EIN,
     .stage = 1,
     .fightClock = 5103,
     .phases = 2,
     .x = 228,
     .y = 148,
     .drawX = 200,
     .drawY = 100,
     .track = 3},
    {.boss = BOSS_ROSE,
     .stage = 2,
     .fightClock = 5003,
     .phases = 3,
     .x = 228,
     .y = 148,
     .drawX = 200,
     .drawY = 100,
     .track = 5},
    {.boss = BOSS_ALMANA,
     .stage = 3,
     .fightClock = 3803,
     .phases = 4,
     .x = 228,
     .y = 148,
     .drawX = 200,
     .drawY = 100,
     .track = 7},
    {.boss = BOSS_MID_FIRST,
     .stage = 4,
     .fightClock = 2803,
     .phases = 1,
     .x = 230,
     .y = 100,
     .drawX = 200,
     .drawY = 70,
     .track = 0},
    {.boss = BOSS_MID_SECOND,
     .stage = 4,
     .fightClock = 2873,
     .phases = 1,
     .x = 230,
     .y = 100,
     .drawX = 200,
     .drawY = 70,
     .track = 0},
    {.boss = BOSS_SHU,
     .stage = 4,
     .fightClock = 3803,
     .phases = 4,
     .x = 228,
     .y = 148,
     .drawX = 200,
     .drawY = 100,
     .track = 9},
    {.boss = BOSS_AZEL,
     .stage = 5,
     .fightClock = 5453,
     .phases = 6,
     .x = 228,
     .y = 148,
     .drawX = 200,
     .drawY = 100,
     .track = 11},
    {.boss = BOSS_JIN,
     .stage = EXTRA_STAGE,
     .fightClock = 16206,
     .phases = 4,
     .x = 220,
     .y = 130,
     .drawX = 70,
     .drawY = 0,
     .track = 15},
    {.boss = BOSS_AZUSA,
     .stage = EXTRA_STAGE,
     .fightClock = 16706,
     .phases = 4,
     .x = 227,
     .y = 139,
     .drawX = 190,
     .drawY = 100,
     .track = 16},
};

const FightPlace *placeOf(int boss) {
    for (const FightPlace &p : places)
        if (p.boss == boss)
            return &p;
    return nullptr;
}

int startedBoss = -1, startedPhase = 0;
} // namespace

int bossPhaseCount(int boss) {
    const FightPlace *p = placeOf(boss);
    return p ? p->phases : 0;
}

void startBossAt(int boss, int phase) {
    const FightPlace *place = placeOf(boss);
    if (!place || phase < 1 || phase > place->phases) {
        std::fprintf(stderr, "veskaria: boss %d has no phase %d\n", boss, phase);
        return;
    }
    if (stageNo != place->stage)
        beginStage(place->stage);
    clearPlayfield();
    BossRecord &b = Boss[boss];
    stageClock = place->fightClock;
    stageClockFrozen = 1;
    inDialogue = 0;
    breakTimer = 0;
    bossPhase = phase;
    b.x = place->x;
    b.y = place->y;
    b.drawX = place->drawX;
    b.drawY = place->drawY;
    b.hp = phase == 1 ? b.maxHp : b.phaseHp[phase - 1];
    b.clock = 1;
    b.fightState = FIGHT_OPEN;
    PatternClock[boss].frame = 0;
    const int track = place->track != 0 ? place->track : 8;
    setSoundLoadMode(3);
    selectTrack(track);
    playSound(musicSlot, PLAY_LOOP, 1);
    startedBoss = boss;
    startedPhase = phase;
}

bool bossPhaseOver(int boss) {
    if (boss != startedBoss)
        return false;
    const BossRecord &b = Boss[boss];
    return bossPhase != startedPhase || b.hp <= b.phaseHp[startedPhase];
}
