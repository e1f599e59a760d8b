// The sprite batch: every draw of a frame is recorded in call order into one vertex array, and a
// new segment starts only when the page, blend, clip, sampling or the 3D pass changes. The frame
// is played into its target at presentFrame (or earlier when the recorder fills up), so a whole
// pool of bullets goes out in one draw call.
//
// Pixels are premultiplied, so opaque, alpha, additive and brightened additive drawing all use the
// same blend function and only subtraction and unblended pictures need their own blend state.
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <vector>

#include "platform/sdl/draw_internal.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace sdlkit {
namespace {

constexpr int MAX_SEGMENTS = 16384;
constexpr int MAX_MODEL_DRAWS = 256;

enum SegmentKind : uint8_t { SEG_QUADS, SEG_CLEAR, SEG_MODEL, SEG_TARGET };
enum BlendState : uint8_t { BS_OVER, BS_OPAQUE, BS_SUBTRACT };

struct Segment {
    uint8_t kind, blend, filter;
    int16_t page;
    int16_t clip[4];
    int first, count; // quads
    int modelDraw;    // SEG_TARGET: the canvas drawn into next, -1 the frame
};

Vertex vertices[MAX_QUADS * 4];
int quadCount = 0;
Segment segments[MAX_SEGMENTS];
int segmentCount = 0;
ModelDrawState modelDraws[MAX_MODEL_DRAWS];
int modelDrawCount = 0;

int lastPage = 0;         // the page solid quads borrow their white block from
int recordingTarget = -1; // the canvas the draws go into now, -1 the frame

// Statistics for the benchmark.
int drawCallsLastFrame = 0, drawCallsThisFrame = 0;
double lastUploadMs = 0; // the vertex upload of the last flush, in this thread's CPU time

double threadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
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

// (ox, oy): where the screen's bottom-left corner lies in the target (a canvas is offset).
void applyClip(const int16_t *c, int ox, int oy) {
    int w = c[2] - c[0], h = c[3] - c[1];
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    glScissor(ox + c[0], oy + SCREEN_H - c[1] - h, w, h);
}

// Binds the frame (-1) or a canvas as the target, screen coordinates kept, and gives its offset.
void bindTarget(int canvas, int *ox, int *oy) {
    *ox = *oy = 0;
    if (canvas >= 0 && canvases[canvas].used && canvases[canvas].fbo) {
        const Canvas &c = canvases[canvas];
        *ox = -c.x;
        *oy = c.y + c.h - SCREEN_H;
        glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, drawTarget());
    }
    glViewport(*ox, *oy, SCREEN_W, SCREEN_H);
}

// A segment of its own (a clear, a change of target), after everything recorded so far.
Segment &appendSegment(uint8_t kind) {
    if (segmentCount == MAX_SEGMENTS)
        flushFrame();
    Segment &s = segments[segmentCount++];
    s = Segment{};
    s.kind = kind;
    s.first = quadCount;
    return s;
}

