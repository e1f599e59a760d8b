// Replay files (.vkr): a game's starting state and the input of every pass, with checkpoints.
//
// Layout, little-endian:
//   header: magic "VESKRPLY", format version, header size, the program's version, the sizes of
//     the two parts that follow, the starting values a reader may want to show (main game or extra
//     stage, stage, weapon, lives, pad buttons), the generator's state, the hash of the game's state
//     when it started, the format's minor version and what a practice practises
//     (REPLAY_HEADER_BYTES so far); from minor 1 on, the build's commit (REPLAY_COMMIT_BYTES,
//     NUL-padded, empty when the build did not know it). From minor 2 on, a boss practice names its
//     phase by the phase's stable id (by its place in the first list of 29 before), and the header
//     goes on with whether the start state is a snapshot of play taken over from another replay
//     (1 byte, 3 reserved), that replay's pass (4 bytes) and file name (REPLAY_ORIGIN_BYTES,
//     NUL-padded).
//     A later minor may add to the header's end: a reader skips what it does not know.
//   start state: the game's records as they were when it started, deflated (zlib)
//   stream: entries, each a tag byte and its fields (v = LEB128 varint):
//     'I' v count, v word   `count` passes that read the same input word (run-length)
//     'C' v pass, v frame, 8-byte hash   checkpoint at the end of pass `pass` (counting from 0)
//     'E' v passes, v zigzag score, 8-byte hash, stage reached, cleared   the last entry
//   CRC-32 of everything before it
// Sizes in the header are checked against the file's length before anything else is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t REPLAY_FORMAT = 1;
constexpr uint16_t REPLAY_MINOR = 2;       // 0: no commit in the header; 1: phases by place, no take-over
constexpr size_t REPLAY_HEADER_BYTES = 84; // the header of minor 0, and the start of every later one
constexpr size_t REPLAY_COMMIT_BYTES = 40;
constexpr size_t REPLAY_ORIGIN_BYTES = 64;
constexpr size_t REPLAY_TAKE_OVER_BYTES = 8 + REPLAY_ORIGIN_BYTES;
constexpr uint32_t REPLAY_MAX_STATE = 16u << 20; // start state, inflated
// The recorder keeps a game's stream in a buffer this long and does not keep a game that fills it
// (one whose input changes on every pass fills it in hours): no longer stream is ever written.
constexpr uint32_t REPLAY_MAX_STREAM = 8u << 20;
// Nor a longer game. A game that runs on that long is one left paused (its input then costs a few
// bytes an hour), and a whole game from the first stage to the ending is well under one hour: the
// recorder does not keep a game past ten hours of passes, and the reader refuses a file that says
// it is longer, which bounds what playing any file back can cost.
constexpr uint32_t REPLAY_MAX_PASSES = 10u * 60 * 60 * 60;

struct ReplayHeader {
    char version[16]; // the program's version, NUL-padded
    // Read into with the bytes a file holds: the last byte of each stays the terminating NUL.
    char commit[REPLAY_COMMIT_BYTES + 1] = ""; // the build's commit; empty when not known or not recorded
    uint16_t minor;                            // as read; a file is always written at REPLAY_MINOR
    uint8_t extra;                             // 1: the extra stage
    uint8_t stage;                             // the stage the game starts at
    uint8_t weapon;                            // 1..3
    uint8_t lives;                             // starting lives
    uint8_t buttons[5];
    uint32_t random[4];   // the gameplay generator at the start
    uint64_t startHash;   // the state hash right after the start
    uint32_t stateBytes;  // the start state inflated
    uint8_t practice;     // 0 a game, 1 a stage practice, 2 a boss phase practice
    uint8_t practiceWhat; // the stage practised, or the practised phase (replayPracticePhase)
    uint8_t takenOver;    // 1: the start state is a snapshot of play taken from another replay
    uint32_t originPass;  // that replay's pass the witch was taken over at
    char origin[REPLAY_ORIGIN_BYTES + 1] = ""; // that replay's file name
};
// A boss practice's phase as a place in practicePhases, whichever way the header names it; -1 for a
// header of no boss practice, or of a phase this game does not have.
int replayPracticePhase(const ReplayHeader &header);

