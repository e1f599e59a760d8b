// Writes the sounds the tests and the fuzz seeds use, so no audio file has to live in the repository:
//   tone.ogg                        2 s of a 440 Hz tone at 0.1 scale, 22.05 kHz mono (a stand-in track)
//   silence-then-tone.ogg           1 s of silence, then 1 s of 440 Hz at half scale, 44.1 kHz stereo
//   silence-then-tone-22k-mono.ogg  the same at 22.05 kHz mono
//   short.wav                       100 ms of 8-bit silence at 8 kHz mono
// Usage: make_test_sounds FOLDER [NAME...] (every file when no name is given). The output is the same
// on every run: a fixed stream serial, no dates, and the encoder is deterministic for equal input.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int oggSerial = 12345;

// One channel of samples in [-1, 1]; every channel of a file carries the same signal.
std::vector<float> silenceThenTone(int rate, double silentSeconds, double toneSeconds, double scale) {
    const int silent = static_cast<int>(silentSeconds * rate);
    const int total = silent + static_cast<int>(toneSeconds * rate);
    std::vector<float> s(static_cast<size_t>(total), 0.0f);
    for (int k = silent; k < total; ++k)
        s[static_cast<size_t>(k)] =
            static_cast<float>(scale * std::sin(2.0 * pi * 440.0 * (k - silent) / rate));
    return s;
}

bool writeBytes(const std::string &path, const std::vector<unsigned char> &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "make_test_sounds: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "make_test_sounds: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeOgg(const std::string &path, const std::vector<float> &signal, int rate, int channels) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
        std::fprintf(stderr, "make_test_sounds: the Vorbis encoder refused %d Hz, %d channels\n", rate,
                     channels);
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, oggSerial);

    std::vector<unsigned char> bytes;
    ogg_page og;
    ogg_packet op, header, comments, codebooks;
    auto writePage = [&]() {
        bytes.insert(bytes.end(), og.header, og.header + og.header_len);
        bytes.insert(bytes.end(), og.body, og.body + og.body_len);
    };
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&os, &og))
        writePage();

    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    writePage();
            }
        }
    };
    const size_t chunk = 4096;
    for (size_t at = 0; at < signal.size(); at += chunk) {
        const int n = static_cast<int>(std::min(chunk, signal.size() - at));
        float **buf = vorbis_analysis_buffer(&vd, n);
        for (int c = 0; c < channels; ++c)
            std::memcpy(buf[c], signal.data() + at, sizeof(float) * static_cast<size_t>(n));
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    vorbis_analysis_wrote(&vd, 0); // marks the end: the last packet's granule trims the padding away
    drain();
    while (ogg_stream_flush(&os, &og))
        writePage();

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return writeBytes(path, bytes);
}

// 8-bit unsigned PCM, mono: the smallest valid RIFF WAVE a sound loader has to accept.
bool writeSilentWav8(const std::string &path, int rate, int frames) {
    std::vector<unsigned char> b;
    auto tag = [&b](const char *t) { b.insert(b.end(), t, t + 4); };
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<unsigned char>(v & 0xff));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(frames);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate)); // bytes a second
    u16(1);                           // bytes a frame
    u16(8);
    tag("data");
    u32(dataBytes);
    b.insert(b.end(), dataBytes, 0x80); // the zero level of unsigned 8-bit samples
    return writeBytes(path, b);
}

bool writeNamed(const std::string &folder, const std::string &name) {
    const std::string path = folder + "/" + name;
    if (name == "tone.ogg")
        return writeOgg(path, silenceThenTone(22050, 0.0, 2.0, 0.1), 22050, 1);
    if (name == "silence-then-tone.ogg")
        return writeOgg(path, silenceThenTone(44100, 1.0, 1.0, 0.5), 44100, 2);
    if (name == "silence-then-tone-22k-mono.ogg")
        return writeOgg(path, silenceThenTone(22050, 1.0, 1.0, 0.5), 22050, 1);
    if (name == "short.wav")
        return writeSilentWav8(path, 8000, 800);
    std::fprintf(stderr, "make_test_sounds: no sound called %s\n", name.c_str());
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_test_sounds FOLDER [NAME...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_test_sounds: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i)
        names.emplace_back(argv[i]);
    if (names.empty())
        names = {"tone.ogg", "silence-then-tone.ogg", "silence-then-tone-22k-mono.ogg", "short.wav"};
    bool ok = true;
    for (const std::string &name : names)
        ok = writeNamed(folder, name) && ok;
    return ok ? 0 : 1;
}
