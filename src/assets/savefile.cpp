#include "assets/savefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

int replaceFile(const char *path, const char *bytes, size_t size) {
    const std::string temporary = std::string(path) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::fprintf(stderr, "veskaria: cannot write %s: %s\n", temporary.c_str(), std::strerror(errno));
            return -1;
        }
        out.write(bytes, static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            std::fprintf(stderr, "veskaria: cannot write %s; %s is kept as it was\n", temporary.c_str(),
                         path);
            std::remove(temporary.c_str());
            return -1;
        }
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        std::fprintf(stderr, "veskaria: cannot replace %s: %s\n", path, std::strerror(errno));
        std::remove(temporary.c_str());
        return -1;
    }
    return 0;
}
