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

void saveStartState(uint8_t *out); // START_STATE_BYTES of the game's state as it stands
// A recording's start state (START_STATE_BYTES), decoded into a copy apart from the game's own and
// every value checked against its range in the carried list. "" when all fit, else the first that
// does not ("Enemy[3].type is 9, outside 0..3"). The game's state is not touched.
std::string checkStartState(const uint8_t *in);
// Puts the state last checked, when it fitted, in play; the values the catalogue gives (picture
// handles, hit radii) stay the game's own. False when there is nothing checked to put.
bool installStartState();

struct ReplayHeader;
// What a header holds that the game uses, against its range: "" when it all fits, else what does not.
std::string headerFailure(const ReplayHeader &header);
// Whether a practice recording names a practice this game has.
bool practiceFits(const ReplayHeader &h);

// Where a kept game goes in `folder`, from when it ended, what it was and its score, under a name no
// file there has yet: "folder/2026-01-31_235959.042_stage3_001234567.vkr" (".recent.vkr" for a
// recent one).
std::string keptReplayPath(const std::string &folder, const ReplayHeader &header, int stageReached,
                           int peakScore, bool recent = false);
// The file's own name, without the folders before it: how a replay names the one it was taken from.
std::string replayFileName(const std::string &path);
// `path` is a folder, made when it was not there; false with errno set when it cannot be one.
bool makeFolder(const std::string &path);
