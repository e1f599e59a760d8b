// The window: start-up and shutdown, window messages, the full-screen toggle, presenting the frame
// letterboxed into whatever size the window has, screenshots, the icon and the start-up question.
#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/sdl/sdl_internal.h"

namespace sdlkit {

bool glReady = false;
int endFrameStatistics(); // draw.cpp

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

void toggleFullScreen() {
    if (!window)
        return;
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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

int askYesNo(const char *text, const char *caption) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "いいえ"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = caption;
    data.message = text;
    data.numbuttons = 2;
    data.buttons = buttons;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "veskaria: cannot ask \"%s\" (%s); answering no\n", text, SDL_GetError());
        return 0;
    }
    return pressed == 1 ? 1 : 0;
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
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!wantWindowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W, SCREEN_H, flags);
    if (!window) {
        std::fprintf(stderr, "veskaria: cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return -1;
    }
    SDL_SetWindowMinimumSize(window, SCREEN_W / 2, SCREEN_H / 2);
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
    // The game paces itself to 60 frames a second; waiting for the display as well would make
    // the two fight.
    SDL_GL_SetSwapInterval(0);
    initDrawResources();
    initModelResources();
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

void presentFrame() {
    if (!glReady)
        return;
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
    SDL_GL_SwapWindow(window);
    endFrameStatistics();
}

int nowMs() { return int(SDL_GetTicks()); }

void sleepMs(int ms) {
    if (ms > 0)
        SDL_Delay(Uint32(ms));
}
