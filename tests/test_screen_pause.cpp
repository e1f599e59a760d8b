/*
 * Checks the two menus that halt a running stage, pauseScreenFrame() with playHalt at 1 and
 * continueScreenFrame() with playHalt at 2. Both use menuCursor, where 0 goes on playing and 1
 * leaves the game, and both stop the stage music while they are up. Each test starts from a stage
 * whose looping track is already part way through, so a resumed track can be told from a restarted
 * one. Going on clears playHalt and picks the music up again, while leaving releases the track,
 * and giving up also writes system.dat.
 */
#include "screen_fixture.h"

#include "app/game.h"
#include "app/screens.h"
#include "assets/record.h"
#include "field/player.h"
#include "field/pools.h"
#include "render/render.h"
#include "stages/stage.h"

#include <cstring>

namespace {

// The menus' three text colours: white for the heading, yellow for the item under the cursor, pale
// for the other one. Pale differs from white only in its blue, 225 against 255, so the tests
// compare colours exactly.
unsigned white() { return makeColor(255, 255, 255); }
unsigned yellow() { return makeColor(255, 255, 0); }
unsigned pale() { return makeColor(255, 255, 225); }

class PauseTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gameState = 1;
        stageNo = 1;
        Player.lives = 2;
        Player.startLives = 4;
        Player.continuesLeft = 3;
        writeFile("stage.wav", wavBytes(10000));
        musicSlot = loadSound("stage.wav");
        ASSERT_NE(musicSlot, -1);
        playSound(musicSlot, PLAY_LOOP, 1);
        for (int i = 0; i < 30; ++i)
            presentFrame(); // half a second into the track
        stoppedAt = headlessSound(musicSlot).positionMs;
        // A position of 0 would make resuming and restarting look alike, so the test stops here
        // rather than pass for the wrong reason.
        ASSERT_GT(stoppedAt, 0);
    }

    // A few frames of the menu with nothing pressed, time passing between them.
    template <class Frame> void idle(Frame frame, int frames) {
        // presentFrame() is what lets time pass for the sounds. With the menu's frame alone, a
        // track that was wrongly left playing would not move and the position check could not
        // catch it.
        holdKeys({});
        for (int i = 0; i < frames; ++i) {
            frame();
            presentFrame();
        }
    }

    // Where the track stood, in milliseconds, when set-up ended. The menus must hold it there and
    // resume from it.
    double stoppedAt = 0;
};

struct TextAt {
    const char *text;
    int x, y;
    unsigned colour;
};

// Compares texts in the order they were drawn. The ASSERT on the count leaves only this helper,
// before the loop can index past the shorter list; the calling test carries on.
void expectTexts(const std::vector<DrawCall> &drawn, const std::vector<TextAt> &expected) {
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(drawn[i].text, expected[i].text);
        EXPECT_EQ(drawn[i].x, expected[i].x) << expected[i].text;
        EXPECT_EQ(drawn[i].y, expected[i].y) << expected[i].text;
        EXPECT_EQ(drawn[i].colour, expected[i].colour) << expected[i].text;
    }
}

} // namespace

TEST_F(PauseTest, PauseShowsItsItemsFreezesTheClockAndStopsTheMusicWhereItWas) {
    playHalt = 1;
    // Not zero, so that the menu's clearing of it shows.
    shotDrawCount = 12;
    headlessRecordDraws(1);
    pauseScreenFrame();
    expectTexts(
        textsDrawn(),
        {{"一時停止", 190, 200, white()}, {"解除", 200, 225, yellow()}, {"ﾀｲﾄﾙへ", 200, 250, pale()}});
    EXPECT_EQ(stageClockFrozen, 1);
    EXPECT_EQ(shotDrawCount, 0);
    EXPECT_EQ(isSoundPlaying(musicSlot), 0);
    idle(pauseScreenFrame, 20);
    EXPECT_EQ(headlessSound(musicSlot).positionMs, stoppedAt);

    holdKeys({KEY_Z});
    pauseScreenFrame();
    EXPECT_EQ(playHalt, 0);
    EXPECT_EQ(stageClockFrozen, 0);
    EXPECT_EQ(gameState, 1);
    const SoundState track = headlessSound(musicSlot);
    EXPECT_EQ(track.playing, 1);
    EXPECT_EQ(track.playType, PLAY_LOOP);
    EXPECT_EQ(track.positionMs, stoppedAt); // resumed, not restarted
}

TEST_F(PauseTest, ResumingDuringABossFightKeepsTheStageClockHeld) {
    struct Case {
        int stage, boss; // boss record with hit points left, -1 for none
        int frozen;
    };
    const Case cases[] = {
        {1, -1, 0}, {1, 1, 1},  {4, 7, 1}, // stage 4's mid-boss
        {6, 10, 1}, {6, 11, 1}, {3, 2, 0}, // another stage's boss record does not count
    };
    for (const Case &c : cases) {
        // Makes a distinct number for each case, such as 407 for stage 4 with boss 7, or 99 for
        // stage 1 with none.
        SCOPED_TRACE(c.stage * 100 + c.boss);
        freshWorld();
        gameState = 1;
        stageNo = c.stage;
        Player.lives = 2;
        playHalt = 1;
        if (c.boss >= 0)
            Boss[c.boss].hp = 250.0;
        // The cursor is left on the first item, so Z resumes. The clock then stays frozen only if
        // a boss belonging to the current stage still has hit points.
        holdKeys({KEY_Z});
        pauseScreenFrame();
        EXPECT_EQ(playHalt, 0);
        EXPECT_EQ(stageClockFrozen, c.frozen);
    }
}

