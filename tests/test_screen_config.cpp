/*
 * Drives the configuration screen one frame at a time with faked keys and joypad, then checks the
 * cursor, lives, buttons, game state and drawn text. The screen edits the live globals directly,
 * and config.txt changes only on a save, so several tests write a known file first and read it
 * back afterwards. A frame returns 0 while the screen stays up and -1 when it hands over to the
 * title. The last test goes through the main loop instead, where the title rereads the file.
 */
#include "screen_fixture.h"

#include "app/game.h"
#include "app/screens.h"
#include "assets/config.h"
#include "field/player.h"

#include <array>

namespace {

class ConfigScreen : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // State 6 is the configuration screen and 0 the title; the tests tell staying from leaving
        // by this pair.
        gameState = 6;
        Player.lives = 3;
    }
    // In the order of rows 1 to 5, so row r edits element r - 1. Row 0 is the lives and row 6 is
    // SAVE.
    static std::array<int, 5> buttons() { return {padShot, padStrong, padMagic, padSlow, padStop}; }
};

} // namespace

TEST_F(ConfigScreen, CursorWrapsBetweenTheFirstRowAndSaveAndRepeatsEveryTenFrames) {
    holdKeys({KEY_UP});
    std::vector<int> rows;
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(configScreenFrame(), 0);
        rows.push_back(optionCursor);
    }
    // The first step comes at once, from row 0 round to 6; the held key then steps again on frames
    // 10 and 20.
    EXPECT_EQ(rows[0], 6);
    EXPECT_EQ(rows[9], 6);
    EXPECT_EQ(rows[10], 5);
    EXPECT_EQ(rows[20], 4);

    holdKeys({});
    optionCursor = 6;
    // The last upward step left a delay running, which would swallow the first frame of the down
    // key.
    optionDelay = 0;
    holdKeys({KEY_DOWN});
    configScreenFrame();
    EXPECT_EQ(optionCursor, 0);
}

TEST_F(ConfigScreen, LivesStayWithinOneToFive) {
    holdKeys({KEY_RIGHT});
    configScreenFrame();
    EXPECT_EQ(Player.lives, 4);
    // Far more frames than the steps to the limit need, so a missing clamp would show as a value
    // past 5, or below 1 on the way back.
    for (int i = 0; i < 100; ++i)
        configScreenFrame();
    EXPECT_EQ(Player.lives, 5);
    holdKeys({KEY_LEFT});
    for (int i = 0; i < 100; ++i)
        configScreenFrame();
    EXPECT_EQ(Player.lives, 1);
    // Off the lives row left and right do nothing.
    optionCursor = 3;
    holdKeys({KEY_RIGHT});
    for (int i = 0; i < 20; ++i)
        configScreenFrame();
    EXPECT_EQ(Player.lives, 1);
    EXPECT_EQ(optionCursor, 3);
}

