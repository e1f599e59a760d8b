// The byte-exact text-file reader both kits share. A handful of files can be open at once; handle
// 0 means "could not open", as the game's callers expect.
#include <cstdio>

#include "platform/assetpath.h"
#include "platform/kit.h"

namespace {
constexpr int MAX_FILES = 16;
FILE *files[MAX_FILES];

FILE *fileOf(int handle) {
    if (handle <= 0 || handle >= MAX_FILES)
        return nullptr;
    return files[handle];
}
} // namespace

int openTextFile(const char *name) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    for (int i = 1; i < MAX_FILES; ++i) {
        if (files[i] == nullptr) {
            files[i] = std::fopen(file, "rb");
            return files[i] ? i : 0;
        }
    }
    std::fprintf(stderr, "veskaria: too many text files open, cannot open %s\n", file);
    return 0;
}

void seekFile(int handle, long position) {
    if (FILE *f = fileOf(handle))
        std::fseek(f, position < 0 ? 0 : position, SEEK_SET);
}

long tellFile(int handle) {
    FILE *f = fileOf(handle);
    return f ? std::ftell(f) : -1;
}

int readLine(int handle, char *buffer, int size) {
    FILE *f = fileOf(handle);
    if (size > 0)
        buffer[0] = '\0';
    if (f == nullptr || size <= 0)
        return -1;
    int stored = 0;
    int c = std::fgetc(f);
    if (c == EOF)
        return -1;
    // The whole line is consumed even when it does not fit; what fits is kept.
    while (c != EOF && c != '\n') {
        if (stored < size - 1)
            buffer[stored++] = static_cast<char>(c);
        c = std::fgetc(f);
    }
    if (stored > 0 && buffer[stored - 1] == '\r')
        --stored;
    buffer[stored] = '\0';
    return stored;
}

int fileAtEnd(int handle) {
    FILE *f = fileOf(handle);
    if (f == nullptr)
        return 1;
    const int c = std::fgetc(f);
    if (c == EOF)
        return 1;
    std::ungetc(c, f);
    return 0;
}

void closeFile(int handle) {
    if (FILE *f = fileOf(handle)) {
        std::fclose(f);
        files[handle] = nullptr;
    }
}
