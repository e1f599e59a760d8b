// Playing a replay back through the same loop, checkpoint for checkpoint. The rest of the playing
// side (starting one, its outcome) is declared in app/replay.h.
#pragma once

#include "assets/replayfile.h"

#include <string>

// The two halves of startReplay: a file read and checked, without touching the game; then its game
// put in play.
bool loadReplay(const char *path, ReplayData *out, std::string *error);
bool playReplay(ReplayData &&loaded, bool inWindow, std::string *error);

bool replayWatched(); // played in the window, with the watcher's keys
long replayPass();    // the pass being played, counted from the replay's start
// The start of a pass: the recording's input for it, in place of the device's.
void playbackPassBegins();
void playbackPassEnds(); // its checkpoint, the end of the recording
void leaveReplay();      // the watcher left with Esc
void stopPlayback();
void resetPlaybackGlobals();
