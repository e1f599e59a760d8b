// The five stage sceneries as Metasequoia models with their textures. Each is laid out for its stage
// camera (see the scenery renderer): stage 1 and 4 are long strips the camera looks steeply down on,
// stages 2 and 5 are tiles along z and stage 3 a tile along x; tiled models repeat exactly at their
// tile length so that two copies leap-frogging each other show no joint.
#include <algorithm>
#include <cmath>

#include "core/visuals.h"
#include "mqo_writer.h"
#include "noise.h"
#include "paint.h"
#include "pictures.h"

namespace {

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A square texture that tiles: shade(u, v) sees u, v in 0..1 and should use periodic noise.
void texture(const std::string &name, int size, const std::function<Rgb(double, double)> &shade,
             const std::function<void(cairo_t *)> &overlay = nullptr) {
    Canvas c = newCanvas(size, size);
    shadePixels(c.surface, [&](int x, int y, double *out) {
        const Rgb col = shade((x + 0.5) / size, (y + 0.5) / size);
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = 1;
    });
    if (overlay)
        overlay(c.cr);
    savePicture(c, name);
}

// ---------------------------------------------------------------- textures
// A flame or lamp glow on black: drawn additive-like by being bright where it burns.
void lampTexture(const std::string &name, Rgb core, Rgb halo) {
    texture(name, 32, [&](double u, double v) {
        const double d = std::hypot(u - 0.5, (v - 0.6) * 0.8);
        const double a = smoothstep(0.5, 0.0, d);
        return mix(rgb255(0, 0, 0), mix(halo, core, smoothstep(0.2, 0.0, d)), a);
    });
}

// Draws `draw` at (x, y) and at its copies one texture width or height away, so shapes that cross
// an edge come back on the other side and the texture tiles.
void wrapped(double size, double x, double y, double reach, const std::function<void(double, double)> &draw) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const double px = x + dx * size, py = y + dy * size;
            if (px + reach < 0 || px - reach > size || py + reach < 0 || py - reach > size)
                continue;
            draw(px, py);
        }
}

void stage1Textures() {
    TileNoise n{8, 8, 1001};
    texture(
        "stage1_forest.png", 256,
        [&](double u, double v) {
            const double floorShade = fractal(n, u, v, 4);
            return mix(rgb255(4, 10, 14), rgb255(14, 30, 28), floorShade);
        },
        [](cairo_t *cr) {
            // Tree crowns seen from above, lit by the moon from the upper left.
            Rng rng(1005);
            for (int k = 0; k < 170; ++k) {
                const double x = rng.uniform(0, 256), y = rng.uniform(0, 256), r = rng.uniform(6, 22);
                const Rgb leaf = mix(rgb255(12, 36, 34), rgb255(34, 66, 44), rng.uniform(0, 1));
                wrapped(256, x, y, r * 1.3, [&](double px, double py) {
                    setColour(cr, rgb255(2, 6, 8), 0.55);
                    cairo_arc(cr, px + r * 0.25, py + r * 0.3, r * 1.05, 0, 2 * M_PI);
                    cairo_fill(cr);
                    cairo_pattern_t *p =
                        cairo_pattern_create_radial(px - r * 0.35, py - r * 0.4, r * 0.1, px, py, r);
                    const Rgb hi = mix(leaf, rgb255(110, 150, 150), 0.3);
                    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
                    cairo_pattern_add_color_stop_rgb(p, 1, leaf.r * 0.6, leaf.g * 0.6, leaf.b * 0.6);
                    cairo_set_source(cr, p);
                    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
                    cairo_fill(cr);
                    cairo_pattern_destroy(p);
                });
            }
        });
    TileNoise w{4, 4, 1003};
    texture("stage1_water.png", 128, [&](double u, double v) {
        const double ripple = 0.5 + 0.5 * std::sin(2 * M_PI * (v * 6 + fractal(w, u, v, 3) * 2));
        return mix(rgb255(10, 20, 60), rgb255(120, 150, 220), std::pow(ripple, 6) * 0.8);
    });
    TileNoise p{4, 8, 1004};
    texture("stage1_pine.png", 64, [&](double u, double v) {
        // As bright as the moonlit crowns of the forest floor around them, darker towards the base.
        const double needles = fractal(p, u, v, 4);
        return mix(rgb255(22, 52, 46), rgb255(90, 135, 120), needles * (1 - v * 0.6));
    });
}

