// Taking over a watched replay in a real window, with real key presses (sent to the X server with
// xdotool), in Japanese and in English: Return during a boss fight of stage 2 gives a count-in that
// names the keys held, the witch flown into the bullets loses her lives, the result panel offers its
// three ways on, and the list shows the attempt with the replay it came from. With
// VESKARIA_SHOT_DIR set, each of those screens is saved as a PNG for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/extras.h"
#include "app/game.h"
#include "app/replay.h"
#include "app/snapshot.h"
#include "app/take_over.h"
#include "core/bosses.h"
#include "core/game.h"
#include "core/language.h"
#include "core/practice.h"
#include "core/stage.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "shot_png.h"

namespace fs = std::filesystem;

namespace {

bool xdotool(const std::string &keys) {
    const std::string cmd =
        "xdotool search --name 'Veskaria' windowfocus --sync " + keys + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Waits (pumping the window's events) until the kit sees physical key `scanCode` as `down`.
bool seen(int scanCode, bool down) {
    for (int i = 0; i < 1000; ++i) {
        pumpMessages();
        char keys[256];
        readPhysicalKeys(keys);
        if ((keys[scanCode] != 0) == down)
            return true;
        usleep(10000);
    }
    return false;
}

// A key pressed for one pass of the loop and let go.
void press(const char *key, int scanCode) {
    ASSERT_TRUE(xdotool(std::string("keydown ") + key));
    ASSERT_TRUE(seen(scanCode, true));
    ASSERT_EQ(runOnePass(), 0);
    ASSERT_TRUE(xdotool(std::string("keyup ") + key));
    ASSERT_TRUE(seen(scanCode, false));
    ASSERT_EQ(runOnePass(), 0);
}

// The screen of the current state drawn once more, read back and saved under `name`.
void shoot(const char *name, int (*screen)()) {
    setFontSize(20);
    setDrawMode(1);
    clearScreen();
    screen();
    sdlFlushDraws();
    std::vector<unsigned char> rgba(640 * 480 * 4);
    EXPECT_EQ(sdlReadPixels(rgba.data()), 0);
    presentFrame();
    saveShotIfAsked(name, rgba.data());
}

int extrasScreen() {
    extrasScreenFrame();
    return 0;
}

} // namespace

TEST(TakeOverWindow, aReplayIsTakenOverAndTheAttemptEndsOnItsPanelInBothLanguages) {
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool not installed";
    if (!fs::exists(fs::path(VESKARIA_GAME_DIR) / "media" / "UI.png"))
        GTEST_SKIP() << "no generated pictures";
    const fs::path folder = fs::temp_directory_path() / ("veskaria-take-over-" + std::to_string(getpid()));
    fs::create_directories(folder / "replays");
    for (const char *name : {"media", "se", "music", "txt"})
        fs::create_directory_symlink(fs::path(VESKARIA_GAME_DIR) / name, folder / name);
    fs::copy_file(fs::path(VESKARIA_TEST_DATA) / "replays" / "main-game.vkr",
                  folder / "replays" / "main-game.vkr");
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    StartOptions options;
    options.askFullScreen = 0;
    options.windowed = 1;
    ASSERT_EQ(startGame(options), 0);
    setRunInBackground(1);
    setReplayFolder("replays");
    const std::string path = "replays/main-game.vkr";

    for (const int language : {LANG_JA, LANG_EN}) {
        const std::string tag = language == LANG_EN ? "en" : "ja";
        SCOPED_TRACE(tag);
        gameLanguage = language;
        followLanguage();
        // Played unseen up to a boss fight in stage 2, then watched from there.
        std::string error;
        ASSERT_TRUE(startReplay(path.c_str(), false, &error)) << error;
        while (replayPlaying() && !(stageNo == 2 && anyBossAlive() && !inDialogue))
            ASSERT_EQ(runOnePass(), 0);
        std::vector<uint8_t> moment;
        takeSnapshot(&moment);
        ASSERT_TRUE(startReplay(path.c_str(), true, &error)) << error;
        ASSERT_TRUE(restoreSnapshot(moment.data(), moment.size(), &error)) << error;
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(runOnePass(), 0);

        ASSERT_TRUE(xdotool("keydown Return"));
        ASSERT_TRUE(seen(KEY_RETURN, true));
        ASSERT_EQ(runOnePass(), 0);
        ASSERT_EQ(takeOverPhase(), TAKE_OVER_COUNT_IN);
        ASSERT_TRUE(xdotool("keyup Return keydown z keydown Shift_L keydown Left"));
        ASSERT_TRUE(seen(KEY_LSHIFT, true));
        for (int i = 0; i < 35; ++i) // into "2"
            ASSERT_EQ(runOnePass(), 0);
        shoot(("take-over-count-in-" + tag).c_str(), takeOverPass);
        ASSERT_TRUE(xdotool("keyup z keyup Shift_L keyup Left keydown Up"));
        ASSERT_TRUE(seen(KEY_LSHIFT, false));
        for (int i = 0; i < 200 && takeOverPhase() == TAKE_OVER_COUNT_IN; ++i)
            ASSERT_EQ(runOnePass(), 0);
        ASSERT_EQ(takeOverPhase(), TAKE_OVER_PLAYING);
        ASSERT_EQ(gameState, STATE_PLAY);
        // Up into the boss's bullets until the last life goes.
        for (int i = 0; i < 20000 && takeOverPhase() == TAKE_OVER_PLAYING; ++i)
            ASSERT_EQ(runOnePass(), 0);
        ASSERT_TRUE(xdotool("keyup Up"));
        ASSERT_TRUE(seen(KEY_UP, false));
        ASSERT_EQ(takeOverPhase(), TAKE_OVER_RESULT);
        EXPECT_EQ(takeOverLastResult(), PRACTICE_LOST);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(runOnePass(), 0);
        shoot(("take-over-result-" + tag).c_str(), takeOverPass);

        // Back to the list, on the replay taken over; the attempt is listed above it.
        press("Up", KEY_UP);
        press("Return", KEY_RETURN);
        ASSERT_EQ(gameState, STATE_EXTRAS);
        ASSERT_EQ(extrasPage, PAGE_REPLAYS);
        bool listed = false;
        for (const ReplayListing &r : replayListings)
            listed = listed || (r.kind == 4 && r.origin == "main-game.vkr");
        EXPECT_TRUE(listed);
        // The cursor up on the newest row, the attempt, for the line under the list.
        press("Up", KEY_UP);
        shoot(("take-over-list-" + tag).c_str(), extrasScreen);
    }
    // The second attempt from the same stage of the same replay: the two are one row, which opens.
    ASSERT_EQ(theatreRows.size(), 2u);
    ASSERT_EQ(theatreRows[0].listing, -1);
    press("Return", KEY_RETURN);
    ASSERT_EQ(theatreRows.size(), 4u);
    for (const int language : {LANG_EN, LANG_JA}) {
        gameLanguage = language;
        followLanguage();
        shoot(language == LANG_EN ? "take-over-list-open-en" : "take-over-list-open-ja", extrasScreen);
    }
    kitShutdown();
    fs::current_path(previous);
    fs::remove_all(folder);
}
