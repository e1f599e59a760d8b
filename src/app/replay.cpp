#include "app/replay.h"

#include "app/game.h"
#include "app/practice.h"
#include "app/screens.h"
#include "app/snapshot.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "assets/replayfile.h"
#include "core/carried.h"
#include "core/game.h"
#include "core/input.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/practice.h"
#include "core/score.h"
#include "core/stage.h"
#include "core/visuals.h"
#include "platform/inputframe.h"
#include "platform/kit.h"
#include "stages/stage4/stage4.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifndef VESKARIA_COMMIT
#define VESKARIA_COMMIT ""
#endif

namespace {

// ---------------------------------------------------------------- the starting state

// The state a game starts from, byte for byte, as the carried list names it. Picture handles
// inside the records are put back after a restore, as this program loaded them.
struct Region {
    void *address;
    size_t size;
};
#define REGION(var, ...) Region{static_cast<void *>(&(var)), sizeof(var)},
const Region startRegions[] = {VESKARIA_CARRIED_STATE(REGION, REGION)};
#undef REGION
#define SIZE_OF(var, ...) +sizeof(var)
constexpr size_t START_STATE_BYTES = 0 VESKARIA_CARRIED_STATE(SIZE_OF, SIZE_OF);
#undef SIZE_OF

void saveStartState(uint8_t *out) {
    for (const Region &r : startRegions) {
        std::memcpy(out, r.address, r.size);
        out += r.size;
    }
}
void loadStartState(const uint8_t *in) {
    for (const Region &r : startRegions) {
        std::memcpy(r.address, in, r.size);
        in += r.size;
    }
}

// Picture handles are this program's own: kept across a restore.
struct Handles {
    int item[ITEM_COUNT];
    int effect[EFFECT_COUNT];
    int boss[BOSS_COUNT][4];
};
Handles handles;
void keepHandles() {
    for (int i = 0; i < ITEM_COUNT; ++i)
        handles.item[i] = Item[i].kindImage;
    for (int i = 0; i < EFFECT_COUNT; ++i)
        handles.effect[i] = Effect[i].kindImage;
    for (int i = 0; i < BOSS_COUNT; ++i)
        std::memcpy(handles.boss[i], Boss[i].frames, sizeof Boss[i].frames);
}
void putHandlesBack() {
    for (int i = 0; i < ITEM_COUNT; ++i)
        Item[i].kindImage = handles.item[i];
    for (int i = 0; i < EFFECT_COUNT; ++i)
        Effect[i].kindImage = handles.effect[i];
    for (int i = 0; i < BOSS_COUNT; ++i)
        std::memcpy(Boss[i].frames, handles.boss[i], sizeof Boss[i].frames);
}

// ---------------------------------------------------------------- the state hash

uint64_t bitsOf(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

uint64_t rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }

struct Hasher {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(uint64_t v) {
        h ^= v;
        h *= 0x100000001b3ull;
        h ^= h >> 29;
    }
    void add(int v) { add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void add(double v) { add(bitsOf(v)); }
};

// ---------------------------------------------------------------- recording

constexpr size_t STREAM_CAPACITY = 8u << 20; // about ten hours of play
uint8_t streamBuffer[STREAM_CAPACITY];       // untouched pages cost no memory
uint8_t stateBuffer[START_STATE_BYTES];
std::vector<uint8_t> takeOverState; // a taken-over attempt's start: a snapshot of play
constexpr int CHECK_EVERY = 300;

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
std::string replayFolder;
std::string recordFile;
std::string lastWritten;

uint64_t wordOf(const InputFrame &f, int invulnerable) {
    return packInputWord(f.keys, f.pad, f.pads, invulnerable);
}

// ---------------------------------------------------------------- playing back

ReplayData data;
bool playing = false;
bool watched = false;
bool fast = false;
bool escHeld = false;
size_t runIndex = 0;
uint32_t runUsed = 0;
size_t checkIndex = 0;
uint32_t passNo = 0;
ReplayOutcome outcome;
int savedRecord[4];
char notice[320];
int noticeFrames = 0;

void setNotice(const char *text) {
    std::snprintf(notice, sizeof notice, "%s", text);
    noticeFrames = 600;
}

// "1.0.0 (v1.0.0-12-g9189326)", or the version alone when the commit is not known.
void describeBuild(char *out, size_t size, const char *version, const char *commit) {
    if (!version[0])
        std::snprintf(out, size, "an unknown version");
    else if (commit[0])
        std::snprintf(out, size, "%s (%s)", version, commit);
    else
        std::snprintf(out, size, "%s", version);
}

// Which game made a recording and which is playing it: a replay that does not play the same is
// first of all a question of whether the two are the same build.
void describeVersions(char *out, size_t size, const ReplayHeader &recorded) {
    char made[80], playing[80];
    describeBuild(made, sizeof made, recorded.version, recorded.commit);
    describeBuild(playing, sizeof playing, VESKARIA_VERSION, VESKARIA_COMMIT);
    std::snprintf(out, size, "recorded by %s, playing %s", made, playing);
}

bool makeFolder(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return mkdir(path.c_str(), 0755) == 0;
}

void writeGame() {
    if (encoder.full) {
        std::fprintf(stderr, "veskaria: the game ran too long to keep its replay\n");
        return;
    }
    // Practices are few and short: every one is kept under its own name, and last.vkr stays the
    // last game's.
    const bool practice = header.practice != 0;
    const bool kept = practice || peakScore > hiScoreAtStart || gameWon == 1;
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
            if (kept) {
                char name[96];
                const std::time_t now = std::time(nullptr);
                std::tm local{};
                localtime_r(&now, &local);
                char when[32];
                std::strftime(when, sizeof when, "%Y-%m-%d_%H%M%S", &local);
                char stage[32];
                if (header.practice == PRACTICE_BOSS)
                    std::snprintf(stage, sizeof stage, "practice-%s%d", practicePhases[practiceEntry].key,
                                  practicePhases[practiceEntry].phase);
                else if (header.practice == PRACTICE_STAGE)
                    std::snprintf(stage, sizeof stage, "practice-stage%d", practiceStage);
                else if (stageReached == EXTRA_STAGE)
                    std::snprintf(stage, sizeof stage, "extra");
                else
                    std::snprintf(stage, sizeof stage, "stage%d", stageReached);
                std::snprintf(name, sizeof name, "/%s_%s_%09d.vkr", when, stage, peakScore);
                paths.push_back(replayFolder + name);
            }
        }
    }
    const uint8_t *state = header.takenOver ? takeOverState.data() : stateBuffer;
    const size_t stateBytes = header.takenOver ? takeOverState.size() : sizeof stateBuffer;
    for (const std::string &path : paths)
        if (writeReplayFile(path.c_str(), header, state, stateBytes, streamBuffer, encoder.used) == 0)
            lastWritten = path;
}

