/*
 * Turns keys and joypad into one MenuInput per frame, moves list cursors with it and draws the
 * menus' common parts. Two readers fill that struct: readMenuInput compares physical key state
 * with what this file remembers from its last call, while readGameMenuKeys uses the hold counters
 * and leaves that memory alone. A screen on the first reader calls menuKeysOpen before its first
 * read. Cursor movement in moveMenuList, stepMenuCursor and menuRepeatStep comes down to
 * menuHeldStep, which owns the delay rule. The drawing helpers that change the font size put it
 * back to 20.
 */
#include "app/menu_kit.h"

#include "app/screens.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "core/input.h"
#include "core/language.h"
#include "platform/kit.h"

#include <cstring>

namespace {
const unsigned WHITE = makeColor(255, 255, 255);

// What was down on the previous frame (or when the screen opened): a press is a key going down.
bool actionWasDown[KEY_ACTION_COUNT];
bool returnWasDown = false, escWasDown = false;
// The directions down when the screen opened and not let go since: they move nothing. Up, down,
// left, right.
constexpr int DIRECTIONS[4] = {ACTION_UP, ACTION_DOWN, ACTION_LEFT, ACTION_RIGHT};
bool heldSinceOpen[4];

// Plain down-or-up state for one frame, keyboard and joypad merged. Fresh presses are worked out
// by the callers.
struct Down {
    bool action[KEY_ACTION_COUNT];
    bool returnKey, escKey;
};

// The range test comes before the shift, since shifting by a negative count is undefined; a button
// outside the range reads as up.
bool padButton(int word, int button) { return button >= 0 && button < PAD_BITS && (word & (1 << button)); }

Down readDown(const int *keys) {
    int binding[KEY_ACTION_COUNT];
    if (!keys) {
        readKeyBinding(binding);
        keys = binding;
    }
    char physical[256];
    readPhysicalKeys(physical);
    const int pad = padCount() >= 1 ? readPad(PAD_1) : 0;
    Down d{};
    // A binding outside 1 to 255 reads as up, which also keeps the index inside `physical`.
    for (int a = 0; a < KEY_ACTION_COUNT; ++a)
        d.action[a] = keys[a] >= 1 && keys[a] <= 255 && physical[keys[a]];
    // Joypad and key merge into one state per action, so pressing the second while the first is
    // held gives no new press.
    d.action[ACTION_UP] = d.action[ACTION_UP] || (pad & PAD_UP);
    d.action[ACTION_DOWN] = d.action[ACTION_DOWN] || (pad & PAD_DOWN);
    d.action[ACTION_LEFT] = d.action[ACTION_LEFT] || (pad & PAD_LEFT);
    d.action[ACTION_RIGHT] = d.action[ACTION_RIGHT] || (pad & PAD_RIGHT);
    d.action[ACTION_SHOT] = d.action[ACTION_SHOT] || padButton(pad, padShot);
    d.action[ACTION_STRONG] = d.action[ACTION_STRONG] || padButton(pad, padStrong);
    d.action[ACTION_PAUSE] = d.action[ACTION_PAUSE] || padButton(pad, padStop);
    // Read by fixed key, past the binding, so a rebinding can't take these two away.
    d.returnKey = physical[KEY_RETURN] != 0;
    d.escKey = physical[KEY_ESC] != 0;
    return d;
}
} // namespace

const char *say(const char *ja, const char *en) { return gameLanguage == LANG_EN ? en : ja; }

const char *boundKeyName(int action) {
    int keys[KEY_ACTION_COUNT];
    readKeyBinding(keys);
    const char *name = action >= 0 && action < KEY_ACTION_COUNT ? keyName(keys[action]) : nullptr;
    return name ? name : "?";
}

