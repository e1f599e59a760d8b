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
    {BOSS_EIN, 1, 1, "ein", "エイン", "風切りの環", "Ein", "Ring of Cutting Wind"},
    {BOSS_EIN, 2, 1, "ein", "エイン", "灯火の雨", "Ein", "Rain of Lanterns"},
    {BOSS_ROSE, 1, 2, "rose", "ローズ", "薔薇の垣根", "Rose", "Rose Hedge"},
    {BOSS_ROSE, 2, 2, "rose", "ローズ", "棘の螺旋", "Rose", "Thorn Spiral"},
    {BOSS_ROSE, 3, 2, "rose", "ローズ", "散り花吹雪", "Rose", "Falling Petals"},
    {BOSS_ALMANA, 1, 3, "almana", "アルマナ", "砂時計の檻", "Almana", "Hourglass Cage"},
    {BOSS_ALMANA, 2, 3, "almana", "アルマナ", "星屑の川", "Almana", "River of Stardust"},
    {BOSS_ALMANA, 3, 3, "almana", "アルマナ", "月影の鎖", "Almana", "Chains of Moonshadow"},
    {BOSS_ALMANA, 4, 3, "almana", "アルマナ", "終の大輪", "Almana", "The Last Bloom"},
    {BOSS_MID_FIRST, 1, 4, "mid1", "鉄の番兵", "鉄の羽", "Iron Sentinel", "Iron Wings"},
    {BOSS_MID_SECOND, 1, 4, "mid2", "鉛の番兵", "鉛の雨", "Lead Sentinel", "Leaden Rain"},
    {BOSS_SHU, 1, 4, "shu", "シュウ", "蒼の格子", "Shu", "Blue Lattice"},
    {BOSS_SHU, 2, 4, "shu", "シュウ", "渦巻く刃", "Shu", "Whirling Blades"},
    {BOSS_SHU, 3, 4, "shu", "シュウ", "沈む太陽", "Shu", "Sinking Sun"},
    {BOSS_SHU, 4, 4, "shu", "シュウ", "千の針", "Shu", "A Thousand Needles"},
    {BOSS_AZEL, 1, 5, "azel", "アゼル", "鉄の帳", "Azuel", "Iron Curtain"},
    {BOSS_AZEL, 2, 5, "azel", "アゼル", "黒鉄の翼", "Azuel", "Wings of Black Iron"},
    {BOSS_AZEL, 3, 5, "azel", "アゼル", "裂ける空", "Azuel", "The Sky Torn Open"},
    {BOSS_AZEL, 4, 5, "azel", "アゼル", "落ちる星々", "Azuel", "Falling Stars"},
    {BOSS_AZEL, 5, 5, "azel", "アゼル", "鉄の女王", "Azuel", "The Iron Queen"},
    {BOSS_AZEL, 6, 5, "azel", "アゼル", "夜明けの帳", "Azuel", "Curtain of Dawn"},
    {BOSS_JIN, 1, 6, "jin", "ジン", "雷鳴の門", "Jin", "Gate of Thunder"},
    {BOSS_JIN, 2, 6, "jin", "ジン", "狐火の舞", "Jin", "Dance of Foxfire"},
    {BOSS_JIN, 3, 6, "jin", "ジン", "稲妻の檻", "Jin", "Cage of Lightning"},
    {BOSS_JIN, 4, 6, "jin", "ジン", "神鳴り", "Jin", "Divine Thunder"},
    {BOSS_AZUSA, 1, 6, "azusa", "アズサ", "梓弓", "Azusa", "The Catalpa Bow"},
    {BOSS_AZUSA, 2, 6, "azusa", "アズサ", "千本鳥居", "Azusa", "A Thousand Torii"},
    {BOSS_AZUSA, 3, 6, "azusa", "アズサ", "巫女の祈り", "Azusa", "The Shrine Maiden's Prayer"},
    {BOSS_AZUSA, 4, 6, "azusa", "アズサ", "夢の終わり", "Azusa", "The End of the Dream"},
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
