// The headless kit: the whole kit interface with no window, GPU or audio device. Pictures are read
// for their size, sounds for their length, draw calls are counted (and recorded on request), input
// comes from the test or the sim's script, and time advances one 60th of a second per frame.
#include "platform/assetpath.h"
#include "platform/headless/headless.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/inputframe.h"
#include "platform/keybinding.h"
#include "platform/kit.h"
#include "platform/mqo/mqo.h"
#include "platform/padmap.h"

namespace {

std::string lastWarning; // what showWarning was last asked to show

// ---------------------------------------------------------------- handles
constexpr int MAX_IMAGES = 8192;
// With these limits pictures take handles 0 to 8191, sounds 0x10000 to 0x101FF and models 0x20000
// to 0x2003F. A raised limit must keep the ranges apart, because deleteHandle tells a sound from a
// picture by the number alone.
constexpr int MAX_SOUNDS = 512;
constexpr int MAX_MODELS = 64;
constexpr int SOUND_BASE = 0x10000; // sound handles never collide with picture handles
constexpr int MODEL_BASE = 0x20000;

struct Image {
    int used;
    int w, h;
    char file[128];
};
struct Sound {
    SoundState s;
    double voiceEndMs[3];
};
struct Model {
    int used;
    Vec3 position, scale;
    std::string file;
};

// Picture and sound slots are handed out in order and not reused after a delete, so an old handle
// stays unknown until headlessReset(0) instead of naming something newer. Model slots are searched
// for a free one, so a deleted model's handle can come back for another model.
Image images[MAX_IMAGES];
int imageCount = 0;
Sound sounds[MAX_SOUNDS];
int soundCount = 0;
Model models[MAX_MODELS];
char readAheadFile[4096]; // the file prefetchModel last named, until loaded (no allocation in play)
std::vector<ModelLoad> modelLoads;
constexpr size_t MAX_MODEL_LOADS = 4096;

int soundLoadMode = 0;
int framesPresented = 0;
int quitRequested = 0;
int initFails = 0;
int questionAnswer = 0, questionsAsked = 0; // the start-up questions
std::string lastQuestion;
char keys[256];
uint32_t padWord = 0;
int busVolumes[2] = {100, 100};
int padConnected = 0;

int blendMode = 0, blendParam = 255;
int clipX1 = 0, clipY1 = 0, clipX2 = 640, clipY2 = 480;
int fontSize = 16;
CameraState camera;

int recording = 0;
int drawCount = 0;
std::vector<DrawCall> draws;
constexpr size_t MAX_RECORDED = 1 << 18;

std::unordered_set<std::string> reported;

// The set is keyed by the file alone, so a second failure of the same file is silent even when its
// reason differs. headlessReset(1) keeps the set and headlessReset(0) empties it.
void reportOnce(const char *file, const char *what) {
    if (reported.insert(file).second)
        std::fprintf(stderr, "veskaria: cannot load %s: %s\n", file, what);
}

// A long name is cut to size - 1 bytes and still ends with a NUL; a null source is stored as an
// empty string.
void copyName(char *dst, size_t size, const char *src) { std::snprintf(dst, size, "%s", src ? src : ""); }

Image *imageOf(int handle) {
    if (handle < 0 || handle >= imageCount || !images[handle].used)
        return nullptr;
    return &images[handle];
}

// Taking SOUND_BASE off first makes -1 and every picture handle negative, so they fail the range
// test. A deleted sound gives nullptr too, through its cleared valid flag.
Sound *soundOf(int handle) {
    const int i = handle - SOUND_BASE;
    if (i < 0 || i >= soundCount || !sounds[i].s.valid)
        return nullptr;
    return &sounds[i];
}

Model *modelOf(int handle) {
    const int i = handle - MODEL_BASE;
    if (i < 0 || i >= MAX_MODELS || !models[i].used)
        return nullptr;
    return &models[i];
}

uint32_t bigEndian32(const unsigned char *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Width and height from a PNG's header; the file must also end with its IEND chunk, so a cut-off
// picture fails here as it fails to decode in the real kit.
bool pngSize(const char *file, int *w, int *h, const char **why) {
    FILE *f = std::fopen(file, "rb");
    if (f == nullptr) {
        *why = "no such file";
        return false;
    }
    // The signature fills bytes 0 to 7 and the IHDR chunk's length and type bytes 8 to 15; the
    // width follows at 16 and the height at 20, both big-endian.
    unsigned char head[24];
    unsigned char tail[12];
    bool ok = std::fread(head, 1, 24, f) == 24;
    // A complete PNG ends with a 12-byte IEND chunk: four bytes of length, the type compared at
    // tail + 4, and four of checksum.
    ok = ok && std::fseek(f, -12, SEEK_END) == 0 && std::fread(tail, 1, 12, f) == 12;
    std::fclose(f);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!ok || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        *why = "not a PNG picture";
        return false;
    }
    if (std::memcmp(tail + 4, "IEND", 4) != 0) {
        *why = "the picture is truncated";
        return false;
    }
    const uint32_t width = bigEndian32(head + 16), height = bigEndian32(head + 20);
    // The bounds are tested while the values are still unsigned, so the casts to int below cannot
    // turn a huge size negative.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        *why = "absurd picture size";
        return false;
    }
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return true;
}

