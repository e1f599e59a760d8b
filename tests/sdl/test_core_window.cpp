// The real game in a real window: 60 passes a second on the title (with its music) and in play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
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
    // Passes a second over `seconds` of wall time.
    double measureRate(const char *what, double seconds) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point begin = Clock::now();
        int passes = 0;
        while (std::chrono::duration<double>(Clock::now() - begin).count() < seconds) {
            EXPECT_EQ(runOnePass(), 0);
            ++passes;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        std::printf("%s: %d passes in %.2f s = %.1f passes a second\n", what, passes, elapsed,
                    passes / elapsed);
        return passes / elapsed;
    }
    fs::path folder, previous;
};
} // namespace

TEST_F(GameWindow, TitleKeepsSixtyPassesASecondWithItsMusic) {
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(runOnePass(), 0); // settle
    const double rate = measureRate("title", 3.0);
    EXPECT_EQ(gameState, 0);
    EXPECT_GE(rate, 57.0);
    EXPECT_LE(rate, 63.0);
    EXPECT_EQ(musicTrack, 1);
    EXPECT_EQ(isSoundPlaying(musicSlot), 1);
}

TEST_F(GameWindow, PlayKeepsSixtyFramesASecond) {
    gameState = 1;
    Player.weapon = 1;
    simInvulnerable = 1;
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(runOnePass(), 0); // the first window of play
    const double rate = measureRate("play", 3.0);
    EXPECT_EQ(gameState, 1);
    EXPECT_GE(rate, 57.0);
    EXPECT_LE(rate, 63.0);
    // The frame-rate meter reads the same pace.
    EXPECT_GE(fpsShown, 57.0f);
    EXPECT_LE(fpsShown, 63.0f);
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