void stage2Textures() {
    TileNoise n{4, 4, 2001};
    texture("stage2_floor.png", 256, [&](double u, double v) {
        // Two by two marble slabs, so the floor tiles repeat at every cell.
        const bool dark = (u < 0.5) != (v < 0.5);
        const double vein = std::pow(1 - std::fabs(std::sin((u + v) * 8 + fractal(n, u, v, 5) * 8)), 10);
        const Rgb base = dark ? rgb255(25, 18, 35) : rgb255(70, 60, 85);
        const double seam =
            (std::fabs(u - 0.5) < 0.006 || std::fabs(v - 0.5) < 0.006 || u < 0.006 || v < 0.006) ? 1 : 0;
        return mix(mix(base, rgb255(150, 140, 170), vein * 0.4), rgb255(5, 5, 10), seam);
    });
    texture("stage2_carpet.png", 64, [&](double u, double v) {
        const double edge = (u < 0.12 || u > 0.88) ? 1 : 0;
        const double pattern = 0.5 + 0.5 * std::sin(v * 2 * M_PI * 4) * std::sin(u * 2 * M_PI * 2);
        return mix(mix(rgb255(100, 10, 25), rgb255(140, 25, 40), pattern), rgb255(200, 160, 60), edge);
    });
    TileNoise s{8, 8, 2002};
    texture("stage2_wall.png", 256, [&](double u, double v) {
        // Stone blocks with a tall moonlit window in the middle.
        const double row = v * 8, course = std::floor(row);
        const double col = u * 4 + (static_cast<int>(course) % 2) * 0.5;
        const double mortar = (row - course < 0.06 || col - std::floor(col) < 0.03) ? 1 : 0;
        const Rgb stone = mix(rgb255(35, 30, 45), rgb255(60, 55, 70), fractal(s, u, v, 4));
        const double wx = std::fabs(u - 0.5), inWindow = (wx < 0.16 && v > 0.18 && v < 0.85) ? 1 : 0;
        const double arch = (v < 0.3 && (wx * wx + (v - 0.3) * (v - 0.3) * 1.0) > 0.16 * 0.16) ? 0 : 1;
        const double glass = inWindow * arch;
        const double lead = (std::fabs(u - 0.5) < 0.01 || std::fabs(v - 0.55) < 0.01) ? 1 : 0;
        const Rgb window = mix(rgb255(60, 80, 160), rgb255(160, 170, 230), 1 - v);
        return mix(mix(stone, rgb255(10, 8, 15), mortar), mix(window, rgb255(20, 20, 30), lead), glass);
    });
    texture("stage2_pillar.png", 64, [&](double u, double v) {
        const double flute = 0.5 + 0.5 * std::cos(u * 2 * M_PI * 4);
        const double band = (v < 0.08 || v > 0.92) ? 1 : 0;
        return mix(mix(rgb255(45, 40, 60), rgb255(95, 90, 115), flute), rgb255(160, 130, 70), band);
    });
    lampTexture("stage2_flame.png", rgb255(255, 250, 220), rgb255(255, 130, 30));
    texture("stage2_ceiling.png", 64, [&](double u, double v) {
        const double beam = (u < 0.1 || u > 0.9 || v < 0.1 || v > 0.9) ? 1 : 0;
        return mix(rgb255(15, 10, 25), rgb255(50, 35, 30), beam);
    });
}

