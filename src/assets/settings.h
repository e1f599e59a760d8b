// settings.txt: the player's own volumes, language and keys, one "name = value" a line, beside
// config.txt. A missing file means the defaults, which are the game as it always was.
#pragma once

#include "platform/kit.h"

#include <string>

struct Settings {
    int musicVolume = 100; // 0..100
    int effectsVolume = 100;
    int language = 0;            // Language (core/language.h)
    int verticalSync = VSYNC_ON; // VSYNC_OFF, VSYNC_ON or VSYNC_ADAPTIVE
    int frameDelay = 1;          // 1 automatic, 0 off
    int keys[KEY_ACTION_COUNT] = {KEY_UP, KEY_DOWN, KEY_LEFT,   KEY_RIGHT, KEY_Z,
                                  KEY_X,  KEY_C,    KEY_LSHIFT, KEY_ESC};
    std::string otherLines; // lines the game does not know, each ending in '\n', written back as read
};
bool operator==(const Settings &a, const Settings &b);

// The file's name for each action's key: key.up ... key.pause.
extern const char *const settingsKeyNames[KEY_ACTION_COUNT];

// Reads the text of a settings file. A known name with a bad value keeps the default and adds one
// line naming the file's line to `messages`; any other line is kept in otherLines.
void parseSettings(const char *text, size_t size, Settings *out, std::string *messages);
std::string settingsText(const Settings &settings);

// The settings in force.
extern Settings playerSettings;
// Reads settings.txt into playerSettings (its complaints on stderr) and puts them in force.
void loadSettings();
// Puts `settings` in force: the kit's volume buses and key binding, and the language.
void applySettings(const Settings &settings);
// Writes `settings` to settings.txt (replacing it whole); 0 on success, else a message on stderr.
int saveSettings(const Settings &settings);
// Gives `action` the key `key`; an action that held the key takes the one `action` had, so two
// actions never share a key.
void bindKeyWithSwap(int keys[KEY_ACTION_COUNT], int action, int key);

void resetSettingsGlobals();
