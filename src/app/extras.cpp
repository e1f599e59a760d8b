// The extras screen, reached from the title's Right: stage practice, boss practice, the replay
// theatre, the player's settings. Its menu is a table, so a new item is one more row.
#include "app/extras.h"

#include "app/game.h"
#include "app/practice.h"
#include "app/replay.h"
#include "app/screens.h"
#include "app/settings_screen.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/progress.h"
#include "assets/record.h"
#include "core/game.h"
#include "core/input.h"
#include "core/language.h"
#include "core/practice.h"
#include "core/stage.h"
#include "platform/kit.h"

#include <cstdio>

int extrasPage = PAGE_MENU;
int extrasCursor = 0;
int extrasDelay = 0;
int extrasTop = 0;
int resultFrames = 0;

namespace {
int menuRow = 0; // where the menu's cursor was when a page was opened from it

void openStageList() { enterExtrasPage(PAGE_STAGES); }
void openBossList() { enterExtrasPage(PAGE_BOSSES); }
void openReplayList() {
    listReplays(replayFolderPath());
    enterExtrasPage(PAGE_REPLAYS);
}
// The settings screen comes back here when it is left (it remembers where it was entered from).
void openSettings() { enterSettingsScreen(); }
void backToTitle() {
    menuCursor = 0;
    menuDelay = 10;
    practiceKind = PRACTICE_NONE;
    // The title's own music is still playing: the title must not start it over.
    if (titleFrames == 0)
        titleFrames = 1;
    gameState = STATE_TITLE;
}

struct ExtrasItem {
    const char *label, *english;
    void (*choose)();
};
const ExtrasItem extrasItems[] = {
    {.label = "ステージ練習", .english = "Stage Practice", .choose = openStageList},
    {.label = "ボス練習", .english = "Boss Practice", .choose = openBossList},
    {.label = "リプレイ", .english = "Replays", .choose = openReplayList},
    {.label = "設定", .english = "Settings", .choose = openSettings},
    {.label = "タイトルへ戻る", .english = "Back to the Title", .choose = backToTitle},
};
constexpr int EXTRAS_ITEMS = sizeof extrasItems / sizeof extrasItems[0];

const unsigned WHITE = makeColor(255, 255, 255);

void startTitleMusicIfSilent() {
    if (musicTrack == 1 && isSoundPlaying(musicSlot))
        return;
    setSoundLoadMode(3);
    selectTrack(1);
    playSound(musicSlot, PLAY_LOOP, 1);
}

// ---------------------------------------------------------------- the menu

void menuPageFrame(int pad) {
    drawExtrasBackdrop(inLanguage("エクストラ", "Extras"));
    moveExtrasCursor(EXTRAS_ITEMS, pad);
    setFontSize(24);
    for (int i = 0; i < EXTRAS_ITEMS; ++i)
        drawExtrasRow(i == extrasCursor ? 230 : 250, 170 + 44 * i,
                      inLanguage(extrasItems[i].label, extrasItems[i].english), i == extrasCursor);
    setFontSize(20);
    drawExtrasHint(inLanguage("Z 決定　X 戻る", "Z: choose   X: back"));
    if (extrasBackPressed()) {
        playSound(se.cursor, PLAY_BACK, 1);
        backToTitle();
    } else if (extrasConfirmPressed()) {
        playSound(se.confirm, PLAY_BACK, 1);
        menuRow = extrasCursor;
        extrasItems[extrasCursor].choose();
    }
}

void backToMenu() {
    playSound(se.cursor, PLAY_BACK, 1);
    enterExtrasPage(PAGE_MENU);
    extrasCursor = menuRow;
}

// The weapon select follows, as before a game.
void toWeaponSelect(int kind, int what) {
    playSound(se.confirm, PLAY_BACK, 1);
    choosePractice(kind, what);
    menuCursor = 0;
    menuDelay = 10;
    wheelScroll = 0;
    gameState = STATE_WEAPON_SELECT; // its first frame is the next pass's: no pass ends half-way in
}

// ---------------------------------------------------------------- stage practice

bool stageShown(int stage) { return stage <= 5 || extraUnlocked == 1 || (progress.stagesReached & (1 << 6)); }
bool stageOpen(int stage) {
    return stage == 1 || (progress.stagesReached & (1 << stage)) ||
           (stage == EXTRA_STAGE && extraUnlocked == 1);
}
int stageRows() { return stageShown(EXTRA_STAGE) ? 6 : 5; }

void drawLock(int x, int y) {
    const unsigned grey = makeColor(150, 150, 170);
    drawRect(x, y + 8, x + 14, y + 20, grey, 1);
    drawLine(x + 3, y + 8, x + 3, y + 2, grey, 2);
    drawLine(x + 3, y + 2, x + 11, y + 2, grey, 2);
    drawLine(x + 11, y + 2, x + 11, y + 8, grey, 2);
}

void stagePageFrame(int pad) {
    drawExtrasBackdrop(inLanguage("ステージ練習", "Stage Practice"));
    moveExtrasCursor(stageRows(), pad);
    char text[96];
    for (int row = 0; row < stageRows(); ++row) {
        const int stage = row + 1;
        const int y = 120 + 40 * row;
        const bool lit = row == extrasCursor;
        if (stage == EXTRA_STAGE)
            std::snprintf(text, sizeof text, "%s", inLanguage("エクストラステージ", "Extra Stage"));
        else
            std::snprintf(text, sizeof text, inLanguage("ステージ %d", "Stage %d"), stage);
        drawExtrasRow(120, y, text, lit);
        if (!stageOpen(stage)) {
            drawLock(340, y);
            drawExtrasRow(362, y, inLanguage("未到達", "Not reached"), lit);
            continue;
        }
        std::snprintf(text, sizeof text, inLanguage("最高 %09d", "Best %09d"), progress.bestScore[stage]);
        drawExtrasRow(340, y, text, lit);
    }
    drawExtrasHint(inLanguage("Z 決定　X 戻る　　到達したステージを練習できます",
                              "Z: choose   X: back     stages reached in a game open here"));
    if (extrasBackPressed()) {
        backToMenu();
    } else if (extrasConfirmPressed()) {
        if (stageOpen(extrasCursor + 1))
            toWeaponSelect(PRACTICE_STAGE, extrasCursor + 1);
        else
            playSound(se.cursor, PLAY_BACK, 1);
    }
}

// ---------------------------------------------------------------- boss practice

void bossPageFrame(int pad) {
    drawExtrasBackdrop(inLanguage("ボス練習", "Boss Practice"));
    moveExtrasCursor(PRACTICE_PHASES, pad);
    char text[128];
    setFontSize(16);
    for (int row = extrasTop; row < extrasTop + LIST_ROWS && row < PRACTICE_PHASES; ++row) {
        const PracticePhase &p = practicePhases[row];
        const PhaseProgress &ph = progress.phase[row];
        const int y = 96 + 28 * (row - extrasTop);
        const bool lit = row == extrasCursor;
        std::snprintf(text, sizeof text, "%s %d", inLanguage(p.bossName, p.bossEnglish), p.phase);
        drawExtrasRow(60, y, text, lit);
        if (!ph.met) {
            drawLock(200, y - 2);
            drawExtrasRow(222, y, "？？？？", lit);
            continue;
        }
        std::snprintf(text, sizeof text, inLanguage("「%s」", "\"%s\""), inLanguage(p.name, p.english));
        drawExtrasRow(200, y, text, lit);
        std::snprintf(text, sizeof text, inLanguage("挑戦 %3u　取得 %3u", "tries %3u  captured %3u"),
                      ph.attempts, ph.captures);
        drawExtrasRow(430, y, text, lit);
    }
    setFontSize(20);
    drawExtrasHint(inLanguage("Z 決定　X 戻る　　ゲームで出会ったフェイズを練習できます",
                              "Z: choose   X: back     phases met in a game open here"));
    if (extrasBackPressed()) {
        backToMenu();
    } else if (extrasConfirmPressed()) {
        if (progress.phase[extrasCursor].met)
            toWeaponSelect(PRACTICE_BOSS, extrasCursor);
        else
            playSound(se.cursor, PLAY_BACK, 1);
    }
}

// ---------------------------------------------------------------- a practice's result

const char *resultWords(int result) {
    switch (result) {
    case PRACTICE_CLEARED:
        return inLanguage("ステージクリア", "Stage clear");
    case PRACTICE_LOST:
        return inLanguage("残機なし", "No lives left");
    case PRACTICE_CAPTURED:
        return inLanguage("取得！", "Captured!");
    case PRACTICE_BROKEN:
        return inLanguage("撃破（被弾あり）", "Broken (a life lost)");
    case PRACTICE_TIMED_OUT:
        return inLanguage("時間切れ", "Time out");
    case PRACTICE_LEFT:
        return inLanguage("中断", "Left");
    default:
        return "";
    }
}

void resultPageFrame() {
    const bool boss = practiceKind == PRACTICE_BOSS;
    drawExtrasBackdrop(boss ? inLanguage("ボス練習", "Boss Practice")
                            : inLanguage("ステージ練習", "Stage Practice"));
    char text[128];
    setFontSize(24);
    if (boss) {
        const PracticePhase &p = practicePhases[practiceEntry];
        std::snprintf(text, sizeof text, inLanguage("%s %d「%s」", "%s %d \"%s\""),
                      inLanguage(p.bossName, p.bossEnglish), p.phase, inLanguage(p.name, p.english));
    } else if (practiceStage == EXTRA_STAGE) {
        std::snprintf(text, sizeof text, "%s", inLanguage("エクストラステージ", "Extra Stage"));
    } else {
        std::snprintf(text, sizeof text, inLanguage("ステージ %d", "Stage %d"), practiceStage);
    }
    drawText(120, 170, text, WHITE, makeColor(0, 0, 0));
    drawText(120, 220, resultWords(practiceResult), makeColor(255, 255, 0), makeColor(0, 0, 0));
    std::snprintf(text, sizeof text, inLanguage("スコア %09d", "Score %09d"), practiceScore);
    drawText(120, 270, text, WHITE, makeColor(0, 0, 0));
    setFontSize(20);
    resultFrames -= 1;
    if (resultFrames <= 0 || extrasConfirmPressed() || extrasBackPressed()) {
        const int row = boss ? practiceEntry : practiceStage - 1;
        enterExtrasPage(boss ? PAGE_BOSSES : PAGE_STAGES);
        extrasCursor = row;
        extrasTop = row >= LIST_ROWS ? row - LIST_ROWS + 1 : 0;
    }
}
} // namespace

