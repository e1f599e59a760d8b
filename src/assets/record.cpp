// system.dat: the high score and the extra-stage unlock, two little-endian 32-bit integers.
#include "assets/record.h"

#include "assets/savefile.h"

#include <cstdint>
#include <fstream>

int hiScore = 0;
int gameCleared = 0;
int storedUnlock = 0;
int extraUnlocked = 0;

namespace {
constexpr const char *recordFile = "system.dat";

void putInt(char *out, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

int32_t getInt(const char *in) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return static_cast<int32_t>(u);
}
} // namespace

int recordSavingHeld = 0;

void saveRecord() {
    if (recordSavingHeld)
        return;
    char bytes[8];
    putInt(bytes, hiScore > 0 ? hiScore : 10000000);
    putInt(bytes + 4, (gameCleared == 1 || storedUnlock == 1) ? 1 : 0);
    // Written beside the old record and renamed over it: a crash or a full disk keeps the old one.
    replaceFile(recordFile, bytes, sizeof bytes);
}

void loadRecord() {
    std::ifstream in(recordFile, std::ios::binary);
    if (!in)
        return;
    char bytes[8];
    in.read(bytes, sizeof bytes);
    const std::streamsize got = in.gcount();
    if (got >= 4)
        hiScore = getInt(bytes);
    if (got >= 8) {
        const int32_t flag = getInt(bytes + 4);
        if (flag == 0 || flag == 1)
            storedUnlock = flag;
    }
}

int recordExists() {
    std::ifstream in(recordFile, std::ios::binary);
    return in.is_open() ? 1 : 0;
}
