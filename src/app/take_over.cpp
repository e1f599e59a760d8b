#include "app/take_over.h"

#include "app/extras.h"
#include "app/game.h"
#include "app/menu_kit.h"
#include "app/practice.h"
#include "app/replay.h"
#include "app/replay_file.h"
#include "app/replay_play.h"
#include "app/replay_watch.h"
#include "app/screens.h"
#include "app/snapshot.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/game.h"
#include "core/input.h"
#include "core/player.h"
#include "core/practice.h"
#include "core/stage.h"
#include "platform/inputframe.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/duties.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int COUNT_STEP = 30;                  // frames each of "3", "2", "1" is shown
constexpr int COUNT_IN_FRAMES = 3 * COUNT_STEP; // then play
constexpr int PANEL_ITEMS = 3;

int phase = TAKE_OVER_NONE;
std::string watchedPath;   // the replay playing, as it was started
bool startHeld = true;     // Return or the start button is still down from before
bool backToReplay = false; // chosen on the panel: the replay again at the next pass's start

// The moment taken over: its snapshot, the picture it showed, and where it was in which replay.
std::vector<uint8_t> moment;
FrameShown momentShown;
std::string originPath, originName;
std::string originShort; // originName as the count-in has room for it
long originPass = 0;

int countInFrames = 0;
int stageAtStart = 1;
int startPlayFrame = 0;
int result = PRACTICE_RUNNING;
int framesPlayed = 0;
bool recordKept = false;
int keptRecord[4]; // the player's record as the attempt found it

MenuList panel;

const Words actionWords[KEY_ACTION_COUNT] = {
    {"上", "Up"},      {"下", "Down"},       {"左", "Left"},
    {"右", "Right"},   {"ショット", "Shot"}, {"強ショット", "Strong shot"},
    {"魔撃", "Magic"}, {"低速", "Slow"},     {"停止", "Pause"},
};

// A replay's name as the field has room for it: ours begin with the date and time they were made.
std::string shortName(const std::string &name) {
    std::string stem = name.size() > 4 && name.compare(name.size() - 4, 4, ".vkr") == 0
                           ? name.substr(0, name.size() - 4)
                           : name;
    return stem.size() > 24 ? stem.substr(0, 17) + "~" : stem;
}

// A fresh press of Return or the pad's start (stop) button, read from the devices themselves: the
// replay's own input never takes over.
bool startPressed() {
    char keys[256];
    readPhysicalKeys(keys);
    InputFrame device;
    readDeviceInput(&device);
    const bool pad = device.pads > 0 && padStop >= 0 && padStop < PAD_BITS && (device.pad & (1u << padStop));
    const bool down = keys[KEY_RETURN] != 0 || pad;
    const bool fresh = down && !startHeld;
    startHeld = down;
    return fresh;
}

void holdRecord() {
    if (recordKept)
        return;
    keptRecord[0] = hiScore;
    keptRecord[1] = gameCleared;
    keptRecord[2] = storedUnlock;
    keptRecord[3] = extraUnlocked;
    recordKept = true;
}

// The field as the moment left it, silent, under the count-in: the picture alone is drawn, nothing
// of play runs until the count ends.
void startCountIn() {
    std::string error;
    if (!restoreSnapshot(moment.data(), moment.size(), &error)) {
        // A snapshot this program took itself: refused only by a fault of its own.
        std::fprintf(stderr, "veskaria: the moment cannot be taken over: %s\n", error.c_str());
        phase = TAKE_OVER_NONE;
        enterExtrasScreen();
        return;
    }
    putFrameShown(momentShown);
    stopSound(musicSlot);
    practiceKind = PRACTICE_TAKE_OVER; // no practice's end of its own, nothing noted
    menuKeysOpen();                    // an Esc already down stops nothing
    phase = TAKE_OVER_COUNT_IN;
    gameState = STATE_TAKE_OVER;
    panel.cursor = 0;
    framesPlayed = 0;
    result = PRACTICE_RUNNING;
}

