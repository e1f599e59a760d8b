// Keyboard and joypad hold counters, refreshed once per poll.
#pragma once

#include <cstdint>

extern uint8_t keyHold[256];
extern uint8_t padHold[28];

void pollInput();

void resetInputGlobals();