void finishRecording() {
    recording = false;
    encoder.end(lastPlayScore, gameStateHash(), static_cast<uint8_t>(stageReached), gameWon == 1 ? 1 : 0);
    // A game cancelled on the frame it was confirmed never played: nothing to keep.
    if (lastPlayFrame > 0 || encoder.passes > 1)
        writeGame();
}

void stopPlayback() {
    playing = false;
    fast = false;
    overrideInput(nullptr);
    releaseConfig();
    recordSavingHeld = 0;
    hiScore = savedRecord[0];
    gameCleared = savedRecord[1];
    storedUnlock = savedRecord[2];
    extraUnlocked = savedRecord[3];
    simInvulnerable = 0;
    replayShowing = 0;
    if (watched && gameState != STATE_TITLE) {
        leavePlay();
        titleFrames = 0;
        gameState = STATE_TITLE;
    }
}

void desync(const char *what) {
    outcome.desynced = true;
    outcome.desyncPass = passNo;
    outcome.desyncFrame = playFrame;
    describeVersions(outcome.versions, sizeof outcome.versions, data.header);
    char text[sizeof notice];
    std::snprintf(text, sizeof text, "Replay stopped: %s at play frame %ld (pass %ld); %s", what,
                  outcome.desyncFrame, outcome.desyncPass, outcome.versions);
    std::fprintf(stderr, "veskaria: %s; this game no longer plays the recording the same way\n", text);
    setNotice(text);
    stopPlayback();
}

// VESKARIA_SHOT_PASSES=P1,P2,...: a screenshot at those passes of a game, counted from its start,
// both while it is recorded and while it plays back, so the two can be compared picture for picture.
bool shotWanted(long pass) {
    static const char *list = std::getenv("VESKARIA_SHOT_PASSES");
    if (!list)
        return false;
    for (const char *p = list; *p;) {
        char *end = nullptr;
        const long wanted = std::strtol(p, &end, 10);
        if (end == p)
            return false;
        if (wanted == pass)
            return true;
        p = *end == ',' ? end + 1 : end;
    }
    return false;
}

} // namespace

