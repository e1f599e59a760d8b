// What a recording holds besides its input, and what it is called: the state its game started from,
// byte for byte as the carried list (core/carried.h) names it, and the names games are kept under.
#pragma once

#include "app/screens.h"
#include "assets/config.h"
#include "core/carried.h"
#include "core/game.h"
#include "core/input.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/stage.h"
#include "core/visuals.h"
#include "stages/stage4/stage4.h" // waveNo

#include <cstddef>
#include <cstdint>
#include <string>

#define VESKARIA_SIZE_OF(var, ...) +sizeof(var)
constexpr size_t START_STATE_BYTES = 0 VESKARIA_CARRIED_STATE(VESKARIA_SIZE_OF, VESKARIA_SIZE_OF);
#undef VESKARIA_SIZE_OF

void saveStartState(uint8_t *out);      // START_STATE_BYTES of the game's state as it stands
void loadStartState(const uint8_t *in); // and back
// Picture handles are this program's own: kept across a restore.
void keepHandles();
void putHandlesBack();

struct ReplayHeader;
// A kept game's file name in the replay folder, from when it ended, what it was and its score:
// "/2026-01-31_235959_stage3_001234567.vkr".
std::string keptReplayName(const ReplayHeader &header, int stageReached, int peakScore);
// `path` is a folder, made when it was not there.
bool makeFolder(const std::string &path);
