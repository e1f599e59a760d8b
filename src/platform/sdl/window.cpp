// The window: start-up and shutdown, window messages, the full-screen toggle, presenting the frame
// letterboxed into whatever size the window has, screenshots, the icon and the start-up question.
#include <SDL.h>
#include <sched.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <type_traits>

#include "platform/sdl/sdl_internal.h"

namespace sdlkit {

bool glReady = false;
int endFrameStatistics(); // batch.cpp

namespace {

SDL_Window *window = nullptr;
SDL_GLContext context = nullptr;
int wantWindowed = 1;
bool wantIcon = false;
char title[256] = "Veskaria";
int runInBackground = 0;
bool quitRequested = false;
bool screenshotRequested = false;
bool windowActive = true;
// For the frame-time benchmarks: when the last frame went to the display, and how long the loop has
// slept in all (what a frame costs is its pass less its sleep).
double presentedAt = 0.0, presentTook = 0.0;
double sleptMs = 0.0;
// For the latency benchmark: when the window's events were last taken in (what a key press waits
// for before the game can read it), the frames shown so far, and whether each shown frame carries
// its number in its top-left corner for a screen grab to read (off unless asked for).
double pumpedAt = 0.0;
long presentCount = 0;
bool stampPresents = false;

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The frame pacing's hold: when the next picture may be shown (0: at once), and when that was asked;
// the same for the picture shown last, for the tests.
double presentDue = 0.0, presentAskedAt = 0.0;
double shownDue = 0.0, shownAskedAt = 0.0;

// Vertical sync is used only on a display that refreshes at about 60 Hz, where it is the pacing.
// Some drivers accept the swap interval and then do not wait at all; the first second of frames
// shows which, and without a real wait we pace ourselves.
bool vsyncOn = false;
int vsyncProbeFrames = 0, vsyncShortFrames = 0;
double vsyncLastSwap = 0.0;
constexpr int VSYNC_PROBE = 60;
int vsyncMode = VSYNC_ON;
double refreshMs = 1000.0 / 60.0;

// The frame delay: what the last second of passes took from their start to their picture shown (the
// hold for the present time left out), the longest of which, and a little more, is slept off the
// front of the next pass.
bool frameDelay = true;
constexpr int COST_PASSES = 60;
constexpr double DELAY_MARGIN_MS = 1.0;
double passCosts[COST_PASSES] = {};
int passCostAt = 0;
double passStartedAt = 0.0;

double predictedPassMs() { return *std::max_element(passCosts, passCosts + COST_PASSES) + DELAY_MARGIN_MS; }

// Sleeps the coarse part, then yields the last fraction away: a sleep alone may wake a millisecond
// or more late on a busy machine.
void waitUntil(double when) {
    const double from = steadyMs();
    if (when <= from)
        return;
    constexpr double SPIN_MS = 1.0;
    if (when - from > SPIN_MS) {
        static_assert(std::is_same_v<std::chrono::steady_clock::duration, std::chrono::nanoseconds>);
        const long long wake = (long long)((when - SPIN_MS) * 1e6); // steady_clock is CLOCK_MONOTONIC
        timespec at{time_t(wake / 1000000000), long(wake % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }
    while (steadyMs() < when)
        sched_yield();
    sleptMs += steadyMs() - from;
}

void chooseSwapInterval() {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const bool sixty =
        SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
    if (sixty)
        refreshMs = 1000.0 / mode.refresh_rate;
    vsyncOn = sixty && vsyncMode == VSYNC_ADAPTIVE && SDL_GL_SetSwapInterval(-1) == 0;
    if (!vsyncOn)
        vsyncOn = sixty && vsyncMode != VSYNC_OFF && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsyncOn)
        SDL_GL_SetSwapInterval(0);
    vsyncProbeFrames = vsyncShortFrames = 0;
    vsyncLastSwap = 0.0;
}

void probeVsync(double swappedAt) {
    if (!vsyncOn || vsyncProbeFrames >= VSYNC_PROBE)
        return;
    if (vsyncLastSwap > 0.0) {
        ++vsyncProbeFrames;
        vsyncShortFrames += swappedAt - vsyncLastSwap < 12.0;
        if (vsyncProbeFrames == VSYNC_PROBE && vsyncShortFrames > VSYNC_PROBE / 2) {
            vsyncOn = false; // the swap did not wait for the display
            SDL_GL_SetSwapInterval(0);
        }
    }
    vsyncLastSwap = swappedAt;
}

// The frame's number, 16 bits as 4 x 4 blocks along the top-left edge of the window (white for a
// one), drawn into the window's own picture just before it is shown.
void stampFrameNumber(long number) {
    int dw = SCREEN_W, dh = SCREEN_H;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    GLint scissor[4];
    GLfloat clear[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    for (int bit = 0; bit < 16; ++bit) {
        const float v = (number >> bit) & 1 ? 1.0f : 0.0f;
        glScissor(bit * 4, dh - 4, 4, 4);
        glClearColor(v, v, v, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (!scissorOn)
        glDisable(GL_SCISSOR_TEST);
}

// A small witch's hat, drawn here so the window has an icon of our own.
SDL_Surface *makeHatIcon() {
    constexpr int S = 32;
    SDL_Surface *icon = SDL_CreateRGBSurfaceWithFormat(0, S, S, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return nullptr;
    auto *px = static_cast<Uint8 *>(icon->pixels);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            Uint8 *p = px + y * icon->pitch + x * 4;
            p[0] = p[1] = p[2] = p[3] = 0;
            double fx = x + 0.5, fy = y + 0.5;
            // Cone leaning right, tip at (22, 3), base from x 9 to 23 at y 22.
            double t = (fy - 3) / 19.0;
            bool cone = t >= 0 && t <= 1 && fx >= 22 - 13 * t && fx <= 22 + 1 * t + 1;
            bool brim = (fx - 16) * (fx - 16) / (15.0 * 15.0) + (fy - 24) * (fy - 24) / (4.0 * 4.0) <= 1;
            bool band = cone && fy >= 18 && fy <= 21;
            if (band) {
                p[0] = 200, p[1] = 60, p[2] = 160, p[3] = 255;
            } else if (cone || brim) {
                p[0] = 60, p[1] = 40, p[2] = 110, p[3] = 255;
                if (brim && fy < 23 && !cone)
                    p[0] = 90, p[1] = 70, p[2] = 150;
            }
        }
    return icon;
}

void saveScreenshot() {
    static unsigned char rgba[SCREEN_W * SCREEN_H * 4];
    readOffscreen(rgba);
    if (mkdir("screenshots", 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "veskaria: cannot create screenshots/: %s\n", std::strerror(errno));
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    char stamp[32], file[96];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::snprintf(file, sizeof file, "screenshots/veskaria-%s.png", stamp);
    // Two shots in one second must not overwrite each other.
    struct stat st;
    for (int n = 2; stat(file, &st) == 0 && n < 100; ++n)
        std::snprintf(file, sizeof file, "screenshots/veskaria-%s-%d.png", stamp, n);
    if (writePng(file, SCREEN_W, SCREEN_H, rgba))
        std::fprintf(stderr, "veskaria: saved %s\n", file);
}

// Full screen covers the display the window is on. With a window manager the fullscreen state is
// enough; without one (a bare X server) nobody resizes the window for us, so it is first given
// the display's size and corner itself: the letterbox then follows the size the window really has.
void enterFullScreen() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void leaveFullScreen() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, SCREEN_W, SCREEN_H);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void toggleFullScreen() {
    if (!window)
        return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
        leaveFullScreen();
    else
        enterFullScreen();
}

void handleEvent(const SDL_Event &e) {
    switch (e.type) {
    case SDL_QUIT:
        quitRequested = true;
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat)
            break;
        if (e.key.keysym.scancode == SDL_SCANCODE_F12)
            screenshotRequested = true;
        if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
             e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
            (e.key.keysym.mod & KMOD_ALT))
            toggleFullScreen();
        break;
    case SDL_WINDOWEVENT:
        if (!window || e.window.windowID != SDL_GetWindowID(window))
            break; // another window of the process (a message box) says nothing about ours
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            windowActive = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            windowActive = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested = true;
            break;
        }
        break;
    default:
        handlePadEvent(&e);
        break;
    }
}

} // namespace

} // namespace sdlkit

using namespace sdlkit;

void setWindowed(int windowed) { wantWindowed = windowed ? 1 : 0; }
void setWindowIcon(int) { wantIcon = true; } // our only icon is the hat
void setLogFileEnabled(int) {}

void setWindowTitle(const char *text) {
    std::snprintf(title, sizeof title, "%s", text ? text : "");
    if (window)
        SDL_SetWindowTitle(window, title);
}

void setRunInBackground(int run) { runInBackground = run ? 1 : 0; }

namespace {

// The start-up question in a small window of our own: SDL's message box needs zenity or X core
// fonts with Japanese in them, which many desktops lack.
constexpr int BOX_W = 460, BOX_H = 150;
struct Button {
    int x, y, w, h;
};
constexpr Button yesButton{110, 96, 100, 34}, noButton{250, 96, 100, 34};
constexpr Button okButton{180, 96, 100, 34}; // a warning's one button
struct Question {
    const char *text, *yes, *no, *face;
};

void fillBox(uint32_t *px, int x, int y, int w, int h, uint32_t colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            px[j * BOX_W + i] = colour;
}

void drawQuestion(SDL_Window *box, const Question &q, int choice) {
    static uint32_t px[BOX_W * BOX_H];
    fillBox(px, 0, 0, BOX_W, BOX_H, 0xFFF0F0F0);
    // One line, or two (the question asked in two languages) a little higher.
    char first[256];
    const char *newline = std::strchr(q.text, '\n');
    std::snprintf(first, sizeof first, "%.*s", newline ? int(newline - q.text) : int(std::strlen(q.text)),
                  q.text);
    rasteriseText(first, 18, px, BOX_W, BOX_H, 24, newline ? 18 : 34, 0x101010, q.face);
    if (newline)
        rasteriseText(newline + 1, 18, px, BOX_W, BOX_H, 24, 50, 0x101010, q.face);
    for (int k = 0; k < (q.no ? 2 : 1); ++k) {
        const Button &b = !q.no ? okButton : k == 0 ? yesButton : noButton;
        const char *label = k == 0 ? q.yes : q.no;
        bool chosen = (k == 0) == (choice == 1);
        fillBox(px, b.x, b.y, b.w, b.h, chosen ? 0xFF3A6EA5 : 0xFF909090);
        fillBox(px, b.x + 2, b.y + 2, b.w - 4, b.h - 4, chosen ? 0xFFD6E6F8 : 0xFFFFFFFF);
        int labelWidth = textWidth(label, 16, q.face);
        rasteriseText(label, 16, px, BOX_W, BOX_H, b.x + (b.w - labelWidth) / 2, b.y + 8, 0x101010, q.face);
    }
    SDL_Surface *from =
        SDL_CreateRGBSurfaceWithFormatFrom(px, BOX_W, BOX_H, 32, BOX_W * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface *to = SDL_GetWindowSurface(box);
    if (from && to) {
        SDL_BlitSurface(from, nullptr, to, nullptr);
        SDL_UpdateWindowSurface(box);
    }
    SDL_FreeSurface(from);
}

bool inside(const Button &b, int x, int y) { return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h; }

} // namespace

// In the start-up question's own window, for the same reason: SDL's message box shows nothing on a
// desktop without zenity or X core fonts (SDL_ShowSimpleMessageBox: "No message system available").
void showWarning(const char *text, const char *caption) {
    askYesNoWith(text, caption, "OK", nullptr, nullptr);
}

int askYesNo(const char *text, const char *caption) {
    return askYesNoWith(text, caption, "はい", "いいえ", nullptr);
}

int askYesNoWith(const char *text, const char *caption, const char *yes, const char *no, const char *face) {
    const Question question{text, yes, no, face};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "veskaria: cannot ask \"%s\" (%s); answering no\n", text, SDL_GetError());
        return 0;
    }
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        std::fprintf(stderr, "veskaria: no display to ask \"%s\" on; answering no\n", text);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    SDL_Window *box =
        SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, BOX_W, BOX_H, 0);
    if (!box) {
        std::fprintf(stderr, "veskaria: cannot ask \"%s\" (%s); answering no\n", text, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    int choice = 1, answer = -1;
    const Uint32 boxId = SDL_GetWindowID(box);
    drawQuestion(box, question, choice);
    SDL_Event e;
    while (answer < 0 && SDL_WaitEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            answer = 0;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == boxId && e.window.event == SDL_WINDOWEVENT_CLOSE)
                answer = 0;
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
            case SDLK_z:
                answer = choice;
                break;
            case SDLK_ESCAPE:
            case SDLK_x:
            case SDLK_n:
                answer = 0;
                break;
            case SDLK_y:
                answer = 1;
                break;
            case SDLK_LEFT:
            case SDLK_RIGHT:
            case SDLK_TAB:
                choice = no ? 1 - choice : 1;
                break;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != boxId)
                break;
            if (!no && inside(okButton, e.button.x, e.button.y))
                answer = 1;
            else if (no && inside(yesButton, e.button.x, e.button.y))
                answer = 1;
            else if (no && inside(noButton, e.button.x, e.button.y))
                answer = 0;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != boxId)
                break;
            if (no && inside(yesButton, e.motion.x, e.motion.y))
                choice = 1;
            else if (no && inside(noButton, e.motion.x, e.motion.y))
                choice = 0;
            break;
        }
        drawQuestion(box, question, choice);
    }
    SDL_DestroyWindow(box);
    if (window && context)
        SDL_GL_MakeCurrent(window, context); // the question's window may have taken it over
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return answer == 1 ? 1 : 0;
}

