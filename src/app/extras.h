// The extras screen's pages: its menu, the two practice lists, the replay theatre and the
// moment a practice's result is shown.
#pragma once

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
extern int extrasCursor; // the row of the page's list
extern int extrasDelay;  // frames until a held key moves the cursor again
extern int extrasTop;    // the first row a scrolling list shows
extern int resultFrames; // frames the result is still shown

constexpr int RESULT_FRAMES = 180;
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

// What every page shares: the same feel as the title's menu.
bool extrasConfirmPressed();
bool extrasBackPressed();
// Up and down over `rows` rows with a wrap, the cursor sound and a delay on held keys; a list
// longer than LIST_ROWS scrolls with the cursor.
void moveExtrasCursor(int rows, int pad);
void drawExtrasBackdrop(const char *heading);
void drawExtrasRow(int x, int y, const char *text, bool lit);
void drawExtrasHint(const char *text);
// The Japanese text, or the English one when the game speaks English.
const char *inLanguage(const char *ja, const char *en);
void enterExtrasPage(int page);

void replayPageFrame(int pad);
void deletePageFrame();
// At the start of a pass: a replay watched from the theatre that has stopped goes back to its list.
void theatrePassBegins();
void resetTheatreGlobals();

void resetExtrasGlobals();
