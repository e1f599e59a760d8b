// Text: faces found by name through fontconfig, glyphs rendered by FreeType once and kept in an
// atlas page, then drawn as quads in the same batch machinery as the pictures.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace sdlkit {
namespace {

constexpr const char *DEFAULT_FACE = "梅明朝S3";
constexpr int MAX_FACES = 8;

struct Face {
    char name[128];
    FT_Face face; // null when nothing at all could be found
    int pixelSize;
};

FT_Library library = nullptr;
bool fontconfigReady = false;
Face faces[MAX_FACES];
int faceCount = 0;
char currentName[128] = "";
int currentFace = -1;

int fontSize = 16;
int fontThickness = 6;
int fontStyle = 0; // bit 0 edge, bit 1 anti-aliased

struct Glyph {
    uint64_t key; // 0 marks a free slot
    int16_t page, ax, ay, w, h, left, top, advance;
};
constexpr int GLYPH_SLOTS = 8192; // a power of two
constexpr int MAX_GLYPH = 256;    // pixels a side; larger glyphs are not drawn
Glyph glyphs[GLYPH_SLOTS];
int glyphCount = 0;

bool matchFile(FcPattern *pattern, char *file, size_t size, int *index, char *family, size_t familySize) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    if (!match)
        return false;
    FcChar8 *path = nullptr;
    FcChar8 *fam = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (ok) {
        std::snprintf(file, size, "%s", reinterpret_cast<const char *>(path));
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
        family[0] = 0;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
            size_t used = std::strlen(family);
            std::snprintf(family + used, familySize - used, "%s%s", i ? "," : "",
                          reinterpret_cast<const char *>(fam));
        }
    }
    FcPatternDestroy(match);
    return ok;
}

// The named face; when it is not installed, a face that covers Japanese; then any face.
FT_Face openFace(const char *name) {
    if (!library && FT_Init_FreeType(&library) != 0)
        return nullptr;
    if (!fontconfigReady)
        fontconfigReady = FcInit();
    if (!fontconfigReady)
        return nullptr;
    char file[1024], family[512];
    int index = 0;
    FcPattern *p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name));
    FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    bool found = matchFile(p, file, sizeof file, &index, family, sizeof family);
    FcPatternDestroy(p);
    if (found && !std::strstr(family, name))
        std::fprintf(stderr, "veskaria: font \"%s\" not installed; using %s\n", name, family);
    FT_Face face = nullptr;
    if (found && FT_New_Face(library, file, index, &face) == 0)
        return face;
    std::fprintf(stderr, "veskaria: no font for \"%s\"; text will not be drawn\n", name);
    return nullptr;
}

// The face of that name among those opened, opening it when it is new.
Face *faceNamed(const char *name) {
    for (int i = 0; i < faceCount; ++i)
        if (std::strcmp(faces[i].name, name) == 0)
            return &faces[i];
    int slot = faceCount < MAX_FACES ? faceCount++ : MAX_FACES - 1;
    if (slot == MAX_FACES - 1 && faces[slot].face) {
        FT_Done_Face(faces[slot].face);
        glyphPoolReset();
    }
    Face &f = faces[slot];
    std::snprintf(f.name, sizeof f.name, "%s", name);
    f.face = openFace(name);
    f.pixelSize = 0;
    return &f;
}

// Opening a face when all slots are taken replaces the last one, which may be the current face.
void forgetReplacedCurrentFace() {
    if (currentFace >= 0 && std::strcmp(faces[currentFace].name, currentName[0] ? currentName : DEFAULT_FACE))
        currentFace = -1;
}

Face *faceForDrawing() {
    if (currentFace >= 0)
        return &faces[currentFace];
    Face *f = faceNamed(currentName[0] ? currentName : DEFAULT_FACE);
    currentFace = int(f - faces);
    return f;
}

uint32_t nextCodepoint(const unsigned char *&s) {
    uint32_t c = *s++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra)
        c &= 0x3F >> extra;
    for (int i = 0; i < extra; ++i) {
        if ((*s & 0xC0) != 0x80)
            return 0xFFFD; // cut short: stop at the broken byte
        c = (c << 6) | (*s++ & 0x3F);
    }
    return c;
}

Glyph *findGlyph(uint64_t key) {
    uint32_t h = uint32_t((key * 0x9E3779B97F4A7C15ull) >> 40) & (GLYPH_SLOTS - 1);
    while (glyphs[h].key != 0) {
        if (glyphs[h].key == key)
            return &glyphs[h];
        h = (h + 1) & (GLYPH_SLOTS - 1);
    }
    return &glyphs[h]; // the free slot where it belongs
}

void clearGlyphs() {
    std::memset(glyphs, 0, sizeof glyphs);
    glyphCount = 0;
}

