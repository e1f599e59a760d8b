// The player's settings: settings.txt read and written, keys bound at the kit's edge (seen by the
// rules, the driver and the replays as the default keys), the volume buses, and the settings screen.
#include "screen_fixture.h"

#include "app/game.h"
#include "app/replay.h"
#include "app/settings_screen.h"
#include "assets/settings.h"
#include "core/language.h"
#include "core/score.h"
#include "field/pools.h"
#include "sim.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int KEY_P = 25;

Settings parsed(const std::string &text, std::string *messages = nullptr) {
    Settings s;
    std::string m;
    parseSettings(text.data(), text.size(), &s, messages ? messages : &m);
    return s;
}

using Keys = std::array<int, KEY_ACTION_COUNT>;
Keys keysOf(const Settings &s) {
    Keys k;
    std::memcpy(k.data(), s.keys, sizeof s.keys);
    return k;
}
Keys defaultKeys() {
    Keys k;
    std::memcpy(k.data(), ACTION_KEYS, sizeof ACTION_KEYS);
    return k;
}

// ---------------------------------------------------------------- settings.txt

TEST(SettingsFile, EachLineIsReadOrFallsBackToItsDefaultWithAMessage) {
    struct Case {
        const char *line;
        int music, effects, language, shot, pause;
        bool complains;
    };
    const Case cases[] = {
        {"music_volume = 40", 40, 100, LANG_JA, KEY_Z, KEY_ESC, false},
        {"  effects_volume=0\r", 100, 0, LANG_JA, KEY_Z, KEY_ESC, false},
        {"music_volume = 100", 100, 100, LANG_JA, KEY_Z, KEY_ESC, false},
        {"language = en", 100, 100, LANG_EN, KEY_Z, KEY_ESC, false},
        {"language = JA", 100, 100, LANG_JA, KEY_Z, KEY_ESC, false},
        {"key.shot = A", 100, 100, LANG_JA, KEY_A, KEY_ESC, false},
        // The slow action's default key: it moves to the shot's, and the file is told so.
        {"key.shot = left shift", 100, 100, LANG_JA, KEY_LSHIFT, KEY_ESC, true},
        {"key.pause = Space", 100, 100, LANG_JA, KEY_Z, KEY_SPACE, false},
        {"music_volume = 101", 100, 100, LANG_JA, KEY_Z, KEY_ESC, true},
        {"music_volume = -5", 100, 100, LANG_JA, KEY_Z, KEY_ESC, true},
        {"effects_volume = 4O", 100, 100, LANG_JA, KEY_Z, KEY_ESC, true},
        {"effects_volume =", 100, 100, LANG_JA, KEY_Z, KEY_ESC, true},
        {"music_volume = 99999999999", 100, 100, LANG_JA, KEY_Z, KEY_ESC, true},
        {"language = fr", 100, 100, LANG_JA, KEY_Z, KEY_ESC, true},
        {"key.shot = Hyper", 100, 100, LANG_JA, KEY_Z, KEY_ESC, true},
        {"key.pause = ", 100, 100, LANG_JA, KEY_Z, KEY_ESC, true},
        // Names are read in either case, as the README says.
        {"MUSIC_VOLUME = 40", 40, 100, LANG_JA, KEY_Z, KEY_ESC, false},
        {"Key.Shot = A", 100, 100, LANG_JA, KEY_A, KEY_ESC, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::string messages;
        const Settings s = parsed(std::string("# mine\n") + c.line + "\n", &messages);
        EXPECT_EQ(s.musicVolume, c.music);
        EXPECT_EQ(s.effectsVolume, c.effects);
        EXPECT_EQ(s.language, c.language);
        EXPECT_EQ(s.keys[ACTION_SHOT], c.shot);
        EXPECT_EQ(s.keys[ACTION_PAUSE], c.pause);
        EXPECT_EQ(!messages.empty(), c.complains) << messages;
        if (c.complains) {
            EXPECT_NE(messages.find("line 2"), std::string::npos) << messages; // the file's own line
        }
    }
}

TEST(SettingsFile, PresentingChoicesReadBackOrFallBackToOnAndAuto) {
    struct Case {
        const char *line;
        int verticalSync, frameDelay;
        bool complains;
    };
    const Case cases[] = {
        {"vsync = off", VSYNC_OFF, 1, false},
        {"vsync = Adaptive", VSYNC_ADAPTIVE, 1, false},
        {"vsync = on", VSYNC_ON, 1, false},
        {"vsync = 2", VSYNC_ON, 1, true},
        {"vsync =", VSYNC_ON, 1, true},
        {"frame_delay = off", VSYNC_ON, 0, false},
        {"frame_delay = AUTO", VSYNC_ON, 1, false},
        {"frame_delay = 3", VSYNC_ON, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::string messages;
        const Settings s = parsed(std::string(c.line) + "\n", &messages);
        EXPECT_EQ(s.verticalSync, c.verticalSync);
        EXPECT_EQ(s.frameDelay, c.frameDelay);
        EXPECT_EQ(!messages.empty(), c.complains) << messages;
        EXPECT_EQ(parsed(settingsText(s)), s); // and what is written reads back the same
    }
}

TEST(SettingsFile, LinesItDoesNotKnowSurviveASaveAndWhatItWritesReadsBack) {
    const std::string text = "# my keys\nkey.magic = V\nwindow_scale = 2\nkey.shot = Q\nnot a setting\n"
                             "music_volume = 70\n";
    const Settings s = parsed(text);
    EXPECT_EQ(s.otherLines, "# my keys\nwindow_scale = 2\nnot a setting\n");
    const std::string written = settingsText(s);
    for (const char *line : {"music_volume = 70\n", "effects_volume = 100\n", "language = ja\n",
                             "key.shot = Q\n", "key.magic = V\n", "key.slow = Left Shift\n",
                             "key.pause = Escape\n", "window_scale = 2\n", "not a setting\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << " missing from\n" << written;
    std::string messages;
    EXPECT_EQ(parsed(written, &messages), s);
    EXPECT_EQ(messages, "");
    // Saved and read back twice over, nothing piles up.
    EXPECT_EQ(settingsText(parsed(written)), written);
}

TEST(SettingsFile, AByteOrderMarkIsNoPartOfANameAndHugeLinesAreNotEchoedWhole) {
    std::string messages;
    EXPECT_EQ(parsed("\xEF\xBB\xBFmusic_volume = 40\n", &messages).musicVolume, 40);
    EXPECT_EQ(messages, "");

    // A bad value of 10 MB is named, not printed.
    messages.clear();
    const Settings huge =
        parsed("key.shot = " + std::string(10 << 20, 'x') + "\nmusic_volume = 40\n", &messages);
    EXPECT_EQ(huge.keys[ACTION_SHOT], KEY_Z);
    EXPECT_EQ(huge.musicVolume, 40);
    EXPECT_NE(messages.find("line 1"), std::string::npos);
    EXPECT_LT(messages.size(), 200u) << messages.substr(0, 200);
    // Whatever it was, it is carried through a save as it was read.
    EXPECT_EQ(huge.otherLines.size(), (10u << 20) + 12);

    // A value a little long for a setting is shown cut short.
    messages.clear();
    parsed("language = " + std::string(300, 'q') + "\n", &messages);
    EXPECT_NE(messages.find("'" + std::string(40, 'q') + "...'"), std::string::npos) << messages;
    EXPECT_LT(messages.size(), 200u) << messages;
}

// A file far larger than any settings the game writes is not read (a 100 MB file costs nothing) and
// not written over.
TEST_F(WorldTest, SettingsFileFarTooLargeIsLeftAlone) {
    {
        FILE *f = std::fopen("settings.txt", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("music_volume = 40\n", f);
        std::fclose(f);
    }
    ASSERT_EQ(truncate("settings.txt", 100L << 20), 0); // sparse: cheap to make
    testing::internal::CaptureStderr();
    loadSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings.txt: larger than 64 KB"), std::string::npos) << said;
    EXPECT_LT(said.size(), 400u);
    EXPECT_EQ(playerSettings.musicVolume, 100);
    EXPECT_NE(saveSettings(playerSettings), 0);
    struct stat st;
    ASSERT_EQ(stat("settings.txt", &st), 0);
    EXPECT_EQ(st.st_size, 100L << 20);
}

// The file lives in the game's folder like config.txt; without it everything is as it always was.
TEST_F(WorldTest, SettingsFileMissingMeansTheGameAsItWasAndPresentPutsItInForce) {
    loadSettings();
    EXPECT_EQ(playerSettings, Settings{});
    EXPECT_EQ(busVolume(BUS_MUSIC), 100);
    EXPECT_EQ(busVolume(BUS_EFFECTS), 100);
    EXPECT_EQ(gameLanguage, LANG_JA);
    EXPECT_FALSE(fileExists("settings.txt")); // reading never creates it

    writeFile("settings.txt", "music_volume = 0\neffects_volume = 30\nlanguage = en\nkey.shot = A\n");
    loadSettings();
    EXPECT_EQ(busVolume(BUS_MUSIC), 0);
    EXPECT_EQ(busVolume(BUS_EFFECTS), 30);
    EXPECT_EQ(gameLanguage, LANG_EN);
    int bound[KEY_ACTION_COUNT];
    readKeyBinding(bound);
    EXPECT_EQ(bound[ACTION_SHOT], KEY_A);

    Settings mine = playerSettings;
    mine.keys[ACTION_SLOW] = KEY_D;
    ASSERT_EQ(saveSettings(mine), 0);
    loadSettings();
    EXPECT_EQ(playerSettings, mine);
}

// A hand-edited file never leaves two actions on one key: the later claim moves, and says so.
TEST(SettingsFile, TwoActionsOnOneKeyAreSeparatedOnReading) {
    struct Case {
        const char *text;
        Keys expected;
        const char *message;
    };
    const Case cases[] = {
        // The shot's default taken: the shot moves to the first default key left free.
        {"key.strong = Z\n",
         {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_X, KEY_Z, KEY_C, KEY_LSHIFT, KEY_ESC},
         "line 1: key.strong = Z is key.shot's default key; key.shot uses X"},
        // Two lines naming Z: the first keeps it.
        {"key.shot = Z\nkey.strong = Z\n", defaultKeys(),
         "line 2: key.strong = Z is key.shot's key already; key.strong uses X"},
        {"key.magic = Up\n",
         {KEY_C, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_Z, KEY_X, KEY_UP, KEY_LSHIFT, KEY_ESC},
         "key.up uses C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::string messages;
        EXPECT_EQ(keysOf(parsed(c.text, &messages)), c.expected);
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    }
}

// First start (no settings.txt) on a desktop that is not Japanese: the language is asked, in both,
// and written, so it is asked once. A Japanese desktop, or a developer's VESKARIA_LANGUAGE, is not asked.
TEST_F(WorldTest, FirstStartOnANonJapaneseDesktopAsksTheLanguageOnce) {
    struct Case {
        const char *lang, *developer;
        int answer;
        bool asked;
        int language;
    };
    const Case cases[] = {
        {"en_US.UTF-8", nullptr, 1, true, LANG_EN},
        {"de_DE.UTF-8", nullptr, 0, true, LANG_JA},
        {"ja_JP.UTF-8", nullptr, 1, false, LANG_JA},
        {"en_US.UTF-8", "ja", 1, false, LANG_JA},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        c.developer ? setenv("VESKARIA_LANGUAGE", c.developer, 1) : unsetenv("VESKARIA_LANGUAGE");
        std::remove("settings.txt");
        headlessReset();
        resetWorld();
        headlessSetAnswer(c.answer);
        languageFromEnvironment();
        loadSettings();
        askLanguageOnFirstStart();
        EXPECT_EQ(headlessQuestionsAsked(), c.asked ? 1 : 0);
        EXPECT_EQ(gameLanguage, c.language);
        if (!c.asked)
            continue;
        EXPECT_NE(std::string(headlessLastQuestion()).find("Which language"), std::string::npos);
        EXPECT_NE(readFile("settings.txt").find(c.language == LANG_EN ? "language = en" : "language = ja"),
                  std::string::npos);
        // The next start reads it and asks nothing.
        resetWorld();
        loadSettings();
        askLanguageOnFirstStart();
        EXPECT_EQ(headlessQuestionsAsked(), 1);
        EXPECT_EQ(gameLanguage, c.language);
    }
    unsetenv("LANG");
    unsetenv("VESKARIA_LANGUAGE");
}

TEST(SettingsFile, AKeyTakenFromAnotherActionSwapsWithIt) {
    struct Case {
        int action, key;
        Keys expected;
    };
    const Case cases[] = {
        // A free key: only the action changes.
        {ACTION_SHOT,
         KEY_A,
         {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_A, KEY_X, KEY_C, KEY_LSHIFT, KEY_ESC}},
        // The magic's key: the magic takes the shot's old one.
        {ACTION_SHOT,
         KEY_C,
         {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_C, KEY_X, KEY_Z, KEY_LSHIFT, KEY_ESC}},
        // Up and Down traded.
        {ACTION_DOWN,
         KEY_UP,
         {KEY_DOWN, KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_Z, KEY_X, KEY_C, KEY_LSHIFT, KEY_ESC}},
        // Its own key again: nothing moves.
        {ACTION_PAUSE, KEY_ESC, defaultKeys()},
    };
    for (const Case &c : cases) {
        Keys keys = defaultKeys();
        bindKeyWithSwap(keys.data(), c.action, c.key);
        EXPECT_EQ(keys, c.expected) << "action " << c.action << " key " << c.key;
    }
}

// ---------------------------------------------------------------- the binding at the kit's edge

class Binding : public WorldTest {
  protected:
    static Keys bind(int action, int key) {
        Keys keys = defaultKeys();
        keys[action] = key;
        setKeyBinding(keys.data());
        return keys;
    }
    static InputFrame frameWith(int physicalKey) {
        headlessReleaseAllKeys();
        headlessSetKey(physicalKey, 1);
        InputFrame f;
        readDeviceInput(&f);
        return f;
    }
};

TEST_F(Binding, TheDefaultBindingHandsEveryKeyOnAsItIs) {
    char physical[256], game[256];
    for (int k = 0; k < 256; ++k) {
        physical[k] = static_cast<char>(k % 3 == 0);
        headlessSetKey(k, physical[k]);
    }
    readAllKeys(game);
    EXPECT_EQ(std::memcmp(physical, game, 256), 0);
    for (int k : {KEY_Z, KEY_A, KEY_UP, KEY_RSHIFT})
        EXPECT_EQ(keyDown(k), physical[k]) << k;
}

TEST_F(Binding, AReboundKeyDrivesTheActionsGameKeyAndTheOldKeyNothing) {
    bind(ACTION_SHOT, KEY_A);
    headlessSetKey(KEY_A, 1);
    EXPECT_EQ(keyDown(KEY_Z), 1);
    EXPECT_EQ(keyDown(KEY_A), 0); // A serves the shot now, not its own button 4
    const int word = readPad(PAD_KEY | PAD_1);
    EXPECT_NE(word & (1 << 4), 0);
    EXPECT_EQ(word & (1 << 7), 0);
    InputFrame recorded;
    readDeviceInput(&recorded);
    EXPECT_EQ(recorded.keys, frameWith(KEY_A).keys);
    headlessReleaseAllKeys();
    setKeyBinding(ACTION_KEYS);
    EXPECT_EQ(recorded.keys, frameWith(KEY_Z).keys); // a replay holds the same whichever key it was

    bind(ACTION_SHOT, KEY_A);
    headlessReleaseAllKeys();
    headlessSetKey(KEY_Z, 1);
    EXPECT_EQ(keyDown(KEY_Z), 0);
    EXPECT_EQ(readPad(PAD_KEY | PAD_1), 0);
    char keys[256];
    readAllKeys(keys);
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(keys[k], 0) << k;
    readPhysicalKeys(keys); // the settings screen still sees the key itself
    EXPECT_EQ(keys[KEY_Z], 1);
}

// ---------------------------------------------------------------- through the driver

class SettingsSim : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char *folder : {"media", "se", "music", "txt"})
            ASSERT_TRUE(linkGameAsset(folder)) << "the generated assets are missing";
    }
    // Stage 1 from its start with `key` held for `passes`; the witch's shots on screen at the end.
    static long shotsWhileHolding(const char *key, long passes) {
        SimOptions options;
        std::string error;
        EXPECT_TRUE(parseSimInput(std::string("1-100000 ") + key + "\n", &options, &error)) << error;
        options.stage = 1;
        options.frames = passes;
        options.invulnerable = true;
        EXPECT_EQ(runSim(options, nullptr), 0);
        long shots = 0;
        for (const PlayerShotRecord &s : PlayerShot)
            shots += s.active != 0;
        return shots;
    }
};

TEST_F(SettingsSim, AReboundShotKeyFiresAndTheOldOneDoesNot) {
    EXPECT_EQ(shotsWhileHolding("a", 60), 0);
    EXPECT_GT(shotsWhileHolding("z", 60), 0);
    writeFile("settings.txt", "key.shot = A\n");
    EXPECT_GT(shotsWhileHolding("a", 60), 0);
    EXPECT_EQ(shotsWhileHolding("z", 60), 0);
}

TEST_F(SettingsSim, AGameRecordedUnderOneBindingVerifiesUnderAnother) {
    writeFile("settings.txt", "key.shot = A\nkey.left = J\nkey.slow = K\n");
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parseSimInput("1 a\n14 a\n20-100000 a\n200-400 j k\n", &options, &error)) << error;
    options.frames = 1200;
    options.invulnerable = true;
    options.recordPath = "bound.vkr";
    ASSERT_EQ(runSim(options, nullptr), 0);
    const int scoreRecorded = score;
    EXPECT_GT(scoreRecorded, 0); // the bound keys did play the game

    for (const char *other : {"", "key.shot = Z\nkey.left = A\nkey.pause = P\n"}) {
        SCOPED_TRACE(other);
        writeFile("settings.txt", other);
        headlessReset();
        resetWorld();
        ASSERT_EQ(verifyReplay("bound.vkr", nullptr), 0);
        EXPECT_TRUE(replayOutcome().finished);
        EXPECT_GT(replayOutcome().checksMatched, 0);
        EXPECT_EQ(replayOutcome().checksMatched, replayOutcome().checks);
        EXPECT_EQ(replayOutcome().finalScore, scoreRecorded);
    }
}

TEST_F(SettingsSim, VolumesReachTheBusesAndTheMusicIsOnTheMusicBus) {
    writeFile("settings.txt", "music_volume = 0\neffects_volume = 60\n");
    SimOptions options;
    options.frames = 5;
    std::string json;
    ASSERT_EQ(runSim(options, &json), 0);
    EXPECT_NE(json.find("\"musicVolume\": 0, \"effectsVolume\": 60"), std::string::npos) << json;
    ASSERT_GE(musicSlot, 0);
    EXPECT_EQ(headlessSound(musicSlot).playing, 1);
    EXPECT_EQ(headlessSound(musicSlot).bus, BUS_MUSIC);
    EXPECT_EQ(headlessSound(se.cursor).bus, BUS_EFFECTS);
}

// ---------------------------------------------------------------- the settings screen

class SettingsScreen : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        se.pickup = loadSound("short.wav");
        ASSERT_NE(se.pickup, -1);
        gameState = STATE_TITLE;
        enterSettingsScreen();
    }
    // One frame with exactly these physical keys down.
    static int frame(std::initializer_list<int> keys) {
        holdKeys(keys);
        return settingsScreenFrame();
    }
    // Keys up until a held direction's repeat delay has run out, then the cursor on `row`.
    static void goToRow(int row) {
        for (int i = 0; i <= 10; ++i)
            frame({});
        settingsCursor = row;
    }
    static Keys keysInFile() { return keysOf(parsed(readFile("settings.txt"))); }
};

