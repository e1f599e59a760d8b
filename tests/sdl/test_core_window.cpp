// The real game in a real window: the title runs at 60 passes a second with its music playing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "assets/assets.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

TEST(GameWindow, TitleKeepsSixtyPassesASecondWithItsMusic) {
    const fs::path folder = fs::temp_directory_path() / ("veskaria-window-" + std::to_string(getpid()));
    fs::create_directories(folder / "music");
    fs::copy_file(fs::path(VESKARIA_TEST_DATA) / "core" / "tone.ogg", folder / "music" / "music01.ogg");
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    StartOptions options;
    options.askFullScreen = 0;
    options.windowed = 1;
    ASSERT_EQ(startGame(options), 0);
    setRunInBackground(1); // a virtual display may never give the window focus

    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(runOnePass(), 0); // settle
    const Clock::time_point begin = Clock::now();
    int passes = 0;
    while (Clock::now() - begin < std::chrono::seconds(3)) {
        ASSERT_EQ(runOnePass(), 0);
        ++passes;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    const double rate = passes / seconds;
    std::printf("title: %d passes in %.2f s = %.1f passes a second\n", passes, seconds, rate);
    EXPECT_EQ(gameState, 0);
    EXPECT_GE(rate, 57.0);
    EXPECT_LE(rate, 63.0);
    EXPECT_EQ(musicTrack, 1);
    EXPECT_EQ(isSoundPlaying(musicSlot), 1);

    kitShutdown();
    fs::current_path(previous);
    fs::remove_all(folder);
}
