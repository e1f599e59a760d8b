// The replay theatre: the recordings in the replay folder, newest first, watched from inside the
// game and deleted after a question.
#include "app/extras.h"

#include "app/game.h"
#include "app/replay.h"
#include "app/replay_keeping.h"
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

// Reads a folder's recordings into listings, folds tries at the same thing under one head row, and
// runs the list and delete pages over the rows. The listings are the source; groups and rows refer
// to them by index, so they must be rebuilt whenever listings are added, removed or reordered. The
// list page only marks the replay chosen. The start of the next pass puts it in play, and a later
// pass start reports once that it has ended.
std::vector<ReplayListing> replayListings;
// A row with a listing and group -1 stands alone, one with listing -1 is the head of its group,
// and one with both is a try shown under its open head.
std::vector<TheatreRow> theatreRows;

namespace {
bool watching = false;   // a replay chosen here is playing
// An index into replayListings, not into theatreRows; -1 when nothing waits to start.
int rowToWatch = -1;     // chosen on this pass, started at the start of the next
std::string watchedPath; // the replay last chosen here
constexpr int ASK_FRAMES = 10;
int askedFrames = 0; // frames the delete question has been shown

// A file that cannot be read still gets a listing, with the reason and problem in place of its
// details, so it shows in the list and can be deleted there.
ReplayListing listingOf(const std::string &folder, const char *name) {
    ReplayListing r;
    r.path = folder + "/" + name;
    r.name = name;
    struct stat st;
    if (stat(r.path.c_str(), &st) == 0)
        r.when = st.st_mtime;
    // Judged by the name alone, before the file is read, so it holds for an unreadable one too.
    r.kept = !isRecentReplay(r.name);
    // The header, start state and end mark alone: a list stays quick whatever the folder holds.
    ReplayData data;
    if (!loadReplay(r.path.c_str(), &data, &r.reason, ReplayRead::LIST)) {
        r.problem = replayProblemOf(r.reason);
        return r;
    }
    const ReplayHeader &h = data.header;
    r.playable = true;
    // The first match wins: a take-over is 4 whatever else its header says, and a practice is
    // never counted as plain extra. The numbers index the tables of names in describeReplay, and
    // those from 2 up are gathered into groups.
    r.kind = h.takenOver                    ? 4
             : h.practice == PRACTICE_STAGE ? 2
             : h.practice == PRACTICE_BOSS  ? 3
             : h.extra                      ? 1
                                            : 0;
    if (h.takenOver) {
        r.origin = h.origin;
        r.originPass = h.originPass;
        r.practised = h.stage; // the stage it was taken over in
        // Taken over in stage 3 and ended in stage 4 counts as cleared; the end mark's own flag
        // covers an attempt whose stage number did not rise.
        r.cleared = data.end.stageReached > h.stage || data.end.cleared;
    }
    r.weapon = h.weapon;
    r.stageReached = data.end.stageReached;
    r.phaseEntry = replayPracticePhase(h);
    // The meaning depends on the kind: an entry of practicePhases for a boss practice, a stage
    // number for a stage practice, -1 for a whole game. A take-over has its stage from above.
    if (!h.takenOver)
        r.practised = h.practice == PRACTICE_BOSS    ? r.phaseEntry
                      : h.practice == PRACTICE_STAGE ? h.practiceWhat
                                                     : -1;
    r.score = data.end.score;
    r.passes = data.end.passes;
    r.startHash = h.startHash;
    r.endHash = data.end.hash;
    return r;
}

// ---------------------------------------------------------------- attempts gathered by what they try
// Practices by their stage or phase; take-overs by the replay and the stage they were taken over in.

struct AttemptGroup {
    int kind = 0, practised = 0;
    std::string origin;       // a take-over's replay
    std::vector<int> members; // listings, newest first
    // listingOf sets an origin for take-overs alone, so practices are told apart by kind and by
    // what they practise.
    bool is(int k, int p, const std::string &o) const { return kind == k && practised == p && origin == o; }
};
std::vector<AttemptGroup> groups;
// Remembered by what the group is, not by its index, since indexes are given out anew at each
// rebuild. Kind -1 matches no group, as groups start at kind 2.
int openKind = -1, openPractised = -1; // the group whose attempts are shown
std::string openOrigin;

bool isOpen(const AttemptGroup &g) { return g.is(openKind, openPractised, openOrigin); }

// Works in two passes, because a head is only wanted once a group is known to have two members.
// With a stage 3 try, a game and another stage 3 try, newest first, the rows are the head and the
// game; opened, they are the head, both tries, then the game.
void buildRows() {
    groups.clear();
    std::vector<int> groupOf(replayListings.size(), -1);
    for (size_t i = 0; i < replayListings.size(); ++i) {
        const ReplayListing &r = replayListings[i];
        // Games and unreadable files belong to no group and keep a row each.
        if (!r.playable || r.kind < 2)
            continue;
        size_t g = 0;
        while (g < groups.size() && !groups[g].is(r.kind, r.practised, r.origin))
            ++g;
        if (g == groups.size())
            groups.push_back(AttemptGroup{r.kind, r.practised, r.origin, {}});
        // Appended in the order of the listings, so the first member is the newest;
        // describeTheatreRow takes its date from there.
        groups[g].members.push_back(static_cast<int>(i));
        groupOf[i] = static_cast<int>(g);
    }
    theatreRows.clear();
    std::vector<bool> headed(groups.size(), false);
    for (size_t i = 0; i < replayListings.size(); ++i) {
        const int g = groupOf[i];
        if (g < 0 || groups[static_cast<size_t>(g)].members.size() < 2) {
            theatreRows.push_back(TheatreRow{static_cast<int>(i), -1});
            continue;
        }
        // A group stands where its newest attempt would.
        if (headed[static_cast<size_t>(g)])
            continue;
        // Later members of the group are skipped by this mark: an open group's tries are all
        // placed here at once, right under the head.
        headed[static_cast<size_t>(g)] = true;
        const AttemptGroup &group = groups[static_cast<size_t>(g)];
        theatreRows.push_back(TheatreRow{-1, g});
        if (isOpen(group))
            for (const int m : group.members)
                theatreRows.push_back(TheatreRow{m, g});
    }
}

// Null for a head or a row out of range. The pointer leads into replayListings and must not be
// used after listReplays has run.
const ReplayListing *listingOfRow(int row) {
    if (row < 0 || row >= static_cast<int>(theatreRows.size()) ||
        theatreRows[static_cast<size_t>(row)].listing < 0)
        return nullptr;
    return &replayListings[static_cast<size_t>(theatreRows[static_cast<size_t>(row)].listing)];
}

// The stage or boss phase a practice practised, in words.
void describePractised(int kind, int practised, char *out, size_t size) {
    // For kind 3 the number is an entry of practicePhases; otherwise it is a stage. Callers with a
    // plain stage to name pass kind 0.
    if (kind == 3 && practised >= 0 && practised < PRACTICE_PHASES)
        std::snprintf(out, size, "%s %d",
                      say(practicePhases[practised].bossName, practicePhases[practised].bossEnglish),
                      practicePhases[practised].phase);
    else if (practised == EXTRA_STAGE)
        std::snprintf(out, size, "EX");
    else
        std::snprintf(out, size, say("ステージ%d", "Stage %d"), practised);
}

// Where a take-over attempt started: the replay's file name (its date and time, shortened where the
// row has no room for more) and the time into it.
std::string originStem(const std::string &origin, bool shortened) {
    std::string name = origin;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vkr") == 0)
        name.resize(name.size() - 4);
    // A stem of exactly this length is shown whole; a longer one is cut here and ends in a tilde.
    constexpr size_t SHOWN = 17; // "2026-12-18_091500" of our own names
    if (shortened && name.size() > SHOWN)
        name = name.substr(0, SHOWN) + "~";
    return name;
}

void describeOrigin(const ReplayListing &r, bool shortened, char *out, size_t size) {
    const std::string name = originStem(r.origin, shortened);
    // Sixty passes make a second: pass 4530 is 75 seconds in, shown as 1:15.
    const long seconds = static_cast<long>(r.originPass / 60);
    std::snprintf(out, size, say("%s %ld:%02ld から", "from %s %ld:%02ld"), name.c_str(), seconds / 60,
                  seconds % 60);
}

// A replay starts at the start of a pass, so its first pass reads its first recorded input, as it
// does when the game is started with one.
void startWatching() {
    ReplayListing &r = replayListings[static_cast<size_t>(rowToWatch)];
    // Cleared before the attempt to start, so a replay that fails is not tried again on every
    // pass.
    rowToWatch = -1;
    watchedPath = r.path;
    std::string error;
    if (!startReplay(r.path.c_str(), true, &error)) {
        playSound(se.cursor, PLAY_BACK, 1);
        // The row turns into one that cannot be played, with its reason, and confirming it again
        // only gives the refusal sound.
        r.playable = false;
        r.reason = error;
        r.problem = replayProblemOf(error);
        return;
    }
    playSound(se.confirm, PLAY_BACK, 1);
    watching = true;
    replayPassBegins(); // this pass's input is the recording's now
}
} // namespace

