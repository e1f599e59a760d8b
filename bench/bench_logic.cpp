// Game-logic benchmark on the headless kit (no drawing cost, no sleeping):
//  1. one play frame with 20000 live bullets that Ein's pool-wide ring loop walks every frame:
//     median, 95th percentile and worst microseconds per frame;
//  2. each stage played whole, from its first frame to the hand-over (or, for stage 5 and the extra
//     stage, to the end of play), simulated with the witch untouchable and Z tapped: passes per second,
//     how many times faster than real time (60 passes a second), and its slowest pass.
//  3. replays: the committed recordings played back headless (times real time), and what recording
//     adds to a pass: the per-pass bookkeeping, and the checkpoint hash every 300th frame over a
//     full pool.
// Run from the game folder to include the real asset loading: cd game && ../build/bench/bench_logic
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/replay.h"
#include "app/world.h"
#include "assets/assets.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of this thread, to tell the program's own work from time the machine took elsewhere.
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void startPlay() {
    headlessReset();
    resetWorld();
    StartOptions start;
    start.askFullScreen = 0;
    startGame(start);
    seedRandom(20061215u); // each part plays the same game whatever ran before it
    simInvulnerable = 1;
    Player.weapon = 1;
    gameState = 1;
}

void fullPoolFrame() {
    startPlay();
    // Ein's first phase, in the middle of her fight.
    stageClock = 5103;
    stageClockFrozen = 1;
    bossPhase = 1;
    Boss[1].hp = Boss[1].maxHp;
    Boss[1].fightState = 1;
    Boss[1].x = 200;
    Boss[1].y = 100;
    PatternClock[1].frame = 150; // between volleys: the loop over the pool is the whole cost
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        b.x = 10 + (i % 200) * 2.1;
        b.y = 20 + (i / 200) * 2.0;
        b.angle = 1.0;
        b.speed = 0;
        b.kind = 1 + i % 22;
        b.colour = i % 10;
        b.mode = 8; // drifts its angle; never leaves, never spawns children
        b.additive = i % 3 == 0;
        b.state = 1;
    }
    Player.x = 212, Player.y = 420; // below the bullets, so none is spent on hitting her
    headlessSetKey(44, 1);
    // The first frames touch everything for the first time (page faults, the step cache): shown
    // apart from the steady state.
    double firstFrames = 0;
    for (int frame = 0; frame < 10; ++frame) {
        const auto start = Clock::now();
        playFrameStep();
        firstFrames = std::max(firstFrames, microsSince(start));
    }
    std::vector<double> times, cpuTimes;
    double worst = 0;
    int worstPatternFrame = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const int patternFrame = PatternClock[1].frame;
        const auto start = Clock::now();
        const double cpuStart = threadMicros();
        playFrameStep();
        times.push_back(microsSince(start));
        cpuTimes.push_back(threadMicros() - cpuStart);
        if (times.back() > worst)
            worst = times.back(), worstPatternFrame = patternFrame;
    }
    int live = 0;
    for (const EnemyBulletRecord &b : EnemyBullet)
        live += b.state != 0;
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf(
        "play frame, %d live bullets (target: worst under 1000 us); slowest of the first ten %.0f us\n", live,
        firstFrames);
    std::printf("  median %.0f us   p95 %.0f us   worst %.0f us (on Ein's pattern frame %d)\n",
                times[times.size() / 2], times[times.size() * 95 / 100], times.back(), worstPatternFrame);
    std::printf("  thread CPU time: median %.0f us   p95 %.0f us   worst %.0f us\n",
                cpuTimes[cpuTimes.size() / 2], cpuTimes[cpuTimes.size() * 95 / 100], cpuTimes.back());
}

void wholeStage(int n) {
    startPlay();
    startAtStage(n, 1);
    headlessSetKey(29, 1); // left Ctrl fast-forwards the conversations
    long passes = 0;
    std::vector<double> times;
    times.reserve(100000);
    int worstClock = 0;
    double worst = 0, loadWorst = 0;
    const auto start = Clock::now();
    while (stageNo == n && gameState == 1 && passes < 100000) {
        headlessSetKey(44, passes % 2); // Z: fires while held, turns a page on each press
        const int track = musicTrack;
        const auto t = Clock::now();
        if (runOnePass() != 0)
            break;
        const double us = microsSince(t);
        ++passes;
        // A pass that loads a track (the stage music, a boss's) may take longer: loading is allowed
        // to, and the kit streams the track from then on. It is reported apart.
        if (musicTrack != track) {
            loadWorst = std::max(loadWorst, us);
            continue;
        }
        times.push_back(us);
        if (times.back() > worst) {
            worst = times.back();
            worstClock = stageClock;
        }
    }
    const double seconds = microsSince(start) / 1e6;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("stage %d simulated: %ld passes in %.2f s = %.0f times real time (target: at least 100)\n", n,
                passes, seconds, passes / seconds / 60.0);
    std::printf(
        "  pass median %.0f us   p99 %.0f us   worst %.0f us (near clock %d; target: under 1000 us); slowest "
        "track load %.0f us\n",
        sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), worstClock, loadWorst);
}

void replays(const std::string &folder) {
    for (const char *name : {"stage1-wing", "stage1-obr", "stage1-star", "main-game", "extra-stage"}) {
        headlessReset();
        resetWorld();
        StartOptions start;
        start.askFullScreen = 0;
        startGame(start);
        const std::string path = folder + "/" + name + ".vkr";
        std::string error;
        const auto begin = Clock::now();
        if (!startReplay(path.c_str(), false, &error)) {
            std::printf("replay %s: %s\n", path.c_str(), error.c_str());
            continue;
        }
        long passes = 0;
        while (replayPlaying() && runOnePass() == 0)
            ++passes;
        const double seconds = microsSince(begin) / 1e6;
        const ReplayOutcome &r = replayOutcome();
        std::printf(
            "replay %-12s %6ld passes in %5.2f s = %4.0f times real time (target: at least 100); %s\n", name,
            passes, seconds, passes / seconds / 60.0,
            r.finished && !r.desynced ? "every checkpoint matched" : "DESYNC");
        kitShutdown();
    }

    // The bookkeeping of a recorded pass, without its checkpoint.
    startPlay();
    replayGameStarts();
    constexpr int N = 200000;
    auto begin = Clock::now();
    for (int i = 0; i < N; ++i) {
        replayPassBegins();
        replayPassEnds();
    }
    const double perPass = microsSince(begin) / N;
    // The checkpoint hash over 20000 live bullets, the most a pool holds.
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBullet[i].state = 1;
        EnemyBullet[i].x = i;
    }
    uint64_t sink = 0;
    begin = Clock::now();
    for (int i = 0; i < 100; ++i)
        sink += gameStateHash();
    const double hash = microsSince(begin) / 100;
    std::printf("recording: %.3f us a pass; checkpoint hash over a full pool %.0f us every 300 play frames "
                "(%.2f us a frame on average)%s\n",
                perPass, hash, perPass + hash / 300, sink == 1 ? " " : "");
}

} // namespace

// Optional argument: "pool", "stage" (every stage), "stageN" or "replay" runs that part alone; after
// "replay", the folder of the recordings (default ../tests/data/replays, from the game folder).
int main(int argc, char **argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "replay")
        replays(argc > 2 ? argv[2] : "../tests/data/replays");
    if (only.empty() || only == "pool")
        fullPoolFrame();
    for (int n = 1; n <= 6; ++n)
        if (only.empty() || only == "stage" || only == "stage" + std::to_string(n))
            wholeStage(n);
    return 0;
}
