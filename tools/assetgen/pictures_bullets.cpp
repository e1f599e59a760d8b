// Enemy bullets and the witch's shots. Every bullet has a bright core whose radius is the kind's hit
// radius and a dark rim so it reads on the forest, the hall and the dawn sky alike. Strips hold ten
// colours; pictures point up because the game turns them to their direction of travel.
#include <cmath>

#include "core/bullet_kinds.h"
#include "paint.h"
#include "pictures.h"

namespace {

// In BulletColour order: red, orange, yellow, green, cyan, blue, violet, pink, white, grey.
const Rgb palette[BULLET_COLOUR_COUNT] = {
    rgb255(255, 40, 40),   rgb255(255, 140, 20),  rgb255(255, 232, 30), rgb255(70, 225, 50),
    rgb255(30, 225, 235),  rgb255(40, 90, 255),   rgb255(155, 60, 255), rgb255(255, 80, 200),
    rgb255(245, 245, 245), rgb255(120, 120, 135),
};

const Rgb white{1, 1, 1};

// A fixed share of the bullet's own colour, so the rim keeps its hue: red (1, 0.16, 0.16) becomes
// about (0.22, 0.03, 0.03).
Rgb darkOf(Rgb c) { return scaled(c, 0.22); }
// The core is 82 percent white with a trace of the colour: blue (0.16, 0.35, 1) gives about (0.85,
// 0.88, 1).
Rgb coreOf(Rgb c) { return mix(white, c, 0.18); }

// Round bullet: dark rim, coloured body, white core of the hit radius.
void roundBullet(cairo_t *cr, double cx, double cy, double core, double body, Rgb c) {
    // Each layer covers the middle of the one before, so the order must stay rim, body, core, and
    // core must be smaller than body for any colour to show. The full radius is body + 1.3, which
    // is what has to fit the cell.
    setColour(cr, darkOf(c));
    cairo_arc(cr, cx, cy, body + 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    shadedDisc(cr, cx, cy, body, mix(c, white, 0.35), c);
    shadedDisc(cr, cx, cy, core, white, coreOf(c));
}

// Adds a unit circle under a scaled matrix. Cairo stores path points already transformed, so the
// ellipse survives the restore, and a later stroke or gradient is not stretched with it. rx and ry
// must not be 0, since cairo rejects a matrix that cannot be inverted.
void ellipsePath(cairo_t *cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void ellipseBullet(cairo_t *cr, double cx, double cy, double rx, double ry, double coreRx, double coreRy,
                   Rgb c) {
    ellipsePath(cr, cx, cy, rx + 1.2, ry + 1.2);
    setColour(cr, darkOf(c));
    cairo_fill(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    setColour(cr, c);
    cairo_fill(cr);
    ellipsePath(cr, cx, cy, coreRx, coreRy);
    setColour(cr, coreOf(c));
    cairo_fill(cr);
    // The highlight sits a quarter of the core height above the centre. Its top reaches 0.25 +
    // 0.55 = 0.8 of coreRy, so it stays inside the core.
    ellipsePath(cr, cx, cy - coreRy * 0.25, coreRx * 0.55, coreRy * 0.55);
    setColour(cr, white);
    cairo_fill(cr);
}

// A closed outline from a list of points, filled in three layers (rim, body, inner core).
void polyPath(cairo_t *cr, const double *pts, int n, double cx, double cy, double scale) {
    // pts holds n pairs of x and y relative to (cx, cy), with y pointing down. n counts points, so
    // the array needs 2 * n values.
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        const double x = cx + pts[2 * i] * scale, y = cy + pts[2 * i + 1] * scale;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// The core is the same outline shrunk towards (cx, cy), not towards the middle of the shape, so
// the points should be laid out round the origin or the core drifts to one side.
void shapeBullet(cairo_t *cr, const double *pts, int n, double cx, double cy, double coreScale, Rgb c) {
    polyPath(cr, pts, n, cx, cy, 1.0);
    setColour(cr, darkOf(c));
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path is kept for the fill, which then hides the inner half of the 2.4 wide stroke and
    // leaves a 1.2 pixel rim outside the outline.
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_fill(cr);
    polyPath(cr, pts, n, cx, cy, coreScale);
    setColour(cr, coreOf(c));
    cairo_fill(cr);
}

void additiveOrb(cairo_t *cr, double cx, double cy, double core, double halo, Rgb c) {
    glow(cr, cx, cy, halo, c, 0.9);
    glow(cr, cx, cy, core * 1.4, mix(c, white, 0.5), 1.0);
    shadedDisc(cr, cx, cy, core, white, mix(white, c, 0.3), 0.95);
}

// --------------------------------------------------------------- the strips
// A kind's ten-colour strip, named and sized as the game's picture table says.
void tenColours(BulletKind kind, void (*draw)(cairo_t *, double, double, Rgb)) {
    const BulletPicture &p = bulletPicture(kind);
    // One row with a column per colour, so cell i starts at x = i * p.w and the column order is
    // the palette order. The callback gets the cell centre, which lets a painter work without
    // knowing the cell size. The result is dropped here because savePicture already counts
    // failures.
    saveStrip(p.file, BULLET_COLOUR_COUNT, BULLET_COLOUR_COUNT, 1, p.w, p.h,
              [&](cairo_t *cr, int i) { draw(cr, p.w / 2.0, p.h / 2.0, palette[i]); });
}

// A kind's single picture.
void single(BulletKind kind, const std::function<void(cairo_t *)> &draw) {
    // Callbacks passed here use fixed pixel coordinates, so a new size in the picture table does
    // not move or scale their drawing; the numbers in the callback have to follow it.
    const BulletPicture &p = bulletPicture(kind);
    saveSingle(p.file, p.w, p.h, draw);
}

// The body shows as a band only 0.8 wide between core and rim, and the rim ends at 3.6 + 1.3 =
// 4.9.
void drawShot01(cairo_t *cr, double cx, double cy, Rgb c) { roundBullet(cr, cx, cy, 2.8, 3.6, c); }

void drawShot02(cairo_t *cr, double cx, double cy, Rgb c) {
    // The halo is painted first, so it is seen only outside the rim, from radius 6.9 to 11.
    glow(cr, cx, cy, 11, c, 0.55);
    roundBullet(cr, cx, cy, 4, 5.6, c);
}

void drawShot03(cairo_t *cr, double cx, double cy, Rgb c) {
    // A ring: only the white middle hurts.
    setColour(cr, darkOf(c));
    // Two strokes on one circle make the bordered ring: the dark one spans radii 5.85 to 11.35 and
    // the coloured one 7 to 10.2, leaving 1.15 of dark on both sides.
    cairo_set_line_width(cr, 5.5);
    cairo_arc(cr, cx, cy, 8.6, 0, 2 * M_PI);
    cairo_stroke(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, 3.2);
    cairo_arc(cr, cx, cy, 8.6, 0, 2 * M_PI);
    cairo_stroke(cr);
    setColour(cr, darkOf(c));
    // This dark disc borders the core. It stops at 5.2, short of the ring's inner edge at 5.85, so
    // a thin transparent gap separates the two.
    cairo_arc(cr, cx, cy, 5.2, 0, 2 * M_PI);
    cairo_fill(cr);
    shadedDisc(cr, cx, cy, 4, white, coreOf(c));
}

void drawShot04(cairo_t *cr, double cx, double cy, Rgb c) { roundBullet(cr, cx, cy, 8, 12.2, c); }

void drawShot04add(cairo_t *cr, double cx, double cy, Rgb c) { additiveOrb(cr, cx, cy, 8, 15, c); }

void drawShot05(cairo_t *cr, double cx, double cy, Rgb c) {
    glow(cr, cx, cy, 32, c, 0.45);
    roundBullet(cr, cx, cy, 10, 15, c);
}

void drawShot06(cairo_t *cr, double cx, double cy, Rgb c) {
    glow(cr, cx, cy, 32, c, 0.5);
    // The core fills most of the body: 15 of 21, with the rim ending at 22.3 and the halo reaching
    // on to 32.
    roundBullet(cr, cx, cy, 15, 21, c);
}

void drawShot07(cairo_t *cr, double cx, double cy, Rgb c) { ellipseBullet(cr, cx, cy, 5, 8, 3.4, 5.2, c); }

void drawShot08(cairo_t *cr, double cx, double cy, Rgb c) {
    static const double kunai[] = {0, -8.5, 5, -1, 3, 3, 1.5, 8.5, -1.5, 8.5, -3, 3, -5, -1};
    shapeBullet(cr, kunai, 7, cx, cy, 0.55, c);
    // The disc is centred one pixel up, at the height where the outline is widest (5 to each
    // side), so its radius of 3.2 fits inside the blade.
    shadedDisc(cr, cx, cy - 1, 3.2, white, coreOf(c));
}

void drawShot09(cairo_t *cr, double cx, double cy, Rgb c) { ellipseBullet(cr, cx, cy, 3.2, 8.2, 1.9, 6, c); }

void drawShot10(cairo_t *cr, double cx, double cy, Rgb c) {
    // A drop with its point ahead.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 8.5);
    cairo_curve_to(cr, cx + 3, cy - 3, cx + 7, cy, cx + 7, cy + 3);
    // The arc is centred at (cx, cy + 3) with radius 7, so it starts where the right-hand curve
    // ended and, passing through the bottom, ends where the left-hand curve starts. Changing one
    // of these numbers alone puts a corner or a straight piece into the outline.
    cairo_arc(cr, cx, cy + 3, 7, 0, M_PI);
    cairo_curve_to(cr, cx - 7, cy, cx - 3, cy - 3, cx, cy - 8.5);
    cairo_close_path(cr);
    setColour(cr, darkOf(c));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_fill(cr);
    shadedDisc(cr, cx, cy + 2.5, 4, white, coreOf(c));
}

void drawShot11(cairo_t *cr, double cx, double cy, Rgb c) {
    // The points at (2, 0) and (-2, 0) lie higher than the barbs at y = 2, which makes the notch
    // behind the head. Scaled by 0.45, the core's shaft is only 1.8 wide.
    static const double arrow[] = {0, -10, 6, 2, 2, 0, 2, 10, -2, 10, -2, 0, -6, 2};
    shapeBullet(cr, arrow, 7, cx, cy, 0.45, c);
}

void drawShot12(cairo_t *cr, double cx, double cy, Rgb c) {
    glow(cr, cx, cy, 17, c, 0.35);
    // The body is 15.5 tall to each side but the halo ends at 17, so the light shows mostly at the
    // flanks, where the body is 7 wide.
    ellipseBullet(cr, cx, cy, 7, 15.5, 5.6, 11, c);
}

void drawShot14(cairo_t *cr, double cx, double cy, Rgb c) {
    // A wide harmless flower of light.
    glow(cr, cx, cy, 31, c, 0.45);
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        // Petals reach 16 + 7 = 23 from the centre, just touching the inside of the ring below.
        // Neighbouring centres are about 12.2 apart, less than two radii, so the half-transparent
        // petals overlap and look denser there.
        ellipsePath(cr, cx + std::cos(a) * 16, cy + std::sin(a) * 16, 7, 7);
        setColour(cr, mix(c, white, 0.25), 0.55);
        cairo_fill(cr);
    }
    setColour(cr, c, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, cx, cy, 24, 0, 2 * M_PI);
    cairo_stroke(cr);
    glow(cr, cx, cy, 9, white, 0.8);
}

void drawShot14add(cairo_t *cr, double cx, double cy, Rgb c) { additiveOrb(cr, cx, cy, 4, 9, c); }

void drawShot15(cairo_t *cr, double cx, double cy, Rgb c) {
    static const double drop[] = {0, -8, 3, -3, 5, 2, 4, 6, 0, 8, -4, 6, -5, 2, -3, -3};
    shapeBullet(cr, drop, 8, cx, cy, 0.5, c);
}

void drawShot16(cairo_t *cr, double cx, double cy, Rgb c) { ellipseBullet(cr, cx, cy, 7.5, 9.5, 5, 6.2, c); }

void drawShot16add(cairo_t *cr, double cx, double cy, Rgb c) {
    glow(cr, cx, cy, 12, c, 0.9);
    // With four points and no turn, the rays go up, right, down and left. The narrow waist of 3
    // against 11 makes a thin cross rather than a full star.
    starPath(cr, cx, cy, 11, 3, 4, 0);
    setColour(cr, mix(c, white, 0.5), 0.9);
    cairo_fill(cr);
    glow(cr, cx, cy, 4, white, 1.0);
}

void drawShot17(cairo_t *cr, double cx, double cy, Rgb c) {
    // A five-pointed star reaches 9.5 up but only about 7.7 down, so it is moved down one pixel to
    // look centred in its cell. The core star below has to use the same shift.
    starPath(cr, cx, cy + 1, 9.5, 4.2, 5, 0);
    setColour(cr, darkOf(c));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_fill(cr);
    starPath(cr, cx, cy + 1, 4.5, 2, 5, 0);
    setColour(cr, coreOf(c));
    cairo_fill(cr);
}

void drawShot18a(cairo_t *cr, double cx, double cy, Rgb c) {
    static const double arrow[] = {0, -10, 5, -3, 2, -3, 2, 10, -2, 10, -2, -3, -5, -3};
    shapeBullet(cr, arrow, 7, cx, cy, 0.5, c);
    // Placed at the base of the head, where the outline is widest; the shaft is only 2 to each
    // side and could not hold a disc of radius 3.
    shadedDisc(cr, cx, cy - 3, 3, white, coreOf(c));
}

void drawShot19(cairo_t *cr, double cx, double cy, Rgb c) {
    // A flame: a tongue of colour trailing behind a hot head.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + 14);
    // The control points lie 9 to the side, but a curve of this form gets only three quarters of
    // the way, 6.75 at its widest. That still leaves room for the core disc of radius 4.
    cairo_curve_to(cr, cx + 9, cy + 4, cx + 9, cy - 6, cx, cy - 13);
    cairo_curve_to(cr, cx - 9, cy - 6, cx - 9, cy + 4, cx, cy + 14);
    cairo_close_path(cr);
    setColour(cr, darkOf(c));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_fill(cr);
    shadedDisc(cr, cx, cy - 2, 4, white, coreOf(c));
}

void drawShot20(cairo_t *cr, double cx, double cy, Rgb c) {
    // A plain diamond. The array has 8 values, so the point count passed below is 4.
    static const double shard[] = {0, -8.5, 5, 0, 0, 8.5, -5, 0};
    shapeBullet(cr, shard, 4, cx, cy, 0.45, c);
}

void drawShot24(cairo_t *cr, double cx, double cy, Rgb c) { ellipseBullet(cr, cx, cy, 4.5, 10.5, 3, 6.5, c); }

void drawShot25(cairo_t *cr, double cx, double cy, Rgb c) {
    glow(cr, cx, cy, 17, c, 0.4);
    starPath(cr, cx, cy, 15, 6.5, 5, 0);
    setColour(cr, darkOf(c));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_fill(cr);
    // Radius 6 stays inside the star's inner corners at 6.5, so the disc never spills over the
    // notches between the points.
    shadedDisc(cr, cx, cy, 6, white, coreOf(c));
}

void drawShot26(cairo_t *cr, double cx, double cy, Rgb c) {
    glow(cr, cx, cy, 32, c, 0.5);
    // Petals stand 60 degrees apart at distance 17, so neighbouring centres are also 17 apart; two
    // rims of radius 8 leave a gap of one pixel between them.
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        ellipsePath(cr, cx + std::cos(a) * 17, cy + std::sin(a) * 17, 8, 8);
        setColour(cr, darkOf(c));
        cairo_fill(cr);
        ellipsePath(cr, cx + std::cos(a) * 17, cy + std::sin(a) * 17, 6.5, 6.5);
        setColour(cr, c);
        cairo_fill(cr);
    }
    // Drawn last to cover the inner parts of the petals. Its rim ends at 18.8 and the petals reach
    // 25, so only their outer ends show.
    roundBullet(cr, cx, cy, 15, 17.5, c);
}

void drawLance(cairo_t *cr, double cx, double cy, Rgb c) {
    // A long spear: the hurting part is the 6-pixel-radius shaft around the centre.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 62);
    cairo_line_to(cr, cx + 9, cy - 30);
    cairo_line_to(cr, cx + 6, cy + 50);
    cairo_line_to(cr, cx, cy + 62);
    cairo_line_to(cr, cx - 6, cy + 50);
    cairo_line_to(cr, cx - 9, cy - 30);
    cairo_close_path(cr);
    setColour(cr, darkOf(c));
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    // The gradient runs from left to right only, full colour on the axis and 0.6 of it at the
    // edges, which makes the flat outline look round. Its ends match the widest part, 9 to each
    // side.
    cairo_pattern_t *p = cairo_pattern_create_linear(cx - 9, 0, cx + 9, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, c.r * 0.6, c.g * 0.6, c.b * 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.6, c.g * 0.6, c.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The corner radius is half the width of 6, so the bright stripe ends in semicircles. It stops
    // 14 pixels short of both tips.
    roundedRect(cr, cx - 3, cy - 48, 6, 96, 3);
    setColour(cr, coreOf(c));
    cairo_fill(cr);
    glow(cr, cx, cy - 40, 10, white, 0.8);
}

} // namespace

// Pairs each bullet kind with its painter. File name and cell size come from the picture table,
// and saveStrip clips every cell, so a painter whose shape is larger than its cell gets cut off
// rather than running into the next colour.
void generateBulletPictures() {
    tenColours(KIND_PELLET, drawShot01);
    tenColours(KIND_ROUND, drawShot02);
    tenColours(KIND_RING, drawShot03);
    tenColours(KIND_BALL, drawShot04);
    tenColours(KIND_GLOW_BALL, drawShot04add);
    tenColours(KIND_BIG_BALL, drawShot05);
    tenColours(KIND_HUGE_BALL, drawShot06);
    tenColours(KIND_OVAL, drawShot07);
    tenColours(KIND_KUNAI, drawShot08);
    tenColours(KIND_RICE, drawShot09);
    tenColours(KIND_DROP, drawShot10);
    tenColours(KIND_ARROW, drawShot11);
    tenColours(KIND_LARGE_OVAL, drawShot12);
    tenColours(KIND_LIGHT_FLOWER, drawShot14);
    tenColours(KIND_SMALL_GLOW, drawShot14add);
    tenColours(KIND_SEED, drawShot15);
    tenColours(KIND_EGG, drawShot16);
    tenColours(KIND_SPARKLE, drawShot16add);
    tenColours(KIND_STAR, drawShot17);
    tenColours(KIND_DART, drawShot18a);
    tenColours(KIND_FLAME, drawShot19);
    tenColours(KIND_SHARD, drawShot20);
    tenColours(KIND_LONG_OVAL, drawShot24);
    tenColours(KIND_BIG_STAR, drawShot25);
    tenColours(KIND_BLOSSOM, drawShot26);
    const BulletPicture &lance = bulletPicture(KIND_LANCE);
    // The table sets the number of frames here, and lanceColours maps each frame to a palette
    // index. It therefore needs at least lance.frames entries, all below BULLET_COLOUR_COUNT.
    saveStrip(lance.file, lance.frames, lance.frames, 1, lance.w, lance.h, [&](cairo_t *cr, int i) {
        drawLance(cr, lance.w / 2.0, lance.h / 2.0, palette[lanceColours[i]]);
    });

    single(KIND_ERASED, [](cairo_t *cr) {
        // Cancelled bullets turn into a pale sparkle that fades out.
        glow(cr, 18, 18, 17, rgb255(200, 230, 255), 0.8);
        starPath(cr, 18, 18, 16, 3, 4, 0);
        setColour(cr, white, 0.9);
        cairo_fill(cr);
        // Turned by 45 degrees, the shorter star fills the gaps between the four long rays of the
        // first.
        starPath(cr, 18, 18, 9, 2, 4, M_PI / 4);
        setColour(cr, rgb255(220, 240, 255), 0.8);
        cairo_fill(cr);
    });
    single(KIND_SWORD, [](cairo_t *cr) {
        const Rgb steel = rgb255(190, 210, 235);
        static const double blade[] = {0, -15, 3.5, -6, 3, 7, -3, 7, -3.5, -6};
        shapeBullet(cr, blade, 5, 16, 16, 0.5, steel);
        setColour(cr, rgb255(120, 40, 160));
        // The blade ends at y = 23, the guard covers 22 to 25 and the grip 24 to 31. Each part
        // overlaps the one before by a pixel, so no gap opens between them.
        cairo_rectangle(cr, 9, 22, 14, 3);
        cairo_fill(cr);
        cairo_rectangle(cr, 14.5, 24, 3, 7);
        cairo_fill(cr);
        shadedDisc(cr, 16, 16, 4, white, rgb255(200, 220, 255));
    });
    single(KIND_GREAT_LIGHT, [](cairo_t *cr) {
        const Rgb gold = rgb255(255, 230, 140);
        glow(cr, 125, 125, 124, gold, 0.7);
        // Sixteen rays, 22.5 degrees apart. Each is drawn pointing right in its own rotated frame,
        // and the restore keeps the rotations from adding up. The discs painted afterwards hide
        // the inner part, so a ray shows only from radius 72 to 122.
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8;
            cairo_save(cr);
            cairo_translate(cr, 125, 125);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, -4);
            cairo_line_to(cr, 122, 0);
            cairo_line_to(cr, 0, 4);
            cairo_close_path(cr);
            setColour(cr, white, 0.35);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        setColour(cr, scaled(gold, 0.55));
        cairo_arc(cr, 125, 125, 72, 0, 2 * M_PI);
        cairo_fill(cr);
        // Two pixels smaller than the disc under it, which leaves a darker gold border.
        shadedDisc(cr, 125, 125, 70, white, gold);
    });
    single(KIND_GEAR, [](cairo_t *cr) {
        // An iron gear from the fortress; its 45-pixel body is what hits.
        const Rgb iron = rgb255(120, 125, 140);
        cairo_new_path(cr);
        for (int k = 0; k < 12; ++k) {
            const double a0 = k * M_PI / 6;
            for (int s = 0; s < 4; ++s) {
                // Four corners 7.5 degrees apart, shifted back by 11.25, stand at -11.25, -3.75,
                // 3.75 and 11.25 degrees and so centre the tooth on a0. The middle two lie at
                // radius 52, the outer two at 44. The next tooth begins at 18.75 degrees, so the
                // valley between teeth is 7.5 degrees wide.
                const double a = a0 + s * M_PI / 24 - M_PI / 16;
                const double r = (s == 1 || s == 2) ? 52 : 44;
                const double x = 54 + std::cos(a) * r, y = 54 + std::sin(a) * r;
                if (k == 0 && s == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
        }
        cairo_close_path(cr);
        setColour(cr, rgb255(25, 20, 30));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        // The gradient runs from the top left to the bottom right corner of the gear, light to
        // dark, as if lit from above.
        cairo_pattern_t *p = cairo_pattern_create_linear(10, 10, 98, 98);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.78, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 1, iron.r * 0.6, iron.g * 0.6, iron.b * 0.6);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        setColour(cr, rgb255(40, 35, 45));
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, 54, 54, 30, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {
            const double a = k * M_PI / 3 + 0.3;
            setColour(cr, rgb255(40, 35, 45));
            // Each hole spans radii 15.5 to 24.5, so it stays clear of the engraved circle, whose
            // stroke begins at 28.5.
            cairo_arc(cr, 54 + std::cos(a) * 20, 54 + std::sin(a) * 20, 4.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        glow(cr, 54, 54, 16, rgb255(255, 60, 40), 1.0);
        shadedDisc(cr, 54, 54, 7, white, rgb255(255, 120, 80));
    });
    auto beam = [](BulletKind kind, Rgb c) {
        // A beam cross-section: stretched along its length by the game, so only x varies.
        single(kind, [c](cairo_t *cr) {
            cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 20, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.25, c.r, c.g, c.b, 0.85);
            // Between 0.42 and 0.58 the beam is solid white, which is 8.4 to 11.6 of the 20
            // pixels. Outside that it falls through the colour to nothing at both edges, with
            // mirrored stops so that the sides match.
            cairo_pattern_add_color_stop_rgba(p, 0.42, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.58, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.75, c.r, c.g, c.b, 0.85);
            cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        });
    };
    beam(KIND_BLUE_BEAM, rgb255(80, 140, 255));
    beam(KIND_PINK_BEAM, rgb255(255, 70, 120));
    single(KIND_BEAM_ORB, [](cairo_t *cr) {
        glow(cr, 25, 25, 25, rgb255(120, 170, 255), 0.9);
        setColour(cr, rgb255(200, 230, 255), 0.9);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, 25, 25, 15, 0, 2 * M_PI);
        cairo_stroke(cr);
        // The disc ends at 9 and the ring's inner edge is at 14, so the glow shows between them.
        shadedDisc(cr, 25, 25, 9, white, rgb255(150, 200, 255));
    });
    single(KIND_LIGHTNING, [](cairo_t *cr) {
        // A lightning flash. It hurts out to 80 pixels, so the bright ball is that wide; the forks
        // crackle round its edge.
        const Rgb bolt = rgb255(200, 220, 255);
        glow(cr, 88.5, 88.5, 88, rgb255(160, 180, 255), 0.9);
        setColour(cr, rgb255(40, 50, 120), 0.8);
        // 1.5 pixels wider than the bright ball painted next, so a dark blue edge remains round
        // it.
        cairo_arc(cr, 88.5, 88.5, 81.5, 0, 2 * M_PI);
        cairo_fill(cr);
        shadedDisc(cr, 88.5, 88.5, 80, white, mix(white, bolt, 0.8), 0.92);
        // A generator of its own with a fixed seed keeps the forks the same whatever other
        // pictures draw. Each fork takes six values, so changing the steps of one changes all the
        // forks after it.
        Rng rng(35);
        for (int k = 0; k < 9; ++k) {
            // Forks start 40 degrees apart, and the jitter is at most about 11.5 degrees to either
            // side, so two neighbours cannot swap places.
            double a = k * 2 * M_PI / 9 + rng.uniform(-0.2, 0.2);
            double x = 88.5 + std::cos(a) * 20, y = 88.5 + std::sin(a) * 20;
            cairo_move_to(cr, x, y);
            for (int s = 0; s < 5; ++s) {
                // The turn is added to the current direction, so a fork wanders instead of
                // zigzagging about a fixed line. It starts 20 from the centre and takes five steps
                // of 13, so it gets no farther than 85 and stays inside the 88 pixel glow.
                a += rng.uniform(-0.5, 0.5);
                x += std::cos(a) * 13;
                y += std::sin(a) * 13;
                cairo_line_to(cr, x, y);
            }
            setColour(cr, rgb255(120, 150, 255), 0.9);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        // Painted last, reaching past radius 20 so that the loose starting ends of the forks fade
        // into the light.
        glow(cr, 88.5, 88.5, 40, white, 1.0);
    });
}

// Names and sizes are given here directly instead of coming from the bullet table. The centre
// passed to a shape is half the picture size, so the two must be changed together. The callbacks
// borrow the local colours by reference, which holds because saveSingle runs them before it
// returns.
void generateShotPictures() {
    const Rgb emerald = rgb255(60, 230, 130), rose = rgb255(255, 90, 150), gold = rgb255(255, 200, 60);
    const Rgb sky = rgb255(110, 190, 255);
    saveSingle("eme.png", 10, 20, [&](cairo_t *cr) {
        static const double gem[] = {0, -9, 4, -3, 3, 8, -3, 8, -4, -3};
        shapeBullet(cr, gem, 5, 5, 10, 0.45, emerald);
    });
    saveSingle("mElance.png", 12, 32, [&](cairo_t *cr) {
        static const double needle[] = {0, -15, 4, -6, 3, 15, -3, 15, -4, -6};
        shapeBullet(cr, needle, 5, 6, 16, 0.5, rose);
    });
    saveSingle("Elance.png", 20, 48, [&](cairo_t *cr) {
        // The halo is centred above the middle, near the widest part of the head at y = 16, and
        // its radius of 10 just reaches both side edges.
        glow(cr, 10, 14, 10, rose, 0.6);
        static const double lance[] = {0, -23, 8, -8, 5, 23, -5, 23, -8, -8};
        shapeBullet(cr, lance, 5, 10, 24, 0.5, rose);
    });
    saveSingle("oberi.png", 14, 24, [&](cairo_t *cr) {
        static const double obelisk[] = {0, -11, 5, -5, 5, 11, -5, 11, -5, -5};
        shapeBullet(cr, obelisk, 5, 7, 12, 0.5, gold);
    });
    saveSingle("lay2.png", 40, 64, [&](cairo_t *cr) {
        // The colour depends on x alone, so every row is the same. The white band covers 16 to 24
        // of the 40 pixels.
        cairo_pattern_t *p = cairo_pattern_create_linear(0, 0, 40, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, sky.r, sky.g, sky.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.2, sky.r, sky.g, sky.b, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.8, sky.r, sky.g, sky.b, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, sky.r, sky.g, sky.b, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    saveSingle("lay.png", 48, 48, [&](cairo_t *cr) {
        glow(cr, 24, 24, 24, sky, 1.0);
        // The long thin rays end at 22, inside the glow's 24, so their tips still stand on some
        // light.
        starPath(cr, 24, 24, 22, 4, 4, 0);
        setColour(cr, white, 0.8);
        cairo_fill(cr);
        glow(cr, 24, 24, 9, white, 1.0);
    });
    saveSingle("ceilingstar.png", 20, 20, [&](cairo_t *cr) {
        starPath(cr, 10, 10, 9, 4, 5, 0);
        setColour(cr, scaled(gold, 0.3));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke_preserve(cr);
        setColour(cr, gold);
        cairo_fill(cr);
        // Radius 3.5 stays within the star's inner corners at 4, leaving a little gold round the
        // middle.
        shadedDisc(cr, 10, 10, 3.5, white, gold);
    });
    saveSingle("need.png", 8, 28, [&](cairo_t *cr) {
        static const double needle[] = {0, -13, 2.5, -4, 2, 13, -2, 13, -2.5, -4};
        shapeBullet(cr, needle, 5, 4, 14, 0.5, sky);
    });
    saveSingle("eopt.png", 24, 24, [&](cairo_t *cr) {
        // The light reaches exactly to the edges of the 24 pixel picture, where its alpha is
        // already zero, so no square border shows.
        glow(cr, 12, 12, 12, rose, 0.8);
        shadedDisc(cr, 12, 12, 6, white, rose);
    });
    saveSingle("crystal.png", 22, 30, [&](cairo_t *cr) {
        // Painted before the gem, so it shows only beside it: the glow reaches 11 to each side and
        // the gem 9 at its widest.
        glow(cr, 11, 15, 11, emerald, 0.5);
        static const double gem[] = {0, -14, 9, -4, 6, 13, -6, 13, -9, -4};
        shapeBullet(cr, gem, 5, 11, 15, 0.55, emerald);
    });
}
