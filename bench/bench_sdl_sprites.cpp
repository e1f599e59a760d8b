// Frame time of N rotated 24 x 24 sprites from one atlas, moving every frame, in a real window,
// beside two references run in the same program:
//   floor  - the same number of blended pixels drawn as a few screen-sized quads (what the pixels
//            alone cost on this GL), through the same kit;
//   naive  - SDL_Renderer with one SDL_RenderCopyEx per sprite.
// Also the CPU side of our batch: filling the vertices (the draw calls) and submitting them.
// Run under a display (scripts/with-xvfb.sh). Prints a table; not a test.
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int FRAMES = 40, WARMUP = 5, FRAMES_OF_SPRITE = 8;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Stats {
    double median, p95;
};
Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, size_t(v.size() * 0.95))]};
}

// Eight 24 x 24 round bullets with a bright core and a soft rim, filling their frame.
std::vector<unsigned char> bulletStrip() {
    std::vector<unsigned char> rgba(24 * FRAMES_OF_SPRITE * 24 * 4);
    for (int f = 0; f < FRAMES_OF_SPRITE; ++f)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                unsigned char* p = &rgba[(size_t(y) * 24 * FRAMES_OF_SPRITE + f * 24 + x) * 4];
                double d = std::hypot(x + 0.5 - 12, y + 0.5 - 12);
                double core = d < 6 ? 1 : 0;
                p[0] = (unsigned char)(core ? 255 : 80 + 20 * f);
                p[1] = (unsigned char)(core ? 255 : 40 + 25 * f);
                p[2] = (unsigned char)(core ? 255 : 200 - 20 * f);
                p[3] = (unsigned char)(d < 11 ? 255 : (d < 13 ? 160 : 100));
            }
    return rgba;
}

void writePng(const char* file, int w, int h, const unsigned char* rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(w);
    image.height = unsigned(h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file, 0, rgba, 0, nullptr)) std::exit(1);
}

// Where sprite i is at frame t: all of it on screen, moving and turning every frame.
inline void place(int i, int t, double* x, double* y, double* angle) {
    *x = 320 + 300 * std::sin(t * 0.013 + i * 0.37);
    *y = 240 + 220 * std::cos(t * 0.011 + i * 0.53);
    *angle = t * 0.05 + i * 0.1;
}

struct KitResult {
    Stats frame;
    double fillMs, submitMs;  // medians
    int drawCalls;
};

KitResult runKit(int n, const int* frames) {
    std::vector<double> frameTimes, fill, submit;
    auto last = Clock::now();
    for (int t = 0; t < FRAMES + WARMUP; ++t) {
        clearScreen();
        setBlend(BLEND_ALPHA, 255);
        auto a = Clock::now();
        for (int i = 0; i < n; ++i) {
            double x, y, angle;
            place(i, t, &x, &y, &angle);
            drawImageRotated(x, y, 1.0, angle, frames[i % FRAMES_OF_SPRITE], 1);
        }
        auto b = Clock::now();
        sdlFlushDraws();
        auto c = Clock::now();
        setBlend(BLEND_NONE, 255);
        presentFrame();
        pumpMessages();
        auto now = Clock::now();
        if (t >= WARMUP) {
            frameTimes.push_back(ms(last, now));
            fill.push_back(ms(a, b));
            submit.push_back(ms(b, c));
        }
        last = now;
    }
    return {stats(frameTimes), stats(fill).median, stats(submit).median, sdlDrawCallsLastFrame()};
}

Stats runFloor(int n, int screenPicture) {
    // The same blended pixel count as n 24 x 24 sprites, as whole-screen quads plus one part.
    double pixels = double(n) * 24 * 24, screen = 640.0 * 480;
    int whole = int(pixels / screen);
    int restRows = int((pixels - whole * screen) / 640);
    std::vector<double> frameTimes;
    auto last = Clock::now();
    for (int t = 0; t < FRAMES + WARMUP; ++t) {
        clearScreen();
        setBlend(BLEND_ALPHA, 255);
        for (int k = 0; k < whole; ++k) drawImage(0, 0, screenPicture, 1);
        if (restRows > 0) drawImageStretched(0, 0, 640, restRows, screenPicture, 1);
        setBlend(BLEND_NONE, 255);
        presentFrame();
        pumpMessages();
        auto now = Clock::now();
        if (t >= WARMUP) frameTimes.push_back(ms(last, now));
        last = now;
    }
    return stats(frameTimes);
}