uint32_t littleEndian32(const unsigned char *p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Length of a RIFF WAVE file in milliseconds, from its fmt and data chunks.
bool wavLength(const char *file, double *ms) {
    FILE *f = std::fopen(file, "rb");
    if (f == nullptr)
        return false;
    unsigned char head[12];
    bool ok = std::fread(head, 1, 12, f) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
              std::memcmp(head + 8, "WAVE", 4) == 0;
    uint32_t bytesPerSecond = 0, dataBytes = 0;
    bool haveData = false;
    // Walks the chunks until the data chunk is found. The fmt chunk has to come before it: the
    // walk stops at data, and a byte rate still at zero then makes the whole read fail.
    while (ok) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, 8, f) != 8)
            break;
        const uint32_t size = littleEndian32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (std::fread(fmt, 1, 16, f) != 16)
                break;
            // Offset 8 of fmt is the average bytes per second, which already covers channels and
            // sample width. The length is then a plain division: 176400 data bytes at 88200 a
            // second give 2000 ms.
            bytesPerSecond = littleEndian32(fmt + 8);
            // RIFF pads a chunk to an even length without counting the pad byte in its size. For
            // size 18 this skips the 2 bytes left after the 16 read; for size 19 it skips 3 and
            // the pad byte.
            if (std::fseek(f, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR) != 0)
                break;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataBytes = size;
            haveData = true;
            break;
        } else if (std::fseek(f, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
            break;
        }
    }
    std::fclose(f);
    if (!ok || !haveData || bytesPerSecond == 0)
        return false;
    *ms = 1000.0 * dataBytes / bytesPerSecond;
    return true;
}

bool oggLength(const char *file, double *ms) {
    OggVorbis_File vf;
    if (ov_fopen(file, &vf) != 0)
        return false;
    const double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    // ov_time_total returns a negative code on failure, so this refuses an error as well as an
    // empty stream. The file is already closed by ov_clear on either path.
    if (seconds <= 0)
        return false;
    *ms = seconds * 1000.0;
    return true;
}

bool endsWith(const char *s, const char *suffix) {
    const size_t a = std::strlen(s), b = std::strlen(suffix);
    return a >= b && strcasecmp(s + a - b, suffix) == 0;
}

// Counts every draw, but returns an entry only while recording and below MAX_RECORDED, so callers
// must accept nullptr. Blend, clip and font size are copied as they stand at this moment; later
// setters do not change earlier entries. The pointer is good only until the next recorded draw,
// which may move the vector's storage.
DrawCall *record(DrawOp op, int handle) {
    ++drawCount;
    if (!recording || draws.size() >= MAX_RECORDED)
        return nullptr;
    DrawCall &d = draws.emplace_back();
    std::memset(&d, 0, sizeof d);
    d.op = op;
    d.handle = handle;
    d.scaleX = d.scaleY = 1.0;
    d.blendMode = blendMode;
    d.blendParam = blendParam;
    d.clipX1 = clipX1, d.clipY1 = clipY1, d.clipX2 = clipX2, d.clipY2 = clipY2;
    d.fontSize = fontSize;
    return &d;
}

