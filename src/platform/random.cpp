// The gameplay random generator: our own xorshift-style generator (splitmix64 seeding into
// xoshiro128**), so a run replays identically from its seed on every build and machine.
#include <cstdint>

#include "platform/kit.h"

namespace {
uint32_t state[4];

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t next() {
    const uint32_t result = rotl(state[1] * 5, 7) * 9;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotl(state[3], 11);
    return result;
}

struct Seeder {
    Seeder() { seedRandom(20061215u); }
} seeder;
} // namespace

void seedRandom(uint32_t seed) {
    uint64_t z = seed;
    for (uint32_t &s : state) {
        z += 0x9E3779B97F4A7C15ull;
        uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        s = static_cast<uint32_t>(x ^ (x >> 31));
    }
}

void saveRandomState(uint32_t out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = state[i];
}

void loadRandomState(const uint32_t in[4]) {
    for (int i = 0; i < 4; ++i)
        state[i] = in[i];
    // All zeros is xoshiro's one dead state: it would draw zeros for ever.
    if ((state[0] | state[1] | state[2] | state[3]) == 0)
        seedRandom(0);
}

int randomUpTo(int n) {
    if (n <= 0)
        return 0;
    // Rejection sampling keeps every value of 0..n equally likely.
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    const uint64_t limit = (0x100000000ull / range) * range;
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(r % range);
}
