// The settings screen: music and effect volumes (heard as they change), the language, vertical sync,
// the frame delay and the keyboard key of each action. Save writes settings.txt; Esc leaves without
// saving whatever the keys are bound to, so a player can always back out of a binding gone wrong.
#include "app/settings_screen.h"

#include "app/game.h"
#include "app/menu_kit.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/settings.h"
#include "core/input.h"
#include "core/language.h"
#include "platform/kit.h"

#include <cstdio>
#include <cstring>

int settingsReturnState = STATE_TITLE;
int settingsCursor = 0;
int settingsWaiting = 0;

namespace {
MenuList rows;              // the cursor is settingsCursor, kept in step with it
MenuRepeat sideways;        // Left and Right on a value row
Settings draft;             // what the screen shows and Save writes
char physicalBefore[256]{}; // the keyboard on the previous frame, to see a key go down
int altAlone = 0;           // an Alt key held while waiting, bound when let go if no other key went down

enum : int {
    TEXT_TITLE,
    TEXT_MUSIC,
    TEXT_EFFECTS,
    TEXT_LANGUAGE,
    TEXT_VSYNC,
    TEXT_FRAME_DELAY,
    TEXT_DEFAULT_KEYS,
    TEXT_SAVE,
    TEXT_HELP_VOLUME,
    TEXT_HELP_LANGUAGE,
    TEXT_HELP_VSYNC,
    TEXT_HELP_FRAME_DELAY,
    TEXT_HELP_KEY,
    TEXT_HELP_WAITING,
    TEXT_HELP_DEFAULT_KEYS,
    TEXT_HELP_SAVE,
    TEXT_LEAVE,
    TEXT_COUNT
};
constexpr Words texts[TEXT_COUNT] = {
    {"設定", "Settings"},
    {"音楽の音量", "Music volume"},
    {"効果音の音量", "Effects volume"},
    {"言語 / Language", "Language / 言語"},
    {"垂直同期", "Vertical sync"},
    {"フレームディレイ", "Frame delay"},
    {"キーを初期設定に戻す", "Default keys"},
    {"保存して戻る", "Save and leave"},
    {"←→ 10ずつ変更します", "Left / Right: change by 10"},
    {"←→ 表示する言語を選びます", "Left / Right: choose the language"},
    {"←→ 画面の更新を待つか選びます", "Left / Right: wait for the display's refresh or not"},
    {"←→ 自動: キーを描画の直前に読みます", "Left / Right: auto reads the keys just before drawing"},
    {"%s（ショット）で決定し、新しいキーを押します", "%s (Shot), then press the new key"},
    {"新しいキーを押してください", "Press the new key"},
    {"上下左右 Z X C Shift ESC に戻します", "Back to the arrows, Z, X, C, Shift and Esc"},
    {"settings.txt に記録して戻ります", "Write settings.txt and leave"},
    {"ESC 保存せずに戻る", "Esc: leave without saving"},
};
constexpr Words vsyncNames[3] = {{"オフ", "Off"}, {"オン", "On"}, {"アダプティブ", "Adaptive"}};
constexpr Words frameDelayNames[2] = {{"オフ", "Off"}, {"自動", "Auto"}};
constexpr Words actionNames[KEY_ACTION_COUNT] = {
    {"上", "Up"},      {"下", "Down"},       {"左", "Left"},
    {"右", "Right"},   {"ショット", "Shot"}, {"強ショット", "Strong shot"},
    {"魔撃", "Magic"}, {"低速", "Slow"},     {"停止", "Pause"},
};

// Volumes move on a grid of 10, whatever value the file held.
int stepVolume(int volume, int direction) {
    const int stepped = direction > 0 ? volume / 10 * 10 + 10 : (volume + 9) / 10 * 10 - 10;
    return stepped < 0 ? 0 : (stepped > 100 ? 100 : stepped);
}

void leave() {
    // Unsaved changes go: what the player heard and saw while trying them is put back.
    applySettings(playerSettings);
    gameState = settingsReturnState;
    settingsCursor = 0;
    settingsWaiting = 0;
}

constexpr int KEY_LEFT_ALT = 56, KEY_RIGHT_ALT = 184;
bool isAlt(int k) { return k == KEY_LEFT_ALT || k == KEY_RIGHT_ALT; }

// The key to bind this frame, 0 for none: the first key that went down and can serve an action.
// An Alt key is bound only when it is let go with no other key pressed meanwhile, so Alt+Enter (the
// full-screen switch) binds nothing.
int newKeyDown(const char physical[256]) {
    for (int k = 1; k < 256; ++k) {
        if (!physical[k] || physicalBefore[k] || k == KEY_ESC || !keyName(k))
            continue;
        if (isAlt(k)) {
            altAlone = k;
            continue;
        }
        if (physical[KEY_LEFT_ALT] || physical[KEY_RIGHT_ALT]) {
            altAlone = 0; // a combination with Alt: the window's, not a binding
            continue;
        }
        return k;
    }
    if (altAlone && !physical[altAlone]) {
        const int k = altAlone;
        altAlone = 0;
        return k;
    }
    return 0;
}

void moveCursor(const MenuInput &in) {
    rows.cursor = settingsCursor;
    moveMenuList(rows, SETTINGS_ROWS, in, SETTINGS_ROWS);
    settingsCursor = rows.cursor;
}

// Left and right on the volume, language and presenting rows; the change is heard (and seen) at once.
void changeValue(const MenuInput &in) {
    const int direction = menuRepeatStep(sideways, in.left, in.right);
    if (direction == 0 || settingsCursor > ROW_FRAME_DELAY)
        return;
    if (settingsCursor == ROW_MUSIC) {
        draft.musicVolume = stepVolume(draft.musicVolume, direction);
    } else if (settingsCursor == ROW_EFFECTS) {
        draft.effectsVolume = stepVolume(draft.effectsVolume, direction);
    } else if (settingsCursor == ROW_LANGUAGE) {
        draft.language = draft.language == LANG_EN ? LANG_JA : LANG_EN;
    } else if (settingsCursor == ROW_VSYNC) {
        draft.verticalSync = (draft.verticalSync + 3 + direction) % 3;
    } else {
        draft.frameDelay = 1 - draft.frameDelay;
    }
    setVerticalSync(draft.verticalSync);
    setFrameDelay(draft.frameDelay);
    setBusVolume(BUS_MUSIC, draft.musicVolume);
    setBusVolume(BUS_EFFECTS, draft.effectsVolume);
    gameLanguage = draft.language;
    if (settingsCursor == ROW_EFFECTS)
        playSound(se.pickup, PLAY_BACK);
}

void confirm() {
    if (settingsCursor >= ROW_FIRST_KEY && settingsCursor < ROW_DEFAULT_KEYS) {
        settingsWaiting = 1;
    } else if (settingsCursor == ROW_DEFAULT_KEYS) {
        std::memcpy(draft.keys, ACTION_KEYS, sizeof draft.keys);
    } else if (settingsCursor == ROW_SAVE_SETTINGS) {
        playerSettings = draft;
        saveSettings(playerSettings); // a failed write keeps the old file and says so on stderr
        leave();
        return;
    } else {
        return;
    }
    playSound(se.confirm, PLAY_BACK);
}

void drawValue(int row, int y, unsigned colour) {
    if (row == ROW_MUSIC || row == ROW_EFFECTS) {
        const int volume = row == ROW_MUSIC ? draft.musicVolume : draft.effectsVolume;
        drawTextFormatted(330, y, colour, "%3d", volume);
        for (int cell = 0; cell < 10; ++cell)
            drawRect(390 + 16 * cell, y + 4, 402 + 16 * cell, y + 18, colour, cell < (volume + 5) / 10);
    } else if (row == ROW_LANGUAGE) {
        drawText(330, y, draft.language == LANG_EN ? "English" : "日本語", colour);
    } else if (row == ROW_VSYNC) {
        drawText(330, y,
                 say(vsyncNames[draft.verticalSync == VSYNC_OFF || draft.verticalSync == VSYNC_ADAPTIVE
                                    ? draft.verticalSync
                                    : VSYNC_ON]),
                 colour);
    } else if (row == ROW_FRAME_DELAY) {
        drawText(330, y, say(frameDelayNames[draft.frameDelay ? 1 : 0]), colour);
    } else if (row >= ROW_FIRST_KEY && row < ROW_DEFAULT_KEYS) {
        const bool waiting = settingsWaiting && row == settingsCursor;
        drawText(330, y, waiting ? "…" : keyName(draft.keys[row - ROW_FIRST_KEY]), colour);
    }
}

const char *rowLabel(int row) {
    switch (row) {
    case ROW_MUSIC:
        return say(texts[TEXT_MUSIC]);
    case ROW_EFFECTS:
        return say(texts[TEXT_EFFECTS]);
    case ROW_LANGUAGE:
        return say(texts[TEXT_LANGUAGE]);
    case ROW_VSYNC:
        return say(texts[TEXT_VSYNC]);
    case ROW_FRAME_DELAY:
        return say(texts[TEXT_FRAME_DELAY]);
    case ROW_DEFAULT_KEYS:
        return say(texts[TEXT_DEFAULT_KEYS]);
    case ROW_SAVE_SETTINGS:
        return say(texts[TEXT_SAVE]);
    default:
        return say(actionNames[row - ROW_FIRST_KEY]);
    }
}

const Words &helpFor(int row) {
    if (row <= ROW_EFFECTS)
        return texts[TEXT_HELP_VOLUME];
    if (row == ROW_LANGUAGE)
        return texts[TEXT_HELP_LANGUAGE];
    if (row == ROW_VSYNC)
        return texts[TEXT_HELP_VSYNC];
    if (row == ROW_FRAME_DELAY)
        return texts[TEXT_HELP_FRAME_DELAY];
    if (row == ROW_DEFAULT_KEYS)
        return texts[TEXT_HELP_DEFAULT_KEYS];
    if (row == ROW_SAVE_SETTINGS)
        return texts[TEXT_HELP_SAVE];
    return texts[settingsWaiting ? TEXT_HELP_WAITING : TEXT_HELP_KEY];
}

void drawScreen() {
    const unsigned white = makeColor(255, 255, 255);
    const unsigned frame = makeColor(200, 170, 110);
    drawRect(0, 0, 640, 480, makeColor(14, 12, 36), 1);
    setFontSize(28);
    drawText(40, 18, say(texts[TEXT_TITLE]), white);
    setFontSize(20);
    drawRect(40, 60, 600, 388, frame, 0);
    drawRect(20, 396, 620, 474, frame, 0);
    for (int row = 0; row < SETTINGS_ROWS; ++row) {
        const int y = 64 + 20 * row;
        if (row != settingsCursor)
            setBlend(BLEND_ADD, 155);
        drawText(70, y, rowLabel(row), white);
        drawValue(row, y, white);
        setBlend(BLEND_NONE, 0);
    }
    drawText(40, 64 + 20 * settingsCursor, "▶", white);
    char help[160];
    std::snprintf(help, sizeof help, say(helpFor(settingsCursor)), keyName(draft.keys[ACTION_SHOT]));
    drawText(36, 404, help, white);
    drawText(36, 446, say(texts[TEXT_LEAVE]), white);
}
} // namespace

