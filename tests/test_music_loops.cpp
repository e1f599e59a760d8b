// The generated music, sound effects and music-room notes, checked as the game will meet them: every
// track decoded around its loop start and its end must join without a click, at the format the kit
// streams; every note must read as Shift-JIS with CR LF.
#include <gtest/gtest.h>
#include <iconv.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string gameDir = VESKARIA_GAME_DIR;

struct Track {
    int number;
    int loopMs; // 0: loops to the start
};

const Track tracks[] = {{1, 0},     {2, 0},  {3, 0},      {4, 0},      {5, 0},  {6, 0},  {7, 0},  {8, 27000},
                        {9, 37142}, {10, 0}, {11, 17800}, {12, 19000}, {13, 0}, {14, 0}, {15, 0}, {16, 0}};

std::string trackPath(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "/music/music%02d.ogg", number);
    return gameDir + name;
}

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> left, right;
};

bool decode(const std::string &path, Decoded &out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        return false;
    vorbis_info *info = ov_info(&vf, -1);
    out.rate = info->rate;
    out.channels = info->channels;
    int section = 0;
    for (;;) {
        float **pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0)
            break;
        out.left.insert(out.left.end(), pcm[0], pcm[0] + n);
        out.right.insert(out.right.end(), pcm[out.channels > 1 ? 1 : 0], pcm[out.channels > 1 ? 1 : 0] + n);
    }
    ov_clear(&vf);
    return true;
}

// How sharply the signal turns where the samples ending at `before` are followed by the ones from
// `next` on, against the sharpest turn anywhere in the `window` samples on either side. The two
// stretches are spliced, smoothed over eight samples (the encoder's fine noise is no click, a step
// is) and measured by the second difference. A click or a gap stands far above the music around it
// (ratio well over 1); a seamless join is an ordinary stretch of music (ratio about 1 or less).
double joinRatio(const std::vector<float> &x, size_t before, size_t next, size_t window) {
    std::vector<double> y;
    for (size_t i = before + 1 - window; i <= before; ++i)
        y.push_back(x[i]);
    for (size_t i = next; i < next + window; ++i)
        y.push_back(x[i]);
    const size_t k = 8;
    std::vector<double> z(y.size(), 0.0);
    for (size_t i = k - 1; i < y.size(); ++i) {
        for (size_t j = 0; j < k; ++j)
            z[i] += y[i - j] / k;
    }
    double atJoin = 0, elsewhere = 1e-5; // ignore the turns inside near-silence
    for (size_t i = k + 1; i < z.size(); ++i) {
        double turn = std::fabs(z[i] - 2 * z[i - 1] + z[i - 2]);
        bool nearJoin = i >= window && i < window + k + 2;
        (nearJoin ? atJoin : elsewhere) = std::max(nearJoin ? atJoin : elsewhere, turn);
    }
    return atJoin / elsewhere;
}

double rms(const std::vector<float> &x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / std::max<size_t>(1, to - from));
}

TEST(LoopJoin, FindsAClickButNotASmoothJoin) {
    // A 441 Hz tone looped over a whole number of periods joins smoothly; cut a quarter period short it
    // jumps from its crest to its zero crossing, and a loop that ends in silence has a gap.
    const double rate = 44100, f = 441;
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * f * i / rate));
    size_t period = 100;
    EXPECT_LT(joinRatio(tone, 40 * period - 1, 10 * period, 512), 1.1);
    EXPECT_GT(joinRatio(tone, 40 * period + period / 4 - 1, 10 * period, 512), 3.0);
    std::vector<float> gap = tone;
    std::fill(gap.begin() + 30000, gap.end(), 0.0f);
    EXPECT_GT(joinRatio(gap, gap.size() - 1, 10 * period + period / 4, 512), 3.0);
}

class GeneratedMusic : public ::testing::TestWithParam<Track> {};

