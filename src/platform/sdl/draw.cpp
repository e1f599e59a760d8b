// 2D drawing on the real window: atlas pages, the pictures packed into them, and the frame
// recorder that turns the game's immediate-style draw calls into a few large batches.
//
// Every picture is trimmed to its visible pixels (plus a one-pixel transparent rim so bilinear
// sampling fades out as the untrimmed picture would) and packed into 2048 x 2048 pages. Pixels are
// stored premultiplied, so opaque, alpha, additive and brightened additive drawing all use the same
// blend function and a mixed pool of bullets stays one draw call; only subtraction and unblended
// pictures need their own blend state.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace sdlkit {

// ---------------------------------------------------------------- atlas pages
namespace {

constexpr int MAX_PAGES = 32;
constexpr int PICTURE_PAGE_SIZE = 2048;
constexpr int GLYPH_PAGE_SIZE = 1024;
constexpr int WHITE_BLOCK = 4; // white texels at the page corner for solid quads
constexpr int GAP = 1;         // transparent texels between neighbours

struct Page {
    bool used;
    int pool;
    int size;
    unsigned char *pixels;
    GLuint texture;
    int shelfX, shelfY, shelfH;
    int dirtyY0, dirtyY1; // rows to upload, dirtyY0 >= dirtyY1 when clean
    int live;             // pictures on the page
};
Page pages[MAX_PAGES];

void resetPageSpace(Page &p) {
    std::memset(p.pixels, 0, size_t(p.size) * p.size * 4);
    for (int y = 0; y < WHITE_BLOCK; ++y)
        std::memset(p.pixels + size_t(y) * p.size * 4, 255, WHITE_BLOCK * 4);
    p.shelfX = WHITE_BLOCK + GAP;
    p.shelfY = 0;
    p.shelfH = WHITE_BLOCK;
    p.dirtyY0 = 0;
    p.dirtyY1 = p.size;
    p.live = 0;
}

int newPage(int pool, int size) {
    for (int i = 0; i < MAX_PAGES; ++i) {
        if (pages[i].used)
            continue;
        Page &p = pages[i];
        p.used = true;
        p.pool = pool;
        p.size = size;
        p.pixels = static_cast<unsigned char *>(std::malloc(size_t(size) * size * 4));
        if (!p.pixels) {
            p.used = false;
            return -1;
        }
        p.texture = 0;
        resetPageSpace(p);
        return i;
    }
    return -1;
}

bool placeOnPage(Page &p, int w, int h, int *x, int *y) {
    int need = w + GAP, needH = h + GAP;
    if (p.shelfX + need > p.size) { // next shelf
        p.shelfY += p.shelfH + GAP;
        p.shelfX = 0;
        p.shelfH = 0;
    }
    if (p.shelfX + need > p.size || p.shelfY + needH > p.size)
        return false;
    *x = p.shelfX;
    *y = p.shelfY;
    p.shelfX += need;
    if (h > p.shelfH)
        p.shelfH = h;
    return true;
}

} // namespace

bool atlasAlloc(int pool, int w, int h, int *page, int *x, int *y) {
    for (int i = 0; i < MAX_PAGES; ++i) {
        if (pages[i].used && pages[i].pool == pool && placeOnPage(pages[i], w, h, x, y)) {
            *page = i;
            return true;
        }
    }
    int size = pool == POOL_GLYPHS ? GLYPH_PAGE_SIZE : PICTURE_PAGE_SIZE;
    if (pool == POOL_GLYPHS) {
        for (int i = 0; i < MAX_PAGES; ++i)
            if (pages[i].used && pages[i].pool == POOL_GLYPHS)
                return false; // one glyph page
    }
    while (size < w + WHITE_BLOCK + 2 * GAP || size < h + WHITE_BLOCK + 2 * GAP)
        size *= 2;
    if (size > 8192)
        return false;
    int i = newPage(pool, size);
    if (i < 0 || !placeOnPage(pages[i], w, h, x, y))
        return false;
    *page = i;
    return true;
}

uint8_t *atlasPixels(int page) { return pages[page].pixels; }
int atlasSize(int page) { return pages[page].size; }

