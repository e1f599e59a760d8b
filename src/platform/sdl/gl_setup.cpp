// GL set-up for 2D drawing: the quad shader, the vertex array with its shared index buffer, the
// two samplers, and the offscreen 640 x 480 target with the choice between it and the window's own
// back buffer. Also reading the finished picture back for screenshots and tests.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/draw_internal.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace sdlkit {

GLuint quadProgram = 0, quadVao = 0, quadVbo = 0;
GLuint samplers[2] = {0, 0};

namespace {

GLuint quadIbo = 0;
GLuint offscreenFbo = 0, offscreenColour = 0, offscreenDepth = 0;
// When the window shows the picture at exactly 640 x 480 the frame is drawn straight into the
// window's back buffer; otherwise into the offscreen target, which presentFrame scales to fit.
bool drawDirect = false;

const char *quadVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aCol;
noperspective out vec2 vUV;
flat out vec4 vCol;
void main() {
    vUV = aUV;
    vCol = aCol * 4.0;
    gl_Position = vec4(aPos.x / 320.0 - 1.0, 1.0 - aPos.y / 240.0, 0.0, 1.0);
}
)";
const char *quadFragmentShader = R"(#version 330 core
noperspective in vec2 vUV;
flat in vec4 vCol;
uniform sampler2D uTex;
out vec4 outColour;
void main() { outColour = texture(uTex, vUV) * vCol; }
)";

GLuint compile(GLenum type, const char *source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "veskaria: shader compile failed: %s\n", log);
    }
    return s;
}

} // namespace

GLuint drawTarget() { return drawDirect ? 0 : offscreenFbo; }

GLuint linkProgram(const char *vs, const char *fs) {
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        std::fprintf(stderr, "veskaria: shader link failed: %s\n", log);
    }
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

namespace {

// The offscreen 640 x 480 frame, made the first time the window's drawable is not exactly that
// size: a window of the game's own size never needs it.
void makeOffscreen() {
    glGenTextures(1, &offscreenColour);
    glBindTexture(GL_TEXTURE_2D, offscreenColour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SCREEN_W, SCREEN_H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &offscreenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, offscreenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, SCREEN_W, SCREEN_H);
    glGenFramebuffers(1, &offscreenFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, offscreenColour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offscreenDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::fprintf(stderr, "veskaria: the offscreen frame is incomplete\n");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

void initDrawResources() {
    quadProgram = linkProgram(quadVertexShader, quadFragmentShader);
    glUseProgram(quadProgram);
    glUniform1i(glGetUniformLocation(quadProgram, "uTex"), 0);

    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void *>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void *>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void *>(offsetof(Vertex, r)));
    // Quad k of a draw is always vertices 4k..4k+3 from the draw's base vertex.
    GLuint *indices = static_cast<GLuint *>(std::malloc(sizeof(GLuint) * 6 * FLUSH_SLICE));
    for (GLuint q = 0; q < GLuint(FLUSH_SLICE); ++q) {
        GLuint *d = indices + q * 6;
        d[0] = q * 4;
        d[1] = q * 4 + 1;
        d[2] = q * 4 + 2;
        d[3] = q * 4;
        d[4] = q * 4 + 2;
        d[5] = q * 4 + 3;
    }
    glGenBuffers(1, &quadIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(GLuint) * 6 * FLUSH_SLICE, indices, GL_STATIC_DRAW);
    std::free(indices);
    glBindVertexArray(0);

    glGenSamplers(2, samplers);
    for (int i = 0; i < 2; ++i) {
        GLint f = i ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, f);
        glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, f);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    restartWarmUp();
    // Pages may have been filled before the context existed; they are created on first upload.
    for (int i = 0; i < MAX_PAGES; ++i)
        pages[i].texture = 0;
    makeCanvasesAgain();
}

void releaseDrawResources() {
    atlasKeepPixels();
    releaseCanvases();
    for (int i = 0; i < MAX_PAGES; ++i)
        if (pages[i].texture) {
            glDeleteTextures(1, &pages[i].texture);
            pages[i].texture = 0;
        }
    glDeleteFramebuffers(1, &offscreenFbo);
    glDeleteRenderbuffers(1, &offscreenDepth);
    glDeleteTextures(1, &offscreenColour);
    glDeleteSamplers(2, samplers);
    glDeleteBuffers(1, &quadVbo);
    glDeleteBuffers(1, &quadIbo);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteProgram(quadProgram);
    offscreenFbo = offscreenDepth = offscreenColour = quadVbo = quadIbo = quadVao = quadProgram = 0;
    discardFrame();
}

GLuint offscreenFramebuffer() { return offscreenFbo; }

void setDrawDirect(bool direct) {
    const bool made = !direct && !offscreenFbo;
    if (made)
        makeOffscreen();
    drawDirect = direct;
    if (made) {
        // A new target: its own code in a software GL. Its first frame is also the first one scaled
        // into the window; that copy is made once here, into a window cleared before each copy.
        restartWarmUp();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreenFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, 2, 2, 0, 0, 3, 3, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
}
bool drawingDirect() { return drawDirect; }

void readOffscreen(unsigned char *rgba) {
    flushFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL rows run bottom-up; callers want the top row first.
    unsigned char row[SCREEN_W * 4];
    for (int y = 0; y < SCREEN_H / 2; ++y) {
        unsigned char *a = rgba + size_t(y) * SCREEN_W * 4;
        unsigned char *b = rgba + size_t(SCREEN_H - 1 - y) * SCREEN_W * 4;
        std::memcpy(row, a, sizeof row);
        std::memcpy(a, b, sizeof row);
        std::memcpy(b, row, sizeof row);
    }
    for (int i = 0; i < SCREEN_W * SCREEN_H; ++i)
        rgba[i * 4 + 3] = 255;
}

} // namespace sdlkit

using namespace sdlkit;

int sdlReadPixels(unsigned char *rgba) {
    if (!glReady)
        return -1;
    readOffscreen(rgba);
    return 0;
}

void sdlGlObjectsAlive(int *textures, int *buffers, int *vertexArrays) {
    *textures = *buffers = *vertexArrays = 0;
    if (!glReady)
        return;
    // GL hands out the lowest free names, so every live object sits well below this.
    for (GLuint name = 1; name < 65536; ++name) {
        *textures += glIsTexture(name) == GL_TRUE;
        *buffers += glIsBuffer(name) == GL_TRUE;
        *vertexArrays += glIsVertexArray(name) == GL_TRUE;
    }
}
