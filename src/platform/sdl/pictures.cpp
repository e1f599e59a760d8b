// The picture store: every picture the game loads is trimmed to its visible pixels (plus a
// one-pixel transparent rim so bilinear sampling fades out as the untrimmed picture would),
// premultiplied and packed into an atlas page. A handle names the trimmed part and where it sits
// in the frame as loaded, so drawing it still places the whole frame.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/assetpath.h"
#include "platform/sdl/draw_internal.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace sdlkit {

Image images[MAX_IMAGES];

namespace {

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
        const int pageW = atlasWidth(page), pageH = atlasHeight(page);
        std::vector<unsigned char> trimmed(size_t(tw) * th * 4);
        for (int y = 0; y < th; ++y) {
            int sy = fy + minY + y;
            unsigned char *d = trimmed.data() + size_t(y) * tw * 4;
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
        atlasPut(page, ax, ay, tw, th, trimmed.data());
        pages[page].live++;
        im.page = page;
        im.ox = minX;
        im.oy = minY;
        im.tw = tw;
        im.th = th;
        im.u0 = float(ax) / pageW;
        im.v0 = float(ay) / pageH;
        im.u1 = float(ax + tw) / pageW;
        im.v1 = float(ay + th) / pageH;
    }
    im.used = true;
    return slot + 1;
}

} // namespace

} // namespace sdlkit

using namespace sdlkit;

int sdlImageDrawnPixels(int handle) {
    const Image *im = imageOf(handle);
    return im && im->page >= 0 ? im->tw * im->th : 0;
}

// ---------------------------------------------------------------- kit operations
int loadImage(const char *name) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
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

int loadImageStrip(const char *name, int count, int cols, int /*rows*/, int w, int h, int *handles) {
    char resolved[4096];
    const char *file = assetPath(name, resolved, sizeof resolved);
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
