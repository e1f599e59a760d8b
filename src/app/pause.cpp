// The pause screen and the continue offer, both drawn over the frozen play field.
#include "app/game.h"
#include "app/menu_kit.h"
#include "app/practice.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "assets/texts.h"
#include "core/bosses.h"
#include "core/input.h"
#include "core/practice.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

namespace {

unsigned itemColour(int item) {
    return item == menuCursor ? makeColor(255, 255, 0) : makeColor(255, 255, 225);
}

// Both menus have two items; a move in either direction swaps them.
void toggleCursor(int up, int down) {
    if (menuDelay == 0 && up) {
        menuCursor = (menuCursor + 1) % 2;
        menuDelay = 10;
    }
    if (menuDelay == 0 && down) {
        menuCursor = (menuCursor + 1) % 2;
        menuDelay = 10;
    }
    if (menuDelay > 0)
        menuDelay -= 1;
}

// A practice's pause has a third item, Retry, below the two; up and down step through the three.
void moveThreeItems(int up, int down) {
    if (menuDelay == 0 && up) {
        menuCursor = (menuCursor + 2) % 3;
        menuDelay = 10;
    }
    if (menuDelay == 0 && down) {
        menuCursor = (menuCursor + 1) % 3;
        menuDelay = 10;
    }
    if (menuDelay > 0)
        menuDelay -= 1;
}

int confirmPressed() { return keyHold[KEY_Z] == 1 || (padPressed(padShot) == 1 && padCount() >= 1); }

int bossFightOn() { return anyBossAlive() ? 1 : 0; }

} // namespace

void pauseScreenFrame() {
    pollInput();
    int pad = readPad(PAD_1);
    int padConnected = padCount() >= 1;
    const bool practice = practiceKind != PRACTICE_NONE;
    const int up = keyDown(KEY_UP) || ((pad & PAD_UP) && padConnected);
    const int down = keyDown(KEY_DOWN) || ((pad & PAD_DOWN) && padConnected);
    if (practice)
        moveThreeItems(up, down);
    else
        toggleCursor(up, down);

    stopSound(musicSlot);
    stageClockFrozen = 1;
    drawTextFormatted(190, 200, makeColor(255, 255, 255), "%s", text(TEXT_PAUSE_TITLE));
    drawTextFormatted(200, 225, itemColour(0), "%s", text(TEXT_PAUSE_RESUME));
    drawTextFormatted(200, 250, itemColour(1), "%s", text(TEXT_PAUSE_TO_TITLE));
    if (practice)
        drawTextFormatted(200, 275, itemColour(2), "%s", say("もう一度", "Retry"));
    shotDrawCount = 0;

    if (!confirmPressed())
        return;
    // Retry leaves as the second item does; the practice then starts again at once.
    if (practice && menuCursor == 2)
        askPracticeRetry();
    if (menuCursor == 1 || (practice && menuCursor == 2)) {
        gameState = STATE_TITLE;
        menuCursor = 0;
        menuDelay = 10;
        playHalt = HALT_NONE;
        stopSound(musicSlot);
        // The title loads its own track into the slot; release the stage's first so it is not lost.
        setSoundLoadMode(3);
        selectTrack(0);
        return;
    }
    // A boss fight keeps the stage clock held until the boss is beaten.
    if (!bossFightOn())
        stageClockFrozen = 0;
    playSound(musicSlot, PLAY_LOOP, 0);
    menuCursor = 0;
    playHalt = HALT_NONE;
    extraChosen = 0;
}

// The other ways out of play (a practice over, a watched replay stopped) leave it as the pause
// menu's way to the title does.
void leavePlay() {
    loadStageScenery(0);
    setSoundLoadMode(3);
    selectTrack(0);
    extraChosen = 0;
    playHalt = HALT_NONE;
    continueFade = 0;
    menuCursor = 0;
    menuDelay = 10;
}

int continueScreenFrame() {
    pollInput();
    int pad = readPad(PAD_1);
    toggleCursor(keyDown(KEY_UP) || (pad & PAD_UP), keyDown(KEY_DOWN) || (pad & PAD_DOWN));

    drawTextFormatted(120, 200, makeColor(255, 255, 255), text(TEXT_CONTINUE_QUESTION), Player.continuesLeft);
    drawTextFormatted(150, 225, itemColour(0), "%s", text(TEXT_CONTINUE_YES));
    drawTextFormatted(155, 250, itemColour(1), "%s", text(TEXT_CONTINUE_NO));
    stopSound(musicSlot);
    shotDrawCount = 0;

    if (!confirmPressed())
        return 0;
    if (menuCursor == 0) {
        if (Player.continuesLeft > 0) {
            Player.mana = 2000.0;
            Player.continuesLeft -= 1;
            playHalt = HALT_NONE;
            Player.lives = Player.startLives;
            score = 0;
            menuCursor = 0;
            menuDelay = 10;
            continueFade = 0;
            playSound(musicSlot, PLAY_LOOP, 0);
        }
        return 0;
    }
    saveRecord();
    menuCursor = 0;
    loadStageScenery(0);
    setSoundLoadMode(3);
    selectTrack(0);
    extraChosen = 0;
    return 1;
}
