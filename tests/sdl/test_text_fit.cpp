// Every English text measured in the game's English face at the game's size against the room it has
// on its screen: the Japanese were written to fit, and the English must too.
#include <gtest/gtest.h>

#include "app/extras.h"
#include "app/screens.h"
#include "assets/replayfile.h"
#include "assets/texts.h"
#include "core/language.h"
#include "core/practice.h"
#include "core/stage.h"
#include "platform/sdl/sdl_test_hooks.h"

#include "english.h"

#include <string>
#include <vector>

namespace {

constexpr int GAME_TEXT_SIZE = 20; // the font size of every screen but the tally

struct Room {
    const char *what;
    std::string keyPrefix; // the catalogue's texts whose key starts so
    int width;             // pixels from the text's left edge to where its box or the screen ends
};

} // namespace

TEST(EnglishFit, everyTextFitsItsBox) {
    testing::internal::CaptureStderr();
    const int probe = sdlTextWidth("Chloe", GAME_TEXT_SIZE, ENGLISH_FACE);
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_EQ(messages.find("not installed"), std::string::npos)
        << "the English face is missing: " << messages;
    ASSERT_GT(probe, 20);

    // The conversation window is 450 wide with the text at x = 30; a wheel bar is 420 with the title
    // 5 in; the rest start at x = 20..60 on the 640-wide screen.
    const Room rooms[] = {
        {"conversation", "dialogue.", 450 - 30 - 10},
        {"music-room title", "musicroom.title.", 420 - 5 - 5},
        {"ending", "ending.", 640 - 30 - 20},
        {"configuration", "config.", 640 - 60 - 20},
        {"pause and continue", "pause.", 640 - 200 - 20},
        {"continue", "continue.", 640 - 155 - 20},
    };
    const auto catalogue = englishCatalogue();
    for (const Room &room : rooms) {
        int count = 0;
        for (const auto &[key, value] : catalogue) {
            if (key.rfind(room.keyPrefix, 0) != 0)
                continue;
            ++count;
            const int w = sdlTextWidth(value.c_str(), GAME_TEXT_SIZE, ENGLISH_FACE);
            EXPECT_LE(w, room.width) << room.what << " " << key << " is " << w << " pixels: \"" << value
                                     << "\"";
        }
        EXPECT_GT(count, 0) << room.what;
    }
    // The music room's notes run from x = 30 under the window's frame, as the Japanese ones do.
    for (size_t track = 0; track < englishNotes.size(); ++track)
        for (const char *line : englishNotes[track])
            EXPECT_LE(sdlTextWidth(line, GAME_TEXT_SIZE, ENGLISH_FACE), 640 - 30 - 20)
                << "note of track " << track + 1 << ": \"" << line << "\"";
}

// The replay theatre's rows and the line under them, in the face of each language at the list's
// size: from x = 30 they must end before the list's edge at 620, whatever the recording.
TEST(TheatreFit, everyRowAndReasonFitsTheList) {
    constexpr int LIST_TEXT_SIZE = 15, ROOM = 620 - 30;
    for (const int language : {LANG_JA, LANG_EN}) {
        gameLanguage = language;
        const char *face = language == LANG_JA ? JAPANESE_FACE : ENGLISH_FACE;
        std::vector<std::string> lines;
        char text[256];
        ReplayListing r;
        r.when = 1767225600;
        r.kept = true;
        r.weapon = 2; // Obelisk, the longest name
        r.score = 999999999;
        r.passes = 60L * 60 * 99;
        for (int kind = 0; kind < 4; ++kind)
            for (int entry = -1; entry < PRACTICE_PHASES; ++entry) {
                r.kind = kind;
                r.phaseEntry = kind == 3 ? entry : -1;
                r.stageReached = 5;
                r.playable = true;
                describeReplay(r, text, sizeof text);
                lines.emplace_back(std::string("   ") + text); // indented under a head
            }
        r.playable = false;
        r.name = std::string(120, 'W') + ".vkr";
        describeReplay(r, text, sizeof text);
        lines.emplace_back(text);
        for (int p = 1; p < REPLAY_PROBLEM_COUNT; ++p)
            lines.emplace_back(replayProblemText(p));
        for (const bool kept : {false, true}) {
            ReplayListing one;
            one.playable = true;
            one.kept = kept;
            one.name = "2026-01-01_120000_stage5_000000000.vkr";
            replayListings = {one};
            lines.emplace_back(theatreDetail(TheatreRow{0, -1}));
        }
        // Take-overs from a replay of the longest name we give, at the longest time, each alone and
        // as tries gathered under a head, kept or recent.
        r.kind = 4;
        r.phaseEntry = -1;
        r.playable = true;
        r.origin = "2026-12-31_235959.999-2_stage5_999999999.recent.vkr";
        r.originPass = 60L * (99 * 60 + 59);
        replayListings.clear();
        for (const int stage : {5, EXTRA_STAGE})
            for (const bool kept : {false, true}) {
                r.practised = stage;
                r.kept = kept;
                r.cleared = kept;
                replayListings.push_back(r);
                replayListings.push_back(r);
                describeReplay(r, text, sizeof text);
                lines.emplace_back(std::string("   ") + text);
                lines.emplace_back(
                    theatreDetail(TheatreRow{static_cast<int>(replayListings.size()) - 1, -1}));
            }
        buildTheatreRows();
        for (const TheatreRow &row : theatreRows)
            if (row.listing < 0) {
                describeTheatreRow(row, text, sizeof text);
                lines.emplace_back(text);
            }
        replayListings.clear();
        theatreRows.clear();
        for (const std::string &line : lines)
            EXPECT_LE(sdlTextWidth(line.c_str(), LIST_TEXT_SIZE, face), ROOM) << "\"" << line << "\"";
    }
    gameLanguage = LANG_JA;
}
