// Which screen the loop runs, and whether play is held: read by every layer, written by the screens.
#pragma once

// Only these values occur; 2 and 7 are never used, and 20 up are the screens added around the game.
enum GameState : int {
    STATE_TITLE = 0,
    STATE_PLAY = 1,
    STATE_WEAPON_SELECT_START = 3, // the weapon select's first frame
    STATE_WEAPON_SELECT = 4,
    STATE_MUSIC_ROOM = 5,
    STATE_CONFIG = 6,
    STATE_ENDING = 8,
    STATE_EXTRAS = 20,    // practice and the replay theatre, from the title's Right
    STATE_SETTINGS = 21,  // the player's volumes, language and keys (extras)
    STATE_TAKE_OVER = 22, // a watched replay taken over: the count-in and the attempt's result
};
enum PlayHalt : int { HALT_NONE = 0, HALT_PAUSE = 1, HALT_CONTINUE = 2 };

extern int gameState; // GameState
extern int playHalt;  // PlayHalt
extern int titleFrames;
extern int continueFade;
extern int playFrame;
extern int replayShowing; // 1 while a recorded game is watched in the window
