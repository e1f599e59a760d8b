// The game's program: its command line, and where it finds its assets and keeps the player's files.
#include "app/game.h"
#include "app/replay_play.h"
#include "assets/replayfile.h"
#include "platform/assetpath.h"
#include "platform/kit.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VESKARIA_VERSION
#define VESKARIA_VERSION "dev"
#endif

namespace {
void usage(FILE *to) {
    std::fprintf(to, "usage: veskaria [--windowed | --fullscreen] [--replay FILE] [--help] [--version]\n"
                     "  --windowed     start in a window without asking\n"
                     "  --fullscreen   start in full screen without asking\n"
                     "  --replay FILE  watch a recorded game (the keys are shown on screen)\n"
                     "  --help         show this and exit\n"
                     "  --version      show the version and exit\n"
                     "Alt+Enter switches between window and full screen while playing.\n"
                     "Every game is kept in replays/ in the game's folder, the last as last.vkr: under\n"
                     "its own name for good when it met a boss, set a high score or reached an ending,\n"
                     "else among the 20 latest (S on the game's replay list keeps one for good).\n");
}

bool isFolder(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates a folder and the ones above it, as mkdir -p does.
bool makeFolders(const std::string &path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return isFolder(path);
}

std::string programFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "";
    buffer[n] = '\0';
    std::string path = buffer;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The player's own folder for config.txt, system.dat and screenshots: $XDG_DATA_HOME/veskaria,
// by default ~/.local/share/veskaria. Without $HOME (a bare environment: cron, env -i, some
// service managers) the home folder is the account's own, as the password database has it.
std::string saveFolder() {
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/veskaria";
    const char *home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const struct passwd *account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    if (!home || home[0] != '/')
        return "";
    return std::string(home) + "/.local/share/veskaria";
}

// Run from a folder that holds the assets (the development layout), the game keeps its files
// there. Otherwise the assets are looked for beside the program: installed under the games layout
// (<prefix>/games/veskaria with <prefix>/share/games/veskaria), or the build folder of a checkout
// (build/veskaria with game/). Installed, the player's files go to their own folder.
bool holdsAssets(const std::string &folder) {
    return isFolder(folder + "/media") && isFolder(folder + "/se") && isFolder(folder + "/music");
}

bool chooseFolders() {
    if (holdsAssets("."))
        return true;
    const std::string bin = programFolder();
    const std::string checkout = bin + "/../game";
    if (!bin.empty() && holdsAssets(checkout)) {
        if (chdir(checkout.c_str()) == 0)
            return true;
    }
    const std::string installed = bin + "/../share/games/veskaria";
    if (bin.empty() || !holdsAssets(installed)) {
        std::fprintf(stderr,
                     "veskaria: cannot find the game's assets (media/, se/, music/, txt/) here or in %s\n",
                     installed.c_str());
        return false;
    }
    char real[PATH_MAX];
    setAssetFolder(realpath(installed.c_str(), real) ? real : installed.c_str());
    const std::string saves = saveFolder();
    if (saves.empty()) {
        std::fprintf(stderr, "veskaria: no home folder for the game's files: set HOME (or XDG_DATA_HOME)\n");
        return false;
    }
    if (!makeFolders(saves) || chdir(saves.c_str()) != 0) {
        std::fprintf(stderr, "veskaria: cannot use %s for the game's files: %s\n", saves.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv) {
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0) {
            options.askFullScreen = 0;
            options.windowed = 1;
        } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
            options.askFullScreen = 0;
            options.windowed = 0;
        } else if (std::strcmp(argv[i], "--replay") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "veskaria: --replay needs the replay file to play\n");
                return 2;
            }
            options.replayPath = argv[++i];
            options.askFullScreen = 0;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("veskaria %s\n", VESKARIA_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "veskaria: unknown option '%s'\n", argv[i]);
            usage(stderr);
            return 2;
        }
    }
    // The replay is checked before any window opens: a file that cannot be played says so at once.
    std::string replayPath;
    if (options.replayPath) {
        char real[PATH_MAX];
        replayPath = realpath(options.replayPath, real) ? real : options.replayPath;
        options.replayPath = replayPath.c_str();
        ReplayData data;
        std::string error;
        if (!loadReplay(options.replayPath, &data, &error, ReplayRead::CHECK)) {
            std::fprintf(stderr, "veskaria: %s: %s\n", options.replayPath, error.c_str());
            return 2;
        }
    }
    if (!chooseFolders())
        return 1;
    // For looking at the settings screen straight away (its usual way in is the extras screen).
    if (const char *screen = std::getenv("VESKARIA_SCREEN"); screen && std::strcmp(screen, "settings") == 0)
        options.startOnSettings = 1;
    options.replayFolder = "replays";
    // Two games are never the same; a replay keeps the generator's state at its start.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    seedRandom(static_cast<uint32_t>(now.tv_sec) ^ static_cast<uint32_t>(now.tv_nsec) ^
               (static_cast<uint32_t>(getpid()) << 16));
    const int result = gameMain(options);
    return result == 0 ? 0 : (result == 2 ? 2 : 1);
}
