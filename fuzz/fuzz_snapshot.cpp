// Snapshot files (.vks), as a player could craft or damage one: the mutator takes a sound snapshot
// (the seeds are written at build time from the committed recordings, at points spread over the
// game), changes values inside its inflated state (a number at a global's or a record's
// place, an edge value: 0, -1, huge, NaN, an infinity) or its header, deflates it again and makes
// the checksum right, so most inputs get past the file's checks to the state's. A file that is read
// is put in play on a fresh world and played on for a while; one that is refused must say why and
// leave the game as it was. Nothing may crash, read or write out of bounds, or overflow.
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/replay.h"
#include "app/replay_file.h"
#include "app/snapshot.h"
#include "app/world.h"
#include "carried_values.h"
#include "core/carried.h"
#include "core/game.h"
#include "core/little_endian.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

namespace {

constexpr size_t FILE_HEADER = 8 + 2 + 2 + 16 + 40 + SNAPSHOT_SOURCE_BYTES + 4 + 4;
constexpr size_t SIZES_AT = 8 + 2 + 2 + 16 + 40 + SNAPSHOT_SOURCE_BYTES; // inflated, then stored
constexpr int PASSES = 12; // played of each snapshot that is let in

// A file taken apart: its header and its inflated state.
struct Parts {
    std::vector<uint8_t> header;
    std::vector<uint8_t> state;
};

bool split(const uint8_t *data, size_t size, Parts *out) {
    if (size < FILE_HEADER + 4 || std::memcmp(data, "VESKSNAP", 8) != 0)
        return false;
    const uint32_t inflated = static_cast<uint32_t>(getLE(data + SIZES_AT, 4)),
                   stored = static_cast<uint32_t>(getLE(data + SIZES_AT + 4, 4));
    if (inflated != snapshotBytes() || FILE_HEADER + uint64_t{stored} + 4 != size)
        return false;
    out->header.assign(data, data + FILE_HEADER);
    out->state.resize(inflated);
    uLongf length = inflated;
    return uncompress(out->state.data(), &length, data + FILE_HEADER, stored) == Z_OK && length == inflated;
}

std::vector<uint8_t> join(Parts &parts) {
    uLongf stored = compressBound(static_cast<uLong>(parts.state.size()));
    std::vector<uint8_t> out(parts.header);
    out.resize(FILE_HEADER + stored);
    compress2(out.data() + FILE_HEADER, &stored, parts.state.data(), static_cast<uLong>(parts.state.size()),
              1);
    out.resize(FILE_HEADER + stored);
    putLE(out.data() + SIZES_AT, static_cast<uint32_t>(parts.state.size()), 4);
    putLE(out.data() + SIZES_AT + 4, static_cast<uint32_t>(stored), 4);
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, out.data(), static_cast<uInt>(out.size())));
    out.resize(out.size() + 4);
    putLE(out.data() + out.size() - 4, crc, 4);
    return out;
}

// A place is chosen global by global, and the tail after them twice: it holds what play selects by.
void mutateState(std::vector<uint8_t> &state, std::mt19937 &rng) {
    static const std::vector<CarriedRegion> places = [] {
        std::vector<CarriedRegion> list = carriedRegions();
        const size_t tail = list.back().at + list.back().size;
        list.push_back({tail, sizeof(SnapshotTail)});
        list.push_back({tail, sizeof(SnapshotTail)});
        return list;
    }();
    mutateCarriedValue(state, places[rng() % places.size()], rng);
}

// The format, the minor version, the sizes: the reader must refuse what does not add up.
void mutateHeader(std::vector<uint8_t> &header, std::mt19937 &rng) {
    static const size_t places[] = {8, 9, 10, 11, SIZES_AT, SIZES_AT + 1, SIZES_AT + 2, SIZES_AT + 3};
    header[places[rng() % std::size(places)]] = static_cast<uint8_t>(rng());
}

void freshWorld() {
    headlessReset();
    resetWorld();
    StartOptions start;
    start.askFullScreen = 0;
    if (startGame(start) != 0)
        std::abort();
}

bool entered = false;
long inputs = 0, restored = 0; // said at the end: how many inputs were put in play

void sayHowMany() {
    std::fprintf(stderr, "fuzz_snapshot: %ld of %ld inputs put in play\n", restored, inputs);
}

void enter() {
    if (entered)
        return;
    std::atexit(sayHowMany);
    char dir[] = "/tmp/veskaria-fuzz-snapshot-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0)
        std::abort();
    entered = true;
}

bool writeFile(const char *path, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed) {
    enter();
    static std::vector<uint8_t> lastWhole;
    std::mt19937 rng(seed);
    Parts parts;
    if (rng() % 16 == 0 && size > 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // An input that no longer is a whole snapshot (the byte-level mutations, one in sixteen, make
    // those) mostly starts again from the last whole one seen.
    if (split(data, size, &parts)) {
        lastWhole.assign(data, data + size);
    } else if (lastWhole.empty() || !split(lastWhole.data(), lastWhole.size(), &parts)) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    // Three times in four the change must leave a state the checks let in (tried three times: the
    // checks are most of what an input costs), so that most inputs are played; the rest may be
    // anything.
    const bool playable = rng() % 4 != 0;
    const std::vector<uint8_t> base = parts.state;
    for (int attempt = 0; attempt < 3; ++attempt) {
        parts.state = base;
        const int changes = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < changes; ++i) {
            if (!playable && rng() % 8 == 0)
                mutateHeader(parts.header, rng);
            else
                mutateState(parts.state, rng);
        }
        std::string error;
        if (!playable || checkSnapshotState(parts.state.data(), parts.state.size(), &error))
            break;
    }
    const std::vector<uint8_t> out = join(parts);
    if (out.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    enter();
    ++inputs;
    if (!writeFile("input.vks", data, size))
        return 0;
    freshWorld();
    const uint64_t before = gameStateHash();
    SnapshotFile file;
    std::string error;
    if (!readSnapshotFile("input.vks", &file, &error)) {
        if (error.empty() || gameStateHash() != before)
            std::abort(); // a refusal says why, and changes nothing
        kitShutdown();
        return 0;
    }
    // Read means checked: putting it in play cannot be refused.
    if (!restoreSnapshot(file.state.data(), file.state.size(), &error))
        std::abort();
    ++restored;
    for (int pass = 0; pass < PASSES; ++pass)
        if (runOnePass() != 0)
            break;
    replayStopRecording();
    kitShutdown();
    return 0;
}
