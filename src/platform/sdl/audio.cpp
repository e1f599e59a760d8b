// Sound: WAV effects decoded once into 44.1 kHz stereo, Ogg Vorbis music streamed from its file,
// and our own mixer in the SDL audio callback.
//
// The callback never waits for the decoder: a feeder thread keeps a ring of decoded frames ahead of
// each streamed sound, and the callback only reads what is there. The game's thread never decodes a
// stream either: starting one only asks the feeder, which seeks, fills the ring and then lets the
// voice sound, a few milliseconds later. Each ring frame carries its
// position in the track, so stopping and resuming, and the jump back to the loop start, stay exact.
// Every game-side change of a voice happens under the device lock, which the callback holds only
// while it mixes one buffer.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/assetpath.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace sdlkit {
namespace {

constexpr int RATE = 44100;
constexpr int MAX_SOUNDS = 512;
constexpr int SOUND_BASE = 0x10000; // sound handles never collide with picture handles
constexpr int VOICES = 3;
constexpr int RING = 1 << 16; // frames decoded ahead of a stream (about 1.5 s)

struct Stream {
    OggVorbis_File file;
    SDL_AudioStream *convert; // null when the track is already 44.1 kHz stereo
    int sourceRate, sourceChannels;
    int64_t decodePos; // output frame the decoder is at
    bool decoderAtEnd;
    float ring[RING * 2];
    int32_t ringPos[RING];               // track position of each ring frame
    std::atomic<uint32_t> written, read; // frames ever written / read
    std::atomic<bool> ended;             // the decoder reached the end of a sound that does not loop
};

struct Voice {
    bool on;
    bool loop;
    bool fresh;       // started and not yet mixed
    int64_t pos;      // output frame
    uint32_t started; // order of starting, to find the oldest
};

struct Sound {
    bool used;
    bool streamed;
    int bus;                  // BUS_MUSIC or BUS_EFFECTS
    std::vector<int16_t> pcm; // stereo frames for decoded sounds
    int64_t frames;           // length in output frames
    int64_t loopStart;        // output frame a loop returns to
    int loopMs;
    float gain;
    Voice voice[VOICES];
    int64_t resumePos;
    Stream *stream;
    // A streamed start the feeder has still to make (under the device lock). Every start or stop
    // bumps the serial, so a start the game has since taken back is not made after all.
    bool pendingStart;
    int64_t pendingFrom;
    uint32_t startSerial;
    // When the latest start was asked for and when the mixer first took a sample of it (steady
    // clock, ms; 0 until it has): what a player hears late.
    double startedAt;
    std::atomic<double> firstMixedAt;
};

Sound sounds[MAX_SOUNDS];
// The player's volume of each bus as a gain; the callback reads it without taking any lock.
std::atomic<float> busGain[2] = {1.0f, 1.0f};
int busPercent[2] = {100, 100};
uint32_t startCounter = 0;
int loadMode = 0;
SDL_AudioDeviceID device = 0;
int deviceBufferFrames = 0; // frames the device asks the mixer for at a time
std::thread feeder;
std::atomic<bool> feederRunning{false};
// The game thread and the feeder take turns at the decoders (and at freeing a stream); the feeder
// holds them only for short turns.
std::mutex decoders;
std::mutex feederWakeLock;
std::condition_variable feederWake;
std::atomic<int> decodedOnGameThread{0}; // frames decoded outside the feeder (whole loads aside)
thread_local bool isFeeder = false;

// A program that ends without kitShutdown must still stop the device and the feeder before the
// sounds they read are destroyed (and a running std::thread may not be destroyed at all).
struct AudioAtExit {
    ~AudioAtExit();
} audioAtExit;

struct DeviceLock {
    DeviceLock() {
        if (device)
            SDL_LockAudioDevice(device);
    }
    ~DeviceLock() {
        if (device)
            SDL_UnlockAudioDevice(device);
    }
};

Sound *soundOf(int handle) {
    int i = handle - SOUND_BASE;
    if (i < 0 || i >= MAX_SOUNDS || !sounds[i].used)
        return nullptr;
    return &sounds[i];
}

// Loudness follows the square of the volume, which sounds even across the range: 140 is about
// 10 dB below 255.
float gainFor(int volume) {
    if (volume < 0)
        volume = 0;
    if (volume > 255)
        volume = 255;
    float v = volume / 255.0f;
    return v * v;
}

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void markStarted(Sound &s, Voice &v) {
    v.fresh = true;
    s.startedAt = steadyMs();
    s.firstMixedAt.store(0.0, std::memory_order_relaxed);
}

void markMixed(Sound &s, Voice &v, double now) {
    if (!v.fresh)
        return;
    v.fresh = false;
    s.firstMixedAt.store(now, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- decoding
bool decodeWav(const char *file, Sound &s) {
    SDL_AudioSpec wavFormat;
    Uint8 *data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file, &wavFormat, &data, &length))
        return false;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 2, RATE) <
        0) {
        SDL_FreeWAV(data);
        return false;
    }
    std::vector<Uint8> work(size_t(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1) + 16);
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return false;
    int bytes = cvt.needed ? cvt.len_cvt : int(length);
    s.frames = bytes / 4;
    s.pcm.assign(reinterpret_cast<int16_t *>(work.data()),
                 reinterpret_cast<int16_t *>(work.data()) + s.frames * 2);
    return true;
}

