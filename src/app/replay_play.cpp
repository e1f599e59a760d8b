/*
 * Checks a recorded game, puts its starting state in play and then feeds its input to the game
 * pass by pass. loadReplay reads and validates without starting anything; playReplay takes over
 * the loaded data, holds the settings and records, and compares the starting hash. From then on
 * playbackPassBegins and playbackPassEnds must bracket each pass, sharing one position in the
 * input runs, the checkpoints and the pass count. A mismatch, the recorded end or the watcher
 * leaving leads to stopPlayback, which releases what was held; the outcome stays readable
 * afterwards.
 */
#include "app/replay_play.h"

#include "app/build_info.h"
#include "app/debug_shots.h"
#include "app/game.h"
#include "app/replay.h"
#include "app/replay_file.h"
#include "app/replay_watch.h"
#include "app/snapshot.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "assets/replayfile.h"
#include "core/practice.h"
#include "platform/inputframe.h"
#include "platform/kit.h"

#include <cstdio>
#include <cstring>

namespace {

ReplayData data;
bool playing = false;
bool watched = false;
// Position in the run-length coded input: the run in use and how many of its passes have been
// handed out. Between passes runUsed is below that run's count.
size_t runIndex = 0;
uint32_t runUsed = 0;
size_t checkIndex = 0;
uint32_t passNo = 0;
ReplayOutcome outcome;
// In the order hiScore, gameCleared, storedUnlock, extraUnlocked; playReplay fills it and
// stopPlayback writes it back by the same indices.
int savedRecord[4];
constexpr size_t NOTICE_BYTES = 320;

// The outcome and the text are filled in before stopPlayback, which can leave play for the title.
// Callers must return at once, as playback is over when this comes back.
void desync(const char *what) {
    outcome.desynced = true;
    outcome.desyncPass = passNo;
    outcome.desyncFrame = playFrame;
    describeVersions(outcome.versions, sizeof outcome.versions, data.header);
    char text[NOTICE_BYTES];
    std::snprintf(text, sizeof text, "Replay stopped: %s at play frame %ld (pass %ld); %s", what,
                  outcome.desyncFrame, outcome.desyncPass, outcome.versions);
    std::fprintf(stderr, "veskaria: %s; this game no longer plays the recording the same way\n", text);
    setNotice(text);
    stopPlayback();
}

int playbackScore() { return outcome.finalScore; }

} // namespace

void stopPlayback() {
    playing = false;
    overrideInput(nullptr);
    releaseConfig();
    recordSavingHeld = 0;
    hiScore = savedRecord[0];
    gameCleared = savedRecord[1];
    storedUnlock = savedRecord[2];
    extraUnlocked = savedRecord[3];
    simInvulnerable = 0;
    replayShowing = 0;
    // Only a watched replay goes back to the title; otherwise the game state stays where the last
    // pass left it.
    if (watched && gameState != STATE_TITLE) {
        leavePlay();
        titleFrames = 0;
        gameState = STATE_TITLE;
    }
}

void leaveReplay() {
    outcome.left = true;
    stopPlayback();
}

void playbackPassBegins() {
    const ReplayRun &run = data.runs[runIndex];
    InputFrame frame{};
    int invulnerable = 0;
    unpackInputWord(run.word, &frame.keys, &frame.pad, &frame.pads, &invulnerable);
    overrideInput(&frame);
    simInvulnerable = invulnerable;
    screenshotAtGamePass(passNo);
    // Moves on as soon as a run is used up, so the next pass finds its run ready. With counts 3
    // and 2, passes 0 to 2 take the first run and passes 3 and 4 the second. After the last pass
    // runIndex may equal the number of runs, which is why the end must be noticed before another
    // pass begins.
    if (++runUsed == run.count) {
        runUsed = 0;
        ++runIndex;
    }
}

