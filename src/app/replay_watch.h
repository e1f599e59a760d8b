// Watching a replay in the window: Esc leaves, Tab runs it four times as fast, and what stopped it
// stays on screen for a while over whatever follows.
#pragma once

// Read from the device at the start of a watched pass. Returns true when the watcher leaves (a fresh
// press of Esc: one still down from the start does not count).
bool watcherLeaves();
bool watchedFast(); // Tab is held
void watchStarts(); // a replay starts: not fast, and Esc must be let go first
void watchStops();  // back to normal speed
void setNotice(const char *text);
void resetWatchGlobals();
