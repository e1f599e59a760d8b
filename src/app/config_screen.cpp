// The configuration screen: starting lives and the joypad buttons, saved to config.txt.
#include "app/game.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/texts.h"
#include "core/input.h"
#include "field/player.h"
#include "platform/kit.h"

int optionCursor = 0;
int optionDelay = 0;

namespace {

constexpr int PAD_DOWN = 0x1, PAD_LEFT = 0x2, PAD_RIGHT = 0x4, PAD_UP = 0x8;
constexpr int ROW_LIVES = 0, ROW_SAVE = 6, ROWS = 7;

int *const rowButton[ROWS] = {nullptr, &padShot, &padStrong, &padMagic, &padSlow, &padStop, nullptr};

void moveRowCursor(int pad) {
    if (optionDelay != 0)
        return;
    if (keyDown(KEY_UP) || (pad & PAD_UP)) {
        optionCursor = optionCursor == 0 ? ROWS - 1 : optionCursor - 1;
        optionDelay = 10;
    } else if (keyDown(KEY_DOWN) || (pad & PAD_DOWN)) {
        optionCursor = optionCursor == ROWS - 1 ? 0 : optionCursor + 1;
        optionDelay = 10;
    }
}

// Returns 1 when left or right was taken this frame.
int changeLives(int pad) {
    if (optionCursor != ROW_LIVES || optionDelay != 0)
        return 0;
    if (keyDown(KEY_RIGHT) || (pad & PAD_RIGHT)) {
        if (Player.lives < 5)
            Player.lives += 1;
    } else if (keyDown(KEY_LEFT) || (pad & PAD_LEFT)) {
        if (Player.lives > 1)
            Player.lives -= 1;
    } else {
        return 0;
    }
    optionDelay = 10;
    return 1;
}

// Button 12 wins over the others; among buttons 4..11 the highest held counts. 0 when none.
int heldButton(int word) {
    if (word & 0x1000)
        return 12;
    for (int bit = 11; bit >= 4; --bit)
        if (word & (1 << bit))
            return bit;
    return 0;
}

// The actions trade numbers, so no two of them ever end up on one button.
void assignButton(int row, int button) {
    int old = *rowButton[row];
    for (int r = 1; r <= 5; ++r)
        if (*rowButton[r] == button)
            *rowButton[r] = old;
    *rowButton[row] = button;
}

int leaveToTitle() {
    gameState = STATE_TITLE;
    optionCursor = 0;
    return -1;
}

void drawRow(int row) {
    unsigned white = makeColor(255, 255, 255);
    int y = 100 + 25 * row;
    if (row != optionCursor)
        setBlend(BLEND_ADD, 155);
    switch (row) {
    case 0:
        drawTextFormatted(60, y, white, text(TEXT_CONFIG_LIVES), Player.lives);
        break;
    case 1:
        drawTextFormatted(60, y, white, text(TEXT_CONFIG_SHOT), padShot);
        break;
    case 2:
        drawTextFormatted(60, y, white, text(TEXT_CONFIG_STRONG), padShot, padStrong, padStrong);
        break;
    case 3:
        drawTextFormatted(60, y, white, text(TEXT_CONFIG_MAGIC), padMagic);
        break;
    case 4:
        drawTextFormatted(60, y, white, text(TEXT_CONFIG_SLOW), padSlow);
        break;
    case 5:
        drawTextFormatted(60, y, white, text(TEXT_CONFIG_STOP), padStop);
        break;
    case 6:
        drawTextFormatted(60, y, white, "%s", text(TEXT_CONFIG_SAVE));
        break;
    }
    setBlend(BLEND_NONE, 0);
}

void drawTexts() {
    unsigned white = makeColor(255, 255, 255);
    drawTextFormatted(20, 450, white, "%s", text(TEXT_CONFIG_LEAVE));
    if (optionCursor >= 1 && optionCursor <= 5) {
        drawTextFormatted(20, 350, white, "%s", text(TEXT_CONFIG_PAD_1));
        drawTextFormatted(20, 370, white, "%s", text(TEXT_CONFIG_PAD_2));
    }
    for (int row = 0; row < ROWS; ++row)
        drawRow(row);
    if (optionCursor == ROW_LIVES) {
        drawTextFormatted(20, 350, white, "%s", text(TEXT_CONFIG_LIVES_1));
        drawTextFormatted(20, 370, white, "%s", text(TEXT_CONFIG_LIVES_2));
        drawTextFormatted(20, 390, white, "%s", text(TEXT_CONFIG_LIVES_3));
    }
    if (optionCursor == ROW_SAVE)
        drawTextFormatted(20, 350, white, "%s", text(TEXT_CONFIG_SAVE_HELP));
}

} // namespace

int configScreenFrame() {
    pollInput();
    int pad = readPad(PAD_1);
    drawImageRotated(320, 240, 1.0, 0.0, img.option, 1);

    moveRowCursor(pad);
    if (optionDelay > 0)
        optionDelay -= 1;

    int padConnected = padCount() >= 1;
    if (!changeLives(pad) && optionDelay == 0 &&
        (keyHold[KEY_ESC] == 1 || (padPressed(padStop) == 1 && padConnected))) {
        // Nothing is written: the title's new-game reset reads the old values back from the file.
        return leaveToTitle();
    }

    if ((keyHold[KEY_Z] == 1 || (padPressed(padShot) == 1 && padConnected)) && optionCursor == ROW_SAVE) {
        // A failed write keeps the old file and says so on stderr; the screen leaves either way.
        writeConfig(Player.lives, padShot, padStrong, padMagic, padSlow, padStop);
        return leaveToTitle();
    }

    if (optionCursor >= 1 && optionCursor <= 5) {
        int button = heldButton(readPad(PAD_KEY | PAD_1));
        if (button != 0)
            assignButton(optionCursor, button);
    }

    drawTexts();
    return 0;
}