TEST_F(SettingsScreen, VolumesStepByTenAreHeardAtOnceAndEscPutsThemBack) {
    frame({KEY_LEFT});
    EXPECT_EQ(busVolume(BUS_MUSIC), 90);
    for (int i = 0; i < 200; ++i)
        frame({KEY_LEFT});
    EXPECT_EQ(busVolume(BUS_MUSIC), 0);
    goToRow(ROW_EFFECTS);
    const int played = headlessSound(se.pickup).playCount;
    frame({KEY_LEFT});
    EXPECT_EQ(busVolume(BUS_EFFECTS), 90);
    EXPECT_EQ(headlessSound(se.pickup).playCount, played + 1); // the sample effect, at the new volume
    goToRow(ROW_LANGUAGE);
    frame({KEY_RIGHT});
    EXPECT_EQ(gameLanguage, LANG_EN);

    EXPECT_EQ(frame({KEY_ESC}), -1);
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_EQ(busVolume(BUS_MUSIC), 100);
    EXPECT_EQ(busVolume(BUS_EFFECTS), 100);
    EXPECT_EQ(gameLanguage, LANG_JA);
    EXPECT_FALSE(fileExists("settings.txt"));
}

TEST_F(SettingsScreen, AKeyIsReboundByPressingItAndSwapsWithTheActionThatHadIt) {
    goToRow(ROW_FIRST_KEY + ACTION_SHOT);
    frame({KEY_Z});
    EXPECT_EQ(settingsWaiting, 1);
    frame({KEY_Z}); // still held from the confirm: not a new key
    EXPECT_EQ(settingsWaiting, 1);
    frame({KEY_C});
    EXPECT_EQ(settingsWaiting, 0);
    goToRow(ROW_SAVE_SETTINGS);
    frame({KEY_Z}); // the magic now, on this screen: the screen reads the keys it shows
    EXPECT_EQ(gameState, STATE_SETTINGS);
    frame({});
    frame({KEY_C});
    EXPECT_EQ(gameState, STATE_TITLE);
    Keys expected = defaultKeys();
    expected[ACTION_SHOT] = KEY_C;
    expected[ACTION_MAGIC] = KEY_Z;
    EXPECT_EQ(keysInFile(), expected);
    int bound[KEY_ACTION_COUNT];
    readKeyBinding(bound);
    EXPECT_EQ(Keys(std::to_array(bound)), expected);
}

