// The settings screen: the player's volumes, language and keys, saved to settings.txt.
#pragma once

#include "platform/kit.h"

extern int settingsReturnState; // the state the screen goes back to (the title unless entered elsewhere)
extern int settingsCursor;      // row 0..SETTINGS_ROWS - 1
extern int settingsWaiting;     // 1 while a key row waits for its new key

// Opens the screen over the current state, which it goes back to when left.
void enterSettingsScreen();
// One frame of the screen (game state STATE_SETTINGS): 0 while it stays, -1 on the frame it leaves.
int settingsScreenFrame();
void resetSettingsScreen();

// Rows: the two volumes, the language, vertical sync, the frame delay, one row per action (in
// KeyAction order), then two buttons.
constexpr int ROW_MUSIC = 0, ROW_EFFECTS = 1, ROW_LANGUAGE = 2, ROW_VSYNC = 3, ROW_FRAME_DELAY = 4,
              ROW_FIRST_KEY = 5;
constexpr int ROW_DEFAULT_KEYS = ROW_FIRST_KEY + KEY_ACTION_COUNT, ROW_SAVE_SETTINGS = ROW_DEFAULT_KEYS + 1;
constexpr int SETTINGS_ROWS = ROW_SAVE_SETTINGS + 1;
