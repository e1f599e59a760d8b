// Explosions, the slow-mode marker, the death burst, charge particles, the magic streaks and the
// stage 5 sun. Most are drawn additive by the game, so they are light on transparent black.
#include <cmath>

#include "paint.h"
#include "pictures.h"

namespace {

// Paints the effect sprites in code: each picture is drawn by a callback handed to saveSingle, or
// to saveStrip with a frame number for the animated one. Shapes go down from back to front,
// usually a soft coloured glow before the bright middle, because later paint covers earlier paint.
// burst and streak hold the two designs that several pictures share, varied by colour, size, seed
// or emblem. Random numbers come from local generators with fixed seeds, so a picture does not
// depend on which others were made before it.
const Rgb white{1, 1, 1};

// The one value c is both x and y of the centre, so the picture has to be square. Callers pass a
// radius one less than c, which keeps the shape a pixel inside the edge.
void burst(cairo_t *cr, double c, double radius, Rgb colour, uint32_t seed, int rays) {
    Rng rng(seed);
    glow(cr, c, c, radius, colour, 0.85);
    for (int k = 0; k < rays; ++k) {
        // At radius 63 the ray tips end 31.5 to 61.7 pixels from the centre. Every ray takes three
        // draws from the generator, so adding or reordering draws changes the whole picture.
        const double a = rng.uniform(0, 2 * M_PI), len = rng.uniform(0.5, 0.98) * radius;
        const double w = rng.uniform(0.04, 0.1);
        cairo_new_path(cr);
        cairo_move_to(cr, c + std::cos(a - w) * radius * 0.15, c + std::sin(a - w) * radius * 0.15);
        cairo_line_to(cr, c + std::cos(a) * len, c + std::sin(a) * len);
        cairo_line_to(cr, c + std::cos(a + w) * radius * 0.15, c + std::sin(a + w) * radius * 0.15);
        cairo_close_path(cr);
        setColour(cr, mix(colour, white, 0.5), 0.6);
        cairo_fill(cr);
    }
    // Painted last: the white core reaches 0.35 of the radius and covers the ray bases, which
    // start at 0.15.
    glow(cr, c, c, radius * 0.35, white, 1.0);
}

// A rising streak of the magic attack, 48x160, bright head on top.
void streak(const char *name, Rgb c, int emblem) {
    saveSingle(name, 48, 160, [&](cairo_t *cr) {
        cairo_pattern_t *p = cairo_pattern_create_linear(0, 10, 0, 160);
        // The fade starts at y 10 but the body at y 24, where alpha is already 0.9 x (1 - 14/150),
        // about 0.82.
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_move_to(cr, 14, 24);
        cairo_line_to(cr, 34, 24);
        cairo_line_to(cr, 26, 160);
        cairo_line_to(cr, 22, 160);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        glow(cr, 24, 24, 24, c, 0.9);
        // Start from an empty path, since whatever is on it is filled together with the emblem
        // below.
        cairo_new_path(cr);
        if (emblem == 0) {
            // a feather
            cairo_move_to(cr, 24, 6);
            cairo_curve_to(cr, 36, 14, 34, 30, 24, 42);
            cairo_curve_to(cr, 14, 30, 12, 14, 24, 6);
        } else if (emblem == 1) {
            // a cross
            cairo_rectangle(cr, 21, 8, 6, 32);
            // The bars overlap in the middle; cairo's default winding rule keeps that square
            // filled, while even-odd would punch a hole there.
            cairo_rectangle(cr, 12, 17, 24, 6);
        } else {
            starPath(cr, 24, 24, 15, 6, 5, 0);
        }
        setColour(cr, white, 0.95);
        cairo_fill(cr);
    });
}

} // namespace

