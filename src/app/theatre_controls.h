// The theatre's controls while a replay is watched in the window: pause and single step, six speeds,
// back and forward 5 s, a list of the stages and boss phases to jump to, a thin timeline with the
// replay's markers, and the keys shown on screen.
//
// Seeking uses the replay's keyframes (app/keyframes.h), taken as it plays. Jumping ahead to a place
// not played yet needs the markers of the whole replay: the first time the jump list opens, the rest
// of the replay is read ahead on the game's own thread, a slice of passes per frame under a progress
// bar (about ten seconds for a whole game), and the watcher is put back where they were. The
// keyframes and markers belong to the replay (its file and start): starting the same replay again
// keeps them.
#pragma once

#include "app/keyframes.h"

#include <cstdint>
#include <string>
#include <vector>

enum MarkerKind : int { MARK_STAGE = 0, MARK_PHASE = 1, MARK_LIFE = 2, MARK_MAGIC = 3 };

// Something that happened in the replay: the first pass whose starting state shows it.
struct ReplayMarker {
    long pass;
    int kind; // MarkerKind
    int what; // the stage (MARK_STAGE) or the index into practicePhases (MARK_PHASE)
};

// What the theatre knows of the replay playing.
struct TheatreReplay {
    std::string path;
    uint64_t startHash = 0;
    long passes = 0; // the recording's length
    KeyframeStore keys;
    std::vector<ReplayMarker> markers;
    long markedTo = -1; // markers are known up to this pass's starting state
    int stage = -1, phase = -1, deaths = -1, magic = 0;
    bool complete() const { return markedTo >= passes - 1; } // all but the last pass, which ends it
};
const TheatreReplay &theatreReplay();

// The speeds, slowest first: passes played per shown frame (below 1: frames per pass).
constexpr int THEATRE_SPEEDS = 6;
constexpr int THEATRE_NORMAL_SPEED = 2; // 1x

// ---------------------------------------------------------------- hooks of the replay and the loop
// A replay is put in play: the keyframes and markers are kept when it is the same one as before.
void theatreReplayStarts(const char *path, long passes);
// After every pass: the markers and the keyframes of a replay playing (a replay that is only being
// checked keeps nothing), the player's sound back once none plays.
void theatreAfterPass();
// At the start of a watched pass, after the window's events: reads the theatre's keys and does what
// they ask. True when no pass of play runs this frame (paused, a slow speed's frame between passes,
// the jump list open): the held picture is then drawn by the loop and theatreDraw. `runPass`: the
// loop's own pass, which the seeks asked for play (quietly, nothing shown).
bool theatreHoldsPass(int (*runPass)());
bool theatreQuiet();                // a pass played while seeking: not shown, not paced
int theatrePassesPerShownFrame();   // 1, 2, 4 or 8
bool theatreLeaveAsked();           // Esc was pressed while nothing of the theatre's was open
void theatreDraw(bool heldPicture); // the timeline, the legend and whatever is open over them
void resetTheatreControls();
// Keyframes and markers kept for a replay that is not watched (the driver, the tests, the benchmark).
void theatreFollowsUnwatched(bool on);

// ---------------------------------------------------------------- moves, also for the driver and tests
// Plays the replay on headless (`runPass`: one pass, nothing shown) until its markers are known to
// its end; the playback then stands where it stood. False when it could not be put back.
bool theatreScanAll(int (*runPass)());
// Moves the playback by `passes` (back when negative), clamped to the recording. False when no
// replay plays or the move failed.
bool theatreMove(long passes, int (*runPass)());
// Puts the playback on a marker's pass.
bool theatreJump(const ReplayMarker &marker, int (*runPass)());
// The markers that can be jumped to: stages and boss phases, in the order they were met.
std::vector<ReplayMarker> theatreJumpTargets();
