// Playing a replay back through the same loop, checkpoint for checkpoint. The rest of the playing
// side (starting one, its outcome) is declared in app/replay.h.
#pragma once

#include "assets/replayfile.h"

#include <string>

// The two halves of startReplay. First the file is read and all that can be checked before it plays
// is: the file, its header's values and its start state; the game is not touched.
enum class ReplayRead {
    PLAY,  // about to be played: a recording by another build is noted on stderr
    CHECK, // the whole file, quietly
    LIST,  // what a list of replays shows: the input stream is left unread but for its end mark
};
bool loadReplay(const char *path, ReplayData *out, std::string *error, ReplayRead how = ReplayRead::PLAY);
// Then its game is put in play.
bool playReplay(ReplayData &&loaded, bool inWindow, std::string *error);

bool replayWatched(); // played in the window, with the watcher's keys
long replayPass();    // the pass being played, counted from the replay's start
long replayLength();  // the passes the recording holds
// The start of a pass: the recording's input for it, in place of the device's.
void playbackPassBegins();
void playbackPassEnds(); // its checkpoint, the end of the recording
void leaveReplay();      // the watcher left with Esc
void stopPlayback();
void resetPlaybackGlobals();
