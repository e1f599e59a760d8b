// config.txt as a player might leave it: any bytes at all. Reading it must keep the lives in 1..5
// and every button inside the joypad's 28 bits, and never read outside its line buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "assets/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool entered = false;
    if (!entered) {
        char dir[] = "/tmp/veskaria-fuzz-config-XXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0)
            std::abort();
        entered = true;
    }
    FILE *f = std::fopen("config.txt", "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    int lives = -1;
    readConfig(&lives);
    if (lives < 1 || lives > 5)
        std::abort();
    for (int button : {padShot, padStrong, padMagic, padSlow, padStop})
        if (button < 0 || button > 27)
            std::abort();
    return 0;
}
