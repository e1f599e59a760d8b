// A whole stage played in a real window, frame by frame, the way a player sees it: the game's own
// loop (runOnePass) on the SDL kit, the shot key held down through the X server (xdotool) from the
// stage's first frame to its last, the witch untouchable. Run under a display
// (scripts/with-xvfb.sh) from a folder with media/, se/ and music/ (or set VESKARIA_ASSET_DIR).
//
//   --stage N     the stage to play (1..5, 6 = the extra stage); 1 when not given
//   --pacing S    instead of a whole stage, S seconds of the stage's play, then as many passes of the
//                 same loop with nothing to draw or run: the timer's own jitter on this machine
//   --title S     stay S seconds at the title first (for its memory figure)
//   --menus       with --pacing: no jump into the stage; the player's own way in instead, keys sent
//                 through the X server from a process of their own while the loop runs (Z on the
//                 title's Start, Z on the weapon select, then Z held), so every present from the
//                 title through the weapon select into the stage is the game's own
//   --driver-alone  after every frame, the batch it handed to GL is played again and presented with
//                 nothing of the game's around it: how many frames the driver alone takes over 16.7 ms
//                 for, against how many the game's frames take (the stage's own frames are timed as
//                 without it; the extra present only delays the next pass's start)
//   --shots       keep the title's second frame and every 600th frame of the stage as pictures in
//                 screenshots/, to see that the window draws as it should (slows those frames)
//
// Always printed: start-up (from main to the title's first frame presented with its music mixed),
// resident memory at the title and at the end, the effect latency (playSound to the mixer's first
// sample) over the stage's effects. For a stage: the game-thread time of every frame (the pass less
// its sleep) and the present-to-present interval, median, 99th percentile, worst, count over
// 16.7 ms, and the five worst frames with what happened in them. Not a test.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_proc.h"

#include "app/game.h"
#include "assets/assets.h"
#include "core/bosses.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/stage.h"
#include "core/visuals.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

