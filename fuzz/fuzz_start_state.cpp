// A replay's start state, as a player could craft it: the mutator takes a valid recording (the
// committed ones seed it), changes values inside its inflated start state or its header (a
// number at a field's place, an edge value: 0, -1, huge, NaN, an infinity), deflates it again and
// makes the checksum right, so every input reaches the start state's checks. A replay that passes
// them is put in play and played for a while (its start hash made right as well, so it is not
// stopped at its first pass); one that does not must leave the game as it was. Nothing may crash,
// read or write out of bounds, or overflow.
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
#include "app/world.h"
#include "carried_values.h"
#include "core/game.h"
#include "core/little_endian.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

namespace {

constexpr size_t HEADER_FIELDS = 84; // the fixed header, as every minor starts
constexpr int PASSES = 12;           // played of each replay that is let in

// A replay file taken apart: header, inflated start state, stream.
struct Parts {
    std::vector<uint8_t> header;
    std::vector<uint8_t> state;
    std::vector<uint8_t> stream;
};

bool split(const uint8_t *data, size_t size, Parts *out) {
    if (size < HEADER_FIELDS + 4 || std::memcmp(data, "VESKRPLY", 8) != 0)
        return false;
    const auto field = [&](size_t at, int bytes) { return static_cast<uint32_t>(getLE(data + at, bytes)); };
    const uint32_t headerBytes = field(10, 2), stateBytes = field(28, 4), stored = field(32, 4),
                   streamBytes = field(36, 4);
    if (headerBytes < HEADER_FIELDS || stateBytes > (16u << 20) ||
        uint64_t{headerBytes} + stored + streamBytes + 4 != size)
        return false;
    out->header.assign(data, data + headerBytes);
    out->state.resize(stateBytes);
    uLongf inflated = stateBytes;
    if (uncompress(out->state.data(), &inflated, data + headerBytes, stored) != Z_OK ||
        inflated != stateBytes)
        return false;
    out->stream.assign(data + headerBytes + stored, data + headerBytes + stored + streamBytes);
    return true;
}

std::vector<uint8_t> join(Parts &parts) {
    uLongf stored = compressBound(static_cast<uLong>(parts.state.size()));
    std::vector<uint8_t> deflated(stored);
    compress2(deflated.data(), &stored, parts.state.data(), static_cast<uLong>(parts.state.size()), 9);
    putLE(parts.header.data() + 28, parts.state.size(), 4);
    putLE(parts.header.data() + 32, stored, 4);
    putLE(parts.header.data() + 36, parts.stream.size(), 4);
    std::vector<uint8_t> out(parts.header);
    out.insert(out.end(), deflated.begin(), deflated.begin() + static_cast<long>(stored));
    out.insert(out.end(), parts.stream.begin(), parts.stream.end());
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, out.data(), static_cast<uInt>(out.size())));
    out.resize(out.size() + 4);
    putLE(out.data() + out.size() - 4, crc, 4);
    return out;
}

void mutateState(std::vector<uint8_t> &state, std::mt19937 &rng) {
    static const std::vector<CarriedRegion> places = carriedRegions();
    if (state.size() != START_STATE_BYTES)
        return;
    mutateCarriedValue(state, places[rng() % places.size()], rng);
}

void mutateHeader(std::vector<uint8_t> &header, std::mt19937 &rng) {
    // extra, stage, weapon, lives, buttons, practice, practice's what
    static const int places[] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 78, 79};
    static const uint8_t values[] = {0, 1, 2, 3, 5, 6, 7, 27, 28, 29, 30, 255};
    header[static_cast<size_t>(places[rng() % std::size(places)])] = values[rng() % std::size(values)];
}

bool entered = false;
long inputs = 0, played = 0; // said at the end: how many inputs got as far as play

void sayHowMany() { std::fprintf(stderr, "fuzz_start_state: %ld of %ld inputs played\n", played, inputs); }

void enter() {
    if (entered)
        return;
    std::atexit(sayHowMany);
    char dir[] = "/tmp/veskaria-fuzz-start-XXXXXX";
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
    // The last whole replay seen: an input that no longer is one (the parser's own fuzzing, one
    // mutation in sixteen, makes those) mostly starts again from it, so most inputs reach the state.
    static std::vector<uint8_t> lastWhole;
    Parts parts;
    std::mt19937 rng(seed);
    if (rng() % 16 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (split(data, size, &parts)) {
        lastWhole.assign(data, data + size);
    } else if (lastWhole.empty() || !split(lastWhole.data(), lastWhole.size(), &parts)) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    // Three times in four the change must leave a state that passes the checks (tried a few times),
    // so that most inputs are played; the rest may be anything.
    const bool playable = rng() % 4 != 0;
    const std::vector<uint8_t> base = parts.state;
    for (int attempt = 0; attempt < 8; ++attempt) {
        parts.state = base;
        const int changes = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < changes; ++i) {
            if (!playable && rng() % 16 == 0)
                mutateHeader(parts.header, rng);
            else
                mutateState(parts.state, rng);
        }
        if (!playable || parts.state.size() != START_STATE_BYTES ||
            checkStartState(parts.state.data()).empty())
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
    std::vector<uint8_t> file(data, data + size);
    // Twice at most: the second time with the start hash of the state the first one put in play.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!writeFile("input.vkr", file.data(), file.size()))
            return 0;
        headlessReset();
        resetWorld();
        StartOptions start;
        start.askFullScreen = 0;
        if (startGame(start) != 0)
            std::abort();
        std::string error;
        const bool started = startReplay("input.vkr", false, &error);
        if (started) {
            ++played;
            for (int pass = 0; pass < PASSES && replayPlaying(); ++pass)
                if (runOnePass() != 0)
                    break;
        } else if (error.empty()) {
            std::abort(); // a refusal always says why
        }
        const bool differentStart = !started && replayOutcome().desynced;
        const uint64_t hash = gameStateHash();
        replayStopRecording();
        kitShutdown();
        if (!differentStart || attempt == 1 || file.size() < HEADER_FIELDS + 4)
            break;
        putLE(file.data() + 68, hash, 8);
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0L, file.data(), static_cast<uInt>(file.size() - 4)));
        putLE(file.data() + file.size() - 4, crc, 4);
    }
    return 0;
}
