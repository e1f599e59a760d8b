/*
 * Defines the hold counters and sets them all back to zero.
 */
#include "app/input.h"

#include <cstring>

uint8_t keyHold[256];
uint8_t padHold[28];

void resetInputGlobals() {
    std::memset(keyHold, 0, sizeof keyHold);
    std::memset(padHold, 0, sizeof padHold);
}