void takeOver() {
    // Only a moment of play with a life in hand: not the ending, not the continue offer.
    if (gameState != STATE_PLAY || Player.lives <= 0 || playHalt == HALT_CONTINUE) {
        playSound(se.cursor, PLAY_BACK, 1);
        return;
    }
    takeSnapshot(&moment);
    momentShown = frameShown();
    originPass = replayPlaybackPass();
    originPath = watchedPath;
    originName = replayFileName(watchedPath);
    originShort = shortName(originName);
    replayHandOver();
    setTheatreWatching(false);
    countInFrames = 0;
    startCountIn();
}

void drawHeldKeys() {
    int binding[KEY_ACTION_COUNT];
    readKeyBinding(binding);
    char keys[256];
    readPhysicalKeys(keys);
    InputFrame device;
    readDeviceInput(&device);
    const uint32_t pad = device.pads > 0 ? device.pad : 0;
    const auto button = [&](int bit) { return bit >= 0 && bit < PAD_BITS && (pad & (1u << bit)); };
    const bool padHeld[KEY_ACTION_COUNT] = {
        (pad & PAD_UP) != 0,    (pad & PAD_DOWN) != 0, (pad & PAD_LEFT) != 0,
        (pad & PAD_RIGHT) != 0, button(padShot),       button(padStrong),
        button(padMagic),       button(padSlow),       false,
    };
    // Play's own keys, in the order a player thinks of them: shot, strong shot, slow, magic, the
    // directions.
    static const int order[] = {ACTION_SHOT, ACTION_STRONG, ACTION_SLOW, ACTION_MAGIC,
                                ACTION_UP,   ACTION_DOWN,   ACTION_LEFT, ACTION_RIGHT};
    // Two to a line under their heading, so that all eight fit the field.
    const unsigned white = makeColor(255, 255, 255), black = makeColor(0, 0, 0);
    setFontSize(16);
    drawText(24, 306, say("押しているキー", "Keys held"), makeColor(255, 255, 0), black);
    int shown = 0;
    char item[96];
    for (const int a : order) {
        const int key = binding[a];
        if (!((key >= 1 && key <= 255 && keys[key]) || padHeld[a]))
            continue;
        std::snprintf(item, sizeof item, say("%s（%s）", "%s (%s)"), boundKeyName(a), say(actionWords[a]));
        drawText(40 + 200 * (shown % 2), 330 + 22 * (shown / 2), item, white, black);
        shown += 1;
    }
    if (shown == 0)
        drawText(40, 330, say("なし", "none"), white, black);
}

void drawCountIn() {
    if (playPictureDrawn)
        drawPlayFrame();
    // The field dimmed a little: it is a picture, not play, until the count ends.
    setBlend(BLEND_ALPHA, 90);
    drawRect(0, 0, 450, 480, makeColor(0, 0, 0), 1);
    setBlend(BLEND_NONE, 0);
    const long seconds = originPass / 60;
    char text[160];
    setFontSize(20);
    std::snprintf(text, sizeof text, say("%s の %ld:%02ld から引き継ぎます", "Taking over %s at %ld:%02ld"),
                  originShort.c_str(), seconds / 60, seconds % 60);
    setClipArea(0, 0, 450, 480);
    drawText(16, 120, text, makeColor(255, 255, 0), makeColor(0, 0, 0));
    setClipArea(0, 0, 640, 480);
    const int count = 3 - countInFrames / COUNT_STEP;
    std::snprintf(text, sizeof text, "%d", count < 1 ? 1 : count);
    setFontSize(96);
    drawText(200, 180, text, makeColor(255, 255, 255), makeColor(0, 0, 0));
    drawHeldKeys();
    setFontSize(16);
    std::snprintf(text, sizeof text, say("%s 中止", "%s: stop"), boundKeyName(ACTION_PAUSE));
    drawText(24, 440, text, makeColor(200, 200, 220), makeColor(0, 0, 0));
    setFontSize(20);
}

void openPanel();

