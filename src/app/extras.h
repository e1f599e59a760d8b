// The extras screen's pages: its menu, the two practice lists, the replay theatre and the
// moment a practice's result is shown.
#pragma once

#include "app/menu_kit.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

enum ExtrasPage : int {
    PAGE_MENU = 0,
    PAGE_STAGES = 1,
    PAGE_BOSSES = 2,
    PAGE_REPLAYS = 3,
    PAGE_RESULT = 4,
    PAGE_DELETE = 5, // the replay theatre asking whether to delete a recording
};

extern int extrasPage;
extern MenuList extrasList; // the page's list: its cursor, scroll and held key

constexpr int LIST_ROWS = 12; // rows a scrolling list shows at once

// One recording in the replay folder, as the theatre lists it.
struct ReplayListing {
    std::string path;
    std::string name;
    std::time_t when = 0; // the file's time
    bool playable = false;
    std::string reason; // why it cannot be played, for the terminal
    int problem = 0;    // the same as a ReplayProblem, told the player in the game's language
    bool kept = true;   // false for a recent game, which makes way for newer ones
    int kind = 0;       // 0 game, 1 extra stage, 2 stage practice, 3 boss practice, 4 take-over
    std::string origin; // a take-over's replay, and its pass the witch was taken over at
    long originPass = 0;
    int weapon = 0;
    int stageReached = 0;
    int phaseEntry = -1;
    int practised = -1;   // a practice's stage or phase list entry, the stage a take-over began in
    bool cleared = false; // a take-over that cleared the stage it began in
    int score = 0;
    long passes = 0;
    uint64_t startHash = 0, endHash = 0; // one game under two names is listed once
};
extern std::vector<ReplayListing> replayListings;

// A row of the theatre's list: one recording, or the head of a practice's attempts (two or more of
// the same stage or phase) or of a take-over's (two or more from the same replay, taken over in the
// same stage), which the confirm key opens and closes; an open head's attempts follow it.
struct TheatreRow {
    int listing = -1; // into replayListings; -1 for a head
    int group = -1;   // the attempts' group, -1 for a recording of its own
};
extern std::vector<TheatreRow> theatreRows;

// Reads the folder's recordings, newest first (a missing folder lists nothing), and makes the rows.
void listReplays(const std::string &folder);
// The rows again from replayListings as they stand (listReplays does it after reading).
void buildTheatreRows();
// One recording in words, into `out`.
void describeReplay(const ReplayListing &r, char *out, int size);
// One row in words: a recording (indented under its head), or a head with its count and best score
// (a take-over's: how many cleared the stage).
void describeTheatreRow(const TheatreRow &row, char *out, int size);
// The line under the list for the row: why a recording cannot be played, or whether it is kept.
const char *theatreDetail(const TheatreRow &row);
// Why a recording cannot be played, in the game's language.
const char *replayProblemText(int problem);

// Opens a page of the extras screen, its list on the first row; an unknown page is reported and the
// menu opened instead.
void enterExtrasPage(int page);
const char *extrasPageName(); // the page showing, by the driver's name for it

// The theatre's two pages, drawn and read over the extras screen's list: each returns where to go.
enum TheatreStep : int { THEATRE_LIST, THEATRE_DELETE, THEATRE_LEAVE };
TheatreStep replayPageFrame(MenuList &list, const MenuInput &in);
TheatreStep deletePageFrame(MenuList &list, const MenuInput &in);
// At the start of a pass: true when a replay watched from the theatre has just stopped (the extras
// screen then shows the list again, on the same row).
bool theatrePassBegins();
// Whether the replay playing now is the theatre's, to go back to the list when it stops: not once
// it has been taken over, again when the take-over goes back to it.
void setTheatreWatching(bool on);
const std::string &theatreWatchedPath(); // the replay last chosen on the list
// The Replays page read afresh from the folder (watching may have added take-overs), its cursor on
// the row of the replay at `path` when the list shows one.
void openReplaysOn(const std::string &path);
void resetTheatreGlobals();

void resetExtrasGlobals();
