// The input-override half of the recorded input, shared by both kits: while a replay plays, every
// read answers from the pass's recorded frame.
#pragma once

#include "platform/kit.h"

// The frame reads answer from, or nullptr when the devices do.
const InputFrame *heldInput();
// A frame of the devices' state: `keys` as readAllKeys gives them, joypad 1's own word, pad count.
InputFrame frameOfDevices(const char keys[256], uint32_t pad, int pads);
void keysOfFrame(const InputFrame &frame, char keys[256]);
int keyOfFrame(const InputFrame &frame, int scanCode); // as keyDown(scanCode) would answer
int padOfFrame(const InputFrame &frame, int selector); // as readPad(selector) would answer
