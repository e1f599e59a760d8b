/*
 * Sets up cairo canvases, hands them to drawing callbacks and writes the results as PNG files,
 * with colour arithmetic, a repeatable number sequence, gradient discs, path builders and pango
 * lettering for those callbacks to use. A picture goes from a new transparent surface through its
 * callback to a save step that also frees it. The target folder and the failure count are shared
 * by all saves, so the folder has to be set before the first one. Path builders only add to the
 * current path; the caller strokes or fills it.
 */
#include "paint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
std::string mediaFolder = "media";
int failures = 0;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
} // namespace

Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

Rgb hsv(double h, double s, double v) {
    // The inner fmod keeps the sign of h, so 360 is added and the value reduced again to 0..360
    // before it is split into six sectors: -30 becomes 330, then 5.5, which lands in the default
    // case.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int i = static_cast<int>(h);
    // f is the position inside the sector, p the lowest channel, q the falling and t the rising
    // one. hsv(210, 0.5, 1) gives i = 3, f = 0.5, p = 0.5 and q = 0.75, so the colour is (0.5,
    // 0.75, 1).
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, double k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k)}; }

void setColour(cairo_t *cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Zero would map to itself for ever, which is why the constructor replaces a zero seed; from any
// other start the state never becomes zero.
uint32_t Rng::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The divisor is 2^32, one more than the largest value of next(), so the fraction stays below 1.
double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

// For n <= 0 nothing is drawn from the sequence, so the values that follow do not shift.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }

Canvas newCanvas(int w, int h) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    c.cr = cairo_create(c.surface);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(c.cr);
    // The operator belongs to the context and would otherwise stay on CLEAR, so everything drawn
    // later would erase instead of paint.
    cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
    return c;
}

void freeCanvas(Canvas &c) {
    if (c.cr)
        cairo_destroy(c.cr);
    if (c.surface)
        cairo_surface_destroy(c.surface);
    c.cr = nullptr;
    c.surface = nullptr;
}

// dir is joined with "/" and the file name as it stands, so it must name the media folder itself.
void setMediaDir(const std::string &dir) { mediaFolder = dir; }
const std::string &mediaDir() { return mediaFolder; }
int pictureFailures() { return failures; }

bool savePicture(Canvas &c, const std::string &name) {
    const std::string path = mediaFolder + "/" + name;
    cairo_surface_flush(c.surface);
    // A cairo context keeps its first error and ignores further drawing, so one check here covers
    // all the drawing calls made on it. The PNG is still written after such an error, but the
    // result is false.
    bool ok = cairo_status(c.cr) == CAIRO_STATUS_SUCCESS;
    if (!ok)
        std::fprintf(stderr, "veskaria-assetgen: drawing %s failed: %s\n", name.c_str(),
                     cairo_status_to_string(cairo_status(c.cr)));
    const cairo_status_t written = cairo_surface_write_to_png(c.surface, path.c_str());
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "veskaria-assetgen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(written));
        ok = false;
    }
    // The canvas is released on success and failure alike, so the caller must not draw on it
    // again. A picture that fails both in drawing and in writing adds one to the count, not two.
    freeCanvas(c);
    if (!ok)
        ++failures;
    return ok;
}

bool saveStrip(const std::string &name, int frames, int cols, int rows, int w, int h,
               const std::function<void(cairo_t *, int)> &draw) {
    Canvas c = newCanvas(cols * w, rows * h);
    for (int i = 0; i < frames; ++i) {
        // A clip can only shrink and translations add up, so each cell needs its own save and
        // restore; without them the second cell would be clipped to nothing.
        cairo_save(c.cr);
        // Cells fill row by row: with 4 columns of 32 x 32, cell 6 starts at (64, 32). cols must
        // not be 0.
        cairo_translate(c.cr, (i % cols) * w, (i / cols) * h);
        cairo_rectangle(c.cr, 0, 0, w, h);
        cairo_clip(c.cr);
        cairo_new_path(c.cr);
        draw(c.cr, i);
        cairo_restore(c.cr);
    }
    return savePicture(c, name);
}