TEST_F(ConfigScreen, AssigningAButtonSwapsWithTheActionThatHeldIt) {
    struct Case {
        const char *what;
        int row;
        uint32_t padWord; // with a joypad connected; 0: press `key` instead, with none
        int key;
        std::array<int, 5> after; // shot, strong, magic, slow, stop
    };
    // Each result starts from 4, 5, 6, 9, 13. In the first case shot takes 6, so magic, which held
    // it, gets shot's old 4. In the fifth, taking 13 for slow would have given stop 9.
    const Case cases[] = {
        {"shot takes magic's button", 1, 1u << 6, 0, {6, 5, 4, 9, 13}},
        {"a free button just moves", 5, 1u << 7, 0, {4, 5, 6, 9, 7}},
        {"button 12 wins over the others", 2, (1u << 12) | (1u << 7), 0, {4, 12, 6, 9, 13}},
        {"the highest of 4..11 counts", 3, (1u << 8) | (1u << 10), 0, {4, 5, 10, 9, 13}},
        {"13 is never taken", 4, 0, KEY_SPACE, {4, 5, 6, 9, 13}},
        {"nothing on the lives row", 0, 1u << 7, 0, {4, 5, 6, 9, 13}},
        {"nothing on the save row", 6, 1u << 7, 0, {4, 5, 6, 9, 13}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An assignment changes the global buttons, so each case needs the defaults back, and then
        // the screen's state and lives set again.
        freshWorld();
        gameState = 6;
        Player.lives = 3;
        optionCursor = c.row;
        if (c.padWord) {
            headlessSetPadConnected(1);
            headlessSetPadButtons(c.padWord);
        } else {
            holdKeys({c.key});
        }
        // Held for several frames: the repeated assignment changes nothing more.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(configScreenFrame(), 0);
        EXPECT_EQ(buttons(), c.after);
        EXPECT_EQ(gameState, 6);
        EXPECT_EQ(optionCursor, c.row);
    }
}

TEST_F(ConfigScreen, SaveWritesTheFileAndReturnsToTheTitle) {
    ASSERT_EQ(writeConfig(2, 4, 5, 6, 9, 13), 0);
    Player.lives = 5;
    padShot = 7, padStrong = 8, padMagic = 6, padSlow = 11, padStop = 12;
    optionCursor = 6;
    optionDelay = 4; // saving does not wait for the cursor delay
    holdKeys({KEY_Z});
    EXPECT_EQ(configScreenFrame(), -1);
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(optionCursor, 0);

    int lives = 0;
    // Cleared so that the values checked below can come only from the file.
    padShot = padStrong = padMagic = padSlow = padStop = 0;
    readConfig(&lives);
    EXPECT_EQ(lives, 5);
    EXPECT_EQ(buttons(), (std::array<int, 5>{7, 8, 6, 11, 12}));
}

TEST_F(ConfigScreen, EscLeavesWithoutSaving) {
    ASSERT_EQ(writeConfig(2, 4, 5, 6, 9, 13), 0);
    const std::string before = readFile("config.txt");
    Player.lives = 5;
    padShot = 6, padMagic = 4;

    // Not while the cursor delay runs, and not on a frame that changed the lives.
    optionDelay = 5;
    holdKeys({KEY_ESC});
    EXPECT_EQ(configScreenFrame(), 0);
    holdKeys({});
    configScreenFrame();
    optionDelay = 0;
    // Esc and left together on the lives row: the life is taken, 5 to 4, and Esc is passed over
    // for that frame.
    holdKeys({KEY_ESC, KEY_LEFT});
    EXPECT_EQ(configScreenFrame(), 0);
    EXPECT_EQ(Player.lives, 4);
    EXPECT_EQ(gameState, 6);

    holdKeys({});
    configScreenFrame();
    // The lives change started the delay again, and Esc is not heard until it is over.
    optionDelay = 0;
    optionCursor = 2;
    holdKeys({KEY_ESC});
    EXPECT_EQ(configScreenFrame(), -1);
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(optionCursor, 0);
    EXPECT_EQ(readFile("config.txt"), before);
    // What the title's new-game reset will find: the old values.
    int lives = 0;
    // Also overwrites the unsaved swap of shot and magic in memory with the file's 4 and 6.
    readConfig(&lives);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(buttons(), (std::array<int, 5>{4, 5, 6, 9, 13}));
}

TEST_F(ConfigScreen, StopButtonLeavesOnlyWithAJoypadConnected) {
    optionCursor = 0;
    holdKeys({KEY_SPACE}); // mapped onto button 13, the stop button
    EXPECT_EQ(configScreenFrame(), 0);
    EXPECT_EQ(gameState, 6);
    holdKeys({});
    configScreenFrame();
    // The same key on the same row as before; only the joypad differs, so it alone decides whether
    // the button leaves.
    headlessSetPadConnected(1);
    holdKeys({KEY_SPACE});
    EXPECT_EQ(configScreenFrame(), -1);
    EXPECT_EQ(gameState, 0);
}

TEST_F(ConfigScreen, RowsAreDimmedExceptTheCursorsAndHelpFollowsTheRow) {
    struct Case {
        int row;
        const char *rowText;
        std::vector<const char *> help;
    };
    const Case cases[] = {
        {0, "残機数 3", {"ゲーム中の残機数を変更します", "(EXstageは固定)", "←減　増→"}},
        {2, "強ショットボタン 4+5or5", {"ゲームパッドを割り当てます", "(キーボードは固定)"}},
        {6, "SAVE", {"設定を記録しタイトルに戻ります"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        optionCursor = c.row;
        headlessRecordDraws(1);
        // Drops the draws of the case before, so the counts below are for a single frame.
        headlessClearDraws();
        configScreenFrame();
        const std::vector<DrawCall> texts = textsDrawn();
        int rowsSeen = 0, helpSeen = 0, escSeen = 0;
        for (const DrawCall &d : texts) {
            // Text is sorted by position: x 60 is a row, y 450 the Esc line, and anything else
            // must be a help line.
            if (d.x == 60) {
                ++rowsSeen;
                // Rows stand 25 apart from y 100, so y 150 is row 2.
                const int row = (static_cast<int>(d.y) - 100) / 25;
                EXPECT_EQ(d.blendMode, row == c.row ? BLEND_NONE : BLEND_ADD) << d.text;
                if (row != c.row) {
                    EXPECT_EQ(d.blendParam, 155) << d.text;
                } else {
                    EXPECT_STREQ(d.text, c.rowText);
                }
            } else if (d.y == 450) {
                ++escSeen;
                EXPECT_STREQ(d.text, "ESC セーブせずタイトルへ");
            } else {
                // Stops before an unexpected extra text would index past the end of the help list.
                ASSERT_LT(helpSeen, static_cast<int>(c.help.size())) << d.text;
                EXPECT_STREQ(d.text, c.help[helpSeen]);
                EXPECT_EQ(d.y, 350 + 20 * helpSeen);
                ++helpSeen;
            }
        }
        EXPECT_EQ(rowsSeen, 7);
        EXPECT_EQ(escSeen, 1);
        EXPECT_EQ(helpSeen, static_cast<int>(c.help.size()));
    }
}

TEST_F(ConfigScreen, ThroughTheLoopUnsavedLivesAreDroppedAndSavedOnesKept) {
    ASSERT_EQ(writeConfig(3, 4, 5, 6, 9, 13), 0);
    gameState = 0;
    titleFrames = 1; // the title track is already playing
    menuCursor = 3;
    holdKeys({KEY_Z});
    runOnePass(); // the title's confirm runs the configuration screen's first frame in the same pass
    EXPECT_EQ(gameState, 6);
    EXPECT_EQ(Player.lives, 3);

    holdKeys({KEY_RIGHT});
    runOnePass();
    EXPECT_EQ(Player.lives, 4);
    holdKeys({});
    // Lets the delay from the lives change run out, or Esc would be ignored.
    for (int i = 0; i < 10; ++i)
        runOnePass();
    holdKeys({KEY_ESC});
    runOnePass();
    EXPECT_EQ(gameState, 0);
    holdKeys({});
    // The pass that leaves the screen does not reload the lives; the title's own pass after it
    // does.
    runOnePass();
    EXPECT_EQ(Player.lives, 3) << "the title's reset reads the file, which still holds 3";

    // Again, this time saving on the last row.
    menuCursor = 3;
    holdKeys({KEY_Z});
    runOnePass();
    holdKeys({KEY_RIGHT});
    runOnePass();
    holdKeys({KEY_UP}); // row 0 up to SAVE once the delay the lives change set has run out
    // Enough for the ten-frame delay and one step up, but too few for a second step, which would
    // move on from SAVE to row 5.
    for (int i = 0; i < 11; ++i)
        runOnePass();
    ASSERT_EQ(gameState, 6);
    ASSERT_EQ(optionCursor, 6);
    holdKeys({KEY_Z});
    runOnePass();
    EXPECT_EQ(gameState, 0);
    holdKeys({});
    runOnePass();
    // The reset has read the file again, so 4 here shows that the save reached it.
    EXPECT_EQ(Player.lives, 4);
}
