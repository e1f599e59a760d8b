// Watching a replay in the window: what stopped a replay stays on screen for a while over whatever
// follows. When the watcher leaves and how many passes a shown frame holds are the theatre's
// controls' (app/theatre_controls.h).
#pragma once

void setNotice(const char *text);
void resetWatchGlobals();
