// progress.dat of any length and content: reading never crashes, what it accepts is consistent
// (captures never above attempts, stages only 1..6) and writes back as the same progress.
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
    // Written back (in the current format, records in list order), it reads as the same progress.
    static uint8_t again[PROGRESS_MAX_FILE_BYTES], twice[PROGRESS_MAX_FILE_BYTES];
    const size_t written = encodeProgress(read, again);
    ProgressData back{};
    if (!parseProgress(again, written, &back, &error))
        std::abort();
    if (encodeProgress(back, twice) != written || std::memcmp(again, twice, written) != 0)
        std::abort();
    return 0;
}
