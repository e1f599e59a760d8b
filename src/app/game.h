// The main loop's state and the screens it runs.
#pragma once

#include "core/game.h"
#include "stages/stage.h" // newGameReset

extern int fpsFrame;
extern int fpsBaseMs;
extern float fpsShown;
// 0: the play frame's picture is not drawn, for a headless run where nothing is shown; its duties
// (stages/duties.h) run all the same, so play does not change.
extern int playPictureDrawn;

// Start-up and the loop. `askFullScreen` 0 skips the question and uses `windowed`.
struct StartOptions {
    int askFullScreen = 1;
    int windowed = 1;
    long maxPasses = -1;                // stop after this many passes (-1: until the program ends)
    const char *replayPath = nullptr;   // watch this replay first (then the title, as usual)
    const char *replayFolder = nullptr; // where finished games are kept as replays (nullptr: nowhere)
    int startOnSettings = 0;            // open the settings screen at once (it then leaves to the title)
};
int gameMain(const StartOptions &options);
// One game per save folder, taken before anything is read: 1 when another game has the folder, and
// this one then plays on saving nothing (a replay being watched saves nothing and does not ask).
int claimSaveFolder(const StartOptions &options);
// Tells the player, in a box of its own, that this copy saves nothing.
void warnSavingOff();
// Language: VESKARIA_LANGUAGE=en|ja (a developer's aid, read once at start-up); the full-screen
// question in the player's language (in both when no settings.txt says which and the desktop is not
// Japanese); the face and catalogue set again whenever gameLanguage has changed.
void languageFromEnvironment();
bool desktopIsJapanese();
// On first start (no settings.txt) on a desktop that is not Japanese, with no VESKARIA_LANGUAGE:
// the language is asked, before the full-screen question, and written to settings.txt.
bool firstStartOnForeignDesktop();
void askLanguageOnFirstStart();
int askFullScreen();   // 1 = yes
void followLanguage(); // 0, -1 when the kit fails, 2 for a replay it cannot play
// Start-up steps up to the loop (question, window, kit, assets, font, new game); -1 when the kit
// cannot be initialised. gameMain = startGame, runOnePass until it reports the end, kitShutdown.
int startGame(const StartOptions &options);
// One pass of the loop; returns 0 to go on, 1 when the program ends.
int runOnePass();
void playFrameStep(); // the play frame of a pass (gameState 1)
// The screen showing, by the name the headless driver reports ("title", "pause", "boss-practice"...).
const char *screenName();

// Screens (each one frame).
int titleMenuFrame(); // 1 when Exit is chosen
void weaponSelectFrame();
int musicRoomFrame();    // -1 on the frame it leaves
int configScreenFrame(); // -1 on the frame it leaves
void endingFrame();
void pauseScreenFrame();
int continueScreenFrame(); // 1 when the player gives up
void extrasScreenFrame();

// newGameReset (stages/stage.h) is run by the title and the weapon select on every frame.

// A fresh game (the new-game reset) placed at stage `stage` (1..5, 6 = the extra stage) with
// weapon `weapon` (1..3), in play, exactly as the change step that ends the previous stage leaves
// it; the extra stage gets the lives and continues its title item gives. For tools and tests that
// need a later stage without playing through the earlier ones.
void startAtStage(int stage, int weapon);

// Leaving play for a menu: scenery and music released, nothing halted, the menu cursor at rest.
void leavePlay();

void resetAppGlobals();
