/*
 * Sorts recordings into kept and recent purely by the ending of their file names, so moving one
 * between the two is a rename and no separate index has to stay in step. Pruning lists a folder,
 * splits the recent names into games and take-overs, and deletes the lowest-sorting names of each
 * group past the limit.
 */
#include "app/replay_keeping.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr const char RECENT[] = ".recent.vkr";
constexpr size_t RECENT_LENGTH = sizeof RECENT - 1;
constexpr const char TAKE_OVER_MARK[] = "_takeover-"; // in the name of every take-over recorded
} // namespace

bool isRecentReplay(const std::string &name) {
    // The strict comparison demands at least one character before the ending, so a file called
    // just ".recent.vkr" is not counted and never pruned.
    return name.size() > RECENT_LENGTH &&
           name.compare(name.size() - RECENT_LENGTH, RECENT_LENGTH, RECENT) == 0;
}

std::string replayFileName(const std::string &stem, bool recent) { return stem + (recent ? RECENT : ".vkr"); }

void pruneRecentReplays(const std::string &folder) {
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> recent[2]; // games, take-overs
    while (const dirent *e = readdir(dir))
        if (isRecentReplay(e->d_name))
            recent[std::strstr(e->d_name, TAKE_OVER_MARK) ? 1 : 0].emplace_back(e->d_name);
    closedir(dir);
    for (std::vector<std::string> &names : recent) {
        if (names.size() <= static_cast<size_t>(RECENT_REPLAYS))
            continue;
        // Deletion starts at the front of the sorted list and stops with RECENT_REPLAYS names
        // left: of 23 names, indices 0 to 2 go, since 3 + 20 is no longer below 23.
        std::sort(names.begin(), names.end());
        for (size_t i = 0; i + RECENT_REPLAYS < names.size(); ++i) {
            const std::string path = folder + "/" + names[i];
            if (std::remove(path.c_str()) != 0)
                std::fprintf(stderr, "veskaria: cannot remove the old recording %s: %s\n", path.c_str(),
                             std::strerror(errno));
        }
    }
}

std::string toggleReplayKept(const std::string &path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const size_t dot = name.size() >= 4 && name.compare(name.size() - 4, 4, ".vkr") == 0 ? name.size() - 4
                                                                                         : std::string::npos;
    if (dot == std::string::npos)
        return "";
    const bool recent = isRecentReplay(name);
    // The longer ending has to come off whole: "a.recent.vkr" gives stem "a" and becomes "a.vkr",
    // while cutting only ".vkr" would leave "a.recent".
    const std::string stem = recent ? name.substr(0, name.size() - RECENT_LENGTH) : name.substr(0, dot);
    const std::string target = dir + replayFileName(stem, !recent);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "veskaria: cannot rename %s to %s: %s\n", path.c_str(), target.c_str(),
                     std::strerror(errno));
        return "";
    }
    return target;
}
