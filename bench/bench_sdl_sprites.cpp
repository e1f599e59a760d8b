// Frame time of N rotated 24 x 24 sprites from one atlas, moving every frame, in a real window,
// beside two references run in the same program, the three taking turns frame by frame:
//   floor  - the same number of blended pixels drawn as a few screen-sized quads (what the pixels
//            alone cost on this GL), through the same kit;
//   naive  - SDL_Renderer (in a second window) with one SDL_RenderCopyEx per sprite.
// Also the CPU side of our batch: filling the vertices (the draw calls), handing them to GL, and
// the draw calls themselves (in which a software GL runs its vertex stage and triangle set-up).
// A second table draws the pixels of 20000 sprites as fewer, larger sprites (48 x 48 and 96 x 96,
// the same frames scaled), to show how much of the gap to the floor comes per sprite rather than
// per pixel.
// Run under a display (scripts/with-xvfb.sh). Prints tables; not a test.
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int FRAMES = 60, WARMUP = 5, FRAMES_OF_SPRITE = 8;

double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of the whole process, GL worker threads included: on a busy machine it shows the work
// done better than the wall clock does.
double cpuMs() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
// CPU time of this thread alone: the batch's own cost, whatever else the machine runs.
double threadMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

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
                unsigned char *p = &rgba[(size_t(y) * 24 * FRAMES_OF_SPRITE + f * 24 + x) * 4];
                double d = std::hypot(x + 0.5 - 12, y + 0.5 - 12);
                double core = d < 6 ? 1 : 0;
                p[0] = (unsigned char)(core ? 255 : 80 + 20 * f);
                p[1] = (unsigned char)(core ? 255 : 40 + 25 * f);
                p[2] = (unsigned char)(core ? 255 : 200 - 20 * f);
                p[3] = (unsigned char)(d < 11 ? 255 : (d < 13 ? 160 : 100));
            }
    return rgba;
}

void writePng(const char *file, int w, int h, const unsigned char *rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(w);
    image.height = unsigned(h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file, 0, rgba, 0, nullptr))
        std::exit(1);
}

// Where sprite i is at frame t: all of it on screen, moving and turning every frame.
inline void place(int i, int t, double *x, double *y, double *angle) {
    *x = 320 + 300 * std::sin(t * 0.013 + i * 0.37);
    *y = 240 + 220 * std::cos(t * 0.011 + i * 0.53);
    *angle = t * 0.05 + i * 0.1;
}

struct Result {
    Stats frame, floor, naive;
    double frameCpu, floorCpu, naiveCpu; // medians
    double fillMs, uploadMs, submitMs;   // medians; submit includes the upload
    int drawCalls;
};

// The naive reference: SDL_Renderer in a window of its own.
struct Naive {
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    char name[32] = "none";
};

