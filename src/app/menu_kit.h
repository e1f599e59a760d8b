// What our own menus share (the extras screen and its pages, the settings screen, a practice's result):
// one list with its cursor, scroll and held-key repeat; one reading of the keys through the player's
// binding, joypad included; one way to draw rows, headings and hints; one way to say a text in both
// languages. The title, weapon select, pause, continue offer, configuration screen and music room keep
// their own older feel (a repeat every ten frames) and are not moved by this.
#pragma once

#include "platform/kit.h"

// ---------------------------------------------------------------- words
// The Japanese text, or the English one when the game speaks English.
const char *say(const char *ja, const char *en);
struct Words {
    const char *ja, *en;
};
inline const char *say(const Words &w) { return say(w.ja, w.en); }
// The name of the key `action` is bound to now ("Z", "A", "Left Shift"); "?" for a key without one.
const char *boundKeyName(int action);

// ---------------------------------------------------------------- keys
// A held direction moves at once, again after about 0.4 s, then every 0.1 s: an ordinary press of
// 0.15-0.2 s moves one row.
constexpr int MENU_FIRST_REPEAT = 24, MENU_REPEAT = 6;
struct MenuRepeat {
    int direction = 0; // -1, +1, or 0 while nothing is held
    int held = 0;      // frames it has been held
};
// -1 or +1 on the frames a held direction moves, else 0. Both or neither held: nothing.
int menuRepeatStep(MenuRepeat &r, bool minus, bool plus);

// One frame of the keys. confirm and back are fresh presses: a key already down when the screen or
// page opened (menuKeysOpen) counts only after it has been let go, so a held key never runs through
// the screens by itself. Return always confirms and Esc always goes back, whatever the binding.
struct MenuInput {
    bool up = false, down = false, left = false, right = false; // held
    bool confirm = false, back = false;
    bool pressed[KEY_ACTION_COUNT] = {}; // each action's key, freshly pressed
};
// Read through `keys` (a binding: the player's, or the one the settings screen is editing), or the
// binding in force when null; the joypad's directions and its shot, strong and stop buttons too.
MenuInput readMenuInput(const int *keys = nullptr);
// A screen or page opens: what is down now must be let go before it counts as a press.
void menuKeysOpen(const int *keys = nullptr);
void resetMenuKit(); // nothing down, for a fresh world

// ---------------------------------------------------------------- a list
struct MenuList {
    int cursor = 0;
    int top = 0; // the first row shown, for a list longer than it shows at once
    MenuRepeat repeat;
};
// Up and down over `rows` rows with a wrap and the cursor sound; a list of more than `shown` rows
// scrolls with the cursor. Returns true when the cursor moved.
bool moveMenuList(MenuList &list, int rows, const MenuInput &in, int shown);
// The cursor on `row` (clamped), scrolled so that it is in view.
void placeMenuCursor(MenuList &list, int row, int rows, int shown);
// A list opened afresh: cursor on the first row, nothing held.
void openMenuList(MenuList &list);

// ---------------------------------------------------------------- drawing
// The title's scrolling sky, darkened, with the page's heading.
void drawMenuBackdrop(const char *heading);
void drawMenuRow(int x, int y, const char *text, bool lit);
// The foot line: what the keys do.
void drawMenuHint(const char *text);