void playbackPassEnds() {
    // The score is followed only during play, as the recorder does, so the end is compared with
    // the last score of play and not with what an ending or the title leaves in it.
    if (gameState == STATE_PLAY)
        outcome.finalScore = score;
    outcome.passes = passNo + 1;
    // Checkpoints are met in pass order, so only the next one needs looking at. Both the play
    // frame and the state hash must agree.
    if (checkIndex < data.checks.size() && data.checks[checkIndex].pass == passNo) {
        const ReplayCheck &c = data.checks[checkIndex++];
        if (c.frame != static_cast<uint32_t>(playFrame) || c.hash != gameStateHash()) {
            desync("desync");
            return;
        }
        ++outcome.checksMatched;
    }
    // Passes count from 0, so a recording of 100 passes ends with passNo at 99. This comes before
    // the test for an early end because a recorded game normally finishes on the very pass that
    // leaves play, which would otherwise count as a desync.
    if (passNo + 1 == data.end.passes) {
        if (data.end.hash != gameStateHash() || data.end.score != outcome.finalScore) {
            desync("desync at the end");
            return;
        }
        outcome.finished = true;
        if (watched) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "Replay over: every checkpoint matched (%d of %d), final score %d",
                          outcome.checksMatched, outcome.checks, outcome.finalScore);
            std::printf("veskaria: %s\n", text);
            std::fflush(stdout);
            setNotice(text);
        }
        stopPlayback();
        return;
    }
    if (gameState != STATE_PLAY && gameState != STATE_ENDING) {
        desync("the game ended early");
        return;
    }
    ++passNo;
}

bool loadReplay(const char *path, ReplayData *out, std::string *error, ReplayRead how) {
    const bool listing = how == ReplayRead::LIST;
    ReplayData &loaded = *out;
    char versions[sizeof outcome.versions];
    // The summary reader is told how large a state to expect, so a listed file is first tried with
    // the size of an ordinary game's start.
    bool read = listing ? readReplaySummary(path, START_STATE_BYTES, &loaded, error)
                        : readReplayFile(path, &loaded, error);
    // An attempt taken over from a replay starts from a snapshot of play, not a game's start state.
    if (read && listing && loaded.header.takenOver && loaded.header.stateBytes == snapshotBytes())
        read = readReplaySummary(path, static_cast<uint32_t>(snapshotBytes()), &loaded, error);
    if (!read) {
        // Past its magic a file names its version, even when it is refused.
        if (loaded.header.version[0]) {
            describeVersions(versions, sizeof versions, loaded.header);
            *error += std::string(" (") + versions + ")";
        }
        return false;
    }
    describeVersions(versions, sizeof versions, loaded.header);
    // The stored state is later read as raw bytes of this build's layout, so both the size the
    // header claims and the size actually read must match. A listing has no runs to show, as its
    // input was skipped, and is excused from that test.
    const size_t stateBytes = loaded.header.takenOver ? snapshotBytes() : START_STATE_BYTES;
    if (loaded.header.stateBytes != stateBytes || loaded.state.size() != stateBytes ||
        (!listing && loaded.runs.empty())) {
        *error = std::string("made by a different build of the game: its records do not fit this one (") +
                 versions + ")";
        return false;
    }
    // What the header and the start state hold is checked before any of it is used.
    std::string failure = headerFailure(loaded.header);
    if (failure.empty() && loaded.header.takenOver)
        checkSnapshotState(loaded.state.data(), loaded.state.size(), &failure);
    else if (failure.empty())
        failure = checkStartState(loaded.state.data());
    if (!failure.empty()) {
        *error = "unplayable: " + failure + " (" + versions + ")";
        return false;
    }
    // Another build is no reason to refuse the file, since the hashes decide whether it still
    // plays the same. A header without a commit is compared by version alone.
    if (how == ReplayRead::PLAY &&
        (std::strcmp(loaded.header.version, VESKARIA_VERSION) != 0 ||
         (loaded.header.commit[0] && std::strcmp(loaded.header.commit, buildCommit()) != 0)))
        std::fprintf(stderr, "veskaria: %s was %s\n", path, versions);
    return true;
}

