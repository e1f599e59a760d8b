// Every English text measured in the game's English face at the game's size against the room it has
// on its screen: the Japanese were written to fit, and the English must too.
#include <gtest/gtest.h>

#include "app/screens.h"
#include "assets/texts.h"
#include "platform/sdl/sdl_test_hooks.h"

#include "english.h"

#include <string>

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