// Whatever the keys are bound to, the Escape key itself leaves, and it can never be given away here.
TEST_F(SettingsScreen, EscAlwaysLeavesAndCannotBeTakenByAnAction) {
    Keys away = defaultKeys();
    away[ACTION_PAUSE] = KEY_P;
    setKeyBinding(away.data());
    playerSettings = Settings{};
    std::memcpy(playerSettings.keys, away.data(), sizeof playerSettings.keys);
    enterSettingsScreen();
    goToRow(ROW_FIRST_KEY + ACTION_SHOT);
    frame({KEY_Z});
    ASSERT_EQ(settingsWaiting, 1);
    EXPECT_EQ(frame({KEY_ESC}), -1);
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_FALSE(fileExists("settings.txt"));

    // Entered from another screen, it goes back there.
    gameState = STATE_CONFIG;
    enterSettingsScreen();
    frame({});
    frame({KEY_ESC});
    EXPECT_EQ(gameState, STATE_CONFIG);
}

TEST_F(SettingsScreen, DefaultKeysPutsEveryActionBack) {
    Keys mine = defaultKeys();
    mine[ACTION_SHOT] = KEY_A;
    mine[ACTION_UP] = KEY_W;
    std::memcpy(playerSettings.keys, mine.data(), sizeof playerSettings.keys);
    setKeyBinding(mine.data());
    enterSettingsScreen();
    goToRow(ROW_DEFAULT_KEYS);
    frame({KEY_A}); // the shot confirms
    // From here the screen shows Z as the shot, and Z is what confirms: A no longer does.
    goToRow(ROW_SAVE_SETTINGS);
    frame({KEY_A});
    EXPECT_EQ(gameState, STATE_SETTINGS);
    frame({});
    frame({KEY_Z});
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_EQ(keysInFile(), defaultKeys());
}

