// The replay theatre: the recordings in the replay folder, newest first, watched from inside the
// game and deleted after a question.
#include "app/extras.h"

#include "app/game.h"
#include "app/replay.h"
#include "app/replay_play.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "assets/replayfile.h"
#include "core/game.h"
#include "core/input.h"
#include "core/practice.h"
#include "core/stage.h"
#include "platform/kit.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

std::vector<ReplayListing> replayListings;

namespace {
bool watching = false; // a replay chosen here is playing
int rowToWatch = -1;   // chosen on this pass, started at the start of the next
constexpr int ASK_FRAMES = 10;
int askedFrames = 0; // frames the delete question has been shown

ReplayListing listingOf(const std::string &folder, const char *name) {
    ReplayListing r;
    r.path = folder + "/" + name;
    r.name = name;
    struct stat st;
    if (stat(r.path.c_str(), &st) == 0)
        r.when = st.st_mtime;
    // The header, start state and end mark alone: a list stays quick whatever the folder holds.
    ReplayData data;
    if (!loadReplay(r.path.c_str(), &data, &r.reason, ReplayRead::LIST))
        return r;
    const ReplayHeader &h = data.header;
    r.playable = true;
    r.kind = h.practice == PRACTICE_STAGE ? 2 : h.practice == PRACTICE_BOSS ? 3 : h.extra ? 1 : 0;
    r.weapon = h.weapon;
    r.stageReached = data.end.stageReached;
    r.phaseEntry = replayPracticePhase(h);
    r.score = data.end.score;
    r.passes = data.end.passes;
    return r;
}

// A replay starts at the start of a pass, so its first pass reads its first recorded input, as it
// does when the game is started with one.
void startWatching() {
    ReplayListing &r = replayListings[static_cast<size_t>(rowToWatch)];
    rowToWatch = -1;
    std::string error;
    if (!startReplay(r.path.c_str(), true, &error)) {
        playSound(se.cursor, PLAY_BACK, 1);
        r.playable = false;
        r.reason = error;
        return;
    }
    playSound(se.confirm, PLAY_BACK, 1);
    watching = true;
    replayPassBegins(); // this pass's input is the recording's now
}
} // namespace

void listReplays(const std::string &folder) {
    replayListings.clear();
    if (folder.empty())
        return;
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *e = readdir(dir)) {
        const size_t n = std::strlen(e->d_name);
        if (n > 4 && std::strcmp(e->d_name + n - 4, ".vkr") == 0)
            replayListings.push_back(listingOf(folder, e->d_name));
    }
    closedir(dir);
    std::sort(replayListings.begin(), replayListings.end(),
              [](const ReplayListing &a, const ReplayListing &b) {
                  return a.when != b.when ? a.when > b.when : a.name > b.name;
              });
}

