// Keyboard in the classic PC scan-code numbering and joypad 1 as the 28-bit state word.
// A game controller with a known mapping is read by its named buttons; any other joystick by its
// raw axes, hat and buttons. Pads may come and go while the game runs.
#include <SDL.h>

#include <cstring>

#include "platform/inputframe.h"
#include "platform/keybinding.h"
#include "platform/padmap.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace sdlkit {
namespace {

// Turns SDL's keyboard and pad state into the game's own numbering, polled on demand. The table
// pairs each game key number with an SDL key, and one open pad, shared by all pad functions, is
// packed into a bit word. Key, pad and pad-count queries answer from a held input frame when there
// is one and from the devices otherwise; readPhysicalKeys and readDeviceInput go to the devices
// regardless. Pad events must be passed to handlePadEvent for plugging and unplugging to be
// noticed, and the device state is only as fresh as SDL's last event pump.
struct KeyPair {
    int pc;
    SDL_Scancode sdl;
};
// Set-1 scan codes with the extended keys at 0x80 + code, as the game numbers them.
constexpr KeyPair keyPairs[] = {
    {1, SDL_SCANCODE_ESCAPE},
    {2, SDL_SCANCODE_1},
    {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},
    {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},
    {8, SDL_SCANCODE_7},
    {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},
    {11, SDL_SCANCODE_0},
    {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},
    {14, SDL_SCANCODE_BACKSPACE},
    {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},
    {17, SDL_SCANCODE_W},
    {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},
    {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I},
    {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},
    {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET},
    {28, SDL_SCANCODE_RETURN},
    {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},
    {32, SDL_SCANCODE_D},
    {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},
    {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},
    {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE},
    {41, SDL_SCANCODE_GRAVE},
    {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH},
    {44, SDL_SCANCODE_Z},
    {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},
    {47, SDL_SCANCODE_V},
    {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},
    {50, SDL_SCANCODE_M},
    {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH},
    {54, SDL_SCANCODE_RSHIFT},
    {55, SDL_SCANCODE_KP_MULTIPLY},
    {56, SDL_SCANCODE_LALT},
    {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK},
    {59, SDL_SCANCODE_F1},
    {60, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},
    {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},
    {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},
    {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK},
    {71, SDL_SCANCODE_KP_7},
    {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},
    {74, SDL_SCANCODE_KP_MINUS},
    {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},
    {77, SDL_SCANCODE_KP_6},
    {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1},
    {80, SDL_SCANCODE_KP_2},
    {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},
    {83, SDL_SCANCODE_KP_PERIOD},
    {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},
    {156, SDL_SCANCODE_KP_ENTER},
    {157, SDL_SCANCODE_RCTRL},
    {181, SDL_SCANCODE_KP_DIVIDE},
    {183, SDL_SCANCODE_PRINTSCREEN},
    {184, SDL_SCANCODE_RALT},
    {197, SDL_SCANCODE_PAUSE},
    {199, SDL_SCANCODE_HOME},
    {200, SDL_SCANCODE_UP},
    {201, SDL_SCANCODE_PAGEUP},
    {203, SDL_SCANCODE_LEFT},
    {205, SDL_SCANCODE_RIGHT},
    {207, SDL_SCANCODE_END},
    {208, SDL_SCANCODE_DOWN},
    {209, SDL_SCANCODE_PAGEDOWN},
    {210, SDL_SCANCODE_INSERT},
    {211, SDL_SCANCODE_DELETE},
    {219, SDL_SCANCODE_LGUI},
    {220, SDL_SCANCODE_RGUI},
    {221, SDL_SCANCODE_APPLICATION},
};

// At most one of controller and joystick is set at a time; both null means that no pad is open.
SDL_GameController *controller = nullptr;
SDL_Joystick *joystick = nullptr; // when no controller mapping exists
// SDL's instance id of the open pad, which stays the same while device indices shift as pads come
// and go.
SDL_JoystickID padId = -1;

// Resets all three variables so that openFirstPad can open a pad again; with nothing open it
// closes nothing.
void closePad() {
    if (controller)
        SDL_GameControllerClose(controller);
    else if (joystick)
        SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
    padId = -1;
}

// Keeps a pad that is already open, so plugging in a second one does not displace the first.
// Otherwise the lowest device index that opens wins.
void openFirstPad() {
    if (controller || joystick)
        return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            controller = SDL_GameControllerOpen(i);
            if (controller) {
                padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                return;
            }
        }
        // Also reached when a mapped controller fails to open, which then gets a try as a raw
        // joystick.
        joystick = SDL_JoystickOpen(i);
        if (joystick) {
            padId = SDL_JoystickInstanceID(joystick);
            return;
        }
    }
}

