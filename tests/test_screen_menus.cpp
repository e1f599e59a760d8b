// Our own menus as a player meets them: an ordinary press moves one row, a held key never runs
// through them, every hint names the key bound now, a duplicate key in settings.txt cannot lock the
// player out of Settings, and a binding cannot be taken by the full-screen switch.
#include "screen_fixture.h"

#include "app/extras.h"
#include "app/game.h"
#include "app/menu_kit.h"
#include "app/practice.h"
#include "app/screens.h"
#include "app/settings_screen.h"
#include "assets/progress.h"
#include "assets/record.h"
#include "assets/settings.h"
#include "core/language.h"
#include "core/practice.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int KEY_LEFT_ALT = 56;

class Menus : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        prepare();
    }
    // What every case starts from (after freshWorld between the cases of a table).
    static void prepare() {
        se.cursor = loadSound("short.wav");
        se.confirm = loadSound("short.wav");
        se.pickup = loadSound("short.wav");
        applySettings(Settings{});
        for (int i = 0; i < PRACTICE_PHASES; ++i)
            progress.phase[i].met = 1;
        progress.stagesReached = 0x3e;
        // Three recordings the list can move over (none is ever played here).
        for (int i = 0; i < 3; ++i) {
            ReplayListing r;
            r.name = "r" + std::to_string(i) + ".vkr";
            r.playable = true;
            r.weapon = 1;
            r.stageReached = 1;
            replayListings.push_back(r);
            theatreRows.push_back(TheatreRow{i, -1});
        }
    }

    // A result on the screen, as a boss practice leaves it.
    static void bossResult() {
        practiceKind = PRACTICE_BOSS;
        practiceEntry = 3;
        practiceStage = practicePhases[3].stage;
        practiceResult = PRACTICE_CAPTURED;
        gameState = STATE_EXTRAS;
        enterExtrasPage(PAGE_RESULT);
    }

    // Every screen of ours, each opened afresh: how to open it, a frame of it and the value a
    // direction moves (a row, or the music volume).
    struct Screen {
        const char *name;
        std::function<void()> open;
        std::function<void()> frame;
        std::function<int()> value;
        int key; // the direction held
    };
    static std::vector<Screen> screens() {
        auto extras = [](int page) {
            return [page] {
                enterExtrasScreen();
                if (page != PAGE_MENU)
                    enterExtrasPage(page);
            };
        };
        auto extrasFrame = [] { extrasScreenFrame(); };
        auto row = [] { return extrasList.cursor; };
        auto settings = [] {
            gameState = STATE_TITLE;
            enterSettingsScreen();
        };
        auto settingsFrame = [] { settingsScreenFrame(); };
        return {
            {"extras menu", extras(PAGE_MENU), extrasFrame, row, KEY_DOWN},
            {"stage list", extras(PAGE_STAGES), extrasFrame, row, KEY_DOWN},
            {"boss list", extras(PAGE_BOSSES), extrasFrame, row, KEY_DOWN},
            {"replay list", extras(PAGE_REPLAYS), extrasFrame, row, KEY_DOWN},
            {"practice result", bossResult, extrasFrame, row, KEY_DOWN},
            {"settings rows", settings, settingsFrame, [] { return settingsCursor; }, KEY_DOWN},
            {"music volume", settings, settingsFrame, [] { return busVolume(BUS_MUSIC); }, KEY_LEFT},
        };
    }
};

// A press held `frames` frames moves this many times: once at once, again after 24 frames (0.4 s),
// then every 6. An ordinary press of 0.15-0.2 s (9-12 frames) is one row.
TEST_F(Menus, AnOrdinaryPressMovesOneRowAndAHeldKeyRepeatsAfterAPause) {
    struct Case {
        int frames, moves;
    };
    const Case cases[] = {{1, 1}, {9, 1}, {12, 1}, {24, 1}, {25, 2}, {30, 2}, {31, 3}};
    for (const Screen &s : screens()) {
        for (const Case c : cases) {
            SCOPED_TRACE(std::string(s.name) + ", held " + std::to_string(c.frames) + " frames");
            freshWorld();
            prepare();
            s.open();
            holdKeys({});
            s.frame();
            const int before = s.value();
            int changes = 0, last = before;
            holdKeys({s.key});
            for (int i = 0; i < c.frames; ++i) {
                s.frame();
                changes += s.value() != last;
                last = s.value();
            }
            holdKeys({});
            for (int i = 0; i < 30; ++i)
                s.frame();
            EXPECT_EQ(changes, c.moves);
        }
    }
}

