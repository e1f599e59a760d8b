// settings.txt: read by names, so people can edit it and later versions can add names; anything it
// does not know is carried over untouched, and a value it cannot use falls back to its default.
#include "assets/settings.h"

#include "assets/savefile.h"
#include "core/language.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
constexpr const char *settingsFile = "settings.txt";
// The first line the game writes; read back, it is neither a setting nor a line to keep. Its number
// is the file's version: a later game's file is read for what this one knows and never written over.
constexpr const char *heading = "# Veskaria settings 1: name = value, one a line";
constexpr const char *headingStart = "# Veskaria settings ";
constexpr int settingsVersion = 1;
// The game writes well under a kilobyte; a file far past that is not a settings file, and a line far
// past the longest key name is not a setting.
constexpr size_t settingsFileLimit = 64 * 1024;
constexpr size_t settingsLineLimit = 1024;
constexpr size_t echoLimit = 40; // of a bad value, in a message

std::string trimmed(const std::string &text) {
    size_t from = 0, to = text.size();
    while (from < to && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t' || text[to - 1] == '\r'))
        --to;
    return text.substr(from, to - from);
}

// 0..100 written as plain digits.
bool volumeOf(const std::string &value, int *out) {
    if (value.empty() || value.size() > 3)
        return false;
    int v = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > 100)
        return false;
    *out = v;
    return true;
}

void complain(std::string *messages, int lineNo, const std::string &name, const std::string &value,
              const char *expected, const std::string &fallback) {
    if (!messages)
        return;
    const std::string shown = value.size() > echoLimit ? value.substr(0, echoLimit) + "..." : value;
    *messages += "line " + std::to_string(lineNo) + ": " + name + " = '" + shown + "' is not " + expected +
                 "; using " + fallback + "\n";
}

// One known line; false when the name is not one of ours.
bool readSetting(const std::string &name, const std::string &value, int lineNo, Settings *out,
                 int keyLine[KEY_ACTION_COUNT], std::string *messages) {
    const Settings defaults;
    if (name == "music_volume" || name == "effects_volume") {
        int &into = name == "music_volume" ? out->musicVolume : out->effectsVolume;
        if (!volumeOf(value, &into)) {
            into = 100;
            complain(messages, lineNo, name, value, "a volume from 0 to 100", "100");
        }
        return true;
    }
    if (name == "language") {
        if (strcasecmp(value.c_str(), "ja") == 0) {
            out->language = LANG_JA;
        } else if (strcasecmp(value.c_str(), "en") == 0) {
            out->language = LANG_EN;
        } else {
            out->language = LANG_JA;
            complain(messages, lineNo, name, value, "ja or en", "ja");
        }
        return true;
    }
    if (name == "vsync") {
        const char *const modes[] = {"off", "on", "adaptive"}; // by VSYNC_OFF, VSYNC_ON, VSYNC_ADAPTIVE
        out->verticalSync = VSYNC_ON;
        for (int m = 0; m < 3; ++m)
            if (strcasecmp(value.c_str(), modes[m]) == 0)
                out->verticalSync = m;
        if (out->verticalSync == VSYNC_ON && strcasecmp(value.c_str(), "on") != 0)
            complain(messages, lineNo, name, value, "on, off or adaptive", "on");
        return true;
    }
    if (name == "frame_delay") {
        out->frameDelay = strcasecmp(value.c_str(), "off") == 0 ? 0 : 1;
        if (out->frameDelay == 1 && strcasecmp(value.c_str(), "auto") != 0)
            complain(messages, lineNo, name, value, "auto or off", "auto");
        return true;
    }
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        if (name != settingsKeyNames[a])
            continue;
        const int key = keyOfName(value.c_str());
        if (key > 0) {
            out->keys[a] = key;
            keyLine[a] = lineNo;
        } else {
            out->keys[a] = defaults.keys[a];
            complain(messages, lineNo, name, value, "a key's name", keyName(defaults.keys[a]));
        }
        return true;
    }
    return false;
}

// Two actions never share a key. The keys the file names are taken first, in the order of the names
// (up ... pause); an action whose key is taken already (its default taken by a line, or a later line
// naming the same key) moves to its own default key or else the first default key no action holds,
// with a line in `messages`: a hand-edited file never leaves two actions on one key.
void resolveSharedKeys(Settings *out, const int keyLine[KEY_ACTION_COUNT], std::string *messages) {
    int keys[KEY_ACTION_COUNT];
    bool placed[KEY_ACTION_COUNT] = {};
    auto taken = [&](int key) {
        for (int a = 0; a < KEY_ACTION_COUNT; ++a)
            if (placed[a] && keys[a] == key)
                return a;
        return -1;
    };
    // Given keys first, then defaults; a key already taken waits for the second round.
    for (const bool given : {true, false})
        for (int a = 0; a < KEY_ACTION_COUNT; ++a)
            if ((keyLine[a] > 0) == given && taken(out->keys[a]) < 0) {
                keys[a] = out->keys[a];
                placed[a] = true;
            }
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        if (placed[a])
            continue;
        int free = ACTION_KEYS[a];
        for (int d = 0; taken(free) >= 0 && d < KEY_ACTION_COUNT; ++d)
            free = ACTION_KEYS[d];
        const int holder = taken(out->keys[a]);
        const std::string key = keyName(out->keys[a]), action = settingsKeyNames[a];
        if (messages && keyLine[a] > 0)
            *messages += "line " + std::to_string(keyLine[a]) + ": " + action + " = " + key + " is " +
                         settingsKeyNames[holder] + "'s key already; " + action + " uses " + keyName(free) +
                         "\n";
        else if (messages)
            *messages += "line " + std::to_string(keyLine[holder]) + ": " + settingsKeyNames[holder] + " = " +
                         key + " is " + action + "'s default key; " + action + " uses " + keyName(free) +
                         "\n";
        keys[a] = free;
        placed[a] = true;
    }
    std::memcpy(out->keys, keys, sizeof keys);
}
} // namespace