bool saveSingle(const std::string &name, int w, int h, const std::function<void(cairo_t *)> &draw) {
    Canvas c = newCanvas(w, h);
    cairo_save(c.cr);
    draw(c.cr);
    cairo_restore(c.cr);
    return savePicture(c, name);
}

// The arc is added to whatever path is pending, so callers must have filled, stroked or cleared
// theirs first. The same holds for shadedDisc.
void glow(cairo_t *cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t *p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // A straight fade would still have 0.65 of the alpha here; 0.55 makes the light drop faster
    // near the middle and trail off softly.
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void shadedDisc(cairo_t *cr, double cx, double cy, double radius, Rgb inner, Rgb outer, double alpha) {
    cairo_pattern_t *p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, alpha);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void starPath(cairo_t *cr, double cx, double cy, double outerR, double innerR, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Angles run clockwise on screen because y points down, so -M_PI / 2 puts the first point
        // at the top. With 5 points the step is 36 degrees, and odd steps use innerR.
        const double a = turn - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2) ? innerR : outerR;
        if (i == 0)
            cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        else
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

// Cairo joins each arc to the previous one with a straight line, which makes the four sides. r
// should be at most half of the shorter side; at exactly half, the short ends become semicircles.
void roundedRect(cairo_t *cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Each star takes six values from the caller's generator, so a change of count shifts everything
// drawn from it afterwards.
void starField(cairo_t *cr, Rng &rng, double x, double y, double w, double h, int count, double maxSize) {
    for (int i = 0; i < count; ++i) {
        const double sx = x + rng.uniform(0, w), sy = y + rng.uniform(0, h);
        const double size = rng.uniform(0.4, maxSize);
        const double bright = rng.uniform(0.35, 1.0);
        const Rgb tint = mix(Rgb{1, 1, 1}, hsv(rng.uniform(180, 260), 0.5, 1), rng.uniform(0, 0.6));
        // Only the largest stars get a halo: with maxSize 2 the sizes run from 0.4 to 2 and the
        // limit is 1.6, about one star in four.
        if (size > maxSize * 0.8)
            glow(cr, sx, sy, size * 3, tint, bright * 0.35);
        setColour(cr, tint, bright);
        cairo_arc(cr, sx, sy, size * 0.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

namespace {
PangoLayout *makeLayout(cairo_t *cr, const std::string &text, const TextStyle &style) {
    PangoLayout *layout = pango_cairo_create_layout(cr);
    PangoFontDescription *desc = pango_font_description_from_string(style.font.c_str());
    // An absolute size does not depend on the screen resolution, and it replaces any size given in
    // the font string.
    pango_font_description_set_absolute_size(desc, style.px * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // Hinting depends on the screen settings of the machine; switch it off so the output is the same.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The layout has to be told that its context changed, or it could keep measurements made with
    // the earlier font options. The caller owns the returned layout and must unref it.
    pango_layout_context_changed(layout);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}
} // namespace

void textSize(cairo_t *cr, const std::string &text, const TextStyle &style, double *w, double *h) {
    PangoLayout *layout = makeLayout(cr, text, style);
    PangoRectangle ink, logical;
    // The logical rectangle covers line height and advance widths, not just the painted glyphs.
    // drawText aligns by the same rectangle, so measured and drawn positions agree.
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    *w = logical.width;
    *h = logical.height;
    g_object_unref(layout);
}

void drawText(cairo_t *cr, const std::string &text, double x, double y, const TextStyle &style) {
    PangoLayout *layout = makeLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // For a text 80 wide at x = 100, left is 100, 60 or 20 for align 0, 1 or 2; other values of
    // align count as left.
    double left = x;
    if (style.align == 1)
        left = x - logical.width / 2.0;
    if (style.align == 2)
        left = x - logical.width;
    cairo_save(cr);
    cairo_move_to(cr, left, y);
    if (style.outlineWidth > 0) {
        pango_cairo_layout_path(cr, layout);
        setColour(cr, style.outline, style.alpha);
        // A stroke is centred on the glyph edge and the fill painted later covers its inner half,
        // so the width is doubled to leave outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // Stroking consumed the path and with it the current point, which pango needs again to
        // place the fill exactly over the outline.
        cairo_move_to(cr, left, y);
    }
    setColour(cr, style.fill, style.alpha);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}
