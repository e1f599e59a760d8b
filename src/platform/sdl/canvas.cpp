// Canvases: parts of the screen kept in textures of their own, so what changes seldom (the status
// strip) is drawn once and then shown as one picture. A canvas is a picture on a page of its own
// whose texture is a framebuffer's colour; the batch switches its target to it (batch.cpp).
#include <cstdio>

#include "platform/sdl/draw_internal.h"

namespace sdlkit {

Canvas canvases[MAX_CANVASES];

namespace {

void makeCanvasObjects(Canvas &c) {
    Page &p = pages[c.page];
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.w, c.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &c.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::fprintf(stderr, "veskaria: a canvas's framebuffer is incomplete\n");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A new kind of target: a software GL builds its code for it on the first draw, done here.
    warmTarget(c.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget());
    c.holds = false;
}

} // namespace

int canvasOfImage(int handle) {
    const Image *im = imageOf(handle);
    if (!im || im->page < 0 || pages[im->page].pool != POOL_CANVAS)
        return -1;
    for (int i = 0; i < MAX_CANVASES; ++i)
        if (canvases[i].used && canvases[i].page == im->page)
            return i;
    return -1;
}

void makeCanvasesAgain() {
    for (Canvas &c : canvases)
        if (c.used)
            makeCanvasObjects(c);
}

void releaseCanvases() {
    for (Canvas &c : canvases) {
        if (!c.used)
            continue;
        glDeleteFramebuffers(1, &c.fbo);
        glDeleteTextures(1, &pages[c.page].texture);
        c.fbo = pages[c.page].texture = 0;
        c.holds = false;
    }
}

bool deleteCanvas(int page) {
    for (Canvas &c : canvases) {
        if (!c.used || c.page != page)
            continue;
        flushFrame();
        if (glReady) {
            glDeleteFramebuffers(1, &c.fbo);
            glDeleteTextures(1, &pages[page].texture);
        }
        pages[page] = Page{};
        c = Canvas{};
        return true;
    }
    return false;
}

} // namespace sdlkit

using namespace sdlkit;

int makeCanvas(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || w > SCREEN_W || h > SCREEN_H)
        return -1;
    int slot = -1, page = -1, image = -1;
    for (int i = 0; i < MAX_CANVASES && slot < 0; ++i)
        slot = canvases[i].used ? -1 : i;
    for (int i = 0; i < MAX_PAGES && page < 0; ++i)
        page = pages[i].used ? -1 : i;
    for (int i = 0; i < MAX_IMAGES && image < 0; ++i)
        image = images[i].used ? -1 : i;
    if (slot < 0 || page < 0 || image < 0) {
        std::fprintf(stderr, "veskaria: no room for another canvas\n");
        return -1;
    }
    pages[page] = Page{};
    pages[page].used = true;
    pages[page].pool = POOL_CANVAS;
    pages[page].w = w;
    pages[page].h = h;
    pages[page].live = 1;
    // GL keeps the texture's rows bottom-up, so the picture's top edge is the texture's v = 1.
    images[image] = Image{.used = true,
                          .page = page,
                          .w = w,
                          .h = h,
                          .ox = 0,
                          .oy = 0,
                          .tw = w,
                          .th = h,
                          .u0 = 0,
                          .v0 = 1,
                          .u1 = 1,
                          .v1 = 0};
    canvases[slot] =
        Canvas{.used = true, .page = page, .x = x, .y = y, .w = w, .h = h, .fbo = 0, .holds = false};
    if (glReady)
        makeCanvasObjects(canvases[slot]);
    return image + 1;
}

int canvasHolds(int canvas) {
    const int i = canvasOfImage(canvas);
    return i >= 0 && canvases[i].holds ? 1 : 0;
}