TEST_F(SettingsScreen, PresentingChoicesTurnWithLeftAndRightAndAreSaved) {
    goToRow(ROW_VSYNC);
    frame({KEY_RIGHT});
    goToRow(ROW_VSYNC);
    frame({KEY_RIGHT}); // on, adaptive, off
    goToRow(ROW_FRAME_DELAY);
    frame({KEY_LEFT}); // auto, off
    goToRow(ROW_SAVE_SETTINGS);
    frame({KEY_Z});
    EXPECT_EQ(gameState, STATE_TITLE);
    const Settings saved = parsed(readFile("settings.txt"));
    EXPECT_EQ(saved.verticalSync, VSYNC_OFF);
    EXPECT_EQ(saved.frameDelay, 0);
    EXPECT_EQ(playerSettings, saved);
}

TEST_F(SettingsScreen, LabelsFollowTheLanguage) {
    headlessRecordDraws(1);
    for (const int language : {LANG_JA, LANG_EN}) {
        gameLanguage = language;
        headlessClearDraws();
        frame({});
        bool found = false;
        for (const DrawCall &d : textsDrawn())
            found = found || std::strcmp(d.text, language == LANG_EN ? "Music volume" : "音楽の音量") == 0;
        EXPECT_TRUE(found) << "language " << language;
    }
}

} // namespace