void stage3Textures() {
    TileNoise g{8, 8, 3001};
    texture("stage3_grass.png", 256, [&](double u, double v) {
        const double a = fractal(g, u, v, 5), b = fractal(TileNoise{32, 32, 3002}, u, v, 2);
        return mix(mix(rgb255(36, 62, 46), rgb255(78, 104, 72), a), rgb255(140, 150, 120), b * 0.3);
    });
    TileNoise r{6, 6, 3003};
    texture("stage3_rock.png", 256, [&](double u, double v) {
        const double a = fractal(r, u, v, 6);
        const double strata = 0.5 + 0.5 * std::sin((v * 10 + a * 3) * 2 * M_PI);
        return mix(rgb255(70, 70, 80), rgb255(140, 135, 140), a * 0.7 + strata * 0.3);
    });
    TileNoise w{4, 4, 3004};
    texture("stage3_water.png", 128, [&](double u, double v) {
        const double glint = fractal(w, u, v, 4);
        return mix(rgb255(60, 90, 110), rgb255(190, 210, 220), smoothstep(0.6, 0.8, glint));
    });
    texture("stage3_tree.png", 64, [&](double u, double v) {
        const double a = fractal(TileNoise{4, 8, 3005}, u, v, 4);
        return mix(rgb255(25, 55, 35), rgb255(70, 110, 60), a);
    });
}

void stage4Textures() {
    TileNoise n{4, 4, 4001};
    texture(
        "stage4_plate.png", 128,
        [&](double u, double v) {
            const double rust = smoothstep(0.55, 0.8, fractal(n, u, v, 5));
            const double seam = (u < 0.02 || v < 0.02) ? 1 : 0;
            return mix(mix(rgb255(70, 80, 90), rgb255(110, 70, 45), rust * 0.6), rgb255(20, 25, 30), seam);
        },
        [](cairo_t *cr) {
            for (const double x : {10.0, 118.0})
                for (const double y : {10.0, 118.0}) {
                    shadedDisc(cr, x, y, 4, rgb255(190, 200, 210), rgb255(50, 55, 60));
                }
        });
    texture("stage4_grate.png", 64, [&](double u, double v) {
        const double bar = (std::fmod(u * 8, 1.0) < 0.25 || std::fmod(v * 8, 1.0) < 0.25) ? 1 : 0;
        return mix(rgb255(10, 30, 30), rgb255(90, 100, 105), bar);
    });
    texture("stage4_tower.png", 128, [&](double u, double v) {
        // Iron wall with rows of lit slits.
        const double slit = (std::fmod(v * 4, 1.0) > 0.45 && std::fmod(v * 4, 1.0) < 0.6 &&
                             std::fmod(u * 3, 1.0) > 0.2 && std::fmod(u * 3, 1.0) < 0.8)
                                ? 1
                                : 0;
        const Rgb wall = mix(rgb255(45, 50, 60), rgb255(75, 80, 90), fractal(n, u, v, 3));
        return mix(wall, rgb255(255, 190, 90), slit);
    });
    lampTexture("stage4_lamp.png", rgb255(255, 220, 220), rgb255(255, 30, 20));
    texture("stage4_stripe.png", 64, [&](double u, double v) {
        const bool yellow = std::fmod((u + v) * 4, 1.0) < 0.5;
        return yellow ? rgb255(200, 160, 30) : rgb255(25, 25, 25);
    });
}

void stage5Textures() {
    TileNoise n{3, 3, 5001};
    texture("stage5_cloud.png", 256, [&](double u, double v) {
        // Cloud tops before dawn: soft violet billows with pale rims.
        const double a = fractal(n, u, v, 4);
        const double rim = smoothstep(0.5, 0.72, a);
        return mix(mix(rgb255(45, 35, 85), rgb255(130, 100, 160), a), rgb255(235, 200, 225), rim * 0.65);
    });
    texture("stage5_grass.png", 64, [&](double u, double v) {
        const double a = fractal(TileNoise{4, 4, 5003}, u, v, 4);
        return mix(rgb255(40, 60, 60), rgb255(120, 120, 110), a);
    });
    texture("stage5_rock.png", 64, [&](double u, double v) {
        const double a = fractal(TileNoise{4, 4, 5002}, u, v, 4);
        return mix(rgb255(50, 35, 60), rgb255(120, 90, 110), a);
    });
}