Stats runNaive(int n, SDL_Renderer* renderer, SDL_Texture* texture) {
    std::vector<double> frameTimes;
    auto last = Clock::now();
    for (int t = 0; t < FRAMES + WARMUP; ++t) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < n; ++i) {
            double x, y, angle;
            place(i, t, &x, &y, &angle);
            SDL_Rect src{(i % FRAMES_OF_SPRITE) * 24, 0, 24, 24};
            SDL_FRect dst{float(x - 12), float(y - 12), 24, 24};
            SDL_RenderCopyExF(renderer, texture, &src, &dst, angle * 57.29577951, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        auto now = Clock::now();
        if (t >= WARMUP) frameTimes.push_back(ms(last, now));
        last = now;
    }
    return stats(frameTimes);
}

}  // namespace

int main() {
    const int counts[] = {1000, 5000, 20000};
    std::vector<unsigned char> strip = bulletStrip();
    writePng("/tmp/veskaria-bench-bullets.png", 24 * FRAMES_OF_SPRITE, 24, strip.data());
    std::vector<unsigned char> screen(640 * 480 * 4);
    for (size_t i = 0; i < screen.size(); i += 4) screen[i] = 90, screen[i + 1] = 60, screen[i + 2] = 200, screen[i + 3] = 160;
    writePng("/tmp/veskaria-bench-screen.png", 640, 480, screen.data());

    setWindowed(1);
    setRunInBackground(1);
    if (kitInit() != 0) return 1;
    int frames[FRAMES_OF_SPRITE];
    loadImageStrip("/tmp/veskaria-bench-bullets.png", FRAMES_OF_SPRITE, FRAMES_OF_SPRITE, 1, 24, 24, frames);
    int screenPicture = loadImage("/tmp/veskaria-bench-screen.png");
    KitResult kit[3];
    Stats floorStats[3];
    for (int k = 0; k < 3; ++k) {
        kit[k] = runKit(counts[k], frames);
        floorStats[k] = runFloor(counts[k], screenPicture);
    }
    kitShutdown();

    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("naive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(strip.data(), 24 * FRAMES_OF_SPRITE, 24, 32, 24 * FRAMES_OF_SPRITE * 4,
                                           SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Stats naive[3];
    for (int k = 0; k < 3; ++k) naive[k] = runNaive(counts[k], renderer, texture);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();

    std::printf("Frame time in ms (median / 95th percentile) over %d frames; GL renderer of the naive path: %s\n",
                FRAMES, info.name);
    std::printf("%6s | %15s | %15s | %15s | %8s | %8s | %10s | %10s | %5s\n", "N", "batch", "fill floor", "naive",
                "vs floor", "vs naive", "fill ms", "submit ms", "calls");
    for (int k = 0; k < 3; ++k)
        std::printf("%6d | %6.2f / %6.2f | %6.2f / %6.2f | %6.2f / %6.2f | %+7.1f%% | %7.2fx | %10.3f | %10.3f | %5d\n",
                    counts[k], kit[k].frame.median, kit[k].frame.p95, floorStats[k].median, floorStats[k].p95,
                    naive[k].median, naive[k].p95, 100 * (kit[k].frame.median / floorStats[k].median - 1),
                    naive[k].median / kit[k].frame.median, kit[k].fillMs, kit[k].submitMs, kit[k].drawCalls);
    std::printf("CPU side of the batch per 20000 sprites: %.3f ms (fill %.3f + submit %.3f)\n",
                kit[2].fillMs + kit[2].submitMs, kit[2].fillMs, kit[2].submitMs);
    return 0;
}