// Our batch, the fill floor and the naive renderer take turns frame by frame, so a change in the
// machine's load hits all three alike.
Result run(int n, const int *frames, int screenPicture, Naive *naive, int scale = 1) {
    // The floor: the same blended pixel count as n 24 x 24 sprites, as whole-screen quads plus one part.
    // With a scale, n / scale^2 sprites that size cover the same pixels.
    const int sprites = n / (scale * scale);
    double pixels = double(n) * 24 * 24, screen = 640.0 * 480;
    int whole = int(pixels / screen);
    int restRows = int((pixels - whole * screen) / 640);
    std::vector<double> frameTimes, floorTimes, naiveTimes, fill, upload, submit, frameCpu, floorCpu,
        naiveCpu;
    int calls = 0;
    for (int t = 0; t < FRAMES + WARMUP; ++t) {
        double cpu0 = cpuMs();
        auto start = Clock::now();
        sdlMakeCurrent(); // inside the clock: the naive frame pays for its own switch of context too
        clearScreen();
        setDrawMode(1); // bilinear, as the game draws
        setBlend(BLEND_ALPHA, 255);
        // Where the sprites go is the game's business, not the batch's: worked out before the clock.
        static double xs[20000], ys[20000], angles[20000];
        for (int i = 0; i < sprites; ++i)
            place(i, t, &xs[i], &ys[i], &angles[i]);
        double a = threadMs();
        for (int i = 0; i < sprites; ++i)
            drawImageRotated(xs[i], ys[i], scale, angles[i], frames[i % FRAMES_OF_SPRITE], 1);
        double b = threadMs();
        sdlFlushDraws();
        double c = threadMs();
        const double uploadMs = sdlUploadMsLastFlush();
        setBlend(BLEND_NONE, 255);
        presentFrame();
        pumpMessages();
        auto end = Clock::now();
        double cpu1 = cpuMs();
        calls = sdlDrawCallsLastFrame();

        clearScreen();
        setDrawMode(1);
        setBlend(BLEND_ALPHA, 255);
        for (int k = 0; k < whole; ++k)
            drawImage(0, 0, screenPicture, 1);
        if (restRows > 0)
            drawImageStretched(0, 0, 640, restRows, screenPicture, 1);
        setBlend(BLEND_NONE, 255);
        presentFrame();
        pumpMessages();
        auto floorEnd = Clock::now();
        double cpu2 = cpuMs();

        double naiveMs = 0;
        if (naive && scale == 1) {
            SDL_SetRenderDrawColor(naive->renderer, 0, 0, 0, 255);
            SDL_RenderClear(naive->renderer);
            for (int i = 0; i < n; ++i) {
                SDL_Rect src{(i % FRAMES_OF_SPRITE) * 24, 0, 24, 24};
                SDL_FRect dst{float(xs[i] - 12), float(ys[i] - 12), 24, 24};
                SDL_RenderCopyExF(naive->renderer, naive->texture, &src, &dst, angles[i] * 57.29577951,
                                  nullptr, SDL_FLIP_NONE);
            }
            SDL_RenderPresent(naive->renderer);
            pumpMessages();
            naiveMs = ms(floorEnd, Clock::now());
        }
        double cpu3 = cpuMs();
        if (t >= WARMUP) {
            frameCpu.push_back(cpu1 - cpu0);
            floorCpu.push_back(cpu2 - cpu1);
            naiveCpu.push_back(cpu3 - cpu2);
            frameTimes.push_back(ms(start, end));
            floorTimes.push_back(ms(end, floorEnd));
            naiveTimes.push_back(naiveMs);
            fill.push_back(b - a);
            upload.push_back(uploadMs);
            submit.push_back(c - b);
        }
    }
    return {stats(frameTimes),      stats(floorTimes),
            stats(naiveTimes),      stats(frameCpu).median,
            stats(floorCpu).median, stats(naiveCpu).median,
            stats(fill).median,     stats(upload).median,
            stats(submit).median,   calls};
}

} // namespace

