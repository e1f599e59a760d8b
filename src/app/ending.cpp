// The ending: the dawn picture with the epilogue, and for a game finished without continuing the
// credits rising past, then the title with the extra stage open. Input is ignored throughout.
#include "app/game.h"

#include "assets/assets.h"
#include "assets/record.h"
#include "platform/kit.h"

namespace {

// Line k stands at (30, 60 + 20k) from frame 30k on.
const char *const longLines[11] = {
    "星の門は、静かに閉じていった。",       "アズエルは空を見上げて、小さく笑った。",
    "「あなたの光、ちゃんと星に届いたわ」", "輪になって飛んでいた妖精たちは",
    "ひとり、またひとりと森へ帰っていく。", "エインの森にも、ローズの庭にも、",
    "アルマナの塔にも、シューの霧にも、",   "いつもの静かな夜が戻ってきた。",
    "クロエは箒にまたがり、東の空を見る。", "「……さすがに眠いわね。帰って寝よう」",
    "夜明けの光が、山の頂を染めていった。",
};
const char *const longClosing = "ノーコンクリアおめでとう！";

// Line k stands at (30, 60 + 20k) from frame 20 + 20k on.
const char *const shortLines[3] = {
    "アズエルは妖精たちを空へ放した。",
    "けれど、クロエの箒はもうふらふら。",
    "星の夜は、まだ終わらないのかも……",
};
const char *const shortClosing = "ノーコンクリアを目指そう！";

constexpr int CREDITS_FROM = 560, CREDITS_UNTIL = 2320, LONG_END = 2600, SHORT_END = 200;

void line(int y, const char *text) { drawTextFormatted(30, y, makeColor(255, 255, 255), "%s", text); }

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
            line(320, longClosing);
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
        line(320, shortClosing);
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
