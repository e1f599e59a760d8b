#include "app/replay_watch.h"

#include "app/replay.h"
#include "platform/kit.h"

#include <cstdio>
#include <cstring>

namespace {
char notice[320];
int noticeFrames = 0;
} // namespace

void setNotice(const char *text) {
    std::snprintf(notice, sizeof notice, "%s", text);
    noticeFrames = 600;
}

void drawReplayNotice() {
    if (noticeFrames <= 0)
        return;
    noticeFrames -= 1;
    setFontSize(16);
    // What happened on one line, the two versions on the one under it: together they would run
    // off the screen.
    const char *split = std::strstr(notice, "; ");
    if (split) {
        char first[sizeof notice];
        std::snprintf(first, sizeof first, "%.*s", static_cast<int>(split - notice), notice);
        drawText(12, 438, first, makeColor(255, 120, 120), makeColor(0, 0, 0));
        drawText(12, 456, split + 2, makeColor(255, 120, 120), makeColor(0, 0, 0));
    } else {
        drawText(12, 456, notice, makeColor(255, 120, 120), makeColor(0, 0, 0));
    }
    setFontSize(20);
}

void resetWatchGlobals() { noticeFrames = 0; }