void advanceSounds(double ms) {
    for (int i = 0; i < soundCount; ++i) {
        SoundState &s = sounds[i].s;
        if (!s.valid || !s.playing)
            continue;
        s.positionMs += ms;
        if (s.positionMs < s.lengthMs)
            continue;
        if (s.playType == PLAY_LOOP) {
            // A loop point outside the sound, such as the -1 of a fresh load, means a return to
            // the beginning. With length 1000, loop point 400 and a position that has reached
            // 1007, body is 600 and the sound goes on at 400 + 7 = 407. The fmod covers a step
            // longer than the looped part.
            const double start = s.loopPointMs > 0 && s.loopPointMs < s.lengthMs ? s.loopPointMs : 0.0;
            const double body = s.lengthMs - start;
            s.positionMs = body > 0 ? start + std::fmod(s.positionMs - s.lengthMs, body) : start;
        } else {
            // The position rests exactly at the length, which is how playSound with fromStart 0
            // later recognises a finished sound and begins it again.
            s.positionMs = s.lengthMs;
            s.playing = 0;
        }
    }
}

} // namespace

// ======================================================================== controls

void headlessReset(int keepHandles) {
    lastWarning.clear();
    // With keepHandles the loaded pictures, sounds and models stay valid, so a new run need not
    // read the files again. Sounds are stopped and rewound, but keep their volume and loop point;
    // models keep their position and scale.
    if (!keepHandles) {
        std::memset(images, 0, sizeof images);
        imageCount = 0;
        std::memset(sounds, 0, sizeof sounds);
        soundCount = 0;
        // Model holds a std::string, so each one is assigned a fresh value; memset, as used for
        // the plain arrays, would corrupt the string.
        for (Model &m : models)
            m = Model{};
        reported.clear();
    } else {
        for (int i = 0; i < soundCount; ++i) {
            sounds[i].s.playing = 0;
            sounds[i].s.positionMs = 0;
            sounds[i].s.playCount = 0;
        }
    }
    readAheadFile[0] = 0;
    modelLoads.clear();
    soundLoadMode = 0;
    framesPresented = 0;
    quitRequested = 0;
    initFails = 0;
    questionAnswer = 0;
    questionsAsked = 0;
    lastQuestion.clear();
    std::memset(keys, 0, sizeof keys);
    padWord = 0;
    padConnected = 0;
    // The held frame and the key binding are kept by inputframe.cpp and keybinding.cpp, so without
    // these two calls they would carry over into the next run.
    overrideInput(nullptr);
    resetKeyBinding();
    busVolumes[BUS_MUSIC] = busVolumes[BUS_EFFECTS] = 100;
    blendMode = 0, blendParam = 255;
    clipX1 = 0, clipY1 = 0, clipX2 = 640, clipY2 = 480;
    fontSize = 16;
    camera = CameraState{};
    recording = 0;
    drawCount = 0;
    draws.clear();
}

// This sets a physical key, which reaches keyDown and readAllKeys through the player's binding.
// Codes outside 0 to 255 are ignored.
void headlessSetKey(int scanCode, int down) {
    if (scanCode >= 0 && scanCode < 256)
        keys[scanCode] = down ? 1 : 0;
}
void headlessReleaseAllKeys() { std::memset(keys, 0, sizeof keys); }
void headlessSetPadButtons(uint32_t word) { padWord = word; }
void headlessSetPadConnected(int count) { padConnected = count; }
// The request stays in force, so every later pumpMessages answers -1 until headlessReset.
void headlessRequestQuit() { quitRequested = 1; }
void headlessSetInitFails(int fails) { initFails = fails; }
int headlessFramesPresented() { return framesPresented; }

void headlessRecordDraws(int on) {
    recording = on;
    if (on)
        draws.reserve(4096);
}
// This also counts draws that were not recorded, so it can exceed the number of entries behind
// headlessDraws. It serves as that array's length only if recording was on since the last clear
// and the count is at most MAX_RECORDED.
int headlessDrawCount() { return drawCount; }
const DrawCall *headlessDraws() { return draws.data(); }
void headlessClearDraws() {
    drawCount = 0;
    draws.clear();
}
const char *headlessImageFile(int handle) {
    const Image *img = imageOf(handle);
    return img ? img->file : "";
}

int headlessSoundLoadCount() { return soundCount; }
int headlessModelLoadCount() { return int(modelLoads.size()); }
ModelLoad headlessModelLoad(int k) {
    return k >= 0 && k < int(modelLoads.size()) ? modelLoads[size_t(k)] : ModelLoad{};
}
// Takes the load order, not a handle, and does not look at valid, so the state of a deleted sound
// can still be examined here, unlike through headlessSound.
SoundState headlessSoundLoad(int k) { return k >= 0 && k < soundCount ? sounds[k].s : SoundState{}; }

