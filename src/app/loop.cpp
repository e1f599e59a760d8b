// The start-up order and the one loop (main() in app/main.cpp calls gameMain): a pass per displayed
// frame, the screen of the current gameState, the play frame's fixed order and the frame pacing.
#include "app/extras.h"
#include "app/game.h"
#include "app/practice.h"
#include "app/replay.h"
#include "app/screens.h"
#include "app/settings_screen.h"
#include "app/take_over.h"
#include "app/theatre_controls.h"
#include "core/zero.h"

#include "assets/assets.h"
#include "assets/config.h"
#include "assets/progress.h"
#include "assets/savefile.h"
#include "assets/settings.h"
#include "core/input.h"
#include "core/language.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/duties.h"
#include "stages/stage.h"

#include <algorithm>
#include <cstdio>
#include <string>

int gameState = STATE_TITLE, playHalt = HALT_NONE;
int titleFrames = 0, continueFade = 0, playFrame = 0;
int fpsFrame = 0, fpsBaseMs = 0;
float fpsShown = 0.0f;
int playPictureDrawn = 1;
int simInvulnerable = 0;
int replayShowing = 0;
double scheduleMs = 0.0; // when the next frame is due on screen; 0 before the first

void resetAppGlobals() {
    zeroAll({&gameState, &playHalt, &titleFrames, &continueFade, &fpsFrame, &fpsBaseMs, &playFrame,
             &simInvulnerable});
    fpsShown = 0.0f;
    scheduleMs = 0.0;
}

namespace {

// Every screen is held to 60 frames a second by one schedule of present times. Each frame is shown
// at its slot (the kit holds the finished picture until then), so intervals stay even however long a
// frame took to draw. Lateness is repaid half a millisecond a frame, so the long-run rate is exactly
// 60 without a burst of short frames; after a stall of more than six frames (a load, the window
// dragged) the schedule starts afresh rather than run fast for seconds. Where the display's refresh
// paces presenting, it alone paces the loop.
void paceFrame() {
    constexpr double FRAME_MS = 1000.0 / 60.0, REPAY_MS = 0.5, STALL_MS = 100.0;
    if (presentFollowsDisplay()) {
        scheduleMs = 0.0;
        return;
    }
    const double now = preciseNowMs(); // just after this frame's present
    if (scheduleMs == 0.0 || now - scheduleMs > STALL_MS)
        scheduleMs = now;
    scheduleMs += FRAME_MS;
    presentNoEarlierThan(std::max(scheduleMs, now + FRAME_MS - REPAY_MS));
}

void updateFrameRateMeter() {
    const int now = nowMs();
    if (fpsFrame == 0)
        fpsBaseMs = now;
    if (fpsFrame == 60) {
        fpsShown = static_cast<float>(1000.0 / ((now - fpsBaseMs) / 60.0));
        fpsBaseMs = now;
        fpsFrame = 0;
    }
    fpsFrame += 1;
}

bool pauseRequested() {
    if (inDialogue || tallyShown)
        return false;
    // Holding the shot keeps a stray press of the stop button from pausing mid-fight.
    if (padPressed(padStop) == 1 && !(padPressed(padShot) != 0 || keyDown(KEY_Z)))
        return true;
    if (keyDown(KEY_ESC))
        return true;
    return playHalt == HALT_PAUSE;
}

void continueOffer() {
    continueFade += 1;
    playHalt = HALT_CONTINUE;
    setBlend(BLEND_ALPHA, 2 * continueFade);
    drawImage(0, 0, img.continueOverlay, 1);
    setBlend(BLEND_NONE, 0);
    if (continueFade > 100 && continueScreenFrame() == 1) {
        setSoundLoadMode(3);
        selectTrack(0);
        titleFrames = 0;
        gameState = STATE_TITLE;
        playHalt = HALT_NONE;
    }
}

void updatePlay() {
    clearOverlays();
    runStage();
    if (Player.state != PLAYER_STILL)
        updatePlayer();
    playFrame += 1;
    pollInput();
    if (!inDialogue) {
        if (shotCooldown == 0 && continueFade == 0 && Player.invincible <= 125)
            fireWeapons();
        if (!inDialogue)
            tryMagicAttack();
    }
    collide();
    advancePools();
    endPlayerFrame();
}
int titlePass() {
    titleFrames += 1;
    if (titleFrames == 1) {
        setSoundLoadMode(3);
        selectTrack(1);
        playSound(musicSlot, PLAY_LOOP, 1);
    }
    newGameReset();
    continueFade = 0;
    return titleMenuFrame();
}

// Both of its states: the title's confirm enters it by the first, which becomes the second.
int weaponSelectPass() {
    gameState = STATE_WEAPON_SELECT;
    newGameReset();
    weaponSelectFrame();
    return 0;
}

int musicRoomPass() {
    if (musicRoomFrame() == -1) {
        setSoundLoadMode(3);
        selectTrack(0);
        titleFrames = 0;
    }
    return 0;
}

int configPass() {
    configScreenFrame();
    return 0;
}
int settingsPass() {
    settingsScreenFrame();
    return 0;
}
int endingPass() {
    endingFrame();
    return 0;
}
int extrasPass() {
    extrasScreenFrame();
    return 0;
}

// The screens around play, one row each, in the order a pass runs them: every row tests gameState
// afresh, so a screen that hands over to a later row runs that screen's first frame in the same pass
// (the title's confirm is the weapon select's first frame). Play follows them. 1 ends the program.
// A new screen is its state, its frame and a row here.
struct ScreenRow {
    int state, otherState; // otherState: a second state of the same screen, or -1
    int (*frame)();
    const char *name;          // the driver's name for it
    const char *(*pageName)(); // a screen of several pages names the one it shows, else null
};
constexpr ScreenRow screens[] = {
    {STATE_TITLE, -1, titlePass, "title", nullptr},
    {STATE_WEAPON_SELECT_START, STATE_WEAPON_SELECT, weaponSelectPass, "weapon-select", nullptr},
    {STATE_MUSIC_ROOM, -1, musicRoomPass, "music-room", nullptr},
    {STATE_CONFIG, -1, configPass, "config", nullptr},
    {STATE_SETTINGS, -1, settingsPass, "settings", nullptr},
    {STATE_ENDING, -1, endingPass, "ending", nullptr},
    {STATE_EXTRAS, -1, extrasPass, "extras", extrasPageName},
    {STATE_TAKE_OVER, -1, takeOverPass, "take-over", takeOverPageName},
};
} // namespace