bool playReplay(ReplayData &&loaded, bool inWindow, std::string *error) {
    setSnapshotPlayback({replayPlaying, replayPlaybackPass, playbackScore, replaySeekPlayback});
    data = std::move(loaded);

    // What the start of a game does besides its records: the title music stops and the stage's
    // scenery is loaded.
    setSoundLoadMode(3);
    selectTrack(0);
    loadStageScenery(0);
    if (data.header.stage <= 5)
        loadStageScenery(data.header.stage);

    // The start state is checked again here because installStartState puts in whichever state was
    // checked last, and another file may have been checked since this one was loaded.
    if (data.header.takenOver) {
        if (!restoreSnapshot(data.state.data(), data.state.size(), error))
            return false;
    } else if (!checkStartState(data.state.data()).empty() || !installStartState()) {
        *error = "unplayable: its start state does not fit this game";
        return false;
    }
    // Loaded after the scenery and the state, so that nothing done while setting up can shift the
    // random sequence the recording began with.
    loadRandomState(data.header.random);
    const int buttons[5] = {data.header.buttons[0], data.header.buttons[1], data.header.buttons[2],
                            data.header.buttons[3], data.header.buttons[4]};
    // The recorded lives and button assignments stand in for the configured ones until
    // stopPlayback releases them; the stored input means something else under another button
    // layout.
    holdConfig(data.header.lives, buttons);
    savedRecord[0] = hiScore;
    savedRecord[1] = gameCleared;
    savedRecord[2] = storedUnlock;
    savedRecord[3] = extraUnlocked;
    recordSavingHeld = 1;
    replayShowing = inWindow ? 1 : 0;
    watched = inWindow;
    runIndex = 0;
    runUsed = 0;
    checkIndex = 0;
    passNo = 0;
    outcome = ReplayOutcome{};
    outcome.checks = static_cast<int>(data.checks.size());
    outcome.recordedScore = data.end.score;
    playing = true;
    // Tested last, since desync calls stopPlayback, which needs the saved records and the watched
    // flag in place. A different start is caught here, before the first pass is played.
    if (gameStateHash() != data.header.startHash) {
        desync("a different start");
        *error = "this build does not start the recorded game the same way";
        return false;
    }
    return true;
}

bool replayPlaying() { return playing; }
long replayLength() { return static_cast<long>(data.end.passes); }
// Gives -1 once playback has stopped, whereas replayPass keeps the number of the last pass
// reached.
long replayPlaybackPass() { return playing ? static_cast<long>(passNo) : -1; }

// Moves only the playback position, so that `pass` is the next one played; the game's own state
// must be brought to the same moment separately.
bool replaySeekPlayback(long pass, int finalScore) {
    if (!playing || pass < 0 || pass >= static_cast<long>(data.end.passes))
        return false;
    long left = pass;
    runIndex = 0;
    // Whole runs are skipped until the remainder falls inside one. With counts 3, 2 and 4, pass 4
    // leaves 1 after the first run, giving the second run with one pass already used.
    while (runIndex < data.runs.size() && left >= static_cast<long>(data.runs[runIndex].count))
        left -= data.runs[runIndex++].count;
    if (runIndex == data.runs.size())
        return false;
    runUsed = static_cast<uint32_t>(left);
    checkIndex = 0;
    // A checkpoint on `pass` itself is still ahead, because it is compared when that pass ends.
    // The ones skipped count as matched, so the tally at the end comes out whole.
    while (checkIndex < data.checks.size() && data.checks[checkIndex].pass < pass)
        ++checkIndex;
    passNo = static_cast<uint32_t>(pass);
    outcome.checksMatched = static_cast<int>(checkIndex);
    outcome.passes = pass;
    // Handed in because the score is followed only during play: after a jump into an ending,
    // nothing else would supply it for the comparison at the end.
    outcome.finalScore = finalScore;
    return true;
}

// Ends playback but leaves the game running where it is, for the player to carry on. It has to
// come before the new recording starts, as replayGameStarts records nothing while a replay is
// playing.
void replayHandOver() {
    if (!playing)
        return;
    const bool inWindow = watched;
    watched = false; // stopping a watched replay would leave play
    stopPlayback();
    watched = inWindow;
}
bool replayWatched() { return watched; }
long replayPass() { return passNo; }
const ReplayOutcome &replayOutcome() { return outcome; }

void resetPlaybackGlobals() {
    // Stopping first gives back the input, configuration and records still held; clearing the
    // outcome alone would leave them overridden.
    if (playing)
        stopPlayback();
    outcome = ReplayOutcome{};
}
