// progress.dat: what the player has reached on this machine, for the practice lists. Kept apart
// from system.dat, whose contents and layout stay as they are.
//
// Layout, little-endian (PROGRESS_FILE_BYTES in all):
//   magic "VESKPROG", u16 format version, u16 number of boss phases
//   u8 stages reached (bit n: stage n, 6 = the extra stage)
//   6 x i32 best stage-practice score, stages 1..6
//   for each boss phase: u8 met in a game, u32 practice attempts, u32 captures
//   CRC-32 of everything before it
#pragma once

#include "core/practice.h"

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t PROGRESS_FORMAT = 1;
constexpr size_t PROGRESS_FILE_BYTES = 8 + 2 + 2 + 1 + 6 * 4 + PRACTICE_PHASES * 9 + 4;

struct PhaseProgress {
    uint8_t met;
    uint32_t attempts;
    uint32_t captures; // never more than attempts
};
struct ProgressData {
    uint8_t stagesReached; // bits 1..6
    int32_t bestScore[7];  // by stage number; [0] unused
    PhaseProgress phase[PRACTICE_PHASES];
};

extern ProgressData progress;
extern int progressChanged; // 1 when progress holds something progress.dat does not

void encodeProgress(const ProgressData &data, uint8_t (&out)[PROGRESS_FILE_BYTES]);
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