struct Frame {
    int pass, clock;
    double workMs, presentMs, intervalMs;
    std::string what;
    double driverMs = -1; // the same batch played again alone, when timed
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

void printMemory(const char *when) {
    int pageCount = 0;
    double atlasCpu = 0, atlasTexture = 0;
    sdlAtlasUse(&pageCount, &atlasCpu, &atlasTexture);
    std::printf("atlas %-11s %d pages: %.1f MB on our side, %.1f MB in GL textures\n", when, pageCount,
                atlasCpu, atlasTexture);
    std::printf("memory %-10s rss %.1f MB, peak %.1f MB, anonymous %.1f MB, file-backed %.1f MB\n", when,
                procMb("/proc/self/status", "VmRSS"), procMb("/proc/self/status", "VmHWM"),
                procMb("/proc/self/smaps_rollup", "Anonymous"), procMb("/proc/self/status", "RssFile"));
}

bool xdotool(const char *action) {
    const std::string cmd =
        std::string("xdotool search --name 'Veskaria' windowfocus --sync ") + action + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// What changed in the game's state during a pass, for naming a slow frame.
struct Watch {
    int track, scenery, dialogue, tally, stage, state, frozen, phase, fight;
    static int fights() {
        int sum = 0;
        for (int k = 0; k < BOSS_COUNT; ++k)
            sum = sum * 3 + Boss[k].fightState;
        return sum;
    }
    static Watch now() {
        return {musicTrack, sceneryModelA,    inDialogue, tallyShown, stageNo,
                gameState,  stageClockFrozen, bossPhase,  fights()};
    }
    std::string changesTo(const Watch &b) const {
        std::string s;
        auto add = [&](const std::string &t) { s += (s.empty() ? "" : ", ") + t; };
        if (track != b.track)
            add(b.track ? "track " + std::to_string(b.track) + " loaded" : "music released");
        if (scenery != b.scenery)
            add("scenery loaded");
        if (!dialogue && b.dialogue)
            add("dialogue start");
        if (dialogue && !b.dialogue)
            add("dialogue end");
        if (!frozen && b.frozen)
            add("boss sequence start");
        if (fight != b.fight)
            add("boss fight state");
        if (phase != b.phase)
            add("boss phase " + std::to_string(b.phase));
        if (!tally && b.tally)
            add("tally");
        if (stage != b.stage)
            add("stage " + std::to_string(b.stage));
        if (state != b.state)
            add("game state " + std::to_string(b.state));
        return s;
    }
};

void printSpread(const char *name, const std::vector<double> &v) {
    const long over = std::count_if(v.begin(), v.end(), [](double x) { return x > 16.7; });
    const long hitches = std::count_if(v.begin(), v.end(), [](double x) { return x > 25.0; });
    std::printf(
        "%-22s median %6.2f  p1 %6.2f  p99 %6.2f  worst %7.2f ms  over 16.7 ms: %ld of %zu, over 25 ms: "
        "%ld\n",
        name, percentile(v, 0.5), percentile(v, 0.01), percentile(v, 0.99), percentile(v, 1.0), over,
        v.size(), hitches);
}

void printRate(const char *name, double firstPresent, double lastPresent, size_t intervals) {
    std::printf("%-22s %.3f frames a second over %.1f s\n", name,
                1000.0 * double(intervals) / (lastPresent - firstPresent),
                (lastPresent - firstPresent) / 1000);
}

bool keepShots = false;

// The next pass's frame kept as a picture: the kit saves one into screenshots/ on F12.
void keepShot() {
    if (!keepShots)
        return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F12;
    SDL_PushEvent(&e);
}

// One pass of the game's loop, timed.
Frame pass(int n, double &lastPresent, Watch &watch) {
    const double slept0 = sdlSleptMs();
    const double a = sdlSteadyMs();
    runOnePass();
    const double b = sdlSteadyMs();
    const double present = sdlPresentedAtMs();
    Frame f{n, stageClock, (b - a) - (sdlSleptMs() - slept0), sdlPresentTookMs(), present - lastPresent, ""};
    lastPresent = present;
    const Watch after = Watch::now();
    f.what = watch.changesTo(after);
    watch = after;
    return f;
}

// Effect latency: every effect the stage plays, sampled once its first samples were mixed.
struct EffectWatch {
    std::vector<double> delays;
    std::vector<int> handles;
    std::vector<double> seen;
    void init() {
        const int *first = &se.bossExplosion;
        const int count = int(sizeof(SoundEffects) / sizeof(int));
        for (int i = 0; i < count; ++i) {
            handles.push_back(first[i]);
            seen.push_back(-1);
        }
    }
    void sample() {
        for (size_t i = 0; i < handles.size(); ++i) {
            const double d = sdlSoundStartDelayMs(handles[i]);
            if (d >= 0 && d != seen[i]) {
                delays.push_back(d);
                seen[i] = d;
            }
        }
    }
};

} // namespace

int main(int argc, char **argv) {
    const double launched = sdlSteadyMs();
    int stage = 1;
    double pacingSeconds = 0, titleSeconds = 0;
    bool menus = false, driverAlone = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--stage") && i + 1 < argc)
            stage = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--pacing") && i + 1 < argc)
            pacingSeconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--title") && i + 1 < argc)
            titleSeconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--shots"))
            keepShots = true;
        else if (!std::strcmp(argv[i], "--menus"))
            menus = true;
        else if (!std::strcmp(argv[i], "--driver-alone"))
            driverAlone = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--stage N] [--pacing SECONDS [--menus]] [--title SECONDS] "
                         "[--driver-alone] [--shots]\n",
                         argv[0]);
            return 2;
        }
    }
    StartOptions options;
    options.askFullScreen = 0;
    options.windowed = 1;
    if (startGame(options) != 0) {
        std::fprintf(stderr, "no window (run under a display)\n");
        return 1;
    }
    const double started = sdlSteadyMs();
    // The title until its first frame is on screen and its music has reached the mixer.
    double lastPresent = 0;
    Watch watch = Watch::now();
    int passes = 0;
    double titleShown = 0;
    while (passes < 600) {
        pass(++passes, lastPresent, watch);
        if (sdlSoundStartDelayMs(musicSlot) >= 0) {
            titleShown = sdlSteadyMs();
            break;
        }
    }
    std::printf("start-up: %.0f ms to the title with its music (kit and assets %.0f ms, %d passes)\n",
                titleShown - launched, started - launched, passes);
    std::printf("audio device buffer: %d frames (%.1f ms)\n", sdlAudioBufferFrames(),
                sdlAudioBufferFrames() * 1000.0 / 44100);
    std::printf("presenting waits for the display (vertical sync): %s\n",
                presentFollowsDisplay() ? "yes" : "no");
    keepShot();
    pass(++passes, lastPresent, watch);
    printMemory("title");
    for (double until = sdlSteadyMs() + titleSeconds * 1000; sdlSteadyMs() < until;)
        pass(++passes, lastPresent, watch);
    if (titleSeconds > 0)
        printMemory("title soak");

    simInvulnerable = 1;
    if (menus && pacingSeconds > 0) {
        // In the background, so that starting the key presses costs no pass of the loop.
        const int started = std::system(
            "( w=$(xdotool search --name 'Veskaria' | head -n 1); xdotool windowfocus --sync \"$w\"; "
            "sleep 1; xdotool key z; sleep 2; xdotool key z; sleep 1; xdotool keydown z ) "
            ">/dev/null 2>&1 &");
        if (started != 0)
            std::fprintf(stderr, "could not start the key presses: the title stays\n");
        // Starting the shell held up this pass: the one after it is the first one timed.
        pass(++passes, lastPresent, watch);
    } else {
        if (!xdotool("keydown z"))
            std::fprintf(stderr, "xdotool could not hold Z: the stage plays without shooting\n");
        startAtStage(stage, 1);
    }
    watch = Watch::now();
    EffectWatch effects;
    effects.init();
    std::vector<Frame> frames;
    const double playFrom = sdlSteadyMs();
    const double firstPresent = lastPresent;
    sdlKeepBatches(driverAlone ? 1 : 0);
    double driverAloneMs = 0; // the stage's time spent on those extra presents
    for (int n = 1; n < 40000; ++n) {
        if (n % 600 == 0)
            keepShot();
        Frame f = pass(n, lastPresent, watch);
        if (driverAlone) {
            // The game's pacing has set the next present's time by now: this present waits for it,
            // and that wait is left out, as it is of the game's own frames.
            const double a = sdlSteadyMs(), slept = sdlSleptMs();
            sdlPlayKeptBatch();
            presentFrame();
            f.driverMs = sdlSteadyMs() - a - (sdlSleptMs() - slept);
            driverAloneMs += f.driverMs;
            lastPresent = sdlPresentedAtMs();
        }
        if (n == 1)
            f.what += f.what.empty() ? "the stage's first frame" : ", the stage's first frame";
        effects.sample();
        frames.push_back(f);
        if (pacingSeconds > 0 ? sdlSteadyMs() - playFrom >= pacingSeconds * 1000
                              : (gameState != STATE_PLAY || stageNo != stage))
            break;
    }
    const double playedTo = lastPresent;
    sdlKeepBatches(0);
    printMemory("play end");
    xdotool("keyup z");

    std::vector<double> work, interval, logic, gl;
    for (const Frame &f : frames) {
        work.push_back(f.workMs);
        logic.push_back(f.workMs - f.presentMs);
        gl.push_back(f.presentMs);
        interval.push_back(f.intervalMs);
    }
    std::printf("stage %d: %zu frames%s\n", stage, frames.size(),
                pacingSeconds > 0 ? " (pacing run)" : " (the whole stage)");
    printSpread("game-thread time", work);
    printSpread("  of it before present", logic);
    printSpread("  of it in present (GL)", gl);
    printSpread("present interval", interval);
    printRate("play", firstPresent, playedTo, frames.size());
    if (driverAlone) {
        std::vector<double> alone;
        std::map<int, std::pair<int, int>> byClock; // clock / 100 -> frames over 16.7 ms: game's, alone
        for (const Frame &f : frames) {
            alone.push_back(f.driverMs);
            if (f.workMs > 16.7 || f.driverMs > 16.7) {
                auto &c = byClock[f.clock / 100];
                c.first += f.workMs > 16.7;
                c.second += f.driverMs > 16.7;
            }
        }
        printSpread("batch alone", alone);
        std::printf("frames over 16.7 ms by stage clock (hundreds: the game's frames, the batches alone):");
        for (const auto &[hundreds, c] : byClock)
            std::printf(" %d00: %d/%d", hundreds, c.first, c.second);
        std::printf("\n(%.1f s of extra presents)\n", driverAloneMs / 1000);
    }
    if (!frames.empty())
        std::printf("the stage's first frame: %.2f ms (%.2f before the present, %.2f in it)\n",
                    frames[0].workMs, frames[0].workMs - frames[0].presentMs, frames[0].presentMs);
    {
        // The slowest frames by all their work, and by the part before the present: the game's own
        // work (the stage, loads, recording the draws), without the driver's drawing.
        for (int ours = 0; ours < 2; ++ours) {
            std::vector<Frame> worst = frames;
            std::sort(worst.begin(), worst.end(), [&](const Frame &a, const Frame &b) {
                return ours ? a.workMs - a.presentMs > b.workMs - b.presentMs : a.workMs > b.workMs;
            });
            std::printf("five slowest frames (%s):\n", ours ? "before the present" : "game-thread time");
            for (size_t i = 0; i < 5 && i < worst.size(); ++i)
                std::printf("  frame %5d  clock %5d  %6.2f ms (present %6.2f)  interval %6.2f ms  %s\n",
                            worst[i].pass, worst[i].clock, worst[i].workMs, worst[i].presentMs,
                            worst[i].intervalMs, worst[i].what.empty() ? "-" : worst[i].what.c_str());
        }
    }
    if (!effects.delays.empty())
        std::printf(
            "effect latency (playSound to first sample mixed) over %zu starts: median %.1f, p99 %.1f, "
            "worst %.1f ms\n",
            effects.delays.size(), percentile(effects.delays, 0.5), percentile(effects.delays, 0.99),
            percentile(effects.delays, 1.0));

    if (pacingSeconds > 0) {
        // The same loop with nothing in it: an unused state runs no screen, so a pass is the clear,
        // the present and the pacing alone.
        gameState = 2;
        std::vector<double> idle;
        const double idleFrom = lastPresent;
        for (size_t n = 0; n < frames.size(); ++n) {
            runOnePass();
            const double present = sdlPresentedAtMs();
            idle.push_back(present - lastPresent);
            lastPresent = present;
        }
        printSpread("timer alone interval", idle);
        printRate("timer alone", idleFrom, lastPresent, idle.size());
    }
    kitShutdown();
    return 0;
}