// Everything is emptied first, so an empty name or a folder that cannot be opened leaves an empty
// list rather than the old one.
void listReplays(const std::string &folder) {
    replayListings.clear();
    theatreRows.clear();
    groups.clear();
    if (folder.empty())
        return;
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *e = readdir(dir)) {
        const size_t n = std::strlen(e->d_name);
        // The length test leaves out a file called just .vkr, which has no name before its ending.
        if (n > 4 && std::strcmp(e->d_name + n - 4, ".vkr") == 0)
            replayListings.push_back(listingOf(folder, e->d_name));
    }
    closedir(dir);
    std::sort(replayListings.begin(), replayListings.end(),
              [](const ReplayListing &a, const ReplayListing &b) {
                  // Files of the same second are ordered by name, later names first. Without this
                  // their order would hang on how the folder happens to be read.
                  return a.when != b.when ? a.when > b.when : a.name > b.name;
              });
    // last.vkr is the last game again under its own name: listed once, by that name.
    const auto twin = [](const ReplayListing &last) {
        // The same start, the same end and the same number of passes make two files the same game.
        // An unreadable last.vkr has nothing to compare and stays listed.
        return last.name == "last.vkr" && last.playable &&
               std::any_of(replayListings.begin(), replayListings.end(), [&](const ReplayListing &r) {
                   return &r != &last && r.playable && r.startHash == last.startHash &&
                          r.endHash == last.endHash && r.passes == last.passes;
               });
    };
    for (size_t i = 0; i < replayListings.size(); ++i)
        if (twin(replayListings[i])) {
            // The erase moves the later listings down, so the loop ends here; a folder holds only
            // one file of that name.
            replayListings.erase(replayListings.begin() + static_cast<long>(i));
            break;
        }
    // Built only after the sort and the erase, as the rows hold indexes that either would make
    // wrong.
    buildRows();
}