void generateEffectPictures() {
    saveStrip("hit.png", 4, 4, 1, 50, 50, [](cairo_t *cr, int i) {
        // An enemy bursting: a flash that widens into a thinning ring of sparks.
        const double t = (i + 1) / 4.0;
        const Rgb fire = rgb255(255, 170, 70);
        glow(cr, 25, 25, 8 + 16 * t, mix(white, fire, t), 1.0 - 0.5 * t);
        setColour(cr, mix(white, fire, t), 1.0 - 0.7 * t);
        // The ring thins from 3.25 to 1 pixel as it grows; in the last frame its outer edge is at
        // 24.5, just inside the 25 available.
        cairo_set_line_width(cr, 4 - 3 * t);
        cairo_arc(cr, 25, 25, 6 + 18 * t, 0, 2 * M_PI);
        cairo_stroke(cr);
        Rng rng(100 + i);
        for (int k = 0; k < 10; ++k) {
            // Sparks sit 36 degrees apart and shift by at most 0.2 radians (about 11 degrees), so
            // neighbours never swap places.
            const double a = k * M_PI / 5 + rng.uniform(-0.2, 0.2), r = (8 + 16 * t) * rng.uniform(0.8, 1.0);
            glow(cr, 25 + std::cos(a) * r, 25 + std::sin(a) * r, 3.5 - 2 * t, white, 1.0);
        }
    });
    saveSingle("hitmark.png", 32, 32, [](cairo_t *cr) {
        // The slow-mode marker on the witch's hit point: the white dot is where she can be hit.
        setColour(cr, rgb255(255, 80, 120), 0.9);
        cairo_set_line_width(cr, 2);
        for (int k = 0; k < 4; ++k) {
            cairo_new_path(cr);
            // Each quarter loses 0.25 radians at both ends, leaving gaps of 0.5 radians, about 6.5
            // pixels at radius 13.
            cairo_arc(cr, 16, 16, 13, k * M_PI / 2 + 0.25, k * M_PI / 2 + M_PI / 2 - 0.25);
            cairo_stroke(cr);
        }
        setColour(cr, rgb255(255, 200, 220), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, 16, 16, 8, 0, 2 * M_PI);
        cairo_stroke(cr);
        setColour(cr, rgb255(120, 0, 30));
        cairo_arc(cr, 16, 16, 3.6, 0, 2 * M_PI);
        cairo_fill(cr);
        // The white dot is one pixel smaller in radius than the dark disc beneath, which leaves a
        // dark rim around it.
        setColour(cr, white);
        cairo_arc(cr, 16, 16, 2.6, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    saveSingle("chhit.png", 64, 64, [](cairo_t *cr) {
        // The death burst, grown to five times this size by the game.
        setColour(cr, rgb255(255, 60, 90), 0.8);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, 32, 32, 28, 0, 2 * M_PI);
        cairo_stroke(cr);
        starPath(cr, 32, 32, 30, 8, 8, 0);
        setColour(cr, rgb255(255, 170, 190), 0.6);
        cairo_fill(cr);
        glow(cr, 32, 32, 16, white, 0.9);
    });
    saveSingle("bom.png", 128, 128, [](cairo_t *cr) { burst(cr, 64, 63, rgb255(255, 150, 60), 1, 18); });
    saveSingle("bom1.png", 256, 256, [](cairo_t *cr) { burst(cr, 128, 127, rgb255(255, 90, 60), 2, 28); });
    saveSingle("bom2.png", 160, 160, [](cairo_t *cr) { burst(cr, 80, 79, rgb255(255, 220, 120), 3, 22); });
    saveSingle("bom3.png", 200, 200, [](cairo_t *cr) {
        glow(cr, 100, 100, 99, rgb255(140, 160, 255), 0.6);
        setColour(cr, rgb255(220, 230, 255), 0.7);
        cairo_set_line_width(cr, 5);
        cairo_arc(cr, 100, 100, 80, 0, 2 * M_PI);
        cairo_stroke(cr);
        glow(cr, 100, 100, 40, white, 0.9);
    });
    saveSingle("moya.png", 32, 32, [](cairo_t *cr) {
        glow(cr, 16, 16, 16, rgb255(180, 140, 255), 0.9);
        glow(cr, 16, 16, 6, white, 0.9);
    });
    streak("win.png", rgb255(255, 120, 170), 0);
    streak("crs.png", rgb255(120, 200, 255), 1);
    streak("st.png", rgb255(255, 220, 90), 2);
    saveSingle("sun.png", 256, 256, [](cairo_t *cr) {
        // The dawn sun of stage 5, drawn additive over the sky.
        glow(cr, 128, 128, 128, rgb255(255, 140, 60), 0.9);
        glow(cr, 128, 128, 80, rgb255(255, 200, 120), 1.0);
        shadedDisc(cr, 128, 128, 42, rgb255(255, 255, 230), rgb255(255, 210, 130));
    });
}
