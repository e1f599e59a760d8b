// Which boss record is which. Each stage's own boss sits at its stage number; the stage-4
// mid-bosses and the extra stage's pair have records of their own beside it.
#pragma once

#include "core/pools.h"
#include "core/stage.h"

enum BossId : int {
    BOSS_EIN = 1,
    BOSS_ROSE = 2,
    BOSS_ALMANA = 3,
    BOSS_SHU = 4,
    BOSS_AZEL = 5,
    BOSS_JIN = 7,
    BOSS_AZUSA = 8,
    BOSS_MID_FIRST = 10,
    BOSS_MID_SECOND = 11,
};

// The records fought apart from the stage's own boss, in the order the hit tests and the homing
// shots visit them (a later live one wins the homing shots' aim).
constexpr int SIDE_BOSSES[] = {BOSS_MID_FIRST, BOSS_MID_SECOND, BOSS_JIN, BOSS_AZUSA};
constexpr int SIDE_BOSS_COUNT = sizeof SIDE_BOSSES / sizeof SIDE_BOSSES[0];

inline bool isBossRecord(int b) { return b >= 0 && b < BOSS_COUNT; }
inline double bossHp(int b) { return isBossRecord(b) ? Boss[b].hp : 0.0; }

// The stage's own boss, or any side boss, still has hit points.
inline bool anyBossAlive() {
    if (bossHp(stageNo) > 0)
        return true;
    for (int b : SIDE_BOSSES)
        if (Boss[b].hp > 0)
            return true;
    return false;
}
