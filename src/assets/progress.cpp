/*
 * Keeps the player's practice progress in memory and moves it to and from progress.dat. Loading
 * fills the shared `progress` through parseProgress, which takes a file whole or not at all; the
 * note functions change it during play and raise progressChanged, without which saveProgress
 * writes nothing. Encoding and parsing must agree field by field, since both walk the bytes in
 * order with a moving pointer. A file that cannot be used is set aside or held, so that a later
 * save does not write over it.
 */
#include "assets/progress.h"

#include "assets/savefile.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

ProgressData progress{};
int progressChanged = 0;

namespace {
constexpr const char *progressFile = "progress.dat";
constexpr char MAGIC[8] = {'V', 'E', 'S', 'K', 'P', 'R', 'O', 'G'};

// Takes the pointer by reference and leaves it after the last byte written, so the order of the
// calls is the file's layout. 0x0102 in two bytes goes out as 02 01.
void putLE(uint8_t *&p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        *p++ = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t getLE(const uint8_t *&p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(*p++) << (8 * i);
    return v;
}

uint32_t crcOf(const uint8_t *bytes, size_t size) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(size)));
}

bool fail(std::string *error, const char *message) {
    if (error)
        *error = message;
    return false;
}
} // namespace

// The number of kept records is clamped so that, with this game's own phases, there are at most
// 255 and the fixed buffer holds them. With 29 records in all the file is 37 + 29 * 11 + 4 = 360
// bytes.
size_t encodeProgress(const ProgressData &data, uint8_t (&out)[PROGRESS_MAX_FILE_BYTES]) {
    const int kept = data.keptCount < 0 ? 0
                     : data.keptCount > PROGRESS_MAX_RECORDS - PRACTICE_PHASES
                         ? PROGRESS_MAX_RECORDS - PRACTICE_PHASES
                         : data.keptCount;
    const int records = PRACTICE_PHASES + kept;
    const size_t bytes = progressFileBytes(records);
    uint8_t *p = out;
    std::memcpy(p, MAGIC, sizeof MAGIC);
    p += sizeof MAGIC;
    putLE(p, PROGRESS_FORMAT, 2);
    putLE(p, static_cast<uint32_t>(records), 2);
    putLE(p, data.stagesReached, 1);
    for (int s = 1; s <= 6; ++s)
        putLE(p, static_cast<uint32_t>(data.bestScore[s]), 4);
    auto record = [&p](int id, const PhaseProgress &ph) {
        putLE(p, static_cast<uint32_t>(id), 2);
        putLE(p, ph.met, 1);
        putLE(p, ph.attempts, 4);
        putLE(p, ph.captures, 4);
    };
    for (int i = 0; i < PRACTICE_PHASES; ++i)
        record(practicePhases[i].id, data.phase[i]);
    for (int k = 0; k < kept; ++k)
        record(data.kept[k].id, data.kept[k].progress);
    // By now p stands at bytes - 4, so the checksum covers everything already written and fills
    // the last four bytes.
    putLE(p, crcOf(out, bytes - 4), 4);
    return bytes;
}

namespace {
// One phase record, checked: its id (format 1: the id its place stood for) and its progress.
bool readPhaseRecord(const uint8_t *&p, bool withId, int place, int *id, PhaseProgress *ph,
                     std::string *error) {
    *id = withId ? static_cast<int>(getLE(p, 2)) : firstListPhaseIds[place];
    ph->met = static_cast<uint8_t>(getLE(p, 1));
    ph->attempts = getLE(p, 4);
    ph->captures = getLE(p, 4);
    if (ph->met > 1 || ph->captures > ph->attempts)
        return fail(error, "damaged: a boss phase's record does not add up");
    // The id indexes seen[] in parseProgress, so it has to be in 1..255 before it leaves here.
    if (*id < 1 || *id > PROGRESS_MAX_RECORDS)
        return fail(error, "damaged: a boss phase without a valid id");
    return true;
}
} // namespace