void atlasMarkDirty(int page, int y0, int y1) {
    Page &p = pages[page];
    if (p.dirtyY0 >= p.dirtyY1) {
        p.dirtyY0 = y0;
        p.dirtyY1 = y1;
    } else {
        if (y0 < p.dirtyY0)
            p.dirtyY0 = y0;
        if (y1 > p.dirtyY1)
            p.dirtyY1 = y1;
    }
}

void atlasReleasePool(int pool) {
    for (int i = 0; i < MAX_PAGES; ++i)
        if (pages[i].used && pages[i].pool == pool)
            resetPageSpace(pages[i]);
}

void atlasReleasePage(int page) {
    Page &p = pages[page];
    if (--p.live <= 0)
        resetPageSpace(p); // the last picture is gone: the space can be reused
}

// ---------------------------------------------------------------- pictures
namespace {

constexpr int MAX_IMAGES = 8192;
struct Image {
    bool used;
    int page;   // -1 for a picture with no visible pixel
    int w, h;   // the frame as loaded
    int ox, oy; // where the trimmed part sits in the frame
    int tw, th; // the trimmed part
    float u0, v0, u1, v1;
};
Image images[MAX_IMAGES];

Image *imageOf(int handle) {
    if (handle < 1 || handle > MAX_IMAGES || !images[handle - 1].used)
        return nullptr;
    return &images[handle - 1];
}

// Adds frame (fx, fy, w, h) of a straight-alpha RGBA picture; parts of the frame outside the
// picture count as transparent.
int addImage(const unsigned char *rgba, int pw, int ph, int fx, int fy, int w, int h) {
    int slot = -1;
    for (int i = 0; i < MAX_IMAGES; ++i)
        if (!images[i].used) {
            slot = i;
            break;
        }
    if (slot < 0) {
        std::fprintf(stderr, "veskaria: too many pictures loaded\n");
        return -1;
    }
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        int sy = fy + y;
        if (sy < 0 || sy >= ph)
            continue;
        for (int x = 0; x < w; ++x) {
            int sx = fx + x;
            if (sx < 0 || sx >= pw || rgba[(size_t(sy) * pw + sx) * 4 + 3] == 0)
                continue;
            if (x < minX)
                minX = x;
            if (x > maxX)
                maxX = x;
            if (y < minY)
                minY = y;
            if (y > maxY)
                maxY = y;
        }
    }
    Image &im = images[slot];
    im = Image{};
    im.w = w;
    im.h = h;
    im.page = -1;
    if (maxX >= 0) {
        // One transparent texel of rim inside the frame keeps bilinear edges as they were.
        minX = minX > 0 ? minX - 1 : 0;
        minY = minY > 0 ? minY - 1 : 0;
        maxX = maxX < w - 1 ? maxX + 1 : w - 1;
        maxY = maxY < h - 1 ? maxY + 1 : h - 1;
        int tw = maxX - minX + 1, th = maxY - minY + 1;
        int page, ax, ay;
        if (!atlasAlloc(POOL_PICTURES, tw, th, &page, &ax, &ay)) {
            std::fprintf(stderr, "veskaria: no atlas room for a %dx%d picture\n", tw, th);
            return -1;
        }
        int size = atlasSize(page);
        unsigned char *dst = atlasPixels(page);
        for (int y = 0; y < th; ++y) {
            int sy = fy + minY + y;
            unsigned char *d = dst + (size_t(ay + y) * size + ax) * 4;
            for (int x = 0; x < tw; ++x, d += 4) {
                int sx = fx + minX + x;
                if (sy < 0 || sy >= ph || sx < 0 || sx >= pw) {
                    d[0] = d[1] = d[2] = d[3] = 0;
                    continue;
                }
                const unsigned char *s = rgba + (size_t(sy) * pw + sx) * 4;
                unsigned a = s[3];
                d[0] = (unsigned char)((s[0] * a + 127) / 255);
                d[1] = (unsigned char)((s[1] * a + 127) / 255);
                d[2] = (unsigned char)((s[2] * a + 127) / 255);
                d[3] = (unsigned char)a;
            }
        }
        atlasMarkDirty(page, ay, ay + th);
        pages[page].live++;
        im.page = page;
        im.ox = minX;
        im.oy = minY;
        im.tw = tw;
        im.th = th;
        im.u0 = float(ax) / size;
        im.v0 = float(ay) / size;
        im.u1 = float(ax + tw) / size;
        im.v1 = float(ay + th) / size;
    }
    im.used = true;
    return slot + 1;
}

} // namespace

