// The main loop: start-up and shut-down, the title music, the same-pass hand-over between
// screens, the pause request, the continue overlay, held magic and the frame-rate meter.
#include "test_support.h"

#include "app/game.h"
#include "app/world.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/input.h"
#include "field/player.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {
constexpr int keyEsc = 1, keyZ = 44, keyX = 45, keyC = 46, keyDown_ = 208;

void installTitleTrack() {
    std::filesystem::create_directory("music");
    std::filesystem::copy_file(std::string(VESKARIA_GENERATED_TEST_DATA) + "/tone.ogg", "music/music01.ogg");
}

class Loop : public WorldTest {
  protected:
    void start() {
        StartOptions options;
        options.askFullScreen = 0;
        ASSERT_EQ(startGame(options), 0);
    }
    // A game in progress on stage 1, as the weapon select leaves it.
    void enterPlay() {
        gameState = 1;
        Player.weapon = 1;
        simInvulnerable = 1;
    }
    int countTexts(const char *needle) {
        int n = 0;
        for (int i = 0; i < headlessDrawCount(); ++i)
            if (headlessDraws()[i].op == DrawOp::Text && std::strstr(headlessDraws()[i].text, needle))
                ++n;
        return n;
    }
};
} // namespace

TEST_F(Loop, FailedKitInitialisationEndsBeforeLoadingAnything) {
    headlessSetInitFails(1);
    StartOptions options;
    options.askFullScreen = 0;
    EXPECT_EQ(gameMain(options), -1);
    EXPECT_EQ(headlessFramesPresented(), 0);
    EXPECT_FALSE(fileExists("system.dat"));
    EXPECT_FALSE(fileExists("config.txt"));
}

