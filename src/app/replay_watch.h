// Watching a replay in the window: the theatre's controls (app/theatre_controls.h) say when the
// watcher leaves and how many passes a shown frame holds, and what stopped a replay stays on screen
// for a while over whatever follows.
#pragma once

// At the start of a watched pass: true when the watcher leaves (a fresh press of Esc: one still down
// from the start does not count).
bool watcherLeaves();
bool watchedFast(); // more than one pass to a shown frame (2x and up, or Tab held)
void setNotice(const char *text);
void resetWatchGlobals();
