// The kit's 2D drawing operations: the blend, clip and sampling state the game sets, and pictures,
// lines and rectangles turned into quads for the sprite batch (batch.cpp). The atlas pages live in
// atlas.cpp, the pictures in pictures.cpp and the GL objects in gl_setup.cpp.
#include <cmath>
#include <utility>

#include "platform/sdl/draw_internal.h"

namespace sdlkit {

// Drawing state set by the game.
int blendMode = BLEND_NONE;
float tint[4] = {1, 1, 1, 1};
// 16384 is what packTint makes of 1.0 (16383.75 + 0.5, cut to a whole number), so this agrees with
// tint before computeTint has run.
uint16_t whiteTint[4] = {16384, 16384, 16384, 16384};
// Left, top, right and bottom edges, in screen pixels.
int16_t clipRect[4] = {0, 0, SCREEN_W, SCREEN_H};
int filterMode = 0;
// Set afresh by each picture call just before emitImage, so resetDrawState leaves it alone.
bool drawOpaque = false;

namespace {

int blendParam = 255;

// Must run after every change to blendMode or blendParam: tint and whiteTint are derived from them
// and would otherwise keep the previous blend's values.
void computeTint() {
    float p = blendParam / 255.0f;
    switch (blendMode) {
    // Texels are premultiplied, so fading scales colour and alpha alike.
    case BLEND_ALPHA:
        tint[0] = tint[1] = tint[2] = tint[3] = p;
        break;
    case BLEND_ADD:
    case BLEND_SUB:
        tint[0] = tint[1] = tint[2] = p;
        tint[3] = 0;
        break;
    // At param 255 this reaches 4, the top of the vertex colour range: packTint turns it into
    // 65535. A larger factor would be cut off there.
    case BLEND_ADD_X4:
        tint[0] = tint[1] = tint[2] = 4 * p;
        tint[3] = 0;
        break;
    default:
        tint[0] = tint[1] = tint[2] = tint[3] = 1;
        break;
    }
    for (int i = 0; i < 4; ++i)
        whiteTint[i] = packTint(tint[i]);
}

} // namespace

void resetDrawState() {
    blendMode = BLEND_NONE;
    blendParam = 255;
    computeTint();
    clipRect[0] = clipRect[1] = 0;
    clipRect[2] = SCREEN_W;
    clipRect[3] = SCREEN_H;
    filterMode = 0;
}

} // namespace sdlkit

using namespace sdlkit;

// ---------------------------------------------------------------- kit operations
void setDrawTarget(int target) { recordTarget(canvasOfImage(target)); }

void clearScreen() { recordClear(); }

void setDrawMode(int mode) { filterMode = mode ? 1 : 0; }

// Out-of-range params are clamped and unknown modes become BLEND_NONE, for which computeTint
// ignores the param.
void setBlend(int mode, int param) {
    if (param < 0)
        param = 0;
    if (param > 255)
        param = 255;
    if (mode != BLEND_ALPHA && mode != BLEND_ADD && mode != BLEND_SUB && mode != BLEND_ADD_X4)
        mode = BLEND_NONE;
    blendMode = mode;
    blendParam = param;
    computeTint();
}

void setClipArea(int x1, int y1, int x2, int y2) {
    // Clamps before narrowing to 16 bits: 70000 becomes the screen edge, where a bare cast would
    // wrap to 4464.
    auto clampTo = [](int v, int hi) { return int16_t(v < 0 ? 0 : (v > hi ? hi : v)); };
    clipRect[0] = clampTo(x1, SCREEN_W);
    clipRect[1] = clampTo(y1, SCREEN_H);
    clipRect[2] = clampTo(x2, SCREEN_W);
    clipRect[3] = clampTo(y2, SCREEN_H);
}

