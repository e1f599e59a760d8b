// The English catalogue against the game's own list of texts, and the screens drawing from it.
#include "screen_fixture.h"

#include "app/game.h"
#include "app/screens.h"
#include "assets/texts.h"
#include "core/language.h"
#include "field/player.h"
#include "stages/dialogue.h"
#include "stages/stage.h"

#include "english.h"
#include "render/render.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Every text the game looks up by key, with its Japanese.
std::map<std::string, std::string> gameTexts() {
    // The texts come from three places: the fixed table, the music room's titles and the dialogue
    // pages. They share one map, so if two sources gave the same key, the later value would
    // replace the earlier one.
    std::map<std::string, std::string> all;
    for (int i = 0; i < TEXT_COUNT; ++i)
        all[textKeys[i]] = textJapanese[i];
    for (int i = 0; i < MUSIC_ROOM_TRACKS; ++i)
        all[musicRoomTitleKey(i)] = musicRoomTitles[i];
    // Scenes are numbered from 1 to DIALOGUE_SCENES inclusive, so the loop starts at 1 and entry 0
    // is not read.
    for (int scene = 1; scene <= DIALOGUE_SCENES; ++scene)
        for (int k = 0; k < dialogueScene[scene].pageCount; ++k) {
            const DialoguePage &p = dialogueScene[scene].pages[k];
            // Field 0 is the speaker and fields 1 to 3 are the lines, hence the shift by one:
            // field 2 reads p.line[1]. The key is built from the page's own number, p.page, and
            // not from its index k.
            for (int field = 0; field <= 3; ++field) {
                char key[40];
                dialogueTextKey(scene, p.page, field, key, sizeof key);
                all[key] = field == 0 ? p.speaker : p.line[field - 1];
            }
        }
    return all;
}

// The printf conversions of a format, in order ("%d%1.0f"); "%%" is not one.
std::string conversions(const std::string &format) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // Both signs of "%%" are stepped over. Otherwise the second one would open a conversion of
        // its own, and "100%% %d" would give "% %d" instead of "%d".
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        // A conversion runs from its sign through the first conversion letter, so flags, width and
        // precision are compared too: in "%1.0f" the letter is at index 4 and five characters are
        // taken. A sign with no such letter after it takes the rest of the text and ends the loop.
        size_t end = format.find_first_of("diouxXeEfFgGcsp", i + 1);
        out += format.substr(i, end == std::string::npos ? std::string::npos : end - i + 1);
        i = end == std::string::npos ? format.size() : end;
    }
    return out;
}

} // namespace

// The catalogues are compared in both directions, so a key missing from either side fails.
// Conversions must agree in order as well as in kind, because printf takes its arguments by
// position.
TEST(TextCatalogues, everyKeyIsInBothAndTakesTheSameArguments) {
    const std::map<std::string, std::string> japanese = gameTexts();
    std::map<std::string, std::string> english;
    for (const auto &[key, value] : englishCatalogue())
        EXPECT_TRUE(english.emplace(key, value).second) << "given twice in English: " << key;

    for (const auto &[key, value] : japanese) {
        auto found = english.find(key);
        // A missing key is reported without stopping the test, so one run names them all.
        if (found == english.end()) {
            ADD_FAILURE() << "no English for " << key << " (" << value << ")";
            continue;
        }
        EXPECT_EQ(conversions(found->second), conversions(value)) << key;
    }
    for (const auto &[key, value] : english)
        EXPECT_TRUE(japanese.count(key)) << "English text the game never shows: " << key;
    EXPECT_EQ(englishNotes.size(), size_t(MUSIC_ROOM_TRACKS)) << "one music-room note per track";
    EXPECT_EQ(conversions("合計\t\t%1.0f 100%% %d"), "%1.0f%d"); // the comparison itself sees them
}

// Runs the screens in English from a catalogue written afresh for each test. The files have to be
// written before the catalogue is loaded from them, and draws are recorded so that tests can read
// back what was shown.
class EnglishTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(writeEnglishTexts("."));
        ASSERT_TRUE(loadEnglishCatalogue(ENGLISH_CATALOGUE));
        gameLanguage = LANG_EN;
        headlessRecordDraws(1);
    }
    void TearDown() override {
        // The language is a global that outlives the test, so it is put back for whichever test
        // runs next.
        gameLanguage = LANG_JA;
        ScreenTest::TearDown();
    }
    // Copies the texts in the order they were drawn, so the result stays usable after the recorded
    // draws are cleared.
    static std::vector<std::string> textsOf(const std::vector<DrawCall> &draws) {
        std::vector<std::string> out;
        for (const DrawCall &d : draws)
            out.emplace_back(d.text);
        return out;
    }
};

TEST_F(EnglishTest, theGeneratedCatalogueReadsBackWordForWord) {
    int answering = 0;
    for (const auto &[key, value] : englishCatalogue()) {
        const char *read = englishText(key.c_str());
        // This must stop the test on null, since the next line builds a std::string from the
        // pointer.
        ASSERT_NE(read, nullptr) << key;
        EXPECT_EQ(std::string(read), value) << key;
        // Adds 1 for each value with three spaces before the name, so the check after the loop
        // proves that such values were really compared.
        answering += value.find("   Chloe") != std::string::npos;
    }
    EXPECT_GT(answering, 0) << "the answering labels' leading spaces are part of what is read back";
    EXPECT_EQ(readFile("txt/en/musicroom/16.txt").substr(0, 12), "No.16 OVER D");
}

