#include "app/replay_record.h"

#include "app/build_info.h"
#include "app/debug_shots.h"
#include "app/replay.h"
#include "app/replay_file.h"
#include "app/replay_keeping.h"
#include "app/snapshot.h"
#include "assets/record.h"
#include "assets/replayfile.h"
#include "core/pools.h"
#include "core/practice.h"
#include "platform/inputframe.h"
#include "platform/kit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

uint8_t streamBuffer[REPLAY_MAX_STREAM]; // untouched pages cost no memory
uint8_t stateBuffer[START_STATE_BYTES];
std::vector<uint8_t> takeOverState; // a taken-over attempt's start: a snapshot of play

ReplayEncoder encoder;
ReplayHeader header;
bool recording = false;
bool insidePass = false;
uint64_t passWord = 0;
int lastPlayFrame = 0;
int lastPlayScore = 0;
int peakScore = 0;
int hiScoreAtStart = 0;
int stageReached = 1;
bool bossMet = false; // the game being recorded has had a boss on the field
std::string replayFolder;
std::string recordFile;
std::string lastWritten;

uint64_t wordOf(const InputFrame &f, int invulnerable) {
    return packInputWord(f.keys, f.pad, f.pads, invulnerable);
}

void writeGame() {
    if (encoder.full) {
        std::fprintf(stderr, "veskaria: the game ran too long to keep its replay\n");
        return;
    }
    // Every game goes under its own name too: for good when it is worth it (a practice, a boss met,
    // a new high score, an ending, a take-over that cleared its stage), else among the recent ones.
    // last.vkr stays the last game's.
    const bool practice = header.practice != 0 || header.takenOver != 0;
    const bool kept = header.takenOver ? stageReached > header.stage || gameWon == 1
                                       : practice || bossMet || peakScore > hiScoreAtStart || gameWon == 1;
    std::vector<std::string> paths;
    if (!recordFile.empty()) {
        paths.push_back(recordFile);
        recordFile.clear();
    }
    if (!replayFolder.empty()) {
        if (!makeFolder(replayFolder)) {
            std::fprintf(stderr, "veskaria: cannot make %s for replays: %s\n", replayFolder.c_str(),
                         std::strerror(errno));
        } else {
            if (!practice)
                paths.push_back(replayFolder + "/last.vkr");
            paths.push_back(keptReplayPath(replayFolder, header, stageReached, peakScore, !kept));
        }
    }
    const uint8_t *state = header.takenOver ? takeOverState.data() : stateBuffer;
    const size_t stateBytes = header.takenOver ? takeOverState.size() : sizeof stateBuffer;
    for (const std::string &path : paths)
        if (writeReplayFile(path.c_str(), header, state, stateBytes, streamBuffer, encoder.used) == 0)
            lastWritten = path;
    if (!kept && !replayFolder.empty())
        pruneRecentReplays(replayFolder);
}

// A game that has had a boss on the field (a stage's or a guardian) is worth keeping.
bool bossOnField() {
    for (int b = 1; b < BOSS_COUNT; ++b)
        if (Boss[b].hp > 0)
            return true;
    return false;
}

} // namespace

void finishRecording() {
    recording = false;
    encoder.end(lastPlayScore, gameStateHash(), static_cast<uint8_t>(stageReached), gameWon == 1 ? 1 : 0);
    // A game cancelled on the frame it was confirmed never played: nothing to keep.
    if (lastPlayFrame > 0 || encoder.passes > 1)
        writeGame();
}

void recordingPassBegins(bool playingBack) {
    insidePass = true;
    if (playingBack)
        return;
    InputFrame device;
    readDeviceInput(&device);
    passWord = wordOf(device, simInvulnerable);
    if (recording) {
        screenshotAtGamePass(encoder.passes);
        encoder.pass(passWord);
    }
}

bool recordingPassEnds() {
    insidePass = false;
    if (!recording)
        return false;
    if (gameState == STATE_PLAY) {
        lastPlayScore = score;
        peakScore = std::max(peakScore, score);
        stageReached = std::max(stageReached, stageNo);
        bossMet = bossMet || bossOnField();
    }
    if (playFrame != lastPlayFrame) {
        lastPlayFrame = playFrame;
        if (playFrame > 0 && playFrame % CHECK_EVERY == 0)
            encoder.check(static_cast<uint32_t>(playFrame), gameStateHash());
    }
    if (gameState != STATE_PLAY && gameState != STATE_ENDING)
        finishRecording();
    return true;
}

bool recordingGame() { return recording; }
void dropRecording() { recording = false; }

void recordingGameStarts() {
    gameWon = 0;
    recording = true;
    lastPlayFrame = playFrame;
    lastPlayScore = score;
    peakScore = score;
    hiScoreAtStart = hiScore;
    stageReached = stageNo;
    bossMet = false;
    header = ReplayHeader{};
    std::snprintf(header.version, sizeof header.version, "%s", VESKARIA_VERSION);
    std::snprintf(header.commit, sizeof header.commit, "%s", buildCommit());
    header.extra = stageNo == EXTRA_STAGE ? 1 : 0;
    header.stage = static_cast<uint8_t>(stageNo);
    header.weapon = static_cast<uint8_t>(Player.weapon);
    header.lives = static_cast<uint8_t>(Player.startLives);
    const int buttons[5] = {padShot, padStrong, padMagic, padSlow, padStop};
    for (int i = 0; i < 5; ++i)
        header.buttons[i] = static_cast<uint8_t>(buttons[i]);
    saveRandomState(header.random);
    header.startHash = gameStateHash();
    header.stateBytes = static_cast<uint32_t>(START_STATE_BYTES);
    header.practice = static_cast<uint8_t>(practiceKind);
    header.practiceWhat = static_cast<uint8_t>(practiceKind != PRACTICE_BOSS ? practiceStage
                                               : practiceEntry >= 0 && practiceEntry < PRACTICE_PHASES
                                                   ? practicePhases[practiceEntry].id
                                                   : 0);
    saveStartState(stateBuffer);
    encoder.begin(streamBuffer, sizeof streamBuffer);
    // Started inside a pass (the weapon select's confirm): the rest of that pass is the game's
    // first, and it has read its input already.
    if (insidePass)
        encoder.pass(passWord);
}

void replayGameStarts() {
    if (!replayPlaying())
        recordingGameStarts();
}

void replayTakeOverStarts(const char *origin, long pass) {
    replayGameStarts();
    if (!recording)
        return;
    header.takenOver = 1;
    // A take-over is its own kind of play, which the file tells by its origin: played back it runs
    // as recorded to its last pass, with no practice's end of its own.
    header.practice = PRACTICE_NONE;
    header.practiceWhat = 0;
    header.originPass = static_cast<uint32_t>(pass);
    std::snprintf(header.origin, sizeof header.origin, "%s", origin);
    takeSnapshot(&takeOverState);
    header.stateBytes = static_cast<uint32_t>(takeOverState.size());
}

void prepareReplayRecording() { std::memset(stateBuffer, 0, sizeof stateBuffer); }

void setReplayFolder(const std::string &folder) { replayFolder = folder; }
const std::string &replayFolderPath() { return replayFolder; }
void setReplayRecordFile(const std::string &path) { recordFile = path; }
std::string lastReplayWritten() { return lastWritten; }

void resetRecordingGlobals() {
    recording = false;
    insidePass = false;
    replayFolder.clear();
    recordFile.clear();
    lastWritten.clear();
}