const char *screenName() {
    if (gameState == STATE_PLAY)
        return playHalt == HALT_PAUSE ? "pause" : playHalt == HALT_CONTINUE ? "continue" : "play";
    for (const ScreenRow &screen : screens)
        if (gameState == screen.state || gameState == screen.otherState)
            return screen.pageName ? screen.pageName() : screen.name;
    return "unknown";
}

void playFrameStep() {
    titleFrames = 0;
    updateFrameRateMeter();
    // The picture shows what the previous frame's update left, after the logic that runs at this
    // point of the frame.
    playFrameDuties();
    if (playPictureDrawn)
        drawPlayFrame();
    const bool pause = pauseRequested();
    if (pause && Player.lives > 0) {
        playHalt = HALT_PAUSE;
        pauseScreenFrame();
    } else if (Player.lives == 0) {
        continueOffer();
    } else {
        updatePlay();
        if (playPictureDrawn)
            drawOverlays();
    }
    drawTextFormatted(470, 460, makeColor(255, 255, 255), "[%.1f]", static_cast<double>(fpsShown));
}

// Every state test reads gameState afresh, so a screen that hands over to a later step runs the
// new screen's first frame in this same pass.
int runOnePass() {
    // The window's events are taken in just before the pass reads the devices, after the frame
    // delay's sleep: a key pressed up to that moment is read by this pass.
    waitForPassStart();
    if (pumpMessages() != 0)
        return 1; // window closed: nothing is saved
    if (theatreHoldsPass(runOnePass)) {
        // A watched replay held (paused, slowed, its jump list open): the picture again, no play.
        setFontSize(20);
        setDrawMode(1);
        clearScreen();
        setDrawTarget(DRAW_BACK_BUFFER);
        theatreDraw(true);
        drawReplayNotice();
        presentFrame();
        paceFrame();
        return 0;
    }
    replayPassBegins();
    followLanguage(); // the settings screen may have changed it
    extrasPassBegins();
    setFontSize(20);
    readPad(PAD_1);
    setDrawMode(1);
    clearScreen();
    setDrawTarget(DRAW_BACK_BUFFER);

    for (const ScreenRow &screen : screens)
        if ((gameState == screen.state || gameState == screen.otherState) && screen.frame() == 1)
            return 1;
    const bool played = gameState == STATE_PLAY;
    if (played)
        playFrameStep();
    practicePassEnds();

    drawReplayNotice();

    if (!replayShowsPass()) {
        skipFrame();
    } else {
        theatreDraw(false);
        presentFrame();
        if (replayPaced())
            paceFrame();
    }
    replayPassEnds();
    return 0;
}

int startGame(const StartOptions &options) {
    // First: the player's language and keys hold from the very start. The developers' language
    // variable only stands where no settings.txt says otherwise.
    languageFromEnvironment();
    loadSettings();
    int windowed = options.windowed;
    if (options.askFullScreen) {
        askLanguageOnFirstStart();
        windowed = askFullScreen() == 1 ? 0 : 1;
    }
    if (windowed) {
        setWindowed(1);
        setWindowIcon(103);
    } else {
        setWindowed(0);
    }
    setWindowTitle("Veskaria～The Iron Veil～");
    setLogFileEnabled(0);
    if (kitInit() != 0)
        return -1;
    loadAssets();
    prepareStatusStrip();
    prepareReplayRecording();
    loadProgress();
    setFontStyle(3);
    setFontThickness(4);
    followLanguage();
    newGameReset();
    if (options.startOnSettings)
        enterSettingsScreen();
    return 0;
}

int claimSaveFolder(const StartOptions &) {
    // Watching a replay from the command line takes the folder too: its take-overs are kept in it,
    // and a game may follow it.
    return lockSaveFolder() == 0 ? 0 : 1;
}

void warnSavingOff() {
    if (gameLanguage == LANG_EN)
        showWarning(
            "Veskaria is already running in this folder.\nThis copy can be played, but saves nothing.",
            "Veskaria: records are not being saved");
    else
        showWarning(
            "このフォルダでは Veskaria がもう動いています。\nこちらでも遊べますが、何も保存されません。",
            "Veskaria：記録は保存されません");
}

int gameMain(const StartOptions &options) {
    const int savingOff = claimSaveFolder(options);
    if (startGame(options) != 0)
        return -1;
    if (savingOff)
        warnSavingOff();
    // A replay watched from the command line is watched as from the list: its take-overs are kept
    // with the player's replays, and the list they lead back to is that folder's.
    if (options.replayFolder)
        setReplayFolder(options.replayFolder);
    if (options.replayPath) {
        std::string error;
        if (!startReplay(options.replayPath, true, &error)) {
            std::fprintf(stderr, "veskaria: %s: %s\n", options.replayPath, error.c_str());
            kitShutdown();
            return 2;
        }
    }
    for (long pass = 1; options.maxPasses < 0 || pass <= options.maxPasses; ++pass)
        if (runOnePass() != 0)
            break;
    kitShutdown();
    return 0;
}