// Renders one glyph's coverage; `edge` grows it by a pixel all round for the dark rim.
bool renderGlyph(FT_Face face, uint32_t cp, bool aa, bool edge, Glyph &g) {
    if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | (aa ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO)) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (fontThickness > 6 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, (fontThickness - 6) * fontSize);
    if (FT_Render_Glyph(slot, aa ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return false;
    const FT_Bitmap &bm = slot->bitmap;
    int grow = edge ? 1 : 0;
    int w = int(bm.width) + 2 * grow, h = int(bm.rows) + 2 * grow;
    g.advance = int16_t((slot->advance.x + 32) >> 6);
    g.left = int16_t(slot->bitmap_left - grow);
    g.top = int16_t(slot->bitmap_top + grow);
    g.w = int16_t(w);
    g.h = int16_t(h);
    g.page = -1;
    if (bm.width == 0 || bm.rows == 0)
        return true;
    // The glyph with transparent texels to its right, below and above (as a picture has them).
    static unsigned char cell[(MAX_GLYPH + 1) * (MAX_GLYPH + 2) * 4];
    if (w > MAX_GLYPH || h > MAX_GLYPH)
        return false;
    int page, ax, ay;
    if (!atlasAlloc(POOL_GLYPHS, w, h, &page, &ax, &ay)) {
        // The glyph page is full: draw what uses it, then start the cache afresh.
        flushFrame();
        atlasReleasePool(POOL_GLYPHS);
        clearGlyphs();
        if (!atlasAlloc(POOL_GLYPHS, w, h, &page, &ax, &ay))
            return false;
    }
    g.page = int16_t(page);
    g.ax = int16_t(ax);
    g.ay = int16_t(ay);
    const int stride = w + 1, above = ay > 0 ? 1 : 0;
    std::memset(cell, 0, size_t(stride) * (above + h + 1) * 4);
    auto coverage = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= int(bm.width) || y >= int(bm.rows))
            return 0;
        const unsigned char *row = bm.buffer + y * bm.pitch;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
            return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        return row[x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int c = 0;
            if (!edge) {
                c = coverage(x, y);
            } else {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int v = coverage(x - 1 + dx, y - 1 + dy);
                        if (v > c)
                            c = v;
                    }
            }
            unsigned char *d = cell + (size_t(above + y) * stride + x) * 4;
            d[0] = d[1] = d[2] = d[3] = (unsigned char)c;
        }
    atlasPut(page, ax, ay - above, stride, above + h + 1, cell);
    return true;
}

const Glyph *glyphFor(Face &f, int faceIndex, uint32_t cp, bool aa, bool edge) {
    uint64_t key = (uint64_t(cp) << 32) | (uint64_t(fontSize & 0x3FF) << 16) |
                   (uint64_t(fontThickness & 15) << 12) | (uint64_t(faceIndex & 7) << 8) | (aa ? 2u : 0u) |
                   (edge ? 4u : 0u) | 1u;
    Glyph *g = findGlyph(key);
    if (g->key == key)
        return g;
    if (glyphCount > GLYPH_SLOTS * 3 / 4) {
        flushFrame();
        atlasReleasePool(POOL_GLYPHS);
        clearGlyphs();
        g = findGlyph(key);
    }
    if (f.pixelSize != fontSize) {
        FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(fontSize));
        f.pixelSize = fontSize;
    }
    Glyph made{};
    if (!renderGlyph(f.face, cp, aa, edge, made))
        return nullptr;
    g = findGlyph(key); // the cache may have been emptied while rendering
    *g = made;
    g->key = key;
    ++glyphCount;
    return g;
}

void drawRun(int x, int y, const char *text, unsigned colour, bool edge, bool aa) {
    Face *f = faceForDrawing();
    if (!f || !f->face)
        return;
    if (f->pixelSize != fontSize) {
        FT_Set_Pixel_Sizes(f->face, 0, FT_UInt(fontSize));
        f->pixelSize = fontSize;
    }
    int baseline = y + int((f->face->size->metrics.ascender + 32) >> 6);
    int penX = x;
    Face *fallback = std::strcmp(f->name, DEFAULT_FACE) == 0 ? f : nullptr;
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
    while (*s) {
        uint32_t cp = nextCodepoint(s);
        if (cp == '\n' || cp == '\r')
            continue;
        // A face chosen for its Latin letters takes what it lacks (a tab, a Japanese sign) from the default.
        Face *from = f;
        if (f != fallback && FT_Get_Char_Index(f->face, cp) == 0) {
            if (!fallback) {
                fallback = faceNamed(DEFAULT_FACE);
                forgetReplacedCurrentFace();
            }
            if (fallback->face)
                from = fallback;
        }
        const Glyph *g = glyphFor(*from, int(from - faces), cp, aa, edge);
        if (!g)
            continue;
        if (g->page >= 0) {
            float pw = float(atlasWidth(g->page)), ph = float(atlasHeight(g->page));
            float x0 = float(penX + g->left), y0 = float(baseline - g->top);
            float x1 = x0 + g->w, y1 = y0 + g->h;
            float u0 = g->ax / pw, v0 = g->ay / ph, u1 = (g->ax + g->w) / pw, v1 = (g->ay + g->h) / ph;
            const float xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
            const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
            pushQuad(g->page, xy, uv, colour);
        }
        penX += g->advance;
    }
}

