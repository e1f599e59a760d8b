// What every menu shares: one list with its cursor, scroll and held-key delay; one reading of the keys,
// joypad included; one way to draw rows, headings and hints; one way to ask for a text in the player's
// language. The title, weapon select, pause, continue offer, configuration screen and music room keep
// their older feel through the same pieces: a steady delay of their own (ten frames on most), the game
// keys as play reads them (so that a recording drives the pause and the continue offer), their rows
// in their own colours.
#pragma once

#include "assets/texts.h"
#include "platform/kit.h"

// ---------------------------------------------------------------- words
// The Japanese text, or the English one when the game speaks English.
const char *say(const char *ja, const char *en);
struct Words {
    const char *ja, *en;
};
inline const char *say(const Words &w) { return say(w.ja, w.en); }
// A text of the game's fixed list (the title's, the pause menu's, the configuration screen's...).
inline const char *say(TextId id) { return text(id); }
// The name of the key `action` is bound to now ("Z", "A", "Left Shift"); "?" for a key without one.
const char *boundKeyName(int action);

// ---------------------------------------------------------------- held keys
// How a held direction repeats. Ours: a press moves at once, again after about 0.4 s, then every
// 0.1 s, so an ordinary press of 0.15-0.2 s moves one row; letting go starts afresh, and both ways
// held at once is neither. Steady (the older screens): a move, then `first` frames before the next
// whether the key is held or let go; with both ways held, the one the screen tests first moves.
struct MenuTiming {
    int first;  // frames from a move to the next while held (or, steady, at all)
    int repeat; // between the later moves of one hold
    bool steady;
};
constexpr MenuTiming MENU_TIMING{24, 6, false};
constexpr MenuTiming steadyTiming(int frames) { return {frames, frames, true}; }

// One frame of a held direction (-1, +1 or 0) against `delay`, the frames to the next move, and
// `lastDirection`, the direction held on the previous frame. Returns the direction on the frames it
// moves, else 0. Works on a screen's own variables in place: the pause menu's are carried by play.
int menuHeldStep(int &delay, int &lastDirection, int direction, const MenuTiming &timing);
// The same over a cursor on `rows` rows, wrapping: -1 goes up to the last row from the first, +1 down.
int stepMenuCursor(int &cursor, int &delay, int rows, int direction, const MenuTiming &timing,
                   int *lastDirection = nullptr);

struct MenuRepeat {
    int delay = 0;
    int direction = 0; // -1, +1, or 0 while nothing is held
};
// -1 or +1 on the frames a held direction moves (our timing), else 0. Both or neither held: nothing.
int menuRepeatStep(MenuRepeat &r, bool minus, bool plus);

// ---------------------------------------------------------------- keys

// One frame of the keys. confirm and back are fresh presses: a key already down when the screen or
// page opened (menuKeysOpen) counts only after it has been let go, so a held key never runs through
// the screens by itself. A direction down when it opened is not held until it has been let go, so a
// key held on from play or from the last page moves no cursor. Return always confirms and Esc always goes
// back, whatever the binding.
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

// The older screens read the game keys as play does, from the hold counters (core/input.h), so that
// a recording drives them: the arrows and the joypad's directions held, Z or the joypad's shot button
// to confirm, X or its strong button to go back, and Esc or its stop button in pressed[ACTION_PAUSE],
// each a fresh press. Polls the input first. Each screen says where the joypad counts only while
// one is connected (the buttons' bits also come from the keyboard).
enum MenuPadRule : int { PAD_ALWAYS = 0, PAD_DIRECTIONS_IF_CONNECTED = 1, PAD_BUTTONS_IF_CONNECTED = 2 };
MenuInput readGameMenuKeys(int padRules);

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
// How a list's rows look: the colours of the lit row and the others, the letters' edge, and for a
// screen that dims its other rows by adding them faintly, that blend's strength (0: drawn plainly).
struct MenuRowStyle {
    unsigned lit, unlit, edge;
    int unlitAdd;
};
extern const MenuRowStyle MENU_ROWS;  // ours: yellow on grey, edged in black
extern const MenuRowStyle PAUSE_ROWS; // the pause menu and the continue offer: yellow on cream
extern const MenuRowStyle PLAIN_ROWS; // the configuration screen: white, the other rows added faintly
// The title's scrolling sky, darkened, with the page's heading.
void drawMenuBackdrop(const char *heading);
void drawMenuRow(int x, int y, const char *text, bool lit, const MenuRowStyle &style = MENU_ROWS);
// The foot line: what the keys do.
void drawMenuHint(const char *text);