int decodeSomeFrames(Stream &st, float *out, int max);

// Reads up to `max` output frames from the stream's decoder; 0 at the end of the track.
int decodeSome(Stream &st, float *out, int max) {
    const int n = decodeSomeFrames(st, out, max);
    if (!isFeeder)
        decodedOnGameThread.fetch_add(n, std::memory_order_relaxed);
    return n;
}

int decodeSomeFrames(Stream &st, float *out, int max) {
    float **pcm;
    int section;
    if (!st.convert) {
        long n = ov_read_float(&st.file, &pcm, max, &section);
        if (n <= 0)
            return 0;
        for (long i = 0; i < n; ++i) {
            out[2 * i] = pcm[0][i];
            out[2 * i + 1] = pcm[st.sourceChannels > 1 ? 1 : 0][i];
        }
        return int(n);
    }
    for (;;) {
        int have = SDL_AudioStreamAvailable(st.convert) / 8;
        if (have > 0)
            return SDL_AudioStreamGet(st.convert, out, (have < max ? have : max) * 8) / 8;
        if (st.decoderAtEnd)
            return 0;
        long n = ov_read_float(&st.file, &pcm, 2048, &section);
        if (n <= 0) {
            st.decoderAtEnd = true;
            SDL_AudioStreamFlush(st.convert);
            continue;
        }
        float interleaved[2048 * 2];
        for (long i = 0; i < n; ++i) {
            interleaved[2 * i] = pcm[0][i];
            interleaved[2 * i + 1] = pcm[st.sourceChannels > 1 ? 1 : 0][i];
        }
        SDL_AudioStreamPut(st.convert, interleaved, int(n * 8));
    }
}

void seekStream(Sound &s, int64_t outputFrame) {
    Stream &st = *s.stream;
    ov_pcm_seek(&st.file, ogg_int64_t(outputFrame * st.sourceRate / RATE));
    if (st.convert)
        SDL_AudioStreamClear(st.convert);
    st.decoderAtEnd = false;
    st.decodePos = outputFrame;
}

// Tops up one stream's ring. The voice's loop flag decides what happens at the end of the track.
void feedStream(Sound &s, int limit) {
    Stream &st = *s.stream;
    bool loop = s.voice[0].loop;
    uint32_t w = st.written.load(std::memory_order_relaxed);
    float chunk[1024 * 2];
    int emptyReads = 0;
    while (!st.ended.load(std::memory_order_relaxed) && limit > 0) {
        uint32_t free = RING - (w - st.read.load(std::memory_order_acquire));
        if (free < 1024)
            break;
        int n = decodeSome(st, chunk, 1024);
        if (n == 0) {
            // Two empty reads in a row: even the loop start has nothing to give.
            if (loop && s.frames > 0 && ++emptyReads < 2) {
                seekStream(s, s.loopStart < s.frames ? s.loopStart : 0);
                continue;
            }
            st.ended.store(true, std::memory_order_release);
            break;
        }
        emptyReads = 0;
        for (int i = 0; i < n; ++i) {
            uint32_t slot = (w + i) & (RING - 1);
            st.ring[2 * slot] = chunk[2 * i];
            st.ring[2 * slot + 1] = chunk[2 * i + 1];
            st.ringPos[slot] = int32_t(st.decodePos + i);
        }
        st.decodePos += n;
        w += uint32_t(n);
        limit -= n;
        st.written.store(w, std::memory_order_release);
    }
}

