// The witch Chloe, the enemies, the bosses and the mana crystals. Sprite sizes follow the game's hit
// geometry: the witch is 40x60 with her hit point in the middle, enemies are as wide as their hit
// circles, every boss is 56x96 so that corner + (28, 48) is the centre the boss moves compute.
#include <cmath>

#include "paint.h"
#include "pictures.h"

namespace {

const Rgb white{1, 1, 1};
const Rgb skin = rgb255(255, 228, 210);
const Rgb ink = rgb255(30, 20, 40);

// AngelWings and SteelWings share one branch of drawWings, so a change to that feather shape shows
// on both; only their outline differs, ink for steel and a darkened wing colour for the other.
enum Wings { NoWings, FairyWings, GearWings, AngelWings, SteelWings, LeafWings };
// WitchHat, Ribbon, Antenna and Flower take colour from the look's trim, while MaidBand, Halo and
// Crown have fixed colours and ignore it.
enum Headgear { NoHat, WitchHat, MaidBand, Halo, Ribbon, Antenna, Crown, Flower };

// The looks below fill this by position. The first four members are all Rgb, so a swapped pair
// still compiles and only shows in the picture, and a new member placed in the middle shifts the
// later values. Members left off the end keep their defaults: no apron, long hair, no tails,
// one-colour dress.
struct Look {
    Rgb hair, dress, trim, eyes;
    Wings wings;
    Headgear hat;
    Rgb wingColour;
    bool apron = false;
    bool longHair = true;
    bool twinTails = false;
    // A red of exactly 0 already counts as a colour of its own, so a black skirt works. A value of
    // 0 or more also makes drawGirl paint the separate top.
    Rgb skirt{-1, 0, 0}; // r < 0: the skirt is the dress colour
};

// Strokes and then fills the current path, which is used up afterwards. The fill hides the inner
// half of the stroke, so a width of 1.2 leaves about 0.6 visible outside the shape. The width is
// in the units of the current scale, so a girl drawn at twice the size gets outlines twice as
// thick. The round join stays set for later strokes.
void outlineFill(cairo_t *cr, Rgb fill, Rgb line, double width) {
    setColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

void drawWings(cairo_t *cr, const Look &look, int frame) {
    // Frames 0 and 2 give no flap, frame 1 gives 0.18 radians and frame 3 gives -0.18, so frames 1
    // and 3 are the two extremes around a neutral pose.
    const double flap = std::sin(frame * M_PI / 2) * 0.18;
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, 28 + side * 6, 40);
        // The shapes are drawn for the right side only, and a scale of -1 mirrors them for the
        // left. The rotation comes after the mirroring, so both wings rise or fall together: at
        // frame 1 a point 24 out from the root lifts by about 4.3. The save and restore keep one
        // side's transform from leaking into the other.
        cairo_scale(cr, side, 1);
        cairo_rotate(cr, -flap);
        switch (look.wings) {
        case FairyWings:
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 10, -24, 26, -22, 24, -6);
            cairo_curve_to(cr, 22, 2, 10, 2, 0, 0);
            cairo_move_to(cr, 0, 2);
            cairo_curve_to(cr, 14, 6, 20, 18, 12, 22);
            cairo_curve_to(cr, 6, 24, 2, 12, 0, 2);
            // The wing is translucent, so it is filled first and its rim stroked on top. With
            // outlineFill the inner half of the line would shine through the fill.
            setColour(cr, look.wingColour, 0.55);
            cairo_fill_preserve(cr);
            setColour(cr, white, 0.8);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            break;
        case GearWings:
            for (int k = 0; k < 3; ++k) {
                cairo_new_path(cr);
                // Each plate starts 9 lower and 2 further out than the last and is 4 shorter, so
                // the outer ends step in: 24, 22, 20.
                roundedRect(cr, 2 + k * 2, -14 + k * 9, 22 - k * 4, 6, 2);
                outlineFill(cr, look.wingColour, ink, 1.2);
            }
            cairo_new_path(cr);
            cairo_arc(cr, 6, -4, 5, 0, 2 * M_PI);
            outlineFill(cr, rgb255(210, 170, 90), ink, 1);
            break;
        case AngelWings:
        case SteelWings:
            for (int k = 0; k < 4; ++k) {
                cairo_new_path(cr);
                cairo_move_to(cr, 0, -2 + k * 3);
                // From k = 0 to 3 the root drops by 3 a step and the tip by 12, fanning the tips
                // from (27, -22) to (21, 14). The path is left open at the root, so no line is
                // stroked there; the fill closes it by itself, and the dress later covers that
                // end.
                cairo_curve_to(cr, 8, -20 + k * 6, 20, -26 + k * 9, 27 - k * 2, -22 + k * 12);
                cairo_curve_to(cr, 18, -10 + k * 8, 8, 0 + k * 4, 0, 2 + k * 3);
                outlineFill(cr, mix(look.wingColour, white, k * 0.12),
                            look.wings == SteelWings ? ink : scaled(look.wingColour, 0.4), 1);
            }
            break;
        case LeafWings:
            for (int k = 0; k < 2; ++k) {
                cairo_new_path(cr);
                cairo_move_to(cr, 0, 0);
                // Both leaves grow from the same root; the second hangs lower, with its tip at y
                // 12 instead of -4, and is mixed a quarter of the way to ink.
                cairo_curve_to(cr, 8, -16 + k * 20, 22, -14 + k * 20, 26, -4 + k * 16);
                cairo_curve_to(cr, 16, 0 + k * 10, 8, 2 + k * 6, 0, 0);
                outlineFill(cr, mix(look.wingColour, ink, k * 0.25), scaled(look.wingColour, 0.35), 1);
            }
            break;
        case NoWings:
            break;
        }
        cairo_restore(cr);
    }
}