TEST_F(PauseTest, HeldUpTogglesEveryTenFramesAndTheJoypadNeedsOneConnected) {
    playHalt = 1;
    holdKeys({KEY_UP});
    std::vector<int> cursor;
    for (int i = 0; i < 21; ++i) {
        pauseScreenFrame();
        cursor.push_back(menuCursor);
    }
    // With two items, up from 0 wraps to 1. The held key then moves again on indexes 10 and 20,
    // back to 0 and on to 1.
    EXPECT_EQ(cursor[0], 1);
    EXPECT_EQ(cursor[9], 1);
    EXPECT_EQ(cursor[10], 0);
    EXPECT_EQ(cursor[20], 1);
    EXPECT_EQ(headlessSound(se.cursor).playCount, 0); // the moves are silent

    holdKeys({});
    menuCursor = 0;
    // Clears what is left of the held key's delay, so only the missing joypad can be keeping the
    // cursor still.
    menuDelay = 0;
    headlessSetPadButtons(0x8); // joypad up
    pauseScreenFrame();
    EXPECT_EQ(menuCursor, 0) << "no joypad connected";
    headlessSetPadConnected(1);
    pauseScreenFrame();
    EXPECT_EQ(menuCursor, 1);
}

TEST_F(PauseTest, ToTheTitleStopsTheMusicAndSavesNothing) {
    playHalt = 1;
    // A score worth saving, so a record written by mistake would show as a system.dat file.
    hiScore = 5000000;
    menuCursor = 1;
    const int track = musicSlot;
    holdKeys({KEY_Z});
    pauseScreenFrame();
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(playHalt, 0);
    EXPECT_EQ(menuCursor, 0);
    EXPECT_EQ(menuDelay, 10);
    // Stopped and released, so the title's own track does not load over a live handle.
    EXPECT_EQ(headlessSound(track).playing, 0);
    EXPECT_EQ(headlessSound(track).valid, 0);
    EXPECT_FALSE(fileExists("system.dat"));
    EXPECT_EQ(hiScore, 5000000);
}

TEST_F(PauseTest, ContinuingRefillsLivesForTheScoreAndOneContinue) {
    Player.lives = 0;
    Player.mana = 12.5;
    score = 7770;
    hiScore = 90000;
    playHalt = 2;
    continueFade = 150;
    headlessRecordDraws(1);
    // The first frame runs with no key down, to check the drawing and the stopped music before
    // anything is chosen.
    continueScreenFrame();
    expectTexts(textsDrawn(), {{"コンティニュー？残り3回", 120, 200, white()},
                               {"まだまだいける！", 150, 225, yellow()},
                               {"もうむりです～", 155, 250, pale()}});
    EXPECT_EQ(isSoundPlaying(musicSlot), 0);

    holdKeys({KEY_Z});
    EXPECT_EQ(continueScreenFrame(), 0);
    // Lives come back to Player.startLives, set to 4 by the fixture, and the continues go from 3
    // to 2.
    EXPECT_EQ(Player.lives, 4);
    EXPECT_EQ(Player.continuesLeft, 2);
    EXPECT_EQ(Player.mana, 2000.0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(hiScore, 90000);
    EXPECT_EQ(playHalt, 0);
    EXPECT_EQ(continueFade, 0);
    EXPECT_EQ(menuDelay, 10);
    EXPECT_EQ(headlessSound(musicSlot).playing, 1);
    EXPECT_EQ(headlessSound(musicSlot).positionMs, stoppedAt);
}

TEST_F(PauseTest, WithNoContinuesLeftOnlyGivingUpLeaves) {
    // Stage 6 with no continues is how the weapon screen starts the extra stage.
    stageNo = 6;
    Player.lives = 0;
    Player.continuesLeft = 0;
    score = 4321;
    playHalt = 2;
    continueFade = 101;
    headlessRecordDraws(1);
    holdKeys({KEY_Z});
    EXPECT_EQ(continueScreenFrame(), 0);
    ASSERT_FALSE(textsDrawn().empty());
    EXPECT_STREQ(textsDrawn()[0].text, "コンティニュー？残り0回");
    EXPECT_EQ(Player.lives, 0);
    EXPECT_EQ(score, 4321);
    // Z on the continue item changes nothing here: the halt stays, and so do the lives and the
    // score.
    EXPECT_EQ(playHalt, 2);
    EXPECT_FALSE(fileExists("system.dat"));
}

TEST_F(PauseTest, GivingUpSavesTheRecordAndReleasesTheTrack) {
    Player.lives = 0;
    playHalt = 2;
    hiScore = 5000000;
    extraChosen = 1;
    menuCursor = 1;
    const int track = musicSlot;
    holdKeys({KEY_Z});
    // 1 tells the caller that the player gave up; continuing, or staying on the screen, returns 0.
    EXPECT_EQ(continueScreenFrame(), 1);
    // The high score comes first, low byte first: 5000000 is 0x4C4B40, stored as 40 4B 4C 00.
    EXPECT_EQ(hexBytes(readFile("system.dat")), "40 4B 4C 00 00 00 00 00");
    EXPECT_EQ(menuCursor, 0);
    EXPECT_EQ(extraChosen, 0);
    EXPECT_EQ(headlessSound(track).valid, 0);
}