struct ReplayRun {
    uint32_t count;
    uint64_t word;
};
struct ReplayCheck {
    uint32_t pass;
    uint32_t frame; // play frame
    uint64_t hash;
};
struct ReplayEnd {
    uint32_t passes;
    int32_t score; // at the last pass of play
    uint64_t hash;
    uint8_t stageReached; // 1..5, 6 the extra stage
    uint8_t cleared;
};

struct ReplayData {
    ReplayHeader header{};
    std::vector<uint8_t> state;
    std::vector<ReplayRun> runs;
    std::vector<ReplayCheck> checks;
    ReplayEnd end{};
};

// One pass's input word: the named keys, joypad 1's word, the pad count (up to 15) and whether
// the witch could not be hit (the driver's test runs).
uint64_t packInputWord(uint32_t keys, uint32_t pad, int pads, int invulnerable);
void unpackInputWord(uint64_t word, uint32_t *keys, uint32_t *pad, int *pads, int *invulnerable);

// Builds the stream while a game runs, into a buffer the caller owns: nothing is allocated.
// Once the buffer is full the encoder stops and says so.
struct ReplayEncoder {
    uint8_t *buffer = nullptr;
    size_t capacity = 0;
    size_t used = 0;
    bool full = false;
    uint32_t passes = 0;
    uint32_t runCount = 0;
    uint64_t runWord = 0;

    void begin(uint8_t *buf, size_t cap);
    void pass(uint64_t word);
    void check(uint32_t frame, uint64_t hash); // at the end of the latest pass
    void end(int32_t score, uint64_t hash, uint8_t stageReached, uint8_t cleared);

  private:
    void flushRun();
    void put(uint8_t byte);
    void putVarint(uint64_t v);
    void putHash(uint64_t h);
};

// The whole file: the start state is deflated here. Written with the same safe replace as the
// record file. Returns 0, or -1 with a message on stderr.
int writeReplayFile(const char *path, const ReplayHeader &header, const uint8_t *state, size_t stateBytes,
                    const uint8_t *stream, size_t streamBytes);
// Checks and decodes a whole file held in memory; false with a message in `error`. A file refused
// after its magic still has its header's version (and commit, when it was read) in `out`, so the
// refusal can say which game made it.
bool parseReplay(const uint8_t *bytes, size_t size, ReplayData *out, std::string *error);
// Reads and parses a file, checking its size against the header before reading the rest. Only a
// regular file is opened (a FIFO or a device in its place is refused, never read from).
bool readReplayFile(const char *path, ReplayData *out, std::string *error);
// What a list of replays shows, at a small cost whatever the file holds: the header, the start state
// (inflated only when the header says `stateBytes`, the size this game's state has) and the end mark,
// read back from the file's end. Neither the input stream nor the checksum is read: a damaged stream
// is found when the file is played. `out->runs` and `out->checks` stay empty.
bool readReplaySummary(const char *path, uint32_t stateBytes, ReplayData *out, std::string *error);

// Why a file cannot be played, as a player is told it in either language; the messages above stay
// the detail for the terminal.
enum ReplayProblem : int {
    REPLAY_NO_PROBLEM,
    REPLAY_UNREADABLE,      // the file cannot be read
    REPLAY_NOT_A_REPLAY,    // not a recording of this game
    REPLAY_NEWER,           // made by a newer version
    REPLAY_UNKNOWN_FORMAT,  // a format this version does not read
    REPLAY_CUT_SHORT,       // shorter than its header says
    REPLAY_DAMAGED,         // its contents do not add up
    REPLAY_OTHER_BUILD,     // recorded by a build whose records differ from this one's
    REPLAY_PLAYS_OTHERWISE, // this build does not start the recorded game the same way
    REPLAY_UNPLAYABLE,      // what it records is outside what this game can play
    REPLAY_PROBLEM_COUNT
};
// The problem a message of the reader (or of starting a replay) names.
ReplayProblem replayProblemOf(const std::string &message);
