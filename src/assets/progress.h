// progress.dat: what the player has reached on this machine, for the practice lists. Kept apart
// from system.dat, whose contents and layout stay as they are.
//
// Layout, little-endian:
//   magic "VESKPROG", u16 format version (2), u16 number of phase records N
//   u8 stages reached (bit n: stage n, 6 = the extra stage)
//   6 x i32 best stage-practice score, stages 1..6
//   N x phase record: u16 the phase's stable id, u8 met in a game, u32 practice attempts,
//     u32 captures
//   CRC-32 of everything before it
// A record whose id this game does not know (a later game's phase) is kept and written back.
// Format 1 had no ids: 29 records without one, in the order of the phase list as it stood then.
#pragma once

#include "core/practice.h"

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t PROGRESS_FORMAT = 2;
constexpr size_t PROGRESS_HEAD_BYTES = 8 + 2 + 2 + 1 + 6 * 4;
constexpr size_t PROGRESS_RECORD_BYTES = 2 + 1 + 4 + 4;
constexpr int PROGRESS_MAX_RECORDS = 255; // one per id a byte can hold
constexpr size_t PROGRESS_MAX_FILE_BYTES =
    PROGRESS_HEAD_BYTES + PROGRESS_MAX_RECORDS * PROGRESS_RECORD_BYTES + 4;
constexpr size_t PROGRESS_V1_FILE_BYTES = PROGRESS_HEAD_BYTES + FIRST_LIST_PHASES * 9 + 4;
constexpr size_t progressFileBytes(int records) {
    return PROGRESS_HEAD_BYTES + static_cast<size_t>(records) * PROGRESS_RECORD_BYTES + 4;
}

struct PhaseProgress {
    uint8_t met;
    uint32_t attempts;
    uint32_t captures; // never more than attempts
};
struct KeptPhaseProgress {
    uint16_t id; // a phase this game does not know
    PhaseProgress progress;
};
struct ProgressData {
    uint8_t stagesReached;                // bits 1..6
    int32_t bestScore[7];                 // by stage number; [0] unused
    PhaseProgress phase[PRACTICE_PHASES]; // by place in practicePhases
    KeptPhaseProgress kept[PROGRESS_MAX_RECORDS];
    int keptCount;
};

extern ProgressData progress;
extern int progressChanged; // 1 when progress holds something progress.dat does not

// Writes the file's bytes into `out`; returns how many.
size_t encodeProgress(const ProgressData &data, uint8_t (&out)[PROGRESS_MAX_FILE_BYTES]);
// Checks and decodes a whole file; false with the reason in `error`.
bool parseProgress(const uint8_t *bytes, size_t size, ProgressData *out, std::string *error);

// Reads progress.dat. A missing file is empty progress; a damaged or foreign one is set aside under a
// free name (progress.dat.bad, progress.dat.bad.1, ...) with a message on stderr, and play starts
// from empty progress. One this game cannot read, or one from a newer version, is left alone and not
// written over while the game runs.
void loadProgress();
// Writes progress.dat when something changed, by the same safe replace as system.dat.
void saveProgress();

// Noting progress: plain stores into `progress`, safe inside a frame of play.
void noteStageReached(int stage);
void notePhaseMet(int entry);

void resetProgressGlobals();