// A girl in a 56x96 box, head at the top, feet at the bottom. `frame` sways hair, skirt and wings.
void drawGirl(cairo_t *cr, const Look &look, int frame) {
    const double sway = std::sin(frame * M_PI / 2) * 1.5;
    // Everything is painted from back to front, so the order of the blocks below is the layering:
    // wings, tails and back hair lie behind the dress, and the face and headgear come last. Moving
    // a block changes what hides what.
    drawWings(cr, look, frame);
    if (look.twinTails) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, 28 + side * 9, 12);
            // Sway is added to the lower points only, so the tails swing from a fixed root. It is
            // not multiplied by side, so both swing the same way rather than mirroring each other.
            cairo_curve_to(cr, 28 + side * 22, 14, 28 + side * 20 + sway, 40, 28 + side * 16 + sway, 62);
            cairo_curve_to(cr, 28 + side * 12 + sway, 44, 28 + side * 12, 26, 28 + side * 6, 16);
            cairo_close_path(cr);
            outlineFill(cr, look.hair, scaled(look.hair, 0.35), 1.2);
        }
    }
    // hair behind
    cairo_new_path(cr);
    cairo_move_to(cr, 17, 18);
    // Both styles start at (17, 18) and end at (39, 18), behind the head. Even the short one
    // reaches y 33, which fills the small gap between the chin at 29.5 and the top of the dress at
    // 31.
    if (look.longHair) {
        cairo_curve_to(cr, 14, 36, 12 + sway, 50, 16 + sway, 58);
        cairo_line_to(cr, 40 + sway, 58);
        cairo_curve_to(cr, 44 + sway, 50, 42, 36, 39, 18);
    } else {
        cairo_curve_to(cr, 15, 28, 17, 32, 20, 33);
        cairo_line_to(cr, 36, 33);
        cairo_curve_to(cr, 39, 32, 41, 28, 39, 18);
    }
    cairo_close_path(cr);
    outlineFill(cr, look.hair, scaled(look.hair, 0.35), 1.2);
    // legs
    setColour(cr, ink);
    // The legs start at 80, above the hem, and are drawn before the dress so that the skirt hides
    // their upper ends.
    cairo_rectangle(cr, 22, 80, 4, 14);
    cairo_rectangle(cr, 30, 80, 4, 14);
    cairo_fill(cr);
    // dress: bodice and a flared skirt
    cairo_new_path(cr);
    cairo_move_to(cr, 21, 31);
    cairo_line_to(cr, 35, 31);
    cairo_line_to(cr, 36, 50);
    // The waist at y 50 stays still while the hem moves with sway, so the skirt swings without
    // pulling away from the body.
    cairo_curve_to(cr, 42, 62, 46 + sway, 76, 47 + sway, 84);
    cairo_curve_to(cr, 38, 88, 18, 88, 9 + sway, 84);
    cairo_curve_to(cr, 10 + sway, 76, 14, 62, 20, 50);
    cairo_close_path(cr);
    const Rgb skirt = look.skirt.r < 0 ? look.dress : look.skirt;
    // The brightest stop is at 10 + 0.45 * 36 = 26.2, a little left of the middle at 28. The hem
    // reaches past both ends of this range, where cairo carries on with the end colours. The
    // coordinates are the girl's own units, so the shading scales with her.
    cairo_pattern_t *p = cairo_pattern_create_linear(10, 0, 46, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, skirt.r * 0.55, skirt.g * 0.55, skirt.b * 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.45, skirt.r, skirt.g, skirt.b);
    cairo_pattern_add_color_stop_rgb(p, 1, skirt.r * 0.5, skirt.g * 0.5, skirt.b * 0.5);
    setColour(cr, ink);
    cairo_set_line_width(cr, 1.3);
    // The same stroke-then-fill order as outlineFill, written out because that helper takes a flat
    // colour and this fill is a gradient.
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so ours can be
    // dropped here; without this, each girl drawn would leak one.
    cairo_pattern_destroy(p);
    if (look.skirt.r >= 0) {
        // a top of its own colour over the skirt
        cairo_new_path(cr);
        // These four points repeat the upper part of the dress outline and must be changed along
        // with it. The lower edge at y 50 falls under the sash, which hides the seam.
        cairo_move_to(cr, 21, 31);
        cairo_line_to(cr, 35, 31);
        cairo_line_to(cr, 36, 50);
        cairo_line_to(cr, 20, 50);
        cairo_close_path(cr);
        outlineFill(cr, look.dress, ink, 1.0);
    }
    // hem trim
    cairo_new_path(cr);
    cairo_move_to(cr, 10 + sway, 82);
    cairo_curve_to(cr, 20, 86, 36, 86, 46 + sway, 82);
    setColour(cr, look.trim);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (look.apron) {
        cairo_new_path(cr);
        cairo_move_to(cr, 23, 50);
        cairo_line_to(cr, 33, 50);
        cairo_line_to(cr, 37, 78);
        cairo_line_to(cr, 19, 78);
        cairo_close_path(cr);
        outlineFill(cr, white, rgb255(150, 150, 170), 1);
    }
    // waist sash and chest gem
    setColour(cr, look.trim);
    // Spans y 48 to 51 and is drawn after the apron, so it covers the apron's top edge at 50 as
    // well as the waist.
    cairo_rectangle(cr, 20, 48, 16, 3);
    cairo_fill(cr);
    shadedDisc(cr, 28, 40, 2.6, white, look.eyes);
    // arms
    setColour(cr, scaled(look.dress, 0.7));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 21, 33);
    // Sway has opposite signs for the two arms, so one hand rises as the other sinks: at frame 1
    // the arms end at y 48.5 and 51.5. The hands below use the same signs to stay attached.
    cairo_line_to(cr, 14, 50 - sway);
    cairo_move_to(cr, 35, 33);
    cairo_line_to(cr, 42, 50 + sway);
    cairo_stroke(cr);
    setColour(cr, skin);
    cairo_arc(cr, 14, 51 - sway, 2.2, 0, 2 * M_PI);
    // With no move between them, cairo joins the two circles by a line. Each circle ends where it
    // began, so closing the path runs back along that line and the fill gains nothing from it; a
    // stroke of this path would show a bar across the body.
    cairo_arc(cr, 42, 51 + sway, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
    // head
    cairo_new_path(cr);
    cairo_arc(cr, 28, 20, 9.5, 0, 2 * M_PI);
    outlineFill(cr, skin, scaled(skin, 0.45), 1);
    // fringe
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 21);
    // The locks reach down to y 19 at their lowest near the eyes, which start at 20.5, so the
    // fringe does not cover them.
    cairo_curve_to(cr, 17, 8, 39, 8, 38, 21);
    cairo_line_to(cr, 35, 16);
    cairo_line_to(cr, 32, 19);
    cairo_line_to(cr, 28, 15);
    cairo_line_to(cr, 24, 19);
    cairo_line_to(cr, 21, 16);
    cairo_close_path(cr);
    outlineFill(cr, look.hair, scaled(look.hair, 0.35), 1);
    // eyes
    setColour(cr, look.eyes);
    cairo_rectangle(cr, 23.2, 20.5, 2.6, 3.4);
    cairo_rectangle(cr, 30.2, 20.5, 2.6, 3.4);
    cairo_fill(cr);
    setColour(cr, white);
    // Both highlights sit at the upper left of their eye instead of being mirrored, as if lit from
    // one side.
    cairo_rectangle(cr, 23.6, 20.8, 1, 1);
    cairo_rectangle(cr, 30.6, 20.8, 1, 1);
    cairo_fill(cr);
    // headgear
    cairo_new_path(cr);
    switch (look.hat) {
    case WitchHat:
        cairo_move_to(cr, 12, 14);
        cairo_curve_to(cr, 20, 10, 36, 10, 44, 14);
        cairo_curve_to(cr, 36, 16, 20, 16, 12, 14);
        outlineFill(cr, look.trim, ink, 1);
        cairo_new_path(cr);
        // The cone stands on the brim drawn just before, and the red band then covers the lower
        // part of the cone. Only the tip follows sway.
        cairo_move_to(cr, 19, 13);
        cairo_curve_to(cr, 22, 4, 30, -2, 40 + sway, 2);
        cairo_curve_to(cr, 34, 4, 36, 8, 37, 13);
        cairo_close_path(cr);
        outlineFill(cr, look.dress, ink, 1.2);
        setColour(cr, rgb255(220, 30, 50));
        cairo_rectangle(cr, 20, 10, 16, 3);
        cairo_fill(cr);
        break;
    case MaidBand:
        roundedRect(cr, 19, 9, 18, 4, 2);
        outlineFill(cr, white, rgb255(120, 120, 140), 1);
        break;
    case Halo:
        setColour(cr, rgb255(255, 230, 120));
        cairo_set_line_width(cr, 2);
        cairo_save(cr);
        cairo_translate(cr, 28, 6);
        cairo_scale(cr, 1, 0.35);
        cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
        // The scale is undone before the stroke. The path keeps its squashed shape, 10 by 3.5, but
        // the pen is round again, so the line is 2 thick all round; stroked under the scale it
        // would thin to 0.7 at the top and bottom.
        cairo_restore(cr);
        cairo_stroke(cr);
        break;
    case Ribbon:
        cairo_move_to(cr, 28, 11);
        cairo_line_to(cr, 18, 5);
        cairo_line_to(cr, 18, 15);
        cairo_close_path(cr);
        cairo_move_to(cr, 28, 11);
        cairo_line_to(cr, 38, 5);
        cairo_line_to(cr, 38, 15);
        cairo_close_path(cr);
        outlineFill(cr, look.trim, ink, 1);
        break;
    case Antenna:
        setColour(cr, rgb255(200, 200, 215));
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 21, 12);
        cairo_line_to(cr, 16, 2);
        cairo_move_to(cr, 35, 12);
        cairo_line_to(cr, 40, 2);
        cairo_stroke(cr);
        glow(cr, 16, 2, 3, look.trim, 1);
        glow(cr, 40, 2, 3, look.trim, 1);
        break;
    case Crown:
        cairo_move_to(cr, 20, 12);
        cairo_line_to(cr, 21, 4);
        cairo_line_to(cr, 25, 9);
        cairo_line_to(cr, 28, 3);
        cairo_line_to(cr, 31, 9);
        cairo_line_to(cr, 35, 4);
        cairo_line_to(cr, 36, 12);
        cairo_close_path(cr);
        outlineFill(cr, rgb255(255, 215, 90), ink, 1);
        break;
    case Flower:
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            cairo_new_path(cr);
            // The petals sit 72 degrees apart on a circle of radius 3. Neighbours are about 3.5
            // apart and 4.8 wide, so they overlap into a closed ring, and the disc drawn
            // afterwards fills the hole in the middle.
            cairo_arc(cr, 36 + std::cos(a) * 3, 10 + std::sin(a) * 3, 2.4, 0, 2 * M_PI);
            outlineFill(cr, look.trim, scaled(look.trim, 0.4), 0.6);
        }
        shadedDisc(cr, 36, 10, 1.8, white, rgb255(255, 220, 80));
        break;
    case NoHat:
        break;
    }
}

