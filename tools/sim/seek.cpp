// veskaria-sim --replay FILE --seek PASS: a replay played headless up to a pass (its checkpoints
// checked on the way), its state there, a snapshot of it, and the witch taken over from there.
#include "sim.h"

#include "app/game.h"
#include "app/replay.h"
#include "app/replay_file.h"
#include "app/snapshot.h"
#include "app/take_over.h"
#include "app/world.h"
#include "assets/record.h"
#include "assets/replayfile.h"
#include "core/game.h"
#include "core/player.h"
#include "core/practice.h"
#include "core/stage.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// The driver's own words: nothing in them to escape but a quote or a backslash in a file name.
std::string quoted(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

// Adds `"name": {...}` at the end of a state object.
void appendObject(std::string &json, const char *name, const std::string &body) {
    json.pop_back(); // the closing brace
    json += std::string(", \"") + name + "\": {" + body + "}}";
}

int fail(const std::string &message, int code) {
    std::fprintf(stderr, "veskaria-sim: %s\n", message.c_str());
    kitShutdown();
    return code;
}

} // namespace

void describeTakeOverOrigin(const std::string &replayPath, std::string *json) {
    ReplayData data;
    std::string error;
    if (json->empty() || !readReplayFile(replayPath.c_str(), &data, &error) || !data.header.takenOver)
        return;
    appendObject(*json, "takeOver",
                 "\"file\": " + quoted(data.header.origin) +
                     ", \"pass\": " + std::to_string(data.header.originPass));
}

int seekReplay(const SeekOptions &seek, const SimOptions &options, std::string *json) {
    headlessReset();
    resetWorld();
    playPictureDrawn = options.draw ? 1 : 0;
    StartOptions start;
    start.askFullScreen = 0;
    if (startGame(start) != 0) {
        std::fprintf(stderr, "veskaria-sim: the kit could not be initialised\n");
        return 2;
    }
    std::string error;
    if (!startReplay(seek.replayPath.c_str(), false, &error))
        return fail(seek.replayPath + ": " + error, replayOutcome().desynced ? 1 : 2);
    long pass = 0;
    if (!seek.fromSnapshot.empty()) {
        SnapshotFile file;
        if (!readSnapshotFile(seek.fromSnapshot.c_str(), &file, &error))
            return fail(seek.fromSnapshot + ": " + error, 2);
        const SnapshotTail tail = snapshotTail(file.state.data());
        if (tail.replayPass < 0 || (file.source[0] && replayFileName(seek.replayPath) != file.source))
            return fail(seek.fromSnapshot + ": not taken from " + replayFileName(seek.replayPath), 2);
        if (!restoreSnapshot(file.state.data(), file.state.size(), &error))
            return fail(seek.fromSnapshot + ": " + error, 2);
        pass = tail.replayPass;
    }
    const long target = seek.pass >= 0 ? seek.pass : pass;
    if (target < pass)
        return fail(
            "--seek " + std::to_string(target) + " is before the snapshot's pass " + std::to_string(pass), 2);
    while (pass < target && replayPlaying()) {
        ++pass;
        runOnePass();
    }
    const ReplayOutcome &r = replayOutcome();
    if (r.desynced) {
        std::printf("%s: desync at play frame %ld (pass %ld): %d of %d checkpoints matched before it; %s\n",
                    seek.replayPath.c_str(), r.desyncFrame, r.desyncPass, r.checksMatched, r.checks,
                    r.versions);
        kitShutdown();
        return 1;
    }
    if (!replayPlaying())
        return fail(seek.replayPath + " ends after " + std::to_string(r.passes) + " passes, before pass " +
                        std::to_string(target),
                    2);
    if (!seek.saveSnapshot.empty()) {
        std::vector<uint8_t> snapshot;
        takeSnapshot(&snapshot);
        if (!writeSnapshotFile(seek.saveSnapshot.c_str(), snapshot, replayFileName(seek.replayPath).c_str(),
                               &error))
            return fail(error, 1);
    }
    const std::string origin = "\"file\": " + quoted(replayFileName(seek.replayPath)) +
                               ", \"pass\": " + std::to_string(pass) +
                               ", \"checksMatched\": " + std::to_string(r.checksMatched) +
                               ", \"checks\": " + std::to_string(r.checks);
    if (!seek.takeOver) {
        if (json) {
            simStateJson(*json, pass);
            appendObject(*json, "replay", origin);
        }
        kitShutdown();
        playPictureDrawn = 1;
        return 0;
    }

    // The witch is the script's from here: its passes count from the take-over.
    replayHandOver();
    if (!options.recordPath.empty())
        setReplayRecordFile(options.recordPath);
    // No continue, no high score, nothing noted: an attempt as the window plays one.
    beginTakeOverAttempt(replayFileName(seek.replayPath).c_str(), pass, !options.recordPath.empty());
    // It ends with the last life, at the end of the stage, or when play is left (Esc, then the pause
    // menu's way out), else after --frames passes.
    const int stage = stageNo;
    const char *result = "running";
    long played = 0;
    while (options.frames < 0 || played < options.frames) {
        ++played;
        applySimInput(options, played);
        const int ended = runOnePass();
        const int how = takeOverResult(stage);
        result = how == PRACTICE_LOST                 ? "lost"
                 : how == PRACTICE_CLEARED            ? "cleared"
                 : how == PRACTICE_LEFT || ended != 0 ? "left"
                                                      : "running";
        if (std::strcmp(result, "running") != 0)
            break;
    }
    if (json) {
        simStateJson(*json, played);
        appendObject(*json, "takeOver",
                     origin + ", \"passes\": " + std::to_string(played) + ", \"result\": \"" + result + "\"");
    }
    replayStopRecording();
    takeOverEnds();
    const bool recorded = options.recordPath.empty() || lastReplayWritten() == options.recordPath;
    kitShutdown();
    playPictureDrawn = 1;
    if (!recorded) {
        std::fprintf(stderr, "veskaria-sim: %s could not be written\n", options.recordPath.c_str());
        return 1;
    }
    return 0;
}