void describeReplay(const ReplayListing &r, char *out, int size) {
    char when[32] = "";
    std::tm local{};
    if (localtime_r(&r.when, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    if (!r.playable) {
        std::snprintf(out, static_cast<size_t>(size), "%s  %s: %s", when, r.name.c_str(), r.reason.c_str());
        return;
    }
    static const char *const kinds[] = {"本編", "エクストラ", "ステージ練習", "ボス練習"};
    static const char *const kindsEnglish[] = {"Game", "Extra", "Stage practice", "Boss practice"};
    static const char *const weapons[] = {"?", "Feather", "Obelisk", "Star"};
    char reached[64];
    if (r.phaseEntry >= 0)
        std::snprintf(reached, sizeof reached, "%s %d",
                      say(practicePhases[r.phaseEntry].bossName, practicePhases[r.phaseEntry].bossEnglish),
                      practicePhases[r.phaseEntry].phase);
    else if (r.stageReached == EXTRA_STAGE)
        std::snprintf(reached, sizeof reached, "EX");
    else
        std::snprintf(reached, sizeof reached, say("ステージ%d", "Stage %d"), r.stageReached);
    const long seconds = r.passes / 60;
    std::snprintf(out, static_cast<size_t>(size), "%s  %s  %s  %s  %09d  %ld:%02ld", when,
                  say(kinds[r.kind], kindsEnglish[r.kind]),
                  weapons[r.weapon >= 1 && r.weapon <= 3 ? r.weapon : 0], reached, r.score, seconds / 60,
                  seconds % 60);
}

TheatreStep replayPageFrame(MenuList &list, const MenuInput &in) {
    drawMenuBackdrop(say("リプレイ", "Replays"));
    const int rows = static_cast<int>(replayListings.size());
    moveMenuList(list, rows, in, LIST_ROWS);
    char text[256];
    setFontSize(15);
    if (rows == 0)
        drawMenuRow(60, 100, say("記録されたリプレイはありません", "No recorded replays yet"), false);
    // A long reason is cut at the screen's edge rather than run off it.
    setClipArea(0, 0, 620, 480);
    for (int row = list.top; row < list.top + LIST_ROWS && row < rows; ++row) {
        describeReplay(replayListings[static_cast<size_t>(row)], text, sizeof text);
        drawMenuRow(30, 96 + 28 * (row - list.top), text, row == list.cursor);
    }
    setClipArea(0, 0, 640, 480);
    if (rows > LIST_ROWS) {
        std::snprintf(text, sizeof text, "%d / %d", list.cursor + 1, rows);
        drawMenuRow(540, 76, text, false);
    }
    setFontSize(20);
    std::snprintf(text, sizeof text,
                  say("%s 再生（Tab 早送り　Esc 終了）　%s 削除　%s 戻る",
                      "%s: watch (Tab: fast, Esc: stop)   %s: delete   %s: back"),
                  boundKeyName(ACTION_SHOT), boundKeyName(ACTION_MAGIC), boundKeyName(ACTION_STRONG));
    drawMenuHint(text);
    if (in.back) {
        playSound(se.cursor, PLAY_BACK, 1);
        return THEATRE_LEAVE;
    }
    if (rows > 0 && in.confirm) {
        ReplayListing &r = replayListings[static_cast<size_t>(list.cursor)];
        if (r.playable)
            rowToWatch = list.cursor;
        else
            playSound(se.cursor, PLAY_BACK, 1);
    } else if (rows > 0 && in.pressed[ACTION_MAGIC]) {
        playSound(se.confirm, PLAY_BACK, 1);
        askedFrames = 0;
        return THEATRE_DELETE;
    }
    return THEATRE_LIST;
}

TheatreStep deletePageFrame(MenuList &list, const MenuInput &in) {
    drawMenuBackdrop(say("リプレイ", "Replays"));
    char text[256];
    const ReplayListing &r = replayListings[static_cast<size_t>(list.cursor)];
    setFontSize(15);
    describeReplay(r, text, sizeof text);
    drawMenuRow(30, 150, text, true);
    setFontSize(24);
    drawMenuRow(60, 210, say("このリプレイを削除しますか？", "Delete this replay?"), false);
    setFontSize(20);
    std::snprintf(text, sizeof text, say("%s 削除する　%s やめる", "%s: delete   %s: keep it"),
                  boundKeyName(ACTION_SHOT), boundKeyName(ACTION_STRONG));
    drawMenuHint(text);
    // The question waits a moment before it takes an answer.
    if (askedFrames < ASK_FRAMES) {
        askedFrames += 1;
        return THEATRE_DELETE;
    }
    if (in.back) {
        playSound(se.cursor, PLAY_BACK, 1);
        return THEATRE_LIST;
    }
    if (!in.confirm)
        return THEATRE_DELETE;
    playSound(se.confirm, PLAY_BACK, 1);
    if (std::remove(r.path.c_str()) != 0)
        std::fprintf(stderr, "veskaria: cannot delete %s: %s\n", r.path.c_str(), std::strerror(errno));
    const int row = list.cursor;
    listReplays(replayFolderPath());
    const int rows = static_cast<int>(replayListings.size());
    list = MenuList{};
    placeMenuCursor(list, std::min(row, rows > 0 ? rows - 1 : 0), rows, LIST_ROWS);
    return THEATRE_LIST;
}

bool theatrePassBegins() {
    if (rowToWatch >= 0 && rowToWatch < static_cast<int>(replayListings.size()))
        startWatching();
    if (!watching || replayPlaying())
        return false;
    watching = false;
    return true;
}

void resetTheatreGlobals() {
    watching = false;
    rowToWatch = -1;
    askedFrames = 0;
}
