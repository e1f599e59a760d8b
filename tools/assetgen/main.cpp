// veskaria-assetgen --out DIR [--only pictures|sounds|music|texts|models] [--contact-sheet FILE.png]
//
// Writes every picture, sound effect, music track, scenery model and text the game loads into
// DIR/media, DIR/se, DIR/music, DIR/txt/musicroom and DIR/txt/en (the English texts), the same bytes
// on every run. A full run finishes by writing DIR/.assets-stamp, which the build watches; a partial
// run (--only) leaves the stamp alone so the build still makes the whole set.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "audio.h"
#include "english.h"
#include "paint.h"
#include "pictures.h"

namespace fs = std::filesystem;

namespace {

void usage() {
    std::fprintf(stderr, "usage: veskaria-assetgen --out DIR [--only pictures|sounds|music|texts|models]"
                         " [--contact-sheet FILE.png]\n");
}

bool makeDirs(const std::string &out) {
    for (const char *sub : {"media", "se", "music", "txt/musicroom", "txt/en/musicroom"}) {
        std::error_code ec;
        fs::create_directories(fs::path(out) / sub, ec);
        if (ec) {
            std::fprintf(stderr, "veskaria-assetgen: cannot create %s/%s: %s\n", out.c_str(), sub,
                         ec.message().c_str());
            return false;
        }
    }
    return true;
}

bool timed(const char *what, bool (*step)(const std::string &), const std::string &out) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = step(out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "veskaria-assetgen: %s %s in %.1f s\n", what, ok ? "done" : "FAILED", seconds);
    return ok;
}

bool pictures(const std::string &out) {
    setMediaDir(out + "/media");
    const int before = pictureFailures();
    generateBulletPictures();
    generateShotPictures();
    generateSpritePictures();
    generateEffectPictures();
    generateScreenPictures();
    generateSkyPictures();
    return pictureFailures() == before;
}

bool models(const std::string &out) {
    setMediaDir(out + "/media");
    return generateModels(out);
}

} // namespace

int main(int argc, char **argv) {
    std::string out, only, sheet;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--out") && hasValue) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--only") && hasValue) {
            only = argv[++i];
        } else if (!std::strcmp(argv[i], "--contact-sheet") && hasValue) {
            sheet = argv[++i];
        } else {
            usage();
            return 2;
        }
    }
    if (!only.empty() && only != "pictures" && only != "sounds" && only != "music" && only != "texts" &&
        only != "models") {
        std::fprintf(stderr, "veskaria-assetgen: unknown part \"%s\"\n", only.c_str());
        usage();
        return 2;
    }
    if (out.empty() && sheet.empty()) {
        usage();
        return 2;
    }
    std::string workDir = out;
    if (out.empty()) {
        // A contact sheet alone: draw the pictures into a scratch folder first.
        workDir = (fs::temp_directory_path() / "veskaria-assetgen-sheet").string();
        if (only.empty())
            only = "pictures";
    }
    if (!makeDirs(workDir))
        return 1;

    // The stamp goes first so that an interrupted run is never mistaken for a complete one.
    std::error_code ec;
    const fs::path stamp = fs::path(workDir) / ".assets-stamp";
    if (only.empty())
        fs::remove(stamp, ec);

    bool ok = true;
    auto wanted = [&](const char *part) { return only.empty() || only == part; };
    if (wanted("pictures"))
        ok = timed("pictures", pictures, workDir) && ok;
    if (wanted("pictures") && !out.empty())
        ok = timed("icons", generateIcons, workDir) && ok;
    if (wanted("models"))
        ok = timed("scenery models", models, workDir) && ok;
    if (wanted("sounds"))
        ok = timed("sound effects", generateSoundEffects, workDir) && ok;
    if (wanted("music"))
        ok = timed("music", generateMusic, workDir) && ok;
    if (wanted("texts"))
        ok = timed("music-room texts", generateMusicRoomTexts, workDir) && ok;
    if (wanted("texts"))
        ok = timed("English texts", writeEnglishTexts, workDir) && ok;

    if (!sheet.empty() && !writeContactSheet(workDir + "/media", sheet))
        ok = false;

    if (!ok) {
        std::fprintf(stderr, "veskaria-assetgen: some files could not be made; see above\n");
        return 1;
    }
    if (only.empty() && !out.empty()) {
        FILE *f = std::fopen(stamp.string().c_str(), "wb");
        if (!f || std::fputs("veskaria assets complete\n", f) < 0 || std::fclose(f) != 0) {
            std::fprintf(stderr, "veskaria-assetgen: cannot write %s\n", stamp.string().c_str());
            return 1;
        }
    }
    return 0;
}
