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
MenuList extrasList;

namespace {
int menuRow = 0; // where the menu's cursor was when a page was opened from it

// The list of a page opened again on `row` (the menu's row, a practice's row).
void openPageOnRow(int page, int row, int rows) {
    enterExtrasPage(page);
    placeMenuCursor(extrasList, row, rows, LIST_ROWS);
}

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
constexpr int REPLAYS_ITEM = 2;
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

// The foot line of a page whose keys are the shot to choose and the strong shot to go back, in the
// keys bound now; `more` follows it.
void drawChooseHint(const char *more) {
    char hint[192];
    std::snprintf(hint, sizeof hint, say("%s 決定　%s 戻る%s", "%s: choose   %s: back%s"),
                  boundKeyName(ACTION_SHOT), boundKeyName(ACTION_STRONG), more);
    drawMenuHint(hint);
}

void menuPageFrame(const MenuInput &in) {
    drawMenuBackdrop(say("エクストラ", "Extras"));
    moveMenuList(extrasList, EXTRAS_ITEMS, in, LIST_ROWS);
    const int cursor = extrasList.cursor;
    setFontSize(24);
    for (int i = 0; i < EXTRAS_ITEMS; ++i)
        drawMenuRow(i == cursor ? 230 : 250, 170 + 44 * i, say(extrasItems[i].label, extrasItems[i].english),
                    i == cursor);
    setFontSize(20);
    drawChooseHint("");
    if (in.back) {
        playSound(se.cursor, PLAY_BACK, 1);
        backToTitle();
    } else if (in.confirm) {
        playSound(se.confirm, PLAY_BACK, 1);
        menuRow = cursor;
        extrasItems[cursor].choose();
    }
}

void backToMenu() {
    playSound(se.cursor, PLAY_BACK, 1);
    openPageOnRow(PAGE_MENU, menuRow, EXTRAS_ITEMS);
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

void stagePageFrame(const MenuInput &in) {
    drawMenuBackdrop(say("ステージ練習", "Stage Practice"));
    moveMenuList(extrasList, stageRows(), in, LIST_ROWS);
    const int cursor = extrasList.cursor;
    char text[96];
    for (int row = 0; row < stageRows(); ++row) {
        const int stage = row + 1;
        const int y = 120 + 40 * row;
        const bool lit = row == cursor;
        if (stage == EXTRA_STAGE)
            std::snprintf(text, sizeof text, "%s", say("エクストラステージ", "Extra Stage"));
        else
            std::snprintf(text, sizeof text, say("ステージ %d", "Stage %d"), stage);
        drawMenuRow(120, y, text, lit);
        if (!stageOpen(stage)) {
            drawLock(340, y);
            drawMenuRow(362, y, say("未到達", "Not reached"), lit);
            continue;
        }
        std::snprintf(text, sizeof text, say("最高 %09d", "Best %09d"), progress.bestScore[stage]);
        drawMenuRow(340, y, text, lit);
    }
    drawChooseHint(say("　　到達したステージを練習できます", "     stages reached in a game open here"));
    if (in.back) {
        backToMenu();
    } else if (in.confirm) {
        if (stageOpen(cursor + 1))
            toWeaponSelect(PRACTICE_STAGE, cursor + 1);
        else
            playSound(se.cursor, PLAY_BACK, 1);
    }
}

// ---------------------------------------------------------------- boss practice

void bossPageFrame(const MenuInput &in) {
    drawMenuBackdrop(say("ボス練習", "Boss Practice"));
    moveMenuList(extrasList, PRACTICE_PHASES, in, LIST_ROWS);
    const int cursor = extrasList.cursor, top = extrasList.top;
    char text[128];
    setFontSize(16);
    for (int row = top; row < top + LIST_ROWS && row < PRACTICE_PHASES; ++row) {
        const PracticePhase &p = practicePhases[row];
        const PhaseProgress &ph = progress.phase[row];
        const int y = 96 + 28 * (row - top);
        const bool lit = row == cursor;
        std::snprintf(text, sizeof text, "%s %d", say(p.bossName, p.bossEnglish), p.phase);
        drawMenuRow(60, y, text, lit);
        if (!ph.met) {
            drawLock(200, y - 2);
            drawMenuRow(222, y, "？？？？", lit);
            continue;
        }
        std::snprintf(text, sizeof text, say("「%s」", "\"%s\""), say(p.name, p.english));
        drawMenuRow(200, y, text, lit);
        std::snprintf(text, sizeof text, say("挑戦 %3u　取得 %3u", "tries %3u  captured %3u"), ph.attempts,
                      ph.captures);
        drawMenuRow(430, y, text, lit);
    }
    setFontSize(20);
    drawChooseHint(say("　　ゲームで出会ったフェイズを練習できます", "     phases met in a game open here"));
    if (in.back) {
        backToMenu();
    } else if (in.confirm) {
        if (progress.phase[cursor].met)
            toWeaponSelect(PRACTICE_BOSS, cursor);
        else
            playSound(se.cursor, PLAY_BACK, 1);
    }
}

// ---------------------------------------------------------------- a practice's result

const char *resultWords(int result) {
    switch (result) {
    case PRACTICE_CLEARED:
        return say("ステージクリア", "Stage clear");
    case PRACTICE_LOST:
        return say("残機なし", "No lives left");
    case PRACTICE_CAPTURED:
        return say("取得！", "Captured!");
    case PRACTICE_BROKEN:
        return say("撃破（被弾あり）", "Broken (a life lost)");
    case PRACTICE_TIMED_OUT:
        return say("時間切れ", "Time out");
    case PRACTICE_LEFT:
        return say("中断", "Left");
    default:
        return "";
    }
}

// The list the practice was chosen from, on its row.
void backToPracticeList() {
    const bool boss = practiceKind == PRACTICE_BOSS;
    if (boss)
        openPageOnRow(PAGE_BOSSES, practiceEntry, PRACTICE_PHASES);
    else
        openPageOnRow(PAGE_STAGES, practiceStage - 1, stageRows());
}

// What the practice was, how it ended, and two choices: the same again at once, or the list. A boss
// phase's score is always 0 (its bonus comes at the stage's tally), so a phase shows what matters
// for it instead: captured or not, the time it took and the lives it cost.
void resultPageFrame(const MenuInput &in) {
    const bool boss = practiceKind == PRACTICE_BOSS;
    drawMenuBackdrop(boss ? say("ボス練習", "Boss Practice") : say("ステージ練習", "Stage Practice"));
    char text[128];
    setFontSize(24);
    if (boss) {
        const PracticePhase &p = practicePhases[practiceEntry];
        std::snprintf(text, sizeof text, say("%s %d「%s」", "%s %d \"%s\""), say(p.bossName, p.bossEnglish),
                      p.phase, say(p.name, p.english));
    } else if (practiceStage == EXTRA_STAGE) {
        std::snprintf(text, sizeof text, "%s", say("エクストラステージ", "Extra Stage"));
    } else {
        std::snprintf(text, sizeof text, say("ステージ %d", "Stage %d"), practiceStage);
    }
    drawText(120, 130, text, WHITE, makeColor(0, 0, 0));
    drawText(120, 175, resultWords(practiceResult), makeColor(255, 255, 0), makeColor(0, 0, 0));
    setFontSize(20);
    if (boss) {
        const int tenths = practiceFramesTaken() / 6;
        std::snprintf(text, sizeof text, say("取得　%s", "Captured  %s"),
                      practiceResult == PRACTICE_CAPTURED ? say("成功", "yes") : say("失敗", "no"));
        drawText(120, 220, text, WHITE, makeColor(0, 0, 0));
        std::snprintf(text, sizeof text, say("時間　%d.%d 秒", "Time  %d.%d s"), tenths / 10, tenths % 10);
        drawText(120, 250, text, WHITE, makeColor(0, 0, 0));
        std::snprintf(text, sizeof text, say("被弾　%d", "Lives lost  %d"), practiceLivesLost());
        drawText(120, 280, text, WHITE, makeColor(0, 0, 0));
    } else {
        std::snprintf(text, sizeof text, say("スコア %09d", "Score %09d"), practiceScore);
        drawText(120, 220, text, WHITE, makeColor(0, 0, 0));
    }
    moveMenuList(extrasList, 2, in, LIST_ROWS);
    setFontSize(24);
    drawMenuRow(140, 330, say("もう一度", "Retry"), extrasList.cursor == 0);
    drawMenuRow(140, 366, say("リストへ戻る", "Back to the list"), extrasList.cursor == 1);
    setFontSize(20);
    drawChooseHint("");
    if (in.back || (in.confirm && extrasList.cursor == 1)) {
        playSound(se.cursor, PLAY_BACK, 1);
        backToPracticeList();
    } else if (in.confirm) {
        playSound(se.confirm, PLAY_BACK, 1);
        askPracticeRetry();
    }
}

void replaysFrame(const MenuInput &in) {
    switch (replayPageFrame(extrasList, in)) {
    case THEATRE_DELETE:
        extrasPage = PAGE_DELETE;
        menuKeysOpen();
        break;
    case THEATRE_LEAVE:
        openPageOnRow(PAGE_MENU, REPLAYS_ITEM, EXTRAS_ITEMS);
        break;
    case THEATRE_LIST:
        break;
    }
}

void deleteFrame(const MenuInput &in) {
    if (deletePageFrame(extrasList, in) == THEATRE_LIST) {
        extrasPage = PAGE_REPLAYS;
        menuKeysOpen();
    }
}

// Every page of the screen: a new page is its id, its frame and one more row here.
struct PageRow {
    int page;
    void (*frame)(const MenuInput &in);
    const char *name; // the driver's name for it
};
constexpr PageRow pages[] = {
    {PAGE_MENU, menuPageFrame, "extras"},
    {PAGE_STAGES, stagePageFrame, "stage-practice"},
    {PAGE_BOSSES, bossPageFrame, "boss-practice"},
    {PAGE_REPLAYS, replaysFrame, "replays"},
    {PAGE_RESULT, resultPageFrame, "practice-result"},
    {PAGE_DELETE, deleteFrame, "replays-delete"},
};

const PageRow *pageRow(int page) {
    for (const PageRow &row : pages)
        if (row.page == page)
            return &row;
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------- the screen

const char *extrasPageName() {
    const PageRow *row = pageRow(extrasPage);
    return row ? row->name : "extras";
}

void enterExtrasPage(int page) {
    if (!pageRow(page)) {
        std::fprintf(stderr, "veskaria: the extras screen has no page %d; showing its menu\n", page);
        page = PAGE_MENU;
    }
    extrasPage = page;
    openMenuList(extrasList);
    menuKeysOpen();
}

void enterExtrasScreen() {
    forgetPracticeChoice();
    practiceKind = PRACTICE_NONE;
    gameState = STATE_EXTRAS;
    openPageOnRow(PAGE_MENU, menuRow, EXTRAS_ITEMS);
    startTitleMusicIfSilent();
}

void openReplaysOn(const std::string &path) {
    listReplays(replayFolderPath());
    enterExtrasPage(PAGE_REPLAYS);
    const int rows = static_cast<int>(theatreRows.size());
    for (int row = 0; row < rows; ++row) {
        const int listing = theatreRows[static_cast<size_t>(row)].listing;
        if (listing >= 0 && replayListings[static_cast<size_t>(listing)].path == path) {
            placeMenuCursor(extrasList, row, rows, LIST_ROWS);
            return;
        }
    }
}

void extrasPassBegins() {
    if (theatrePassBegins()) {
        // Over, left with Esc, or stopped by a desync (whose notice stays on screen): back to the list,
        // not to the result of the practice it recorded.
        takePracticeEnded();
        enterExtrasScreen();
        openReplaysOn(theatreWatchedPath());
    }
    if (gameState == STATE_EXTRAS && retryPractice())
        return;
    if (takePracticeEnded()) {
        enterExtrasPage(PAGE_RESULT);
        startTitleMusicIfSilent();
    }
    // The weapon select's cancel goes to the title; a practice's goes back to its list.
    if (gameState == STATE_TITLE && practiceChosen()) {
        const bool boss = practiceChosenKind() == PRACTICE_BOSS;
        const int row = boss ? practiceChosenWhat() : practiceChosenWhat() - 1;
        forgetPracticeChoice();
        gameState = STATE_EXTRAS;
        openPageOnRow(boss ? PAGE_BOSSES : PAGE_STAGES, row, boss ? PRACTICE_PHASES : stageRows());
    }
}

void extrasScreenFrame() {
    pollInput();
    const MenuInput in = readMenuInput();
    const PageRow *row = pageRow(extrasPage);
    if (!row) {
        enterExtrasPage(extrasPage); // reported, and the menu instead
        row = pageRow(extrasPage);
    }
    row->frame(in);
}

void resetExtrasGlobals() {
    extrasPage = PAGE_MENU;
    extrasList = MenuList{};
    menuRow = 0;
    resetMenuKit();
    replayListings.clear();
    resetTheatreGlobals();
    resetPracticeChoice();
}
