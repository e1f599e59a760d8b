// progress.dat of any length and content: reading never crashes, what it accepts is consistent
// (captures never above attempts, stages only 1..6) and writes back byte for byte the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ProgressData read{};
    std::string error;
    if (!parseProgress(data, size, &read, &error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (read.stagesReached & ~0x7E)
        std::abort();
    for (const PhaseProgress &ph : read.phase)
        if (ph.met > 1 || ph.captures > ph.attempts)
            std::abort();
    uint8_t again[PROGRESS_FILE_BYTES];
    encodeProgress(read, again);
    if (size != sizeof again || std::memcmp(again, data, size) != 0)
        std::abort();
    return 0;
}
