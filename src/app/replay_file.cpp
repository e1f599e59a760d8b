#include "app/replay_file.h"

#include "assets/replayfile.h"
#include "core/practice.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// ---------------------------------------------------------------- the starting state

// The state a game starts from, byte for byte, as the carried list names it. Picture handles
// inside the records are put back after a restore, as this program loaded them.
struct Region {
    void *address;
    size_t size;
};
#define REGION(var, ...) Region{static_cast<void *>(&(var)), sizeof(var)},
const Region startRegions[] = {VESKARIA_CARRIED_STATE(REGION, REGION)};
#undef REGION

struct Handles {
    int item[ITEM_COUNT];
    int effect[EFFECT_COUNT];
    int boss[BOSS_COUNT][4];
};
Handles handles;

} // namespace

void saveStartState(uint8_t *out) {
    for (const Region &r : startRegions) {
        std::memcpy(out, r.address, r.size);
        out += r.size;
    }
}
void loadStartState(const uint8_t *in) {
    for (const Region &r : startRegions) {
        std::memcpy(r.address, in, r.size);
        in += r.size;
    }
}

void keepHandles() {
    for (int i = 0; i < ITEM_COUNT; ++i)
        handles.item[i] = Item[i].kindImage;
    for (int i = 0; i < EFFECT_COUNT; ++i)
        handles.effect[i] = Effect[i].kindImage;
    for (int i = 0; i < BOSS_COUNT; ++i)
        std::memcpy(handles.boss[i], Boss[i].frames, sizeof Boss[i].frames);
}
void putHandlesBack() {
    for (int i = 0; i < ITEM_COUNT; ++i)
        Item[i].kindImage = handles.item[i];
    for (int i = 0; i < EFFECT_COUNT; ++i)
        Effect[i].kindImage = handles.effect[i];
    for (int i = 0; i < BOSS_COUNT; ++i)
        std::memcpy(Boss[i].frames, handles.boss[i], sizeof Boss[i].frames);
}

// ---------------------------------------------------------------- names

std::string keptReplayName(const ReplayHeader &header, int stageReached, int peakScore) {
    char name[96];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d_%H%M%S", &local);
    char stage[32];
    if (header.practice == PRACTICE_BOSS)
        std::snprintf(stage, sizeof stage, "practice-%s%d", practicePhases[practiceEntry].key,
                      practicePhases[practiceEntry].phase);
    else if (header.practice == PRACTICE_STAGE)
        std::snprintf(stage, sizeof stage, "practice-stage%d", practiceStage);
    else if (stageReached == EXTRA_STAGE)
        std::snprintf(stage, sizeof stage, "extra");
    else
        std::snprintf(stage, sizeof stage, "stage%d", stageReached);
    std::snprintf(name, sizeof name, "/%s_%s_%09d.vkr", when, stage, peakScore);
    return name;
}

bool makeFolder(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return mkdir(path.c_str(), 0755) == 0;
}
