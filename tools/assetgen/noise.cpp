/*
 * Computes repeating value noise and writes computed colours into a cairo image. Lattice corners
 * get hashed values, a sample blends the four corners round it, and the fractal sum stacks such
 * layers at doubling cell counts. Corner indices are wrapped before they are hashed, which is what
 * makes opposite edges meet.
 */
#include "noise.h"

#include <algorithm>
#include <cmath>

namespace {
double lattice(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / 16777215.0;
}

// The % operator keeps the sign of i, so n is added and the remainder taken again: wrap(-1, 4) is
// (-1 + 4) % 4 = 3. n must be positive.
int wrap(int i, int n) { return ((i % n) + n) % n; }

double smooth(double t) { return t * t * (3 - 2 * t); }
} // namespace

double TileNoise::at(double x, double y) const {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const int x0 = wrap(ix, cellsX), x1 = wrap(ix + 1, cellsX), y0 = wrap(iy, cellsY),
              y1 = wrap(iy + 1, cellsY);
    const double a = lattice(x0, y0, seed), b = lattice(x1, y0, seed);
    const double c = lattice(x0, y1, seed), d = lattice(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractal(const TileNoise &base, double u, double v, int octaves) {
    double sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        const int k = 1 << o;
        TileNoise layer{base.cellsX * k, base.cellsY * k, base.seed + 101u * o};
        // Cell counts and coordinates grow by the same k, so each layer still has period 1 in u
        // and v.
        sum += amp * layer.at(u * layer.cellsX, v * layer.cellsY);
        weight += amp;
        amp *= 0.5;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that keeps the sum in 0..1. octaves
    // must be at least 1, or this is 0 / 0.
    return sum / weight;
}

void shadePixels(cairo_surface_t *surface, const std::function<void(int, int, double *)> &shade) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char *data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            double c[4] = {0, 0, 0, 0};
            shade(x, y, c);
            const double a = std::clamp(c[3], 0.0, 1.0);
            // Cairo's ARGB32 holds premultiplied colour, hence the factor a: a channel of 1.0 at
            // alpha 0.5 is stored as 128.
            auto ch = [a](double v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255));
            };
            row[x] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (ch(c[0]) << 16) |
                     (ch(c[1]) << 8) | ch(c[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
}