// Decodes into a local copy and assigns `*out` last, so a refusal leaves the caller's data as it
// was. The size test at the top covers the magic and the two 16-bit fields read right after it.
bool parseProgress(const uint8_t *bytes, size_t size, ProgressData *out, std::string *error) {
    if (size < sizeof MAGIC + 4 || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0)
        return fail(error, "not a Veskaria progress file");
    const uint8_t *p = bytes + sizeof MAGIC;
    const uint32_t format = getLE(p, 2);
    const uint32_t records = getLE(p, 2);
    if (format > PROGRESS_FORMAT)
        return fail(error, "written by a newer version of the game");
    // Format 1 held the 29 phases of its day by place; format 2 any number, each under its id.
    const bool withIds = format == 2;
    if ((format != 1 && !withIds) || (format == 1 && records != FIRST_LIST_PHASES) ||
        records > PROGRESS_MAX_RECORDS)
        return fail(error, "a format this game does not read");
    const size_t expected = withIds ? progressFileBytes(static_cast<int>(records)) : PROGRESS_V1_FILE_BYTES;
    // The reads below carry no bounds checks of their own: they rely on the length matching the
    // record count exactly.
    if (size != expected)
        return fail(error, "damaged or cut short: its length is wrong");
    const uint8_t *crcAt = bytes + expected - 4;
    if (getLE(crcAt, 4) != crcOf(bytes, expected - 4))
        return fail(error, "damaged: its checksum does not match");
    ProgressData d{};
    d.stagesReached = static_cast<uint8_t>(getLE(p, 1));
    // Bits 1..6 are the stages; bit 0 or bit 7 set means the byte was not written by
    // encodeProgress from valid progress.
    if (d.stagesReached & ~0x7E)
        return fail(error, "damaged: a stage that does not exist");
    for (int s = 1; s <= 6; ++s) {
        d.bestScore[s] = static_cast<int32_t>(getLE(p, 4));
        if (d.bestScore[s] < 0)
            return fail(error, "damaged: a negative score");
    }
    bool seen[PROGRESS_MAX_RECORDS + 1] = {};
    for (int r = 0; r < static_cast<int>(records); ++r) {
        int id = 0;
        PhaseProgress ph{};
        if (!readPhaseRecord(p, withIds, r, &id, &ph, error))
            return false;
        if (seen[id])
            return fail(error, "damaged: a boss phase recorded twice");
        seen[id] = true;
        // Records are matched by id and not by position, so the phase list can be reordered or
        // extended without moving anyone's progress to another phase.
        const int place = practicePhaseIndexById(id);
        if (place >= 0)
            d.phase[place] = ph;
        else
            d.kept[d.keptCount++] = KeptPhaseProgress{static_cast<uint16_t>(id), ph};
    }
    *out = d;
    return true;
}

void loadProgress() {
    progress = ProgressData{};
    progressChanged = 0;
    // Read a little past the expected size, so a longer file is caught rather than cut to fit.
    std::string text;
    if (readSave(progressFile, &text, PROGRESS_MAX_FILE_BYTES) != SaveRead::Read)
        return; // nothing yet, or something this game must leave alone (said already)
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    // A newer game's file is its own: this one plays with empty progress and leaves the file be.
    if (text.size() >= sizeof MAGIC + 2 && std::memcmp(bytes, MAGIC, sizeof MAGIC) == 0 &&
        (bytes[8] | bytes[9] << 8) > PROGRESS_FORMAT) {
        holdSave(progressFile, "written by a newer version of the game");
        return;
    }
    std::string error;
    if (parseProgress(bytes, text.size(), &progress, &error))
        return;
    progress = ProgressData{};
    // errno is read further down for the message when this fails, so no call that could change it
    // belongs in between.
    const std::string kept = setAside(progressFile);
    if (!kept.empty())
        std::fprintf(stderr, "veskaria: %s: %s; kept as %s, practice progress starts empty\n", progressFile,
                     error.c_str(), kept.c_str());
    else
        holdSave(progressFile, error + " (and it could not be set aside: " + std::strerror(errno) + ")");
}

// Cheap to call often: with nothing changed it returns before encoding.
void saveProgress() {
    if (!progressChanged)
        return;
    uint8_t bytes[PROGRESS_MAX_FILE_BYTES];
    const size_t size = encodeProgress(progress, bytes);
    // A failed write keeps the changes in memory, to be tried again at the next chance.
    if (replaceFile(progressFile, reinterpret_cast<const char *>(bytes), size) == 0)
        progressChanged = 0;
}

// A stage already noted returns early, so repeating it does not cause another write. Stage 3 sets
// bit 3, the value 8.
void noteStageReached(int stage) {
    if (stage < 1 || stage > 6 || (progress.stagesReached & (1u << stage)))
        return;
    progress.stagesReached = static_cast<uint8_t>(progress.stagesReached | (1u << stage));
    progressChanged = 1;
}

// `entry` is a place in practicePhases, not a stable id; encodeProgress turns the place into the
// id when it writes.
void notePhaseMet(int entry) {
    if (entry < 0 || entry >= PRACTICE_PHASES || progress.phase[entry].met)
        return;
    progress.phase[entry].met = 1;
    progressChanged = 1;
}

void resetProgressGlobals() {
    progress = ProgressData{};
    progressChanged = 0;
}