// The box is drawn unscaled, one unit to a pixel. Pictures of another size call saveSingle
// themselves and place the girl with a translate and a scale.
void saveGirl(const std::string &name, const Look &look, int frame) {
    saveSingle(name, 56, 96, [&](cairo_t *cr) { drawGirl(cr, look, frame); });
}

// Chloe: a witch of the night sky with a red ribbon on her hat, riding a broom.
void saveWitch(const std::string &name, int frame, double lean) {
    const Look chloe{rgb255(240, 200, 120),
                     rgb255(60, 40, 110),
                     rgb255(45, 30, 80),
                     rgb255(200, 30, 50),
                     NoWings,
                     WitchHat,
                     white};
    saveSingle(name, 40, 60, [&](cairo_t *cr) {
        cairo_translate(cr, 20, 30);
        // The origin is already at the middle of the picture, so the lean turns her about (20, 30)
        // and that point stays put. A positive lean tips her head to the right, and 0.2 radians is
        // about 11 degrees.
        cairo_rotate(cr, lean);
        // broom under her, tail sparkling
        cairo_save(cr);
        // This tilt adds to the lean and lifts the bristle end on the right. It is restored before
        // the girl is drawn, so she gets the lean alone.
        cairo_rotate(cr, -0.25);
        setColour(cr, rgb255(120, 80, 40));
        cairo_rectangle(cr, -19, 14, 30, 3);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 10, 13);
        // Odd frames spread the bristles by 1 at each corner, from 11 to 13 high.
        cairo_line_to(cr, 19, 10 - frame % 2);
        cairo_line_to(cr, 19, 21 + frame % 2);
        cairo_line_to(cr, 10, 18);
        cairo_close_path(cr);
        outlineFill(cr, rgb255(230, 190, 90), rgb255(110, 70, 20), 0.8);
        cairo_restore(cr);
        cairo_scale(cr, 0.6, 0.6);
        // Brings the point (28, 46) of her box to the middle of the picture. Since the scale is
        // already set, the offset is in box units. The box then runs from 30 - 46 * 0.6 = 2.4 to
        // 30 + 50 * 0.6 = 60 and just fits the height.
        cairo_translate(cr, -28, -46);
        drawGirl(cr, chloe, frame);
    });
}