// SDL axes run from -32768 to 32767. The comparisons are strict, so a stick at exactly 16000 still
// counts as centred.
constexpr int AXIS_THRESHOLD = 16000; // about half way

// Bits 0 to 3 are down, left, right and up, and buttons follow from bit 4. For example, button A
// with the stick pushed right gives bit 4 and bit 2, 0x14. With no pad open the word is 0.
uint32_t padWord() {
    uint32_t w = 0;
    if (controller) {
        auto b = [](SDL_GameControllerButton x) { return SDL_GameControllerGetButton(controller, x) != 0; };
        int ax = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        int ay = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
        // SDL's vertical axis grows downwards, so a positive value means down.
        if (b(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ay > AXIS_THRESHOLD)
            w |= 1u << 0;
        if (b(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || ax < -AXIS_THRESHOLD)
            w |= 1u << 1;
        if (b(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || ax > AXIS_THRESHOLD)
            w |= 1u << 2;
        if (b(SDL_CONTROLLER_BUTTON_DPAD_UP) || ay < -AXIS_THRESHOLD)
            w |= 1u << 3;
        // Buttons 1..10 in the order pads usually number them; triggers as 11 and 12.
        constexpr SDL_GameControllerButton order[] = {
            SDL_CONTROLLER_BUTTON_A,
            SDL_CONTROLLER_BUTTON_B,
            SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y,
            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK,
            SDL_CONTROLLER_BUTTON_START,
            SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        };
        // A lands on bit 4 and the right stick's click on bit 13, which leaves bits 14 and 15 for
        // the triggers.
        for (int i = 0; i < 10; ++i)
            if (b(order[i]))
                w |= 1u << (4 + i);
        if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > AXIS_THRESHOLD)
            w |= 1u << 14;
        if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > AXIS_THRESHOLD)
            w |= 1u << 15;
    } else if (joystick) {
        // A joystick may lack axes or a hat; a missing one reads as centred.
        int ax = SDL_JoystickNumAxes(joystick) > 0 ? SDL_JoystickGetAxis(joystick, 0) : 0;
        int ay = SDL_JoystickNumAxes(joystick) > 1 ? SDL_JoystickGetAxis(joystick, 1) : 0;
        Uint8 hat = SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : 0;
        if (ay > AXIS_THRESHOLD || (hat & SDL_HAT_DOWN))
            w |= 1u << 0;
        if (ax < -AXIS_THRESHOLD || (hat & SDL_HAT_LEFT))
            w |= 1u << 1;
        if (ax > AXIS_THRESHOLD || (hat & SDL_HAT_RIGHT))
            w |= 1u << 2;
        if (ay < -AXIS_THRESHOLD || (hat & SDL_HAT_UP))
            w |= 1u << 3;
        int n = SDL_JoystickNumButtons(joystick);
        // 24 buttons fill bits 4 to 27, the top of the 28-bit word; further buttons are ignored.
        for (int i = 0; i < n && i < 24; ++i)
            if (SDL_JoystickGetButton(joystick, i))
                w |= 1u << (4 + i);
    }
    return w;
}

} // namespace

// Does nothing unless SDL's joystick subsystem is running.
void openPads() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK))
        openFirstPad();
}

void closePads() { closePad(); }

