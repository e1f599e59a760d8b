/*
 * Each poll turns the raw keyboard and pad state into counts of consecutive polls held, back to
 * zero on release.
 */
#include "core/input.h"

#include "platform/kit.h"

#include <cstring>

uint8_t keyHold[256];
uint8_t padHold[PAD_BITS];

void pollInput() {
    char keys[256];
    readAllKeys(keys);
    for (int k = 0; k < 256; ++k) {
        if (keys[k])
            keyHold[k] = static_cast<uint8_t>(keyHold[k] + 1); // wraps 255 -> 0 on purpose
        else
            keyHold[k] = 0;
    }
    const uint32_t word = static_cast<uint32_t>(readPad(PAD_KEY | PAD_1));
    for (int b = 0; b < PAD_BITS; ++b) {
        if (word & (1u << b)) {
            // Stops at 156, so unlike a key's count it never wraps to 0 mid-hold.
            if (padHold[b] <= 155)
                padHold[b] += 1;
        } else {
            padHold[b] = 0;
        }
    }
}

// A key or button still down counts from 1 again at the next poll, so it reads as newly pressed.
void resetInputGlobals() {
    std::memset(keyHold, 0, sizeof keyHold);
    std::memset(padHold, 0, sizeof padHold);
}
