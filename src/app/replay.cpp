// The loop's side of replays: each pass either recorded or played back, and a game started or a
// replay put in play. Recording, playing back, watching and the file's contents each have their
// own file beside this one.
#include "app/replay.h"

#include "app/practice.h"
#include "app/replay_play.h"
#include "app/replay_record.h"
#include "app/replay_watch.h"
#include "app/theatre_controls.h"
#include "assets/replayfile.h"
#include "core/game.h"
#include "core/practice.h"

namespace {
void (*takeOverPassBegins)() = nullptr;
void (*takeOverNotesStart)(const char *path) = nullptr;
} // namespace

void setTakeOverHooks(void (*passBegins)(), void (*replayStarted)(const char *path)) {
    takeOverPassBegins = passBegins;
    takeOverNotesStart = replayStarted;
}

void replayPassBegins() {
    if (takeOverPassBegins)
        takeOverPassBegins(); // before the pass's input is taken: an attempt may end, or one begin
    recordingPassBegins(replayPlaying());
    if (!replayPlaying())
        return;
    if (replayWatched() && theatreLeaveAsked()) {
        leaveReplay();
        return;
    }
    playbackPassBegins();
}

void replayPassEnds() {
    if (recordingPassEnds())
        return;
    if (replayPlaying())
        playbackPassEnds();
    theatreAfterPass();
}

// Watched, the theatre's speed (or Tab) says how many passes a shown frame holds; a replay that is only being
// checked shows one in sixteen, and the passes it does not show are not held to the display's pace.
bool replayShowsPass() {
    if (!replayPlaying())
        return true;
    if (!replayWatched())
        return replayPass() % 16 == 15;
    if (theatreQuiet())
        return false;
    const int passes = theatrePassesPerShownFrame();
    return replayPass() % passes == passes - 1;
}

bool replayPaced() { return !replayPlaying() || replayWatched(); }

void replayStopRecording() {
    if (recordingGame())
        finishRecording();
    if (replayPlaying())
        stopPlayback();
}

bool startReplay(const char *path, bool watched, std::string *error) {
    ReplayData loaded;
    if (!loadReplay(path, &loaded, error))
        return false;
    dropRecording();
    // A recorded practice ends where it ended: the practice it was is set up once its game is in play.
    const int practice = loaded.header.practice;
    const int what =
        practice == PRACTICE_BOSS ? replayPracticePhase(loaded.header) : loaded.header.practiceWhat;
    if (!playReplay(std::move(loaded), watched, error))
        return false;
    practiceFromReplay(practice, what);
    theatreReplayStarts(path, replayLength());
    if (takeOverNotesStart)
        takeOverNotesStart(path);
    return true;
}

void resetReplayGlobals() {
    resetPlaybackGlobals();
    resetRecordingGlobals();
    resetWatchGlobals();
    resetTheatreControls();
    replayShowing = 0;
}
