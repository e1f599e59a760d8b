// The extras screen: reached by the title's Right, left back to the title with its music still
// playing, a menu with the title's feel, and practice lists that open only what was reached.
#include "screen_fixture.h"

#include "app/extras.h"
#include "app/game.h"
#include "app/practice.h"
#include "app/screens.h"
#include "app/settings_screen.h"
#include "assets/progress.h"
#include "assets/record.h"
#include "core/language.h"
#include "core/practice.h"
#include "field/player.h"

#include <cstring>
#include <filesystem>
#include <string>

using ExtrasScreen = ScreenTest;

namespace {
bool drewText(const std::string &text) {
    const DrawCall *d = headlessDraws();
    for (int i = 0; i < headlessDrawCount(); ++i)
        if (d[i].op == DrawOp::Text && text == d[i].text)
            return true;
    return false;
}
} // namespace

// Title, Right, the extras screen, X: the title again, its track never started over.
TEST_F(ExtrasScreen, RightOnTheTitleOpensItAndBackKeepsTheTitleMusic) {
    std::filesystem::create_directory("music");
    std::filesystem::copy_file(std::string(VESKARIA_GENERATED_TEST_DATA) + "/tone.ogg", "music/music01.ogg");
    menuCursor = 3;
    for (int pass = 0; pass < 5; ++pass)
        runOnePass();
    ASSERT_EQ(musicTrack, 1);
    const int plays = headlessSound(musicSlot).playCount;

    holdKeys({KEY_RIGHT});
    runOnePass();
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_EQ(menuCursor, 3); // the title's own cursor is left as it was
    holdKeys({});
    for (int pass = 0; pass < 20; ++pass)
        runOnePass();
    holdKeys({KEY_X});
    runOnePass();
    EXPECT_EQ(gameState, STATE_TITLE);
    holdKeys({});
    for (int pass = 0; pass < 20; ++pass)
        runOnePass();
    EXPECT_EQ(musicTrack, 1);
    EXPECT_EQ(headlessSound(musicSlot).playCount, plays);
    EXPECT_EQ(headlessSound(musicSlot).playing, 1);

    // The hint at the title's foot says how to get there.
    headlessRecordDraws(1);
    titleMenuFrame();
    EXPECT_TRUE(drewText("→ 練習・リプレイ"));
}

TEST_F(ExtrasScreen, MenuWrapsAndOpensItsPages) {
    enterExtrasScreen();
    holdKeys({KEY_UP});
    extrasScreenFrame();
    EXPECT_EQ(extrasList.cursor, 4); // up from the first item wraps to the last
    EXPECT_EQ(headlessSound(se.cursor).playCount, 1);
    holdKeys({});
    extrasScreenFrame();

    struct Case {
        int item, page, state;
    };
    for (const Case c : {Case{0, PAGE_STAGES, STATE_EXTRAS}, Case{1, PAGE_BOSSES, STATE_EXTRAS},
                         Case{2, PAGE_REPLAYS, STATE_EXTRAS}, Case{3, PAGE_MENU, STATE_SETTINGS},
                         Case{4, PAGE_MENU, STATE_TITLE}}) {
        SCOPED_TRACE(c.item);
        enterExtrasScreen();
        extrasList.cursor = c.item;
        const int confirms = headlessSound(se.confirm).playCount;
        holdKeys({KEY_Z});
        extrasScreenFrame();
        EXPECT_EQ(headlessSound(se.confirm).playCount, confirms + 1);
        EXPECT_EQ(gameState, c.state);
        if (c.state == STATE_EXTRAS) {
            EXPECT_EQ(extrasPage, c.page);
            // X goes back to the menu, on the item the page was opened from.
            holdKeys({KEY_X});
            extrasScreenFrame();
            EXPECT_EQ(extrasPage, PAGE_MENU);
            EXPECT_EQ(extrasList.cursor, c.item);
        }
        if (c.state == STATE_SETTINGS) {
            // Esc leaves the settings screen for the menu it was opened from, on the same item.
            holdKeys({KEY_ESC});
            settingsScreenFrame();
            EXPECT_EQ(gameState, STATE_EXTRAS);
            EXPECT_EQ(extrasPage, PAGE_MENU);
            EXPECT_EQ(extrasList.cursor, c.item);
        }
        holdKeys({});
    }
}

