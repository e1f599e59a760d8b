// The settings screen: the player's volumes, language and keys, saved to settings.txt.
#pragma once

extern int settingsReturnState; // the state the screen goes back to (the title unless entered elsewhere)
extern int settingsCursor;      // row 0..SETTINGS_ROWS - 1
extern int settingsWaiting;     // 1 while a key row waits for its new key

// Opens the screen over the current state, which it goes back to when left.
void enterSettingsScreen();
// One frame of the screen (game state STATE_SETTINGS): 0 while it stays, -1 on the frame it leaves.
int settingsScreenFrame();
void resetSettingsScreen();

enum SettingsRow : int {
    ROW_MUSIC,
    ROW_EFFECTS,
    ROW_LANGUAGE,
    ROW_FIRST_KEY, // one row per action, in KeyAction order
    ROW_DEFAULT_KEYS = ROW_FIRST_KEY + 9,
    ROW_SAVE_SETTINGS,
    SETTINGS_ROWS
};