int kitInit() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "veskaria: SDL_Init failed: %s\n", SDL_GetError());
        return -1;
    }
    // With no display SDL quietly falls back to drawing nowhere; a player would see a game that
    // runs without a window. Only go on like that when asked to.
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "veskaria: no display to open the window on (is DISPLAY set?)\n");
        SDL_Quit();
        return -1;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0)
        std::fprintf(stderr, "veskaria: no joypad support: %s\n", SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24); // the 3D pass draws straight into the window too
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W, SCREEN_H, flags);
    if (!window) {
        std::fprintf(stderr, "veskaria: cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return -1;
    }
    SDL_SetWindowMinimumSize(window, SCREEN_W / 2, SCREEN_H / 2);
    if (!wantWindowed)
        enterFullScreen();
    if (wantIcon) {
        if (SDL_Surface *icon = makeHatIcon()) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "veskaria: no OpenGL 3.3 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_Quit();
        return -1;
    }
    chooseSwapInterval();
    initDrawResources();
    initModelResources();
    warmSceneryNow();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    setDrawDirect(dw == SCREEN_W && dh == SCREEN_H);
    glReady = true;
    initText();
    openPads();
    openAudioDevice();
    quitRequested = false;
    windowActive = true;
    return 0;
}

void kitShutdown() {
    closeAudioDevice();
    closePads();
    if (glReady) {
        releaseText();
        releaseModelResources();
        releaseDrawResources();
        glReady = false;
    }
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    SDL_Quit();
}

int pumpMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    pumpedAt = steadyMs();
    // In the background the game holds still and silent until it is brought back.
    if (!runInBackground && !windowActive && !quitRequested && window) {
        pauseAudio(true);
        while (!windowActive && !quitRequested && !runInBackground) {
            if (SDL_WaitEventTimeout(&e, 100))
                handleEvent(e);
        }
        pauseAudio(false);
    }
    return quitRequested ? -1 : 0;
}

void requestScreenshot() { screenshotRequested = true; }

void presentFrame() {
    if (!glReady)
        return;
    const double from = steadyMs(), sleptBefore = sleptMs;
    flushFrame();
    if (screenshotRequested) {
        screenshotRequested = false;
        saveScreenshot();
    }
    int dw = SCREEN_W, dh = SCREEN_H;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (!drawingDirect()) {
        // Largest 4:3 picture that fits, centred, black bars around it.
        int w = dw, h = dw * SCREEN_H / SCREEN_W;
        if (h > dh) {
            h = dh;
            w = dh * SCREEN_W / SCREEN_H;
        }
        int x = (dw - w) / 2, y = (dh - h) / 2;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreenFramebuffer());
        glBlitFramebuffer(0, 0, SCREEN_W, SCREEN_H, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // The common case, a window of exactly the game's size, needs no copy at all.
    setDrawDirect(dw == SCREEN_W && dh == SCREEN_H);
    double readyAt = 0.0;
    if ((!vsyncOn && presentDue > 0.0) || frameDelay) {
        // Finished first, so what is left at the due time is a quick swap (and the frame delay
        // learns when the picture was ready).
        glFinish();
        readyAt = steadyMs();
        if (!vsyncOn)
            waitUntil(presentDue);
    }
    const double swapFrom = steadyMs();
    if (stampPresents)
        stampFrameNumber(presentCount + 1);
    shownDue = presentDue, shownAskedAt = presentAskedAt;
    presentDue = 0.0;
    SDL_GL_SwapWindow(window);
    presentedAt = steadyMs();
    ++presentCount;
    if (passStartedAt > 0.0 && readyAt > 0.0) {
        // A swap that waits for the display is not the pass's own time.
        passCosts[passCostAt] = readyAt - passStartedAt + (vsyncOn ? 0.0 : presentedAt - swapFrom);
        passCostAt = (passCostAt + 1) % COST_PASSES;
    }
    passStartedAt = 0.0;
    probeVsync(presentedAt);
    presentTook = presentedAt - from - (sleptMs - sleptBefore);
    endFrameStatistics();
    // After the swap, in the time the loop would sleep: the frame just shown is not held up.
    uploadReadAhead();
}

int nowMs() { return int(SDL_GetTicks()); }

void sleepMs(int ms) {
    if (ms <= 0)
        return;
    const double from = steadyMs();
    SDL_Delay(Uint32(ms));
    sleptMs += steadyMs() - from;
}

double preciseNowMs() { return steadyMs(); }
void waitForPassStart() {
    if (frameDelay && glReady) {
        // When this pass's picture is to be shown: its due time, or with vertical sync the refresh
        // after the one that showed the last picture.
        const double showAt = vsyncOn ? (presentedAt > 0.0 ? presentedAt + refreshMs : 0.0) : presentDue;
        if (showAt > 0.0)
            waitUntil(showAt - predictedPassMs());
    }
    passStartedAt = steadyMs();
}

void setVerticalSync(int mode) {
    vsyncMode = mode == VSYNC_OFF || mode == VSYNC_ADAPTIVE ? mode : VSYNC_ON;
    if (window && context)
        chooseSwapInterval();
}

void setFrameDelay(int on) { frameDelay = on != 0; }

void presentNoEarlierThan(double when) {
    presentDue = when;
    presentAskedAt = steadyMs();
}
int presentFollowsDisplay() { return vsyncOn ? 1 : 0; }

double sdlPresentedAtMs() { return presentedAt; }
double sdlSleptMs() { return sleptMs; }
double sdlPresentTookMs() { return presentTook; }
double sdlPresentDueMs() { return shownDue; }
double sdlPumpedAtMs() { return pumpedAt; }
double sdlFrameDelayPredictionMs() { return predictedPassMs(); }
long sdlPresentCount() { return presentCount; }
void sdlStampPresents(int on) { stampPresents = on != 0; }
double sdlPresentAskedAtMs() { return shownAskedAt; }
double sdlSteadyMs() { return steadyMs(); }

void sdlMakeCurrent() {
    if (window && context)
        SDL_GL_MakeCurrent(window, context);
}
