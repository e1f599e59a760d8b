// The real game in a real window: its pace on the title (with its music) and in play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "assets/assets.h"
#include "field/player.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace fs = std::filesystem;

namespace {
class GameWindow : public testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("veskaria-window-" + std::to_string(getpid()));
        fs::create_directories(folder / "music");
        fs::copy_file(fs::path(VESKARIA_GENERATED_TEST_DATA) / "tone.ogg", folder / "music" / "music01.ogg");
        previous = fs::current_path();
        fs::current_path(folder);
        StartOptions options;
        options.askFullScreen = 0;
        options.windowed = 1;
        ASSERT_EQ(startGame(options), 0);
        setRunInBackground(1); // a virtual display may never give the window focus
    }
    void TearDown() override {
        kitShutdown();
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // What `passes` passes of the loop cost and how they were paced. Only figures a busy machine
    // cannot push the wrong way are asserted: the game thread's own CPU time (time it waited for
    // the processor is not in it), the fastest the passes ran, and the present times the pacing
    // asked for. How many passes a second the machine really gives is the benchmarks' to say.
    struct Pace {
        double cpuMsPerPass = 0, passesPerSecond = 0;
        int passes = 0, dueTooLate = 0, shownEarly = 0;
    };
    static double threadCpuMs() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    Pace measurePace(const char *what, int passes) {
        Pace p;
        const double cpu0 = threadCpuMs(), wall0 = sdlSteadyMs();
        double lastDue = 0;
        for (int i = 0; i < passes; ++i) {
            EXPECT_EQ(runOnePass(), 0);
            const double due = sdlPresentDueMs(), shown = sdlPresentedAtMs();
            if (due > 0) {
                // Due no later than a 60th of a second after the frame before it was due, or after
                // the moment it was asked for (after a late frame the schedule goes on from there),
                // and not shown before.
                if (lastDue > 0 && due > std::max(lastDue, sdlPresentAskedAtMs()) + FRAME_MS + 0.01)
                    ++p.dueTooLate;
                if (shown < due)
                    ++p.shownEarly;
            }
            lastDue = due;
        }
        p.passes = passes;
        p.cpuMsPerPass = (threadCpuMs() - cpu0) / passes;
        p.passesPerSecond = passes * 1000.0 / (sdlSteadyMs() - wall0);
        std::printf("%s: %d passes, %.2f ms of the game thread's CPU a pass, %.1f passes a second\n", what,
                    passes, p.cpuMsPerPass, p.passesPerSecond);
        return p;
    }
    // The loop holds 60 passes a second wherever the machine has the time: the game's own work fits
    // a pass, presents never come sooner than the schedule, and the schedule is a 60th of a second.
    static void expectSixtyWhereThereIsTime(const Pace &p) {
        EXPECT_LT(p.cpuMsPerPass, FRAME_MS);
        EXPECT_LE(p.passesPerSecond, 61.0); // waiting for the processor only ever makes it slower
        EXPECT_EQ(p.dueTooLate, 0);
        EXPECT_EQ(p.shownEarly, 0);
    }
    static constexpr double FRAME_MS = 1000.0 / 60.0;
    fs::path folder, previous;
};
} // namespace

TEST_F(GameWindow, TitleKeepsItsPaceAndItsMusicOffTheGamesThread) {
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(runOnePass(), 0); // settle
    const long decodedBefore = sdlFramesDecodedOffTheFeeder();
    const Pace pace = measurePace("title", 180);
    EXPECT_EQ(gameState, 0);
    expectSixtyWhereThereIsTime(pace);
    EXPECT_EQ(musicTrack, 1);
    EXPECT_EQ(isSoundPlaying(musicSlot), 1);
    // Three seconds of the title's music, and not one frame of it decoded on this thread.
    EXPECT_EQ(sdlFramesDecodedOffTheFeeder(), decodedBefore);
}

TEST_F(GameWindow, PlayKeepsItsPace) {
    gameState = 1;
    Player.weapon = 1;
    simInvulnerable = 1;
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(runOnePass(), 0); // the first window of play
    const Pace pace = measurePace("play", 180);
    EXPECT_EQ(gameState, 1);
    expectSixtyWhereThereIsTime(pace);
    // The frame-rate meter has read a pace, and never one faster than the schedule.
    EXPECT_GT(fpsShown, 0.0f);
    EXPECT_LE(fpsShown, 61.0f);
}

// The title's track reaches the mixer without the game's thread decoding any of it: a track decoded
// there as it is loaded or started holds the window still for a fraction of a second.
TEST_F(GameWindow, TitleMusicStartsWithoutDecodingOnTheGamesThread) {
    gameState = STATE_TITLE, titleFrames = 0; // whatever an earlier test left
    const long before = sdlFramesDecodedOffTheFeeder();
    ASSERT_EQ(runOnePass(), 0);
    EXPECT_EQ(musicTrack, 1);
    EXPECT_EQ(isSoundPlaying(musicSlot), 1);
    for (int i = 0; i < 60 && sdlSoundStartDelayMs(musicSlot) < 0; ++i)
        ASSERT_EQ(runOnePass(), 0);
    EXPECT_GE(sdlSoundStartDelayMs(musicSlot), 0.0);
    EXPECT_EQ(sdlFramesDecodedOffTheFeeder(), before);
}
