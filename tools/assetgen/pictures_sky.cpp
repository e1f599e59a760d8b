// The extra stage flies above the clouds to a shrine in the sky. Its scenery is 2D: cloud layers that
// stream past and repeat (EX雲3 every 480 rows, EX雲2 every 640 rows, EX雲 every 640 columns), the
// boss arena, the shrine gate, the warp of the first boss and the shadow of the steel bird.
#include <algorithm>
#include <cmath>

#include "noise.h"
#include "paint.h"
#include "pictures.h"

namespace {

const Rgb white{1, 1, 1};

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

void cloudSea() {
    // The floor of clouds far below, opaque, lit by a moon on the left.
    Canvas c = newCanvas(640, 480);
    TileNoise n{4, 3, 301};
    shadePixels(c.surface, [&](int x, int y, double *out) {
        const double u = x / 640.0, v = y / 480.0;
        const double d = fractal(n, u, v, 6);
        const double puff = smoothstep(0.35, 0.75, d);
        const double light = 0.55 + 0.45 * (1 - u);
        const Rgb deep = rgb255(25, 30, 80), top = mix(rgb255(150, 160, 230), rgb255(235, 225, 255), puff);
        const Rgb col = mix(deep, scaled(top, light), puff);
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = 1;
    });
    savePicture(c, "EX雲3.png");
}

void sideClouds() {
    // Near clouds on the right of the picture; the game also shows it mirrored on the left.
    Canvas c = newCanvas(460, 640);
    TileNoise n{3, 4, 302};
    shadePixels(c.surface, [&](int x, int y, double *out) {
        const double u = x / 460.0, v = y / 640.0;
        const double d = fractal(n, u, v, 5);
        const double edge = smoothstep(0.35, 0.85, u);
        const double a = smoothstep(0.45, 0.7, d * 0.6 + edge * 0.55);
        const Rgb col = mix(rgb255(170, 175, 230), white, smoothstep(0.5, 0.9, d));
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = a * 0.9;
    });
    savePicture(c, "EX雲2.png");
}

void arenaClouds() {
    // Wisps streaming sideways across the boss arena.
    Canvas c = newCanvas(640, 480);
    TileNoise n{4, 6, 303};
    shadePixels(c.surface, [&](int x, int y, double *out) {
        const double u = x / 640.0, v = y / 480.0;
        const double band = 0.5 + 0.5 * std::sin(v * 2 * M_PI * 3);
        const double d = fractal(TileNoise{n.cellsX, n.cellsY, n.seed}, u, v, 5);
        const double a = smoothstep(0.5, 0.8, d * 0.8 + band * 0.3) * 0.75;
        const Rgb col = mix(rgb255(255, 220, 230), white, d);
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = a;
    });
    savePicture(c, "EX雲.png");
}

void shrine(cairo_t *cr, double x, double base, double s) {
    // A small shrine: stone base, red pillars, a sweeping dark roof.
    setColour(cr, rgb255(120, 110, 130));
    cairo_rectangle(cr, x - 60 * s, base - 10 * s, 120 * s, 10 * s);
    cairo_fill(cr);
    setColour(cr, rgb255(190, 40, 40));
    for (int k = -2; k <= 2; ++k) {
        cairo_rectangle(cr, x + k * 22 * s - 3 * s, base - 50 * s, 6 * s, 40 * s);
    }
    cairo_fill(cr);
    cairo_move_to(cr, x - 75 * s, base - 45 * s);
    cairo_curve_to(cr, x - 40 * s, base - 55 * s, x - 20 * s, base - 80 * s, x, base - 85 * s);
    cairo_curve_to(cr, x + 20 * s, base - 80 * s, x + 40 * s, base - 55 * s, x + 75 * s, base - 45 * s);
    cairo_close_path(cr);
    setColour(cr, rgb255(40, 30, 50));
    cairo_fill(cr);
}

void arena() {
    Canvas c = newCanvas(670, 480);
    TileNoise n{5, 4, 304};
    shadePixels(c.surface, [&](int x, int y, double *out) {
        const double u = x / 670.0, v = y / 480.0;
        const Rgb sky = mix(rgb255(40, 50, 140), rgb255(255, 190, 200), v * v);
        const double d = fractal(n, u, v, 5);
        const double cloud = smoothstep(0.55, 0.8, d) * smoothstep(0.45, 1.0, v);
        const Rgb col = mix(sky, white, cloud * 0.8);
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = 1;
    });
    cairo_t *cr = c.cr;
    Rng rng(305);
    starField(cr, rng, 0, 0, 670, 160, 70, 1.5);
    // The floating island with the shrine of the last battle, far ahead in the middle of the field.
    const double cx = 110 + 225;
    cairo_move_to(cr, cx - 110, 250);
    cairo_curve_to(cr, cx - 60, 330, cx + 60, 330, cx + 110, 250);
    cairo_close_path(cr);
    setColour(cr, rgb255(90, 70, 100));
    cairo_fill(cr);
    setColour(cr, rgb255(110, 150, 110));
    cairo_rectangle(cr, cx - 112, 244, 224, 8);
    cairo_fill(cr);
    shrine(cr, cx, 246, 1.0);
    savePicture(c, "EXSTAGE Bossbattle.png");
}

void torii() {
    // The gate frames the play field (screen x 0..450 is x 90..540 here). From the last battle on
    // it is the only picture behind the field, so it brings its own sky: the dawn over the sea of
    // clouds the stage has flown through.
    Canvas c = newCanvas(630, 480);
    TileNoise n{5, 4, 306};
    shadePixels(c.surface, [&](int x, int y, double *out) {
        const double u = x / 630.0, v = y / 480.0;
        const Rgb sky = mix(rgb255(30, 36, 110), rgb255(240, 170, 190), v * v);
        const double cloud = smoothstep(0.55, 0.8, fractal(n, u, v, 5)) * smoothstep(0.55, 1.0, v);
        const Rgb col = mix(sky, rgb255(255, 235, 240), cloud * 0.8);
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = 1;
    });
    Rng rng(307);
    starField(c.cr, rng, 0, 0, 630, 170, 60, 1.4);
    {
        cairo_t *cr = c.cr;
        const Rgb red = rgb255(205, 45, 40), dark = rgb255(40, 20, 25);
        const double left = 130, right = 500;
        for (const double x : {left, right}) {
            cairo_rectangle(cr, x - 13, 60, 26, 420);
            setColour(cr, red);
            cairo_fill(cr);
            cairo_rectangle(cr, x - 13, 440, 26, 40);
            setColour(cr, dark);
            cairo_fill(cr);
        }
        // kasagi (the curved top beam) and nuki (the tie beam)
        cairo_move_to(cr, left - 70, 40);
        cairo_curve_to(cr, left + 60, 58, right - 60, 58, right + 70, 40);
        cairo_line_to(cr, right + 60, 62);
        cairo_curve_to(cr, right - 60, 76, left + 60, 76, left - 60, 62);
        cairo_close_path(cr);
        setColour(cr, dark);
        cairo_fill(cr);
        cairo_rectangle(cr, left - 40, 74, right - left + 80, 16);
        setColour(cr, red);
        cairo_fill(cr);
        cairo_rectangle(cr, left - 30, 128, right - left + 60, 16);
        cairo_fill(cr);
        cairo_rectangle(cr, (left + right) / 2 - 14, 88, 28, 42);
        setColour(cr, dark);
        cairo_fill(cr);
    }
    savePicture(c, "torii.png");
}

void warp() {
    saveSingle("warp.png", 400, 400, [](cairo_t *cr) {
        glow(cr, 200, 200, 200, rgb255(120, 80, 255), 0.6);
        for (int arm = 0; arm < 6; ++arm) {
            cairo_new_path(cr);
            for (int s = 0; s <= 60; ++s) {
                const double t = s / 60.0, a = arm * M_PI / 3 + t * 4.0, r = 10 + t * 185;
                const double x = 200 + std::cos(a) * r, y = 200 + std::sin(a) * r;
                if (s == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            setColour(cr, rgb255(200, 170, 255), 0.8);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
        glow(cr, 200, 200, 50, white, 1.0);
    });
}

void shadow() {
    // The steel bird passing over the clouds at the start of the extra stage.
    saveSingle("kage.png", 440, 600, [](cairo_t *cr) {
        cairo_translate(cr, 220, 300);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -280);
        cairo_curve_to(cr, 30, -200, 30, -80, 40, -40);
        cairo_line_to(cr, 215, 30);
        cairo_line_to(cr, 200, 70);
        cairo_line_to(cr, 40, 40);
        cairo_line_to(cr, 30, 200);
        cairo_line_to(cr, 90, 270);
        cairo_line_to(cr, 0, 250);
        cairo_line_to(cr, -90, 270);
        cairo_line_to(cr, -30, 200);
        cairo_line_to(cr, -40, 40);
        cairo_line_to(cr, -200, 70);
        cairo_line_to(cr, -215, 30);
        cairo_line_to(cr, -40, -40);
        cairo_curve_to(cr, -30, -80, -30, -200, 0, -280);
        cairo_close_path(cr);
        setColour(cr, rgb255(5, 5, 20), 0.55);
        cairo_fill(cr);
    });
}

} // namespace

void generateSkyPictures() {
    cloudSea();
    sideClouds();
    arenaClouds();
    arena();
    torii();
    warp();
    shadow();
}