TEST_F(EnglishTest, aDamagedCatalogueKeepsItsGoodLinesAndShowsJapaneseForTheRest) {
    writeFile("bad.txt", "# a comment\r\n"
                         "pause.title = Paused\r\n"
                         "a line without the separator\r\n"
                         " = no key\r\n"
                         "pause.title = Given twice\r\n"
                         "continue.no = \r\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadEnglishCatalogue("bad.txt"));
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("bad.txt line 3"), std::string::npos) << messages;
    EXPECT_NE(messages.find("bad.txt line 4"), std::string::npos) << messages;
    EXPECT_NE(messages.find("\"pause.resume\""), std::string::npos) << "a missing key is named";

    EXPECT_STREQ(text(TEXT_PAUSE_TITLE), "Paused") << "the first of a key given twice";
    // An empty value counts as a translation and is shown empty, unlike a missing key, which falls
    // back to Japanese.
    EXPECT_STREQ(text(TEXT_CONTINUE_NO), "");
    EXPECT_STREQ(text(TEXT_PAUSE_RESUME), "解除") << "missing: Japanese";
    gameLanguage = LANG_JA;
    EXPECT_STREQ(text(TEXT_PAUSE_TITLE), "一時停止");
    // Back to English before the failed load, so that the Japanese title at the end can come only
    // from an emptied catalogue.
    gameLanguage = LANG_EN;

    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadEnglishCatalogue("missing.txt"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.txt"), std::string::npos);
    EXPECT_STREQ(text(TEXT_PAUSE_TITLE), "一時停止") << "nothing of the old catalogue is kept";
}

TEST_F(EnglishTest, theScreensDrawTheEnglishTexts) {
    gameState = STATE_CONFIG;
    configScreenFrame();
    const std::vector<std::string> config = textsOf(textsDrawn(60));
    ASSERT_FALSE(config.empty());
    EXPECT_EQ(config[0], "Lives " + std::to_string(Player.lives));
    EXPECT_EQ(config.back(), "SAVE");

    dialoguePage = 10;
    // Drops the configuration screen's draws, which would otherwise be counted among the page's
    // four texts.
    headlessClearDraws();
    clearOverlays();
    runDialogue(14);
    drawOverlays();
    const std::vector<std::string> page = textsOf(textsDrawn(30));
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[0], "Azuel");
    EXPECT_EQ(page[2], "on this night of falling stars, fight!");
    EXPECT_NE(page[3].find("Chloe"), std::string::npos);

    freshWorld();
    // Set again after freshWorld, so the music room is drawn in English whatever language that
    // call leaves.
    gameLanguage = LANG_EN;
    gameState = STATE_MUSIC_ROOM;
    musicSelected = 0;
    headlessClearDraws();
    musicRoomFrame();
    const std::vector<std::string> room = textsOf(textsDrawn());
    // Looks for a whole text anywhere among the draws. The title and the note's heading differ by
    // the "No.1 " prefix, so neither can pass for the other.
    auto has = [&](const std::string &s) { return std::find(room.begin(), room.end(), s) != room.end(); };
    EXPECT_TRUE(has("The Little Witch with the Crimson Ribbon")) << "a title on the wheel";
    EXPECT_TRUE(has("No.1 The Little Witch with the Crimson Ribbon")) << "the note read from txt/en/";
}

// The configuration screen's English help line tells where the keyboard's keys are changed.
TEST(TextCatalogues, theConfigurationHelpSaysWhereTheKeysAreChanged) {
    std::map<std::string, std::string> english;
    for (const auto &[key, value] : englishCatalogue())
        english[key] = value;
    // Checked first because at() throws on a missing key.
    ASSERT_TRUE(english.count("config.help.pad.2"));
    EXPECT_NE(english.at("config.help.pad.2").find("Settings"), std::string::npos);
    EXPECT_EQ(english.at("config.help.pad.2").find("fixed"), std::string::npos);
}

TEST(StartupLanguage, theFirstLocaleVariableSetDecidesWhetherTheDesktopIsJapanese) {
    struct Case {
        const char *all, *messages, *lang;
        bool japanese;
    };
    // Columns are LC_ALL, LC_MESSAGES, LANG and the expected answer. The first non-empty variable
    // in that order decides: with LC_ALL "en_US.UTF-8" and LANG "ja_JP.UTF-8" the answer is false.
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", true},
        {nullptr, nullptr, "en_GB.UTF-8", false},
        {nullptr, nullptr, nullptr, false}, // nothing set: the C locale
        {"", "", "ja_JP.eucJP", true},      // empty ones do not count
        {"en_US.UTF-8", nullptr, "ja_JP.UTF-8", false},
        {nullptr, "ja_JP.UTF-8", "de_DE.UTF-8", true},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
    };
    for (const Case &c : cases) {
        const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char *values[] = {c.all, c.messages, c.lang};
        // A null removes the variable, which keeps unset apart from empty and clears what the
        // previous row or the caller's environment had set.
        for (int k = 0; k < 3; ++k)
            values[k] ? setenv(names[k], values[k], 1) : unsetenv(names[k]);
        EXPECT_EQ(desktopIsJapanese(), c.japanese)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    // The environment belongs to the whole process, so nothing set here is left for later tests.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        unsetenv(name);

    setenv("VESKARIA_LANGUAGE", "en", 1);
    languageFromEnvironment();
    EXPECT_EQ(gameLanguage, LANG_EN);
    // Tried while the language is English, so a fall back to Japanese would show. The last value,
    // "ja", also leaves the global in Japanese.
    setenv("VESKARIA_LANGUAGE", "fr", 1);
    languageFromEnvironment();
    EXPECT_EQ(gameLanguage, LANG_EN) << "an unknown value leaves the language alone";
    setenv("VESKARIA_LANGUAGE", "ja", 1);
    languageFromEnvironment();
    EXPECT_EQ(gameLanguage, LANG_JA);
    unsetenv("VESKARIA_LANGUAGE");
}