int main() {
    const int counts[] = {1000, 5000, 20000};
    std::vector<unsigned char> strip = bulletStrip();
    writePng("/tmp/veskaria-bench-bullets.png", 24 * FRAMES_OF_SPRITE, 24, strip.data());
    std::vector<unsigned char> screen(640 * 480 * 4);
    for (size_t i = 0; i < screen.size(); i += 4)
        screen[i] = 90, screen[i + 1] = 60, screen[i + 2] = 200, screen[i + 3] = 160;
    writePng("/tmp/veskaria-bench-screen.png", 640, 480, screen.data());

    setWindowed(1);
    setRunInBackground(1);
    if (kitInit() != 0)
        return 1;
    int frames[FRAMES_OF_SPRITE];
    loadImageStrip("/tmp/veskaria-bench-bullets.png", FRAMES_OF_SPRITE, FRAMES_OF_SPRITE, 1, 24, 24, frames);
    int screenPicture = loadImage("/tmp/veskaria-bench-screen.png");

    Naive naive;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); // bilinear, like the batch
    naive.window = SDL_CreateWindow("naive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    naive.renderer = SDL_CreateRenderer(naive.window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(naive.renderer, &info);
    std::snprintf(naive.name, sizeof naive.name, "%s", info.name ? info.name : "?");
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(
        strip.data(), 24 * FRAMES_OF_SPRITE, 24, 32, 24 * FRAMES_OF_SPRITE * 4, SDL_PIXELFORMAT_RGBA32);
    naive.texture = SDL_CreateTextureFromSurface(naive.renderer, surface);
    SDL_SetTextureBlendMode(naive.texture, SDL_BLENDMODE_BLEND);

    Result kit[3];
    for (int k = 0; k < 3; ++k)
        kit[k] = run(counts[k], frames, screenPicture, &naive);
    const int scales[] = {1, 2, 4};
    Result scaled[3];
    for (int k = 0; k < 3; ++k)
        scaled[k] = run(20000, frames, screenPicture, nullptr, scales[k]);

    SDL_DestroyTexture(naive.texture);
    SDL_FreeSurface(surface);
    SDL_DestroyRenderer(naive.renderer);
    SDL_DestroyWindow(naive.window);
    sdlMakeCurrent();
    kitShutdown();

    std::printf(
        "Frame time in ms (median / 95th percentile) over %d frames; GL renderer of the naive path: %s\n",
        FRAMES, naive.name);
    std::printf("%6s | %15s | %15s | %15s | %8s | %8s | %10s | %10s | %5s\n", "N", "batch", "fill floor",
                "naive", "vs floor", "vs naive", "fill ms*", "submit ms*", "calls");
    for (int k = 0; k < 3; ++k)
        std::printf(
            "%6d | %6.2f / %6.2f | %6.2f / %6.2f | %6.2f / %6.2f | %+7.1f%% | %7.2fx | %10.3f | "
            "%10.3f | %5d\n",
            counts[k], kit[k].frame.median, kit[k].frame.p95, kit[k].floor.median, kit[k].floor.p95,
            kit[k].naive.median, kit[k].naive.p95, 100 * (kit[k].frame.median / kit[k].floor.median - 1),
            kit[k].naive.median / kit[k].frame.median, kit[k].fillMs, kit[k].submitMs, kit[k].drawCalls);
    std::printf(
        "\nProcess CPU time per frame in ms (all threads, medians)\n%6s | %8s | %8s | %8s | %8s | %8s\n", "N",
        "batch", "floor", "naive", "vs floor", "vs naive");
    for (int k = 0; k < 3; ++k)
        std::printf("%6d | %8.2f | %8.2f | %8.2f | %+7.1f%% | %7.2fx\n", counts[k], kit[k].frameCpu,
                    kit[k].floorCpu, kit[k].naiveCpu, 100 * (kit[k].frameCpu / kit[k].floorCpu - 1),
                    kit[k].naiveCpu / kit[k].frameCpu);
    std::printf(
        "* CPU time of the drawing thread, medians. Submit is the upload plus the draw calls, in\n"
        "  which the software GL runs its vertex stage and triangle set-up (a hardware GL's GPU work).\n");
    std::printf("\nCPU side of the batch per 20000 sprites: fill %.3f ms + upload %.3f ms = %.3f ms (ours);\n"
                "  the software GL's vertex stage and set-up inside the draw calls: %.3f ms\n",
                kit[2].fillMs, kit[2].uploadMs, kit[2].fillMs + kit[2].uploadMs,
                kit[2].submitMs - kit[2].uploadMs);
    std::printf("\nThe pixels of 20000 sprites of 24 x 24 as fewer, larger sprites (frame ms, median / p95)\n"
                "%8s | %7s | %15s | %15s | %8s\n",
                "sprite", "sprites", "batch", "fill floor", "vs floor");
    for (int k = 0; k < 3; ++k)
        std::printf("%5d px | %7d | %6.2f / %6.2f | %6.2f / %6.2f | %+7.1f%%\n", 24 * scales[k],
                    20000 / (scales[k] * scales[k]), scaled[k].frame.median, scaled[k].frame.p95,
                    scaled[k].floor.median, scaled[k].floor.p95,
                    100 * (scaled[k].frame.median / scaled[k].floor.median - 1));
    return 0;
}