SoundState headlessSound(int handle) {
    const Sound *s = soundOf(handle);
    if (s == nullptr) {
        SoundState none{};
        // The same mark for no loop point that loadSound sets.
        none.loopPointMs = -1;
        return none;
    }
    return s->s;
}

CameraState headlessCamera() { return camera; }

// ======================================================================== window and frame

void setWindowed(int) {}
void setWindowIcon(int) {}
void setWindowTitle(const char *) {}
void setLogFileEnabled(int) {}
int kitInit() { return initFails ? -1 : 0; }
void kitShutdown() {}
int pumpMessages() { return quitRequested ? -1 : 0; }
void presentFrame() {
    // Sounds advance by the difference of two whole-millisecond readings, so they stay in step
    // with nowMs without rounding drift: the first three frames go from 0 to 16, 33 and 50, giving
    // steps of 16, 17 and 17.
    const int before = nowMs();
    ++framesPresented;
    advanceSounds(nowMs() - before);
}
// A skipped frame still takes its sixtieth of a second: the passes are what time is counted in.
void skipFrame() { presentFrame(); }
void requestScreenshot() {}
void setDrawTarget(int) {}
int makeCanvas(int, int, int, int) { return -1; }
int canvasHolds(int) { return 0; }
void clearScreen() { record(DrawOp::Clear, -1); }
void setDrawMode(int) {}
void setRunInBackground(int) {}
int askYesNo(const char *question, const char *) {
    questionsAsked += 1;
    lastQuestion = question ? question : "";
    return questionAnswer;
}
int askYesNoWith(const char *question, const char *caption, const char *, const char *, const char *) {
    return askYesNo(question, caption);
}
void headlessSetAnswer(int answer) { questionAnswer = answer; }
int headlessQuestionsAsked() { return questionsAsked; }
const char *headlessLastQuestion() { return lastQuestion.c_str(); }
// Sleeping takes no virtual time. Code that sleeps until nowMs changes would wait for good,
// because only a presented or skipped frame moves the clock.
void sleepMs(int) {}

void showWarning(const char *text, const char *caption) {
    lastWarning = std::string(caption ? caption : "") + ": " + (text ? text : "");
}
const char *headlessLastWarning() { return lastWarning.c_str(); }

// ======================================================================== 2D drawing

void drawImage(int x, int y, int handle, int transparent) {
    if (DrawCall *d = record(DrawOp::Image, handle))
        d->x = x, d->y = y, d->transparent = transparent;
}
void drawImageRotated(double cx, double cy, double scale, double angle, int handle, int transparent,
                      int mirror) {
    if (DrawCall *d = record(DrawOp::Rotated, handle)) {
        d->x = cx, d->y = cy, d->scaleX = d->scaleY = scale, d->angle = angle;
        d->transparent = transparent, d->mirror = mirror;
    }
}
void drawImageRotatedAbout(double x, double y, double px, double py, double scaleX, double scaleY,
                           double angle, int handle, int transparent, int mirror) {
    if (DrawCall *d = record(DrawOp::RotatedAbout, handle)) {
        d->x = x, d->y = y, d->x2 = px, d->y2 = py, d->scaleX = scaleX, d->scaleY = scaleY;
        d->angle = angle, d->transparent = transparent, d->mirror = mirror;
    }
}
void drawImageMirrored(int x, int y, int handle, int transparent) {
    if (DrawCall *d = record(DrawOp::Mirrored, handle)) {
        d->x = x, d->y = y, d->transparent = transparent, d->mirror = 1;
    }
}
void drawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    if (DrawCall *d = record(DrawOp::Stretched, handle)) {
        d->x = x1, d->y = y1, d->x2 = x2, d->y2 = y2, d->transparent = transparent;
    }
}
// The thickness is stored in scaleX. In the same way drawRect stores its fill in transparent and
// drawText its edge colour in mirror, so whoever reads the records has to look there.
void drawLine(int x1, int y1, int x2, int y2, unsigned colour, int thickness) {
    if (DrawCall *d = record(DrawOp::Line, -1)) {
        d->x = x1, d->y = y1, d->x2 = x2, d->y2 = y2, d->colour = colour, d->scaleX = thickness;
    }
}
void drawRect(int x1, int y1, int x2, int y2, unsigned colour, int fill) {
    if (DrawCall *d = record(DrawOp::Rect, -1)) {
        d->x = x1, d->y = y1, d->x2 = x2, d->y2 = y2, d->colour = colour, d->transparent = fill;
    }
}
// Only the parameter is clamped, so 300 becomes 255; the mode is recorded as given. Both apply to
// the draws that follow.
void setBlend(int mode, int param) {
    blendMode = mode;
    blendParam = std::clamp(param, 0, 255);
}
void setClipArea(int x1, int y1, int x2, int y2) { clipX1 = x1, clipY1 = y1, clipX2 = x2, clipY2 = y2; }
int imageSize(int handle, int *w, int *h) {
    const Image *img = imageOf(handle);
    *w = img ? img->w : 0;
    *h = img ? img->h : 0;
    return img ? 0 : -1;
}
// Packs the colour as 0xRRGGBB after clamping each part, so one that is out of range cannot spill
// into its neighbour: (300, 128, -5) gives 0xFF8000.
unsigned makeColor(int r, int g, int b) {
    return (unsigned(std::clamp(r, 0, 255)) << 16) | (unsigned(std::clamp(g, 0, 255)) << 8) |
           unsigned(std::clamp(b, 0, 255));
}