// Groups the listings as they stand, without reading the folder again.
void buildTheatreRows() { buildRows(); }

void describeReplay(const ReplayListing &r, char *out, int size) {
    char when[32] = "";
    std::tm local{};
    // A time that cannot be converted leaves the date empty, and the rest of the row is still
    // written.
    if (localtime_r(&r.when, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    if (!r.playable) {
        // The name (ours begin with their date) cut to fit beside its verdict; the reason has the
        // line under the list.
        constexpr int SHOWN = 30;
        const bool longName = r.name.size() > SHOWN;
        std::snprintf(out, static_cast<size_t>(size), "%.*s%s  %s", SHOWN, r.name.c_str(),
                      longName ? "..." : "", say("再生できません", "cannot be played"));
        return;
    }
    // Indexed by the listing's kind, 0 to 4, so both tables must keep the order in which listingOf
    // numbers them.
    static const char *const kinds[] = {"本編", "エクストラ", "ステージ練習", "ボス練習", "引き継ぎ"};
    static const char *const kindsEnglish[] = {"Game", "Extra", "Stage practice", "Boss practice",
                                               "Take-over"};
    static const char *const weapons[] = {"?", "Feather", "Obelisk", "Star"};
    char reached[96];
    if (r.kind == 4) {
        // The stage and the moment taken over; the replay's name has the line under the list.
        char stage[64];
        describePractised(0, r.practised, stage, sizeof stage);
        const long from = r.originPass / 60;
        std::snprintf(reached, sizeof reached, say("%s %ld:%02ld から", "%s from %ld:%02ld"), stage,
                      from / 60, from % 60);
    } else if (r.phaseEntry >= 0)
        describePractised(3, r.phaseEntry, reached, sizeof reached);
    else
        describePractised(0, r.stageReached, reached, sizeof reached);
    const long seconds = r.passes / 60;
    // A take-over's score is mostly the replay's: its row leaves it out for the time played.
    char scored[16] = "";
    if (r.kind != 4)
        std::snprintf(scored, sizeof scored, "  %09d", r.score);
    // A recording kept for good is marked; a recent one makes way for newer games.
    std::snprintf(out, static_cast<size_t>(size), "%s%s  %s  %s  %s%s  %ld:%02ld", r.kept ? "* " : "  ", when,
                  say(kinds[r.kind], kindsEnglish[r.kind]),
                  weapons[r.weapon >= 1 && r.weapon <= 3 ? r.weapon : 0], reached, scored, seconds / 60,
                  seconds % 60);
}

void describeTheatreRow(const TheatreRow &row, char *out, int size) {
    if (row.listing >= 0) {
        char text[256];
        describeReplay(replayListings[static_cast<size_t>(row.listing)], text, sizeof text);
        // Tries inside an open group are set in by three spaces, to stand apart from their head.
        std::snprintf(out, static_cast<size_t>(size), "%s%s", row.group >= 0 ? "   " : "", text);
        return;
    }
    // A row whose group is not there gives an empty text instead of reading past the groups.
    if (row.group < 0 || row.group >= static_cast<int>(groups.size())) {
        out[0] = 0;
        return;
    }
    const AttemptGroup &g = groups[static_cast<size_t>(row.group)];
    const ReplayListing &newest = replayListings[static_cast<size_t>(g.members.front())];
    int best = 0;
    for (const int m : g.members)
        best = std::max(best, replayListings[static_cast<size_t>(m)].score);
    char when[32] = "";
    std::tm local{};
    if (localtime_r(&newest.when, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    char what[64];
    describePractised(g.kind, g.practised, what, sizeof what);
    const bool open = isOpen(g);
    if (g.kind == 4) {
        // A take-over's tries are counted by how many cleared the stage: its score is the replay's.
        int cleared = 0;
        // Each flag adds 0 or 1, so the sum is the number of tries that cleared.
        for (const int m : g.members)
            cleared += replayListings[static_cast<size_t>(m)].cleared;
        std::snprintf(
            out, static_cast<size_t>(size),
            say("%s %s  引き継ぎ  %s %s  %d回  クリア %d", "%s %s  Take-over  %s %s  %d tries  %d cleared"),
            open ? "-" : "+", when, originStem(g.origin, true).c_str(), what,
            static_cast<int>(g.members.size()), cleared);
        return;
    }
    std::snprintf(
        out, static_cast<size_t>(size),
        say("%s %s  %s  %s  %d回  最高 %09d", "%s %s  %s  %s  %d tries  best %09d"), open ? "-" : "+", when,
        say(g.kind == 2 ? "ステージ練習" : "ボス練習", g.kind == 2 ? "Stage practice" : "Boss practice"),
        what, static_cast<int>(g.members.size()), best);
}

const char *replayProblemText(int problem) {
    static const char *const texts[REPLAY_PROBLEM_COUNT][2] = {
        {"", ""},
        {"ファイルを読み込めません", "the file cannot be read"},
        {"このゲームのリプレイではありません", "not a replay of this game"},
        {"新しい版のゲームで記録されています", "recorded by a newer version of the game"},
        {"この版では読めない形式です", "in a format this version cannot read"},
        {"ファイルが途中で切れています", "the file is cut short"},
        {"ファイルが壊れています", "the file is damaged"},
        {"別の版のゲームで記録されています", "recorded by a different build of the game"},
        {"この版では同じように再生できません", "this build does not play it the same way"},
        {"このゲームでは起こりえない状態が記録されています", "it records a state this game cannot be in"},
    };
    // Zero, which stands for no problem, and numbers outside the table get the text for a damaged
    // file, so the caller never receives an empty line.
    const int p = problem > 0 && problem < REPLAY_PROBLEM_COUNT ? problem : REPLAY_DAMAGED;
    return say(texts[p][0], texts[p][1]);
}

const char *theatreDetail(const TheatreRow &row) {
    if (row.listing < 0) {
        // The text lives in a static buffer that the next call for a head overwrites, so it has to
        // be drawn or copied before then.
        static char opens[96];
        std::snprintf(opens, sizeof opens,
                      say("%s で挑戦の一覧を開閉", "%s opens or closes the list of tries"),
                      boundKeyName(ACTION_SHOT));
        return opens;
    }
    const ReplayListing &r = replayListings[static_cast<size_t>(row.listing)];
    if (!r.playable)
        return replayProblemText(r.problem);
    if (r.kind == 4) {
        // Where it started, and whether it stays: one that cleared its stage is kept by itself.
        char origin[96];
        describeOrigin(r, true, origin, sizeof origin);
        static char from[192];
        std::snprintf(
            from, sizeof from,
            r.kept ? say("* %s　S で保存をやめる", "* %s   S: keep no longer")
                   : say("%s　最近の20件まで残ります　S で保存", "%s   the newest 20 stay   S: keep it"),
            origin);
        return from;
    }
    // Asked before the kept mark, because S does nothing for this file and the line must not offer
    // it.
    if (r.name == "last.vkr")
        return say("直前のゲーム（次のゲームで置き換わります）", "The last game (the next game replaces it)");
    if (r.kept)
        return say("* 保存済み　S で保存をやめる", "* Kept for good   S: keep no longer");
    return say("最近のゲーム（新しい20件まで残ります）　S で保存",
               "A recent game (the newest 20 stay)   S: keep it for good");
}

// Draws the page first and acts on the input after, so a change made here shows on the next frame.
// The result names the page to run next; the list page stays up while a chosen replay waits to
// start.
TheatreStep replayPageFrame(MenuList &list, const MenuInput &in) {
    drawMenuBackdrop(say("リプレイ", "Replays"));
    const int rows = static_cast<int>(theatreRows.size());
    moveMenuList(list, rows, in, LIST_ROWS);
    char text[256];
    setFontSize(15);
    if (rows == 0)
        drawMenuRow(60, 100, say("記録されたリプレイはありません", "No recorded replays yet"), false);
    // Rows are written to fit; the clip only guards the strip's edge.
    setClipArea(0, 0, 620, 480);
    for (int row = list.top; row < list.top + LIST_ROWS && row < rows; ++row) {
        describeTheatreRow(theatreRows[static_cast<size_t>(row)], text, sizeof text);
        drawMenuRow(30, 96 + 28 * (row - list.top), text, row == list.cursor);
    }
    if (rows > 0)
        drawMenuRow(30, 424, theatreDetail(theatreRows[static_cast<size_t>(list.cursor)]), false);
    setClipArea(0, 0, 640, 480);
    // The position is shown only when the list is longer than the page.
    if (rows > LIST_ROWS) {
        std::snprintf(text, sizeof text, "%d / %d", list.cursor + 1, rows);
        drawMenuRow(540, 76, text, false);
    }
    setFontSize(20);
    std::snprintf(text, sizeof text,
                  say("%s 再生（Tab 早送り　Esc 終了）　%s 削除　S 保存　%s 戻る",
                      "%s: watch (Tab: fast, Esc: stop)   %s: delete   S: keep   %s: back"),
                  boundKeyName(ACTION_SHOT), boundKeyName(ACTION_MAGIC), boundKeyName(ACTION_STRONG));
    drawMenuHint(text);
    const TheatreRow *row = rows > 0 ? &theatreRows[static_cast<size_t>(list.cursor)] : nullptr;
    // Null on a head, which is why delete and keep do nothing there.
    const ReplayListing *r = row ? listingOfRow(list.cursor) : nullptr;
    if (in.back) {
        playSound(se.cursor, PLAY_BACK, 1);
        return THEATRE_LEAVE;
    }
    if (row && in.confirm) {
        if (!r) {
            // A head opens its attempts (closing any other) or closes them.
            playSound(se.confirm, PLAY_BACK, 1);
            const AttemptGroup &g = groups[static_cast<size_t>(row->group)];
            const bool open = isOpen(g);
            // One key holds the open group, so opening a group closes the one open before. Both
            // are set before the rebuild, which reads them and empties the groups that g refers
            // to.
            openKind = open ? -1 : g.kind;
            openPractised = open ? -1 : g.practised;
            openOrigin = open ? "" : g.origin;
            const int top = list.top;
            // A copy, since the rebuild clears the rows that the pointer leads into.
            const TheatreRow head = *row;
            buildRows();
            // The head may have moved: if a group of five tries was open above it, closing that
            // one brings it up five rows. The cursor follows it.
            for (size_t i = 0; i < theatreRows.size(); ++i)
                if (theatreRows[i].listing < 0 && theatreRows[i].group == head.group)
                    list.cursor = static_cast<int>(i);
            list.top = std::min(top, list.cursor);
        } else if (r->playable) {
            // No sound yet: startWatching plays the confirming or the refusing one when it knows
            // whether the file starts.
            rowToWatch = row->listing;
        } else {
            playSound(se.cursor, PLAY_BACK, 1);
        }
    } else if (r && in.pressed[ACTION_MAGIC]) {
        playSound(se.confirm, PLAY_BACK, 1);
        askedFrames = 0;
        return THEATRE_DELETE;
    } else if (r && keyHold[KEY_S] == 1) {
        // The name is tested first, so last.vkr never reaches the toggle. An empty result from the
        // toggle is treated as a refusal.
        if (r->name == "last.vkr" || toggleReplayKept(r->path).empty()) {
            playSound(se.cursor, PLAY_BACK, 1);
        } else {
            playSound(se.confirm, PLAY_BACK, 1);
            const int at = list.cursor, top = list.top;
            // The kept mark is read from the file's name, so the folder is listed again. That
            // leaves r pointing at nothing valid, and the cursor is put back by position within
            // the new row count.
            listReplays(replayFolderPath());
            list.cursor = std::min(at, std::max(0, static_cast<int>(theatreRows.size()) - 1));
            list.top = std::min(top, list.cursor);
        }
    }
    return THEATRE_LIST;
}

TheatreStep deletePageFrame(MenuList &list, const MenuInput &in) {
    drawMenuBackdrop(say("リプレイ", "Replays"));
    char text[256];
    // The cursor is not moved on this page, so it still names the row the question was asked
    // about. A head or a missing row leads straight back to the list.
    const ReplayListing *chosen = listingOfRow(list.cursor);
    if (!chosen)
        return THEATRE_LIST;
    const ReplayListing &r = *chosen;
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
    // Tested before confirm, so that pressing both at once keeps the file.
    if (in.back) {
        playSound(se.cursor, PLAY_BACK, 1);
        return THEATRE_LIST;
    }
    if (!in.confirm)
        return THEATRE_DELETE;
    playSound(se.confirm, PLAY_BACK, 1);
    // A failure goes to stderr alone; the list read afterwards then shows the file still there.
    if (std::remove(r.path.c_str()) != 0)
        std::fprintf(stderr, "veskaria: cannot delete %s: %s\n", r.path.c_str(), std::strerror(errno));
    const int row = list.cursor;
    listReplays(replayFolderPath());
    const int rows = static_cast<int>(theatreRows.size());
    list = MenuList{};
    // The cursor stays at the same position, now on the next row. After the last of eight rows is
    // deleted, position 7 becomes 6, and an empty list gives 0.
    placeMenuCursor(list, std::min(row, rows > 0 ? rows - 1 : 0), rows, LIST_ROWS);
    return THEATRE_LIST;
}

// Starts a waiting replay before looking for an ended one, so a replay just begun is not reported
// as over. True comes once for each replay watched to its end or stopped, as the mark is cleared
// with it; a replay that fails to start gives false.
bool theatrePassBegins() {
    if (rowToWatch >= 0 && rowToWatch < static_cast<int>(replayListings.size()))
        startWatching();
    if (!watching || replayPlaying())
        return false;
    watching = false;
    return true;
}

const std::string &theatreWatchedPath() { return watchedPath; }

// The take-over switches this off as the player takes the witch, so that the end of playback is
// not reported as the end of watching, and on again when the replay resumes. A choice still
// waiting to start is dropped either way.
void setTheatreWatching(bool on) {
    watching = on;
    rowToWatch = -1;
}

void resetTheatreGlobals() {
    watching = false;
    rowToWatch = -1;
    watchedPath.clear();
    askedFrames = 0;
    openKind = openPractised = -1;
    openOrigin.clear();
    // Emptied together with the groups, because head rows hold indexes into them.
    theatreRows.clear();
    groups.clear();
}
