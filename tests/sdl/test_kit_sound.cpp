// The SDL kit's mixer rendered offline: no audio device, the same code the callback runs.
// silence-then-tone.ogg is 2 s of stereo 44.1 kHz Vorbis: 1 s of silence, then 1 s of a 440 Hz
// tone at half scale; silence-then-tone-22k-mono.ogg is the same at 22.05 kHz mono. Both are written
// at build time by tests/support/make_test_sounds.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

constexpr int RATE = 44100;

// A 16-bit PCM WAV whose sample k is value(k).
template <typename F> std::string writeWav(const char *name, int rate, int channels, int frames, F value) {
    std::string path = std::string(testing::TempDir()) + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t bytes = uint32_t(frames * channels * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (int k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c) {
            int16_t v = int16_t(value(k));
            std::fwrite(&v, 2, 1, f);
        }
    std::fclose(f);
    return path;
}

std::vector<float> mix(int frames) {
    std::vector<float> out(size_t(frames) * 2);
    sdlMixOffline(out.data(), frames);
    return out;
}

double rms(const std::vector<float> &s, double fromSec, double toSec) {
    size_t a = size_t(fromSec * RATE) * 2, b = size_t(toSec * RATE) * 2;
    double sum = 0;
    for (size_t i = a; i < b && i < s.size(); ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(b - a));
}

class KitSound : public testing::Test {
  protected:
    void TearDown() override {
        for (int h : handles)
            deleteHandle(h);
        setSoundLoadMode(0);
    }
    int load(const std::string &path) {
        int h = loadSound(path.c_str());
        handles.push_back(h);
        return h;
    }
    std::vector<int> handles;
};

TEST_F(KitSound, FourthPlayOfAnEffectRestartsTheOldestVoiceInsteadOfAddingOne) {
    // A steady level, so the mix tells how many voices sound at once.
    int h = load(writeWav("dc.wav", RATE, 1, RATE, [](int) { return 3000; }));
    ASSERT_GE(h, 0);
    const float one = 3000 / 32768.0f;
    for (int play = 1; play <= 4; ++play) {
        playSound(h, PLAY_NORMAL);
        std::vector<float> out = mix(256);
        int expected = play < 3 ? play : 3;
        EXPECT_EQ(sdlSoundVoices(h), expected) << "after play " << play;
        EXPECT_NEAR(out[200], expected * one, 1e-3) << "after play " << play;
    }
    // The restarted voice began last (at frame 768), so it outlives the two others.
    mix(RATE - 1024 + 600); // to frame 44700: voices 2 and 3 ended at 44356 and 44612
    EXPECT_EQ(sdlSoundVoices(h), 1);
    EXPECT_EQ(isSoundPlaying(h), 1);
    mix(1024);
    EXPECT_EQ(isSoundPlaying(h), 0);
}

TEST_F(KitSound, Volume140IsClearlyQuieterThanFull) {
    int h = load(writeWav("level.wav", 22050, 1, 22050, [](int) { return 8000; })); // resampled on load
    ASSERT_GE(h, 0);
    playSound(h, PLAY_LOOP);
    float full = mix(2048)[2000];
    setSoundVolume(h, 140);
    float quieter = mix(2048)[2000];
    setSoundVolume(h, 0);
    float silent = mix(2048)[2000];
    EXPECT_NEAR(full, 8000 / 32768.0f, 2e-3);
    EXPECT_GT(quieter, 0.0f);
    EXPECT_LT(quieter, full * 0.5f); // a perceptual curve, not a straight line (0.55)
    EXPECT_EQ(silent, 0.0f);
}

// The player's volumes sit over the sounds' own: a sound loaded to stream is on the music bus, any
// other on the effects bus, and 0 silences one bus and leaves the other as it was.
TEST_F(KitSound, BusVolumesScaleMusicAndEffectsApart) {
    setSoundLoadMode(3);
    int music = load(writeWav("music-level.wav", RATE, 1, RATE, [](int) { return 4000; }));
    setSoundLoadMode(0);
    int effect = load(writeWav("effect-level.wav", RATE, 1, RATE, [](int) { return 8000; }));
    ASSERT_GE(music, 0);
    ASSERT_GE(effect, 0);
    playSound(music, PLAY_LOOP);
    playSound(effect, PLAY_LOOP);
    struct Case {
        int musicPercent, effectsPercent;
        float expected; // in 16-bit steps
    };
    const Case cases[] = {
        {100, 100, 12000}, {0, 100, 8000}, {100, 0, 4000}, {50, 100, 4000 * 0.25f + 8000}, {0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.musicPercent) + " / " + std::to_string(c.effectsPercent));
        setBusVolume(BUS_MUSIC, c.musicPercent);
        setBusVolume(BUS_EFFECTS, c.effectsPercent);
        EXPECT_EQ(busVolume(BUS_MUSIC), c.musicPercent);
        EXPECT_NEAR(mix(256)[200] * 32768.0f, c.expected, 2.0f);
    }
    setBusVolume(BUS_MUSIC, 100);
    setBusVolume(BUS_EFFECTS, 100);
}