// ---------------------------------------------------------------- geometry
// A ground grid over (x0..x1, z0..z1). Every `repeat` x `repeat` block of cells maps the whole
// (tiling) texture once, so big grids need not show a small texture over and over. height(x, z) and
// materialAt(x, z) are sampled at corners and cell centres.
void ground(MqoWriter &m, double x0, double x1, double z0, double z1, double step,
            const std::function<double(double, double)> &height,
            const std::function<int(double, double)> &materialAt, int repeat = 1) {
    const int nx = static_cast<int>(std::lround((x1 - x0) / step)),
              nz = static_cast<int>(std::lround((z1 - z0) / step));
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const double x = x0 + i * step, z = z0 + j * step;
            const V3 a{x, height(x, z + step), z + step}, b{x + step, height(x + step, z + step), z + step};
            const V3 c{x + step, height(x + step, z), z}, d{x, height(x, z), z};
            // v runs down the texture as z falls, u across as x grows
            const double u0 = static_cast<double>(i % repeat) / repeat, u1 = u0 + 1.0 / repeat;
            const double v1 = 1.0 - static_cast<double>(j % repeat) / repeat, v0 = v1 - 1.0 / repeat;
            const double uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
            m.quad(a, b, c, d, {0, 1, 0}, materialAt(x + step / 2, z + step / 2), uv);
        }
}

// A flat ribbon following a path along z (x = centre(z)), for rivers and carpets.
void ribbonZ(MqoWriter &m, double z0, double z1, double step, double halfWidth, double y,
             const std::function<double(double)> &centre, int material) {
    for (double z = z0; z < z1 - 1e-6; z += step) {
        const double ca = centre(z + step), cb = centre(z);
        const V3 a{ca - halfWidth, y, z + step}, b{ca + halfWidth, y, z + step};
        const V3 c{cb + halfWidth, y, z}, d{cb - halfWidth, y, z};
        m.quad(a, b, c, d, {0, 1, 0}, material, fullUv);
    }
}

bool stage1(const std::string &dir) {
    // Forest at night. Camera (67, 50, -50) looking steeply down; the model (scale 2) drifts towards
    // the camera by some 1700 units over the stage, sinks 166 units at the middle of it, and drifts on
    // for as long as Ein talks or fights. So everything repeats every 640 units along z (the renderer
    // draws it a whole repeat back once the scroll has run one), over two repeats from z -140.
    constexpr double repeat = STAGE1_SCENERY_REPEAT / 2, z0 = -140, z1 = z0 + 2 * repeat;
    MqoWriter m;
    const int forest = m.material("forest", 1, 1, 1, "stage1_forest.png");
    const int water = m.material("river", 1, 1, 1, "stage1_water.png");
    const int pine = m.material("pine", 1, 1, 1, "stage1_pine.png");
    auto river = [&](double z) {
        const double t = 2 * M_PI * (z + 10) / repeat; // crossing the view as the stage opens
        return 35 + 45 * std::sin(t) + 15 * std::sin(3 * t);
    };
    TileNoise hillNoise{12, 15, 1101};
    // The river runs in a channel below its water: every ground corner within 18 of its middle lies
    // at -1, so no ground triangle (20 units across) reaches above the water inside its banks 9 out.
    auto height = [&](double x, double z) {
        const double valley = smoothstep(18, 48, std::fabs(x - river(z)));
        const double hills = fractal(hillNoise, (x + 200) / 480.0, (z - z0) / repeat, 3) * 9 - 1.5;
        return -1 + valley * (hills + 1);
    };
    m.beginObject("ground");
    ground(m, -200, 280, z0, z1, 20, height, [&](double, double) { return forest; });
    m.beginObject("river");
    ribbonZ(m, z0, z1, 10, 9, 0.3, river, water);
    m.beginObject("trees");
    Rng rng(1102);
    for (int k = 0; k < 560; ++k) {
        // Placed in the first repeat and copied into the second, so the two are alike. Seen from
        // above a tree is round: a six-sided cone, not a square pyramid.
        // A tree whose copy would stand past the model's end has none (it is out of sight by then).
        const double x = rng.uniform(-190, 270), z = rng.uniform(z0 + 3, z0 + repeat + 3);
        const double size = rng.uniform(1.4, 2.8);
        if (std::fabs(x - river(z)) < 22)
            continue;
        for (const double shift : {0.0, repeat})
            if (z + shift + 3 <= z1)
                m.cone({x, height(x, z) - 0.5, z + shift}, size * 0.8, size * 2.2, 6, pine, -1);
    }
    return m.write(dir + "/stage1.mqo");
}

