// Atlas pages: the RGBA pages (premultiplied alpha) that pictures and glyphs are packed into, with
// a block of white texels at each page's corner so lines, rectangles and text can share a batch
// with the sprites. Each page keeps a skyline, the lowest free row across its width, and a new
// picture goes where its bottom edge ends highest (bottom-left first fit): the game's pictures,
// from 8-pixel bullets to 640 x 480 screens, fill its pages to about three quarters where rows of
// shelves filled them to under half, and every texel of a page is resident in a software GL.
//
// A page's pixels live only in its texture: a picture or a glyph goes straight there as it is added
// (kept on our side only while there is no GL context yet, until the first upload). A picture too
// large for a standard page gets a page of exactly its own size.
#include <cstdlib>
#include <cstring>

#include "platform/sdl/draw_internal.h"

namespace sdlkit {

Page pages[MAX_PAGES];

namespace {

constexpr int PICTURE_PAGE_W = 2048, PICTURE_PAGE_H = 1024; // finer than 2048 x 2048: less empty at the end
constexpr int GLYPH_PAGE_SIZE = 1024;
constexpr int WHITE_BLOCK = 4; // white texels at the page corner for solid quads
constexpr int GAP = 1;         // transparent texels between neighbours
constexpr int MAX_PAGE_SIDE = 8192;

void resetSkyline(Page &p) {
    // The white block in the corner stands on the page from the start.
    p.skyline[0] = {0, int16_t(WHITE_BLOCK + GAP), int16_t(WHITE_BLOCK + GAP)};
    p.skyline[1] = {int16_t(WHITE_BLOCK + GAP), 0, int16_t(p.w - WHITE_BLOCK - GAP)};
    p.steps = 2;
    p.live = 0;
}

void clearPixels(Page &p) {
    std::memset(p.pixels, 0, size_t(p.w) * p.h * 4);
    for (int y = 0; y < WHITE_BLOCK; ++y)
        std::memset(p.pixels + size_t(y) * p.w * 4, 255, WHITE_BLOCK * 4);
    p.dirtyY0 = 0;
    p.dirtyY1 = p.h;
}

// A texture for the page with the white block in its corner. The rest is left as the driver gives
// it: a picture brings the transparent texels that part it from its neighbours, and no other texel
// is ever sampled (nor, where the driver allocates lazily, made resident).
void makeTexture(Page &p) {
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (p.pixels)
        return; // the page's own pixels follow
    unsigned char white[WHITE_BLOCK * WHITE_BLOCK * 4];
    std::memset(white, 255, sizeof white);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WHITE_BLOCK, WHITE_BLOCK, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

int newPage(int pool, int w, int h) {
    for (int i = 0; i < MAX_PAGES; ++i) {
        if (pages[i].used)
            continue;
        Page &p = pages[i];
        p = Page{};
        p.used = true;
        p.pool = pool;
        p.w = w;
        p.h = h;
        resetSkyline(p);
        if (!glReady) {
            p.pixels = static_cast<unsigned char *>(std::malloc(size_t(w) * h * 4));
            if (!p.pixels) {
                p.used = false;
                return -1;
            }
            clearPixels(p);
        } else {
            makeTexture(p);
        }
        return i;
    }
    return -1;
}

void markDirty(Page &p, int y0, int y1) {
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

// Each picture keeps GAP transparent texels to its right and below it.
bool placeOnPage(Page &p, int w, int h, int *x, int *y) {
    const int needW = w + GAP, needH = h + GAP;
    int best = -1, bestTop = 0, bestBottom = 0, bestStepW = 0;
    for (int i = 0; i < p.steps && p.skyline[i].x + needW <= p.w; ++i) {
        int top = 0;
        for (int j = i, left = needW; left > 0; left -= p.skyline[j].w, ++j)
            top = p.skyline[j].y > top ? p.skyline[j].y : top;
        const int bottom = top + needH;
        if (bottom > p.h)
            continue;
        if (best < 0 || bottom < bestBottom || (bottom == bestBottom && p.skyline[i].w < bestStepW)) {
            best = i;
            bestTop = top;
            bestBottom = bottom;
            bestStepW = p.skyline[i].w;
        }
    }
    if (best < 0 || p.steps == MAX_SKYLINE)
        return false;
    // The new step over the picture, then the steps it covers cut back or dropped.
    SkylineStep *s = p.skyline;
    *x = s[best].x;
    *y = bestTop;
    for (int k = p.steps; k > best; --k)
        s[k] = s[k - 1];
    ++p.steps;
    s[best] = {int16_t(*x), int16_t(bestBottom), int16_t(needW)};
    for (int j = best + 1; j < p.steps;) {
        const int end = s[j - 1].x + s[j - 1].w;
        if (s[j].x >= end)
            break;
        const int cut = end - s[j].x;
        if (s[j].w > cut) {
            s[j].x = int16_t(s[j].x + cut);
            s[j].w = int16_t(s[j].w - cut);
            break;
        }
        for (int k = j; k + 1 < p.steps; ++k)
            s[k] = s[k + 1];
        --p.steps;
    }
    // Neighbours at the same height become one step.
    for (int j = 0; j + 1 < p.steps;) {
        if (s[j].y != s[j + 1].y) {
            ++j;
            continue;
        }
        s[j].w = int16_t(s[j].w + s[j + 1].w);
        for (int k = j + 1; k + 1 < p.steps; ++k)
            s[k] = s[k + 1];
        --p.steps;
    }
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
    int pw = pool == POOL_GLYPHS ? GLYPH_PAGE_SIZE : PICTURE_PAGE_W;
    int ph = pool == POOL_GLYPHS ? GLYPH_PAGE_SIZE : PICTURE_PAGE_H;
    if (pool == POOL_GLYPHS) {
        for (int i = 0; i < MAX_PAGES; ++i)
            if (pages[i].used && pages[i].pool == POOL_GLYPHS)
                return false; // one glyph page
    }
    if (w + WHITE_BLOCK + 2 * GAP > pw || h + 2 * GAP > ph) {
        // Its own page, beside the white block.
        pw = WHITE_BLOCK + GAP + w + GAP;
        ph = (h > WHITE_BLOCK ? h : WHITE_BLOCK) + GAP;
    }
    if (pw > MAX_PAGE_SIDE || ph > MAX_PAGE_SIDE)
        return false;
    int i = newPage(pool, pw, ph);
    if (i < 0 || !placeOnPage(pages[i], w, h, x, y))
        return false;
    *page = i;
    return true;
}

int atlasWidth(int page) { return pages[page].w; }
int atlasHeight(int page) { return pages[page].h; }

void atlasPut(int page, int x, int y, int w, int h, const uint8_t *rgba) {
    Page &p = pages[page];
    if (p.pixels) {
        for (int row = 0; row < h; ++row)
            std::memcpy(p.pixels + (size_t(y + row) * p.w + x) * 4, rgba + size_t(row) * w * 4,
                        size_t(w) * 4);
        markDirty(p, y, y + h);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void atlasReleasePool(int pool) {
    for (int i = 0; i < MAX_PAGES; ++i)
        if (pages[i].used && pages[i].pool == pool)
            atlasReleasePage(i, true);
}

void atlasReleasePage(int page, bool all) {
    Page &p = pages[page];
    if (!all && --p.live > 0)
        return;
    // Nothing left on the page: its space can be reused.
    resetSkyline(p);
    if (p.pixels) {
        clearPixels(p);
    } else if (p.texture) {
        glDeleteTextures(1, &p.texture);
        p.texture = 0;
        makeTexture(p);
    }
}

void uploadDirtyPages() {
    for (int i = 0; i < MAX_PAGES; ++i) {
        Page &p = pages[i];
        if (!p.used || !p.pixels)
            continue;
        if (!p.texture) {
            makeTexture(p);
            p.dirtyY0 = 0;
            p.dirtyY1 = p.h;
        }
        if (p.dirtyY0 < p.dirtyY1) {
            glBindTexture(GL_TEXTURE_2D, p.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.dirtyY0, p.w, p.dirtyY1 - p.dirtyY0, GL_RGBA,
                            GL_UNSIGNED_BYTE, p.pixels + size_t(p.dirtyY0) * p.w * 4);
            p.dirtyY0 = p.dirtyY1 = 0;
        }
        std::free(p.pixels); // from now on what goes on the page goes straight to its texture
        p.pixels = nullptr;
    }
}

void atlasKeepPixels() {
    for (Page &p : pages) {
        if (!p.used || p.pixels || !p.texture || p.pool == POOL_CANVAS)
            continue;
        p.pixels = static_cast<unsigned char *>(std::malloc(size_t(p.w) * p.h * 4));
        if (!p.pixels)
            continue;
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels);
        p.dirtyY0 = 0;
        p.dirtyY1 = p.h;
    }
}

} // namespace sdlkit

void sdlAtlasUse(int *pageCount, double *cpuMb, double *textureMb) {
    using namespace sdlkit;
    int n = 0;
    double cpu = 0, tex = 0;
    for (const Page &p : pages) {
        if (!p.used)
            continue;
        ++n;
        const double mb = double(p.w) * p.h * 4 / (1024.0 * 1024.0);
        cpu += p.pixels ? mb : 0;
        tex += p.texture ? mb : 0;
    }
    *pageCount = n;
    *cpuMb = cpu;
    *textureMb = tex;
}
