// Which recordings the replay folder keeps. Every finished game is written under its own name. One
// that met a boss, beat the high score or reached an ending, every practice, and a take-over that
// cleared its stage, stays until the player deletes it. Any other game or take-over is a recent one:
// its name ends in ".recent.vkr", and only the newest RECENT_REPLAYS games and as many take-overs of
// those stay (counted apart, so that retrying a moment never pushes out a game). From the list the
// player keeps a recent one for good (its name loses the ".recent"), or gives a kept one back to the
// recent ones.
#pragma once

#include <string>

constexpr int RECENT_REPLAYS = 20;

bool isRecentReplay(const std::string &name);
// The name a recording gets: `stem` + ".vkr", or + ".recent.vkr" for a recent one.
std::string replayFileName(const std::string &stem, bool recent);
// Removes the oldest recent recordings of `folder` past the newest RECENT_REPLAYS games and the newest
// RECENT_REPLAYS take-overs (names start with the date and time they were made, so they sort by age).
void pruneRecentReplays(const std::string &folder);
// Moves a recording between kept and recent by renaming it. The new path, or "" (with a message on
// stderr) when it could not be renamed.
std::string toggleReplayKept(const std::string &path);
