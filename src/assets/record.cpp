// system.dat: the high score and the extra-stage unlock, two little-endian 32-bit integers.
#include "assets/record.h"

#include "assets/savefile.h"

#include <cstdint>
#include <cstdio>
#include <string>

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

int recordUnsaved = 0;

void saveRecord() {
    if (recordSavingHeld)
        return;
    char bytes[8];
    putInt(bytes, hiScore > 0 ? hiScore : 10000000);
    putInt(bytes + 4, (gameCleared == 1 || storedUnlock == 1) ? 1 : 0);
    // Written beside the old record and renamed over it: a crash or a full disk keeps the old one.
    recordUnsaved = replaceFile(recordFile, bytes, sizeof bytes) != 0 ? 1 : 0;
}

void loadRecord() {
    std::string bytes;
    const SaveRead read = recordUnsaved ? SaveRead::Refused : readSave(recordFile, &bytes, 8);
    if (read == SaveRead::Refused && hiScore <= 0)
        hiScore = 10000000; // what the default record holds, kept in memory only
    if (read != SaveRead::Read)
        return;
    const size_t got = bytes.size();
    if (got >= 4)
        hiScore = getInt(bytes.data());
    int32_t flag = 0;
    if (got >= 8) {
        flag = getInt(bytes.data() + 4);
        if (flag == 0 || flag == 1)
            storedUnlock = flag;
    }
    // What can be read is used as always; the file itself is kept aside before the next save.
    if (got != 8 || (flag != 0 && flag != 1)) {
        std::fprintf(stderr,
                     "veskaria: %s is damaged (%s); what could be read is used, and the file is kept "
                     "under another name before the next save\n",
                     recordFile,
                     got < 8   ? "too short"
                     : got > 8 ? "too long"
                               : "its unlock flag is neither 0 nor 1");
        keepBeforeReplacing(recordFile);
    }
}

int recordExists() { return saveThere(recordFile); }