// Only stages reached in a game open; the chosen one goes through the weapon select into its
// practice, and cancelling the weapon select comes back to the list.
TEST_F(ExtrasScreen, StageListOpensWhatWasReachedThroughTheWeaponSelect) {
    progress.stagesReached = (1 << 1) | (1 << 2);
    extraUnlocked = 0;
    enterExtrasScreen();
    enterExtrasPage(PAGE_STAGES);
    headlessRecordDraws(1);
    extrasScreenFrame();
    EXPECT_TRUE(drewText("ステージ 5"));
    EXPECT_FALSE(drewText("エクストラステージ")); // not before it is unlocked
    EXPECT_TRUE(drewText("最高 000000000"));
    EXPECT_TRUE(drewText("未到達"));

    extrasList.cursor = 2; // stage 3: not reached
    holdKeys({KEY_Z});
    extrasScreenFrame();
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_FALSE(practiceChosen());

    holdKeys({});
    extrasScreenFrame();
    extrasList.cursor = 1; // stage 2
    holdKeys({KEY_Z});
    extrasScreenFrame();
    EXPECT_EQ(gameState, STATE_WEAPON_SELECT);
    EXPECT_EQ(practiceChosenKind(), PRACTICE_STAGE);

    // X on the weapon select: the title's way out, which the next pass turns back to the list.
    gameState = STATE_WEAPON_SELECT;
    holdKeys({KEY_X});
    weaponSelectFrame();
    EXPECT_EQ(gameState, STATE_TITLE);
    extrasPassBegins();
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_EQ(extrasPage, PAGE_STAGES);
    EXPECT_EQ(extrasList.cursor, 1);

    // Chosen again, the weapon's confirm starts the practice, not a game.
    holdKeys({});
    extrasScreenFrame();
    holdKeys({KEY_Z});
    extrasScreenFrame();
    gameState = STATE_WEAPON_SELECT;
    menuDelay = 0;
    menuCursor = 2;
    holdKeys({});
    weaponSelectFrame();
    holdKeys({KEY_Z});
    weaponSelectFrame();
    EXPECT_EQ(gameState, STATE_PLAY);
    EXPECT_EQ(practiceKind, PRACTICE_STAGE);
    EXPECT_EQ(practiceStage, 2);
    EXPECT_EQ(stageNo, 2);
    EXPECT_EQ(Player.weapon, 3);
}

TEST_F(ExtrasScreen, BossListOpensOnlyPhasesMetInAGame) {
    const int met = practicePhaseIndexByKey("rose", 2);
    progress.phase[met] = {.met = 1, .attempts = 5, .captures = 2};
    enterExtrasScreen();
    enterExtrasPage(PAGE_BOSSES);
    headlessRecordDraws(1);
    extrasScreenFrame();
    EXPECT_TRUE(drewText("「棘の螺旋」"));
    EXPECT_TRUE(drewText("挑戦   5　取得   2"));
    EXPECT_TRUE(drewText("？？？？"));

    extrasList.cursor = met - 1; // Rose 1, never met
    holdKeys({KEY_Z});
    extrasScreenFrame();
    EXPECT_FALSE(practiceChosen());
    holdKeys({});
    extrasScreenFrame();
    extrasList.cursor = met;
    holdKeys({KEY_Z});
    extrasScreenFrame();
    EXPECT_EQ(gameState, STATE_WEAPON_SELECT);
    EXPECT_EQ(practiceChosenKind(), PRACTICE_BOSS);
    EXPECT_EQ(practiceChosenWhat(), met);
}

// In English the menus speak English, every boss phase with a name of its own; in Japanese they
// are as they were.
TEST_F(ExtrasScreen, SpeaksTheGamesLanguage) {
    for (const PracticePhase &p : practicePhases) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.bossEnglish, nullptr);
        ASSERT_NE(p.english, nullptr);
        EXPECT_GT(std::strlen(p.english), 0u);
    }
    struct Case {
        int language, page;
        const char *heading, *row;
    };
    for (const Case c : {Case{LANG_EN, PAGE_MENU, "Extras", "Settings"},
                         Case{LANG_EN, PAGE_STAGES, "Stage Practice", "Stage 2"},
                         Case{LANG_EN, PAGE_BOSSES, "Boss Practice", "Azuel 6"},
                         Case{LANG_JA, PAGE_MENU, "エクストラ", "設定"}}) {
        SCOPED_TRACE(c.heading);
        gameLanguage = c.language;
        enterExtrasScreen();
        enterExtrasPage(c.page);
        extrasList.top =
            c.page == PAGE_BOSSES ? PRACTICE_PHASES - LIST_ROWS : 0; // Azuel's last phase in view
        extrasList.cursor = extrasList.top;
        headlessRecordDraws(1);
        extrasScreenFrame();
        EXPECT_TRUE(drewText(c.heading));
        EXPECT_TRUE(drewText(c.row));
        headlessRecordDraws(0);
    }
    gameLanguage = LANG_JA;
}
