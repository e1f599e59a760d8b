/*
 * Looks up the game's strings by id or by key, in Japanese or from an English table filled from a
 * file. An id indexes two parallel arrays for its key and Japanese text; in English the key is
 * then searched for in the sorted table, and a miss falls back to the Japanese. The table stays
 * empty until prepareLanguage or a direct load fills it, so until then English also shows
 * Japanese.
 */
#include "assets/texts.h"
#include "core/language.h"
#include "platform/kit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Both arrays and TextId expand the same list, so one index fits all three.
const char *const textKeys[TEXT_COUNT] = {
#define TEXT(id, key, japanese) key,
#include "assets/text_list.h"
#undef TEXT
};
const char *const textJapanese[TEXT_COUNT] = {
#define TEXT(id, key, japanese) japanese,
#include "assets/text_list.h"
#undef TEXT
};

namespace {

// Sorted by key, so a lookup during play is a binary search with no allocation.
std::vector<std::pair<std::string, std::string>> english;
bool englishTried = false;

bool keyBefore(const std::pair<std::string, std::string> &entry, const char *key) {
    return entry.first.compare(key) < 0;
}

} // namespace

const char *englishText(const char *key) {
    auto it = std::lower_bound(english.begin(), english.end(), key, keyBefore);
    if (it == english.end() || it->first.compare(key) != 0)
        return nullptr;
    // Points into the table, so it is valid only until the next catalogue load.
    return it->second.c_str();
}

const char *localText(const char *key, const char *japanese) {
    if (gameLanguage != LANG_EN)
        return japanese;
    const char *found = englishText(key);
    return found ? found : japanese;
}

const char *text(TextId id) {
    if (id < 0 || id >= TEXT_COUNT)
        return "";
    return localText(textKeys[id], textJapanese[id]);
}

bool loadEnglishCatalogue(const char *path) {
    // Emptied before the open, so a failed load leaves no old English behind.
    english.clear();
    const int file = openTextFile(path);
    if (file == 0) {
        std::fprintf(stderr, "veskaria: cannot read the English texts %s; showing Japanese\n", path);
        return false;
    }
    char line[1024];
    for (int number = 1; !fileAtEnd(file); ++number) {
        if (readLine(file, line, sizeof line) < 0)
            break;
        if (line[0] == 0 || line[0] == '#')
            continue;
        // The first separator splits the line: "a = b = c" gives key "a" and text "b = c".
        const char *equals = std::strstr(line, " = ");
        if (!equals || equals == line) {
            std::fprintf(stderr, "veskaria: %s line %d is not \"key = text\"; skipped\n", path, number);
            continue;
        }
        english.emplace_back(std::string(line, size_t(equals - line)), std::string(equals + 3));
    }
    closeFile(file);
    // A key given twice keeps its first text.
    std::stable_sort(english.begin(), english.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    english.erase(std::unique(english.begin(), english.end(),
                              [](const auto &a, const auto &b) { return a.first == b.first; }),
                  english.end());
    // Needs the sort above, as englishText searches by halves.
    for (const char *key : textKeys)
        if (!englishText(key))
            std::fprintf(stderr, "veskaria: %s has no \"%s\"; it shows in Japanese\n", path, key);
    return true;
}

void prepareLanguage() {
    if (gameLanguage != LANG_EN || englishTried)
        return;
    // Set before loading, so a failed read is not tried again.
    englishTried = true;
    loadEnglishCatalogue(ENGLISH_CATALOGUE);
}

const char *languageFace() { return gameLanguage == LANG_EN ? ENGLISH_FACE : JAPANESE_FACE; }
