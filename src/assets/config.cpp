// config.txt: a hand-editable Shift-JIS text that the game reads back by fixed byte offsets, so
// its exact layout is the format.
#include "assets/config.h"

#include "assets/savefile.h"
#include "platform/kit.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {
constexpr const char *configFile = "config.txt";
constexpr int defaultLives = 2;
constexpr int defaultButtons[5] = {4, 5, 6, 9, 13};
constexpr int padBits = 28; // the joypad hold counters

// Fixed text of the file, in Shift-JIS.
constexpr const char *rule = "----------------------------------------";
// five ideographic spaces, then "Veskariaコンフィグ"
constexpr const char *heading =
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40Veskaria\x83\x52\x83\x93\x83\x74\x83\x42\x83\x4f";
// "自機の初期残機数 (0<life<=5)"
constexpr const char *livesLabel =
    "\x8e\xa9\x8b\x40\x82\xcc\x8f\x89\x8a\xfa\x8e\x63\x8b\x40\x90\x94 (0<life<=5)";
// "パッド設定"
constexpr const char *padLabel = "\x83\x70\x83\x62\x83\x68\x90\xdd\x92\xe8";

// The decimal reading of a value: leading blanks skipped, stops at the first non-digit, no digits
// give 0. Absurdly long numbers saturate instead of overflowing.
int decimalValue(const char *text) {
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 1000000000L)
            value = 1000000000L;
    }
    return static_cast<int>(value);
}
} // namespace

int padShot = 4, padStrong = 5, padMagic = 6, padSlow = 9, padStop = 13;

namespace {
// The file's whole text for these values; empty when it does not fit.
std::string configText(int lives, int shot, int strong, int magic, int slow, int stop) {
    char text[512];
    const int length =
        std::snprintf(text, sizeof text,
                      "%s\r\n%s\r\n%s\r\n\r\n%s\r\nlife = %d\r\n%s\r\nZ BUTTON = %d\r\n"
                      "X BUTTON = %d\r\nC BUTTON = %d\r\nSHIFT BUTTON = %d\r\nESC BUTTON = %d\r\n",
                      rule, heading, rule, livesLabel, lives, padLabel, shot, strong, magic, slow, stop);
    if (length < 0 || length >= static_cast<int>(sizeof text))
        return "";
    return std::string(text, static_cast<size_t>(length));
}
} // namespace

namespace {
// The values of a configuration save that failed (or was not allowed): the file no longer says what
// the player chose, so the reader answers with these until a save succeeds.
bool unsaved = false;
int unsavedLives = 2;
int unsavedButtons[5];
} // namespace

int writeConfig(int lives, int shot, int strong, int magic, int slow, int stop) {
    const std::string text = configText(lives, shot, strong, magic, slow, stop);
    if (text.empty())
        return -1;
    const int result = replaceFile(configFile, text.data(), text.size());
    unsaved = result != 0;
    if (unsaved) {
        unsavedLives = lives;
        const int buttons[5] = {shot, strong, magic, slow, stop};
        for (int i = 0; i < 5; ++i)
            unsavedButtons[i] = buttons[i];
    }
    return result;
}

void resetConfigGlobals() { unsaved = false; }

int configExists() { return saveThere(configFile); }

int createDefaultConfig() {
    return writeConfig(defaultLives, defaultButtons[0], defaultButtons[1], defaultButtons[2],
                       defaultButtons[3], defaultButtons[4]);
}

void useDefaultConfig(int *lives) {
    *lives = defaultLives;
    padShot = defaultButtons[0];
    padStrong = defaultButtons[1];
    padMagic = defaultButtons[2];
    padSlow = defaultButtons[3];
    padStop = defaultButtons[4];
}

namespace {
bool held = false;
int heldLives = 2;
int heldButtons[5];
} // namespace

void holdConfig(int lives, const int buttons[5]) {
    held = true;
    heldLives = lives;
    for (int i = 0; i < 5; ++i)
        heldButtons[i] = buttons[i];
}