// ---------------------------------------------------------------- frame recorder
namespace {

struct Vertex {
    float x, y, u, v;
    uint16_t r, g, b, a; // 0..65535 stands for 0..4 so the brightened additive mode fits
};
constexpr int MAX_QUADS = 1 << 17;
constexpr int MAX_SEGMENTS = 16384;
constexpr int MAX_MODEL_DRAWS = 256;
constexpr int FLUSH_SLICE = 2048;

enum SegmentKind : uint8_t { SEG_QUADS, SEG_CLEAR, SEG_MODEL };
enum BlendState : uint8_t { BS_OVER, BS_OPAQUE, BS_SUBTRACT };

struct Segment {
    uint8_t kind, blend, filter;
    int16_t page;
    int16_t clip[4];
    int first, count; // quads
    int modelDraw;
};

Vertex vertices[MAX_QUADS * 4];
int quadCount = 0;
Segment segments[MAX_SEGMENTS];
int segmentCount = 0;
ModelDrawState modelDraws[MAX_MODEL_DRAWS];
int modelDrawCount = 0;

// Drawing state set by the game.
int blendMode = BLEND_NONE, blendParam = 255;
float tint[4] = {1, 1, 1, 1}; // what the blend mode multiplies each premultiplied texel by
uint16_t whiteTint[4] = {16384, 16384, 16384, 16384}; // tint packed, for untinted pictures
int16_t clipRect[4] = {0, 0, SCREEN_W, SCREEN_H};
int filterMode = 0;
bool drawOpaque = false; // the current picture is drawn without its alpha
int lastPage = 0;        // the page solid quads borrow their white block from

// GL objects.
GLuint quadProgram = 0, quadVao = 0, quadVbo = 0, quadIbo = 0;
GLuint samplers[2] = {0, 0};
GLuint offscreenFbo = 0, offscreenColour = 0, offscreenDepth = 0;
// When the window shows the picture at exactly 640 x 480 the frame is drawn straight into the
// window's back buffer; otherwise into the offscreen target, which presentFrame scales to fit.
bool drawDirect = false;

GLuint drawTarget() { return drawDirect ? 0 : offscreenFbo; }

// Statistics for the benchmark.
int drawCallsLastFrame = 0, drawCallsThisFrame = 0;
double lastUploadMs = 0; // the vertex upload of the last flush, in this thread's CPU time

double threadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

uint16_t packTint(float f) {
    float v = f * 16383.75f + 0.5f;
    if (v < 0)
        v = 0;
    if (v > 65535)
        v = 65535;
    return uint16_t(v);
}

void computeTint() {
    float p = blendParam / 255.0f;
    switch (blendMode) {
    case BLEND_ALPHA:
        tint[0] = tint[1] = tint[2] = tint[3] = p;
        break;
    case BLEND_ADD:
    case BLEND_SUB:
        tint[0] = tint[1] = tint[2] = p;
        tint[3] = 0;
        break;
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

Segment &segmentFor(uint8_t kind, int page, uint8_t blend) {
    if (segmentCount > 0) {
        Segment &s = segments[segmentCount - 1];
        if (s.kind == kind && kind == SEG_QUADS && s.page == page && s.blend == blend &&
            s.filter == filterMode && std::memcmp(s.clip, clipRect, sizeof clipRect) == 0)
            return s;
    }
    if (segmentCount == MAX_SEGMENTS)
        flushFrame();
    Segment &s = segments[segmentCount++];
    s.kind = kind;
    s.blend = blend;
    s.filter = uint8_t(filterMode);
    s.page = int16_t(page);
    std::memcpy(s.clip, clipRect, sizeof clipRect);
    s.first = quadCount;
    s.count = 0;
    s.modelDraw = -1;
    return s;
}

void emitQuad(int page, const float xy[8], const float uv[8], unsigned colour) {
    if (quadCount == MAX_QUADS)
        flushFrame();
    uint8_t blend = blendMode == BLEND_SUB ? BS_SUBTRACT : (drawOpaque ? BS_OPAQUE : BS_OVER);
    Segment &s = segmentFor(SEG_QUADS, page, blend);
    uint16_t r, g, b, a;
    if (colour == 0xFFFFFF) {
        r = whiteTint[0];
        g = whiteTint[1];
        b = whiteTint[2];
    } else {
        r = packTint(tint[0] * ((colour >> 16) & 255) / 255.0f);
        g = packTint(tint[1] * ((colour >> 8) & 255) / 255.0f);
        b = packTint(tint[2] * (colour & 255) / 255.0f);
    }
    a = drawOpaque ? uint16_t(16384) : whiteTint[3];
    Vertex *v = &vertices[quadCount * 4];
    for (int i = 0; i < 4; ++i) {
        v[i].x = xy[2 * i];
        v[i].y = xy[2 * i + 1];
        v[i].u = uv[2 * i];
        v[i].v = uv[2 * i + 1];
        v[i].r = r;
        v[i].g = g;
        v[i].b = b;
        v[i].a = a;
    }
    ++quadCount;
    ++s.count;
}

// screen = M * local + t for the picture's frame coordinates; mirror flips the frame left-right.
void emitImage(const Image &im, double a, double b, double c, double d, double tx, double ty, bool mirror) {
    if (im.page < 0)
        return;
    double x0 = im.ox, x1 = im.ox + im.tw, y0 = im.oy, y1 = im.oy + im.th;
    if (mirror) {
        x0 = im.w - x0;
        x1 = im.w - x1;
    }
    const double lx[4] = {x0, x1, x1, x0}, ly[4] = {y0, y0, y1, y1};
    float xy[8];
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = float(a * lx[i] + b * ly[i] + tx);
        xy[2 * i + 1] = float(c * lx[i] + d * ly[i] + ty);
    }
    const float uv[8] = {im.u0, im.v0, im.u1, im.v0, im.u1, im.v1, im.u0, im.v1};
    lastPage = im.page;
    emitQuad(im.page, xy, uv, 0xFFFFFF);
}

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

void uploadDirtyPages() {
    for (int i = 0; i < MAX_PAGES; ++i) {
        Page &p = pages[i];
        if (!p.used)
            continue;
        if (!p.texture) {
            glGenTextures(1, &p.texture);
            glBindTexture(GL_TEXTURE_2D, p.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.size, p.size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            p.dirtyY0 = 0;
            p.dirtyY1 = p.size;
        }
        if (p.dirtyY0 >= p.dirtyY1)
            continue;
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.dirtyY0, p.size, p.dirtyY1 - p.dirtyY0, GL_RGBA,
                        GL_UNSIGNED_BYTE, p.pixels + size_t(p.dirtyY0) * p.size * 4);
        p.dirtyY0 = p.dirtyY1 = 0;
    }
}

void applyClip(const int16_t *c) {
    int w = c[2] - c[0], h = c[3] - c[1];
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    glScissor(c[0], SCREEN_H - c[1] - h, w, h);
}

void applyBlend(uint8_t blend) {
    switch (blend) {
    case BS_OPAQUE:
        glDisable(GL_BLEND);
        break;
    case BS_SUBTRACT:
        glEnable(GL_BLEND);
        glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        break;
    default:
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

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

void pushQuad(int page, const float xy[8], const float uv[8], unsigned colour) {
    drawOpaque = false;
    lastPage = page;
    emitQuad(page, xy, uv, colour);
}

void pushSolidQuad(const float xy[8], unsigned colour) {
    drawOpaque = false;
    int page = lastPage;
    if (!pages[page].used) { // no picture loaded yet: make the first page for its white block
        int p, x, y;
        if (!atlasAlloc(POOL_PICTURES, 1, 1, &p, &x, &y))
            return;
        page = p;
    }
    float t = 2.0f / pages[page].size; // the middle of the white block
    const float uv[8] = {t, t, t, t, t, t, t, t};
    emitQuad(page, xy, uv, colour);
}

void flushFrame() {
    if (!glReady) {
        quadCount = segmentCount = modelDrawCount = 0;
        return;
    }
    uploadDirtyPages();
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget());
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    if (quadCount > 0) {
        const double start = threadCpuMs();
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadCount) * 4 * sizeof(Vertex), vertices, GL_STREAM_DRAW);
        lastUploadMs = threadCpuMs() - start;
    }
    bool quadStateBound = false;
    int boundPage = -1, boundFilter = -1, boundBlend = -1;
    int16_t boundClip[4] = {-1, -1, -1, -1};
    for (int i = 0; i < segmentCount; ++i) {
        const Segment &s = segments[i];
        if (s.kind == SEG_CLEAR) {
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClearDepth(1.0);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
            continue;
        }
        if (std::memcmp(boundClip, s.clip, sizeof boundClip) != 0) {
            applyClip(s.clip);
            std::memcpy(boundClip, s.clip, sizeof boundClip);
        }
        if (s.kind == SEG_MODEL) {
            playModelDraw(modelDraws[s.modelDraw]);
            ++drawCallsThisFrame;
            quadStateBound = false;
            boundPage = boundFilter = boundBlend = -1;
            glDisable(GL_DEPTH_TEST);
            continue;
        }
        if (s.count == 0)
            continue;
        if (!quadStateBound) {
            glUseProgram(quadProgram);
            glBindVertexArray(quadVao);
            glActiveTexture(GL_TEXTURE0);
            quadStateBound = true;
        }
        if (s.page != boundPage) {
            glBindTexture(GL_TEXTURE_2D, pages[s.page].texture);
            boundPage = s.page;
        }
        if (s.filter != boundFilter) {
            glBindSampler(0, samplers[s.filter ? 1 : 0]);
            boundFilter = s.filter;
        }
        if (s.blend != boundBlend) {
            applyBlend(s.blend);
            boundBlend = s.blend;
        }
        // Large batches go in slices with a flush after each: a software GL (llvmpipe) then starts
        // rasterising one slice while it is still setting up the next.
        for (int done = 0; done < s.count; done += FLUSH_SLICE) {
            int n = s.count - done < FLUSH_SLICE ? s.count - done : FLUSH_SLICE;
            glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_INT,
                           reinterpret_cast<const void *>(size_t(s.first + done) * 6 * sizeof(GLuint)));
            ++drawCallsThisFrame;
            if (s.count > FLUSH_SLICE)
                glFlush();
        }
    }
    glBindSampler(0, 0);
    quadCount = segmentCount = modelDrawCount = 0;
}