// Forgets the recorded segments, played or not: a canvas drawn into among them holds its draws only
// if they were played. The target being recorded into carries over into what is recorded next.
void dropSegments(bool played) {
    for (int i = 0; i < segmentCount; ++i)
        if (segments[i].kind == SEG_TARGET && segments[i].modelDraw >= 0)
            canvases[segments[i].modelDraw].holds = played;
    quadCount = segmentCount = modelDrawCount = 0;
    releaseRetiredModels();
    if (recordingTarget >= 0)
        appendSegment(SEG_TARGET).modelDraw = recordingTarget;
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

// A software GL (llvmpipe) builds machine code for each new combination of program, blend, sampler
// and texture shape the first time it draws with it: 10 to 60 ms each (far more on a busy machine),
// a hitch the first time the game shows something new (the first subtractive flash, the first
// scenery). The first frames after start-up each draw one combination the game uses, two pixels
// large, before their own clear wipes it: a few slow frames on the title instead of hitches in play.
// The scenery's own pass is the one that costs a frame several times over (about 90 ms on a quiet
// machine, its mipmap code with it): it is drawn at start-up, before the window shows anything.
struct WarmCase {
    int8_t shape;   // 0: a page (sides powers of two); 1: neither side one, like the ending's scroll
    int8_t blend;   // -1: the scenery's pass
    int8_t sampler; // -1: the texture's own sampling; else which of ours
};
// Only what the game draws: bilinear sampling (set every frame), every blend on pages, the one
// large picture with and without alpha, and the scenery with its own textures' sampling or the
// sprites' (when a rectangle was filled before it in the same frame).
constexpr WarmCase warmCases[] = {{0, BS_OVER, 1},   {0, BS_OPAQUE, 1}, {0, BS_SUBTRACT, 1}, {1, BS_OVER, 1},
                                  {1, BS_OPAQUE, 1}, {0, -1, -1},       {0, -1, 1}};
constexpr int WARM_CASES = int(sizeof warmCases / sizeof warmCases[0]);
unsigned warmPending = 0; // a bit for each case not yet drawn into the current target

// A quad two pixels large at the screen's top-left, in `blend`, over the bound texture and sampler,
// inside the scissor box (x, y, w, h) of the target.
void warmQuad(uint8_t blend, int x, int y, int w, int h) {
    const Vertex quad[4] = {{0, 0, 0, 0, 0, 0, 0, 0},
                            {2, 0, 1, 0, 0, 0, 0, 0},
                            {2, 2, 1, 1, 0, 0, 0, 0},
                            {0, 2, 0, 1, 0, 0, 0, 0}};
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glUseProgram(quadProgram);
    glBindVertexArray(quadVao);
    applyBlend(blend);
    glScissor(x, y, w, h);
    glDrawElementsBaseVertex(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, 0);
    glBindVertexArray(0);
}

void warmStep(const WarmCase &c) {
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char texels[6 * 6 * 4] = {};
    const int side = c.shape ? 6 : 4;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    if (c.sampler >= 0)
        glBindSampler(0, samplers[c.sampler]);
    if (c.blend < 0)
        warmModelPaths();
    else
        warmQuad(uint8_t(c.blend), 0, 0, SCREEN_W, SCREEN_H);
    glBindSampler(0, 0);
    glDeleteTextures(1, &texture);
}

} // namespace

void restartWarmUp() { warmPending = (1u << WARM_CASES) - 1; }

void warmSceneryNow() {
    int ox, oy;
    bindTarget(-1, &ox, &oy);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < WARM_CASES; ++i)
        if (warmCases[i].blend < 0 && warmCases[i].sampler < 0 && (warmPending >> i & 1)) {
            warmStep(warmCases[i]);
            warmPending &= ~(1u << i);
        }
    glDisable(GL_SCISSOR_TEST);
}