// The one held-key step under both timings, frame by frame over a key pattern ('-' up, '+' down,
// '.' neither): ours starts afresh on every press; the older screens' steady delay runs on while the
// key is let go, so a quick second press waits for it (the pause menu's runs inside recorded play).
TEST(MenuHeldStep, EachTimingMovesOnItsOwnFrames) {
    struct Case {
        const char *name;
        MenuTiming timing;
        const char *keys;
        const char *moves; // the step taken each frame
    };
    const Case cases[] = {
        {"ours, a quick second press", MENU_TIMING, "-..-..", "-..-.."},
        {"steady, a second press let go before the delay ran out", steadyTiming(3), "-.-...", "-....."},
        {"steady, a second press held on", steadyTiming(3), "-.--..", "-..-.."},
        {"steady, held", steadyTiming(3), "+++++++", "+..+..+"},
        {"steady, the other way at once", steadyTiming(3), "-+++", "-..+"},
    };
    for (const Case &c : cases) {
        int delay = 0, last = 0;
        std::string moves;
        for (const char *k = c.keys; *k; ++k) {
            const int step = menuHeldStep(delay, last, *k == '-' ? -1 : *k == '+' ? 1 : 0, c.timing);
            moves += step < 0 ? '-' : step > 0 ? '+' : '.';
        }
        EXPECT_EQ(moves, c.moves) << c.name;
    }
}

