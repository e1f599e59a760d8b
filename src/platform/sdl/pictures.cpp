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
    // The frame's part that lies inside the picture, and the visible pixels within it: each row is
    // searched from both ends, which for an opaque picture stops at once.
    const int inX0 = fx < 0 ? -fx : 0, inX1 = pw - fx < w ? pw - fx : w;
    const int inY0 = fy < 0 ? -fy : 0, inY1 = ph - fy < h ? ph - fy : h;
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = inY0; y < inY1; ++y) {
        const unsigned char *row = rgba + (size_t(fy + y) * pw + fx) * 4;
        int left = inX0;
        while (left < inX1 && row[left * 4 + 3] == 0)
            ++left;
        if (left == inX1)
            continue;
        int right = inX1 - 1;
        while (row[right * 4 + 3] == 0)
            --right;
        minX = left < minX ? left : minX;
        maxX = right > maxX ? right : maxX;
        minY = y < minY ? y : minY;
        maxY = y;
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
        // With transparent texels around it (the gap to its right and below, and the row above,
        // which is never another picture's): bilinear sampling at its edges reads nothing else, so
        // the rest of the page needs no clearing.
        const int stride = tw + 1, above = ay > 0 ? 1 : 0;
        std::vector<unsigned char> trimmed(size_t(stride) * (above + th + 1) * 4);
        for (int y = 0; y < th; ++y) {
            int sy = fy + minY + y;
            unsigned char *d = trimmed.data() + size_t(above + y) * stride * 4;
            if (sy < 0 || sy >= ph)
                continue; // the rim outside the picture stays transparent
            for (int x = 0; x < tw; ++x, d += 4) {
                int sx = fx + minX + x;
                if (sx < 0 || sx >= pw)
                    continue;
                const unsigned char *s = rgba + (size_t(sy) * pw + sx) * 4;
                const unsigned a = s[3];
                if (a == 255) {
                    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
                } else if (a != 0) {
                    d[0] = (unsigned char)((s[0] * a + 127) / 255);
                    d[1] = (unsigned char)((s[1] * a + 127) / 255);
                    d[2] = (unsigned char)((s[2] * a + 127) / 255);
                    d[3] = (unsigned char)a;
                }
            }
        }
        atlasPut(page, ax, ay - above, stride, above + th + 1, trimmed.data());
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
        if (im->page >= 0 && !deleteCanvas(im->page))
            atlasReleasePage(im->page);
        im->used = false;
        return;
    }
    deleteSoundHandle(handle);
}

int sdlPicturesInUse() {
    int n = 0;
    for (const Image &im : images)
        n += im.used;
    return n;
}