// Makes a start the game asked for: the stream is sought, the ring filled a little way ahead, and
// only then the voice let loose, so its first buffer is not silence.
void makePendingStart(Sound &s) {
    bool start;
    int64_t from;
    uint32_t serial;
    {
        DeviceLock lock;
        start = s.pendingStart;
        from = s.pendingFrom;
        serial = s.startSerial;
    }
    if (!start)
        return;
    Stream &st = *s.stream;
    seekStream(s, from);
    st.written.store(0);
    st.read.store(0);
    st.ended.store(false);
    feedStream(s, 8192);
    DeviceLock lock;
    if (s.startSerial != serial)
        return; // stopped, or started again from elsewhere, meanwhile
    s.pendingStart = false;
    s.voice[0].pos = from;
    s.voice[0].on = true;
}

void feedAll() {
    std::lock_guard<std::mutex> hold(decoders);
    for (Sound &s : sounds) {
        if (!s.used || !s.streamed)
            continue;
        makePendingStart(s);
        if (s.voice[0].on)
            feedStream(s, 4096); // short turns: the game may be waiting to release a track
    }
}

void wakeFeeder() {
    std::lock_guard<std::mutex> hold(feederWakeLock);
    feederWake.notify_one();
}

void feederLoop() {
    isFeeder = true;
    while (feederRunning.load()) {
        feedAll();
        std::unique_lock<std::mutex> wait(feederWakeLock);
        feederWake.wait_for(wait, std::chrono::milliseconds(5));
    }
}

// ---------------------------------------------------------------- the mixer
// Adds every playing voice into `out` (stereo floats, `frames` of them). Runs in the callback:
// no allocation, no waiting.
void mixInto(float *out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * size_t(frames));
    const double now = steadyMs();
    const float buses[2] = {busGain[BUS_MUSIC].load(std::memory_order_relaxed),
                            busGain[BUS_EFFECTS].load(std::memory_order_relaxed)};
    for (Sound &s : sounds) {
        if (!s.used)
            continue;
        const float gain = s.gain * buses[s.bus];
        if (s.streamed) {
            Voice &v = s.voice[0];
            if (!v.on)
                continue;
            Stream &st = *s.stream;
            uint32_t r = st.read.load(std::memory_order_relaxed);
            uint32_t w = st.written.load(std::memory_order_acquire);
            if (r != w)
                markMixed(s, v, now);
            for (int i = 0; i < frames; ++i) {
                if (r == w) {
                    if (st.ended.load(std::memory_order_acquire) &&
                        st.written.load(std::memory_order_acquire) == r) {
                        v.on = false;
                        s.resumePos = 0;
                        break;
                    }
                    w = st.written.load(std::memory_order_acquire);
                    if (r == w)
                        break; // the feeder is behind: a moment of silence, position kept
                }
                uint32_t slot = r & (RING - 1);
                out[2 * i] += st.ring[2 * slot] * gain;
                out[2 * i + 1] += st.ring[2 * slot + 1] * gain;
                v.pos = st.ringPos[slot] + 1;
                ++r;
            }
            st.read.store(r, std::memory_order_release);
            continue;
        }
        for (Voice &v : s.voice) {
            if (!v.on)
                continue;
            markMixed(s, v, now);
            for (int i = 0; i < frames; ++i) {
                if (v.pos >= s.frames) {
                    if (v.loop && s.frames > 0) {
                        v.pos = s.loopStart < s.frames ? s.loopStart : 0;
                    } else {
                        v.on = false;
                        v.pos = 0;
                        break;
                    }
                }
                const int16_t *f = &s.pcm[size_t(v.pos) * 2];
                out[2 * i] += f[0] * (gain / 32768.0f);
                out[2 * i + 1] += f[1] * (gain / 32768.0f);
                ++v.pos;
            }
        }
    }
}

void audioCallback(void *, Uint8 *bytes, int length) {
    float *out = reinterpret_cast<float *>(bytes);
    int frames = length / 8;
    mixInto(out, frames);
    for (int i = 0; i < frames * 2; ++i)
        out[i] = out[i] > 1 ? 1 : (out[i] < -1 ? -1 : out[i]);
}

Voice *newestVoice(Sound &s) {
    Voice *best = nullptr;
    for (Voice &v : s.voice)
        if (v.on && (!best || v.started > best->started))
            best = &v;
    return best;
}

void freeSound(Sound &s) {
    if (s.stream) {
        ov_clear(&s.stream->file);
        if (s.stream->convert)
            SDL_FreeAudioStream(s.stream->convert);
        delete s.stream;
    }
    s.stream = nullptr;
    s.pcm = std::vector<int16_t>();
    s.used = false;
}

