// Replay files of any length and content: the reader never crashes or reads past what it was
// given, and whatever it accepts adds up (the runs cover exactly the passes the end mark names,
// checkpoints fall inside them in order). Each input is tried as it is and with its checksum
// made right, so the fuzzer gets past the CRC into the start state and the stream.
#include <unistd.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/replayfile.h"

namespace {
void check(const uint8_t *data, size_t size) {
    ReplayData d;
    std::string error;
    if (!parseReplay(data, size, &d, &error)) {
        if (error.empty())
            std::abort();
        return;
    }
    uint64_t passes = 0;
    for (const ReplayRun &r : d.runs) {
        if (r.count == 0)
            std::abort();
        passes += r.count;
    }
    if (passes != d.end.passes || d.state.size() != d.header.stateBytes)
        std::abort();
    for (size_t i = 0; i < d.checks.size(); ++i)
        if (d.checks[i].pass >= passes || (i > 0 && d.checks[i].pass <= d.checks[i - 1].pass))
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool entered = false;
    if (!entered) {
        char dir[] = "/tmp/veskaria-fuzz-replay-XXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0)
            std::abort();
        entered = true;
    }
    check(data, size);
    if (size >= 4) {
        std::vector<uint8_t> fixed(data, data + size);
        const uint32_t crc = static_cast<uint32_t>(crc32(0L, fixed.data(), static_cast<uInt>(size - 4)));
        for (int i = 0; i < 4; ++i)
            fixed[size - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
        check(fixed.data(), fixed.size());
        // The file reader checks the header's sizes against the file before reading the rest.
        FILE *f = std::fopen("input.vkr", "wb");
        if (f == nullptr)
            return 0;
        std::fwrite(fixed.data(), 1, fixed.size(), f);
        std::fclose(f);
        ReplayData d;
        std::string error;
        if (!readReplayFile("input.vkr", &d, &error) && error.empty())
            std::abort();
    }
    return 0;
}