void leavePlay() {
    // As leaving a game from the pause menu does.
    loadStageScenery(0);
    setSoundLoadMode(3);
    selectTrack(0);
    extraChosen = 0;
    playHalt = HALT_NONE;
    continueFade = 0;
    menuCursor = 0;
    menuDelay = 10;
}

uint64_t gameStateHash() {
    Hasher h;
    uint32_t random[4];
    saveRandomState(random);
    for (uint32_t r : random)
        h.add(uint64_t{r});
    const PlayerRecord &p = Player;
    for (int v : {p.state, p.invincible, p.weapon, p.lives, p.startLives, p.continuesLeft, p.deaths})
        h.add(v);
    for (double v : {p.mana, p.x, p.y, p.cx, p.cy})
        h.add(v);
    for (int v :
         {score, extendCount, stageNo, stageClock, stageClockFrozen, bossPhase, breakTimer, inDialogue,
          dialoguePage, magicTimer, magicOver, shotCooldown, playFrame, gameState, playHalt})
        h.add(v);
    for (int i = 0; i < BOSS_COUNT; ++i) {
        const BossRecord &b = Boss[i];
        h.add(i);
        for (double v : {b.x, b.y, b.hp, b.maxHp})
            h.add(v);
        for (int v : {b.clock, b.moveStep, b.fightState, b.bonusShown})
            h.add(v);
        for (int k = 0; k < BOSS_PHASES; ++k) {
            h.add(b.phaseTime[k]);
            h.add(b.phaseHp[k]);
        }
    }
    // The bullet pool is the bulk of it: each record is folded into one word before it is mixed,
    // which keeps a checkpoint over a full pool to a fraction of a millisecond.
    for (int i = 0; i < enemyBulletEnd; ++i) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_FREE)
            continue;
        const uint64_t small = static_cast<uint32_t>(i) ^ (uint64_t{static_cast<uint32_t>(b.age)} << 32) ^
                               (uint64_t{static_cast<uint8_t>(b.mode)} << 20) ^
                               (uint64_t{static_cast<uint8_t>(b.colour)} << 24) ^
                               (uint64_t{static_cast<uint8_t>(b.kind)} << 28) ^
                               (uint64_t{static_cast<uint8_t>(static_cast<int>(b.state))} << 56);
        h.add(bitsOf(b.x) ^ rotl(bitsOf(b.y), 16) ^ rotl(bitsOf(b.angle), 32) ^ rotl(bitsOf(b.speed), 48) ^
              small * uint64_t{0x9E3779B97F4A7C15u});
    }
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        const EnemyRecord &e = Enemy[i];
        if (e.state == ENEMY_NONE)
            continue;
        h.add(i);
        for (double v : {e.x, e.y, e.angle, e.speed})
            h.add(v);
        for (int v : {e.hp, e.state, e.age, e.type})
            h.add(v);
    }
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        const PlayerShotRecord &s = PlayerShot[i];
        if (!s.active)
            continue;
        h.add(i);
        for (double v : {s.x, s.y, s.angle, s.damage})
            h.add(v);
        h.add(s.kind);
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord &it = Item[i];
        if (!it.active)
            continue;
        h.add(i);
        for (double v : {it.x, it.y, it.speed})
            h.add(v);
        h.add(it.mode);
        h.add(it.kind);
    }
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        const EffectRecord &ef = Effect[i];
        if (!ef.active)
            continue;
        h.add(i);
        h.add(ef.x);
        h.add(ef.y);
        h.add(ef.timer);
        h.add(ef.kind);
    }
    for (int i = 0; i < LASER_COUNT; ++i) {
        const LaserRecord &l = Laser[i];
        if (l.state == 0)
            continue;
        h.add(i);
        for (double v : {l.x, l.y, l.angle})
            h.add(v);
        for (int v : {l.length, l.state, l.frame})
            h.add(v);
    }
    for (int i = 0; i < PATTERN_CLOCK_COUNT; ++i) {
        const PatternClockRecord &c = PatternClock[i];
        if (!c.running)
            continue;
        h.add(i);
        h.add(c.frame);
        h.add(c.aux);
    }
    return h.h;
}

// ---------------------------------------------------------------- the loop's side