TEST_P(GeneratedMusic, LoopsWithoutAClickAtItsFormatAndLength) {
    const Track t = GetParam();
    if (!std::filesystem::exists(gameDir + "/music"))
        GTEST_SKIP() << "no generated music in " << gameDir << "/music: run veskaria-assetgen --out "
                     << gameDir;
    Decoded d;
    ASSERT_TRUE(decode(trackPath(t.number), d)) << trackPath(t.number) << " is missing or not Ogg Vorbis";
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, 2);
    double seconds = d.left.size() / 44100.0;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 150.0);

    const size_t end = d.left.size();
    const size_t loop = static_cast<size_t>(t.loopMs) * 44100 / 1000;
    ASSERT_LT(loop + 44100, end);
    for (const std::vector<float> *ch : {&d.left, &d.right}) {
        EXPECT_LT(joinRatio(*ch, end - 1, loop, 1024), 1.5) << "click where the end jumps back to " << loop;
        // The loop goes on sounding across the join: no silence before the end or after the loop start.
        EXPECT_GT(rms(*ch, end - 4410, end), 0.003);
        EXPECT_GT(rms(*ch, loop, loop + 4410), 0.003);
        EXPECT_LT(std::fabs(rms(*ch, end - 4410, end) - rms(*ch, loop, loop + 4410)),
                  0.8 * std::max(rms(*ch, end - 4410, end), rms(*ch, loop, loop + 4410)))
            << "the loudness steps at the loop join";
        if (loop > 0) {
            // A real intro leads into the loop start without a click of its own.
            EXPECT_GT(rms(*ch, loop - 4410, loop), 0.003);
            EXPECT_LT(joinRatio(*ch, loop - 1, loop, 1024), 1.5) << "click where the intro meets the loop";
        }
        float peak = 0;
        for (float v : *ch)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 1.0f) << "clipping";
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, GeneratedMusic, ::testing::ValuesIn(tracks),
                         [](const ::testing::TestParamInfo<Track> &p) {
                             return "music" + std::to_string(p.param.number);
                         });

TEST(GeneratedMusicSet, FitsInFortyMegabytes) {
    if (!std::filesystem::exists(gameDir + "/music"))
        GTEST_SKIP() << "no generated music in " << gameDir << "/music";
    uintmax_t total = 0;
    for (const Track &t : tracks)
        if (std::filesystem::exists(trackPath(t.number)))
            total += std::filesystem::file_size(trackPath(t.number));
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, 40u * 1000 * 1000);
}

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

bool readWav(const std::string &path, Wav &w) {
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return false;
    auto u16 = [&](size_t at) { return static_cast<int>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = u32(at + 4);
        if (b.compare(at, 4, "fmt ") == 0) {
            w.channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
            w.bits = u16(at + 22);
        } else if (b.compare(at, 4, "data") == 0) {
            for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2)
                w.samples.push_back(static_cast<int16_t>(u16(i)));
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

TEST(GeneratedSoundEffects, AreAudibleUnclippedCdQualityWav) {
    const char *files[] = {"tm2_bom002",   "tm2_coin000",  "tm2_shoot002", "tm2_shoot000", "tm2_shoot001",
                           "tm2_death000", "tm2_slash001", "tm2_laser000", "metal26_a",    "tm2_power000",
                           "eco00_r",      "cursor33",     "cursor34",     "paper01",      "tm2_lightning000",
                           "don20",        "warp02"};
    if (!std::filesystem::exists(gameDir + "/se"))
        GTEST_SKIP() << "no generated sound effects in " << gameDir << "/se";
    for (const char *f : files) {
        SCOPED_TRACE(f);
        Wav w;
        ASSERT_TRUE(readWav(gameDir + "/se/" + f + ".wav", w));
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        ASSERT_FALSE(w.samples.empty());
        int peak = 0;
        for (int16_t s : w.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "too quiet to hear under the music";
        EXPECT_LT(peak, 32000) << "clipping";
        // Starts and ends near zero so a sound cut off or restarted doesn't click.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 2000);
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 200);
    }
}

TEST(GeneratedMusicRoomNotes, AreShiftJisLinesWithCrLf) {
    if (!std::filesystem::exists(gameDir + "/txt/musicroom"))
        GTEST_SKIP() << "no generated music-room notes in " << gameDir << "/txt/musicroom";
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        std::ifstream in(gameDir + "/txt/musicroom/" + std::to_string(n) + ".txt", std::ios::binary);
        ASSERT_TRUE(in.good());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

        iconv_t cd = iconv_open("UTF-8", "CP932");
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        std::vector<char> out(text.size() * 3 + 4);
        char *src = text.data();
        size_t srcLeft = text.size(), dstLeft = out.size();
        char *dst = out.data();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        iconv_close(cd);
        EXPECT_NE(r, static_cast<size_t>(-1)) << "not valid CP932";

        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        int lines = 0;
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF in line " << lines + 1;
                EXPECT_LE(i - 1 - start, 256u);
                EXPECT_GT(i - 1 - start, 0u) << "empty line";
                ++lines;
                start = i + 1;
            } else if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR";
            }
        }
        EXPECT_GE(lines, 3);
        EXPECT_LE(lines, 6);
    }
}

} // namespace
