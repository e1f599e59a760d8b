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
    {1, BOSS_EIN, 1, 1, "ein", "エイン", "風切りの環", "Ein", "Ring of Cutting Wind"},
    {2, BOSS_EIN, 2, 1, "ein", "エイン", "灯火の雨", "Ein", "Rain of Lanterns"},
    {3, BOSS_ROSE, 1, 2, "rose", "ローズ", "薔薇の垣根", "Rose", "Rose Hedge"},
    {4, BOSS_ROSE, 2, 2, "rose", "ローズ", "棘の螺旋", "Rose", "Thorn Spiral"},
    {5, BOSS_ROSE, 3, 2, "rose", "ローズ", "散り花吹雪", "Rose", "Falling Petals"},
    {6, BOSS_ALMANA, 1, 3, "almana", "アルマナ", "砂時計の檻", "Almana", "Hourglass Cage"},
    {7, BOSS_ALMANA, 2, 3, "almana", "アルマナ", "星屑の川", "Almana", "River of Stardust"},
    {8, BOSS_ALMANA, 3, 3, "almana", "アルマナ", "月影の鎖", "Almana", "Chains of Moonshadow"},
    {9, BOSS_ALMANA, 4, 3, "almana", "アルマナ", "終の大輪", "Almana", "The Last Bloom"},
    {10, BOSS_MID_FIRST, 1, 4, "mid1", "鉄の番兵", "鉄の羽", "Iron Sentinel", "Iron Wings"},
    {11, BOSS_MID_SECOND, 1, 4, "mid2", "鉛の番兵", "鉛の雨", "Lead Sentinel", "Leaden Rain"},
    {12, BOSS_SHU, 1, 4, "shu", "シュー", "蒼の格子", "Shu", "Blue Lattice"},
    {13, BOSS_SHU, 2, 4, "shu", "シュー", "渦巻く刃", "Shu", "Whirling Blades"},
    {14, BOSS_SHU, 3, 4, "shu", "シュー", "沈む太陽", "Shu", "Sinking Sun"},
    {15, BOSS_SHU, 4, 4, "shu", "シュー", "千の針", "Shu", "A Thousand Needles"},
    {16, BOSS_AZEL, 1, 5, "azel", "アズエル", "鉄の帳", "Azuel", "Iron Curtain"},
    {17, BOSS_AZEL, 2, 5, "azel", "アズエル", "黒鉄の翼", "Azuel", "Wings of Black Iron"},
    {18, BOSS_AZEL, 3, 5, "azel", "アズエル", "裂ける空", "Azuel", "The Sky Torn Open"},
    {19, BOSS_AZEL, 4, 5, "azel", "アズエル", "落ちる星々", "Azuel", "Falling Stars"},
    {20, BOSS_AZEL, 5, 5, "azel", "アズエル", "鉄の女王", "Azuel", "The Iron Queen"},
    {21, BOSS_AZEL, 6, 5, "azel", "アズエル", "夜明けの帳", "Azuel", "Curtain of Dawn"},
    {22, BOSS_JIN, 1, 6, "jin", "ジン", "雷鳴の門", "Jin", "Gate of Thunder"},
    {23, BOSS_JIN, 2, 6, "jin", "ジン", "狐火の舞", "Jin", "Dance of Foxfire"},
    {24, BOSS_JIN, 3, 6, "jin", "ジン", "稲妻の檻", "Jin", "Cage of Lightning"},
    {25, BOSS_JIN, 4, 6, "jin", "ジン", "神鳴り", "Jin", "Divine Thunder"},
    {26, BOSS_AZUSA, 1, 6, "azusa", "アズサ", "梓弓", "Azusa", "The Catalpa Bow"},
    {27, BOSS_AZUSA, 2, 6, "azusa", "アズサ", "千本鳥居", "Azusa", "A Thousand Torii"},
    {28, BOSS_AZUSA, 3, 6, "azusa", "アズサ", "巫女の祈り", "Azusa", "The Shrine Maiden's Prayer"},
    {29, BOSS_AZUSA, 4, 6, "azusa", "アズサ", "夢の終わり", "Azusa", "The End of the Dream"},
};

// The first list's places 0..28 held these phases (the ids above were given in that order).
const int firstListPhaseIds[FIRST_LIST_PHASES] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

int practicePhaseIndexById(int id) {
    for (int i = 0; i < PRACTICE_PHASES; ++i)
        if (practicePhases[i].id == id)
            return i;
    return -1;
}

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
