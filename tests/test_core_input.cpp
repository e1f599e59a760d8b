// Hold counters: 1 on the poll a key goes down, counting while held; the keyboard wraps at 256,
// the joypad stops at 156.
#include "test_support.h"

#include "core/input.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace {
class HoldCounters : public WorldTest {};
} // namespace

TEST_F(HoldCounters, KeyboardCounterWrapsAfter255) {
    headlessSetKey(44, 1);
    for (int poll = 1; poll <= 255; ++poll) {
        pollInput();
        ASSERT_EQ(keyHold[44], poll);
    }
    pollInput();
    EXPECT_EQ(keyHold[44], 0); // held for 256 polls reads as up ...
    pollInput();
    EXPECT_EQ(keyHold[44], 1); // ... then as freshly pressed
    EXPECT_EQ(keyHold[45], 0);
}

TEST_F(HoldCounters, JoypadCounterStopsAt156) {
    headlessSetPadConnected(1);
    headlessSetPadButtons(1u << 17);
    for (int poll = 1; poll <= 400; ++poll)
        pollInput();
    EXPECT_EQ(padHold[17], 156);
    headlessSetPadButtons(0);
    pollInput();
    EXPECT_EQ(padHold[17], 0);
}

TEST_F(HoldCounters, OnlyTheStateAtPollTimeCounts) {
    headlessSetKey(45, 1);
    pollInput();
    pollInput();
    EXPECT_EQ(keyHold[45], 2);
    // Released and pressed again between two polls: the poll never sees it up.
    headlessSetKey(45, 0);
    headlessSetKey(45, 1);
    pollInput();
    EXPECT_EQ(keyHold[45], 3);
    headlessSetKey(45, 0);
    pollInput();
    EXPECT_EQ(keyHold[45], 0);
}

TEST_F(HoldCounters, MappedKeysSetPadBitsWithoutAJoypad) {
    // Z is mapped onto button 1 (bit 4); no joypad is connected.
    headlessSetKey(44, 1);
    pollInput();
    EXPECT_EQ(readPad(PAD_1), 0);
    EXPECT_EQ(padHold[4], 1);
    EXPECT_EQ(keyHold[44], 1);
}
