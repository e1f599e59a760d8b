// Controls of the headless kit, for veskaria-sim and the tests: scripted input, virtual time,
// recorded draw calls and the play state of sounds.
#pragma once

#include <cstdint>

// Everything back to the state of a fresh process: input up, time 0, handles released, no
// recording, clip and blend reset. Pictures loaded before stay valid only if kept (keepHandles).
void headlessReset(int keepHandles = 0);

// ---------------------------------------------------------------- input
void headlessSetKey(int scanCode, int down); // the physical key (scan codes as in kit.h)
void headlessReleaseAllKeys();
void headlessSetPadButtons(uint32_t word); // joypad 1's own state word (bits as in kit.h)
void headlessSetPadConnected(int count);   // padCount(); 0 by default
void headlessRequestQuit();                // the next pumpMessages returns -1
void headlessSetInitFails(int fails);      // kitInit returns -1 while set
// "caption: text" of the last showWarning since the reset, "" when none was shown.
const char *headlessLastWarning();
// The start-up questions (askYesNo, askYesNoWith): every one answers `answer` (0 by default), and
// the count and the latest question's text are kept.
void headlessSetAnswer(int answer);
int headlessQuestionsAsked();
const char *headlessLastQuestion();

// ---------------------------------------------------------------- time
// nowMs() is virtual: presentFrame advances it by one 60th of a second (frame k ends at
// floor(k * 1000 / 60) ms). sleepMs never blocks.
int headlessFramesPresented();

// ---------------------------------------------------------------- drawing
enum class DrawOp : uint8_t {
    Image,
    Rotated,
    RotatedAbout,
    Mirrored,
    Stretched,
    Line,
    Rect,
    Text,
    Model,
    Clear
};
struct DrawCall {
    DrawOp op;
    int handle;    // picture or model handle (-1 for none)
    double x, y;   // position (top-left, centre or anchor, as the operation takes it)
    double x2, y2; // second corner for Stretched, Line and Rect
    double scaleX, scaleY;
    double angle;
    int transparent;
    int mirror;
    int blendMode, blendParam;
    unsigned colour;
    int clipX1, clipY1, clipX2, clipY2;
    int fontSize;
    char text[96]; // Text: the formatted string (UTF-8), cut to fit
};
void headlessRecordDraws(int on); // off by default; only counting then
int headlessDrawCount();          // draw calls since the last headlessClearDraws
const DrawCall *headlessDraws();  // the recorded calls, headlessDrawCount() of them when recording
void headlessClearDraws();
// The file a picture handle was loaded from ("" for an unknown handle), for tests that check
// which picture a screen draws.
const char *headlessImageFile(int handle);

// ---------------------------------------------------------------- sound
struct SoundState {
    int valid; // the handle names a loaded sound
    int playing;
    int playType;      // as passed to playSound
    int volume;        // 0..255
    int loopPointMs;   // -1 when none was set
    double positionMs; // where playback is (or stopped)
    double lengthMs;   // real length of the file
    int streamed;      // loaded while setSoundLoadMode(3) was in force
    int bus;           // BUS_MUSIC for a streamed sound, else BUS_EFFECTS (busVolume scales it)
    int playCount;     // playSound calls on this handle
    char file[128];
};
SoundState headlessSound(int handle);
// Every sound loaded since the last reset, released or not, in the order of loading (k from 0 to
// headlessSoundLoadCount() - 1): how music was loaded, after the slot has moved on.
int headlessSoundLoadCount();
SoundState headlessSoundLoad(int k);

// ---------------------------------------------------------------- 3D
struct CameraState {
    float x, y, z, vRotate, hRotate, tRotate;
    int fogEnabled, fogR, fogG, fogB;
    float fogNear, fogFar;
};
CameraState headlessCamera();
// Every loadModel since the last reset, in order: the file, and how the load had it: read there
// and then, read ahead by prefetchModel, or copied from a live model of the same file.
enum class ModelSource : uint8_t { Read, ReadAhead, Copy };
struct ModelLoad {
    char file[128];
    ModelSource source;
    int ok;
};
int headlessModelLoadCount();
ModelLoad headlessModelLoad(int k);
