// Value noise that repeats: a field sampled with noise(x, y) has period cellsX x cellsY lattice cells,
// so layers built from it tile without seams. Also a direct pixel writer for such fields.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

struct TileNoise {
    int cellsX, cellsY;
    uint32_t seed;
    // x, y in lattice units; the result is 0..1 and repeats every cellsX, cellsY.
    double at(double x, double y) const;
};

// Fractal sum of `octaves` layers, each with twice the cells of the one before; 0..1. The field repeats
// over (0..1) x (0..1) in u, v.
double fractal(const TileNoise &base, double u, double v, int octaves);

// Calls shade(x, y, rgba) for every pixel of the surface and stores the straight (not premultiplied)
// colour it returns, 0..1 each.
void shadePixels(cairo_surface_t *surface, const std::function<void(int, int, double *)> &shade);
