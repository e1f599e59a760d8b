// A world with the menus' sounds loaded from tiny WAV files and their pictures given distinct
// handles, so a test can tell which sound played and which picture a screen drew where.
#pragma once

#include "test_support.h"

#include "app/world.h"
#include "assets/assets.h"
#include "core/input.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// 16-bit mono PCM at 8000 Hz, `ms` long.
inline std::string wavBytes(int ms) { return silentWav(8000, 16, 16u * static_cast<uint32_t>(ms)); }

class ScreenTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        writeFile("short.wav", wavBytes(50));
        se.cursor = loadSound("short.wav");
        se.confirm = loadSound("short.wav");
        ASSERT_NE(se.cursor, -1);
        ASSERT_NE(se.confirm, -1);
        // Handles the headless kit does not know are still recorded, which is all a test needs.
        int next = 9000;
        img.titleBack = next++, img.titleFront = next++, img.weaponBack = next++;
        for (int &h : img.selectLit)
            h = next++;
        for (int &h : img.select)
            h = next++;
        for (int &h : img.weaponEmblem)
            h = next++;
        img.option = next++, img.musicRoom = next++, img.musicRoomWindow = next++, img.musicBar = next++;
        musicSlot = -1;
    }

    // Between the cases of a table: every game global back to its start, keys up, no joypad.
    // The loaded sounds stay (their play counts keep adding up).
    static void freshWorld() {
        resetWorld();
        headlessReleaseAllKeys();
        headlessSetPadConnected(0);
        headlessSetPadButtons(0);
    }

    // Holds exactly these keys (every other one up) until the next call.
    static void holdKeys(std::initializer_list<int> keys) {
        headlessReleaseAllKeys();
        for (int k : keys)
            headlessSetKey(k, 1);
    }

    static std::vector<DrawCall> recordedDraws() {
        const DrawCall *d = headlessDraws();
        return std::vector<DrawCall>(d, d + headlessDrawCount());
    }
    // The texts drawn, optionally only those at x.
    static std::vector<DrawCall> textsDrawn(int atX = -1) {
        std::vector<DrawCall> out;
        const DrawCall *d = headlessDraws();
        for (int i = 0; i < headlessDrawCount(); ++i)
            if (d[i].op == DrawOp::Text && (atX < 0 || d[i].x == atX))
                out.push_back(d[i]);
        return out;
    }
    static const DrawCall *findImage(int handle) {
        const DrawCall *d = headlessDraws();
        for (int i = 0; i < headlessDrawCount(); ++i)
            if (d[i].op == DrawOp::Image && d[i].handle == handle)
                return &d[i];
        return nullptr;
    }
};