// ======================================================================== text

void setFontSize(int pixels) { fontSize = pixels; }
void setFontThickness(int) {}
void setFontFace(const char *, int) {}
void setFontStyle(int) {}
void drawTextFormatted(int x, int y, unsigned colour, const char *format, ...) {
    DrawCall *d = record(DrawOp::Text, -1);
    // The draw is already counted at this point; without an entry to fill, the formatting is
    // skipped.
    if (d == nullptr)
        return;
    d->x = x, d->y = y, d->colour = colour;
    va_list args;
    va_start(args, format);
    std::vsnprintf(d->text, sizeof d->text, format, args);
    va_end(args);
}
void drawText(int x, int y, const char *text, unsigned colour, unsigned edgeColour) {
    if (DrawCall *d = record(DrawOp::Text, -1)) {
        d->x = x, d->y = y, d->colour = colour, d->mirror = static_cast<int>(edgeColour);
        copyName(d->text, sizeof d->text, text);
    }
}

// ======================================================================== pictures and sounds

int loadImage(const char *name) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    int w = 0, h = 0;
    const char *why = "";
    if (!pngSize(file, &w, &h, &why)) {
        reportOnce(file, why);
        return -1;
    }
    if (imageCount >= MAX_IMAGES) {
        reportOnce(file, "too many pictures");
        return -1;
    }
    // The checks all come before the slot is filled, so a failed load uses up no handle.
    Image &img = images[imageCount];
    img.used = 1, img.w = w, img.h = h;
    copyName(img.file, sizeof img.file, file);
    return imageCount++;
}

int loadImageStrip(const char *name, int count, int cols, int rows, int w, int h, int *handles) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    // Done before anything can fail, so the caller is not left with stale handles on the error
    // paths.
    for (int i = 0; i < count; ++i)
        handles[i] = -1;
    int fw = 0, fh = 0;
    const char *why = "";
    if (!pngSize(file, &fw, &fh, &why)) {
        reportOnce(file, why);
        return -1;
    }
    // The whole grid has to fit, not just the frames in use: 10 frames of 32 x 48 in 4 columns and
    // 3 rows need a picture of at least 128 x 144.
    if (count <= 0 || cols <= 0 || rows <= 0 || count > cols * rows || cols * w > fw || rows * h > fh) {
        reportOnce(file, "picture too small for its frames");
        return -1;
    }
    // Room for the whole strip is checked first, so a strip is loaded completely or not at all.
    if (imageCount + count > MAX_IMAGES) {
        reportOnce(file, "too many pictures");
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        Image &img = images[imageCount];
        img.used = 1, img.w = w, img.h = h;
        copyName(img.file, sizeof img.file, file);
        handles[i] = imageCount++;
    }
    return 0;
}

