// The player's key binding and the keys' names, shared by both kits.
#include "platform/keybinding.h"

#include "platform/kit.h"

#include <cstring>
#include <strings.h>

namespace {
struct NamedKey {
    int scanCode;
    const char *name;       // as SDL_GetScancodeName gives it, so settings.txt reads like SDL
    const char *driverName; // in veskaria-sim's input scripts (nullptr: not scriptable)
};
constexpr NamedKey namedKeys[] = {
    {1, "Escape", "esc"},
    {2, "1", "1"},
    {3, "2", "2"},
    {4, "3", "3"},
    {5, "4", "4"},
    {6, "5", "5"},
    {7, "6", "6"},
    {8, "7", "7"},
    {9, "8", "8"},
    {10, "9", "9"},
    {11, "0", "0"},
    {12, "-", nullptr},
    {13, "=", nullptr},
    {14, "Backspace", "backspace"},
    {15, "Tab", "tab"},
    {16, "Q", "q"},
    {17, "W", "w"},
    {18, "E", "e"},
    {19, "R", "r"},
    {20, "T", "t"},
    {21, "Y", "y"},
    {22, "U", "u"},
    {23, "I", "i"},
    {24, "O", "o"},
    {25, "P", "p"},
    {26, "[", nullptr},
    {27, "]", nullptr},
    {28, "Return", "return"},
    {29, "Left Ctrl", "lctrl"},
    {30, "A", "a"},
    {31, "S", "s"},
    {32, "D", "d"},
    {33, "F", "f"},
    {34, "G", "g"},
    {35, "H", "h"},
    {36, "J", "j"},
    {37, "K", "k"},
    {38, "L", "l"},
    {39, ";", nullptr},
    {40, "'", nullptr},
    {41, "`", nullptr},
    {42, "Left Shift", "lshift"},
    {43, "\\", nullptr},
    {44, "Z", "z"},
    {45, "X", "x"},
    {46, "C", "c"},
    {47, "V", "v"},
    {48, "B", "b"},
    {49, "N", "n"},
    {50, "M", "m"},
    {51, ",", nullptr},
    {52, ".", nullptr},
    {53, "/", nullptr},
    {54, "Right Shift", "rshift"},
    {55, "Keypad *", nullptr},
    {56, "Left Alt", "lalt"},
    {57, "Space", "space"},
    {58, "CapsLock", nullptr},
    {59, "F1", nullptr},
    {60, "F2", nullptr},
    {61, "F3", nullptr},
    {62, "F4", nullptr},
    {63, "F5", nullptr},
    {64, "F6", nullptr},
    {65, "F7", nullptr},
    {66, "F8", nullptr},
    {67, "F9", nullptr},
    {68, "F10", nullptr},
    {69, "Numlock", nullptr},
    {70, "ScrollLock", nullptr},
    {71, "Keypad 7", nullptr},
    {72, "Keypad 8", nullptr},
    {73, "Keypad 9", nullptr},
    {74, "Keypad -", nullptr},
    {75, "Keypad 4", nullptr},
    {76, "Keypad 5", nullptr},
    {77, "Keypad 6", nullptr},
    {78, "Keypad +", nullptr},
    {79, "Keypad 1", nullptr},
    {80, "Keypad 2", nullptr},
    {81, "Keypad 3", nullptr},
    {82, "Keypad 0", nullptr},
    {83, "Keypad .", nullptr},
    {87, "F11", nullptr},
    {88, "F12", nullptr},
    {156, "Keypad Enter", nullptr},
    {157, "Right Ctrl", "rctrl"},
    {181, "Keypad /", nullptr},
    {183, "PrintScreen", nullptr},
    {184, "Right Alt", "ralt"},
    {197, "Pause", nullptr},
    {199, "Home", nullptr},
    {200, "Up", "up"},
    {201, "PageUp", nullptr},
    {203, "Left", "left"},
    {205, "Right", "right"},
    {207, "End", nullptr},
    {208, "Down", "down"},
    {209, "PageDown", nullptr},
    {210, "Insert", nullptr},
    {211, "Delete", nullptr},
    {219, "Left GUI", nullptr},
    {220, "Right GUI", nullptr},
    // The menu key (221) has no name here: SDL builds call it "Application" or "Menu".
};

int boundKeys[KEY_ACTION_COUNT] = {KEY_UP, KEY_DOWN, KEY_LEFT,   KEY_RIGHT, KEY_Z,
                                   KEY_X,  KEY_C,    KEY_LSHIFT, KEY_ESC};

// The physical key behind each game key (-1: none), worked out once per binding so a read is one
// lookup. The default binding is the identity.
struct Sources {
    short of[256];
};
constexpr Sources identity() {
    Sources s{};
    for (int i = 0; i < 256; ++i)
        s.of[i] = static_cast<short>(i);
    return s;
}
Sources sources = identity();

void rebuildSources() {
    sources = identity();
    // A default key taken over by another action, or a key that now serves an action, stands for
    // nothing else; then each action's game key follows its own physical key.
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        sources.of[ACTION_KEYS[a]] = -1;
        sources.of[boundKeys[a]] = -1;
    }
    for (int a = 0; a < KEY_ACTION_COUNT; ++a)
        sources.of[ACTION_KEYS[a]] = static_cast<short>(boundKeys[a]);
}
} // namespace

void setKeyBinding(const int physical[KEY_ACTION_COUNT]) {
    for (int a = 0; a < KEY_ACTION_COUNT; ++a)
        boundKeys[a] = physical[a] >= 1 && physical[a] <= 255 ? physical[a] : ACTION_KEYS[a];
    rebuildSources();
}

void readKeyBinding(int physical[KEY_ACTION_COUNT]) { std::memcpy(physical, boundKeys, sizeof boundKeys); }

int gameKeySource(int gameKey) { return gameKey >= 0 && gameKey < 256 ? sources.of[gameKey] : -1; }

void bindKeys(const char physical[256], char game[256]) {
    for (int k = 0; k < 256; ++k) {
        const int from = sources.of[k];
        game[k] = from >= 0 ? physical[from] : 0;
    }
}

const char *keyName(int scanCode) {
    for (const NamedKey &k : namedKeys)
        if (k.scanCode == scanCode)
            return k.name;
    return nullptr;
}

int keyOfName(const char *name) {
    for (const NamedKey &k : namedKeys)
        if (name && strcasecmp(k.name, name) == 0)
            return k.scanCode;
    return -1;
}

int keyOfDriverName(const char *name) {
    for (const NamedKey &k : namedKeys)
        if (name && k.driverName && std::strcmp(k.driverName, name) == 0)
            return k.scanCode;
    return -1;
}

void resetKeyBinding() { setKeyBinding(ACTION_KEYS); }
