// From a key press to the picture that shows it, in a real window: the game's own loop (runOnePass)
// on the SDL kit, keys pressed through the X server (XTest) by a process of their own at random
// moments, never in step with the frame clock. Run under a display (scripts/with-xvfb.sh) from a
// folder with media/, se/ and music/ (or set VESKARIA_ASSET_DIR). Not a test.
//
//   --presses N   presses in each scene (200 when not given)
//   --scenes LIST a comma-separated choice of title, stage, pause, bare (all four when not given)
//   --vsync off|on|adaptive, --frame-delay off|auto|both
//                 the game's presenting choices for the run (settings.txt's otherwise); with both,
//                 the presses take turns with the frame delay and without, each counted apart
//   --check K     every K-th press is also watched from outside (10 when not given): the sending
//                 process reads the frame numbers the kit stamps on each shown frame from screen
//                 grabs, and the first grab that shows the frame named below is set beside the
//                 moment the game says that frame was shown
//
// The scenes, and the picture that shows a press:
//   title  Down on the title: the first frame drawn after the pass in which the cursor moved (the
//          title draws its items before it reads the keys)
//   stage  Left or Right in stage 1: the first frame drawn after the pass in which the witch moved
//          (a play frame's picture shows what the previous pass left)
//   pause  Esc in stage 1: the frame of the pass that read it (the pause screen is drawn at once)
//   bare   the floor: a bare SDL + OpenGL loop in a window of its own, with nothing of the game's
//          in it, that sleeps to its next 60th of a second, polls, moves one quad with the key,
//          draws it and presents: the frame of the pass that read the key
// For each press: press to present, in ms and in 60ths of a second, median, 95th percentile and
// worst; and its parts: press to the pump that took the key in (waiting for the poll), that pump
// to the present of the same pass (the pass's work, its hold for its present time, drawing and
// presenting), and the passes the game's order adds after that.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "core/input.h"
#include "core/player.h"
#include "core/stage.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;

double monotonicMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t); // the clock sdlSteadyMs reads
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// ---------------------------------------------------------------- the sending process
// One request: press `keysym` after `delayUs` and, with `grabUs` > 0, read the frame numbers off the
// window for that long after the press; or release it. Each is answered with a Reply.
struct Request {
    int quit, release;
    unsigned keysym;
    int delayUs, grabUs;
    unsigned long window;
};
struct Grab {
    double at;
    int number;
};
constexpr int MAX_GRABS = 256;
struct Reply {
    double pressedAt, pressSent; // before the press went to the server, and once the server had it
    int grabs;
    Grab grab[MAX_GRABS]; // each change of the frame number seen, with the time of that grab
};

using FakeKey = int (*)(Display *, unsigned, int, unsigned long);

