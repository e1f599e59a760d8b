/*
 * Resolves file names against the current folder, then against one asset folder held in a static
 * buffer, so setAssetFolder affects only later assetPath calls.
 */
#include "platform/assetpath.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {
char folder[4096] = "";
}

void setAssetFolder(const char *f) { std::snprintf(folder, sizeof folder, "%s", f ? f : ""); }

const char *assetFolder() { return folder; }

const char *assetPath(const char *file, char *out, int size) {
    if (size <= 0)
        return out;
    struct stat st;
    const bool relative = file != nullptr && file[0] != '/';
    // An existing file in the current folder wins over the asset folder's copy.
    if (!relative || folder[0] == '\0' || stat(file, &st) == 0) {
        std::snprintf(out, static_cast<size_t>(size), "%s", file ? file : "");
        return out;
    }
    // Dropping the prefix makes "./se/a" under "/game" come out as "/game/se/a".
    const char *name = std::strncmp(file, "./", 2) == 0 ? file + 2 : file;
    const int n = std::snprintf(out, static_cast<size_t>(size), "%s/%s", folder, name);
    if (n < 0 || n >= size) // too long to resolve: leave it as it was, so it fails as missing
        std::snprintf(out, static_cast<size_t>(size), "%s", file);
    return out;
}
