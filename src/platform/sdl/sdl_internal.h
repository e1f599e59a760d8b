// What the pieces of the SDL kit share among themselves: the atlas pages, the frame recorder and
// the few window facts the drawing and audio code need. Game code never includes this.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/kit.h"

namespace sdlkit {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

// ---------------------------------------------------------------- window (window.cpp)
extern bool glReady; // a GL context exists and the draw resources are made

// ---------------------------------------------------------------- atlas pages (atlas.cpp)
// Pictures and glyphs live in RGBA pages with premultiplied alpha, in their textures alone (on the
// CPU side only until there is a GL context). A white block at the page's corner lets lines,
// rectangles and text share a batch with the sprites.
// A canvas's page is its own texture, drawn into by GL and never allocated from.
enum AtlasPool : int { POOL_PICTURES = 0, POOL_GLYPHS = 1, POOL_CANVAS = 2 };
// Finds room for w x h pixels in a page of `pool`; returns false when a glyph page is full (the
// caller then flushes the glyph cache) or the picture would not fit anywhere.
bool atlasAlloc(int pool, int w, int h, int *page, int *x, int *y);
int atlasWidth(int page);
int atlasHeight(int page);
// Puts w x h premultiplied RGBA pixels (rows of w) at (x, y) of a page.
void atlasPut(int page, int x, int y, int w, int h, const uint8_t *rgba);
void atlasReleasePool(int pool); // forget every allocation of the pool (glyph cache reset)
// One picture less on this page (every allocation at once with `all`); an empty page is reused.
void atlasReleasePage(int page, bool all = false);
// Before the GL context goes: picture pages take their pixels back from their textures.
void atlasKeepPixels();

// ---------------------------------------------------------------- the frame recorder (batch.cpp)
// Every draw of a frame is recorded in call order into one vertex array; a new segment starts only
// when the texture, blend, clip, sampling or the 3D pass changes. The frame is played into the
// offscreen 640 x 480 target at presentFrame (or earlier when the recorder fills up).
// xy: four corners (x, y) in screen pixels; uv: the matching texture corners, 0..1.
// colour 0xRRGGBB tints the texel (white = unchanged); the blend mode's parameter is applied here.
void pushQuad(int page, const float xy[8], const float uv[8], unsigned colour);
// A solid quad (lines, rectangles): uses the white block of the current page when there is one.
void pushSolidQuad(const float xy[8], unsigned colour);
void flushFrame(); // plays everything recorded so far into the offscreen target
// A model draw keeps the camera, fog and placement of the moment it was called.
struct ModelDrawState {
    int model;
    float position[3], scale[3];
    float camera[6]; // x, y, z, vertical, horizontal, twist
    int fogEnabled;
    float fogColour[3];
    float fogNear, fogFar;
};
void recordModelDraw(int model);                         // batch.cpp
bool captureModelDraw(int model, ModelDrawState *state); // false for an unknown model
void playModelDraw(const ModelDrawState &state);         // called while the frame is played
void releaseRetiredModels(); // the frame's recorded draws are played or dropped: free deleted models
void initModelResources();
void warmModelPaths(); // the scenery's draw state once, over the bound texture and sampler
void warmSceneryNow(); // the scenery's pass in its own sampling, into the frame's target, at once
void releaseModelResources();
// Between frames: a model read ahead and not yet taken is handed to GL, so the frame that loads it
// (a stage's first) does not carry its upload. Never waits for the reader.
void uploadReadAhead();

// ---------------------------------------------------------------- GL set-up (gl_setup.cpp)
void initDrawResources();
void releaseDrawResources();
GLuint offscreenFramebuffer();
// Draw the next frames straight into the window (its drawable is exactly 640 x 480) or offscreen.
void setDrawDirect(bool direct);
// The next frames each draw one combination of draw state the game uses before their clear, so a
// software GL builds its code for them now and not on the frame that first needs one (batch.cpp).
void restartWarmUp();
bool drawingDirect();
// Read the offscreen picture, top row first, 640 x 480 RGBA.
void readOffscreen(unsigned char *rgba);

// ---------------------------------------------------------------- PNG files (image.cpp)
bool readPng(const char *file, int *w, int *h, unsigned char **rgba); // malloc'd, straight alpha
bool writePng(const char *file, int w, int h, const unsigned char *rgba);

// ---------------------------------------------------------------- text (text.cpp)
void initText();
void releaseText();
void glyphPoolReset();
// Text straight into 0xAARRGGBB pixels (for windows of our own outside the GL frame).
// Draws text into a pixel buffer in the named face (null: the current one), Japanese the face lacks
// coming from the default face; textWidth measures the same way.
bool rasteriseText(const char *text, int size, uint32_t *pixels, int w, int h, int x, int y, unsigned rgb,
                   const char *faceName = nullptr);
int textWidth(const char *text, int size, const char *faceName);
bool deleteModelHandle(int handle); // the glyph pages were dropped; forget the cached glyphs

// ---------------------------------------------------------------- sound (audio.cpp)
bool deleteSoundHandle(int handle); // false when the handle is not a sound
void openAudioDevice();
void closeAudioDevice();
void pauseAudio(bool paused);

// ---------------------------------------------------------------- input (input.cpp)
void openPads();
void handlePadEvent(const void *sdlEvent);
void closePads();

} // namespace sdlkit
