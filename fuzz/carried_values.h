// What the two fuzz targets of play state share (a replay's start state, a snapshot): where each
// carried global sits in the bytes, and one value changed at a place inside one of them.
#pragma once

#include "core/carried.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

// Where each carried global sits: a place is chosen global by global, so the single values get as
// many changes as the pools of thousands of records.
struct CarriedRegion {
    size_t at, size;
};

inline std::vector<CarriedRegion> carriedRegions() {
    std::vector<CarriedRegion> list;
    size_t at = 0;
#define REGION_OF(var, ...)                                                                                  \
    list.push_back({at, sizeof(var)});                                                                       \
    at += sizeof(var);
    VESKARIA_CARRIED_STATE(REGION_OF, REGION_OF)
#undef REGION_OF
    return list;
}

// A value at an aligned place inside region `r` of `state`: a whole number or a double, ordinary
// (three changes in four, so that play runs from it) or at an edge the checks must refuse.
inline void mutateCarriedValue(std::vector<uint8_t> &state, const CarriedRegion &r, std::mt19937 &rng) {
    // Mostly among a pool's first records (those play uses), now and then anywhere in it.
    const size_t span = rng() % 4 ? std::min<size_t>(r.size, 512) : r.size;
    size_t at = r.at + rng() % span;
    static const int32_t ordinary[] = {0,  1,  2,  3,  4,  5,  6,  7,   8,   9,    10,
                                       11, 12, 16, 20, 21, 22, 35, 100, 300, 1000, 4000};
    static const int32_t edges[] = {
        -1, 13, 21, 23, 36, 99, 20000, 0x7fffffff, -0x7fffffff - 1, -100000000, 100000000, 65535, 255, 256};
    static const double ordinaryDoubles[] = {0.0, -1.0, 1.0, 0.5, 100.0, 220.0, 400.0, -500.0, 1e6};
    static const double edgeDoubles[] = {1e300,
                                         -1e300,
                                         1e9,
                                         3e9,
                                         -3e9,
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()};
    const bool edge = rng() % 4 == 0;
    switch (rng() % 4) {
    case 0:
    case 1: {
        at &= ~size_t{3};
        if (at + 4 > state.size())
            return;
        const int32_t v = !edge       ? ordinary[rng() % std::size(ordinary)]
                          : rng() % 2 ? static_cast<int32_t>(rng())
                                      : edges[rng() % std::size(edges)];
        std::memcpy(&state[at], &v, 4);
        break;
    }
    case 2: {
        at &= ~size_t{7};
        if (at + 8 > state.size())
            return;
        const double v = edge ? edgeDoubles[rng() % std::size(edgeDoubles)]
                              : ordinaryDoubles[rng() % std::size(ordinaryDoubles)];
        std::memcpy(&state[at], &v, 8);
        break;
    }
    default:
        if (at < state.size())
            state[at] = static_cast<uint8_t>(rng());
        break;
    }
}
