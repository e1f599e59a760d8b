// Snapshots: the whole state of play at the end of a pass, everything the next pass reads, taken to
// memory and put back, so that playing the same input on from a restored snapshot gives the same
// game, hash for hash, as playing straight through.
//
// A snapshot is the carried list (core/carried.h) at its current values, byte for byte as a
// recording's start state holds it, followed by what play reads besides it: the generator, the
// phase a boss practice began, the practice under way, the music, and the pass of the replay being
// played back. Picture handles and the catalogue's hit radii inside the records are never taken
// from a snapshot: they stay as this program loaded them. The scenery's models are loaded afresh
// for the snapshot's stage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a snapshot holds after the carried list, in this order, little-endian.
struct SnapshotTail {
    uint32_t random[4]; // the gameplay generator
    int32_t bossPhaseStarted;
    int32_t practiceKind, practiceStage, practiceEntry, practiceResult, practiceScore, practiceDeathsAtStart;
    int32_t gameWon;
    int32_t hiScore;
    int32_t musicTrack;   // 0: none
    int32_t musicPlaying; // 1: the track was sounding (0 on the pause screen)
    int32_t musicMs;      // where the track was, in ms from its beginning
    int32_t replayPass;   // the recording's pass that plays next, -1 when no replay was playing
    int32_t replayScore;  // the playback's score of its last pass of play so far
};

// The size of every snapshot of this build: the carried list and the tail.
size_t snapshotBytes();

// Takes the state of play as it stands between two passes.
void takeSnapshot(std::vector<uint8_t> *out);
// The tail of a snapshot (which must be snapshotBytes() long).
SnapshotTail snapshotTail(const uint8_t *snapshot);

// The replay playing, as a snapshot holds its place and puts it back there: handed over by the
// playback (app/replay_play.h) as it puts a replay in play. Until then no replay plays.
struct SnapshotPlayback {
    bool (*playing)();
    long (*pass)();      // the recording's pass that plays next, -1 when no replay plays
    int (*finalScore)(); // the playback's score of its last pass of play so far
    bool (*seek)(long pass, int finalScore);
};
void setSnapshotPlayback(const SnapshotPlayback &hooks);

// Puts a snapshot's state in play after checking it (checkSnapshotState): false with a message in
// `error`, and nothing changed, for one that does not fit this build. While a replay plays, the
// playback moves to the snapshot's pass of it, when the snapshot has one.
bool restoreSnapshot(const uint8_t *snapshot, size_t size, std::string *error);

// Whether a snapshot's bytes can be put in play: its size, and every value of it that play uses to
// index a table or pick a case within the range it must be in. A minimal check, to be replaced by
// the carried list's own per-field ranges once they are declared there.
bool checkSnapshotState(const uint8_t *snapshot, size_t size, std::string *error);

// ---------------------------------------------------------------- files (.vks)
// Layout, little-endian: magic "VESKSNAP", format (u16), minor (u16), the program's version (16
// bytes) and commit (40 bytes, both NUL-padded), the replay the snapshot was taken from (its file
// name, 64 bytes NUL-padded, empty when none), the snapshot's size inflated (u32), the size of the
// deflated snapshot that follows (u32), the deflated snapshot, CRC-32 of everything before it.
constexpr uint16_t SNAPSHOT_FORMAT = 1;
constexpr uint16_t SNAPSHOT_MINOR = 0;
constexpr size_t SNAPSHOT_SOURCE_BYTES = 64;

struct SnapshotFile {
    char version[17] = "";
    char commit[41] = "";
    char source[SNAPSHOT_SOURCE_BYTES + 1] = ""; // the replay it was taken from
    std::vector<uint8_t> state;                  // inflated and checked
};

// Deflates `snapshot` into a file (written to a temporary beside it and renamed over it). False with
// a message in `error`.
bool writeSnapshotFile(const char *path, const std::vector<uint8_t> &snapshot, const char *source,
                       std::string *error);
// Reads, inflates and checks a file (checkSnapshotState); false with a message in `error`.
bool readSnapshotFile(const char *path, SnapshotFile *out, std::string *error);

// zlib, for snapshots kept in memory in numbers (the theatre's keyframes).
void deflateSnapshot(const std::vector<uint8_t> &snapshot, std::vector<uint8_t> *out, int level = 1);
bool inflateSnapshot(const std::vector<uint8_t> &deflated, std::vector<uint8_t> *out);
