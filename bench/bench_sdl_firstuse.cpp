// What the first draw of each kind costs against the second: a software GL (llvmpipe) builds
// machine code for every new combination of program, blend, sampling and texture shape when it is
// first drawn with, and a frame that meets one late is a hitch. Each row records one kind of draw
// the game makes after a clear, then reads the frame back (which waits for GL to finish it); the
// row runs twice and both times are printed, with the kit's start-up time above them.
// Run under a display (scripts/with-xvfb.sh) from the game folder (for the scenery model). Not a
// test.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

int writePicture(const char *file, int w, int h) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 200, rgba[i + 1] = 120, rgba[i + 2] = 40, rgba[i + 3] = (i / 4) % 3 ? 255 : 90;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(w);
    image.height = unsigned(h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file, 0, rgba.data(), 0, nullptr))
        return -1;
    return loadImage(file);
}

int sprite = -1, tall = -1, model = -1, canvas = -1;

void sprites(int blend, int filter, int transparent) {
    setDrawMode(filter);
    setBlend(blend, 200);
    for (int i = 0; i < 50; ++i)
        drawImageRotated(20 + 8 * i, 100, 1, i * 0.1, sprite, transparent, 0);
    setBlend(BLEND_NONE, 0);
}

void scenery(bool afterFill) {
    setDrawMode(1);
    if (afterFill)
        drawRect(0, 0, 640, 480, makeColor(100, 100, 100), 1);
    setFogEnabled(1);
    setFogColour(70, 70, 70);
    setFogRange(20, 400);
    setCamera({0, 100, 0}, 0, 3.2415f, 0);
    setModelScale(model, {0.5f, 0.5f, 0.5f});
    setModelPosition(model, {0, 0, -100});
    drawModel(model);
    setFogEnabled(0);
}

struct Row {
    const char *what;
    void (*draw)();
};

const Row rows[] = {
    {"alpha, nearest", [] { sprites(BLEND_ALPHA, 0, 1); }},
    {"alpha, bilinear", [] { sprites(BLEND_ALPHA, 1, 1); }},
    {"additive, bilinear", [] { sprites(BLEND_ADD, 1, 1); }},
    {"brightened additive", [] { sprites(BLEND_ADD_X4, 1, 1); }},
    {"subtractive, nearest", [] { sprites(BLEND_SUB, 0, 1); }},
    {"subtractive, bilinear", [] { sprites(BLEND_SUB, 1, 1); }},
    {"opaque, nearest", [] { sprites(BLEND_NONE, 0, 0); }},
    {"opaque, bilinear", [] { sprites(BLEND_NONE, 1, 0); }},
    {"filled rectangle, line",
     [] {
         drawRect(10, 10, 200, 100, makeColor(255, 255, 255), 1);
         drawLine(0, 0, 300, 200, makeColor(255, 255, 255), 0);
     }},
    {"picture on a page of its own",
     [] {
         setDrawMode(1);
         drawImage(0, -1000, tall, 1);
     }},
    {"scenery alone", [] { scenery(false); }},
    {"scenery after a fill", [] { scenery(true); }},
    {"canvas drawn into, then shown",
     [] {
         setDrawMode(1);
         setDrawTarget(canvas);
         drawImage(450, 0, sprite, 0); // opaque, from a page, as the strip's frame is
         sprites(BLEND_ALPHA, 1, 1);
         setDrawTarget(DRAW_BACK_BUFFER);
         drawImage(450, 0, canvas, 0);
     }},
};

double timeRow(const Row &row, std::vector<unsigned char> &pixels) {
    clearScreen();
    row.draw();
    const auto a = Clock::now();
    sdlReadPixels(pixels.data());
    return ms(a, Clock::now());
}

} // namespace

int main() {
    setWindowed(1);
    setRunInBackground(1);
    const auto a = Clock::now();
    if (kitInit() != 0)
        return 1;
    const double init = ms(a, Clock::now());
    sprite = writePicture("/tmp/veskaria-firstuse-sprite.png", 24, 24);
    tall = writePicture("/tmp/veskaria-firstuse-tall.png", 640, 2240);
    model = loadModel("media/stage3.mqo");
    if (sprite < 0 || tall < 0 || model < 0) {
        std::fprintf(stderr,
                     "cannot make the pictures or read media/stage3.mqo (run from the game folder)\n");
        return 1;
    }
    std::vector<unsigned char> pixels(640 * 480 * 4);
    // Made at start-up, as the status strip's is: its framebuffer's first draws are made here.
    const auto c = Clock::now();
    canvas = makeCanvas(450, 0, 190, 480);
    const double canvasMs = ms(c, Clock::now());
    // What the weapon select's confirm does besides drawing: stage 1's scenery, read ahead since the
    // title's confirm (the weapon select lasts longer than the wait here), handed to GL.
    prefetchModel("media/stage1.mqo");
    sleepMs(1500);
    const auto l = Clock::now();
    const int stage1 = loadModel("media/stage1.mqo");
    const double loadMs = ms(l, Clock::now());
    if (canvas < 0 || stage1 < 0)
        return 1;
    // Twelve frames of nothing first, as the title's first frames would be (the kit may use them to
    // get ready), then the first read-back on its own.
    std::printf(
        "kitInit: %.1f ms, makeCanvas: %.1f ms, stage 1's scenery loaded after its read-ahead: %.1f ms\n"
        "the first twelve frames (ms):",
        init, canvasMs, loadMs);
    for (int f = 0; f < 12; ++f) {
        const auto b = Clock::now();
        clearScreen();
        presentFrame();
        std::printf(" %.1f", ms(b, Clock::now()));
    }
    clearScreen();
    sdlReadPixels(pixels.data());
    std::printf("\n%-30s | %9s | %9s\n", "draw (then read back)", "first ms", "second ms");
    for (const Row &row : rows) {
        const double first = timeRow(row, pixels);
        const double second = timeRow(row, pixels);
        std::printf("%-30s | %9.2f | %9.2f\n", row.what, first, second);
        presentFrame();
    }
    kitShutdown();
    return 0;
}
