#include "app/menu_kit.h"

#include "app/screens.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "core/language.h"
#include "platform/kit.h"

#include <cstring>

namespace {
const unsigned WHITE = makeColor(255, 255, 255);

// What was down on the previous frame (or when the screen opened): a press is a key going down.
bool actionWasDown[KEY_ACTION_COUNT];
bool returnWasDown = false, escWasDown = false;

struct Down {
    bool action[KEY_ACTION_COUNT];
    bool returnKey, escKey;
};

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
    for (int a = 0; a < KEY_ACTION_COUNT; ++a)
        d.action[a] = keys[a] >= 1 && keys[a] <= 255 && physical[keys[a]];
    d.action[ACTION_UP] = d.action[ACTION_UP] || (pad & PAD_UP);
    d.action[ACTION_DOWN] = d.action[ACTION_DOWN] || (pad & PAD_DOWN);
    d.action[ACTION_LEFT] = d.action[ACTION_LEFT] || (pad & PAD_LEFT);
    d.action[ACTION_RIGHT] = d.action[ACTION_RIGHT] || (pad & PAD_RIGHT);
    d.action[ACTION_SHOT] = d.action[ACTION_SHOT] || padButton(pad, padShot);
    d.action[ACTION_STRONG] = d.action[ACTION_STRONG] || padButton(pad, padStrong);
    d.action[ACTION_PAUSE] = d.action[ACTION_PAUSE] || padButton(pad, padStop);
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

int menuRepeatStep(MenuRepeat &r, bool minus, bool plus) {
    const int direction = minus == plus ? 0 : (minus ? -1 : 1);
    if (direction != r.direction) {
        r.direction = direction;
        r.held = 0;
        return direction;
    }
    if (direction == 0)
        return 0;
    r.held += 1;
    if (r.held < MENU_FIRST_REPEAT)
        return 0;
    return (r.held - MENU_FIRST_REPEAT) % MENU_REPEAT == 0 ? direction : 0;
}

MenuInput readMenuInput(const int *keys) {
    const Down d = readDown(keys);
    MenuInput in;
    in.up = d.action[ACTION_UP];
    in.down = d.action[ACTION_DOWN];
    in.left = d.action[ACTION_LEFT];
    in.right = d.action[ACTION_RIGHT];
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        in.pressed[a] = d.action[a] && !actionWasDown[a];
        actionWasDown[a] = d.action[a];
    }
    const bool returnPressed = d.returnKey && !returnWasDown;
    const bool escPressed = d.escKey && !escWasDown;
    returnWasDown = d.returnKey;
    escWasDown = d.escKey;
    in.confirm = in.pressed[ACTION_SHOT] || returnPressed;
    in.back = !in.confirm && (in.pressed[ACTION_STRONG] || in.pressed[ACTION_PAUSE] || escPressed);
    return in;
}

void menuKeysOpen(const int *keys) {
    const Down d = readDown(keys);
    std::memcpy(actionWasDown, d.action, sizeof actionWasDown);
    returnWasDown = d.returnKey;
    escWasDown = d.escKey;
}

void resetMenuKit() {
    std::memset(actionWasDown, 0, sizeof actionWasDown);
    returnWasDown = escWasDown = false;
}

bool moveMenuList(MenuList &list, int rows, const MenuInput &in, int shown) {
    const int step = menuRepeatStep(list.repeat, in.up, in.down);
    if (step == 0 || rows <= 0)
        return false;
    playSound(se.cursor, PLAY_BACK, 1);
    placeMenuCursor(list, (list.cursor + step + rows) % rows, rows, shown);
    return true;
}

void placeMenuCursor(MenuList &list, int row, int rows, int shown) {
    list.cursor = row < 0 || rows <= 0 ? 0 : (row >= rows ? rows - 1 : row);
    if (list.cursor < list.top)
        list.top = list.cursor;
    if (list.cursor >= list.top + shown)
        list.top = list.cursor - shown + 1;
}

void openMenuList(MenuList &list) { list = MenuList{}; }

void drawMenuBackdrop(const char *heading) {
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

void drawMenuRow(int x, int y, const char *text, bool lit) {
    drawText(x, y, text, lit ? makeColor(255, 255, 0) : makeColor(190, 190, 210), makeColor(0, 0, 0));
}

void drawMenuHint(const char *text) {
    setFontSize(16);
    drawText(40, 448, text, makeColor(200, 200, 220), makeColor(0, 0, 0));
    setFontSize(20);
}
