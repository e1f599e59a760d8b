// The language at start-up: the question before the window opens, and the face and catalogue that
// follow the language whenever it changes.
#include "core/language.h"
#include "app/game.h"
#include "assets/settings.h"
#include "assets/texts.h"
#include "platform/kit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace {
int faceLanguage = -1; // the language whose face was last set
} // namespace

void languageFromEnvironment() {
    const char *wanted = std::getenv("VESKARIA_LANGUAGE");
    if (!wanted || !*wanted)
        return;
    if (!std::strcmp(wanted, "en"))
        gameLanguage = LANG_EN;
    else if (!std::strcmp(wanted, "ja"))
        gameLanguage = LANG_JA;
    else
        std::fprintf(stderr, "veskaria: VESKARIA_LANGUAGE=%s is neither en nor ja; ignored\n", wanted);
}

bool desktopIsJapanese() {
    // The first of these that is set decides, as it does for every program's messages.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return !std::strncmp(value, "ja", 2);
    }
    return false;
}

bool firstStartOnForeignDesktop() {
    const char *wanted = std::getenv("VESKARIA_LANGUAGE");
    return access("settings.txt", F_OK) != 0 && !desktopIsJapanese() && !(wanted && *wanted);
}

void askLanguageOnFirstStart() {
    if (!firstStartOnForeignDesktop())
        return;
    // Asked in both languages, English first: the desktop is not Japanese.
    const int english = askYesNoWith("Which language would you like to play in?\nどの言語で遊びますか？",
                                     "Veskaria: Language / 言語", "English", "日本語", ENGLISH_FACE);
    playerSettings.language = english == 1 ? LANG_EN : LANG_JA;
    applySettings(playerSettings);
    saveSettings(playerSettings); // asked once: the file says so from now on (a failed write says why)
}

int askFullScreen() {
    if (gameLanguage == LANG_EN) {
        prepareLanguage();
        return askYesNoWith(text(TEXT_STARTUP_QUESTION), text(TEXT_STARTUP_TITLE), text(TEXT_STARTUP_YES),
                            text(TEXT_STARTUP_NO), ENGLISH_FACE);
    }
    // A player who has not chosen a language yet, on a desktop that is not Japanese, is asked in both.
    if (access("settings.txt", F_OK) != 0 && !desktopIsJapanese()) {
        loadEnglishCatalogue(ENGLISH_CATALOGUE);
        char question[256], title[128], yes[64], no[64];
        auto both = [](char *out, size_t size, TextId id, const char *between) {
            const char *english = englishText(textKeys[id]);
            std::snprintf(out, size, "%s%s%s", textJapanese[id], english ? between : "",
                          english ? english : "");
        };
        both(question, sizeof question, TEXT_STARTUP_QUESTION, "\n");
        both(title, sizeof title, TEXT_STARTUP_TITLE, " / ");
        both(yes, sizeof yes, TEXT_STARTUP_YES, " ");
        both(no, sizeof no, TEXT_STARTUP_NO, " ");
        return askYesNoWith(question, title, yes, no, ENGLISH_FACE);
    }
    return askYesNo(textJapanese[TEXT_STARTUP_QUESTION], textJapanese[TEXT_STARTUP_TITLE]);
}

void followLanguage() {
    if (gameLanguage == faceLanguage)
        return;
    prepareLanguage();
    setFontFace(languageFace(), 0);
    faceLanguage = gameLanguage;
}