bool stage2(const std::string &dir) {
    // The dark hall: one 160-unit length of it along -z (800 world units at scale (7, 5, 5)), repeating
    // every 20 units. The camera stands at world height 100 (20 units here), 12 units above the floor,
    // looking down the hall between two rows of pillars with candles.
    MqoWriter m;
    const int floor = m.material("floor", 1, 1, 1, "stage2_floor.png");
    const int carpet = m.material("carpet", 1, 1, 1, "stage2_carpet.png");
    const int wall = m.material("wall", 1, 1, 1, "stage2_wall.png");
    const int pillar = m.material("pillar", 1, 1, 1, "stage2_pillar.png");
    const int ceiling = m.material("ceiling", 1, 1, 1, "stage2_ceiling.png");
    const int flame = m.material("flame", 1, 1, 1, "stage2_flame.png", 1.0);
    const double floorY = 8, ceilingY = 44, wallX = 20, pillarX = 14;
    m.beginObject("floor");
    ground(
        m, -wallX, wallX, -160, 0, 10, [&](double, double) { return floorY; },
        [&](double, double) { return floor; });
    ribbonZ(
        m, -160, 0, 10, 4, floorY + 0.05, [](double) { return 0.0; }, carpet);
    m.beginObject("walls");
    for (double z = -160; z < 0; z += 20) {
        m.quad({-wallX, ceilingY, z}, {-wallX, ceilingY, z + 20}, {-wallX, floorY, z + 20},
               {-wallX, floorY, z}, {1, 0, 0}, wall, fullUv);
        m.quad({wallX, ceilingY, z + 20}, {wallX, ceilingY, z}, {wallX, floorY, z}, {wallX, floorY, z + 20},
               {-1, 0, 0}, wall, fullUv);
    }
    m.beginObject("ceiling");
    for (double z = -160; z < 0; z += 20)
        for (double x = -wallX; x < wallX - 1e-6; x += 10)
            m.quad({x, ceilingY, z}, {x + 10, ceilingY, z}, {x + 10, ceilingY, z + 20}, {x, ceilingY, z + 20},
                   {0, -1, 0}, ceiling, fullUv);
    m.beginObject("pillars");
    for (double z = -10; z > -160; z -= 20)
        for (const double x : {-pillarX, pillarX}) {
            m.box({x - 1, floorY, z - 1.5}, {x + 1, ceilingY, z + 1.5}, pillar, pillar);
            // a plinth, a candle holder facing the hall and a beam across from each pair
            m.box({x - 1.6, floorY, z - 2.1}, {x + 1.6, floorY + 2, z + 2.1}, pillar, pillar);
            const double inward = x < 0 ? 1.0 : -1.0;
            m.box({x + inward * 1.0 - 0.4, 22, z - 0.4}, {x + inward * 1.8 + 0.4, 22.6, z + 0.4}, pillar,
                  pillar);
            const double fx = x + inward * 1.4;
            m.quad({fx - 0.8, 25.4, z}, {fx + 0.8, 25.4, z}, {fx + 0.8, 22.6, z}, {fx - 0.8, 22.6, z},
                   {0, 0, 1}, flame, fullUv);
            m.quad({fx, 25.4, z - 0.8}, {fx, 25.4, z + 0.8}, {fx, 22.6, z + 0.8}, {fx, 22.6, z - 0.8},
                   {1, 0, 0}, flame, fullUv);
            if (x < 0)
                m.box({-wallX, ceilingY - 4, z - 1}, {wallX, ceilingY - 2.5, z + 1}, pillar, pillar);
        }
    return m.write(dir + "/stage2.mqo");
}

