// The ending: the dawn picture with the epilogue, and for a game finished without continuing the
// credits rising past, then the title with the extra stage open. Input is ignored throughout.
#include "app/game.h"

#include "assets/assets.h"
#include "assets/record.h"
#include "assets/texts.h"
#include "platform/kit.h"

namespace {

// Line k stands at (30, 60 + 20k) from frame 30k on (the long ending) or 20 + 20k on (the short one).
constexpr TextId longLines[11] = {
    TEXT_ENDING_LONG_1, TEXT_ENDING_LONG_2,  TEXT_ENDING_LONG_3,  TEXT_ENDING_LONG_4,
    TEXT_ENDING_LONG_5, TEXT_ENDING_LONG_6,  TEXT_ENDING_LONG_7,  TEXT_ENDING_LONG_8,
    TEXT_ENDING_LONG_9, TEXT_ENDING_LONG_10, TEXT_ENDING_LONG_11,
};
constexpr TextId shortLines[3] = {TEXT_ENDING_SHORT_1, TEXT_ENDING_SHORT_2, TEXT_ENDING_SHORT_3};

constexpr int CREDITS_FROM = 560, CREDITS_UNTIL = 2320, LONG_END = 2600, SHORT_END = 200;

void line(int y, TextId id) { drawTextFormatted(30, y, makeColor(255, 255, 255), "%s", text(id)); }

void startTrack(int track) {
    selectTrack(0);
    setSoundLoadMode(3);
    selectTrack(track);
    playSound(musicSlot, PLAY_LOOP, 1);
}

// The title loads its own track on its first frame without stopping whatever still plays.
void toTitle() {
    selectTrack(0);
    gameState = STATE_TITLE;
}

void longEnding(int n) {
    if (n == 30)
        startTrack(12);
    if (n == CREDITS_FROM + 1)
        startTrack(13);
    if (n >= 30 && n <= CREDITS_FROM) {
        drawImage(0, 0, img.end, 1);
        for (int k = 1; k <= 11; ++k)
            if (n >= 30 * k)
                line(60 + 20 * k, longLines[k - 1]);
        if (n >= 360)
            line(320, TEXT_ENDING_LONG_CLOSING);
    }
    // The credits rise a pixel a frame and come to rest with their foot on the screen.
    if (n >= CREDITS_FROM)
        drawImage(0, n <= CREDITS_UNTIL ? CREDITS_FROM - n : CREDITS_FROM - CREDITS_UNTIL, img.credits, 1);
    if (n >= LONG_END) {
        toTitle();
        gameCleared = 1;
        storedUnlock = 1;
        extraUnlocked = 1; // the title offers the extra stage at once
        saveRecord();
        loadRecord();
        newGameReset();
    }
}

void shortEnding(int n) {
    if (n == 1)
        startTrack(12);
    drawImage(0, 0, img.end, 1);
    for (int k = 1; k <= 3; ++k)
        if (n >= 20 + 20 * k)
            line(60 + 20 * k, shortLines[k - 1]);
    if (n >= 100)
        line(320, TEXT_ENDING_SHORT_CLOSING);
    // Nothing is saved here: the unlock stage 5 wrote opens the extra stage at the next start.
    if (n >= SHORT_END) {
        newGameReset();
        toTitle();
    }
}

} // namespace

void endingFrame() {
    stageClock += 1;
    if (endingContinues == 3)
        longEnding(stageClock);
    else
        shortEnding(stageClock);
}
