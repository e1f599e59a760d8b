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
#include "core/practice.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

namespace {

// Both menus move a row every ten frames while held; the pause menu's two rows (three in a practice,
// with Retry below) and the continue offer's two wrap round.
void moveCursor(const MenuInput &in, int rows) {
    stepMenuCursor(menuCursor, menuDelay, rows, in.up ? -1 : (in.down ? 1 : 0), steadyTiming(10));
}

void drawItem(int x, int y, int item, const char *text) {
    drawMenuRow(x, y, text, item == menuCursor, PAUSE_ROWS);
}

int bossFightOn() { return anyBossAlive() ? 1 : 0; }

} // namespace

void pauseScreenFrame() {
    const MenuInput in = readGameMenuKeys(PAD_DIRECTIONS_IF_CONNECTED | PAD_BUTTONS_IF_CONNECTED);
    const bool practice = practiceKind != PRACTICE_NONE;
    moveCursor(in, practice ? 3 : 2);

    stopSound(musicSlot);
    stageClockFrozen = 1;
    drawText(190, 200, say(TEXT_PAUSE_TITLE), makeColor(255, 255, 255));
    drawItem(200, 225, 0, say(TEXT_PAUSE_RESUME));
    drawItem(200, 250, 1, say(TEXT_PAUSE_TO_TITLE));
    if (practice)
        drawItem(200, 275, 2, say("もう一度", "Retry"));
    shotDrawCount = 0;

    if (!in.confirm)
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

int continueScreenFrame() {
    const MenuInput in = readGameMenuKeys(PAD_BUTTONS_IF_CONNECTED);
    moveCursor(in, 2);

    drawTextFormatted(120, 200, makeColor(255, 255, 255), say(TEXT_CONTINUE_QUESTION), Player.continuesLeft);
    drawItem(150, 225, 0, say(TEXT_CONTINUE_YES));
    drawItem(155, 250, 1, say(TEXT_CONTINUE_NO));
    stopSound(musicSlot);
    shotDrawCount = 0;

    if (!in.confirm)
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
