// The extras screen's pages: its menu, the two practice lists, the replay theatre and the
// moment a practice's result is shown.
#pragma once

#include "app/menu_kit.h"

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
    std::string reason; // why it cannot be played
    int kind = 0;       // 0 game, 1 extra stage, 2 stage practice, 3 boss practice
    int weapon = 0;
    int stageReached = 0;
    int phaseEntry = -1;
    int score = 0;
    long passes = 0;
};
extern std::vector<ReplayListing> replayListings;

// Reads the folder's recordings, newest first (a missing folder lists nothing).
void listReplays(const std::string &folder);
// One row of the theatre's list in words, into `out`.
void describeReplay(const ReplayListing &r, char *out, int size);

// Opens a page of the extras screen, its list on the first row; an unknown page is reported and the
// menu opened instead.
void enterExtrasPage(int page);

// The theatre's two pages, drawn and read over the extras screen's list: each returns where to go.
enum TheatreStep : int { THEATRE_LIST, THEATRE_DELETE, THEATRE_LEAVE };
TheatreStep replayPageFrame(MenuList &list, const MenuInput &in);
TheatreStep deletePageFrame(MenuList &list, const MenuInput &in);
// At the start of a pass: true when a replay watched from the theatre has just stopped (the extras
// screen then shows the list again, on the same row).
bool theatrePassBegins();
void resetTheatreGlobals();

void resetExtrasGlobals();
