// The texts the game draws, in the player's language. Japanese is the game as it always was and
// lives in the code; English comes from the catalogue the asset generator writes to txt/en/, read
// once when English is first wanted.
#pragma once

enum TextId : int {
#define TEXT(id, key, japanese) id,
#include "assets/text_list.h"
#undef TEXT
    TEXT_COUNT
};

extern const char *const textKeys[TEXT_COUNT];
extern const char *const textJapanese[TEXT_COUNT];

constexpr const char *ENGLISH_CATALOGUE = "./txt/en/texts.txt";
constexpr const char *JAPANESE_FACE = "梅明朝S3";
constexpr const char *ENGLISH_FACE = "Linux Libertine O"; // Debian's fonts-linuxlibertine

// The string to draw for `id` in gameLanguage. Nothing is allocated, so play may call it every frame.
const char *text(TextId id);
// The same for a key outside the fixed list (conversation pages, track titles): `japanese` in
// Japanese, and in English the catalogue's text, or `japanese` again when the catalogue lacks it.
const char *localText(const char *key, const char *japanese);
// The English catalogue's text for `key`, or null.
const char *englishText(const char *key);

// Reads a catalogue of `key = value` lines (the value taken as written, leading spaces and all) in
// place of the one held; false, with a message on stderr, when the file cannot be read. Lines without
// " = " are reported and skipped. Keys of the fixed list the file lacks are reported; they show in
// Japanese.
bool loadEnglishCatalogue(const char *path);
// Loads the English catalogue the first time English is wanted (start-up or a change of language).
void prepareLanguage();
// The face the game draws its texts in for gameLanguage.
const char *languageFace();
