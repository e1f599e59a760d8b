// settings.txt as a player or a crash might leave it: any bytes at all. Reading must keep every
// value in its range, and what the game writes back must read back to the same settings (so a
// save never loses a line it kept, nor changes a value it understood).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "assets/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Settings read;
    std::string messages;
    parseSettings(reinterpret_cast<const char *>(data), size, &read, &messages);
    if (read.musicVolume < 0 || read.musicVolume > 100 || read.effectsVolume < 0 ||
        read.effectsVolume > 100 || (read.language != 0 && read.language != 1))
        std::abort();
    for (int key : read.keys)
        if (keyName(key) == nullptr)
            std::abort();
    const std::string text = settingsText(read);
    Settings again;
    std::string none;
    parseSettings(text.data(), text.size(), &again, &none);
    if (!(again == read) || !none.empty())
        std::abort();
    return 0;
}