// With MENU_TIMING (24, 6) a direction held from frame 1 moves on frames 1, 25, 31 and 37. With
// steadyTiming(10) it moves on 1, 11 and 21, and letting go doesn't clear the delay.
int menuHeldStep(int &delay, int &lastDirection, int direction, const MenuTiming &timing) {
    const bool fresh = !timing.steady && direction != lastDirection;
    lastDirection = direction;
    if (fresh)
        delay = 0;
    int step = 0;
    if (delay == 0 && direction != 0) {
        step = direction;
        delay = fresh ? timing.first : timing.repeat;
    }
    // Counts the moving frame too, so a delay of 24 means exactly 24 frames from move to move.
    if (delay > 0)
        delay -= 1;
    return step;
}

int stepMenuCursor(int &cursor, int &delay, int rows, int direction, const MenuTiming &timing,
                   int *lastDirection) {
    int ignored = 0;
    const int step = menuHeldStep(delay, lastDirection ? *lastDirection : ignored, direction, timing);
    // Adding rows - 1 avoids a negative remainder: up from row 0 of 5 gives 4 % 5 = 4.
    if (step != 0 && rows > 0)
        cursor = step < 0 ? (cursor + rows - 1) % rows : (cursor + 1) % rows;
    return step;
}

int menuRepeatStep(MenuRepeat &r, bool minus, bool plus) {
    return menuHeldStep(r.delay, r.direction, minus == plus ? 0 : (minus ? -1 : 1), MENU_TIMING);
}

// Call once per frame: each call replaces the remembered state, so a second one would find no
// fresh presses.
MenuInput readMenuInput(const int *keys) {
    const Down d = readDown(keys);
    MenuInput in;
    bool *held[4] = {&in.up, &in.down, &in.left, &in.right};
    for (int i = 0; i < 4; ++i) {
        const bool down = d.action[DIRECTIONS[i]];
        // This flag can only go from true to false here; menuKeysOpen alone sets it.
        heldSinceOpen[i] = heldSinceOpen[i] && down;
        *held[i] = down && !heldSinceOpen[i];
    }
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        in.pressed[a] = d.action[a] && !actionWasDown[a];
        actionWasDown[a] = d.action[a];
    }
    const bool returnPressed = d.returnKey && !returnWasDown;
    const bool escPressed = d.escKey && !escWasDown;
    returnWasDown = d.returnKey;
    escWasDown = d.escKey;
    in.confirm = in.pressed[ACTION_SHOT] || returnPressed;
    // Confirm wins when both arrive on one frame, though `pressed` still reports each.
    in.back = !in.confirm && (in.pressed[ACTION_STRONG] || in.pressed[ACTION_PAUSE] || escPressed);
    return in;
}

// Pass the same binding as the reads that follow, or a held key may belong to another action and
// count as fresh.
void menuKeysOpen(const int *keys) {
    const Down d = readDown(keys);
    std::memcpy(actionWasDown, d.action, sizeof actionWasDown);
    for (int i = 0; i < 4; ++i)
        heldSinceOpen[i] = d.action[DIRECTIONS[i]];
    returnWasDown = d.returnKey;
    escWasDown = d.escKey;
}

// Esc and the stop button don't set `back` here, so a screen that leaves on them must test
// pressed[ACTION_PAUSE] itself.
MenuInput readGameMenuKeys(int padRules) {
    pollInput();
    const bool connected = padCount() >= 1;
    const int pad = (padRules & PAD_DIRECTIONS_IF_CONNECTED) && !connected ? 0 : readPad(PAD_1);
    const bool buttons = !(padRules & PAD_BUTTONS_IF_CONNECTED) || connected;
    MenuInput in;
    in.up = keyDown(KEY_UP) || (pad & PAD_UP);
    in.down = keyDown(KEY_DOWN) || (pad & PAD_DOWN);
    in.left = keyDown(KEY_LEFT) || (pad & PAD_LEFT);
    in.right = keyDown(KEY_RIGHT) || (pad & PAD_RIGHT);
    // A hold count of exactly 1 is the first frame of a press.
    in.pressed[ACTION_SHOT] = keyHold[KEY_Z] == 1 || (buttons && padPressed(padShot) == 1);
    in.pressed[ACTION_STRONG] = keyHold[KEY_X] == 1 || (buttons && padPressed(padStrong) == 1);
    in.pressed[ACTION_PAUSE] = keyHold[KEY_ESC] == 1 || (buttons && padPressed(padStop) == 1);
    in.confirm = in.pressed[ACTION_SHOT];
    in.back = in.pressed[ACTION_STRONG];
    return in;
}

