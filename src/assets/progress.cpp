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

void encodeProgress(const ProgressData &data, uint8_t (&out)[PROGRESS_FILE_BYTES]) {
    uint8_t *p = out;
    std::memcpy(p, MAGIC, sizeof MAGIC);
    p += sizeof MAGIC;
    putLE(p, PROGRESS_FORMAT, 2);
    putLE(p, PRACTICE_PHASES, 2);
    putLE(p, data.stagesReached, 1);
    for (int s = 1; s <= 6; ++s)
        putLE(p, static_cast<uint32_t>(data.bestScore[s]), 4);
    for (const PhaseProgress &ph : data.phase) {
        putLE(p, ph.met, 1);
        putLE(p, ph.attempts, 4);
        putLE(p, ph.captures, 4);
    }
    putLE(p, crcOf(out, PROGRESS_FILE_BYTES - 4), 4);
}

bool parseProgress(const uint8_t *bytes, size_t size, ProgressData *out, std::string *error) {
    if (size < sizeof MAGIC + 4 || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0)
        return fail(error, "not a Veskaria progress file");
    const uint8_t *p = bytes + sizeof MAGIC;
    const uint32_t format = getLE(p, 2);
    const uint32_t phases = getLE(p, 2);
    if (format > PROGRESS_FORMAT)
        return fail(error, "written by a newer version of the game");
    if (format != PROGRESS_FORMAT || phases != PRACTICE_PHASES)
        return fail(error, "a format this game does not read");
    if (size != PROGRESS_FILE_BYTES)
        return fail(error, "damaged or cut short: its length is wrong");
    const uint8_t *crcAt = bytes + PROGRESS_FILE_BYTES - 4;
    if (getLE(crcAt, 4) != crcOf(bytes, PROGRESS_FILE_BYTES - 4))
        return fail(error, "damaged: its checksum does not match");
    ProgressData d{};
    d.stagesReached = static_cast<uint8_t>(getLE(p, 1));
    if (d.stagesReached & ~0x7E)
        return fail(error, "damaged: a stage that does not exist");
    for (int s = 1; s <= 6; ++s) {
        d.bestScore[s] = static_cast<int32_t>(getLE(p, 4));
        if (d.bestScore[s] < 0)
            return fail(error, "damaged: a negative score");
    }
    for (PhaseProgress &ph : d.phase) {
        ph.met = static_cast<uint8_t>(getLE(p, 1));
        ph.attempts = getLE(p, 4);
        ph.captures = getLE(p, 4);
        if (ph.met > 1 || ph.captures > ph.attempts)
            return fail(error, "damaged: a boss phase's record does not add up");
    }
    *out = d;
    return true;
}

void loadProgress() {
    progress = ProgressData{};
    progressChanged = 0;
    // Read a little past the expected size, so a longer file is caught rather than cut to fit.
    std::string text;
    if (readSave(progressFile, &text, PROGRESS_FILE_BYTES) != SaveRead::Read)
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
    const std::string kept = setAside(progressFile);
    if (!kept.empty())
        std::fprintf(stderr, "veskaria: %s: %s; kept as %s, practice progress starts empty\n", progressFile,
                     error.c_str(), kept.c_str());
    else
        holdSave(progressFile, error + " (and it could not be set aside: " + std::strerror(errno) + ")");
}

void saveProgress() {
    if (!progressChanged)
        return;
    uint8_t bytes[PROGRESS_FILE_BYTES];
    encodeProgress(progress, bytes);
    // A failed write keeps the changes in memory, to be tried again at the next chance.
    if (replaceFile(progressFile, reinterpret_cast<const char *>(bytes), sizeof bytes) == 0)
        progressChanged = 0;
}

void noteStageReached(int stage) {
    if (stage < 1 || stage > 6 || (progress.stagesReached & (1u << stage)))
        return;
    progress.stagesReached = static_cast<uint8_t>(progress.stagesReached | (1u << stage));
    progressChanged = 1;
}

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