// A diamond a little taller than wide: at size 18 it is 12 by 15, at size 14 it is 8 by 11. The
// fixed margins leave a rim for the glow, so a much smaller size would squeeze the diamond away.
void saveItem(const std::string &name, int size, Rgb c) {
    saveSingle(name, size, size, [&](cairo_t *cr) {
        const double m = size / 2.0;
        glow(cr, m, m, m, c, 0.7);
        cairo_new_path(cr);
        cairo_move_to(cr, m, 1.5);
        cairo_line_to(cr, size - 3.0, m);
        cairo_line_to(cr, m, size - 1.5);
        cairo_line_to(cr, 3.0, m);
        cairo_close_path(cr);
        outlineFill(cr, mix(c, white, 0.35), scaled(c, 0.4), 1);
        shadedDisc(cr, m, m - 1, size / 6.0, white, c);
    });
}

} // namespace

void generateSpritePictures() {
    saveWitch("chloe1.png", 0, 0);
    saveWitch("chloe2.png", 1, 0);
    // Frame 3 rather than 2: frame 2 would repeat the neutral pose of frame 0, while 3 swings the
    // other way from frame 1.
    saveWitch("chloe3.png", 3, 0);
    saveWitch("chloe4.png", 0, 0.2);
    saveWitch("chloe5.png", 0, -0.2);

    // Enemies.
    saveSingle("zako1.png", 40, 40, [](cairo_t *cr) {
        // A night fairy of the forest.
        const Look fairy{rgb255(120, 220, 170),
                         rgb255(40, 150, 120),
                         rgb255(220, 255, 230),
                         rgb255(20, 80, 60),
                         FairyWings,
                         Ribbon,
                         rgb255(150, 255, 220),
                         {},
                         false};
        // Puts her middle column, 28 * 0.42 = 11.76, on x 20. The box is 40.3 high at this scale,
        // slightly more than the picture, so the later shift of 2 units up brings the feet at 94
        // to about y 38.6.
        cairo_translate(cr, 20 - 28 * 0.42, 0);
        cairo_scale(cr, 0.42, 0.42);
        cairo_translate(cr, 0, -2);
        drawGirl(cr, fairy, 0);
    });
    saveSingle("elementW.png", 20, 20, [](cairo_t *cr) {
        // A wisp that spins: four blades around a bright heart.
        const Rgb c = rgb255(120, 200, 255);
        glow(cr, 10, 10, 10, c, 0.6);
        for (int k = 0; k < 4; ++k) {
            cairo_save(cr);
            cairo_translate(cr, 10, 10);
            // Each blade is turned by a further quarter from a fresh state; without the save and
            // restore the turns would add up.
            cairo_rotate(cr, k * M_PI / 2);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 4, -3, 4, -8, 0, -9.5);
            cairo_curve_to(cr, 1, -6, -1, -3, 0, 0);
            outlineFill(cr, c, rgb255(20, 40, 90), 1);
            cairo_restore(cr);
        }
        shadedDisc(cr, 10, 10, 3.5, white, c);
    });
    saveSingle("darkston.png", 30, 30, [](cairo_t *cr) {
        // A cursed stone with a violet eye.
        Rng rng(7);
        cairo_new_path(cr);
        for (int k = 0; k < 9; ++k) {
            // Nine corners 40 degrees apart, each at its own distance, make the outline uneven.
            // The upper limit of 14.5 keeps the corners within the half width of 15.
            const double a = k * 2 * M_PI / 9, r = rng.uniform(11, 14.5);
            if (k == 0)
                cairo_move_to(cr, 15 + std::cos(a) * r, 15 + std::sin(a) * r);
            else
                cairo_line_to(cr, 15 + std::cos(a) * r, 15 + std::sin(a) * r);
        }
        cairo_close_path(cr);
        outlineFill(cr, rgb255(70, 60, 85), rgb255(15, 10, 20), 1.5);
        setColour(cr, rgb255(110, 100, 130));
        cairo_move_to(cr, 8, 10);
        cairo_line_to(cr, 13, 7);
        cairo_line_to(cr, 18, 9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        glow(cr, 15, 16, 8, rgb255(190, 80, 255), 0.9);
        shadedDisc(cr, 15, 16, 2.5, white, rgb255(210, 120, 255));
    });
    saveSingle("zako2.png", 70, 80, [](cairo_t *cr) {
        // An armoured puppet with iron wings; it may be shown mirrored, so it looks to its left.
        const Look puppet{rgb255(200, 200, 215),
                          rgb255(90, 95, 120),
                          rgb255(230, 60, 60),
                          rgb255(255, 60, 60),
                          GearWings,
                          Antenna,
                          rgb255(150, 155, 175),
                          false,
                          false};
        // The middle column, 28 * 0.82 = 22.96, lands on x 35. The box becomes about 46 by 79,
        // which fits below the top edge without a vertical shift.
        cairo_translate(cr, 35 - 28 * 0.82, 0);
        cairo_scale(cr, 0.82, 0.82);
        drawGirl(cr, puppet, 0);
    });

    // Bosses: every one 56x96.
    const Look ein{rgb255(140, 230, 140), rgb255(40, 120, 70), rgb255(230, 255, 200),
                   rgb255(20, 110, 60),   FairyWings,          Crown,
                   rgb255(170, 255, 200)};
    saveGirl("ein1.png", ein, 0);
    saveGirl("ein2.png", ein, 1);
    saveGirl("ein3.png", ein, 2);
    Look rose{rgb255(200, 40, 60),  rgb255(150, 20, 50), rgb255(255, 210, 220),
              rgb255(255, 200, 60), GearWings,           Ribbon,
              rgb255(170, 150, 130)};
    // Long hair is on by default and independent of the tails, so without this line the long back
    // hair would hang between them.
    rose.longHair = false;
    rose.twinTails = true;
    saveGirl("rose1.png", rose, 0);
    saveGirl("rose2.png", rose, 1);
    saveGirl("rose3.png", rose, 3);
    const Look arumana{rgb255(170, 110, 60), rgb255(90, 150, 60), rgb255(255, 180, 210),
                       rgb255(60, 140, 40),  LeafWings,           Flower,
                       rgb255(120, 200, 90)};
    saveGirl("arumana1.png", arumana, 0);
    saveGirl("arumana2.png", arumana, 1);
    saveGirl("arumana3.png", arumana, 3);
    // The last value switches on the apron. The white before it is the wing colour, which NoWings
    // leaves unused but which has to be given to reach the flag by position.
    const Look shu{rgb255(60, 60, 80),
                   rgb255(35, 35, 50),
                   rgb255(240, 240, 250),
                   rgb255(80, 160, 255),
                   NoWings,
                   MaidBand,
                   white,
                   true};
    saveGirl("shu2.png", shu, 0);
    const Look azel{rgb255(235, 235, 245), rgb255(70, 20, 40), rgb255(255, 220, 120),
                    rgb255(220, 30, 40),   AngelWings,         Halo,
                    rgb255(60, 50, 70)};
    saveGirl("azel.png", azel, 0);
    const Look jin{rgb255(90, 110, 150),
                   rgb255(70, 80, 100),
                   rgb255(255, 150, 40),
                   rgb255(255, 150, 40),
                   SteelWings,
                   Antenna,
                   rgb255(170, 180, 200),
                   false,
                   false};
    // Jin is fought from a distance: her picture is a large one with her in its middle, where her
    // record puts her centre (150, 130 from the corner), twice the size of the other girls.
    saveSingle("jin.png", 300, 260, [&](cairo_t *cr) {
        glow(cr, 150, 130, 120, rgb255(120, 150, 220), 0.25);
        // Half of the doubled box is 56 by 96, so it spans 94 to 206 across and 34 to 226 down,
        // centred on (150, 130). The translate comes before the scale and is therefore in pixels;
        // swapped, the offset would double.
        cairo_translate(cr, 150 - 56, 130 - 96);
        cairo_scale(cr, 2, 2);
        drawGirl(cr, jin, 0);
    });
    Look miko{rgb255(25, 20, 35),
              rgb255(245, 245, 250),
              rgb255(210, 30, 40),
              rgb255(150, 40, 60),
              NoWings,
              Ribbon,
              white};
    // The dress colour now paints only the top and, darkened, the sleeves.
    miko.skirt = rgb255(200, 25, 40); // white kimono over a red hakama
    // Azusa's record puts her centre 37, 39 from her picture's corner: a 74 x 78 picture with her
    // drawn a little smaller in its middle.
    saveSingle("miko.png", 74, 78, [&](cairo_t *cr) {
        // Gives an offset of 14.6 and 0.6, so the box of 44.8 by 76.8 ends at y 77.4. A larger
        // scale would cut her off at the top and bottom.
        cairo_translate(cr, 37 - 28 * 0.8, 39 - 48 * 0.8);
        cairo_scale(cr, 0.8, 0.8);
        drawGirl(cr, miko, 0);
    });
    const Look rutxinu{rgb255(150, 160, 180),
                       rgb255(110, 80, 60),
                       rgb255(210, 170, 90),
                       rgb255(255, 200, 60),
                       GearWings,
                       Antenna,
                       rgb255(190, 150, 90),
                       false,
                       false};
    saveGirl("rutxinu.png", rutxinu, 0);
    Look visishy{rgb255(80, 200, 220), rgb255(30, 60, 90), rgb255(120, 230, 255), rgb255(120, 230, 255),
                 SteelWings,           MaidBand,           rgb255(100, 130, 160)};
    visishy.twinTails = true;
    visishy.longHair = false;
    saveGirl("visishy.png", visishy, 2);

    // Mana crystals, drawn additive.
    saveItem("mana.png", 18, rgb255(120, 170, 255));
    saveItem("mana1.png", 14, rgb255(90, 230, 140));
    saveItem("mana2.png", 14, rgb255(190, 120, 255));
}
