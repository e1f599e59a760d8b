#include "core/practice.h"

#include "core/bosses.h"

#include <cstring>

int practiceKind = PRACTICE_NONE;
int practiceStage = 0;
int practiceEntry = -1;
int practiceResult = PRACTICE_RUNNING;
int practiceScore = 0;
int practiceDeathsAtStart = 0;

const PracticePhase practicePhases[PRACTICE_PHASES] = {
    {BOSS_EIN, 1, 1, "ein", "エイン", "風切りの環"},
    {BOSS_EIN, 2, 1, "ein", "エイン", "灯火の雨"},
    {BOSS_ROSE, 1, 2, "rose", "ローズ", "薔薇の垣根"},
    {BOSS_ROSE, 2, 2, "rose", "ローズ", "棘の螺旋"},
    {BOSS_ROSE, 3, 2, "rose", "ローズ", "散り花吹雪"},
    {BOSS_ALMANA, 1, 3, "almana", "アルマナ", "砂時計の檻"},
    {BOSS_ALMANA, 2, 3, "almana", "アルマナ", "星屑の川"},
    {BOSS_ALMANA, 3, 3, "almana", "アルマナ", "月影の鎖"},
    {BOSS_ALMANA, 4, 3, "almana", "アルマナ", "終の大輪"},
    {BOSS_MID_FIRST, 1, 4, "mid1", "鉄の番兵", "鉄の羽"},
    {BOSS_MID_SECOND, 1, 4, "mid2", "鉛の番兵", "鉛の雨"},
    {BOSS_SHU, 1, 4, "shu", "シュウ", "蒼の格子"},
    {BOSS_SHU, 2, 4, "shu", "シュウ", "渦巻く刃"},
    {BOSS_SHU, 3, 4, "shu", "シュウ", "沈む太陽"},
    {BOSS_SHU, 4, 4, "shu", "シュウ", "千の針"},
    {BOSS_AZEL, 1, 5, "azel", "アゼル", "鉄の帳"},
    {BOSS_AZEL, 2, 5, "azel", "アゼル", "黒鉄の翼"},
    {BOSS_AZEL, 3, 5, "azel", "アゼル", "裂ける空"},
    {BOSS_AZEL, 4, 5, "azel", "アゼル", "落ちる星々"},
    {BOSS_AZEL, 5, 5, "azel", "アゼル", "鉄の女王"},
    {BOSS_AZEL, 6, 5, "azel", "アゼル", "夜明けの帳"},
    {BOSS_JIN, 1, 6, "jin", "ジン", "雷鳴の門"},
    {BOSS_JIN, 2, 6, "jin", "ジン", "狐火の舞"},
    {BOSS_JIN, 3, 6, "jin", "ジン", "稲妻の檻"},
    {BOSS_JIN, 4, 6, "jin", "ジン", "神鳴り"},
    {BOSS_AZUSA, 1, 6, "azusa", "アズサ", "梓弓"},
    {BOSS_AZUSA, 2, 6, "azusa", "アズサ", "千本鳥居"},
    {BOSS_AZUSA, 3, 6, "azusa", "アズサ", "巫女の祈り"},
    {BOSS_AZUSA, 4, 6, "azusa", "アズサ", "夢の終わり"},
};

int practicePhaseIndex(int boss, int phase) {
    for (int i = 0; i < PRACTICE_PHASES; ++i)
        if (practicePhases[i].boss == boss && practicePhases[i].phase == phase)
            return i;
    return -1;
}

int practicePhaseIndexByKey(const char *key, int phase) {
    for (int i = 0; i < PRACTICE_PHASES; ++i)
        if (std::strcmp(practicePhases[i].key, key) == 0 && practicePhases[i].phase == phase)
            return i;
    return -1;
}

void resetPracticeGlobals() {
    practiceKind = PRACTICE_NONE;
    practiceStage = 0;
    practiceEntry = -1;
    practiceResult = PRACTICE_RUNNING;
    practiceScore = 0;
    practiceDeathsAtStart = 0;
}