// ---------------------------------------------------------------- what the pages share

const char *inLanguage(const char *ja, const char *en) { return gameLanguage == LANG_EN ? en : ja; }

bool extrasConfirmPressed() { return keyHold[KEY_Z] == 1 || (padPressed(padShot) == 1 && padCount() >= 1); }

bool extrasBackPressed() {
    return keyHold[KEY_X] == 1 || keyHold[KEY_ESC] == 1 || (padPressed(padStrong) == 1 && padCount() >= 1);
}

void moveExtrasCursor(int rows, int pad) {
    if (extrasDelay == 0 && rows > 0 && (keyDown(KEY_UP) || (pad & PAD_UP))) {
        playSound(se.cursor, PLAY_BACK, 1);
        extrasCursor = (extrasCursor + rows - 1) % rows;
        extrasDelay = 10;
    }
    if (extrasDelay == 0 && rows > 0 && (keyDown(KEY_DOWN) || (pad & PAD_DOWN))) {
        playSound(se.cursor, PLAY_BACK, 1);
        extrasCursor = (extrasCursor + 1) % rows;
        extrasDelay = 10;
    }
    if (extrasDelay > 0)
        extrasDelay -= 1;
    if (extrasCursor < extrasTop)
        extrasTop = extrasCursor;
    if (extrasCursor >= extrasTop + LIST_ROWS)
        extrasTop = extrasCursor - LIST_ROWS + 1;
}

