// The title menu and the weapon select.
#include "app/game.h"
#include "app/menu_kit.h"
#include "app/practice.h"
#include "app/replay.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "assets/savefile.h"
#include "core/angles.h"
#include "core/zero.h"
#include "field/player.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

#include <cmath>
#include <string>

int menuCursor = 0;
int menuDelay = 0;
int titleScroll = 0;
int wheelScroll = 0;
int wheelDirection = 0;

namespace {

void drawTitleBackground() {
    drawImage(-titleScroll, 0, img.titleBack, 1);
    drawImage(640 - titleScroll, 0, img.titleBack, 1);
    drawImage(1280 - titleScroll, 0, img.titleBack, 1);
    drawImage(0, 0, img.titleFront, 1);
}

void drawTitleItems() {
    for (int i = 0; i < 5; ++i) {
        if (i == menuCursor)
            drawImage(440, 260 + 40 * i, img.selectLit[i], 1);
        else
            drawImage(460, 260 + 40 * i, img.select[i], 1);
    }
}

// Our foot line, at the left above the picture's credit line, where neither the items nor the
// selection bar reach: the way to the extras screen, or, on a locked Extra Start, what opens it (its
// confirm only sounds).
void drawFootLine() {
    setFontSize(16);
    const bool locked = menuCursor == 1 && extraUnlocked != 1;
    const char *line = locked ? say("コンティニューせずに全ステージをクリアすると開きます",
                                    "Clear every stage without a continue to open it")
                              : say("→ 練習・リプレイ", "→ Practice, replays");
    drawText(12, 434, line, makeColor(220, 220, 240), makeColor(0, 0, 0));
    setFontSize(20);
}

// While something is not being saved, the foot of the title says so, above the foot line.
void drawSaveNotice() {
    const std::string notice = say(saveNoticeJapanese().c_str(), saveNoticeEnglish().c_str());
    if (notice.empty())
        return;
    // Two short lines, clear of the menu on the right.
    const size_t split = notice.find('\n');
    setFontSize(14);
    drawText(8, 398, notice.substr(0, split).c_str(), makeColor(255, 210, 120), makeColor(0, 0, 0));
    if (split != std::string::npos)
        drawText(8, 415, notice.substr(split + 1).c_str(), makeColor(255, 210, 120), makeColor(0, 0, 0));
    setFontSize(20);
}

// Up and down, a move every ten frames while held.
void moveTitleCursor(const MenuInput &in) {
    if (stepMenuCursor(menuCursor, menuDelay, 5, in.up ? -1 : (in.down ? 1 : 0), steadyTiming(10)) != 0)
        playSound(se.cursor, PLAY_BACK, 1);
}

// Turns the emblem ring one step towards its resting phase 40 * menuCursor, the short way round.
void turnEmblemRing() {
    if (wheelDirection == 1) {
        if (wheelScroll < 40 * menuCursor || (menuCursor == 0 && wheelScroll >= 80))
            wheelScroll += 1;
        if (wheelScroll == 120 && menuCursor == 0)
            wheelScroll = 0;
    } else if (wheelDirection == -1) {
        if (wheelScroll > 40 * menuCursor || (menuCursor == 2 && wheelScroll < 0))
            wheelScroll -= 1;
        if (wheelScroll == 0 && menuCursor == 2)
            wheelScroll = 120;
    }
}

void drawEmblem(int position, int handle, int selected) {
    double a = position * PI_2_3 + wheelScroll * PI_60;
    int x = static_cast<int>(std::sin(a) * 180 + 170);
    int y = static_cast<int>(std::cos(a) * 120 + 100);
    if (!selected)
        setBlend(BLEND_ADD, 50);
    drawImage(x, y, handle, 1);
    setBlend(BLEND_NONE, 0);
}

void startChosenGame() {
    playSound(se.confirm, PLAY_BACK, 1);
    // Chosen on the extras screen: a practice instead of a game.
    if (startChosenPractice(menuCursor + 1)) {
        menuCursor = 0;
        menuDelay = 10;
        return;
    }
    Player.weapon = menuCursor + 1;
    menuCursor = 0;
    gameState = STATE_PLAY;
    menuDelay = 10;
    // E held at the moment of the confirm is the extra stage's back door, locked or not.
    if (extraChosen == 1 || keyDown(KEY_E)) {
        Player.lives = 3;
        Player.continuesLeft = 0;
        stageNo = 6;
    }
    loadStageScenery(0);
    setSoundLoadMode(3);
    selectTrack(0);
    if (stageNo >= 1 && stageNo <= 5)
        loadStageScenery(stageNo);
    replayGameStarts();
}

} // namespace

int titleMenuFrame() {
    const MenuInput in = readGameMenuKeys(PAD_ALWAYS);
    if (titleScroll >= 1280)
        titleScroll = 0;
    titleScroll += 8;

    drawTitleBackground();
    drawTitleItems();
    drawFootLine();
    drawSaveNotice();
    moveTitleCursor(in);
    // Right is the one direction the menu leaves unused: the way to the extras screen.
    if (menuDelay == 0 && in.right) {
        playSound(se.confirm, PLAY_BACK, 1);
        enterExtrasScreen();
        return 0;
    }

    if (!in.confirm)
        return 0;
    playSound(se.confirm, PLAY_BACK, 1);
    wheelScroll = 0;
    switch (menuCursor) {
    case 0:
        extraChosen = 0;
        prefetchStageScenery(stageNo);
        menuDelay = 10;
        gameState = STATE_WEAPON_SELECT_START;
        break;
    case 1:
        // Locked: the confirm sounds, and that is all.
        if (extraUnlocked == 1) {
            extraChosen = 1;
            menuCursor = 0;
            menuDelay = 10;
            gameState = STATE_WEAPON_SELECT_START;
        }
        break;
    case 2:
        menuDelay = 10;
        gameState = STATE_MUSIC_ROOM;
        // The music room plays its own tracks.
        setSoundLoadMode(3);
        selectTrack(0);
        break;
    case 3:
        menuDelay = 10;
        gameState = STATE_CONFIG;
        break;
    case 4:
        return 1;
    }
    return 0;
}

void weaponSelectFrame() {
    const MenuInput in = readGameMenuKeys(PAD_BUTTONS_IF_CONNECTED);

    // Right turns the ring back a place, left on; the 45-frame lock outlasts the 40-frame turn, so
    // the ring always comes to rest first.
    const int step =
        stepMenuCursor(menuCursor, menuDelay, 3, in.right ? -1 : (in.left ? 1 : 0), steadyTiming(45));
    if (step != 0) {
        playSound(se.cursor, PLAY_BACK, 1);
        wheelDirection = step;
    }

    drawImage(0, 0, img.weaponBack, 0);
    turnEmblemRing();
    // weaponEmblem is indexed by weapon: 0 wing, 1 obr, 2 star. Positions 1 and 2 hold star and obr.
    drawEmblem(0, img.weaponEmblem[0], menuCursor == 0);
    drawEmblem(1, img.weaponEmblem[2], menuCursor == 2);
    drawEmblem(2, img.weaponEmblem[1], menuCursor == 1);

    if (menuDelay == 0 && in.confirm)
        startChosenGame();
    // Tested after the confirm: Z and X on the same frame start the set-up and then cancel it.
    if (in.back) {
        menuCursor = 0;
        gameState = STATE_TITLE;
        menuDelay = 10;
    }
}

void resetScreenGlobals() {
    zeroAll(
        {&menuCursor, &menuDelay, &titleScroll, &wheelScroll, &wheelDirection, &optionCursor, &optionDelay});
    musicSelected = -1;
}
