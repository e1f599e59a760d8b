/*
 * Packs game keys, joypad 1's word and the pad count into a frame, and answers key and pad reads
 * from one. overrideInput keeps a copy that heldInput returns until nullptr is passed. Bit i of
 * the keys stands for INPUT_KEYS[i], so a key outside that list reads as up.
 */
#include "platform/inputframe.h"

#include "platform/padmap.h"

#include <cstring>

namespace {
InputFrame held;
bool holding = false;
} // namespace

const InputFrame *heldInput() { return holding ? &held : nullptr; }

void overrideInput(const InputFrame *frame) {
    holding = frame != nullptr;
    if (frame)
        held = *frame;
}

InputFrame frameOfDevices(const char keys[256], uint32_t pad, int pads) {
    InputFrame f{0, pad & 0x0FFFFFFFu, pads};
    for (int i = 0; i < INPUT_KEY_COUNT; ++i)
        if (keys[INPUT_KEYS[i]])
            f.keys |= 1u << i;
    return f;
}

void keysOfFrame(const InputFrame &frame, char keys[256]) {
    std::memset(keys, 0, 256);
    for (int i = 0; i < INPUT_KEY_COUNT; ++i)
        if (frame.keys & (1u << i))
            keys[INPUT_KEYS[i]] = 1;
}

int keyOfFrame(const InputFrame &frame, int scanCode) {
    for (int i = 0; i < INPUT_KEY_COUNT; ++i)
        if (INPUT_KEYS[i] == scanCode)
            return static_cast<int>((frame.keys >> i) & 1u);
    return 0;
}

int padOfFrame(const InputFrame &frame, int selector) {
    uint32_t word = 0;
    if ((selector & 0xFFF) == PAD_1)
        word |= frame.pad;
    // The keyboard's pad bits come from the frame's own keys, not from the live keyboard.
    if (selector & PAD_KEY) {
        char keys[256];
        keysOfFrame(frame, keys);
        word |= padBitsFromKeys(keys);
    }
    return static_cast<int>(word & 0x0FFFFFFFu);
}
