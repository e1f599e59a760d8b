// Numbers in our own file formats (replays, snapshots) are little-endian whatever the machine: these
// write and read `bytes` bytes of one.
#pragma once

#include <cstdint>

inline void putLE(uint8_t *p, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint64_t getLE(const uint8_t *p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}