void releaseConfig() { held = false; }

namespace {
// Lives and buttons from an open config.txt by their fixed offsets. What does not read back as a
// usable value takes its default and, when `problems` is given, is named there.
void readConfigFile(int file, int *lives, std::string *problems) {
    char line[64];
    seekFile(file, 153);
    const int livesRead = readLine(file, line, sizeof line);
    int value = livesRead < 0 ? 0 : decimalValue(line);
    *lives = (value < 1 || value > 5) ? defaultLives : value;
    if (problems && *lives != value)
        *problems += livesRead < 0 ? "no lives; " : "lives not 1 to 5; ";

    // Each skip counts from the start of a line, so values of any width read back.
    static constexpr int skips[5] = {23, 10, 10, 14, 12};
    static constexpr const char *names[5] = {"Z", "X", "C", "SHIFT", "ESC"};
    int *const buttons[5] = {&padShot, &padStrong, &padMagic, &padSlow, &padStop};
    for (int i = 0; i < 5; ++i) {
        const long position = tellFile(file);
        int button = defaultButtons[i];
        bool usable = false;
        if (position >= 0) {
            seekFile(file, position + skips[i]);
            // Past the end there is nothing to take; keep the default there, and for any number the
            // hold counters cannot index.
            if (readLine(file, line, sizeof line) >= 0) {
                value = decimalValue(line);
                if (value >= 0 && value < padBits) {
                    button = value;
                    usable = true;
                }
            }
        }
        if (problems && !usable)
            *problems += std::string("no usable ") + names[i] + " button; ";
        *buttons[i] = button;
    }
}

// Something other than a plain file in config.txt's place is never opened: a pipe would hang.
bool configReadable() {
    if (saveHeld(configFile))
        return false;
    struct stat st;
    return ::stat(configFile, &st) != 0 || S_ISREG(st.st_mode);
}
} // namespace

void readConfig(int *lives) {
    if (held || unsaved) {
        *lives = held ? heldLives : unsavedLives;
        int *const buttons[5] = {&padShot, &padStrong, &padMagic, &padSlow, &padStop};
        for (int i = 0; i < 5; ++i)
            *buttons[i] = held ? heldButtons[i] : unsavedButtons[i];
        return;
    }
    const int file = configReadable() ? openTextFile(configFile) : 0;
    if (file == 0) {
        // Gone since start-up: play on with the defaults rather than stale or garbage values.
        useDefaultConfig(lives);
        return;
    }
    readConfigFile(file, lives, nullptr);
    closeFile(file);
}

void checkConfig() {
    std::string bytes;
    if (readSave(configFile, &bytes, 4096) != SaveRead::Read)
        return; // missing, or left alone with a message
    const int file = openTextFile(configFile);
    if (file == 0)
        return;
    const int buttonsBefore[5] = {padShot, padStrong, padMagic, padSlow, padStop};
    int lives = 0;
    std::string problems;
    readConfigFile(file, &lives, &problems);
    closeFile(file);
    // Values that read back but sit in a text this game does not write (lines added or moved) would
    // be lost to the configuration screen's save: that is damage too.
    if (problems.empty() && bytes != configText(lives, padShot, padStrong, padMagic, padSlow, padStop))
        problems = "its text is not laid out as the game writes it; ";
    padShot = buttonsBefore[0], padStrong = buttonsBefore[1], padMagic = buttonsBefore[2];
    padSlow = buttonsBefore[3], padStop = buttonsBefore[4];
    if (problems.empty())
        return;
    problems.resize(problems.size() - 2);
    std::fprintf(stderr,
                 "veskaria: %s is damaged (%s); the defaults stand in for those, and the file is kept under "
                 "another name "
                 "before the configuration screen saves\n",
                 configFile, problems.c_str());
    keepBeforeReplacing(configFile);
}