// The title's scrolling sky, darkened, with the page's heading.
void drawExtrasBackdrop(const char *heading) {
    if (titleScroll >= 1280)
        titleScroll = 0;
    titleScroll += 2;
    drawImage(-titleScroll, 0, img.titleBack, 1);
    drawImage(640 - titleScroll, 0, img.titleBack, 1);
    drawImage(1280 - titleScroll, 0, img.titleBack, 1);
    setBlend(BLEND_ALPHA, 170);
    drawRect(0, 0, 640, 480, makeColor(8, 6, 24), 1);
    setBlend(BLEND_NONE, 0);
    drawLine(40, 72, 600, 72, makeColor(200, 180, 255), 1);
    setFontSize(28);
    drawText(40, 30, heading, WHITE, makeColor(60, 30, 110));
    setFontSize(20);
}

void drawExtrasRow(int x, int y, const char *text, bool lit) {
    drawText(x, y, text, lit ? makeColor(255, 255, 0) : makeColor(190, 190, 210), makeColor(0, 0, 0));
}

void drawExtrasHint(const char *text) {
    setFontSize(16);
    drawText(40, 448, text, makeColor(200, 200, 220), makeColor(0, 0, 0));
    setFontSize(20);
}

void enterExtrasPage(int page) {
    extrasPage = page;
    extrasCursor = 0;
    extrasTop = 0;
    extrasDelay = 10;
}