int endFrameStatistics() {
    drawCallsLastFrame = drawCallsThisFrame;
    drawCallsThisFrame = 0;
    return drawCallsLastFrame;
}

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
    // Quad k is always vertices 4k..4k+3, so one index buffer serves every frame.
    GLuint *indices = static_cast<GLuint *>(std::malloc(sizeof(GLuint) * 6 * MAX_QUADS));
    for (GLuint q = 0; q < GLuint(MAX_QUADS); ++q) {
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
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(GLuint) * 6 * MAX_QUADS, indices, GL_STATIC_DRAW);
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
    // Pages may have been filled before the context existed; they are created on first upload.
    for (int i = 0; i < MAX_PAGES; ++i)
        pages[i].texture = 0;
}

void releaseDrawResources() {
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
    quadCount = segmentCount = modelDrawCount = 0;
}

GLuint offscreenFramebuffer() { return offscreenFbo; }

void setDrawDirect(bool direct) { drawDirect = direct; }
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

void recordModelDraw(int model) {
    if (modelDrawCount == MAX_MODEL_DRAWS)
        flushFrame();
    if (!captureModelDraw(model, &modelDraws[modelDrawCount]))
        return;
    Segment &s = segmentFor(SEG_MODEL, -1, BS_OVER);
    s.modelDraw = modelDrawCount++;
}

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

