// Seeking in a replay on the headless kit, with keyframes (deflated snapshots 3 s apart over the last
// minute behind the playback, 15 s apart before that):
//  1. the whole-game replay played through while its keyframes are taken: what one snapshot, its
//     deflating, its inflating and putting it back cost;
//  2. the keyframes' memory for the whole game, and that rate over an hour of play;
//  3. seeks to passes spread over the whole game, out of order, from wherever the last seek left the
//     playback; from each, forward 5 s, back 5 s, and back 5 s again: wall-clock milliseconds (and
//     this thread's CPU time, the program's own work on a busy machine), mean and worst;
//  4. the theatre's way, from a fresh start of the replay: the whole game read ahead for its markers
//     (what the jump list waits for the first time), then a jump to every stage and boss phase out of
//     order, with back 5 s after each, and the keyframes' memory after all of it.
// Run from the game folder: cd game && ../build/bench/bench_seek [REPLAY]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/keyframes.h"
#include "app/replay.h"
#include "app/snapshot.h"
#include "app/theatre_controls.h"
#include "app/world.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of this thread, to tell the program's own work from time the machine took elsewhere.
double threadMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Stats {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double mean() const {
        double s = 0;
        for (double v : ms)
            s += v;
        return ms.empty() ? 0 : s / ms.size();
    }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

} // namespace

