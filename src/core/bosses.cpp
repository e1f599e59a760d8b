#include "core/bosses.h"

namespace {
SideBosses sideBossesOfTheList() {
    SideBosses s = {};
    for (int i = 0; i < bossListCount; ++i) {
        const BossDefinition &d = *bossList[i];
        if (d.side && s.count < BOSS_COUNT) {
            s.record[s.count] = d.row.record;
            s.shields[s.count] = d.shields;
            s.offset[s.count] = d.row.record - d.row.stage;
            ++s.count;
        }
    }
    return s;
}
} // namespace

// Read once at start-up: the list is a constant, in place before anything runs.
const SideBosses sideBosses = sideBossesOfTheList();

const BossDefinition *bossDefinition(int b) {
    for (int i = 0; i < bossListCount; ++i)
        if (bossList[i]->row.record == b)
            return bossList[i];
    return nullptr;
}