// The pointer must be to an SDL_Event; events other than the two device ones are ignored.
void handlePadEvent(const void *event) {
    const SDL_Event &e = *static_cast<const SDL_Event *>(event);
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
        openFirstPad();
        break;
    case SDL_JOYDEVICEREMOVED:
        // For a removal, SDL puts the instance id in which, not a device index, so it can be
        // compared with padId. Losing a pad that was not open changes nothing.
        if (e.jdevice.which == padId) {
            closePad();
            openFirstPad(); // another pad, if one is still plugged in, becomes joypad 1
        }
        break;
    }
}

} // namespace sdlkit

using namespace sdlkit;

namespace {
// The keyboard as it is: physical keys, before the binding.
void deviceKeys(char keys[256]) {
    // Clearing first matters because only pressed keys are written below.
    std::memset(keys, 0, 256);
    const Uint8 *state = SDL_GetKeyboardState(nullptr);
    for (const KeyPair &k : keyPairs)
        if (state[k.sdl])
            keys[k.pc] = 1;
}

// What the game sees: the keyboard through the player's binding.
void gameKeys(char keys[256]) {
    char physical[256];
    deviceKeys(physical);
    bindKeys(physical, keys);
}

// Counts every joystick SDL sees, not just the open one.
int devicePads() { return SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_NumJoysticks() : 0; }
} // namespace

// Searches the table by the game's number: 200 gives SDL_SCANCODE_UP, while 84, which has no
// entry, gives SDL_SCANCODE_UNKNOWN.
int sdlScancodeOfKey(int scanCode) {
    for (const KeyPair &k : keyPairs)
        if (k.pc == scanCode)
            return k.sdl;
    return SDL_SCANCODE_UNKNOWN;
}

// The range check comes first, so numbers outside 0 to 255 read as not pressed whether or not a
// frame is held.
int keyDown(int scanCode) {
    if (scanCode < 0 || scanCode > 255)
        return 0;
    if (const InputFrame *held = heldInput())
        return keyOfFrame(*held, scanCode);
    // Works backwards from the game's key to the physical key that feeds it, where gameKeys binds
    // the whole keyboard at once. A negative source reads as not pressed.
    const int from = gameKeySource(scanCode);
    if (from < 0)
        return 0;
    const SDL_Scancode sdl = static_cast<SDL_Scancode>(sdlScancodeOfKey(from));
    return sdl != SDL_SCANCODE_UNKNOWN && SDL_GetKeyboardState(nullptr)[sdl] ? 1 : 0;
}

void readAllKeys(char keys[256]) {
    if (const InputFrame *held = heldInput())
        keysOfFrame(*held, keys);
    else
        gameKeys(keys);
}

// Skips both the held frame and the player's binding.
void readPhysicalKeys(char keys[256]) { deviceKeys(keys); }

// The low 12 bits of the selector must equal PAD_1 for the pad to be read, and PAD_KEY adds the
// bound keyboard. With both, the two words are ORed, so either device can press a button.
int readPad(int selector) {
    if (const InputFrame *held = heldInput())
        return padOfFrame(*held, selector);
    uint32_t word = 0;
    if ((selector & 0xFFF) == PAD_1)
        word |= padWord();
    if (selector & PAD_KEY) {
        char keys[256];
        gameKeys(keys);
        word |= padBitsFromKeys(keys);
    }
    // Keeps bits 0 to 27, so the result is never negative as an int.
    return int(word & 0x0FFFFFFF);
}

int padCount() {
    const InputFrame *held = heldInput();
    return held ? held->pads : devicePads();
}

namespace {
// Pump time belonging to the last readDeviceInput call; 0 until the first.
double inputPumpedAt = 0.0;
}

double sdlInputPumpedAtMs() { return inputPumpedAt; }

// Builds a frame from bound keys, pad word and pad count without consulting heldInput, so it
// reports the real devices even while a frame is held.
void readDeviceInput(InputFrame *frame) {
    inputPumpedAt = sdlPumpedAtMs();
    char keys[256];
    gameKeys(keys);
    *frame = frameOfDevices(keys, padWord(), devicePads());
}