TEST_F(KitSound, StopThenResumeContinuesWhereItStopped) {
    // Sample k holds k / 2, so the output tells the playing position.
    int h = load(writeWav("ramp.wav", RATE, 2, 40000, [](int k) { return k / 2; }));
    ASSERT_GE(h, 0);
    playSound(h, PLAY_NORMAL);
    mix(10000);
    stopSound(h);
    EXPECT_EQ(isSoundPlaying(h), 0);
    std::vector<float> stopped = mix(512);
    EXPECT_EQ(stopped[100], 0.0f);
    playSound(h, PLAY_NORMAL, 0);
    EXPECT_EQ(isSoundPlaying(h), 1);
    std::vector<float> resumed = mix(16);
    EXPECT_NEAR(resumed[0] * 32768.0f, 10000 / 2, 1.0);
    playSound(h, PLAY_NORMAL, 1); // from the start again, as a second voice
    stopSound(h);
    playSound(h, PLAY_NORMAL, 1);
    EXPECT_NEAR(mix(4)[0] * 32768.0f, 0, 1.0);
}

TEST_F(KitSound, OggLoopsBackToItsLoopStart) {
    // Streamed (music) and decoded whole; at the device rate and resampled from 22.05 kHz mono.
    struct Case {
        const char *file;
        int loadMode;
    };
    const Case cases[] = {{VESKARIA_GENERATED_TEST_DATA "/silence-then-tone.ogg", 3},
                          {VESKARIA_GENERATED_TEST_DATA "/silence-then-tone-22k-mono.ogg", 3},
                          {VESKARIA_GENERATED_TEST_DATA "/silence-then-tone-22k-mono.ogg", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " load mode " << c.loadMode);
        setSoundLoadMode(c.loadMode);
        int h = load(c.file);
        ASSERT_GE(h, 0);
        setSoundLoopPoint(h, 1000);
        playSound(h, PLAY_LOOP);
        std::vector<float> out = mix(RATE * 4);
        EXPECT_LT(rms(out, 0.1, 0.9), 0.01); // the intro plays once
        EXPECT_GT(rms(out, 1.1, 1.9), 0.25);
        // Back at 1000 ms the tone goes on; a loop to the start would fall silent here.
        EXPECT_GT(rms(out, 2.1, 2.9), 0.25);
        EXPECT_GT(rms(out, 3.1, 3.9), 0.25);
        EXPECT_EQ(isSoundPlaying(h), 1);
        stopSound(h);
    }
}

TEST_F(KitSound, StreamedOggPlayedOnceEndsAndResumesMidTrack) {
    setSoundLoadMode(3);
    int h = load(VESKARIA_GENERATED_TEST_DATA "/silence-then-tone.ogg");
    ASSERT_GE(h, 0);
    playSound(h, PLAY_BACK);
    mix(int(RATE * 1.5));
    stopSound(h);
    playSound(h, PLAY_BACK, 0);
    std::vector<float> out = mix(RATE);
    EXPECT_GT(rms(out, 0.0, 0.4), 0.25); // still in the tone: it did not start over in the silence
    EXPECT_LT(rms(out, 0.6, 0.9), 1e-6); // and it ended after the remaining half second
    EXPECT_EQ(isSoundPlaying(h), 0);
}

TEST_F(KitSound, MissingOrDamagedFilesGiveNoHandleAndPlaySilence) {
    std::string garbage = std::string(testing::TempDir()) + "garbage.wav";
    FILE *f = std::fopen(garbage.c_str(), "wb");
    std::fputs("RIFF\x10\0\0\0WAVEjunk", f);
    std::fclose(f);
    std::string cut = std::string(testing::TempDir()) + "cut.ogg";
    FILE *in = std::fopen(VESKARIA_GENERATED_TEST_DATA "/silence-then-tone.ogg", "rb");
    char head[300];
    size_t n = std::fread(head, 1, sizeof head, in);
    std::fclose(in);
    f = std::fopen(cut.c_str(), "wb");
    std::fwrite(head, 1, n, f);
    std::fclose(f);

    for (int mode : {0, 3}) {
        setSoundLoadMode(mode);
        for (const std::string &file : {std::string("no/such/file.wav"), garbage, cut}) {
            int h = load(file);
            EXPECT_EQ(h, -1) << file << " mode " << mode;
            playSound(h, PLAY_LOOP);
            setSoundVolume(h, 200);
            EXPECT_EQ(isSoundPlaying(h), 0);
            std::vector<float> out = mix(1024);
            EXPECT_EQ(rms(out, 0, 1024.0 / RATE), 0.0) << file;
            stopSound(h);
        }
    }
}

} // namespace