int sdlReadPixels(unsigned char *rgba) {
    if (!glReady)
        return -1;
    readOffscreen(rgba);
    return 0;
}

int sdlDrawCallsLastFrame() { return drawCallsLastFrame; }

double sdlUploadMsLastFlush() { return lastUploadMs; }

int sdlImageDrawnPixels(int handle) {
    const Image *im = imageOf(handle);
    return im && im->page >= 0 ? im->tw * im->th : 0;
}

void sdlFlushDraws() { flushFrame(); }

// ---------------------------------------------------------------- kit operations
void setDrawTarget(int) {} // there is only the back buffer

void clearScreen() {
    if (segmentCount == MAX_SEGMENTS)
        flushFrame();
    Segment &s = segments[segmentCount++];
    s = Segment{};
    s.kind = SEG_CLEAR;
    s.first = quadCount;
}

void setDrawMode(int mode) { filterMode = mode ? 1 : 0; }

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
    auto clampTo = [](int v, int hi) { return int16_t(v < 0 ? 0 : (v > hi ? hi : v)); };
    clipRect[0] = clampTo(x1, SCREEN_W);
    clipRect[1] = clampTo(y1, SCREEN_H);
    clipRect[2] = clampTo(x2, SCREEN_W);
    clipRect[3] = clampTo(y2, SCREEN_H);
}