int loadSound(const char *name, int) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    double length = 0;
    const bool ok = endsWith(file, ".ogg") ? oggLength(file, &length) : wavLength(file, &length);
    if (!ok) {
        reportOnce(file, "missing or not a readable sound");
        return -1;
    }
    if (soundCount >= MAX_SOUNDS) {
        reportOnce(file, "too many sounds");
        return -1;
    }
    Sound &s = sounds[soundCount];
    std::memset(&s, 0, sizeof s);
    s.s.valid = 1;
    s.s.volume = 255;
    s.s.loopPointMs = -1;
    s.s.lengthMs = length;
    // The load mode in force now settles the bus for good; a later setSoundLoadMode affects only
    // sounds loaded after it.
    s.s.streamed = soundLoadMode == 3;
    s.s.bus = s.s.streamed ? BUS_MUSIC : BUS_EFFECTS;
    copyName(s.s.file, sizeof s.s.file, file);
    return SOUND_BASE + soundCount++;
}
void setSoundVolume(int handle, int volume) {
    if (Sound *s = soundOf(handle))
        s->s.volume = std::clamp(volume, 0, 255);
}
void setSoundLoadMode(int mode) { soundLoadMode = mode; }
// The bus level is kept apart from each sound's own volume and does not alter it. An unknown bus
// is ignored here and reads as 0 in busVolume.
void setBusVolume(int bus, int percent) {
    if (bus == BUS_MUSIC || bus == BUS_EFFECTS)
        busVolumes[bus] = std::clamp(percent, 0, 100);
}
int busVolume(int bus) { return bus == BUS_MUSIC || bus == BUS_EFFECTS ? busVolumes[bus] : 0; }
void setSoundLoopPoint(int handle, int ms) {
    if (Sound *s = soundOf(handle))
        s->s.loopPointMs = ms;
}
void deleteHandle(int handle) {
    // The slot and its other fields remain, so the sound still counts in headlessSoundLoadCount. A
    // model handle matches neither table and is left alone; deleteModel handles those.
    if (Sound *s = soundOf(handle)) {
        s->s.valid = 0;
        s->s.playing = 0;
    } else if (Image *img = imageOf(handle)) {
        img->used = 0;
    }
}
void playSound(int handle, int playType, int fromStart) {
    Sound *s = soundOf(handle);
    if (s == nullptr)
        return;
    // Resuming keeps the position where stopSound left it, but a sound that has run to its end
    // starts over, since it would otherwise stop again at the next frame.
    if (fromStart || s->s.positionMs >= s->s.lengthMs)
        s->s.positionMs = 0;
    s->s.playing = 1;
    s->s.playType = playType;
    ++s->s.playCount;
}
void stopSound(int handle) {
    if (Sound *s = soundOf(handle))
        s->s.playing = 0;
}
int isSoundPlaying(int handle) {
    const Sound *s = soundOf(handle);
    return s && s->s.playing ? 1 : 0;
}
int soundPositionMs(int handle) {
    const Sound *s = soundOf(handle);
    return s ? static_cast<int>(s->s.positionMs) : 0;
}
void playSoundFrom(int handle, int playType, int ms) {
    Sound *s = soundOf(handle);
    if (s == nullptr)
        return;
    playSound(handle, playType, 1);
    // Set after playSound, which has just rewound the sound to 0. A start that is negative or at
    // or past the end falls back to the beginning.
    s->s.positionMs = ms > 0 && ms < s->s.lengthMs ? ms : 0;
}

// ======================================================================== 3D scenery

