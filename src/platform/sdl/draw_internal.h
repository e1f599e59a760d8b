// What the drawing pieces of the SDL kit share among themselves: the atlas pages, the picture
// store, the vertex format, the drawing state the game sets and the GL objects the sprite batch
// draws with. Only atlas.cpp, pictures.cpp, batch.cpp, gl_setup.cpp and draw.cpp include this; the
// rest of the kit goes through sdl_internal.h.
//
// The functions a sprite passes through on its way into the batch are inline here (imageOf,
// packTint) or live in batch.cpp next to the batch itself, so splitting the files costs the
// per-sprite path nothing.
#pragma once

#include <cstdint>

#include "platform/sdl/sdl_internal.h"

namespace sdlkit {

// ---------------------------------------------------------------- atlas pages (atlas.cpp)
constexpr int MAX_PAGES = 32;
constexpr int MAX_SKYLINE = 512;

// One step of a page's skyline: from x, w texels wide, the page is taken up to row y.
struct SkylineStep {
    int16_t x, y, w;
};
struct Page {
    bool used;
    int pool;
    int w, h;
    unsigned char *pixels; // our side of the page; null for a picture page once it is in its texture
    GLuint texture;
    SkylineStep skyline[MAX_SKYLINE]; // left to right across the page's width
    int steps;
    int dirtyY0, dirtyY1; // rows to upload, dirtyY0 >= dirtyY1 when clean
    int live;             // pictures on the page
};
extern Page pages[MAX_PAGES];

// Hands new page content to GL (making a page's texture the first time): done before each batch.
void uploadDirtyPages();

// ---------------------------------------------------------------- pictures (pictures.cpp)
constexpr int MAX_IMAGES = 8192;
struct Image {
    bool used;
    int page;   // -1 for a picture with no visible pixel
    int w, h;   // the frame as loaded
    int ox, oy; // where the trimmed part sits in the frame
    int tw, th; // the trimmed part
    float u0, v0, u1, v1;
};
extern Image images[MAX_IMAGES];

// The picture behind a handle, or nullptr. Every picture draw starts here.
inline Image *imageOf(int handle) {
    if (handle < 1 || handle > MAX_IMAGES || !images[handle - 1].used)
        return nullptr;
    return &images[handle - 1];
}

// ---------------------------------------------------------------- canvases (canvas.cpp)
constexpr int MAX_CANVASES = 4;
struct Canvas {
    bool used;
    int page;       // its page, whose texture the framebuffer draws into
    int x, y, w, h; // the part of the screen it keeps
    GLuint fbo;
    bool holds; // what was last drawn into it is there (its draws were not dropped)
};
extern Canvas canvases[MAX_CANVASES];
int canvasOfImage(int handle); // the canvas behind a picture handle, or -1
void makeCanvasesAgain();      // after a new GL context: empty canvases of the same size
void releaseCanvases();        // before the GL context goes
bool deleteCanvas(int page);   // false when the page is not a canvas's

// ---------------------------------------------------------------- the sprite batch (batch.cpp)
struct Vertex {
    float x, y, u, v;
    uint16_t r, g, b, a; // 0..65535 stands for 0..4 so the brightened additive mode fits
};
constexpr int MAX_QUADS = 1 << 17;
// Quads go to GL in draws of at most this many, each from its own base vertex, so one small index
// buffer serves them all.
constexpr int FLUSH_SLICE = 2048;

// Records one picture: screen = M * local + t for the picture's frame coordinates; mirror flips
// the frame left-right.
void emitImage(const Image &im, double a, double b, double c, double d, double tx, double ty, bool mirror);
void recordClear();            // a clear of the whole frame, in call order with the draws
void recordTarget(int canvas); // the draws that follow go into the canvas (-1: the frame)
void warmTarget(GLuint fbo);   // draws each blend once into a new framebuffer, for a software GL
void discardFrame();           // forget everything recorded, unplayed (the GL objects are going away)

// ---------------------------------------------------------------- drawing state (draw.cpp)
// Set by the game's kit calls, stamped on each quad as the batch records it.
extern int blendMode;
extern float tint[4];         // what the blend mode multiplies each premultiplied texel by
extern uint16_t whiteTint[4]; // tint packed, for untinted pictures
extern int16_t clipRect[4];
extern int filterMode;
extern bool drawOpaque; // the current picture is drawn without its alpha

// A vertex colour channel: 0..65535 stands for 0..4.
inline uint16_t packTint(float f) {
    float v = f * 16383.75f + 0.5f;
    if (v < 0)
        v = 0;
    if (v > 65535)
        v = 65535;
    return uint16_t(v);
}

// ---------------------------------------------------------------- GL objects (gl_setup.cpp)
extern GLuint quadProgram, quadVao, quadVbo;
extern GLuint samplers[2]; // nearest, linear
GLuint drawTarget();       // the window's back buffer or the offscreen target

} // namespace sdlkit