// Packs as 0xRRGGBB with each channel clamped first, so none spills into its neighbour: (300, -5,
// 16) gives 0xFF0010.
unsigned makeColor(int r, int g, int b) {
    auto c = [](int v) { return unsigned(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

void drawImage(int x, int y, int handle, int transparent) {
    const Image *im = imageOf(handle);
    if (!im)
        return;
    drawOpaque = blendMode == BLEND_NONE && !transparent;
    emitImage(*im, 1, 0, 0, 1, x, y, false);
}

void drawImageMirrored(int x, int y, int handle, int transparent) {
    const Image *im = imageOf(handle);
    if (!im)
        return;
    drawOpaque = blendMode == BLEND_NONE && !transparent;
    emitImage(*im, 1, 0, 0, 1, x, y, true);
}

void drawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    const Image *im = imageOf(handle);
    if (!im || im->w == 0 || im->h == 0)
        return;
    drawOpaque = blendMode == BLEND_NONE && !transparent;
    // The scale is taken from the whole frame, not the trimmed part: a 32-wide frame drawn from x
    // 100 to 164 gets 2. If x2 is less than x1 the scale is negative and the picture runs
    // leftwards from x1, flipped.
    emitImage(*im, double(x2 - x1) / im->w, 0, 0, double(y2 - y1) / im->h, x1, y1, false);
}

void drawImageRotated(double cx, double cy, double scale, double angle, int handle, int transparent,
                      int mirror) {
    const Image *im = imageOf(handle);
    if (!im)
        return;
    drawOpaque = blendMode == BLEND_NONE && !transparent;
    // Single precision is ample for a turn on a 640-pixel screen, and twice as quick.
    float sinA, cosA;
    sincosf(float(angle), &sinA, &cosA);
    double c = cosA * scale, s = sinA * scale;
    double hx = im->w * 0.5, hy = im->h * 0.5;
    // The translation puts the frame's centre on (cx, cy). A 64 x 32 frame at scale 1 and angle 0
    // starts at (cx - 32, cy - 16). The angle is in radians and, with y running down, positive
    // turns clockwise.
    emitImage(*im, c, -s, s, c, cx - (c * hx - s * hy), cy - (s * hx + c * hy), mirror != 0);
}

void drawImageRotatedAbout(double x, double y, double px, double py, double scaleX, double scaleY,
                           double angle, int handle, int transparent, int mirror) {
    const Image *im = imageOf(handle);
    if (!im)
        return;
    drawOpaque = blendMode == BLEND_NONE && !transparent;
    double c = std::cos(angle), s = std::sin(angle);
    // Scales along the picture's own axes first, then turns; the translation below brings frame
    // point (px, py) to (x, y).
    double a = c * scaleX, b = -s * scaleY, cc = s * scaleX, d = c * scaleY;
    emitImage(*im, a, b, cc, d, x - (a * px + b * py), y - (cc * px + d * py), mirror != 0);
}

void drawLine(int x1, int y1, int x2, int y2, unsigned colour, int thickness) {
    double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    // A line of no length has no direction to divide out, so nothing is drawn.
    if (len == 0)
        return;
    dx /= len;
    dy /= len;
    double half = (thickness > 1 ? thickness : 1) * 0.5;
    // Through the pixel centres, starting on the first pixel and stopping before the last one.
    double ax = x1 + 0.5 - 0.5 * dx, ay = y1 + 0.5 - 0.5 * dy;
    double bx = x2 + 0.5 - 0.5 * dx, by = y2 + 0.5 - 0.5 * dy;
    // The normal, half the thickness long, pushes both ends out to each side. From (10, 5) to (14,
    // 5) at thickness 1 the quad spans x 10 to 14 and y 5 to 6: pixels 10 to 13 of row 5.
    double nx = -dy * half, ny = dx * half;
    const float xy[8] = {float(ax + nx), float(ay + ny), float(bx + nx), float(by + ny),
                         float(bx - nx), float(by - ny), float(ax - nx), float(ay - ny)};
    pushSolidQuad(xy, colour);
}

// Corners may come in any order; after sorting, x2 and y2 lie one past the last pixel, so equal
// edges mean an empty rectangle.
void drawRect(int x1, int y1, int x2, int y2, unsigned colour, int fill) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    auto box = [colour](float a, float b, float c, float d) {
        const float xy[8] = {a, b, c, b, c, d, a, d};
        pushSolidQuad(xy, colour);
    };
    if (fill) {
        box(x1, y1, x2, y2);
        return;
    }
    // The outline's strips never overlap, so a blended outline touches each pixel once. The sides
    // skip the top and bottom rows, and a height or width of 1 drops the strip that would repeat
    // another.
    box(x1, y1, x2, y1 + 1); // top
    if (y2 - y1 > 1)
        box(x1, y2 - 1, x2, y2); // bottom
    if (y2 - y1 > 2)
        box(x1, y1 + 1, x1 + 1, y2 - 1); // left
    if (y2 - y1 > 2 && x2 - x1 > 1)
        box(x2 - 1, y1 + 1, x2, y2 - 1); // right
}
