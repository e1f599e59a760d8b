// The memory floor of any game like ours on this machine's driver: a bare SDL2 window with an
// OpenGL 3.3 core context, the audio device open, and as many texture pixels uploaded as the
// game's pictures hold (one RGBA texture per PNG in media/, each of that picture's size), drawn for
// a few seconds. Prints the resident set; not a test. Run under a display (scripts/with-xvfb.sh)
// from the folder that holds media/. None of the game's code is linked in: this is what SDL, GL and
// the driver cost before the game adds anything.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_proc.h"

namespace {

bool pngSize(const std::filesystem::path &file, int *w, int *h) {
    unsigned char head[24];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char *>(head), sizeof head) || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    *w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    *h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    return true;
}

void silence(void *, Uint8 *bytes, int length) { std::memset(bytes, 0, size_t(length)); }

} // namespace

int main(int argc, char **argv) {
    const char *folder = argc > 1 ? argv[1] : "media";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window *window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = silence;
    SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio)
        SDL_PauseAudioDevice(audio, 0);
    std::printf("floor: window, context and audio: rss %.1f MB\n", procMb("/proc/self/status", "VmRSS"));

    long long pixels = 0;
    std::vector<GLuint> textures;
    std::vector<unsigned char> fill;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        int w, h;
        if (entry.path().extension() != ".png" || !pngSize(entry.path(), &w, &h))
            continue;
        fill.assign(size_t(w) * h * 4, 0x80);
        GLuint t;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, fill.data());
        textures.push_back(t);
        pixels += (long long)w * h;
    }
    fill = std::vector<unsigned char>();
    // A frame that samples every texture, so the driver holds them as it would in play.
    const char *vs = "#version 330 core\nconst vec2 p[3] = vec2[](vec2(-1,-1), vec2(3,-1), vec2(-1,3));\n"
                     "void main() { gl_Position = vec4(p[gl_VertexID], 0, 1); }\n";
    const char *fs = "#version 330 core\nuniform sampler2D t; out vec4 c;\n"
                     "void main() { c = texture(t, gl_FragCoord.xy / 640.0); }\n";
    GLuint program = glCreateProgram();
    for (int k = 0; k < 2; ++k) {
        GLuint s = glCreateShader(k ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
        glShaderSource(s, 1, k ? &fs : &vs, nullptr);
        glCompileShader(s);
        glAttachShader(program, s);
    }
    glLinkProgram(program);
    GLuint vao;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Uint32 until = SDL_GetTicks() + 3000;
    while (SDL_GetTicks() < until) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClear(GL_COLOR_BUFFER_BIT);
        for (GLuint t : textures) {
            glBindTexture(GL_TEXTURE_2D, t);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(window);
        SDL_Delay(16);
    }
    std::printf("floor: %zu textures, %.2f million pixels: rss %.1f MB, peak %.1f MB, anonymous %.1f MB, "
                "file-backed %.1f MB\n",
                textures.size(), double(pixels) / 1e6, procMb("/proc/self/status", "VmRSS"),
                procMb("/proc/self/status", "VmHWM"), procMb("/proc/self/smaps_rollup", "Anonymous"),
                procMb("/proc/self/status", "RssFile"));
    SDL_CloseAudioDevice(audio);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