bool openOgg(const char *file, Sound &s) {
    Stream *st = new Stream();
    if (ov_fopen(file, &st->file) != 0) {
        delete st;
        return false;
    }
    vorbis_info *info = ov_info(&st->file, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        ov_clear(&st->file);
        delete st;
        return false;
    }
    st->sourceRate = int(info->rate);
    st->sourceChannels = info->channels;
    st->convert = nullptr;
    if (st->sourceRate != RATE)
        st->convert = SDL_NewAudioStream(AUDIO_F32SYS, 2, st->sourceRate, AUDIO_F32SYS, 2, RATE);
    ogg_int64_t total = ov_pcm_total(&st->file, -1);
    s.frames = total > 0 ? int64_t(total) * RATE / st->sourceRate : 0;
    s.stream = st;
    return true;
}

// Whole Ogg decoded into memory (an Ogg loaded without streaming).
bool decodeOggWhole(Sound &s) {
    Stream &st = *s.stream;
    std::vector<int16_t> pcm;
    float chunk[1024 * 2];
    int n;
    while ((n = decodeSome(st, chunk, 1024)) > 0)
        for (int i = 0; i < 2 * n; ++i) {
            float v = chunk[i] * 32767.0f;
            pcm.push_back(int16_t(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)));
        }
    ov_clear(&st.file);
    if (st.convert)
        SDL_FreeAudioStream(st.convert);
    delete s.stream;
    s.stream = nullptr;
    s.pcm = std::move(pcm);
    s.frames = int64_t(s.pcm.size() / 2);
    return true;
}

bool isOgg(const char *file) {
    FILE *f = std::fopen(file, "rb");
    if (!f)
        return false;
    char magic[4] = {};
    bool ogg = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    std::fclose(f);
    return ogg;
}

void startStream(Sound &s, int64_t from, bool loop) {
    {
        DeviceLock lock;
        s.voice[0].on = false;
        s.voice[0].loop = loop;
        s.voice[0].started = ++startCounter;
        s.pendingFrom = from < s.frames ? from : 0;
        s.pendingStart = true;
        ++s.startSerial;
        markStarted(s, s.voice[0]);
    }
    wakeFeeder();
}

} // namespace

bool deleteSoundHandle(int handle) {
    Sound *s = soundOf(handle);
    if (!s)
        return false;
    std::lock_guard<std::mutex> hold(decoders);
    {
        DeviceLock lock;
        for (Voice &v : s->voice)
            v.on = false;
        s->used = false; // from here on the callback and the feeder leave it alone
    }
    freeSound(*s);
    return true;
}

void openAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "veskaria: no audio: %s\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // 512 frames: an effect is mixed within 11.6 ms of its frame, and the device's queue stays short.
    want.samples = 512;
    want.callback = audioCallback;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        std::fprintf(stderr, "veskaria: cannot open the audio device: %s\n", SDL_GetError());
        return;
    }
    deviceBufferFrames = have.samples;
    feederRunning = true;
    feeder = std::thread(feederLoop);
    SDL_PauseAudioDevice(device, 0);
}

void closeAudioDevice() {
    if (feederRunning.exchange(false))
        feeder.join();
    if (device)
        SDL_CloseAudioDevice(device);
    device = 0;
}

AudioAtExit::~AudioAtExit() { closeAudioDevice(); }

void pauseAudio(bool paused) {
    if (device)
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

} // namespace sdlkit

using namespace sdlkit;

void sdlMixOffline(float *out, int frames) {
    feedAll();
    while (frames > 0) {
        int n = frames < 1024 ? frames : 1024;
        mixInto(out, n);
        feedAll();
        out += 2 * n;
        frames -= n;
    }
}

double sdlSoundStartDelayMs(int handle) {
    Sound *s = soundOf(handle);
    if (!s)
        return -1.0;
    const double mixed = s->firstMixedAt.load(std::memory_order_relaxed);
    return mixed > 0.0 ? mixed - s->startedAt : -1.0;
}

int sdlAudioBufferFrames() { return deviceBufferFrames; }
long sdlFramesDecodedOffTheFeeder() { return decodedOnGameThread.load(); }

int sdlSoundVoices(int handle) {
    Sound *s = soundOf(handle);
    if (!s)
        return 0;
    DeviceLock lock;
    int n = 0;
    for (Voice &v : s->voice)
        n += v.on;
    return n;
}

void setSoundLoadMode(int mode) { loadMode = mode; }

// The same square law as a sound's own volume, so ten steps of the setting sound even.
void setBusVolume(int bus, int percent) {
    if (bus != BUS_MUSIC && bus != BUS_EFFECTS)
        return;
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    busPercent[bus] = percent;
    const float v = percent / 100.0f;
    busGain[bus].store(v * v, std::memory_order_relaxed);
}

int busVolume(int bus) { return bus == BUS_MUSIC || bus == BUS_EFFECTS ? busPercent[bus] : 0; }

