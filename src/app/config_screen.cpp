// The configuration screen: starting lives and the joypad buttons, saved to config.txt.
#include "app/game.h"
#include "app/menu_kit.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/texts.h"
#include "field/player.h"
#include "platform/kit.h"

#include <cstdio>

int optionCursor = 0;
int optionDelay = 0;

namespace {

constexpr int ROW_LIVES = 0, ROW_SAVE = 6, ROWS = 7;

int *const rowButton[ROWS] = {nullptr, &padShot, &padStrong, &padMagic, &padSlow, &padStop, nullptr};

// Returns 1 when left or right was taken this frame.
int changeLives(const MenuInput &in) {
    if (optionCursor != ROW_LIVES || optionDelay != 0)
        return 0;
    if (in.right) {
        if (Player.lives < 5)
            Player.lives += 1;
    } else if (in.left) {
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
    char line[256];
    switch (row) {
    case 0:
        std::snprintf(line, sizeof line, say(TEXT_CONFIG_LIVES), Player.lives);
        break;
    case 1:
        std::snprintf(line, sizeof line, say(TEXT_CONFIG_SHOT), padShot);
        break;
    case 2:
        std::snprintf(line, sizeof line, say(TEXT_CONFIG_STRONG), padShot, padStrong, padStrong);
        break;
    case 3:
        std::snprintf(line, sizeof line, say(TEXT_CONFIG_MAGIC), padMagic);
        break;
    case 4:
        std::snprintf(line, sizeof line, say(TEXT_CONFIG_SLOW), padSlow);
        break;
    case 5:
        std::snprintf(line, sizeof line, say(TEXT_CONFIG_STOP), padStop);
        break;
    default:
        std::snprintf(line, sizeof line, "%s", say(TEXT_CONFIG_SAVE));
        break;
    }
    drawMenuRow(60, 100 + 25 * row, line, row == optionCursor, PLAIN_ROWS);
}

void drawTexts() {
    unsigned white = makeColor(255, 255, 255);
    drawText(20, 450, say(TEXT_CONFIG_LEAVE), white);
    if (optionCursor >= 1 && optionCursor <= 5) {
        drawText(20, 350, say(TEXT_CONFIG_PAD_1), white);
        drawText(20, 370, say(TEXT_CONFIG_PAD_2), white);
    }
    for (int row = 0; row < ROWS; ++row)
        drawRow(row);
    if (optionCursor == ROW_LIVES) {
        drawText(20, 350, say(TEXT_CONFIG_LIVES_1), white);
        drawText(20, 370, say(TEXT_CONFIG_LIVES_2), white);
        drawText(20, 390, say(TEXT_CONFIG_LIVES_3), white);
    }
    if (optionCursor == ROW_SAVE)
        drawText(20, 350, say(TEXT_CONFIG_SAVE_HELP), white);
}

} // namespace

int configScreenFrame() {
    const MenuInput in = readGameMenuKeys(PAD_BUTTONS_IF_CONNECTED);
    drawImageRotated(320, 240, 1.0, 0.0, img.option, 1);

    // Up and down, a row every ten frames while held; left and right change the lives as often.
    stepMenuCursor(optionCursor, optionDelay, ROWS, in.up ? -1 : (in.down ? 1 : 0), steadyTiming(10));
    if (!changeLives(in) && optionDelay == 0 && in.pressed[ACTION_PAUSE]) {
        // Nothing is written: the title's new-game reset reads the old values back from the file.
        return leaveToTitle();
    }

    if (in.confirm && optionCursor == ROW_SAVE) {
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
