// Title, menus, the status strip, banners and the full-screen pictures. The night sky of the title is
// the house look: deep violet to midnight blue, scattered stars, a pale moon and lettering in mincho.
#include <cmath>
#include <string>

#include "noise.h"
#include "paint.h"
#include "pictures.h"

namespace {

// Paints the 640x480 screens, the side strip, gauges, stage banners and the tall credits picture,
// each on a canvas of its own. Small helpers supply the common look (sky gradient, framed panel,
// text style, moon, hills, pines), and the picture functions stack them from back to front, so the
// order of calls decides what covers what. Many coordinates mirror positions at which the game
// draws text and bars, so moving a shape here means moving its counterpart there. Layers meant to
// lie over something else leave their background unpainted. Random details use local generators
// with fixed seeds, which keeps the pictures independent of each other.
const Rgb white{1, 1, 1};
const Rgb night = rgb255(14, 10, 38), dusk = rgb255(60, 30, 90), moonlight = rgb255(255, 246, 210);
const Rgb gold = rgb255(240, 200, 110), crimson = rgb255(200, 30, 50);
// Family names only: callers append weight and slant as words, as in latin + " Bold Italic", so
// the result is a full font description.
const std::string serif = "IPAMincho", gothic = "Ume P Gothic", latin = "DejaVu Serif";

// Covers everything from the origin to w x h with opaque colour, so it has to come before all
// other drawing on the canvas.
void skyGradient(cairo_t *cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A framed translucent panel, the frame of every window of the game.
void panel(cairo_t *cr, double x, double y, double w, double h, double alpha) {
    // The 2 pixel border is centred on the given edge and sticks out by one pixel: a panel at x 40
    // with width 380 paints from 39 to 421. The inner line sits 4 pixels in, so w and h must be
    // well above 8.
    roundedRect(cr, x, y, w, h, 8);
    setColour(cr, rgb255(10, 8, 30), alpha);
    // Keeps the path, so the border below strokes exactly the shape just filled.
    cairo_fill_preserve(cr);
    setColour(cr, gold, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, x + 4, y + 4, w - 8, h - 8, 5);
    setColour(cr, gold, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The outline colour is the same dark violet for all texts; only its width varies. Callers that
// pass a middle x, such as 320 on a 640 wide picture, set align to 1, and those that pass a left
// edge leave it at 0.
TextStyle style(const std::string &font, double px, Rgb fill, double outline = 0, int align = 0) {
    TextStyle s;
    s.font = font;
    s.px = px;
    s.fill = fill;
    s.outline = rgb255(10, 5, 25);
    s.outlineWidth = outline;
    s.align = align;
    return s;
}

void moon(cairo_t *cr, double x, double y, double r) {
    glow(cr, x, y, r * 3.2, rgb255(180, 170, 255), 0.35);
    shadedDisc(cr, x, y, r, white, moonlight);
    setColour(cr, rgb255(210, 200, 170), 0.5);
    cairo_arc(cr, x - r * 0.3, y + r * 0.2, r * 0.22, 0, 2 * M_PI);
    // This arc is joined to the first by a straight line, as no new subpath is begun. Filling
    // hides it, because the path runs along it there and back and encloses nothing; stroking would
    // show it.
    cairo_arc(cr, x + r * 0.35, y - r * 0.3, r * 0.14, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Stars that wrap at the tile's right edge, so the layer repeats without a seam.
void wrappedStars(cairo_t *cr, uint32_t seed, double w, double h, int count) {
    // Three identical copies, one tile width apart. A star at x 639 of a 640 tile also appears at
    // x -1, so the part cut off at the right edge shows at the left one.
    for (int copy = -1; copy <= 1; ++copy) {
        // Reseeded for each copy: with one generator running on, the copies would differ and the
        // edges would not match.
        Rng rng(seed);
        cairo_save(cr);
        cairo_translate(cr, copy * w, 0);
        starField(cr, rng, 0, 0, w, h, count, 1.8);
        cairo_restore(cr);
    }
}

// Hill line repeating every `w` pixels: whole sine periods only.
double hillHeight(double x, double w, double base, uint32_t seed) {
    // Reseeding on every call gives the same amplitudes and phases for each x; without it the line
    // would be noise instead of a curve.
    Rng rng(seed);
    double y = base;
    for (int k = 1; k <= 6; ++k) {
        // Higher waves are weaker, by 1/k. At most the six add up to 22 x 2.45, so the line stays
        // within about 54 pixels of the base.
        const double amp = rng.uniform(4, 22) / k, phase = rng.uniform(0, 2 * M_PI);
        y += amp * std::sin(2 * M_PI * k * x / w + phase);
    }
    return y;
}

void hills(cairo_t *cr, double w, double h, double base, uint32_t seed, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // With an even w the last step lands on w itself, where the height equals that at x 0, so
    // tiles join. All widths used here are 640.
    for (int x = 0; x <= w; x += 2)
        cairo_line_to(cr, x, hillHeight(x, w, base, seed));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

// One closed outline: down the right side through four widening tiers, across the trunk, and up
// the left side. For a height of 45 the tiers end 10, 20, 30 and 40 pixels below the tip, with
// half widths of 5.4, 9, 12.6 and 16.2, and the trunk takes the last 5.
void pineTree(cairo_t *cr, double x, double ground, double height, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, ground - height);
    for (int k = 0; k < 4; ++k) {
        const double y = ground - height + height * (k + 1) / 4.5, half = height * (0.12 + 0.08 * k);
        cairo_line_to(cr, x + half, y);
        cairo_line_to(cr, x + half * 0.45, y);
    }
    cairo_line_to(cr, x + height * 0.04, ground);
    cairo_line_to(cr, x - height * 0.04, ground);
    // Mirror of the first loop, so both the tiers and the two points within a tier are visited in
    // reverse. Keep the formulas for y and half the same in both loops, or the tree turns
    // lopsided.
    for (int k = 3; k >= 0; --k) {
        const double y = ground - height + height * (k + 1) / 4.5, half = height * (0.12 + 0.08 * k);
        cairo_line_to(cr, x - half * 0.45, y);
        cairo_line_to(cr, x - half, y);
    }
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

void titleBackground() {
    // A 640-wide tile that the title scrolls to the left and repeats.
    Canvas c = newCanvas(640, 480);
    TileNoise nebula{5, 4, 77};
    shadePixels(c.surface, [&](int x, int y, double *out) {
        // Squaring t holds the night colour longer: halfway down, only a quarter of the dusk
        // colour is mixed in.
        const double t = y / 480.0;
        const Rgb base = mix(night, dusk, t * t);
        const double n = fractal(nebula, x / 640.0, y / 480.0, 4);
        // Only noise above 0.5 shows, which leaves dark sky between the clouds. A value of 0.75
        // gives 0.3 at the top and half of that at the bottom.
        const double glowAmount = std::max(0.0, n - 0.5) * 1.2 * (1 - t * 0.5);
        // The tint samples the same noise shifted by 0.3 of the width, so hue and brightness do
        // not change in step. The sample runs on to 1.3, which joins at the tile edge only because
        // the noise repeats every 1.
        const Rgb tint =
            mix(rgb255(90, 60, 170), rgb255(40, 90, 160), fractal(nebula, x / 640.0 + 0.3, y / 480.0, 2));
        const Rgb col = mix(base, tint, glowAmount);
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = 1;
    });
    // Stars reach down to y 360 and the hills are painted over them, so none shines in front of
    // the land.
    wrappedStars(c.cr, 11, 640, 360, 260);
    hills(c.cr, 640, 480, 400, 5, rgb255(30, 22, 60));
    // A row of pines repeating at the tile's width.
    Rng rng(9);
    for (int k = 0; k < 40; ++k) {
        // Trees stand 16 pixels apart with up to 5 of shift either way, so two are never closer
        // than 6.
        const double x = k * 16 + rng.uniform(-5, 5), height = rng.uniform(30, 60);
        // Trees crossing an edge are completed from the other side. All copies take the height at
        // the unshifted x, which is valid because the hill line repeats every 640.
        for (int copy = -1; copy <= 1; ++copy)
            pineTree(c.cr, x + copy * 640, hillHeight(x, 640, 430, 6) + 10, height, rgb255(12, 10, 28));
    }
    // Uses the same seed as the height under the pines, so the tree feet follow the curve of this
    // nearer hill.
    hills(c.cr, 640, 480, 445, 6, rgb255(8, 6, 18));
    savePicture(c, "タイトル背景.png");
}

void titleForeground() {
    Canvas c = newCanvas(640, 480);
    cairo_t *cr = c.cr;
    moon(cr, 500, 110, 46);
    // The witch crossing the moon.
    cairo_save(cr);
    cairo_translate(cr, 488, 112);
    // About 8.6 degrees; with y pointing down, a negative angle lifts the right end. The broom
    // spans x 458 to 532 before turning, within the moon's 454 to 546, so the dark figure stands
    // against the pale disc.
    cairo_rotate(cr, -0.15);
    setColour(cr, rgb255(20, 12, 36));
    cairo_rectangle(cr, -30, 6, 60, 3);
    cairo_fill(cr);
    cairo_move_to(cr, 26, 3);
    cairo_line_to(cr, 44, -2);
    cairo_line_to(cr, 44, 18);
    cairo_line_to(cr, 26, 12);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, -4, -6, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, -10, 6);
    cairo_line_to(cr, 2, -4);
    cairo_line_to(cr, 10, 7);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, -14, -8);
    cairo_line_to(cr, 10, -8);
    cairo_line_to(cr, -6, -26);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // Title lettering.
    TextStyle big = style(latin + " Bold Italic", 64, moonlight, 4);
    drawText(cr, "Veskaria", 48, 70, big);
    TextStyle sub = style(serif, 30, rgb255(230, 200, 255), 3);
    drawText(cr, "～The Iron Veil～", 72, 150, sub);
    setColour(cr, gold, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 50, 145);
    cairo_line_to(cr, 390, 145);
    cairo_stroke(cr);
    // The menu sits on the right; a soft shade keeps its labels readable over the stars.
    cairo_pattern_t *p = cairo_pattern_create_linear(400, 0, 640, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.05, 0);
    // The shade rises from nothing at x 400 to 0.45 at x 472, then slowly to 0.55 at the right
    // edge, so no hard line shows on its left side.
    cairo_pattern_add_color_stop_rgba(p, 0.3, 0, 0, 0.05, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.55);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 400, 250, 240, 220);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    TextStyle small = style(latin, 12, rgb255(200, 190, 230), 1.5, 0);
    drawText(cr, "© The Veskaria team", 12, 458, small);
    savePicture(c, "タイトル背景２.png");
}

void menuLabels(bool lit) {
    // Static, so the drawing callback can read it without capturing it. The index is also the row
    // in the strip, and both strips use this one list, so lit and unlit rows always match.
    static const char *labels[5] = {"Game Start", "Extra Start", "Music Room", "Config", "Exit"};
    saveStrip(lit ? "selectL.png" : "select.png", 5, 1, 5, 200, 55, [lit](cairo_t *cr, int i) {
        if (lit) {
            cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 200, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, crimson.r, crimson.g, crimson.b, 0.0);
            cairo_pattern_add_color_stop_rgba(p, 0.15, crimson.r, crimson.g, crimson.b, 0.55);
            cairo_pattern_add_color_stop_rgba(p, 1, crimson.r, crimson.g, crimson.b, 0.0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, 10, 200, 36);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            starPath(cr, 13, 28, 7, 3, 5, 0);
            setColour(cr, gold);
            cairo_fill(cr);
        }
        // The unlit strip stands at x 460, so only its first 180 columns are on screen: the label
        // has to end well before that.
        TextStyle s = style(latin + " Bold", 21, lit ? rgb255(255, 250, 225) : rgb255(150, 140, 190), 2.5);
        // Same position in both strips, so a label does not shift within its cell when it lights
        // up.
        drawText(cr, labels[i], 26, 14, s);
    });
}

// Kind 0 draws wings, 1 an obelisk, and every other value falls through to the star. The ring ends
// near y 190, which leaves the label at y 200 clear of it.
void emblem(const char *name, const char *label, Rgb colour, int kind) {
    saveSingle(name, 300, 240, [&](cairo_t *cr) {
        const double cx = 150, cy = 105;
        glow(cr, cx, cy, 105, colour, 0.5);
        setColour(cr, rgb255(15, 10, 35), 0.85);
        cairo_arc(cr, cx, cy, 84, 0, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, gold);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, cx, cy, 84, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, cx, cy, 76, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_new_path(cr);
        if (kind == 0) {
            // wings
            for (int side = -1; side <= 1; side += 2)
                for (int k = 0; k < 4; ++k) {
                    // Saved per feather, because the translation and mirroring would otherwise
                    // pile up on the next one. Translating first makes the flip turn about the
                    // emblem's centre instead of the picture's left edge.
                    cairo_save(cr);
                    cairo_translate(cr, cx, cy + 10);
                    cairo_scale(cr, side, 1);
                    cairo_move_to(cr, 4, -k * 10);
                    cairo_curve_to(cr, 20, -30 - k * 6, 50, -40 + k * 4, 62 - k * 8, -30 + k * 14);
                    cairo_curve_to(cr, 40, -20 + k * 6, 20, -k * 6, 4, 8 - k * 8);
                    cairo_close_path(cr);
                    // Later feathers are paler, by 0, 0.2, 0.4 and 0.6 towards white, and lie on
                    // top of the earlier ones, so each stays distinct.
                    setColour(cr, mix(colour, white, 0.2 * k));
                    cairo_fill(cr);
                    cairo_restore(cr);
                }
        } else if (kind == 1) {
            // an obelisk of light
            cairo_move_to(cr, cx, cy - 62);
            cairo_line_to(cr, cx + 18, cy - 40);
            cairo_line_to(cr, cx + 14, cy + 58);
            cairo_line_to(cr, cx - 14, cy + 58);
            cairo_line_to(cr, cx - 18, cy - 40);
            cairo_close_path(cr);
            setColour(cr, colour);
            cairo_fill(cr);
            glow(cr, cx, cy - 30, 30, white, 0.9);
        } else {
            starPath(cr, cx, cy, 62, 25, 5, 0);
            setColour(cr, colour);
            cairo_fill(cr);
            starPath(cr, cx, cy, 30, 12, 5, 0);
            setColour(cr, mix(colour, white, 0.6));
            cairo_fill(cr);
        }
        drawText(cr, label, cx, 200, style(latin + " Bold", 24, white, 3, 1));
    });
}

void weaponSelect() {
    saveSingle("wep.png", 640, 480, [](cairo_t *cr) {
        skyGradient(cr, 640, 480, night, rgb255(40, 20, 70));
        Rng rng(21);
        starField(cr, rng, 0, 0, 640, 480, 180, 1.6);
        setColour(cr, gold, 0.4);
        cairo_set_line_width(cr, 1.5);
        cairo_save(cr);
        // the path of the emblem centres: corner (sin a x 180 + 170, cos a x 120 + 100) + (150, 105)
        cairo_translate(cr, 320, 205);
        // Stretching the circle of radius 120 gives half axes of 180 and 120, the two factors in
        // the formula above.
        cairo_scale(cr, 1.5, 1);
        cairo_arc(cr, 0, 0, 120, 0, 2 * M_PI);
        // Restored before stroking: the path keeps its stretched shape, but the pen follows the
        // current scale and would otherwise draw the sides 1.5 times thicker than the top.
        cairo_restore(cr);
        cairo_stroke(cr);
        drawText(cr, "Select your magic", 320, 14, style(latin + " Bold Italic", 30, moonlight, 3, 1));
        drawText(cr, "← →  turn the ring     shot  decide     strong shot  back", 320, 452,
                 style(gothic, 16, rgb255(200, 190, 230), 2, 1));
    });
    emblem("wing.png", "Feather", rgb255(255, 120, 170), 0);
    emblem("obr.png", "Obelisk", rgb255(120, 190, 255), 1);
    emblem("star.png", "Star", rgb255(255, 210, 90), 2);
}

// Column here is screen x minus 450. Text at x 455 therefore starts at column 5, inside the wells
// from 3 to 131, and the mana column covers 140 to 170, inside its well from 137 to 173. The
// labels and tick marks go to a second picture with no background, so it can lie over the mana
// column.
void statusStrip() {
    // UI.png sits at x 450..640. Score texts are drawn at y 25 and 80 from x 455, the lives at y 160,
    // the mana column at x 590..620 from y 465 upwards (455 rows).
    Canvas c = newCanvas(190, 480);
    TileNoise marble{3, 8, 41};
    shadePixels(c.surface, [&](int x, int y, double *out) {
        const double n = fractal(marble, x / 190.0, y / 480.0, 5);
        // The eighth power leaves only thin veins where the sine nears zero: 0.1 still gives 0.43,
        // but 0.5 gives just 0.004. Adding the noise inside the sine bends what would be straight
        // stripes.
        const double vein = std::pow(1 - std::fabs(std::sin((x * 0.02 + y * 0.01 + n * 6))), 8);
        const Rgb col =
            mix(mix(rgb255(28, 20, 60), rgb255(55, 40, 95), n), rgb255(150, 130, 200), vein * 0.35);
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = 1;
    });
    cairo_t *cr = c.cr;
    // wells for the texts and the mana column
    for (const double y : {22.0, 77.0}) {
        roundedRect(cr, 3, y, 128, 26, 4);
        setColour(cr, rgb255(5, 4, 15), 0.85);
        cairo_fill(cr);
    }
    roundedRect(cr, 137, 7, 36, 462, 5);
    setColour(cr, rgb255(5, 4, 15));
    cairo_fill(cr);
    setColour(cr, gold, 0.8);
    cairo_set_line_width(cr, 3);
    // Centred at 1.5 with a width of 3, the line fills columns 0 to 2 exactly and is not cut by
    // the edge.
    cairo_move_to(cr, 1.5, 0);
    cairo_line_to(cr, 1.5, 480);
    cairo_stroke(cr);
    // The witch's portrait in a round frame at the foot of the strip.
    glow(cr, 66, 380, 60, rgb255(120, 80, 200), 0.6);
    moon(cr, 66, 380, 34);
    drawText(cr, "Veskaria", 66, 440, style(latin + " Bold Italic", 20, moonlight, 2, 1));
    savePicture(c, "UI.png");

    saveSingle("UI2.png", 190, 480, [](cairo_t *cr) {
        const TextStyle label = style(latin + " Bold", 13, gold, 2);
        drawText(cr, "HI-SCORE", 6, 5, label);
        drawText(cr, "SCORE", 6, 60, label);
        drawText(cr, "PLAYER", 6, 138, label);
        drawText(cr, "MANA", 132, 470 - 0, style(latin + " Bold", 9, gold, 1.5));
        // Frame and tick marks over the mana column: every mark is 1000 mana, the cost of a magic attack.
        setColour(cr, gold);
        cairo_set_line_width(cr, 2);
        roundedRect(cr, 138, 8, 34, 460, 5);
        cairo_stroke(cr);
        for (int k = 1; k < 4; ++k) {
            // The 455 rows are split into four, with marks at y 351.25, 237.5 and 123.75. At 1000
            // mana a mark, the full column stands for 4000.
            const double y = 465 - k * 455 / 4.0;
            // Each mark is two short strokes at the sides, which leaves the middle of the column
            // open. Each move starts a new subpath, so the one stroke call after the loop draws
            // them all.
            cairo_move_to(cr, 138, y);
            cairo_line_to(cr, 146, y);
            cairo_move_to(cr, 164, y);
            cairo_line_to(cr, 172, y);
        }
        cairo_stroke(cr);
    });
    // A single row as wide as the mana column, 30 pixels. Dark sides and a light middle make the
    // column look round at whatever height it is drawn.
    saveSingle("gage.png", 30, 1, [](cairo_t *cr) {
        cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 30, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.15, 0.3, 0.8);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.7, 0.9, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.3, 0.8);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    saveSingle("life.png", 12, 14, [](cairo_t *cr) {
        // a bright star per life; they stand 10 pixels apart, so they overlap a little
        glow(cr, 6, 7, 6, rgb255(255, 150, 200), 0.6);
        starPath(cr, 6, 7.5, 6, 2.6, 5, 0);
        setColour(cr, rgb255(60, 10, 30));
        cairo_set_line_width(cr, 1.2);
        // Outline first, then the fill over its inner half, so only 0.6 pixels of dark rim remain
        // outside the star. The other order would eat into the small shape.
        cairo_stroke_preserve(cr);
        setColour(cr, rgb255(255, 120, 170));
        cairo_fill(cr);
        starPath(cr, 6, 7.5, 3, 1.3, 5, 0);
        setColour(cr, rgb255(255, 230, 240));
        cairo_fill(cr);
    });
}

void bossGauge() {
    // The bar is 399 columns from (20, 10), 30 tall; the frame sits at (16, 6).
    saveSingle("hpgage.png", 407, 38, [](cairo_t *cr) {
        // Under even-odd the inner rectangle cuts a hole in the frame, through which the bar
        // shows. The default rule could fill it solid.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        roundedRect(cr, 0, 0, 407, 38, 5);
        // The opening begins 4 pixels in: with the frame at (16, 6) that is (20, 10), where the
        // bar starts.
        cairo_rectangle(cr, 4, 4, 399, 30);
        setColour(cr, rgb255(40, 30, 70));
        cairo_fill(cr);
        setColour(cr, gold);
        cairo_set_line_width(cr, 1.5);
        // Inset by half the line width, so the stroke ends exactly at the picture's edge and is
        // not clipped.
        roundedRect(cr, 0.75, 0.75, 405.5, 36.5, 5);
        cairo_stroke(cr);
        cairo_rectangle(cr, 3.5, 3.5, 400, 31);
        cairo_stroke(cr);
    });
    saveSingle("nein.png", 16, 30, [](cairo_t *cr) {
        cairo_move_to(cr, 8, 1);
        cairo_line_to(cr, 15, 8);
        cairo_line_to(cr, 15, 20);
        cairo_line_to(cr, 8, 29);
        cairo_line_to(cr, 1, 20);
        cairo_line_to(cr, 1, 8);
        cairo_close_path(cr);
        setColour(cr, rgb255(20, 10, 30));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke_preserve(cr);
        setColour(cr, crimson);
        cairo_fill(cr);
        starPath(cr, 8, 15, 5, 2, 5, 0);
        setColour(cr, gold);
        cairo_fill(cr);
    });
    // Saves a gauge as 400 pictures one pixel wide in a single row, so it can be drawn column by
    // column to any length. The colours are captured by value.
    auto columns = [](const char *name, Rgb top, Rgb bottom, Rgb shine) {
        saveStrip(name, 400, 400, 1, 1, 30, [=](cairo_t *cr, int i) {
            const double t = i / 399.0;
            cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 0, 30);
            // Only the top colour changes along the bar, from pure at column 0 to a quarter of the
            // way to the shine at column 399, where t is 1. The shine itself stays at y 9
            // throughout.
            const Rgb a = mix(top, shine, 0.25 * t), b = bottom;
            cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
            cairo_pattern_add_color_stop_rgb(p, 0.3, shine.r, shine.g, shine.b);
            cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        });
    };
    columns("gage3.png", rgb255(255, 90, 70), rgb255(120, 10, 30), rgb255(255, 210, 170)); // this phase
    columns("gage2.png", rgb255(110, 90, 200), rgb255(30, 20, 80), rgb255(190, 180, 255)); // later phases
}

void banners() {
    // The three lists are read with one index, so entry i of each belongs to the same stage; a new
    // stage needs an entry in all of them and a higher loop limit.
    static const char *names[6] = {"STAGE1.png", "STAGE2.png", "STAGE3.png",
                                   "STAGE4.png", "STAGE5.png", "EX.png"};
    static const char *titles[6] = {"STAGE 1", "STAGE 2", "STAGE 3", "STAGE 4", "STAGE 5", "EXTRA"};
    static const char *places[6] = {
        "Forest of the Night Fairies", "The Dark Hall",     "Valley of Mist",
        "The Iron Fortress",           "Into the Dawn Sky", "The Shrine above the Clouds"};
    for (int i = 0; i < 6; ++i) {
        saveSingle(names[i], 260, 70, [i](cairo_t *cr) {
            cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 260, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.03, 0.15, 0);
            // The band fades in over the first 52 columns and out over the last 52, so the banner
            // has no visible side edges.
            cairo_pattern_add_color_stop_rgba(p, 0.2, 0.05, 0.03, 0.15, 0.6);
            cairo_pattern_add_color_stop_rgba(p, 0.8, 0.05, 0.03, 0.15, 0.6);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.03, 0.15, 0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, 6, 260, 58);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            setColour(cr, gold, 0.8);
            cairo_set_line_width(cr, 1);
            // The half pixel puts a line of width 1 exactly on row 48; at a whole number it would
            // blur over two rows.
            cairo_move_to(cr, 20, 48.5);
            cairo_line_to(cr, 240, 48.5);
            cairo_stroke(cr);
            drawText(cr, titles[i], 130, 6, style(latin + " Bold Italic", 34, moonlight, 3, 1));
            drawText(cr, places[i], 130, 50, style(latin + " Italic", 13, rgb255(220, 200, 255), 2, 1));
        });
    }
}

