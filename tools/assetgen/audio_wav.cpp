/*
 * Builds a complete WAV file in memory, a 44-byte header followed by the samples, and writes it in
 * one call. The helpers append low byte first whatever the machine's own byte order, so the
 * sequence of calls is the file layout.
 */
#include "audio_wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace audiogen {
namespace {

void put32(std::vector<uint8_t> &b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put16(std::vector<uint8_t> &b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void putTag(std::vector<uint8_t> &b, const char *tag) { b.insert(b.end(), tag, tag + 4); }

} // namespace

bool writeWav(const std::string &path, const std::vector<int16_t> &samples, int channels) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out the 8 bytes of its own tag and size field.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, static_cast<uint16_t>(channels));
    put32(b, wavSampleRate);
    put32(b, wavSampleRate * channels * 2);
    put16(b, static_cast<uint16_t>(channels * 2));
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int16_t s : samples)
        put16(b, static_cast<uint16_t>(s));

    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "veskaria-assetgen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // The file is closed even after a short write, and a failed close counts too, since buffered
    // data may only reach the disk then.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        std::fprintf(stderr, "veskaria-assetgen: failed writing %s\n", path.c_str());
    return ok;
}

} // namespace audiogen
