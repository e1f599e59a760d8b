// Long play in a real window: whatever the game holds after its first minute it must still hold at
// the end, no more. Run under a display (scripts/with-xvfb.sh) from a folder with the game's assets.
//
//   --replay FILE --times N   watch a recording N times over, one after the other (Tab held through
//                             xdotool, so a watch runs four times as fast, as a watcher may)
//   --screen title|music|pause --seconds S
//                             stay S seconds on the title, in the music room with its track playing,
//                             or on the pause screen over stage 1
//
// Printed after the first minute, every five minutes and at the end: resident and anonymous memory, the
// pictures, sounds and models the kit holds, the GL textures, buffers and vertex arrays alive, and the open
// file descriptors (/proc/self/fd). Not a test: the figures are read by whoever runs it.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_proc.h"

#include "app/game.h"
#include "app/replay.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "core/game.h"
#include "core/input.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "stages/stage.h"

namespace {

int openDescriptors() {
    int n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (const dirent *e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n - 1; // the one opendir holds
}

void printFigures(const char *when, double seconds, long passes) {
    int textures = 0, buffers = 0, arrays = 0;
    sdlGlObjectsAlive(&textures, &buffers, &arrays);
    std::printf(
        "%-8s %6.0f s %7ld passes  rss %.1f MB  anonymous %.1f MB  pictures %d  sounds %d  models %d  "
        "GL textures %d buffers %d arrays %d  fds %d\n",
        when, seconds, passes, procMb("/proc/self/status", "VmRSS"),
        procMb("/proc/self/smaps_rollup", "Anonymous"), sdlPicturesInUse(), sdlSoundsInUse(),
        sdlModelsInUse(), textures, buffers, arrays, openDescriptors());
    std::fflush(stdout);
}

bool xdotool(const char *action) {
    const std::string cmd =
        std::string("xdotool search --name 'Veskaria' windowfocus --sync ") + action + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

int usage(const char *program) {
    std::fprintf(stderr, "usage: %s --replay FILE [--times N] | --screen title|music|pause --seconds S\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    const char *replay = nullptr, *screen = nullptr;
    int times = 3;
    double seconds = 600;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--replay") && i + 1 < argc)
            replay = argv[++i];
        else if (!std::strcmp(argv[i], "--times") && i + 1 < argc)
            times = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--screen") && i + 1 < argc)
            screen = argv[++i];
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else
            return usage(argv[0]);
    }
    if (!replay == !screen || (screen && std::strcmp(screen, "title") && std::strcmp(screen, "music") &&
                               std::strcmp(screen, "pause")))
        return usage(argv[0]);
    std::string replayPath;
    if (replay) {
        char real[4096];
        replayPath = realpath(replay, real) ? real : replay;
    }

    if (startGame({.askFullScreen = 0, .windowed = 1}) != 0) {
        std::fprintf(stderr, "%s: no window (run it under a display)\n", argv[0]);
        return 1;
    }
    const double started = sdlSteadyMs();
    auto elapsed = [started] { return (sdlSteadyMs() - started) / 1000.0; };
    long passes = 0;
    bool minuteShown = false;
    double nextShown = 300;
    auto onePass = [&] {
        const int result = runOnePass();
        ++passes;
        if (!minuteShown && elapsed() >= 60) {
            printFigures("1 minute", elapsed(), passes);
            minuteShown = true;
        }
        if (elapsed() >= nextShown) { // on a slow machine a long run may be cut short: keep a trail
            printFigures("so far", elapsed(), passes);
            nextShown += 300;
        }
        return result;
    };
    for (int n = 0; n < 30; ++n) // the title on screen before anything is asked of it
        onePass();

    if (replay) {
        if (!xdotool("keydown Tab"))
            std::fprintf(stderr, "xdotool could not hold Tab: the replays run at their own speed\n");
        for (int watch = 1; watch <= times; ++watch) {
            std::string error;
            if (!startReplay(replayPath.c_str(), true, &error)) {
                std::fprintf(stderr, "%s: %s\n", replay, error.c_str());
                return 1;
            }
            while (replayPlaying())
                if (onePass() != 0)
                    return 1;
            const ReplayOutcome &outcome = replayOutcome();
            std::printf("watch %d: %ld passes, %d of %d checkpoints matched%s\n", watch, outcome.passes,
                        outcome.checksMatched, outcome.checks, outcome.desynced ? ", DESYNCED" : "");
            for (int n = 0; n < 60; ++n) // back at the title a moment, as a watcher would be
                onePass();
            printFigures("watched", elapsed(), passes);
        }
        xdotool("keyup Tab");
    } else {
        if (!std::strcmp(screen, "music")) {
            // As the title's music room item does it.
            menuDelay = 10;
            gameState = STATE_MUSIC_ROOM;
            setSoundLoadMode(3);
            selectTrack(0);
        } else if (!std::strcmp(screen, "pause")) {
            startAtStage(1, 1);
            for (int n = 0; n < 120; ++n)
                onePass();
            playHalt = HALT_PAUSE; // as Esc does
        }
        while (elapsed() < seconds)
            if (onePass() != 0)
                return 1;
        const bool stayed = !std::strcmp(screen, "title") ? gameState == STATE_TITLE
                            : !std::strcmp(screen, "music")
                                ? gameState == STATE_MUSIC_ROOM
                                : gameState == STATE_PLAY && playHalt == HALT_PAUSE;
        if (!stayed) {
            std::fprintf(stderr, "the game left the %s screen (state %d)\n", screen, gameState);
            return 1;
        }
    }
    printFigures("end", elapsed(), passes);
    kitShutdown();
    return 0;
}