int loadModel(const char *name) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    ModelLoad load{};
    copyName(load.file, sizeof load.file, file);
    // As in the real kit: a copy of a live model first, then the file read ahead, else a read.
    bool copy = false;
    // This comparison has to run before the new model takes a slot, or the load would find itself
    // and count as a copy.
    for (const Model &m : models)
        copy = copy || (m.used && file && m.file == file);
    const bool readAhead = !copy && file && std::strcmp(readAheadFile, file) == 0;
    load.source = copy ? ModelSource::Copy : readAhead ? ModelSource::ReadAhead : ModelSource::Read;
    // A read-ahead serves one load and is used up even if the parse below fails. A load that
    // counts as a copy leaves it waiting.
    if (readAhead)
        readAheadFile[0] = 0;
    MqoModel model;
    std::string error;
    int slot = -1;
    // The file is parsed whatever the source, so a broken one fails here even when it was read
    // ahead. The parsed model is dropped on return; the slot keeps just the name and placement.
    if (!readMqoFile(file, model, error))
        reportOnce(file, error.c_str());
    else {
        for (int i = 0; i < MAX_MODELS && slot < 0; ++i)
            if (!models[i].used)
                slot = i;
        if (slot < 0)
            reportOnce(file, "too many models");
        else
            models[slot] = Model{1, {0, 0, 0}, {1, 1, 1}, file};
    }
    load.ok = slot >= 0;
    // Failed loads are logged too, with ok at 0. Past the cap loads still work but leave no entry.
    if (modelLoads.size() < MAX_MODEL_LOADS)
        modelLoads.push_back(load);
    return slot < 0 ? -1 : MODEL_BASE + slot;
}
void prefetchModel(const char *name) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
    copyName(readAheadFile, sizeof readAheadFile, file);
}
void deleteModel(int model) {
    if (Model *m = modelOf(model))
        m->used = 0;
}
void drawModel(int model) {
    const Model *m = modelOf(model);
    // An unknown model is not even counted as a draw, whereas the picture calls count whatever
    // handle they are given.
    if (m == nullptr)
        return;
    if (DrawCall *d = record(DrawOp::Model, model)) {
        // The z position is stored in x2; the z scale is not recorded.
        d->x = m->position.x, d->y = m->position.y, d->x2 = m->position.z;
        d->scaleX = m->scale.x, d->scaleY = m->scale.y;
    }
}
void setModelPosition(int model, Vec3 position) {
    if (Model *m = modelOf(model))
        m->position = position;
}
void setModelScale(int model, Vec3 scale) {
    if (Model *m = modelOf(model))
        m->scale = scale;
}
// The fog settings share this struct and are left as they are, so camera and fog can be set in
// either order.
void setCamera(Vec3 position, float vRotate, float hRotate, float tRotate) {
    camera.x = position.x, camera.y = position.y, camera.z = position.z;
    camera.vRotate = vRotate, camera.hRotate = hRotate, camera.tRotate = tRotate;
}
void setFogEnabled(int enabled) { camera.fogEnabled = enabled; }
void setFogColour(int r, int g, int b) { camera.fogR = r, camera.fogG = g, camera.fogB = b; }
void setFogRange(float nearDistance, float farDistance) {
    camera.fogNear = nearDistance, camera.fogFar = farDistance;
}

// ======================================================================== input

int keyDown(int scanCode) {
    if (scanCode < 0 || scanCode >= 256)
        return 0;
    // A held frame is already in game keys, so it is answered without the binding, which would
    // otherwise be applied twice.
    if (const InputFrame *held = heldInput())
        return keyOfFrame(*held, scanCode);
    // If the shot is bound to A (30), game key 44 reads keys[30], while game key 30 has no source
    // and answers 0.
    const int from = gameKeySource(scanCode);
    return from >= 0 && keys[from] ? 1 : 0;
}
void readAllKeys(char out[256]) {
    if (const InputFrame *held = heldInput())
        keysOfFrame(*held, out);
    else
        bindKeys(keys, out);
}
void readPhysicalKeys(char out[256]) { std::memcpy(out, keys, 256); }
int readPad(int selector) {
    if (const InputFrame *held = heldInput())
        return padOfFrame(*held, selector);
    uint32_t word = 0;
    // The low 12 bits choose the pad and PAD_KEY adds the keyboard, so 4097 (0x1001) gets both.
    // The pad's word counts only while a pad is connected.
    if ((selector & 0xFFF) == PAD_1 && padConnected > 0)
        word |= padWord;
    if (selector & PAD_KEY) {
        char game[256];
        // Bound first, so the keyboard's pad bits follow the player's chosen keys.
        bindKeys(keys, game);
        word |= padBitsFromKeys(game);
    }
    return static_cast<int>(word & 0x0fffffff);
}
int padCount() {
    const InputFrame *held = heldInput();
    return held ? held->pads : padConnected;
}
// Does not consult heldInput, so the real devices can be read while a replay is overriding the
// other reads.
void readDeviceInput(InputFrame *frame) {
    char game[256];
    bindKeys(keys, game);
    *frame = frameOfDevices(game, padConnected > 0 ? padWord : 0, padConnected);
}

// ======================================================================== time

int nowMs() { return static_cast<int>(static_cast<long long>(framesPresented) * 1000 / 60); }

// ======================================================================== frame pacing
// Virtual time: a frame is presented exactly when due, so there is nothing to hold back.
double preciseNowMs() { return static_cast<double>(headlessFramesPresented()) * 1000.0 / 60.0; }
void presentNoEarlierThan(double) {}
// With 0 the caller paces itself, which costs no time here, as presentNoEarlierThan and sleepMs
// return at once.
int presentFollowsDisplay() { return 0; }
void waitForPassStart() {}
void setVerticalSync(int) {}
void setFrameDelay(int) {}