void warmTarget(GLuint fbo) {
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char texels[4 * 4 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindSampler(0, samplers[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The quad's two pixels at the bottom-left of the target, as the canvas's own draws are set up.
    glViewport(0, 2 - SCREEN_H, SCREEN_W, SCREEN_H);
    glEnable(GL_SCISSOR_TEST);
    for (uint8_t blend : {BS_OPAQUE, BS_OVER})
        warmQuad(blend, 0, 0, 2, 2);
    glBindSampler(0, 0);
    glDeleteTextures(1, &texture);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
}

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
    if (pages[im.page].pool != POOL_CANVAS) // a canvas has no white block
        lastPage = im.page;
    emitQuad(im.page, xy, uv, 0xFFFFFF);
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
    // The middle of the white block.
    const float u = 2.0f / pages[page].w, v = 2.0f / pages[page].h;
    const float uv[8] = {u, v, u, v, u, v, u, v};
    emitQuad(page, xy, uv, colour);
}

namespace {

// A recorded frame as it is played into GL: by flushFrame, and again by a benchmark that times the
// driver alone on the same draws.
struct Recorded {
    const Vertex *vertices;
    int quads;
    const Segment *segments;
    int segmentCount;
    const ModelDrawState *models;
};

void play(const Recorded &r, bool warm) {
    int ox = 0, oy = 0, playTarget = -1;
    bindTarget(-1, &ox, &oy);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    if (warm && warmPending && r.segmentCount > 0 && r.segments[0].kind == SEG_CLEAR) {
        const int next = __builtin_ctz(warmPending);
        warmStep(warmCases[next]);
        warmPending &= ~(1u << next);
    }
    if (r.quads > 0) {
        const double start = threadCpuMs();
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(r.quads) * 4 * sizeof(Vertex), r.vertices, GL_STREAM_DRAW);
        lastUploadMs = threadCpuMs() - start;
    }
    bool quadStateBound = false;
    int boundPage = -1, boundFilter = -1, boundBlend = -1;
    int16_t boundClip[4] = {-1, -1, -1, -1};
    for (int i = 0; i < r.segmentCount; ++i) {
        const Segment &s = r.segments[i];
        if (s.kind == SEG_CLEAR) {
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClearDepth(1.0);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
            continue;
        }
        if (s.kind == SEG_TARGET) {
            playTarget = s.modelDraw;
            bindTarget(playTarget, &ox, &oy);
            boundClip[0] = -1; // the scissor box moves with the target
            continue;
        }
        if (std::memcmp(boundClip, s.clip, sizeof boundClip) != 0) {
            applyClip(s.clip, ox, oy);
            std::memcpy(boundClip, s.clip, sizeof boundClip);
        }
        if (s.kind == SEG_MODEL) {
            playModelDraw(r.models[s.modelDraw]);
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
            glDrawElementsBaseVertex(GL_TRIANGLES, n * 6, GL_UNSIGNED_INT, nullptr, (s.first + done) * 4);
            ++drawCallsThisFrame;
            if (s.count > FLUSH_SLICE)
                glFlush();
        }
    }
    glBindSampler(0, 0);
    if (playTarget >= 0)
        bindTarget(-1, &ox, &oy);
}

// For the benchmark: a copy of the last batch played, to play again with nothing of ours around it.
bool keepBatches = false;
std::vector<Vertex> keptVertices;
std::vector<Segment> keptSegments;
std::vector<ModelDrawState> keptModels;

} // namespace

void flushFrame() {
    if (!glReady) {
        dropSegments(false);
        return;
    }
    uploadDirtyPages();
    if (keepBatches && segmentCount > 0) {
        keptVertices.assign(vertices, vertices + quadCount * 4);
        keptSegments.assign(segments, segments + segmentCount);
        keptModels.assign(modelDraws, modelDraws + modelDrawCount);
    }
    play({vertices, quadCount, segments, segmentCount, modelDraws}, true);
    dropSegments(true);
}

int endFrameStatistics() {
    drawCallsLastFrame = drawCallsThisFrame;
    drawCallsThisFrame = 0;
    return drawCallsLastFrame;
}

void recordModelDraw(int model) {
    if (modelDrawCount == MAX_MODEL_DRAWS)
        flushFrame();
    if (!captureModelDraw(model, &modelDraws[modelDrawCount]))
        return;
    Segment &s = segmentFor(SEG_MODEL, -1, BS_OVER);
    s.modelDraw = modelDrawCount++;
}

void recordClear() { appendSegment(SEG_CLEAR); }

void recordTarget(int canvas) {
    if (canvas == recordingTarget)
        return;
    Segment &s = appendSegment(SEG_TARGET); // a flush first carries the old target on
    s.modelDraw = canvas;
    recordingTarget = canvas;
}

void discardFrame() { dropSegments(false); }

} // namespace sdlkit

using namespace sdlkit;

int sdlDrawCallsLastFrame() { return drawCallsLastFrame; }

double sdlUploadMsLastFlush() { return lastUploadMs; }

void sdlFlushDraws() { flushFrame(); }

void sdlKeepBatches(int on) { keepBatches = on != 0; }

void sdlPlayKeptBatch() {
    if (!glReady || keptSegments.empty())
        return;
    play({keptVertices.data(), int(keptVertices.size() / 4), keptSegments.data(), int(keptSegments.size()),
          keptModels.data()},
         false);
}

// A fast replay shows one pass in four; the others' drawing is dropped unplayed.
void skipFrame() { discardFrame(); }
