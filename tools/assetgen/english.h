// The English texts the generator writes to txt/en/ (a library of its own, so the tests can hold
// them against the game's keys).
#pragma once

#include <string>
#include <utility>
#include <vector>

struct EnglishText {
    const char *key, *text;
};
struct EnglishPage {
    int scene, page;
    const char *speaker;
    const char *line[3];
};

extern const EnglishText englishTexts[];
extern const int englishTextCount;
extern const EnglishPage englishPages[];
extern const int englishPageCount;
extern const std::vector<std::vector<const char *>> englishNotes; // [track - 1] = lines

// Every key and text of txt/en/texts.txt, in the order written: the fixed texts, then each page's
// speaker and lines as dialogue.S.P.speaker and dialogue.S.P.1 to .3.
std::vector<std::pair<std::string, std::string>> englishCatalogue();
// Writes txt/en/texts.txt and txt/en/musicroom/N.txt under outDir; false with a message on stderr
// when a text is not plain printable ASCII or a file cannot be written.
bool writeEnglishTexts(const std::string &outDir);
