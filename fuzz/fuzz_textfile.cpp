// The kit's text-file reader and Shift-JIS conversion against arbitrary files: lines never
// overrun the buffer, reading always reaches the end, conversion output stays terminated.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static char path[64];
    if (path[0] == '\0')
        std::snprintf(path, sizeof path, "/tmp/veskaria-fuzz-text-%d.txt", getpid());
    FILE *f = std::fopen(path, "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    const int sizes[] = {1, 2, 8, 257};
    for (int bufferSize : sizes) {
        const int h = openTextFile(path);
        if (h == 0)
            std::abort();
        char line[300];
        std::memset(line, 0x5a, sizeof line);
        if (size > 3)
            seekFile(h, data[0] % size);
        size_t lines = 0;
        while (!fileAtEnd(h)) {
            const int n = readLine(h, line, bufferSize);
            if (n < 0 || n >= bufferSize || line[n] != '\0' || line[bufferSize] != 0x5a)
                std::abort();
            char utf8[4 * 300];
            const int m = sjisToUtf8(line, utf8, sizeof utf8);
            if (m < 0 || static_cast<size_t>(m) >= sizeof utf8 || utf8[m] != '\0')
                std::abort();
            if (++lines > size + 1)
                std::abort(); // every read must consume at least one byte
        }
        closeFile(h);
    }
    return 0;
}