int countInFrame() {
    drawCountIn();
    // Esc (the pause key, the pad's stop button) stops before anything is played: to the result
    // panel, which offers the moment again, the replay, or the list. The shot and strong shot,
    // held ready for play, neither stop it nor keep it from stopping.
    const MenuInput in = readMenuInput();
    if (in.pressed[ACTION_PAUSE] || (in.back && !in.pressed[ACTION_STRONG])) {
        playSound(se.cursor, PLAY_BACK, 1);
        result = PRACTICE_LEFT;
        framesPlayed = 0;
        takeOverEnds();
        newGameReset();
        leavePlay();
        countInFrames = 0;
        openPanel();
        return 0;
    }
    countInFrames += 1;
    if (countInFrames < COUNT_IN_FRAMES)
        return 0;
    // Play: the moment exactly as it was (its music sounding again at its place), and this pass
    // is the attempt's first.
    gameState = STATE_PLAY; // the scenery's models are kept
    std::string error;
    if (!restoreSnapshot(moment.data(), moment.size(), &error)) {
        std::fprintf(stderr, "veskaria: the moment cannot be taken over: %s\n", error.c_str());
        phase = TAKE_OVER_NONE;
        enterExtrasScreen();
        return 0;
    }
    putFrameShown(momentShown);
    beginTakeOverAttempt(originName.c_str(), originPass, true);
    phase = TAKE_OVER_PLAYING;
    return 0;
}

void openPanel() {
    phase = TAKE_OVER_RESULT;
    gameState = STATE_TAKE_OVER;
    openMenuList(panel);
    menuKeysOpen(); // a direction held from play moves nothing until it is let go
    setSoundLoadMode(3);
    selectTrack(1);
    playSound(musicSlot, PLAY_LOOP, 1);
}

void endAttempt(int how) {
    replayStopRecording(); // the recording ends with the pass that ended the attempt
    result = how;
    framesPlayed = playFrame - startPlayFrame;
    takeOverEnds();
    const bool retry = takePracticeRetry();
    newGameReset();
    leavePlay();
    countInFrames = 0;
    if (retry)
        startCountIn();
    else
        openPanel();
}

void toList() {
    phase = TAKE_OVER_NONE;
    enterExtrasScreen();
    openReplaysOn(originPath);
}

// The replay again, played on from the moment taken over: its input and checkpoints from there.
void resumeReplay() {
    std::string error;
    if (!startReplay(originPath.c_str(), true, &error) ||
        !restoreSnapshot(moment.data(), moment.size(), &error)) {
        if (replayPlaying())
            replayStopRecording();
        char notice[320];
        std::snprintf(notice, sizeof notice, "%s: %s", originName.c_str(), error.c_str());
        setNotice(notice);
        toList();
        return;
    }
    putFrameShown(momentShown);
    setTheatreWatching(true);
    phase = TAKE_OVER_NONE;
}

const char *resultWords(int how) {
    switch (how) {
    case PRACTICE_CLEARED:
        return say("ステージクリア", "Stage clear");
    case PRACTICE_LOST:
        return say("残機なし", "No lives left");
    case PRACTICE_LEFT:
        return say("中断", "Left");
    default:
        return "";
    }
}

int resultFrame() {
    pollInput();
    const MenuInput in = readMenuInput();
    drawMenuBackdrop(say("引き継ぎプレイ", "Take-over"));
    const unsigned white = makeColor(255, 255, 255), black = makeColor(0, 0, 0);
    char text[192];
    const long seconds = originPass / 60;
    setFontSize(16);
    std::snprintf(text, sizeof text, say("%s の %ld:%02ld から", "From %s at %ld:%02ld"), originName.c_str(),
                  seconds / 60, seconds % 60);
    drawText(60, 110, text, white, black);
    setFontSize(24);
    drawText(120, 150, resultWords(result), makeColor(255, 255, 0), black);
    setFontSize(20);
    const int tenths = framesPlayed / 6;
    std::snprintf(text, sizeof text, say("プレイ時間　%d.%d 秒", "Time played  %d.%d s"), tenths / 10,
                  tenths % 10);
    drawText(120, 195, text, white, black);

    moveMenuList(panel, PANEL_ITEMS, in, PANEL_ITEMS);
    static const Words items[PANEL_ITEMS] = {
        {"同じ場面からもう一度", "Retry from the same moment"},
        {"リプレイのこの場面へ戻る", "Back to the replay at this moment"},
        {"リプレイ一覧へ戻る", "Back to the list"},
    };
    setFontSize(24);
    for (int i = 0; i < PANEL_ITEMS; ++i)
        drawMenuRow(100, 260 + 40 * i, say(items[i]), panel.cursor == i);
    setFontSize(20);
    std::snprintf(text, sizeof text, say("%s 決定　%s 一覧へ", "%s: choose   %s: to the list"),
                  boundKeyName(ACTION_SHOT), boundKeyName(ACTION_STRONG));
    drawMenuHint(text);

    if (in.back || (in.confirm && panel.cursor == 2)) {
        playSound(se.cursor, PLAY_BACK, 1);
        toList();
    } else if (in.confirm && panel.cursor == 0) {
        playSound(se.confirm, PLAY_BACK, 1);
        countInFrames = 0;
        startCountIn();
    } else if (in.confirm) {
        playSound(se.confirm, PLAY_BACK, 1);
        backToReplay = true; // at the start of the next pass, as every replay starts
    }
    return 0;
}

} // namespace