void enterExtrasScreen() {
    forgetPracticeChoice();
    practiceKind = PRACTICE_NONE;
    gameState = STATE_EXTRAS;
    enterExtrasPage(PAGE_MENU);
    extrasCursor = menuRow;
    startTitleMusicIfSilent();
}

void showPracticeResult() {
    gameState = STATE_EXTRAS;
    extrasPage = PAGE_RESULT;
    extrasDelay = 10;
    resultFrames = RESULT_FRAMES;
    startTitleMusicIfSilent();
}

void extrasPassBegins() {
    theatrePassBegins();
    // The weapon select's cancel goes to the title; a practice's goes back to its list.
    if (gameState == STATE_TITLE && practiceChosen()) {
        const bool boss = practiceChosenKind() == PRACTICE_BOSS;
        const int row = boss ? practiceChosenWhat() : practiceChosenWhat() - 1;
        forgetPracticeChoice();
        gameState = STATE_EXTRAS;
        enterExtrasPage(boss ? PAGE_BOSSES : PAGE_STAGES);
        extrasCursor = row;
        extrasTop = row >= LIST_ROWS ? row - LIST_ROWS + 1 : 0;
    }
}

void extrasScreenFrame() {
    pollInput();
    const int pad = readPad(PAD_1);
    switch (extrasPage) {
    case PAGE_MENU:
        menuPageFrame(pad);
        break;
    case PAGE_STAGES:
        stagePageFrame(pad);
        break;
    case PAGE_BOSSES:
        bossPageFrame(pad);
        break;
    case PAGE_REPLAYS:
        replayPageFrame(pad);
        break;
    case PAGE_DELETE:
        deletePageFrame();
        break;
    default:
        resultPageFrame();
        break;
    }
}

void resetExtrasGlobals() {
    extrasPage = PAGE_MENU;
    extrasCursor = 0;
    extrasDelay = 0;
    extrasTop = 0;
    resultFrames = 0;
    menuRow = 0;
    replayListings.clear();
    resetTheatreGlobals();
    resetPracticeChoice();
}