// A key held across this reads as a fresh press unless menuKeysOpen runs before the next read.
void resetMenuKit() {
    std::memset(actionWasDown, 0, sizeof actionWasDown);
    std::memset(heldSinceOpen, 0, sizeof heldSinceOpen);
    returnWasDown = escWasDown = false;
}

bool moveMenuList(MenuList &list, int rows, const MenuInput &in, int shown) {
    const int direction = in.up == in.down ? 0 : (in.up ? -1 : 1);
    if (rows <= 0 || stepMenuCursor(list.cursor, list.repeat.delay, rows, direction, MENU_TIMING,
                                    &list.repeat.direction) == 0)
        return false;
    playSound(se.cursor, PLAY_BACK, 1);
    placeMenuCursor(list, list.cursor, rows, shown);
    return true;
}

// Scrolls no further than needed: with 8 rows shown from top 0, going to row 10 makes top 3, and
// wrapping back to row 0 makes it 0. `shown` must be at least 1, or top would pass the cursor.
void placeMenuCursor(MenuList &list, int row, int rows, int shown) {
    list.cursor = row < 0 || rows <= 0 ? 0 : (row >= rows ? rows - 1 : row);
    if (list.cursor < list.top)
        list.top = list.cursor;
    if (list.cursor >= list.top + shown)
        list.top = list.cursor - shown + 1;
}

void openMenuList(MenuList &list) { list = MenuList{}; }

void drawMenuBackdrop(const char *heading) {
    // Tested before the step, so the offset runs from 2 to 1280; at 1280 the third copy sits at x
    // = 0, where the first continues on the next frame.
    if (titleScroll >= 1280)
        titleScroll = 0;
    titleScroll += 2;
    drawImage(-titleScroll, 0, img.titleBack, 1);
    drawImage(640 - titleScroll, 0, img.titleBack, 1);
    drawImage(1280 - titleScroll, 0, img.titleBack, 1);
    setBlend(BLEND_ALPHA, 170);
    drawRect(0, 0, 640, 480, makeColor(8, 6, 24), 1);
    setBlend(BLEND_NONE, 0);
    drawLine(40, 72, 600, 72, makeColor(200, 180, 255), 1);
    setFontSize(28);
    drawText(40, 30, heading, WHITE, makeColor(60, 30, 110));
    setFontSize(20);
}

const MenuRowStyle MENU_ROWS{makeColor(255, 255, 0), makeColor(190, 190, 210), makeColor(0, 0, 0), 0};
const MenuRowStyle PAUSE_ROWS{makeColor(255, 255, 0), makeColor(255, 255, 225), 0, 0};
const MenuRowStyle PLAIN_ROWS{makeColor(255, 255, 255), makeColor(255, 255, 255), 0, 155};

// With unlitAdd at 0 the blend isn't touched, so the row takes whichever one the caller has set.
// Otherwise it ends at BLEND_NONE, even after a lit row.
void drawMenuRow(int x, int y, const char *text, bool lit, const MenuRowStyle &style) {
    if (!lit && style.unlitAdd > 0)
        setBlend(BLEND_ADD, style.unlitAdd);
    drawText(x, y, text, lit ? style.lit : style.unlit, style.edge);
    if (style.unlitAdd > 0)
        setBlend(BLEND_NONE, 0);
}

void drawMenuHint(const char *text) {
    setFontSize(16);
    drawText(40, 448, text, makeColor(200, 200, 220), makeColor(0, 0, 0));
    setFontSize(20);
}