void fullScreens() {
    saveSingle("resalt.png", 640, 480, [](cairo_t *cr) {
        // The tally panel over the play field; its lines are drawn from x 70 and y 100 to 350.
        panel(cr, 40, 70, 380, 310, 0.82);
        setColour(cr, gold, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 60, 128.5);
        cairo_line_to(cr, 400, 128.5);
        cairo_move_to(cr, 60, 325.5);
        cairo_line_to(cr, 400, 325.5);
        cairo_stroke(cr);
    });
    saveSingle("rethlt.png", 640, 480, [](cairo_t *cr) {
        // A dark veil with a red edge behind the continue question.
        cairo_pattern_t *p = cairo_pattern_create_radial(225, 240, 60, 225, 240, 360);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.02, 0.0, 0.05, 0.55);
        // Inside radius 60 the alpha stays 0.55. The field's corners are about 329 pixels from the
        // centre, short of the 360 where the fade ends, so they reach about 0.82.
        cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.0, 0.05, 0.85);
        cairo_set_source(cr, p);
        // Only the play field, 450 wide, is darkened; the columns of the status strip stay
        // transparent.
        cairo_rectangle(cr, 0, 0, 450, 480);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        panel(cr, 95, 185, 270, 100, 0.6);
    });
    saveSingle("speekwindow.png", 450, 180, [](cairo_t *cr) {
        // Drawn at (0, 270): the speaker's name comes at y 340, the lines at 360 to 400.
        panel(cr, 14, 60, 422, 112, 0.78);
        // The speaker's name is drawn in pure red or pure blue at (30, 340): a pale plate under it.
        roundedRect(cr, 22, 67, 120, 24, 4);
        // The plate starts at row 67, which is y 337 on screen, so the name at y 340 has 3 pixels
        // above it.
        setColour(cr, rgb255(236, 228, 240), 0.92);
        cairo_fill_preserve(cr);
        setColour(cr, gold);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    saveSingle("end.png", 640, 480, [](cairo_t *cr) {
        // Dawn over the land after the last battle; the left half stays dark for the epilogue text.
        skyGradient(cr, 640, 480, rgb255(30, 20, 70), rgb255(255, 170, 110));
        glow(cr, 470, 380, 300, rgb255(255, 200, 140), 0.8);
        shadedDisc(cr, 470, 380, 50, rgb255(255, 250, 220), rgb255(255, 210, 140));
        Rng rng(31);
        starField(cr, rng, 0, 0, 640, 180, 60, 1.4);
        // Painted after the sun, which spans y 330 to 430, so the land hides its lower part; the
        // second, darker line of hills covers the first.
        hills(cr, 640, 480, 390, 12, rgb255(60, 40, 70));
        hills(cr, 640, 480, 430, 13, rgb255(30, 20, 40));
        // Chloe flying home, small against the sun.
        cairo_save(cr);
        cairo_translate(cr, 470, 330);
        setColour(cr, rgb255(30, 15, 30));
        cairo_rectangle(cr, -18, 4, 36, 2);
        cairo_fill(cr);
        cairo_move_to(cr, -8, 4);
        cairo_line_to(cr, -2, -14);
        cairo_line_to(cr, 4, 4);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 420, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.05, 0.65);
        // Full strength at the left edge eases to 0.45 at x 315 and then to nothing at x 420, so
        // the shade ends before the sun's disc, which starts there.
        cairo_pattern_add_color_stop_rgba(p, 0.75, 0, 0, 0.05, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 60, 420, 290);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    saveSingle("option.png", 640, 480, [](cairo_t *cr) {
        skyGradient(cr, 640, 480, night, rgb255(30, 25, 70));
        Rng rng(41);
        starField(cr, rng, 0, 0, 640, 480, 150, 1.5);
        moon(cr, 560, 90, 30);
        drawText(cr, "Configuration", 40, 24, style(latin + " Bold Italic", 34, moonlight, 3));
        panel(cr, 40, 88, 400, 196, 0.7); // the seven rows, y 100 to 270
        panel(cr, 10, 340, 440, 80, 0.6); // the help lines, y 350 to 410
    });
    saveSingle("musicroom.png", 640, 480, [](cairo_t *cr) {
        skyGradient(cr, 640, 480, rgb255(10, 8, 30), rgb255(50, 20, 70));
        Rng rng(51);
        starField(cr, rng, 0, 0, 640, 480, 220, 1.8);
        // The wheel turns around (570, 250); a ring of light marks its path.
        setColour(cr, rgb255(160, 140, 255), 0.25);
        cairo_set_line_width(cr, 30);
        cairo_save(cr);
        cairo_translate(cr, 770, 265);
        // Turns the unit circle into an ellipse with half axes of 400 and 320. It reaches left to
        // x 370, and its right side falls outside the picture, so only the left arc shows.
        cairo_scale(cr, 400, 320);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The scale has to be gone before the stroke, or the 30 pixel pen would be magnified by it
        // as well.
        cairo_restore(cr);
        cairo_stroke(cr);
        // light from the hub of the wheel, off the right edge; the titles pass in front of it
        glow(cr, 700, 265, 260, rgb255(120, 90, 200), 0.45);
    });
    saveSingle("musicroomwind.png", 640, 480, [](cairo_t *cr) {
        // Over the wheel: the heading, a pointer at the chosen title (left-most bar, y 250) and the
        // description box (lines from y 340).
        drawText(cr, "Music Room", 24, 14, style(latin + " Bold Italic", 32, moonlight, 3));
        // The pointer is centred on y 265, the middle of a 30 pixel bar whose top is at y 250.
        cairo_move_to(cr, 150, 254);
        cairo_line_to(cr, 164, 265);
        cairo_line_to(cr, 150, 276);
        cairo_close_path(cr);
        setColour(cr, gold);
        cairo_fill(cr);
        panel(cr, 12, 328, 616, 142, 0.97);
        drawText(cr, "↑↓ choose   shot: play   strong shot: back", 28, 52,
                 style(gothic, 14, rgb255(200, 190, 230), 2, 0));
    });
    saveSingle("musicbar.png", 420, 30, [](cairo_t *cr) {
        cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 420, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.35, 0.2, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.05, 0.25, 0.2);
        cairo_set_source(cr, p);
        // Half a pixel in on each side, so the 1 pixel border lies fully within the 420x30
        // picture.
        roundedRect(cr, 0.5, 0.5, 419, 29, 6);
        cairo_fill_preserve(cr);
        setColour(cr, gold, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

// The credits scroll up over 1760 pixels; the picture is 640x2240 so its foot comes to rest on screen.
void credits() {
    // 2240 is the 1760 pixels of scrolling plus one screen of 480.
    Canvas c = newCanvas(640, 2240);
    cairo_t *cr = c.cr;
    skyGradient(cr, 640, 2240, rgb255(8, 6, 24), rgb255(70, 40, 100));
    Rng rng(61);
    starField(cr, rng, 0, 0, 640, 2240, 900, 1.8);
    struct Line {
        const char *text;
        int kind; // 0 heading, 1 entry, 2 small, 3 space
    };
    static const Line lines[] = {
        {"Veskaria～The Iron Veil～", 0},
        {"", 3},
        {"Made by", 2},
        {"The Veskaria team", 0},
        {"", 3},
        {"Story, stages and bullet patterns", 2},
        {"The Veskaria team", 1},
        {"", 3},
        {"Pictures, scenery and models", 2},
        {"drawn by our own generator with cairo and pango", 1},
        {"", 3},
        {"Music and sound effects", 2},
        {"composed and synthesised in code by the team", 1},
        {"rendered with FluidSynth, encoded with libvorbis", 1},
        {"", 3},
        {"Sound font", 2},
        {"FluidR3_GM (fluid-soundfont-gm)", 1},
        {"", 3},
        {"Built with", 2},
        {"SDL2    OpenGL / Mesa", 1},
        {"cairo    pango    FreeType    fontconfig", 1},
        {"FluidSynth    libvorbis    libpng", 1},
        {"GoogleTest    CMake    Ninja", 1},
        {"", 3},
        {"Fonts", 2},
        {"IPA Mincho    Ume fonts    DejaVu", 1},
        {"", 3},
        {"Running on", 2},
        {"Debian GNU/Linux", 1},
    };
    // The first screen is empty sky: the credits rise into view, and they end before the last screen.
    double y = 500;
    for (const Line &line : lines) {
        if (line.kind == 3) {
            // A space moves down 40 and draws nothing; the empty text never reaches drawText.
            y += 40;
            continue;
        }
        const double px = line.kind == 0 ? 34 : line.kind == 1 ? 24 : 18;
        const Rgb fill = line.kind == 0 ? moonlight : line.kind == 1 ? white : gold;
        const std::string font = line.kind == 0   ? latin + " Bold Italic"
                                 : line.kind == 2 ? latin + " Italic"
                                                  : serif;
        drawText(cr, line.text, 320, y, style(font, px, fill, 2.5, 1));
        y += px * 1.7;
    }
    // The last screen (rows 1760..2240) stays still at the end: a moon over the forest.
    drawText(cr, "Thank you for playing", 320, 1800, style(latin + " Bold Italic", 34, moonlight, 2.5, 1));
    // Positions here are 1760 plus the place on the resting screen, so the moon stands at y 190
    // there. Its disc ends at row 2010, just above the closing words.
    moon(cr, 320, 1950, 60);
    drawText(cr, "～ fin ～", 320, 2030, style(serif, 30, moonlight, 3, 1));
    // A generator of its own, so changing the number of stars above does not move the forest.
    Rng trees(62);
    for (int k = 0; k < 45; ++k)
        pineTree(cr, k * 15 + trees.uniform(-4, 4), 2240, trees.uniform(50, 110), rgb255(10, 8, 22));
    savePicture(c, "rowl.png");
}

} // namespace

// The order of these calls is free, as each step paints its own pictures and reads only constants
// shared with the others.
void generateScreenPictures() {
    titleBackground();
    titleForeground();
    menuLabels(false);
    menuLabels(true);
    weaponSelect();
    statusStrip();
    bossGauge();
    banners();
    fullScreens();
    credits();
}