void replayPassBegins() {
    insidePass = true;
    if (playing) {
        if (watched) {
            InputFrame device;
            readDeviceInput(&device);
            const bool esc = keyOfFrame(device, KEY_ESC) != 0;
            const bool tab = keyOfFrame(device, KEY_TAB) != 0;
            if (esc && !escHeld) {
                outcome.left = true;
                stopPlayback();
                return;
            }
            escHeld = esc;
            fast = tab;
        }
        const ReplayRun &run = data.runs[runIndex];
        InputFrame frame{};
        int invulnerable = 0;
        unpackInputWord(run.word, &frame.keys, &frame.pad, &frame.pads, &invulnerable);
        overrideInput(&frame);
        simInvulnerable = invulnerable;
        if (shotWanted(passNo))
            requestScreenshot();
        if (++runUsed == run.count) {
            runUsed = 0;
            ++runIndex;
        }
        return;
    }
    InputFrame device;
    readDeviceInput(&device);
    passWord = wordOf(device, simInvulnerable);
    if (recording) {
        if (shotWanted(encoder.passes))
            requestScreenshot();
        encoder.pass(passWord);
    }
}

void replayPassEnds() {
    insidePass = false;
    if (recording) {
        if (gameState == STATE_PLAY) {
            lastPlayScore = score;
            peakScore = std::max(peakScore, score);
            stageReached = std::max(stageReached, stageNo);
        }
        if (playFrame != lastPlayFrame) {
            lastPlayFrame = playFrame;
            if (playFrame > 0 && playFrame % CHECK_EVERY == 0)
                encoder.check(static_cast<uint32_t>(playFrame), gameStateHash());
        }
        if (gameState != STATE_PLAY && gameState != STATE_ENDING)
            finishRecording();
        return;
    }
    if (!playing)
        return;
    if (gameState == STATE_PLAY)
        outcome.finalScore = score;
    outcome.passes = passNo + 1;
    if (checkIndex < data.checks.size() && data.checks[checkIndex].pass == passNo) {
        const ReplayCheck &c = data.checks[checkIndex++];
        if (c.frame != static_cast<uint32_t>(playFrame) || c.hash != gameStateHash()) {
            desync("desync");
            return;
        }
        ++outcome.checksMatched;
    }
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

// Watched, Tab shows one pass in four; a replay that is only being checked shows one in sixteen,
// and the passes it does not show are not held to the display's pace.
bool replayShowsPass() {
    if (!playing)
        return true;
    if (!watched)
        return passNo % 16 == 15;
    return !fast || passNo % 4 == 3;
}

bool replayPaced() { return !playing || watched; }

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

void replayGameStarts() {
    if (playing)
        return;
    gameWon = 0;
    recording = true;
    lastPlayFrame = playFrame;
    lastPlayScore = score;
    peakScore = score;
    hiScoreAtStart = hiScore;
    stageReached = stageNo;
    header = ReplayHeader{};
    std::snprintf(header.version, sizeof header.version, "%s", VESKARIA_VERSION);
    std::snprintf(header.commit, sizeof header.commit, "%s", VESKARIA_COMMIT);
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
    header.practiceWhat = static_cast<uint8_t>(practiceKind == PRACTICE_BOSS ? practiceEntry : practiceStage);
    saveStartState(stateBuffer);
    encoder.begin(streamBuffer, sizeof streamBuffer);
    // Started inside a pass (the weapon select's confirm): the rest of that pass is the game's
    // first, and it has read its input already.
    if (insidePass)
        encoder.pass(passWord);
}

void replayTakeOverStarts(const char *origin, long pass) {
    replayGameStarts();
    if (!recording)
        return;
    header.takenOver = 1;
    header.originPass = static_cast<uint32_t>(pass);
    std::snprintf(header.origin, sizeof header.origin, "%s", origin);
    takeSnapshot(&takeOverState);
    header.stateBytes = static_cast<uint32_t>(takeOverState.size());
}

void prepareReplayRecording() { std::memset(stateBuffer, 0, sizeof stateBuffer); }

const char *buildCommit() { return VESKARIA_COMMIT; }

void setReplayFolder(const std::string &folder) { replayFolder = folder; }
const std::string &replayFolderPath() { return replayFolder; }
void setReplayRecordFile(const std::string &path) { recordFile = path; }
std::string lastReplayWritten() { return lastWritten; }

void replayStopRecording() {
    if (recording)
        finishRecording();
    if (playing)
        stopPlayback();
}

// ---------------------------------------------------------------- playing back

bool startReplay(const char *path, bool inWindow, std::string *error) {
    ReplayData loaded;
    char versions[sizeof outcome.versions];
    if (!readReplayFile(path, &loaded, error)) {
        // Past its magic a file names its version, even when it is refused.
        if (loaded.header.version[0]) {
            describeVersions(versions, sizeof versions, loaded.header);
            *error += std::string(" (") + versions + ")";
        }
        return false;
    }
    describeVersions(versions, sizeof versions, loaded.header);
    const size_t stateBytes = loaded.header.takenOver ? snapshotBytes() : START_STATE_BYTES;
    if (loaded.header.stateBytes != stateBytes || loaded.header.stage < 1 ||
        loaded.header.stage > EXTRA_STAGE || loaded.runs.empty()) {
        *error = std::string("made by a different build of the game: its records do not fit this one (") +
                 versions + ")";
        return false;
    }
    if (std::strcmp(loaded.header.version, VESKARIA_VERSION) != 0 ||
        (loaded.header.commit[0] && std::strcmp(loaded.header.commit, VESKARIA_COMMIT) != 0))
        std::fprintf(stderr, "veskaria: %s was %s\n", path, versions);
    recording = false;
    data = std::move(loaded);

    // What the start of a game does besides its records: the title music stops and the stage's
    // scenery is loaded.
    setSoundLoadMode(3);
    selectTrack(0);
    loadStageScenery(0);
    if (data.header.stage <= 5)
        loadStageScenery(data.header.stage);

    if (data.header.takenOver) {
        if (!restoreSnapshot(data.state.data(), data.state.size(), error))
            return false;
    } else {
        keepHandles();
        loadStartState(data.state.data());
        putHandlesBack();
    }
    loadRandomState(data.header.random);
    practiceFromReplay(data.header.practice, data.header.practiceWhat);
    const int buttons[5] = {data.header.buttons[0], data.header.buttons[1], data.header.buttons[2],
                            data.header.buttons[3], data.header.buttons[4]};
    holdConfig(data.header.lives, buttons);
    savedRecord[0] = hiScore;
    savedRecord[1] = gameCleared;
    savedRecord[2] = storedUnlock;
    savedRecord[3] = extraUnlocked;
    recordSavingHeld = 1;
    replayShowing = inWindow ? 1 : 0;
    watched = inWindow;
    fast = false;
    escHeld = true; // an Esc still down from the start does not leave at once
    runIndex = 0;
    runUsed = 0;
    checkIndex = 0;
    passNo = 0;
    outcome = ReplayOutcome{};
    outcome.checks = static_cast<int>(data.checks.size());
    outcome.recordedScore = data.end.score;
    playing = true;
    if (gameStateHash() != data.header.startHash) {
        desync("a different start");
        *error = "this build does not start the recorded game the same way";
        return false;
    }
    return true;
}

bool replayPlaying() { return playing; }
long replayPlaybackPass() { return playing ? static_cast<long>(passNo) : -1; }

bool replaySeekPlayback(long pass, int finalScore) {
    if (!playing || pass < 0 || pass >= static_cast<long>(data.end.passes))
        return false;
    long left = pass;
    runIndex = 0;
    while (runIndex < data.runs.size() && left >= static_cast<long>(data.runs[runIndex].count))
        left -= data.runs[runIndex++].count;
    if (runIndex == data.runs.size())
        return false;
    runUsed = static_cast<uint32_t>(left);
    checkIndex = 0;
    while (checkIndex < data.checks.size() && data.checks[checkIndex].pass < pass)
        ++checkIndex;
    passNo = static_cast<uint32_t>(pass);
    outcome.checksMatched = static_cast<int>(checkIndex);
    outcome.passes = pass;
    outcome.finalScore = finalScore;
    return true;
}

void replayHandOver() {
    if (!playing)
        return;
    const bool inWindow = watched;
    watched = false; // stopping a watched replay would leave play
    stopPlayback();
    watched = inWindow;
}
const ReplayOutcome &replayOutcome() { return outcome; }

void resetReplayGlobals() {
    if (playing)
        stopPlayback();
    recording = false;
    insidePass = false;
    replayFolder.clear();
    recordFile.clear();
    lastWritten.clear();
    noticeFrames = 0;
    outcome = ReplayOutcome{};
    replayShowing = 0;
}