unsigned makeColor(int r, int g, int b) {
    auto c = [](int v) { return unsigned(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

int loadImage(const char *file) {
    int w, h;
    unsigned char *rgba;
    if (!file || !readPng(file, &w, &h, &rgba)) {
        std::fprintf(stderr, "veskaria: cannot load picture %s\n", file ? file : "(null)");
        return -1;
    }
    int handle = addImage(rgba, w, h, 0, 0, w, h);
    std::free(rgba);
    return handle;
}

int loadImageStrip(const char *file, int count, int cols, int /*rows*/, int w, int h, int *handles) {
    if (!handles || count <= 0)
        return -1;
    for (int i = 0; i < count; ++i)
        handles[i] = -1;
    int pw, ph;
    unsigned char *rgba;
    if (cols <= 0 || w <= 0 || h <= 0 || !file || !readPng(file, &pw, &ph, &rgba)) {
        std::fprintf(stderr, "veskaria: cannot load picture strip %s\n", file ? file : "(null)");
        return -1;
    }
    for (int i = 0; i < count; ++i)
        handles[i] = addImage(rgba, pw, ph, (i % cols) * w, (i / cols) * h, w, h);
    std::free(rgba);
    return 0;
}

int imageSize(int handle, int *w, int *h) {
    const Image *im = imageOf(handle);
    if (w)
        *w = im ? im->w : 0;
    if (h)
        *h = im ? im->h : 0;
    return im ? 0 : -1;
}

void deleteHandle(int handle) {
    if (Image *im = imageOf(handle)) {
        // Pending draws may still read the picture's texels.
        flushFrame();
        if (im->page >= 0)
            atlasReleasePage(im->page);
        im->used = false;
        return;
    }
    deleteSoundHandle(handle);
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
    emitImage(*im, c, -s, s, c, cx - (c * hx - s * hy), cy - (s * hx + c * hy), mirror != 0);
}

void drawImageRotatedAbout(double x, double y, double px, double py, double scaleX, double scaleY,
                           double angle, int handle, int transparent, int mirror) {
    const Image *im = imageOf(handle);
    if (!im)
        return;
    drawOpaque = blendMode == BLEND_NONE && !transparent;
    double c = std::cos(angle), s = std::sin(angle);
    double a = c * scaleX, b = -s * scaleY, cc = s * scaleX, d = c * scaleY;
    emitImage(*im, a, b, cc, d, x - (a * px + b * py), y - (cc * px + d * py), mirror != 0);
}

void drawLine(int x1, int y1, int x2, int y2, unsigned colour, int thickness) {
    double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    if (len == 0)
        return;
    dx /= len;
    dy /= len;
    double half = (thickness > 1 ? thickness : 1) * 0.5;
    // Through the pixel centres, starting on the first pixel and stopping before the last one.
    double ax = x1 + 0.5 - 0.5 * dx, ay = y1 + 0.5 - 0.5 * dy;
    double bx = x2 + 0.5 - 0.5 * dx, by = y2 + 0.5 - 0.5 * dy;
    double nx = -dy * half, ny = dx * half;
    const float xy[8] = {float(ax + nx), float(ay + ny), float(bx + nx), float(by + ny),
                         float(bx - nx), float(by - ny), float(ax - nx), float(ay - ny)};
    pushSolidQuad(xy, colour);
}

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
    box(x1, y1, x2, y1 + 1); // top
    if (y2 - y1 > 1)
        box(x1, y2 - 1, x2, y2); // bottom
    if (y2 - y1 > 2)
        box(x1, y1 + 1, x1 + 1, y2 - 1); // left
    if (y2 - y1 > 2 && x2 - x1 > 1)
        box(x2 - 1, y1 + 1, x2, y2 - 1); // right
}
