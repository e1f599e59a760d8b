// The SDL kit's window: real key presses (sent to the X server with xdotool) in the game's
// scan-code numbering and on the joypad word, and the window close ending the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kit.h"

namespace {

constexpr const char *TITLE = "veskaria kit window test";

class KitWindow : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        setWindowed(1);
        setWindowTitle(TITLE);
        setRunInBackground(1);
        ASSERT_EQ(kitInit(), 0);
        clearScreen();
        presentFrame();
    }
    static void TearDownTestSuite() { kitShutdown(); }

    // Presses or releases a key on the X server and waits until the kit has seen it.
    static bool xkey(const char *action, const char *key, int scanCode, int expected) {
        std::string cmd = std::string("xdotool search --name '") + TITLE + "' windowfocus --sync " + action +
                          " " + key + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            return false;
        for (int i = 0; i < 200; ++i) {
            pumpMessages();
            if (keyDown(scanCode) == expected)
                return true;
            SDL_Delay(10);
        }
        return false;
    }
};

TEST_F(KitWindow, KeysArriveInTheGameNumberingAndOnTheJoypadWord) {
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool not installed";
    struct Case {
        const char *key;
        int scanCode;
        int padBit; // -1: not on the joypad word
    };
    const Case cases[] = {
        {"z", 44, 4}, {"Escape", 1, 12}, {"Up", 200, 3}, {"Shift_L", 42, -1}, {"F1", 59, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(xkey("keydown", c.key, c.scanCode, 1));
        char keys[256];
        readAllKeys(keys);
        int down = 0;
        for (int k = 0; k < 256; ++k)
            down += keys[k];
        EXPECT_EQ(down, 1);
        EXPECT_EQ(keys[c.scanCode], 1);
        int combined = readPad(PAD_KEY | PAD_1);
        if (c.padBit >= 0)
            EXPECT_EQ(combined, 1 << c.padBit);
        else
            EXPECT_EQ(combined, 0);
        EXPECT_EQ(readPad(PAD_1) & (1 << 4), 0); // the joypad alone knows nothing of the keyboard
        ASSERT_TRUE(xkey("keyup", c.key, c.scanCode, 0));
    }
}

TEST_F(KitWindow, ClosingTheWindowEndsTheProgram) {
    EXPECT_EQ(pumpMessages(), 0);
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(pumpMessages(), -1);
    EXPECT_EQ(pumpMessages(), -1); // and stays ended
}

} // namespace
