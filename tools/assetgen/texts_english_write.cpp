#include "english.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The game reads its texts as Shift-JIS, where the backslash and the tilde are other signs: plain
// printable ASCII without those two reads the same in both. No tabs either: the English face draws a
// tab as a missing letter's box (spaces line the tally up instead).
bool plain(const std::string &text) {
    for (unsigned char ch : text)
        if (ch < 0x20 || ch > 0x7E || ch == '\\' || ch == '~')
            return false;
    return true;
}

bool writeFile(const std::filesystem::path &path, const std::string &text) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "veskaria-assetgen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if ((std::fclose(f) != 0) || !ok) {
        std::fprintf(stderr, "veskaria-assetgen: failed writing %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

bool writeEnglishTexts(const std::string &outDir) {
    const std::filesystem::path dir = std::filesystem::path(outDir) / "txt" / "en";
    std::error_code ec;
    std::filesystem::create_directories(dir / "musicroom", ec);
    if (ec) {
        std::fprintf(stderr, "veskaria-assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::string catalogue =
        "# Veskaria's English texts: key = text, the text taken as written after \" = \".\r\n";
    for (const auto &[key, value] : englishCatalogue()) {
        if (!plain(value)) {
            std::fprintf(stderr, "veskaria-assetgen: English text %s is not plain ASCII: %s\n", key.c_str(),
                         value.c_str());
            return false;
        }
        catalogue += key + " = " + value + "\r\n";
    }
    if (!writeFile(dir / "texts.txt", catalogue))
        return false;
    for (size_t track = 0; track < englishNotes.size(); ++track) {
        std::string text;
        for (const char *line : englishNotes[track]) {
            if (!plain(line)) {
                std::fprintf(stderr, "veskaria-assetgen: English note of track %zu is not plain ASCII: %s\n",
                             track + 1, line);
                return false;
            }
            text += std::string(line) + "\r\n";
        }
        if (!writeFile(dir / "musicroom" / (std::to_string(track + 1) + ".txt"), text))
            return false;
    }
    return true;
}
