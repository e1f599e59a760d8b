// Recording: every game from the pass it starts until it is back at the title, as its starting
// state and each pass's input, with a hash of the state that decides the game every 300 play frames.
// The rest of the recording's side (where games go, the game start) is declared in app/replay.h.
#pragma once

constexpr int CHECK_EVERY = 300; // play frames between checkpoints

// The start of a pass: takes its input from the device and, while a game is recorded, keeps it.
// `playingBack`: the input comes from a replay instead, and only the pass's start is noted.
void recordingPassBegins(bool playingBack);
// The end of a pass: its checkpoint, the end of a game. False when no game was being recorded.
bool recordingPassEnds();
bool recordingGame();
void recordingGameStarts(); // a game starts, outside a replay: its recording starts
void finishRecording();     // the game's end (or the run's): its replay is written
void dropRecording();       // a replay starts: the game being recorded is not kept
void resetRecordingGlobals();
