// Replays: every game is recorded from the pass it starts (the weapon confirmed) until it is back
// at the title, as its starting state and each pass's input, with a hash of the state that
// decides the game every 300 play frames. Played back through the same loop it must come out the
// same, checkpoint for checkpoint.
#pragma once

#include <cstdint>
#include <string>

// ---------------------------------------------------------------- the loop's side
void replayPassBegins(); // first thing in a pass: takes (or, playing back, feeds) its input
void replayPassEnds();   // last thing in a pass: checkpoints, the end of a game
bool replayShowsPass();  // false for the passes a fast replay does not show
// Whether the passes shown are held to 60 frames a second: always, except while a replay is only
// being checked. A fast replay's hidden passes take no time, so it runs four times as fast.
bool replayPaced();
void drawReplayNotice(); // a stopped replay's message, over whatever screen follows

// Where a game starts: after the weapon select's confirm, and where a test starts one at a stage.
void replayGameStarts();
// At start-up: makes the memory the start of a game copies its state into (2 MB), so that the
// weapon select's confirm does not wait for the system to hand it over, page by page.
void prepareReplayRecording();

// ---------------------------------------------------------------- recording
// Finished games go to `folder`/last.vkr, and those that set a high score or won are kept under
// their own names too. Empty (the default): nothing is written.
void setReplayFolder(const std::string &folder);
const std::string &replayFolderPath();
// The next game (finished, or cut off by replayStopRecording) goes to this file. For the driver.
void setReplayRecordFile(const std::string &path);
void replayStopRecording(); // the run ends: a game still in progress is written as it stands
std::string lastReplayWritten();

// ---------------------------------------------------------------- playing back
// Loads a replay and puts its game in play, as it was when it started. `watched`: in the window,
// with Esc to leave, Tab to run four times as fast and nothing of the player's saved. Returns
// false with a message in `error` for a file that cannot be played.
bool startReplay(const char *path, bool watched, std::string *error);
bool replayPlaying();
// The pass of the recording that plays next (counting from 0), -1 when no replay is playing.
long replayPlaybackPass();
// Puts the playback just before pass `pass` of its recording, as if it had played up to there:
// the input and the checkpoints from there on. The game's state is the caller's to put in place
// (a snapshot taken at that pass), and `finalScore` the score of its last pass of play so far.
// False when no replay plays or the recording ends before it.
bool replaySeekPlayback(long pass, int finalScore);
// Ends the playback where it stands and leaves the game in play, for the player to play on: the
// input is the devices' again and the player's record is theirs.
void replayHandOver();
// The play from here on is recorded (to the file setReplayRecordFile names, or as games are kept) as
// an attempt whose start state is a snapshot of this moment, taken over at pass `pass` of `origin`.
void replayTakeOverStarts(const char *origin, long pass);

struct ReplayOutcome {
    bool finished = false; // played to its end
    bool desynced = false;
    bool left = false; // the watcher left with Esc
    long desyncPass = 0;
    long desyncFrame = 0; // the play frame of the checkpoint that did not match
    int checksMatched = 0;
    int checks = 0;
    int finalScore = 0;
    int recordedScore = 0;
    long passes = 0;
    char versions[192] = ""; // after a desync: "recorded by <version (commit)>, playing <...>"
};
const ReplayOutcome &replayOutcome();

// The hash of what decides the game: the witch, score, lives, mana, stage and boss progress, the
// generator, and every live record of every pool.
uint64_t gameStateHash();

// The take-over (app/take_over.h) works over replays and tells them what it does first thing in a
// pass, before the pass's input is taken (`passBegins`), and when a replay is put in play
// (`replayStarted`, with the path it was started from). Set once at start-up; unset, nothing is done.
void setTakeOverHooks(void (*passBegins)(), void (*replayStarted)(const char *path));

void resetReplayGlobals(); // no recording, no playback, nothing to write
