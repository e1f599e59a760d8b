// The SDL kit's window: real key presses (sent to the X server with xdotool) in the game's
// scan-code numbering and on the joypad word, a joypad plugged in and out (SDL's virtual
// joystick), waiting in the background, and the window close ending the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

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
        for (int i = 0; i < 1000; ++i) { // ten seconds: the X server may be kept waiting on a busy machine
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

TEST_F(KitWindow, AReboundKeyArrivesAsItsActionsKey) {
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool not installed";
    int keys[KEY_ACTION_COUNT];
    readKeyBinding(keys);
    keys[ACTION_SHOT] = KEY_A;
    setKeyBinding(keys);
    ASSERT_TRUE(xkey("keydown", "a", KEY_Z, 1));
    EXPECT_EQ(keyDown(KEY_A), 0);
    EXPECT_EQ(readPad(PAD_KEY | PAD_1), 1 << 4); // the shot's button, not A's own
    char physical[256];
    readPhysicalKeys(physical);
    EXPECT_EQ(physical[KEY_A], 1);
    EXPECT_EQ(physical[KEY_Z], 0);
    ASSERT_TRUE(xkey("keyup", "a", KEY_Z, 0));
    // Z now stands for nothing: the kit sees it go down and hands the game no key at all.
    ASSERT_EQ(std::system((std::string("xdotool search --name '") + TITLE +
                           "' windowfocus --sync keydown z >/dev/null 2>&1")
                              .c_str()),
              0);
    for (int i = 0; i < 200 && !physical[KEY_Z]; ++i) {
        pumpMessages();
        readPhysicalKeys(physical);
        SDL_Delay(10);
    }
    ASSERT_EQ(physical[KEY_Z], 1);
    char game[256];
    readAllKeys(game);
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(game[k], 0) << k;
    EXPECT_EQ(readPad(PAD_KEY | PAD_1), 0);
    setKeyBinding(ACTION_KEYS);
    ASSERT_TRUE(xkey("keyup", "z", KEY_Z, 0));
}

// settings.txt names keys as SDL does, so a player can take the names from any SDL tool.
TEST(KitKeyNames, EveryNamedKeyIsNamedAsSdlNamesIt) {
    int named = 0;
    for (int k = 0; k < 256; ++k) {
        const char *name = keyName(k);
        const int sdl = sdlScancodeOfKey(k);
        if (!name)
            continue;
        ++named;
        ASSERT_NE(sdl, SDL_SCANCODE_UNKNOWN) << k;
        EXPECT_STREQ(name, SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl))) << k;
        EXPECT_EQ(keyOfName(name), k);
    }
    EXPECT_GT(named, 100);
}

TEST_F(KitWindow, JoypadComesAndGoesAndFillsTheStateWord) {
    EXPECT_EQ(padCount(), 0);
    EXPECT_EQ(readPad(PAD_1), 0);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick *stick = SDL_JoystickOpen(index); // our side of the cable
    ASSERT_NE(stick, nullptr);
    pumpMessages();
    EXPECT_EQ(padCount(), 1);

    struct Case {
        SDL_GameControllerButton button;
        int bit;
    };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, 4},         {SDL_CONTROLLER_BUTTON_B, 5},
                          {SDL_CONTROLLER_BUTTON_START, 11},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
                          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 3}};
    for (const Case &c : cases) {
        SDL_JoystickSetVirtualButton(stick, c.button, 1);
        pumpMessages();
        EXPECT_EQ(readPad(PAD_1), 1 << c.bit) << "button " << c.button;
        SDL_JoystickSetVirtualButton(stick, c.button, 0);
        pumpMessages();
    }
    // The stick pushed right counts as the right direction.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    pumpMessages();
    EXPECT_EQ(readPad(PAD_1), 1 << 2);
    EXPECT_EQ(readPad(PAD_KEY | PAD_1), 1 << 2);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    pumpMessages();
    EXPECT_EQ(padCount(), 0);
    EXPECT_EQ(readPad(PAD_1), 0);
}

TEST_F(KitWindow, InTheBackgroundTheGameWaitsUnlessToldToRunOn) {
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool not installed";
    SDL_Window *other = SDL_CreateWindow("other window", 0, 0, 64, 64, 0);
    ASSERT_NE(other, nullptr);
    auto focusOther = [] {
        return std::system("xdotool search --name 'other window' windowfocus --sync >/dev/null 2>&1") == 0;
    };
    // Pumps once while a process of its own gives our window the focus back after `seconds`,
    // leaving a mark just before; whether the mark is there once the pump returns tells whether
    // the pump waited for that focus. No clock is read: a busy machine changes nothing of it.
    const std::string mark =
        (std::filesystem::temp_directory_path() / ("veskaria-focus-back-" + std::to_string(getpid())))
            .string();
    auto pumpWaitedForFocus = [&](int seconds) {
        std::filesystem::remove(mark);
        const std::string back = "(sleep " + std::to_string(seconds) + "; touch '" + mark +
                                 "'; xdotool search --name '" + TITLE +
                                 "' windowfocus >/dev/null 2>&1) >/dev/null 2>&1 & echo $!";
        FILE *shell = popen(back.c_str(), "r");
        int giver = 0;
        EXPECT_TRUE(shell && std::fscanf(shell, "%d", &giver) == 1);
        if (shell)
            pclose(shell);
        EXPECT_EQ(pumpMessages(), 0);
        const bool waited = std::filesystem::exists(mark);
        if (giver > 0)
            kill(giver, SIGKILL); // not needed any more; without it the focus is not given back
        std::filesystem::remove(mark);
        return waited;
    };
    std::string ours =
        std::string("xdotool search --name '") + TITLE + "' windowfocus --sync >/dev/null 2>&1";
    ASSERT_EQ(std::system(ours.c_str()), 0);
    pumpMessages();
    // Running on: focus elsewhere changes nothing.
    ASSERT_TRUE(focusOther());
    SDL_Delay(200);
    EXPECT_FALSE(pumpWaitedForFocus(30));

    // Waiting: the pump holds until our window has the focus again.
    setRunInBackground(0);
    EXPECT_TRUE(pumpWaitedForFocus(1));
    EXPECT_FALSE(pumpWaitedForFocus(30)); // active again: no more waiting
    setRunInBackground(1);
    SDL_DestroyWindow(other);
}

TEST_F(KitWindow, StartUpQuestionAnswersFromTheKeyboard) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        int answer;
    };
    const Case cases[] = {{{SDLK_RETURN}, 1},
                          {{SDLK_ESCAPE}, 0},
                          {{SDLK_RIGHT, SDLK_RETURN}, 0},
                          {{SDLK_RIGHT, SDLK_LEFT, SDLK_RETURN}, 1},
                          {{SDLK_n}, 0}};
    for (const Case &c : cases) {
        // The keys wait in SDL's queue for the question to read them.
        for (SDL_Keycode k : c.keys) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = k;
            SDL_PushEvent(&e);
        }
        EXPECT_EQ(askYesNo("フルスクリーンで起動しますか？", "Veskaria：起動"), c.answer)
            << c.keys.size() << " keys";
    }
}

TEST_F(KitWindow, ClosingTheWindowEndsTheProgram) {
    EXPECT_EQ(pumpMessages(), 0);
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(pumpMessages(), -1);
    EXPECT_EQ(pumpMessages(), -1); // and stays ended
    kitShutdown();                 // a fresh window for whatever test runs next
    ASSERT_EQ(kitInit(), 0);
}

} // namespace
