#include "app/game.h"

int gameState = 0;
int playHalt = 0;
int titleFrames = 0;
int continueFade = 0;
int fpsFrame = 0;
int fpsBaseMs = 0;
float fpsShown = 0.0f;
int playFrame = 0;

void resetAppGlobals() {
    gameState = 0;
    playHalt = 0;
    titleFrames = 0;
    continueFade = 0;
    fpsFrame = 0;
    fpsBaseMs = 0;
    fpsShown = 0.0f;
    playFrame = 0;
}