int loadSound(const char *name, int) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    int slot = -1;
    for (int i = 0; i < MAX_SOUNDS; ++i)
        if (!sounds[i].used) {
            slot = i;
            break;
        }
    if (slot < 0 || !name) {
        std::fprintf(stderr, "veskaria: cannot load sound %s\n", file ? file : "(null)");
        return -1;
    }
    Sound &s = sounds[slot];
    s.streamed = false;
    s.bus = loadMode == 3 ? BUS_MUSIC : BUS_EFFECTS;
    s.stream = nullptr;
    s.loopStart = 0;
    s.loopMs = -1;
    s.gain = 1;
    s.resumePos = 0;
    s.pendingStart = false;
    s.startedAt = 0.0;
    s.firstMixedAt.store(0.0, std::memory_order_relaxed);
    for (Voice &v : s.voice)
        v = Voice{};
    bool ok;
    if (isOgg(file)) {
        ok = openOgg(file, s);
        if (ok && loadMode == 3)
            s.streamed = true;
        else if (ok)
            ok = decodeOggWhole(s);
    } else {
        ok = decodeWav(file, s);
    }
    if (!ok) {
        std::fprintf(stderr, "veskaria: cannot load sound %s\n", file);
        s.pcm = std::vector<int16_t>();
        return -1;
    }
    s.used = true;
    return SOUND_BASE + slot;
}

void setSoundVolume(int handle, int volume) {
    if (Sound *s = soundOf(handle))
        s->gain = gainFor(volume);
}

void setSoundLoopPoint(int handle, int ms) {
    Sound *s = soundOf(handle);
    if (!s)
        return;
    s->loopMs = ms;
    s->loopStart = ms > 0 ? int64_t(ms) * RATE / 1000 : 0;
}

void playSound(int handle, int playType, int fromStart) {
    Sound *s = soundOf(handle);
    if (!s)
        return;
    bool loop = playType == PLAY_LOOP;
    if (s->streamed) {
        // One reader per stream: playing again restarts it (or, resuming, leaves it playing).
        if (!fromStart && (s->voice[0].on || s->pendingStart)) {
            DeviceLock lock;
            s->voice[0].loop = loop;
            return;
        }
        startStream(*s, fromStart ? 0 : s->resumePos, loop);
        return;
    }
    DeviceLock lock;
    if (!fromStart) {
        if (Voice *v = newestVoice(*s)) {
            v->loop = loop;
            return;
        }
    }
    // A free voice; with all three busy the oldest starts over.
    Voice *use = nullptr;
    for (Voice &v : s->voice)
        if (!v.on) {
            use = &v;
            break;
        }
    if (!use) {
        use = &s->voice[0];
        for (Voice &v : s->voice)
            if (v.started < use->started)
                use = &v;
    }
    use->on = true;
    use->loop = loop;
    use->pos = fromStart ? 0 : (s->resumePos < s->frames ? s->resumePos : 0);
    use->started = ++startCounter;
    markStarted(*s, *use);
}

void stopSound(int handle) {
    Sound *s = soundOf(handle);
    if (!s)
        return;
    DeviceLock lock;
    if (Voice *v = newestVoice(*s))
        s->resumePos = v->pos;
    else if (s->pendingStart)
        s->resumePos = s->pendingFrom;
    s->pendingStart = false;
    ++s->startSerial;
    for (Voice &v : s->voice)
        v.on = false;
}

int soundPositionMs(int handle) {
    Sound *s = soundOf(handle);
    if (!s)
        return 0;
    DeviceLock lock;
    int64_t pos = s->resumePos;
    if (s->pendingStart)
        pos = s->pendingFrom;
    else if (Voice *v = newestVoice(*s))
        pos = v->pos;
    return static_cast<int>(pos * 1000 / RATE);
}

void playSoundFrom(int handle, int playType, int ms) {
    Sound *s = soundOf(handle);
    if (!s)
        return;
    const int64_t from = ms > 0 ? int64_t(ms) * RATE / 1000 : 0;
    stopSound(handle);
    {
        DeviceLock lock;
        s->resumePos = from < s->frames ? from : 0;
    }
    playSound(handle, playType, 0);
}

int isSoundPlaying(int handle) {
    Sound *s = soundOf(handle);
    if (!s)
        return 0;
    DeviceLock lock;
    if (s->pendingStart)
        return 1; // about to sound
    for (Voice &v : s->voice)
        if (v.on)
            return 1;
    return 0;
}

int sdlSoundsInUse() {
    int n = 0;
    for (const Sound &s : sounds)
        n += s.used;
    return n;
}