// The shot held as a page opens (the press that opened it, or one held on from play) is no
// confirm: a fresh press is. Held for ten seconds, it never leaves the page by itself.
TEST_F(Menus, AConfirmHeldAsThePageOpensIsNotTakenUntilPressedAgain) {
    struct Case {
        const char *name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"practice result", [] { bossResult(); }},
        {"boss list",
         [] {
             enterExtrasScreen();
             enterExtrasPage(PAGE_BOSSES);
         }},
        {"extras menu", [] { enterExtrasScreen(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        prepare();
        holdKeys({KEY_Z});
        c.open();
        const int page = extrasPage;
        const int confirms = headlessSound(se.confirm).playCount;
        for (int i = 0; i < 600; ++i) {
            extrasPassBegins();
            extrasScreenFrame();
        }
        EXPECT_EQ(gameState, STATE_EXTRAS);
        EXPECT_EQ(extrasPage, page);
        EXPECT_FALSE(practiceChosen());
        EXPECT_EQ(headlessSound(se.confirm).playCount, confirms);
        // Let go and pressed again: taken.
        holdKeys({});
        extrasScreenFrame();
        holdKeys({KEY_Z});
        extrasScreenFrame();
        EXPECT_EQ(headlessSound(se.confirm).playCount, confirms + 1);
    }
}

// A direction held as a page opens (held on from play, or from the page before) moves nothing,
// however long it is held; let go and pressed again, it moves once.
TEST_F(Menus, ADirectionHeldAsThePageOpensMovesNothingUntilPressedAgain) {
    for (const Screen &s : screens()) {
        SCOPED_TRACE(s.name);
        freshWorld();
        prepare();
        holdKeys({s.key});
        s.open();
        const int before = s.value();
        for (int i = 0; i < 60; ++i)
            s.frame();
        EXPECT_EQ(s.value(), before);
        holdKeys({});
        s.frame();
        holdKeys({s.key});
        s.frame();
        EXPECT_NE(s.value(), before);
    }
}

// With the shot on A and the strong shot on S, every hint of ours says A and S, and none says Z or
// X; in both languages.
TEST_F(Menus, HintsNameTheKeysBoundNow) {
    Settings mine;
    mine.keys[ACTION_SHOT] = KEY_A;
    mine.keys[ACTION_STRONG] = KEY_S;
    mine.keys[ACTION_MAGIC] = KEY_D;
    struct Case {
        const char *name;
        std::function<void()> open;
        std::function<void()> frame;
        int hintX, hintY;
        const char *ja, *en;
    };
    const std::vector<Case> cases = {
        {"extras menu", [] { enterExtrasScreen(); }, [] { extrasScreenFrame(); }, 40, 448, "A 決定　S 戻る",
         "A: choose   S: back"},
        {"stage list",
         [] {
             enterExtrasScreen();
             enterExtrasPage(PAGE_STAGES);
         },
         [] { extrasScreenFrame(); }, 40, 448, "A 決定　S 戻る", "A: choose   S: back"},
        {"boss list",
         [] {
             enterExtrasScreen();
             enterExtrasPage(PAGE_BOSSES);
         },
         [] { extrasScreenFrame(); }, 40, 448, "A 決定　S 戻る", "A: choose   S: back"},
        {"replay list",
         [] {
             enterExtrasScreen();
             enterExtrasPage(PAGE_REPLAYS);
         },
         [] { extrasScreenFrame(); }, 40, 448, "A 再生", "A: watch"},
        {"replay list's delete",
         [] {
             enterExtrasScreen();
             enterExtrasPage(PAGE_REPLAYS);
             extrasPage = PAGE_DELETE;
         },
         [] { extrasScreenFrame(); }, 40, 448, "A 削除する　S やめる", "A: delete   S: keep it"},
        {"practice result", [] { bossResult(); }, [] { extrasScreenFrame(); }, 40, 448, "A 決定　S 戻る",
         "A: choose   S: back"},
        {"settings, a key row",
         [] {
             gameState = STATE_TITLE;
             enterSettingsScreen();
             settingsCursor = ROW_FIRST_KEY;
         },
         [] { settingsScreenFrame(); }, 36, 404, "A（ショット）で決定", "A (Shot), then press the new key"},
    };
    for (const Case &c : cases) {
        for (const int language : {LANG_JA, LANG_EN}) {
            SCOPED_TRACE(std::string(c.name) + (language == LANG_EN ? ", English" : ", Japanese"));
            freshWorld();
            prepare();
            playerSettings = mine;
            applySettings(mine);
            gameLanguage = language;
            c.open();
            headlessRecordDraws(1);
            headlessClearDraws();
            c.frame();
            std::string hint;
            for (const DrawCall &d : textsDrawn(c.hintX))
                if (static_cast<int>(d.y) == c.hintY)
                    hint = d.text;
            headlessRecordDraws(0);
            EXPECT_NE(hint.find(language == LANG_EN ? c.en : c.ja), std::string::npos) << hint;
            EXPECT_EQ(hint.find('Z'), std::string::npos) << hint;
            EXPECT_EQ(hint.find('X'), std::string::npos) << hint;
        }
    }
}

// A hand-edited settings.txt giving the strong shot the shot's key: separated on reading with a
// line on stderr, so Z is the strong shot alone; and whatever the keys, Return opens Settings from
// the extras menu and Esc leaves it.
TEST_F(Menus, ADuplicateKeyInTheFileLeavesSettingsReachable) {
    writeFile("settings.txt", "key.strong = Z\n");
    testing::internal::CaptureStderr();
    loadSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("key.shot"), std::string::npos) << said;
    int bound[KEY_ACTION_COUNT];
    readKeyBinding(bound);
    EXPECT_EQ(bound[ACTION_STRONG], KEY_Z);
    EXPECT_NE(bound[ACTION_SHOT], KEY_Z);

    struct Case {
        const char *name;
        int confirm, leave;
    };
    for (const Case c :
         {Case{"the shot bound now", bound[ACTION_SHOT], KEY_ESC}, Case{"Return", KEY_RETURN, KEY_ESC}}) {
        SCOPED_TRACE(c.name);
        enterExtrasScreen();
        extrasList.cursor = 3; // Settings
        holdKeys({});
        extrasScreenFrame();
        holdKeys({c.confirm});
        extrasScreenFrame();
        ASSERT_EQ(gameState, STATE_SETTINGS);
        holdKeys({});
        settingsScreenFrame();
        holdKeys({c.leave});
        settingsScreenFrame();
        EXPECT_EQ(gameState, STATE_EXTRAS);
        holdKeys({});
    }
    // Return confirms on the settings screen too: Save, with the keys as they are.
    gameState = STATE_EXTRAS;
    enterSettingsScreen();
    settingsCursor = ROW_SAVE_SETTINGS;
    holdKeys({KEY_RETURN});
    settingsScreenFrame();
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_NE(readFile("settings.txt").find("key.strong = Z"), std::string::npos);
}

// Alt+Enter switches full screen; while a key row waits for its key, it binds nothing. Alt pressed
// and let go alone is a key like any other.
TEST_F(Menus, AltEnterWhileWaitingForAKeyBindsNothing) {
    gameState = STATE_TITLE;
    enterSettingsScreen();
    settingsCursor = ROW_FIRST_KEY + ACTION_MAGIC;
    holdKeys({});
    settingsScreenFrame();
    holdKeys({KEY_Z});
    settingsScreenFrame();
    ASSERT_EQ(settingsWaiting, 1);
    for (auto keys :
         {std::initializer_list<int>{}, {KEY_LEFT_ALT}, {KEY_LEFT_ALT, KEY_RETURN}, {KEY_LEFT_ALT}, {}}) {
        holdKeys(keys);
        settingsScreenFrame();
        EXPECT_EQ(settingsWaiting, 1);
    }
    holdKeys({KEY_LEFT_ALT});
    settingsScreenFrame();
    EXPECT_EQ(settingsWaiting, 1);
    holdKeys({});
    settingsScreenFrame();
    EXPECT_EQ(settingsWaiting, 0);
    settingsCursor = ROW_SAVE_SETTINGS;
    holdKeys({KEY_RETURN});
    settingsScreenFrame();
    EXPECT_NE(readFile("settings.txt").find("key.magic = Left Alt"), std::string::npos);
}

// The title's foot line sits left of the items and their selection bar, and on a locked Extra Start
// says what opens it.
TEST_F(Menus, TitleFootLineClearsTheItemsAndExplainsALockedExtraStart) {
    struct Case {
        int cursor, unlocked, language;
        const char *line;
    };
    for (const Case c : {Case{0, 0, LANG_JA, "→ 練習・リプレイ"}, Case{1, 1, LANG_EN, "→ Practice, replays"},
                         Case{1, 0, LANG_EN, "Clear every stage without a continue to open it"},
                         Case{1, 0, LANG_JA, "コンティニューせずに全ステージをクリアすると開きます"}}) {
        SCOPED_TRACE(c.line);
        menuCursor = c.cursor;
        extraUnlocked = c.unlocked;
        gameLanguage = c.language;
        headlessRecordDraws(1);
        headlessClearDraws();
        titleMenuFrame();
        const std::vector<DrawCall> texts = textsDrawn();
        const DrawCall *foot = nullptr;
        for (const DrawCall &d : texts)
            if (c.line == std::string(d.text))
                foot = &d;
        ASSERT_NE(foot, nullptr);
        // Above the title picture's credit line (y 458), and short of the selection bar at x 440: a
        // Latin letter counted 9 pixels wide and a Japanese one (three bytes) 16, wider than the faces
        // draw them at this size.
        int width = 0;
        for (const char *p = c.line; *p; ++p)
            width += (*p & 0x80) == 0 ? 9 : ((*p & 0xc0) == 0xc0 ? 16 : 0);
        EXPECT_LE(foot->y + 18, 458);
        EXPECT_LT(foot->x + width, 440);
        headlessRecordDraws(0);
    }
}

// A boss practice's result shows what a phase is about, and offers Retry.
TEST_F(Menus, BossResultShowsTheCaptureTimeAndLivesAndOffersRetry) {
    gameLanguage = LANG_EN;
    bossResult();
    headlessRecordDraws(1);
    extrasScreenFrame();
    std::vector<std::string> texts;
    for (const DrawCall &d : textsDrawn())
        texts.push_back(d.text);
    headlessRecordDraws(0);
    auto shown = [&](const std::string &t) {
        for (const std::string &s : texts)
            if (s.find(t) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(shown("Captured  yes"));
    EXPECT_TRUE(shown("Time  0.0 s"));
    EXPECT_TRUE(shown("Lives lost  0"));
    EXPECT_FALSE(shown("Score"));
    EXPECT_TRUE(shown("Retry"));
    EXPECT_TRUE(shown("Back to the list"));
    // Back goes to the list, on the phase's row.
    holdKeys({KEY_X});
    extrasScreenFrame();
    EXPECT_EQ(extrasPage, PAGE_BOSSES);
    EXPECT_EQ(extrasList.cursor, 3);
}

// An extras page the table does not know is an error with a message, and the menu is shown; it is
// not taken for another page.
TEST_F(Menus, AnUnknownExtrasPageIsReportedAndTheMenuShown) {
    enterExtrasScreen();
    testing::internal::CaptureStderr();
    enterExtrasPage(42);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no page 42"), std::string::npos) << said;
    EXPECT_EQ(extrasPage, PAGE_MENU);
}

} // namespace