const char *const settingsKeyNames[KEY_ACTION_COUNT] = {"key.up",    "key.down", "key.left",
                                                        "key.right", "key.shot", "key.strong",
                                                        "key.magic", "key.slow", "key.pause"};

bool operator==(const Settings &a, const Settings &b) {
    return a.musicVolume == b.musicVolume && a.effectsVolume == b.effectsVolume && a.language == b.language &&
           a.verticalSync == b.verticalSync && a.frameDelay == b.frameDelay &&
           std::memcmp(a.keys, b.keys, sizeof a.keys) == 0 && a.otherLines == b.otherLines;
}

void parseSettings(const char *text, size_t size, Settings *out, std::string *messages) {
    *out = Settings{};
    int keyLine[KEY_ACTION_COUNT] = {}; // the line that named each action's key, 0 for none
    size_t at = 0;
    // A byte-order mark, as some editors put at the head of a UTF-8 file, is not part of a name.
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        at = 3;
    for (int lineNo = 1; at < size; ++lineNo) {
        const char *end = static_cast<const char *>(std::memchr(text + at, '\n', size - at));
        const size_t length = end ? static_cast<size_t>(end - (text + at)) : size - at;
        const std::string line(text + at, length);
        at += length + 1;
        const std::string whole = trimmed(line);
        if (whole.empty() || whole == heading)
            continue;
        if (whole.size() > settingsLineLimit) {
            if (messages)
                *messages += "line " + std::to_string(lineNo) + ": longer than " +
                             std::to_string(settingsLineLimit) + " bytes, not read as a setting\n";
            out->otherLines += line + "\n";
            continue;
        }
        const size_t equals = whole.find('=');
        std::string name = equals == std::string::npos ? "" : trimmed(whole.substr(0, equals));
        for (char &c : name) // names are read in either case
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (whole[0] != '#' && equals != std::string::npos &&
            readSetting(name, trimmed(whole.substr(equals + 1)), lineNo, out, keyLine, messages))
            continue;
        out->otherLines += line + "\n"; // byte for byte, for whatever wrote it
    }
    resolveSharedKeys(out, keyLine, messages);
}

std::string settingsText(const Settings &s) {
    std::string text = std::string(heading) + "\n";
    text += "music_volume = " + std::to_string(s.musicVolume) + "\n";
    text += "effects_volume = " + std::to_string(s.effectsVolume) + "\n";
    text += std::string("language = ") + (s.language == LANG_EN ? "en" : "ja") + "\n";
    text += std::string("vsync = ") +
            (s.verticalSync == VSYNC_OFF ? "off" : (s.verticalSync == VSYNC_ADAPTIVE ? "adaptive" : "on")) +
            "\n";
    text += std::string("frame_delay = ") + (s.frameDelay ? "auto" : "off") + "\n";
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        const char *name = keyName(s.keys[a]);
        text += std::string(settingsKeyNames[a]) + " = " + (name ? name : keyName(ACTION_KEYS[a])) + "\n";
    }
    return text + s.otherLines;
}

Settings playerSettings;

void applySettings(const Settings &s) {
    setBusVolume(BUS_MUSIC, s.musicVolume);
    setBusVolume(BUS_EFFECTS, s.effectsVolume);
    setKeyBinding(s.keys);
    setVerticalSync(s.verticalSync);
    setFrameDelay(s.frameDelay);
    gameLanguage = s.language == LANG_EN ? LANG_EN : LANG_JA;
}

void loadSettings() {
    playerSettings = Settings{};
    std::string text;
    bool read = readSave(settingsFile, &text, settingsFileLimit) == SaveRead::Read;
    if (read && text.size() > settingsFileLimit) {
        holdSave(settingsFile, "larger than " + std::to_string(settingsFileLimit / 1024) + " KB");
        read = false;
    } else if (read) {
        std::string messages;
        parseSettings(text.data(), text.size(), &playerSettings, &messages);
        size_t from = 0;
        for (size_t nl; (nl = messages.find('\n', from)) != std::string::npos; from = nl + 1)
            std::fprintf(stderr, "veskaria: %s %s\n", settingsFile, messages.substr(from, nl - from).c_str());
        const size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        const size_t headingLength = std::strlen(headingStart);
        if (text.compare(bom, headingLength, headingStart) == 0 &&
            std::atoi(text.c_str() + bom + headingLength) > settingsVersion)
            holdSave(settingsFile, "written by a newer version of the game"); // what we know of it is used
        else if (!messages.empty())
            keepBeforeReplacing(settingsFile); // the file as it was, for whoever wrote those lines
    }
    if (!read)
        playerSettings.language = gameLanguage; // no file yet: keep the language the run started with
    applySettings(playerSettings);
}

int saveSettings(const Settings &s) {
    const std::string text = settingsText(s);
    return replaceFile(settingsFile, text.data(), text.size());
}

void bindKeyWithSwap(int keys[KEY_ACTION_COUNT], int action, int key) {
    if (action < 0 || action >= KEY_ACTION_COUNT)
        return;
    for (int a = 0; a < KEY_ACTION_COUNT; ++a)
        if (a != action && keys[a] == key)
            keys[a] = keys[action];
    keys[action] = key;
}

void resetSettingsGlobals() {
    playerSettings = Settings{};
    gameLanguage = LANG_JA;
}