void enterSettingsScreen() {
    if (gameState != STATE_SETTINGS)
        settingsReturnState = gameState;
    gameState = STATE_SETTINGS;
    draft = playerSettings;
    settingsCursor = 0;
    settingsWaiting = 0;
    openMenuList(rows);
    sideways = MenuRepeat{};
    altAlone = 0;
    // Keys already down as the screen opens (the one that opened it) are not new keys.
    readPhysicalKeys(physicalBefore);
    menuKeysOpen(draft.keys);
}

int settingsScreenFrame() {
    pollInput();
    char physical[256];
    readPhysicalKeys(physical);
    // Read through the keys the screen shows: after "Default keys" the shot is Z again at once.
    const MenuInput in = readMenuInput(draft.keys);
    const bool escPressed = physical[KEY_ESC] && !physicalBefore[KEY_ESC];
    const bool padConnected = padCount() >= 1;
    if (escPressed || (!settingsWaiting && padConnected && padPressed(padStop) == 1)) {
        leave();
    } else if (settingsWaiting) {
        if (const int key = newKeyDown(physical)) {
            bindKeyWithSwap(draft.keys, settingsCursor - ROW_FIRST_KEY, key);
            settingsWaiting = 0;
            playSound(se.confirm, PLAY_BACK);
            menuKeysOpen(draft.keys); // the key just bound, still down, is no confirm
        }
    } else {
        moveCursor(in);
        changeValue(in);
        if (in.confirm)
            confirm();
    }
    std::memcpy(physicalBefore, physical, sizeof physicalBefore);
    if (gameState != STATE_SETTINGS)
        return -1;
    drawScreen();
    return 0;
}

void resetSettingsScreen() {
    settingsReturnState = STATE_TITLE;
    settingsCursor = 0;
    settingsWaiting = 0;
    rows = MenuList{};
    sideways = MenuRepeat{};
    altAlone = 0;
    draft = Settings{};
    std::memset(physicalBefore, 0, sizeof physicalBefore);
}
