// Taking over a watched replay: at any moment a fresh Return (or the pad's start button) hands the
// witch to the player from exactly that state. The field stays frozen through a count-in ("3", "2",
// "1", with the keys the player holds shown), then play goes on as an attempt of its own kind: no
// high score, nothing written to system.dat or progress.dat, no continue. It ends at the last life,
// at the end of the stage, or when the pause menu leaves it, and a result panel offers the same
// moment again, the replay again at that moment, or the list of replays. Each attempt is recorded
// as a replay whose start state is the moment's snapshot.
#pragma once

// First thing in a pass (from replayPassBegins, before the pass's input is taken): an attempt that
// ended on the previous pass is closed (its recording finished with that pass) and its result
// shown; a fresh Return while a replay is watched takes over; the replay chosen again from the
// result panel is put back at its moment.
void takeOverPassBegins();
// The screen of STATE_TAKE_OVER: the count-in, then the result panel. Always 0.
int takeOverPass();
// A replay starts playing from `path` (the one a take-over goes back to).
void noteReplayStarted(const char *path);

// From here the witch is the player's, as an attempt taken over at pass `pass` of the replay file
// `origin`: a practice of its own kind, its last life its end, the player's record kept aside (and
// given back by takeOverEnds). `recorded`: the attempt is recorded (to the file the driver names, or
// as games are kept).
void beginTakeOverAttempt(const char *origin, long pass, bool recorded);
// How an attempt begun in stage `stage` stands after a pass: PRACTICE_RUNNING, or how it ended
// (PRACTICE_LOST, PRACTICE_CLEARED, PRACTICE_LEFT).
int takeOverResult(int stage);
// The attempt is over: the player's record as it was before it.
void takeOverEnds();

enum TakeOverPhase : int { TAKE_OVER_NONE, TAKE_OVER_COUNT_IN, TAKE_OVER_PLAYING, TAKE_OVER_RESULT };
int takeOverPhase();
const char *takeOverPageName(); // the driver's name for what shows: the count-in or the result
int takeOverLastResult();       // the ended attempt's PracticeResult
int takeOverFramesPlayed();     // its play frames, pauses not counted
long takeOverOriginPass();

void resetTakeOverGlobals();