TEST_F(Loop, ClosingTheWindowEndsTheLoopWithoutSaving) {
    writeFile("system.dat", std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
    StartOptions options;
    options.askFullScreen = 0;
    options.maxPasses = 5;
    EXPECT_EQ(gameMain(options), 0);
    EXPECT_EQ(headlessFramesPresented(), 5);

    headlessReset();
    resetWorld();
    headlessRequestQuit();
    options.maxPasses = -1;
    EXPECT_EQ(gameMain(options), 0); // returns: the quit ends the loop after one pass
    EXPECT_EQ(headlessFramesPresented(), 0);
    EXPECT_EQ(hiScore, 1);
    EXPECT_EQ(readFile("system.dat"), std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
}

TEST_F(Loop, TitleMusicStartsOncePerEntryIntoTheTitle) {
    installTitleTrack();
    start();
    runOnePass();
    ASSERT_EQ(musicTrack, 1);
    const int titleSlot = musicSlot;
    SoundState s = headlessSound(titleSlot);
    EXPECT_TRUE(s.playing);
    EXPECT_EQ(s.playType, PLAY_LOOP);
    EXPECT_EQ(s.volume, 170);
    EXPECT_TRUE(s.streamed);
    for (int i = 0; i < 20; ++i)
        runOnePass();
    EXPECT_EQ(headlessSound(titleSlot).playCount, 1);

    // To the weapon select and back: the title track simply keeps playing.
    gameState = 4;
    runOnePass();
    gameState = 0;
    runOnePass();
    EXPECT_EQ(musicSlot, titleSlot);
    EXPECT_EQ(headlessSound(titleSlot).playCount, 1);

    // A game, then back to the title (as the pause screen's "to title" leaves it): restarted.
    enterPlay();
    runOnePass();
    EXPECT_EQ(titleFrames, 0);
    setSoundLoadMode(3);
    selectTrack(0);
    gameState = 0;
    runOnePass();
    EXPECT_EQ(musicTrack, 1);
    EXPECT_NE(musicSlot, titleSlot);
    EXPECT_TRUE(headlessSound(musicSlot).playing);
    EXPECT_EQ(headlessSound(musicSlot).playCount, 1);
    EXPECT_LT(headlessSound(musicSlot).positionMs, 20.0);

    // Leaving the music room with X releases the slot; the title then starts its track afresh.
    const int beforeRoom = musicSlot;
    gameState = 5;
    headlessSetKey(keyX, 1);
    runOnePass();
    headlessSetKey(keyX, 0);
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(titleFrames, 0);
    EXPECT_EQ(musicTrack, 0);
    runOnePass();
    EXPECT_EQ(musicTrack, 1);
    EXPECT_NE(musicSlot, beforeRoom);
    EXPECT_TRUE(headlessSound(musicSlot).playing);
}

TEST_F(Loop, ScreensHandOverWithinTheSamePass) {
    start();
    // Z on the title's Start: the weapon select's first frame runs in the same pass.
    headlessSetKey(keyZ, 1);
    runOnePass();
    EXPECT_EQ(gameState, 4);
    headlessSetKey(keyZ, 0);
    for (int i = 0; i < 12; ++i)
        runOnePass(); // the weapon select's input delay
    ASSERT_EQ(gameState, 4);
    EXPECT_EQ(fpsFrame, 0);
    // Confirming the weapon runs the first play frame in the same pass.
    headlessSetKey(keyZ, 1);
    runOnePass();
    EXPECT_EQ(gameState, 1);
    EXPECT_EQ(fpsFrame, 1);
    EXPECT_EQ(playFrame, 1);

    gameState = 3;
    runOnePass();
    EXPECT_EQ(gameState, 4);
}

TEST_F(Loop, PauseRequest) {
    struct Case {
        const char *name;
        bool esc, z, padStopPressed, padShotHeld, dialogue, tally, alreadyPaused;
        bool paused;
    } cases[] = {
        {"nothing", false, false, false, false, false, false, false, false},
        {"Esc", true, false, false, false, false, false, false, true},
        {"Esc with Z held", true, true, false, false, false, false, false, true},
        {"stop button", false, false, true, false, false, false, false, true},
        {"stop button with Z held", false, true, true, false, false, false, false, false},
        {"stop button with shot held", false, false, true, true, false, false, false, false},
        {"Esc in a conversation", true, false, false, false, true, false, false, false},
        {"Esc during the tally", true, false, false, false, false, true, false, false},
        {"pause screen already up", false, false, false, false, false, false, true, true},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        enterPlay();
        Player.lives = 2;
        playHalt = c.alreadyPaused ? 1 : 0;
        inDialogue = c.dialogue ? 1 : 0;
        tallyShown = c.tally ? 1 : 0;
        headlessReleaseAllKeys();
        headlessSetKey(keyEsc, c.esc);
        headlessSetKey(keyZ, c.z);
        padHold[padStop] = c.padStopPressed ? 1 : 0;
        padHold[padShot] = c.padShotHeld ? 3 : 0;
        const int before = playFrame;
        runOnePass();
        // A paused frame runs the pause screen instead of the update.
        EXPECT_EQ(playFrame - before, c.paused ? 0 : 1);
        if (c.paused && !c.z) {
            EXPECT_EQ(playHalt, 1);
        }
        if (!c.paused) {
            EXPECT_EQ(playHalt, 0);
        }
    }
}

TEST_F(Loop, ContinueOverlayDarkensThenOffersTheChoiceFromFrame101) {
    start();
    enterPlay();
    img.continueOverlay = 4242;
    Player.lives = 0;
    Player.startLives = 2;
    headlessRecordDraws(1);
    for (int frame = 1; frame <= 101; ++frame) {
        SCOPED_TRACE(frame);
        headlessClearDraws();
        // A press during the darkening is not read.
        headlessSetKey(keyZ, frame == 50 || frame == 51);
        const int played = playFrame;
        runOnePass();
        EXPECT_EQ(playFrame, played); // the field stays frozen
        EXPECT_EQ(playHalt, 2);
        EXPECT_EQ(continueFade, frame);
        bool overlay = false;
        for (int i = 0; i < headlessDrawCount(); ++i) {
            const DrawCall &d = headlessDraws()[i];
            if (d.op == DrawOp::Image && d.handle == 4242) {
                overlay = true;
                EXPECT_EQ(d.x, 0);
                EXPECT_EQ(d.y, 0);
                EXPECT_EQ(d.blendMode, BLEND_ALPHA);
                EXPECT_EQ(d.blendParam, std::min(255, 2 * frame));
            }
        }
        EXPECT_TRUE(overlay);
        EXPECT_EQ(countTexts("コンティニュー"), frame > 100 ? 1 : 0);
    }
    // Down, then Z: give up. Back to the title with the music slot released.
    headlessSetKey(keyZ, 0);
    headlessSetKey(keyDown_, 1);
    runOnePass();
    headlessSetKey(keyDown_, 0);
    headlessSetKey(keyZ, 1);
    runOnePass();
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(playHalt, 0);
    EXPECT_EQ(titleFrames, 0);
    EXPECT_EQ(musicTrack, 0);
    EXPECT_TRUE(fileExists("system.dat"));
}

TEST_F(Loop, HeldMagicKeyCastsAgainOnceTheTimerRunsOut) {
    start();
    enterPlay();
    Player.lives = 2;
    Player.mana = 3500;
    headlessSetKey(keyC, 1);
    int casts = 0;
    int lastCast = 0;
    for (int frame = 1; frame <= 400; ++frame) {
        const double mana = Player.mana;
        runOnePass();
        if (mana - Player.mana > 900) {
            ++casts;
            if (lastCast) {
                EXPECT_LE(frame - lastCast, 102) << "cast " << casts;
            }
            lastCast = frame;
        }
    }
    // 3500 pays for three casts; the fourth is refused below 1000.
    EXPECT_EQ(casts, 3);
    EXPECT_LT(Player.mana, 1000);
}

TEST_F(Loop, FrameRateMeterRenewsEverySixtyPlayFrames) {
    start();
    runOnePass(); // a title frame leaves the meter alone
    EXPECT_EQ(fpsFrame, 0);
    enterPlay();
    Player.lives = 2;
    headlessRecordDraws(1);
    for (int frame = 1; frame <= 60; ++frame)
        runOnePass();
    EXPECT_EQ(fpsShown, 0.0f);
    EXPECT_EQ(fpsFrame, 60);
    headlessClearDraws();
    runOnePass();
    EXPECT_FLOAT_EQ(fpsShown, 60.0f); // 60 frames in 1000 virtual milliseconds
    EXPECT_EQ(fpsFrame, 1);
    bool drawn = false;
    for (int i = 0; i < headlessDrawCount(); ++i) {
        const DrawCall &d = headlessDraws()[i];
        if (d.op == DrawOp::Text && std::strcmp(d.text, "[60.0]") == 0) {
            drawn = true;
            EXPECT_EQ(d.x, 470);
            EXPECT_EQ(d.y, 460);
            EXPECT_EQ(d.colour, makeColor(255, 255, 255));
        }
    }
    EXPECT_TRUE(drawn);
    // The title does not draw it.
    gameState = 0;
    headlessClearDraws();
    runOnePass();
    EXPECT_EQ(countTexts("[60.0]"), 0);
}
