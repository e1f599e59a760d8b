// Drawing helpers shared by every picture of the generator: canvases, colours, a fixed random
// sequence, soft discs and lettering. Everything here is deterministic so two runs give the same bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

struct Rgb {
    double r, g, b;
};

Rgb rgb255(int r, int g, int b);
Rgb hsv(double hDegrees, double s, double v);
Rgb mix(Rgb a, Rgb b, double t);
Rgb scaled(Rgb c, double k); // darker (k < 1) or brighter, clamped
void setColour(cairo_t *cr, Rgb c, double alpha = 1.0);

// xorshift32: our pictures need the same "random" stars on every run and every machine.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next();
    double uniform(double lo, double hi);
    int below(int n);
};

struct Canvas {
    int w = 0, h = 0;
    cairo_surface_t *surface = nullptr;
    cairo_t *cr = nullptr;
};
Canvas newCanvas(int w, int h); // fully transparent
void freeCanvas(Canvas &c);

// Where pictures go: DIR/media/NAME. Failures are counted so main can report them.
void setMediaDir(const std::string &dir);
const std::string &mediaDir();
bool savePicture(Canvas &c, const std::string &name); // writes the PNG and frees the canvas
int pictureFailures();

// A strip of `frames` cells (columns x rows) of w x h; draw(cr, i) paints cell i with its origin at
// the cell's top-left corner and clipped to it.
bool saveStrip(const std::string &name, int frames, int cols, int rows, int w, int h,
               const std::function<void(cairo_t *, int)> &draw);
bool saveSingle(const std::string &name, int w, int h, const std::function<void(cairo_t *)> &draw);

// A radial glow: colour at full alpha in the middle fading to nothing at radius.
void glow(cairo_t *cr, double cx, double cy, double radius, Rgb c, double alpha = 1.0);
// A disc filled with a radial gradient from `inner` at the centre to `outer` at its edge.
void shadedDisc(cairo_t *cr, double cx, double cy, double radius, Rgb inner, Rgb outer, double alpha = 1.0);
void starPath(cairo_t *cr, double cx, double cy, double outerR, double innerR, int points, double turn);
void roundedRect(cairo_t *cr, double x, double y, double w, double h, double r);
// A field of small stars of random brightness.
void starField(cairo_t *cr, Rng &rng, double x, double y, double w, double h, int count, double maxSize);

// Lettering through pango. `font` is a pango description such as "Ume Mincho Bold"; px is the
// pixel height. align: 0 left (x is the left edge), 1 centre, 2 right. y is the top of the text.
// An outline wider than 0 is stroked under the fill.
struct TextStyle {
    std::string font = "IPAMincho";
    double px = 20;
    Rgb fill{1, 1, 1};
    Rgb outline{0, 0, 0};
    double outlineWidth = 0;
    int align = 0;
    double alpha = 1.0;
};
void drawText(cairo_t *cr, const std::string &text, double x, double y, const TextStyle &style);
// Size of the text's ink box in pixels.
void textSize(cairo_t *cr, const std::string &text, const TextStyle &style, double *w, double *h);
