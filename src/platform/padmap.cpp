#include "platform/padmap.h"

namespace {
struct KeyBit {
    int scanCode;
    int bit;
};
constexpr KeyBit keyBits[] = {
    {208, 0}, {203, 1}, {205, 2}, {200, 3},                   // Down, Left, Right, Up
    {44, 4},  {45, 5},  {46, 6},  {30, 7},  {31, 8}, {32, 9}, // Z X C A S D
    {16, 10}, {17, 11}, {1, 12},  {57, 13},                   // Q W Esc Space
};
} // namespace

uint32_t padBitsFromKeys(const char keys[256]) {
    uint32_t word = 0;
    for (const KeyBit &k : keyBits)
        if (keys[k.scanCode])
            word |= 1u << k.bit;
    return word;
}