void noteReplayStarted(const char *path) {
    watchedPath = path;
    startHeld = true; // the key that chose the replay does not take it over
}

void takeOverPassBegins() {
    if (backToReplay) {
        backToReplay = false;
        resumeReplay();
        return;
    }
    if (phase == TAKE_OVER_PLAYING) {
        const int how = takeOverResult(stageAtStart);
        if (how != PRACTICE_RUNNING)
            endAttempt(how);
        return;
    }
    if (phase != TAKE_OVER_NONE || !replayPlaying() || !replayWatched()) {
        startHeld = true;
        return;
    }
    if (startPressed())
        takeOver();
}

int takeOverPass() {
    if (phase == TAKE_OVER_COUNT_IN)
        return countInFrame();
    if (phase == TAKE_OVER_RESULT)
        return resultFrame();
    enterExtrasScreen(); // nothing to show: never left here
    return 0;
}

void beginTakeOverAttempt(const char *origin, long pass, bool recorded) {
    practiceKind = PRACTICE_TAKE_OVER;
    practiceResult = PRACTICE_RUNNING;
    Player.continuesLeft = 0; // the last life ends it
    holdRecord();
    recordSavingHeld = 1;
    stageAtStart = stageNo;
    startPlayFrame = playFrame;
    if (recorded)
        replayTakeOverStarts(origin, pass);
}

int takeOverResult(int stage) {
    if (gameState == STATE_PLAY && Player.lives == 0)
        return PRACTICE_LOST;
    if (gameState == STATE_ENDING || (gameState == STATE_PLAY && stageNo != stage))
        return PRACTICE_CLEARED;
    if (gameState == STATE_TITLE && gameWon == 1)
        return PRACTICE_CLEARED; // the extra stage ends at the title
    if (gameState != STATE_PLAY)
        return PRACTICE_LEFT;
    return PRACTICE_RUNNING;
}

void takeOverEnds() {
    if (recordKept) {
        hiScore = keptRecord[0];
        gameCleared = keptRecord[1];
        storedUnlock = keptRecord[2];
        extraUnlocked = keptRecord[3];
        recordKept = false;
    }
    recordSavingHeld = 0;
    practiceResult = result;
}

int takeOverPhase() { return phase; }
int takeOverLastResult() { return result; }
int takeOverFramesPlayed() { return framesPlayed; }
long takeOverOriginPass() { return originPass; }

void resetTakeOverGlobals() {
    phase = TAKE_OVER_NONE;
    watchedPath.clear();
    startHeld = true;
    backToReplay = false;
    moment.clear();
    originPath.clear();
    originName.clear();
    originShort.clear();
    originPass = 0;
    stageAtStart = 1;
    startPlayFrame = 0;
    result = PRACTICE_RUNNING;
    framesPlayed = 0;
    recordKept = false;
    countInFrames = 0;
    panel = MenuList{};
}

// Replays tell the take-over of every pass and every replay started, from start-up on.
[[maybe_unused]] const bool replaysHooked = (setTakeOverHooks(takeOverPassBegins, noteReplayStarted), true);

const char *takeOverPageName() {
    return takeOverPhase() == TAKE_OVER_RESULT ? "take-over-result" : "take-over-count-in";
}
