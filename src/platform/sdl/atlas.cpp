// Atlas pages: the RGBA pages (premultiplied alpha) that pictures and glyphs are packed into,
// shelf by shelf, with a block of white texels at each page's corner so lines, rectangles and
// text can share a batch with the sprites. Each page keeps its pixels on the CPU side; whatever
// changed is uploaded to the page's texture in one go before the next batch is drawn.
#include <cstdlib>
#include <cstring>

#include "platform/sdl/draw_internal.h"

namespace sdlkit {

Page pages[MAX_PAGES];

namespace {

constexpr int PICTURE_PAGE_SIZE = 2048;
constexpr int GLYPH_PAGE_SIZE = 1024;
constexpr int WHITE_BLOCK = 4; // white texels at the page corner for solid quads
constexpr int GAP = 1;         // transparent texels between neighbours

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

} // namespace sdlkit