int main(int argc, char **argv) {
    const std::string path = argc > 1 ? argv[1] : "../tests/data/replays/main-game.vkr";
    headlessReset();
    resetWorld();
    StartOptions start;
    start.askFullScreen = 0;
    if (startGame(start) != 0)
        return 1;
    std::string error;
    if (!startReplay(path.c_str(), false, &error)) {
        std::fprintf(stderr, "bench_seek: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    playPictureDrawn = 0;

    // 1. Played through, keyframes taken on the way.
    KeyframeStore store;
    store.note();
    Stats take, deflate;
    long passes = 0;
    std::vector<uint8_t> snapshot, packed;
    const Clock::time_point whole = Clock::now();
    while (replayPlaying()) {
        ++passes;
        runOnePass();
        const size_t held = store.frames.size();
        store.note();
        if (store.frames.size() != held && replayPlaying()) {
            // Timed again apart from the store: the snapshot alone, then its deflating.
            Clock::time_point t = Clock::now();
            takeSnapshot(&snapshot);
            take.add(millisSince(t));
            t = Clock::now();
            deflateSnapshot(snapshot, &packed, 1);
            deflate.add(millisSince(t));
        }
    }
    const double wholeMs = millisSince(whole);
    Stats restore, restoreCpu;
    for (const Keyframe &k : store.frames) {
        const Clock::time_point t = Clock::now();
        const double cpu = threadMillis();
        std::vector<uint8_t> state;
        if (!inflateSnapshot(k.deflated, &state) || !restoreSnapshot(state.data(), state.size(), &error)) {
            std::fprintf(stderr, "bench_seek: a keyframe does not restore: %s\n", error.c_str());
            return 1;
        }
        restore.add(millisSince(t));
        restoreCpu.add(threadMillis() - cpu);
    }
    const double seconds = passes / 60.0;
    std::printf("%s: %ld passes (%.0f s of play) played through in %.0f ms with keyframes taken\n",
                path.c_str(), passes, seconds, wholeMs);
    std::printf("snapshot (%zu bytes): take %.2f ms mean, %.2f worst; deflate %.2f ms mean, %.2f worst\n",
                snapshotBytes(), take.mean(), take.worst(), deflate.mean(), deflate.worst());
    std::printf(
        "restore (inflate + put back + scenery): %.2f ms mean, %.2f worst (CPU %.2f mean, %.2f worst), "
        "over %zu keyframes, each restored over the one before\n",
        restore.mean(), restore.worst(), restoreCpu.mean(), restoreCpu.worst(), restore.ms.size());

    // 2. Memory.
    const double perHour = store.bytes / seconds * 3600.0;
    std::printf(
        "keyframes (%ld passes apart, %ld further back than %ld): %zu, %.2f MB for the whole game (%.1f KB "
        "each); at that rate %.1f MB an hour\n",
        store.every, store.sparse, store.recent, store.frames.size(), store.bytes / 1048576.0,
        store.bytes / 1024.0 / std::max<size_t>(store.frames.size(), 1), perHour / 1048576.0);

    // 3. Seeks over the whole game, and back 5 s from each.
    if (!startReplay(path.c_str(), false, &error)) {
        std::fprintf(stderr, "bench_seek: %s\n", error.c_str());
        return 1;
    }
    struct Move {
        const char *name;
        long offset; // from the target
        Stats wall, cpu;
    };
    Move moves[] = {{"seek anywhere", 0, {}, {}},
                    {"forward 5 s", 300, {}, {}},
                    {"back 5 s", 0, {}, {}},
                    {"back 5 s again", -300, {}, {}}};
    const int targets = 60;
    uint32_t mix = 12345;
    for (int i = 0; i < targets; ++i) {
        mix = mix * 1103515245u + 12345u;
        // Spread over the whole game, each somewhere in its sixtieth, visited out of order.
        const int slot = (i * 37) % targets;
        const long target = 400 + (passes - 1200) * slot / targets + static_cast<long>((mix >> 8) % 700);
        for (Move &m : moves) {
            const Clock::time_point t = Clock::now();
            const double cpu = threadMillis();
            if (!seekPlayback(store, target + m.offset, runOnePass)) {
                std::fprintf(stderr, "bench_seek: cannot reach pass %ld\n", target + m.offset);
                return 1;
            }
            m.wall.add(millisSince(t));
            m.cpu.add(threadMillis() - cpu);
        }
    }
    for (const Move &m : moves)
        std::printf(
            "%-15s over %d places: %6.1f ms mean, %6.1f ms worst (this thread's CPU: %5.1f mean, %5.1f "
            "worst)\n",
            m.name, targets, m.wall.mean(), m.wall.worst(), m.cpu.mean(), m.cpu.worst());
    std::printf("keyframes held after the seeks: %zu, %.2f MB\n", store.frames.size(),
                store.bytes / 1048576.0);
    bool desynced = replayOutcome().desynced;
    std::printf("checkpoints met on the way: %d, desynced: %s\n", replayOutcome().checksMatched,
                desynced ? "yes" : "no");

    // 4. The theatre: read ahead, then jumps and back 5 s.
    theatreFollowsUnwatched(true);
    if (!startReplay(path.c_str(), false, &error)) {
        std::fprintf(stderr, "bench_seek: %s\n", error.c_str());
        return 1;
    }
    Clock::time_point t = Clock::now();
    double cpu = threadMillis();
    if (!theatreScanAll(runOnePass)) {
        std::fprintf(stderr, "bench_seek: the replay could not be read ahead\n");
        return 1;
    }
    std::printf("theatre: read ahead %ld passes for %zu markers in %.0f ms (CPU %.0f)\n",
                theatreReplay().passes, theatreReplay().markers.size(), millisSince(t), threadMillis() - cpu);
    const std::vector<ReplayMarker> jumps = theatreJumpTargets();
    Stats jump, jumpCpu, back, backCpu;
    for (size_t k = 0; k < jumps.size(); ++k) {
        t = Clock::now();
        cpu = threadMillis();
        if (!theatreJump(jumps[(k * 7) % jumps.size()], runOnePass)) {
            std::fprintf(stderr, "bench_seek: a jump failed\n");
            return 1;
        }
        jump.add(millisSince(t));
        jumpCpu.add(threadMillis() - cpu);
        t = Clock::now();
        cpu = threadMillis();
        if (!theatreMove(-300, runOnePass)) {
            std::fprintf(stderr, "bench_seek: back 5 s failed\n");
            return 1;
        }
        back.add(millisSince(t));
        backCpu.add(threadMillis() - cpu);
    }
    std::printf(
        "theatre: jump to each of %zu stages and phases: %.1f ms mean, %.1f worst (CPU %.1f mean, %.1f "
        "worst); back 5 s after each: %.1f ms mean, %.1f worst (CPU %.1f mean, %.1f worst)\n",
        jumps.size(), jump.mean(), jump.worst(), jumpCpu.mean(), jumpCpu.worst(), back.mean(), back.worst(),
        backCpu.mean(), backCpu.worst());
    std::printf("theatre: keyframes held: %zu, %.2f MB (bound %.0f MB)\n", theatreReplay().keys.frames.size(),
                theatreReplay().keys.bytes / 1048576.0, theatreReplay().keys.limit / 1048576.0);
    desynced = desynced || replayOutcome().desynced;
    replayStopRecording();
    kitShutdown();
    return desynced ? 1 : 0;
}
