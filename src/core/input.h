// Keyboard and joypad hold counters, refreshed once per poll: any screen can tell "pressed this
// poll" (1) from "held" (non-zero) without keeping its own memory.
#pragma once

#include "platform/kit.h"

#include <cstdint>

extern uint8_t keyHold[256];
extern uint8_t padHold[PAD_BITS];

void pollInput();

// Hold count of a joypad bit. The button numbers come from a hand-edited config.txt, so a number
// outside the table reads as released rather than indexing past it.
inline int padPressed(int bit) { return bit >= 0 && bit < PAD_BITS ? padHold[bit] : 0; }
inline bool padHeld(int bit) { return padPressed(bit) != 0; }

void resetInputGlobals();