bool stage3(const std::string &dir) {
    // The misty valley, scrolling sideways: 1400 units along x (twice the 700-unit repeat, 350 world
    // units at scale 0.5), so the two copies always cover the view. A river runs along the valley
    // floor, mountains rise behind it into the fog.
    MqoWriter m;
    const int grass = m.material("grass", 1, 1, 1, "stage3_grass.png");
    const int rock = m.material("rock", 1, 1, 1, "stage3_rock.png");
    const int water = m.material("water", 1, 1, 1, "stage3_water.png");
    const int tree = m.material("tree", 1, 1, 1, "stage3_tree.png");
    TileNoise hills{7, 4, 3101};
    auto height = [&](double x, double z) {
        const double u = (x + 700) / 700.0, v = (-z) / 1200.0; // u repeats every 700 units
        const double n = fractal(hills, u, v, 4);
        const double far = smoothstep(-420, -900, z);                // mountains behind the river
        const double bank = smoothstep(30, 110, std::fabs(z + 360)); // the river's trough
        return (bank * (10 + n * 40) + far * (120 + n * 260)) - (1 - bank) * 6;
    };
    m.beginObject("land");
    ground(m, -700, 700, -1000, -40, 25, height,
           [&](double x, double z) { return height(x, z) > 90 ? rock : grass; });
    m.beginObject("river");
    for (double x = -700; x < 700; x += 50)
        m.quad({x, 2, -330}, {x + 50, 2, -330}, {x + 50, 2, -390}, {x, 2, -390}, {0, 1, 0}, water, fullUv);
    m.beginObject("trees");
    Rng rng(3102);
    for (int k = 0; k < 160; ++k) {
        // Place trees in one 700-unit period and repeat them, so the tile joins.
        // Kept clear of the period's ends so no tree straddles the joint.
        const double x = rng.uniform(-690, -10), z = rng.uniform(-300, -60);
        const double size = rng.uniform(8, 16);
        for (const double shift : {0.0, 700.0})
            m.pyramid({x + shift, height(x, z) - 1, z}, size * 0.5, size * 2.4, tree);
    }
    return m.write(dir + "/stage3.mqo");
}

