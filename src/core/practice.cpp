/*
 * Keeps the state of the current practice and a flat list of boss phases, copied once from the
 * boss list. The three searches turn an id, a boss number or a key into a place in that list, or
 * -1.
 */
#include "core/practice.h"

#include "core/bosses.h"

#include <cstring>

int practiceKind = PRACTICE_NONE;
int practiceStage = 0;
int practiceEntry = -1;
int practiceResult = PRACTICE_RUNNING;
int practiceScore = 0;
int practiceDeathsAtStart = 0;

namespace {
struct PracticeList {
    PracticePhase at[PRACTICE_PHASES];
};

// Every phase of every boss of the list, in the list's order.
PracticeList practiceListOfTheBosses() {
    // Starts zeroed, so a place the bosses do not fill keeps a null key, which strcmp in
    // practicePhaseIndexByKey cannot take. PRACTICE_PHASES must therefore equal the bosses' phases
    // added together.
    PracticeList list = {};
    int n = 0;
    for (int i = 0; i < bossListCount; ++i) {
        const BossDefinition &d = *bossList[i];
        // Phases count from 1 but the definition's array from 0, so phase 3 reads d.phase[2].
        for (int p = 1; p <= d.row.phases && p <= BOSS_MAX_PHASES && n < PRACTICE_PHASES; ++p, ++n)
            list.at[n] = {.id = d.phase[p - 1].id,
                          .boss = d.row.record,
                          .phase = p,
                          .stage = d.row.stage,
                          .key = d.key,
                          .bossName = d.name,
                          .name = d.phase[p - 1].name,
                          .bossEnglish = d.english,
                          .english = d.phase[p - 1].english};
    }
    return list;
}

// Read once at start-up: the boss list is a constant, in place before anything runs.
const PracticeList practiceList = practiceListOfTheBosses();
} // namespace

const PracticePhase (&practicePhases)[PRACTICE_PHASES] = practiceList.at;

// The first list's places 0..28 held these phases (the ids above were given in that order).
const int firstListPhaseIds[FIRST_LIST_PHASES] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// An id outlives a reordering of the list, the returned place does not. Place 4 of the first list
// holds id 5, which this search turns into today's place.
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
    // 0 is a real place in the list, so none is -1.
    practiceEntry = -1;
    practiceResult = PRACTICE_RUNNING;
    practiceScore = 0;
    practiceDeathsAtStart = 0;
}
