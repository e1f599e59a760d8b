// A recorded game played back through the real window's kit comes out as it did on the headless
// one: the logic does not depend on which kit draws it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "app/replay.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

TEST(ReplayWindow, aHeadlessRecordingPlaysBackTheSameInTheWindow) {
    const fs::path folder =
        fs::temp_directory_path() / ("veskaria-replay-window-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char *name : {"media", "se", "music", "txt"})
        fs::create_directory_symlink(fs::path(VESKARIA_GAME_DIR) / name, folder / name);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    StartOptions options;
    options.askFullScreen = 0;
    options.windowed = 1;
    ASSERT_EQ(startGame(options), 0);
    setRunInBackground(1);
    const std::string path = std::string(VESKARIA_TEST_DATA) + "/replays/stage1-star.vkr";
    std::string error;
    ASSERT_TRUE(startReplay(path.c_str(), false, &error)) << error;
    long passes = 0;
    while (replayPlaying() && passes < 20000) {
        ASSERT_EQ(runOnePass(), 0);
        ++passes;
    }
    kitShutdown();
    fs::current_path(previous);
    fs::remove_all(folder);

    const ReplayOutcome &r = replayOutcome();
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.desynced) << "desync at play frame " << r.desyncFrame;
    EXPECT_GT(r.checks, 20);
    EXPECT_EQ(r.checksMatched, r.checks);
    EXPECT_EQ(r.finalScore, r.recordedScore);
}