bool stage4(const std::string &dir) {
    // The iron fortress: a deck of plates with a trench, blocks, pipes and warning lamps. The camera
    // looks steeply down from (11, 50, -50); the model (scale 1.5) moves 680 world units towards it
    // over the stage and on while Shu's first words are read, so the deck repeats every 320 units
    // along z (the renderer draws it a repeat back once the scroll has run one) and runs from z -60
    // to 580, two repeats.
    constexpr double repeat = STAGE4_SCENERY_REPEAT / 1.5, z0 = -60, z1 = z0 + 2 * repeat;
    MqoWriter m;
    const int plate = m.material("plate", 1, 1, 1, "stage4_plate.png");
    const int grate = m.material("grate", 1, 1, 1, "stage4_grate.png");
    const int tower = m.material("tower", 1, 1, 1, "stage4_tower.png");
    const int stripe = m.material("stripe", 1, 1, 1, "stage4_stripe.png");
    const int lamp = m.material("lamp", 1, 1, 1, "stage4_lamp.png", 1.0);
    // to the right of the field
    auto trench = [&](double z) { return 52 + 12 * std::sin(2 * M_PI * (z - z0) / repeat); };
    m.beginObject("deck");
    ground(
        m, -100, 120, z0, z1, 10,
        [&](double x, double z) { return std::fabs(x - trench(z)) < 10 ? -8.0 : 0.0; },
        [&](double x, double z) { return std::fabs(x - trench(z)) < 10 ? grate : plate; });
    m.beginObject("trench-edges");
    ribbonZ(
        m, z0, z1, 10, 1.5, 0.1, [&](double z) { return trench(z) - 11.5; }, stripe);
    ribbonZ(
        m, z0, z1, 10, 1.5, 0.1, [&](double z) { return trench(z) + 11.5; }, stripe);
    m.beginObject("blocks");
    Rng rng(4101);
    for (int k = 0; k < 210; ++k) {
        // Placed in the first repeat and copied into the second.
        const double x = rng.uniform(-60, 115), z = rng.uniform(z0 + 5, z0 + repeat + 5);
        if (std::fabs(x - trench(z)) < 18)
            continue;
        const double w = rng.uniform(2.5, 8), d = rng.uniform(2.5, 9), h = rng.uniform(1.5, 11);
        const bool lit = rng.below(3) == 0;
        for (const double shift : {0.0, repeat}) {
            const double zc = z + shift;
            if (zc + d / 2 > z1)
                continue;
            m.box({x - w / 2, 0, zc - d / 2}, {x + w / 2, h, zc + d / 2}, tower, plate);
            if (lit) {
                // a red lamp on the roof
                const double s = 0.7;
                m.quad({x - s, h + 0.05, zc + s}, {x + s, h + 0.05, zc + s}, {x + s, h + 0.05, zc - s},
                       {x - s, h + 0.05, zc - s}, {0, 1, 0}, lamp, fullUv);
            }
        }
    }
    m.beginObject("pipes");
    for (const double x : {-22.0, -18.5, 90.0, 93.5})
        for (const double z : {z0, z0 + repeat})
            m.box({x - 1.2, 0, z}, {x + 1.2, 2.4, z + repeat}, stripe, tower);
    for (double z = z0 + 20; z < z1; z += 80)
        m.box({-100, 0, z - 1}, {120, 1.6, z + 1}, tower, tower);
    return m.write(dir + "/stage4.mqo");
}

bool stage5(const std::string &dir) {
    // The sea of clouds before dawn, one 400-unit tile along z repeating exactly; the camera at height
    // 60 looks almost level across it, the fog (300 to 500) hides the far edge. Rocks float above.
    MqoWriter m;
    const int cloud = m.material("cloud", 1, 1, 1, "stage5_cloud.png");
    const int rock = m.material("rock", 1, 1, 1, "stage5_rock.png");
    const int grass = m.material("grass", 1, 1, 1, "stage5_grass.png");
    TileNoise swell{6, 3, 5101}, puffs{14, 7, 5103};
    auto height = [&](double x, double z) {
        // repeats every 400 in z: both fields take z / 400 as their v
        const double u = (x + 500) / 1000.0, v = z / 400.0;
        const double mound = std::pow(fractal(puffs, u, v, 2), 2.0);
        return fractal(swell, u, v, 3) * 24 + mound * 40 - 48;
    };
    m.beginObject("clouds");
    ground(
        m, -500, 500, 0, 400, 12.5, height, [&](double, double) { return cloud; }, 4);
    m.beginObject("islands");
    Rng rng(5102);
    for (int k = 0; k < 5; ++k) {
        // Kept inside the tile so none straddles the joint.
        const double x = rng.uniform(-260, 320), z = rng.uniform(60, 340), r = rng.uniform(8, 16);
        const double y = rng.uniform(5, 25);
        m.cone({x, y, z}, r, r * 0.5, 8, grass, -1);
        m.cone({x, y, z}, r, -r * 2.2, 8, rock, -1);
    }
    return m.write(dir + "/stage5.mqo");
}

} // namespace

bool generateModels(const std::string &outDir) {
    const std::string dir = outDir + "/media";
    const int failuresBefore = pictureFailures();
    stage1Textures();
    stage2Textures();
    stage3Textures();
    stage4Textures();
    stage5Textures();
    bool ok = pictureFailures() == failuresBefore;
    ok = stage1(dir) && ok;
    ok = stage2(dir) && ok;
    ok = stage3(dir) && ok;
    ok = stage4(dir) && ok;
    ok = stage5(dir) && ok;
    return ok;
}
