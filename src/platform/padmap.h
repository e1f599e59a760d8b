// How the keyboard also drives the joypad state word, shared by both kits: arrows on the
// directions; Z, X, C, A, S, D, Q, W, Esc and Space on buttons 1 to 10 (bits 4 to 13).
#pragma once

#include <cstdint>

uint32_t padBitsFromKeys(const char keys[256]);
