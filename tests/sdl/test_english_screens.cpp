// The English screens in a real window with the generated pictures and the English face: the
// configuration screen, a boss conversation and both endings, each checked for its lines of text and,
// with VESKARIA_SHOT_DIR set, saved as a PNG for a person to look at. Without the generated assets
// (pictures and txt/en/) the tests skip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "assets/assets.h"
#include "assets/texts.h"
#include "core/game.h"
#include "core/language.h"
#include "core/stage.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "render/render.h"
#include "shot_png.h"
#include "stages/dialogue.h"

namespace fs = std::filesystem;

namespace {

class EnglishScreens : public testing::Test {
  protected:
    static inline bool ready = false;

    static void SetUpTestSuite() {
        const char *env = std::getenv("VESKARIA_ASSET_DIR");
        const std::string assets = env && *env ? env : VESKARIA_GAME_DIR;
        if (!fs::exists(fs::path(assets) / "media" / "UI.png") ||
            !fs::exists(fs::path(assets) / "txt" / "en"))
            return;
        const std::string folder =
            testing::TempDir() + "veskaria-english-screens-" + std::to_string(getpid());
        fs::create_directories(folder);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        for (const char *sub : {"media", "se", "music", "txt"})
            if (!fs::exists(sub))
                fs::create_directory_symlink(fs::path(assets) / sub, sub);
        setWindowed(1);
        setWindowTitle("English screens");
        setRunInBackground(1);
        ASSERT_EQ(kitInit(), 0);
        loadAssets();
        setFontStyle(3);
        setFontThickness(4);
        gameLanguage = LANG_EN;
        followLanguage();
        ready = true;
    }

    void SetUp() override {
        if (!ready)
            GTEST_SKIP() << "no generated pictures or English texts";
        newGameReset();
    }

    // Runs `frame` as one pass of the loop and reads the picture back (saved under `name`).
    template <class Frame> static std::vector<unsigned char> shoot(const char *name, Frame frame) {
        setFontSize(20);
        setDrawMode(1);
        clearScreen();
        frame();
        sdlFlushDraws();
        std::vector<unsigned char> rgba(640 * 480 * 4);
        EXPECT_EQ(sdlReadPixels(rgba.data()), 0);
        presentFrame();
        saveShotIfAsked(name, rgba.data());
        return rgba;
    }

    // The ending of a game finished with `continues` left, at its frame n.
    static std::vector<unsigned char> endingAt(int continues, int n, const char *name) {
        endingContinues = continues;
        stageClock = 0;
        gameState = STATE_ENDING;
        while (stageClock < n - 1)
            endingFrame();
        return shoot(name, [] { endingFrame(); });
    }

    // Near-white pixels in a band of rows from x = from to x = to: the white lettering of a line.
    static int whiteIn(const std::vector<unsigned char> &rgba, int y, int height, int from = 0,
                       int to = 640) {
        int n = 0;
        for (int row = y; row < y + height; ++row)
            for (int x = from; x < to; ++x) {
                const unsigned char *p = &rgba[(size_t(row) * 640 + x) * 4];
                n += p[0] > 220 && p[1] > 220 && p[2] > 220;
            }
        return n;
    }
};

TEST_F(EnglishScreens, theLongEndingShowsElevenLinesAndItsClosing) {
    const std::vector<unsigned char> pic = endingAt(3, 400, "english-ending-long");
    for (int k = 1; k <= 11; ++k)
        EXPECT_GT(whiteIn(pic, 60 + 20 * k + 4, 12, 30, 600), 40) << "line " << k;
    EXPECT_GT(whiteIn(pic, 324, 12, 30, 600), 40) << "the closing line";
    // Nothing of a line runs past the screen's right margin.
    EXPECT_EQ(whiteIn(pic, 80, 250, 620, 640), 0);
}

TEST_F(EnglishScreens, theShortEndingShowsThreeLinesAndItsClosing) {
    const std::vector<unsigned char> pic = endingAt(1, 120, "english-ending-short");
    for (int k = 1; k <= 3; ++k)
        EXPECT_GT(whiteIn(pic, 60 + 20 * k + 4, 12, 30, 600), 40) << "line " << k;
    EXPECT_GT(whiteIn(pic, 324, 12, 30, 600), 40);
}

TEST_F(EnglishScreens, aBossConversationFillsItsWindowWithoutRunningOver) {
    struct Page {
        int scene, page;
        const char *name;
    };
    for (const Page &p :
         {Page{14, 9, "english-conversation-azuel"}, Page{14, 10, "english-conversation-answer"},
          Page{19, 7, "english-conversation-azusa"}}) {
        dialoguePage = p.page;
        const std::vector<unsigned char> pic = shoot(p.name, [&] {
            clearOverlays();
            showSpeechWindow();
            runDialogue(p.scene);
            drawOverlays();
        });
        EXPECT_GT(whiteIn(pic, 364, 12, 30, 430), 40) << p.name << ": its first line";
        EXPECT_EQ(whiteIn(pic, 360, 60, 440, 450), 0) << p.name << ": a line runs out of the window";
    }
}

TEST_F(EnglishScreens, theConfigurationScreenShowsItsRowsAndHelp) {
    gameState = STATE_CONFIG;
    const std::vector<unsigned char> pic = shoot("english-configuration", [] { configScreenFrame(); });
    EXPECT_GT(whiteIn(pic, 104, 14, 60, 400), 40) << "the lives row under the cursor";
    EXPECT_GT(whiteIn(pic, 354, 12, 20, 600), 40) << "its help";
    EXPECT_GT(whiteIn(pic, 454, 12, 20, 600), 40) << "the Esc line";
}

} // namespace
