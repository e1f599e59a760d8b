// The headless driver: runs the real loop on the headless kit with scripted input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of an input script: passes from..to (inclusive, counted from 1) hold these keys down;
// a `mortal` rule lets the witch be hit over those passes even when the run is invulnerable.
struct SimInputRule {
    long from = 0, to = 0;
    std::vector<int> scanCodes;
    uint32_t padBits = 0;
    bool mortal = false;
};

struct SimOptions {
    long frames = -1; // passes to run; -1 until the program would end
    std::vector<SimInputRule> input;
    bool padScripted = false; // the script names a joypad button: a joypad counts as connected
    uint32_t seed = 20061215u;
    bool invulnerable = false;
    int stage = 0;         // 1..6: after start-up, begin a fresh game at this stage (6 = the extra stage)
    int weapon = 1;        // 1..3, with `stage` or a practice
    std::string screen;    // "settings": start on the settings screen
    int practiceKind = 0;  // PracticeKind: after start-up, begin this practice instead of a game
    int practiceWhat = 0;  // its stage (1..6), or its place in the boss phase list
    std::string tracePath; // when set, the state as one JSON line every `traceEvery` passes
    long traceEvery = 1;
    std::string recordPath;   // when set, the run's first game is written here as a replay
    std::string replayFolder; // when set, finished games are kept there as the game keeps them
    bool draw = false;        // draw the play frame's picture, which nobody sees (its cost, its draw calls)
};

// "stage:N" or "boss:NAME:P" (NAME as the phase list's keys: ein, rose, ... azusa); false with a
// message in `error` for anything else.
bool parsePracticeChoice(const std::string &text, SimOptions *options, std::string *error);

// Parses an input script; on an error returns false with a message naming the line in `error`.
bool parseSimInput(const std::string &text, SimOptions *options, std::string *error);

// Runs the game from start-up in the current folder on a fresh headless kit and world. When `json`
// is given it receives the end state as one JSON object. Returns the exit code: 0, -1 when the kit
// cannot be initialised, 1 when the trace cannot be written.
int runSim(const SimOptions &options, std::string *json);

// Plays a replay through the headless kit as fast as it can and reports on stdout whether every
// checkpoint matched. Returns 0 when all did, 1 on a desync, 2 for a file that cannot be played.
// `json`, when given, receives the end state. `draw` draws the play frame's picture as well.
int verifyReplay(const std::string &path, std::string *json, bool draw = false);

// The current game state as one JSON object (the --state and --trace format), written over `out`;
// its capacity is kept, so a trace reuses one buffer.
void simStateJson(std::string &out, long passes);

// Sets the headless kit's keys and pad as the script has them on `pass` (counting from 1).
void applySimInput(const SimOptions &options, long pass);

// --replay FILE --seek PASS: the replay played up to a pass, its checkpoints checked on the way.
struct SeekOptions {
    std::string replayPath;
    long pass = -1;           // passes played from the replay's start; -1: the snapshot's own
    std::string fromSnapshot; // start from this snapshot file (taken from the same replay)
    std::string saveSnapshot; // write a snapshot of the pass sought to this file
    bool takeOver = false;    // then play on with the script's input (SimOptions: input, frames, record)
};
// Returns 0, 1 on a desync or a file that cannot be written, 2 for a file that cannot be used. `json`
// receives the state at the pass sought (with "replay": the file and pass), or at the end of the
// take-over (with "takeOver": the file and pass it started from, and the passes played).
int seekReplay(const SeekOptions &seek, const SimOptions &options, std::string *json);

// For a recorded take-over: adds "takeOver" (the replay and pass it started from) to a state object.
void describeTakeOverOrigin(const std::string &replayPath, std::string *json);

// The whole command line of veskaria-sim; returns the process exit code.
int simMain(int argc, char **argv);
