// The headless driver: runs the real loop on the headless kit with scripted input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of an input script: passes from..to (inclusive, counted from 1) hold these keys down.
struct SimInputRule {
    long from = 0, to = 0;
    std::vector<int> scanCodes;
    uint32_t padBits = 0;
};

struct SimOptions {
    long frames = -1; // passes to run; -1 until the program would end
    std::vector<SimInputRule> input;
    bool padScripted = false; // the script names a joypad button: a joypad counts as connected
    uint32_t seed = 20061215u;
    bool invulnerable = false;
};

// Parses an input script; on an error returns false with a message naming the line in `error`.
bool parseSimInput(const std::string &text, SimOptions *options, std::string *error);

// Runs the game from start-up in the current folder on a fresh headless kit and world. When `json`
// is given it receives the end state as one JSON object. Returns the exit code.
int runSim(const SimOptions &options, std::string *json);

// The whole command line of veskaria-sim; returns the process exit code.
int simMain(int argc, char **argv);