// Text drawn outside the game's frames (the start-up question): the named face (null: the current
// one) at `size` pixels, and the default face for what a face chosen for its Latin letters lacks.
struct OwnFaces {
    FT_Face face, fallback;
    FT_Face with(uint32_t cp) const { return fallback && FT_Get_Char_Index(face, cp) == 0 ? fallback : face; }
};

OwnFaces ownFaces(const char *name, int size) {
    Face *f = faceNamed(name ? name : currentName[0] ? currentName : DEFAULT_FACE);
    Face *fallback = faceNamed(DEFAULT_FACE);
    forgetReplacedCurrentFace();
    for (Face *face : {fallback, f})
        if (face->face) {
            FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(size));
            face->pixelSize = 0; // the next glyph for the game sets its own size again
        }
    return {f->face, fallback->face};
}

} // namespace

bool rasteriseText(const char *text, int size, uint32_t *pixels, int w, int h, int x, int y, unsigned rgb,
                   const char *faceName) {
    const OwnFaces own = ownFaces(faceName, size);
    if (!own.face)
        return false;
    const int baseline = y + int((own.face->size->metrics.ascender + 32) >> 6);
    int penX = x;
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
    while (*s) {
        const uint32_t cp = nextCodepoint(s);
        const FT_Face face = own.with(cp);
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap &bm = g->bitmap;
        for (int row = 0; row < int(bm.rows); ++row)
            for (int col = 0; col < int(bm.width); ++col) {
                int px = penX + g->bitmap_left + col, py = baseline - g->bitmap_top + row;
                if (px < 0 || py < 0 || px >= w || py >= h || bm.pixel_mode != FT_PIXEL_MODE_GRAY)
                    continue;
                unsigned a = bm.buffer[row * bm.pitch + col];
                uint32_t &d = pixels[size_t(py) * w + px];
                uint32_t out = 0xFF000000u;
                for (int shift = 0; shift <= 16; shift += 8) {
                    unsigned bg = (d >> shift) & 255, fg = (rgb >> shift) & 255;
                    out |= ((fg * a + bg * (255 - a) + 127) / 255) << shift;
                }
                d = out;
            }
        penX += int((g->advance.x + 32) >> 6);
    }
    return true;
}

int textWidth(const char *text, int size, const char *faceName) {
    const OwnFaces own = ownFaces(faceName, size);
    if (!own.face)
        return 0;
    int width = 0;
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
    while (*s) {
        const uint32_t cp = nextCodepoint(s);
        const FT_Face face = own.with(cp);
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0)
            width += int((face->glyph->advance.x + 32) >> 6);
    }
    return width;
}

void glyphPoolReset() {
    atlasReleasePool(POOL_GLYPHS);
    clearGlyphs();
}

void initText() {}

void releaseText() {
    clearGlyphs();
    for (int i = 0; i < faceCount; ++i)
        if (faces[i].face)
            FT_Done_Face(faces[i].face);
    faceCount = 0;
    currentFace = -1;
    if (library)
        FT_Done_FreeType(library);
    library = nullptr;
}

} // namespace sdlkit

using namespace sdlkit;

void setFontSize(int pixels) { fontSize = pixels < 1 ? 1 : (pixels > 512 ? 512 : pixels); }
void setFontThickness(int thickness) { fontThickness = thickness < 0 ? 0 : (thickness > 9 ? 9 : thickness); }
void setFontStyle(int renderType) { fontStyle = renderType; }

void setFontFace(const char *face, int) {
    std::snprintf(currentName, sizeof currentName, "%s", face ? face : "");
    currentFace = -1;
    // Found, opened and made to render a glyph into the cache now, as the game sets its font up: the
    // first glyph of a face runs the font's own programs, and the first of all makes the glyph page;
    // together tens of milliseconds, too long for a frame.
    Face *f = faceForDrawing();
    if (f && f->face)
        glyphFor(*f, int(f - faces), '0', fontStyle & 2, fontStyle & 1);
}

void drawText(int x, int y, const char *text, unsigned colour, unsigned edgeColour) {
    if (!text || !*text)
        return;
    bool aa = fontStyle & 2, edge = fontStyle & 1;
    // All the rims first, so no rim covers the letter before it.
    if (edge)
        drawRun(x, y, text, edgeColour, true, aa);
    drawRun(x, y, text, colour, false, aa);
}

void drawTextFormatted(int x, int y, unsigned colour, const char *format, ...) {
    static char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    drawText(x, y, buffer, colour, 0);
}

int sdlTextWidth(const char *text, int size, const char *face) { return sdlkit::textWidth(text, size, face); }
