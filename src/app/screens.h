// State of the screens around play: title menu, weapon select, pause, continue offer,
// configuration screen and music room.
#pragma once

// Title, weapon select, pause and continue share one cursor and one repeat delay.
extern int menuCursor;
extern int menuDelay;
extern int titleScroll; // 8..1280, offset of the scrolling title background
// The emblem ring of the weapon select and the music room's wheel of titles turn with these.
extern int wheelScroll;
extern int wheelDirection; // +1 or -1: the way the last cursor move turned it
// The configuration screen and the music room share their own cursor and delay.
extern int optionCursor;
extern int optionDelay;
extern int musicSelected; // track whose description the music room shows, -1 for none

constexpr int MUSIC_ROOM_TRACKS = 16;
extern const char *const musicRoomTitles[MUSIC_ROOM_TRACKS];
const char *musicRoomTitleKey(int i); // catalogue key of wheel position i: named by its track number
const char *musicRoomTitle(int i);    // the title at wheel position i in the player's language

// The extras screen's menu, from any screen that goes back to it.
void enterExtrasScreen();
// At the start of a pass, before the screens: a cancelled practice or a finished replay goes back
// to the extras screen's list it came from, an ended practice shows its result (or starts again).
void extrasPassBegins();

void resetScreenGlobals();
