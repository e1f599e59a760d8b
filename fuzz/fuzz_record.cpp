// system.dat of any length and content: loading never crashes, the unlock flag only ever takes
// 0 or 1, and a save after it writes exactly eight bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "assets/record.h"
#include "assets/savefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool entered = false;
    if (!entered) {
        char dir[] = "/tmp/veskaria-fuzz-record-XXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0)
            std::abort();
        entered = true;
    }
    // Each input starts from a fresh folder: no set-aside copies of earlier inputs (a damaged file is
    // kept under a free name, and the names run out after a thousand), nothing held.
    for (const auto &entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove(entry.path());
    resetSaveGuards();
    recordUnsaved = 0;
    FILE *f = std::fopen("system.dat", "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    storedUnlock = 0;
    loadRecord();
    if (storedUnlock != 0 && storedUnlock != 1)
        std::abort();
    saveRecord();
    f = std::fopen("system.dat", "rb");
    if (f == nullptr)
        std::abort();
    unsigned char bytes[16];
    const size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    if (n != 8)
        std::abort();
    return 0;
}