int readStamp(Display *display, unsigned long window) {
    XImage *image = XGetImage(display, window, 0, 0, 64, 4, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int number = 0;
    for (int bit = 0; bit < 16; ++bit) {
        const unsigned long pixel = XGetPixel(image, bit * 4 + 2, 2);
        if ((pixel & 0xff) > 0x80)
            number |= 1 << bit;
    }
    XDestroyImage(image);
    return number;
}

[[noreturn]] void sender(int socket) {
    Display *display = XOpenDisplay(nullptr);
    void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    auto fakeKey = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
    if (!display || !fakeKey) {
        std::fprintf(stderr, "sender: no X display or no XTest\n");
        _exit(1);
    }
    Request r;
    unsigned long focused = 0;
    for (;;) {
        const ssize_t got = read(socket, &r, sizeof r);
        if (got != ssize_t(sizeof r) || r.quit) {
            if (got != ssize_t(sizeof r))
                std::fprintf(stderr, "sender: read %zd: %s\n", got, std::strerror(errno));
            break;
        }
        if (r.window != focused) {
            XSetInputFocus(display, r.window, RevertToParent, CurrentTime);
            XSync(display, False);
            focused = r.window;
        }
        const unsigned code = XKeysymToKeycode(display, r.keysym);
        static Reply reply;
        reply.grabs = 0;
        if (r.release) {
            fakeKey(display, code, False, CurrentTime);
            XSync(display, False);
        } else {
            usleep(unsigned(r.delayUs));
            reply.pressedAt = monotonicMs();
            fakeKey(display, code, True, CurrentTime);
            XSync(display, False);
            reply.pressSent = monotonicMs();
            int last = -2;
            while (monotonicMs() - reply.pressedAt < r.grabUs / 1000.0 && reply.grabs < MAX_GRABS) {
                const double at = monotonicMs();
                const int number = readStamp(display, r.window);
                if (number != last)
                    reply.grab[reply.grabs++] = {at, number};
                last = number;
            }
        }
        if (write(socket, &reply, sizeof reply) != sizeof reply) {
            std::fprintf(stderr, "sender: write: %s\n", std::strerror(errno));
            break;
        }
    }
    XCloseDisplay(display);
    _exit(0);
}

// ---------------------------------------------------------------- the game's side
struct PassLog {
    double pumpedAt; // the pump whose events the pass read
    double presentedAt;
    long present;
};

// With --frame-delay both, the presses take turns: even ones with the frame delay, odd ones without,
// so the two meet the same machine at the same moments.
bool alternateDelay = false;

struct Press {
    int delay = -1; // the frame delay for this press, when they take turns
    double pressedAt = 0, pressSent = 0;
    int readPass = -1;    // the pass that first read the key (its effect on the game's state)
    int shownPass = -1;   // the pass whose present first showed it
    double latency = 0;   // press to that present
    double toPoll = 0;    // press to the pump of the pass that read it
    double passToPresent; // that pump to the same pass's present
    double orderAdds;     // the passes after it until the picture that shows it
    double outside = -1;  // watched: first grab showing that frame, less the game's present time
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

struct Summary {
    std::string scene;
    std::vector<Press> presses;
    int missed = 0;
};

void printSummary(const Summary &s) {
    std::vector<double> latency, toPoll, pass, order, outside;
    for (const Press &p : s.presses) {
        latency.push_back(p.latency);
        toPoll.push_back(p.toPoll);
        pass.push_back(p.passToPresent);
        order.push_back(p.orderAdds);
        if (p.outside > -1e8 && p.outside != -1)
            outside.push_back(p.outside);
    }
    std::printf("%-6s %3zu presses (%d missed)  press to present: median %6.2f ms (%.2f frames)  p95 %6.2f "
                "(%.2f)  max %6.2f (%.2f)\n",
                s.scene.c_str(), s.presses.size(), s.missed, percentile(latency, 0.5),
                percentile(latency, 0.5) / FRAME_MS, percentile(latency, 0.95),
                percentile(latency, 0.95) / FRAME_MS, percentile(latency, 1.0),
                percentile(latency, 1.0) / FRAME_MS);
    std::printf("       parts (median / p95): to the poll %.2f / %.2f, the pass to its present %.2f / %.2f, "
                "the order's passes %.2f / %.2f ms\n",
                percentile(toPoll, 0.5), percentile(toPoll, 0.95), percentile(pass, 0.5),
                percentile(pass, 0.95), percentile(order, 0.5), percentile(order, 0.95));
    if (!outside.empty())
        std::printf("       seen from outside on %zu presses: first grab showing the frame, less the game's "
                    "present time: median %.2f, min %.2f, max %.2f ms\n",
                    outside.size(), percentile(outside, 0.5), percentile(outside, 0.0),
                    percentile(outside, 1.0));
    std::fflush(stdout);
}

// What a press does to the game's state, as a number that changes when it has done it.
using EffectProbe = double (*)();

class Bench {
  public:
    Bench(int socket, int presses, int check) : socket(socket), presses(presses), check(check) {}

    // Runs `pass` until `presses` presses are measured. `effect` changes in the pass that read the
    // key; the picture showing it is `lag` passes later. `ready` says a press may be sent now;
    // `after` runs once a press is released.
    template <class PassFn, class ReadyFn, class AfterFn>
    Summary run(const char *scene, unsigned long window, std::vector<unsigned> keys, EffectProbe effect,
                int lag, PassFn pass, ReadyFn ready, AfterFn after) {
        Summary summary{scene, {}, 0};
        std::fprintf(stderr, "%s: %d presses\n", scene, presses);
        std::mt19937 chance(0x1a7e0c5u + unsigned(summary.scene.size()));
        std::uniform_int_distribution<int> settle(8, 16), delay(0, 16667);
        int n = 0;
        while (int(summary.presses.size()) < presses && n < presses * 3) {
            const int delayOn = 1 - n % 2;
            if (alternateDelay)
                setFrameDelay(delayOn);
            int waited = 0;
            for (int i = settle(chance); i > 0 || !ready(); --i) {
                pass(log);
                if (++waited == 1200)
                    std::fprintf(stderr,
                                 "%s: not ready for a press after %d passes (state %d, halt %d, clock %d)\n",
                                 scene, waited, gameState, playHalt, stageClock);
            }
            const bool watched = check > 0 && n % check == 0;
            const unsigned key = keys[size_t(n) % keys.size()];
            const Request r{0, 0, key, delay(chance), watched ? 120000 : 0, window};
            ++n;
            const double before = effect();
            const size_t from = log.size();
            // The passes go on while the key is sent; it is held until the game has seen it.
            static Reply reply;
            int readPass = -1;
            exchange(r, pass, &reply, [&] {
                if (readPass < 0 && effect() != before)
                    readPass = int(log.size()) - 1;
                return readPass >= 0;
            });
            for (int i = 0; i < lag + 2; ++i)
                pass(log); // the picture that shows it
            static Reply released;
            exchange(Request{0, 1, key, 0, 0, window}, pass, &released, [] { return true; });
            Press p;
            p.delay = alternateDelay ? delayOn : -1;
            p.pressedAt = reply.pressedAt;
            p.pressSent = reply.pressSent;
            p.readPass = readPass;
            p.shownPass = readPass + lag;
            if (readPass < 0 || size_t(readPass) < from || size_t(p.shownPass) >= log.size() ||
                log[size_t(readPass)].pumpedAt < p.pressedAt) {
                // No effect, or one that came before the press (the key was not the cause).
                std::fprintf(stderr, "%s: press %d missed (%s)\n", scene, n,
                             readPass < 0 ? "no effect while held" : "an effect before the press");
                ++summary.missed;
                after();
                continue;
            }
            const PassLog &read = log[size_t(readPass)], &shown = log[size_t(p.shownPass)];
            p.latency = shown.presentedAt - p.pressedAt;
            p.toPoll = read.pumpedAt - p.pressedAt;
            p.passToPresent = read.presentedAt - read.pumpedAt;
            p.orderAdds = shown.presentedAt - read.presentedAt;
            if (watched) {
                p.outside = -1e9;
                for (int g = 0; g < reply.grabs; ++g)
                    if (reply.grab[g].number >= 0 &&
                        int16_t(uint16_t(reply.grab[g].number) - uint16_t(shown.present)) >= 0) {
                        p.outside = reply.grab[g].at - shown.presentedAt;
                        break;
                    }
            }
            summary.presses.push_back(p);
            after();
        }
        return summary;
    }

    // Sends `r` and runs passes until its reply is in and `done` (asked after every pass) holds, or
    // `limit` passes have gone by.
    template <class PassFn, class DoneFn>
    void exchange(const Request &r, PassFn pass, Reply *reply, DoneFn done, int limit = 600) {
        if (write(socket, &r, sizeof r) != sizeof r)
            std::exit(1);
        const int flags = fcntl(socket, F_GETFL);
        fcntl(socket, F_SETFL, flags | O_NONBLOCK);
        for (int got = 0, passes = 0;;) {
            pass(log);
            const bool finished = done();
            const ssize_t k = got == int(sizeof *reply) ? -1
                                                        : read(socket, reinterpret_cast<char *>(reply) + got,
                                                               sizeof *reply - size_t(got));
            if (k > 0)
                got += int(k);
            if (k == 0) {
                int status = 0;
                wait(&status);
                std::fprintf(stderr, "the sending process has gone (status %d)\n", status);
                std::exit(1);
            }
            if (got == int(sizeof *reply) && (finished || ++passes >= limit))
                break;
        }
        fcntl(socket, F_SETFL, flags);
    }

    std::vector<PassLog> log;

  private:
    int socket, presses, check;
};

// One pass of the game's loop, logged.
std::vector<double> predictions; // the frame delay's expected pass, before each pass

void gamePass(std::vector<PassLog> &log) {
    predictions.push_back(sdlFrameDelayPredictionMs());
    runOnePass();
    log.push_back({sdlInputPumpedAtMs(), sdlPresentedAtMs(), sdlPresentCount()});
}

unsigned long x11Window(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11
               ? (unsigned long)info.info.x11.window
               : 0;
}

// ---------------------------------------------------------------- the bare loop
struct BareLoop {
    SDL_Window *window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0, vao = 0;
    GLint offset = -1;
    float x = 0;
    double next = 0;
    long presents = 0;
    bool open() {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                  SDL_WINDOW_OPENGL);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context)
            return false;
        SDL_GL_SetSwapInterval(0);
        const char *vs = "#version 330 core\nuniform float dx;\n"
                         "const vec2 p[4] = vec2[](vec2(-.1,-.1), vec2(.1,-.1), vec2(-.1,.1), vec2(.1,.1));\n"
                         "void main() { gl_Position = vec4(p[gl_VertexID] + vec2(dx, 0), 0, 1); }\n";
        const char *fs = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1, .8, .2, 1); }\n";
        program = glCreateProgram();
        for (int k = 0; k < 2; ++k) {
            GLuint s = glCreateShader(k ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
            glShaderSource(s, 1, k ? &fs : &vs, nullptr);
            glCompileShader(s);
            glAttachShader(program, s);
        }
        glLinkProgram(program);
        offset = glGetUniformLocation(program, "dx");
        glGenVertexArrays(1, &vao);
        return true;
    }
    void pass(std::vector<PassLog> &log) {
        // Sleep to the next 60th of a second, then poll, move, draw and present at once.
        const double now = monotonicMs();
        if (next == 0 || now - next > 100)
            next = now;
        next += FRAME_MS;
        const long long wake = (long long)(next * 1e6);
        timespec at{time_t(wake / 1000000000), long(wake % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const double pumped = monotonicMs();
        const Uint8 *keys = SDL_GetKeyboardState(nullptr);
        x += keys[SDL_SCANCODE_RIGHT] ? 0.01f : 0.0f;
        x -= keys[SDL_SCANCODE_LEFT] ? 0.01f : 0.0f;
        glViewport(0, 0, 640, 480);
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniform1f(offset, x);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // The same stamp as the kit's, for the grabs.
        ++presents;
        glEnable(GL_SCISSOR_TEST);
        for (int bit = 0; bit < 16; ++bit) {
            const float v = (presents >> bit) & 1 ? 1.0f : 0.0f;
            glScissor(bit * 4, 480 - 4, 4, 4);
            glClearColor(v, v, v, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        SDL_GL_SwapWindow(window);
        log.push_back({pumped, monotonicMs(), presents});
    }
    void close() {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
};

BareLoop *bare = nullptr;
double bareX() { return bare->x; }
double titleCursor() { return menuCursor; }
double witchX() { return Player.x; }
double paused() { return playHalt == HALT_PAUSE ? 1 : 0; }

bool hasScene(const std::string &list, const char *scene) {
    return ("," + list + ",").find(std::string(",") + scene + ",") != std::string::npos;
}

} // namespace

int main(int argc, char **argv) {
    int presses = 200, check = 10;
    std::string scenes = "title,stage,pause,bare", vsync, frameDelay;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--presses") && i + 1 < argc)
            presses = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--scenes") && i + 1 < argc)
            scenes = argv[++i];
        else if (!std::strcmp(argv[i], "--check") && i + 1 < argc)
            check = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--vsync") && i + 1 < argc)
            vsync = argv[++i];
        else if (!std::strcmp(argv[i], "--frame-delay") && i + 1 < argc)
            frameDelay = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: %s [--presses N] [--scenes title,stage,pause,bare] [--check K] [--vsync "
                         "off|on|adaptive] "
                         "[--frame-delay off|auto|both]\n",
                         argv[0]);
            return 2;
        }
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // The sender first, before any thread of SDL's exists.
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return 1;
    const pid_t child = fork();
    if (child == 0) {
        close(pair[0]);
        sender(pair[1]);
    }
    close(pair[1]);
    const int socket = pair[0];

    StartOptions options;
    options.askFullScreen = 0;
    options.windowed = 1;
    if (startGame(options) != 0) {
        std::fprintf(stderr, "no window (run under a display)\n");
        return 1;
    }
    setRunInBackground(1);
    if (!vsync.empty())
        setVerticalSync(vsync == "off" ? VSYNC_OFF : (vsync == "adaptive" ? VSYNC_ADAPTIVE : VSYNC_ON));
    alternateDelay = frameDelay == "both";
    if (!frameDelay.empty())
        setFrameDelay(frameDelay == "off" ? 0 : 1);
    sdlStampPresents(1);
    const unsigned long gameWindow = x11Window(SDL_GL_GetCurrentWindow());
    std::printf("presenting waits for the display (vertical sync): %s\n",
                presentFollowsDisplay() ? "yes" : "no");
    std::vector<Summary> results;
    Bench bench(socket, presses, check);
    auto nothing = [] {};
    auto always = [] { return true; };
    auto cursorFree = [] { return menuDelay == 0; }; // the title's cursor moves again
    for (int i = 0; i < 120; ++i)
        gamePass(bench.log); // the title's first frames, its warm-ups and its music
    if (hasScene(scenes, "title"))
        results.push_back(
            bench.run("title", gameWindow, {XK_Down}, titleCursor, 1, gamePass, cursorFree, nothing));
    if (hasScene(scenes, "stage") || hasScene(scenes, "pause")) {
        simInvulnerable = 1;
        startAtStage(1, 1);
        // The witch can move (no conversation, not just entered), and the stage has not gone far.
        auto canMove = [] {
            if (inDialogue || stageClock > 2400 || gameState != STATE_PLAY) {
                startAtStage(1, 1);
                return false;
            }
            return Player.invincible <= 125 && Player.state == PLAYER_PLAYING && playHalt == HALT_NONE;
        };
        if (hasScene(scenes, "stage"))
            results.push_back(
                bench.run("stage", gameWindow, {XK_Left, XK_Right}, witchX, 1, gamePass, canMove, nothing));
        if (hasScene(scenes, "pause")) {
            // Each pause is left the player's way: Z on "resume", once Esc is up again.
            auto resume = [&] {
                static Reply reply;
                bench.exchange(Request{0, 0, XK_z, 0, 0, gameWindow}, gamePass, &reply,
                               [] { return playHalt == HALT_NONE; });
                bench.exchange(Request{0, 1, XK_z, 0, 0, gameWindow}, gamePass, &reply, [] { return true; });
            };
            results.push_back(
                bench.run("pause", gameWindow, {XK_Escape}, paused, 0, gamePass, canMove, resume));
        }
    }
    sdlStampPresents(0);
    std::printf(
        "the frame delay's expected pass (the longest of the last second, plus 1 ms): median %.2f, p5 "
        "%.2f, p95 %.2f ms\n",
        percentile(predictions, 0.5), percentile(predictions, 0.05), percentile(predictions, 0.95));
    kitShutdown();
    if (hasScene(scenes, "bare")) {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        BareLoop loop;
        bare = &loop;
        if (loop.open()) {
            std::vector<PassLog> log;
            for (int i = 0; i < 60; ++i)
                loop.pass(log);
            results.push_back(bench.run(
                "bare", x11Window(loop.window), {XK_Right, XK_Left}, bareX, 0,
                [&](std::vector<PassLog> &l) { loop.pass(l); }, always, nothing));
            loop.close();
        }
        SDL_Quit();
    }
    Request quit{1, 0, 0, 0, 0, 0};
    if (write(socket, &quit, sizeof quit) != sizeof quit)
        kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::printf("\n");
    for (const Summary &s : results) {
        if (!alternateDelay || s.scene == "bare") {
            printSummary(s);
            continue;
        }
        for (int delay = 1; delay >= 0; --delay) {
            Summary part{s.scene + (delay ? " (frame delay auto)" : " (frame delay off)"), {}, 0};
            for (const Press &p : s.presses)
                if (p.delay == delay)
                    part.presses.push_back(p);
            printSummary(part);
        }
    }
    return 0;
}
