/*
 * Holds shared play and drawing state as globals that start at zero; resetRenderGlobals() puts
 * each back to zero, so a variable added here needs a line there too.
 */
#include "render/render.h"

int score = 0;
int extendCount = 0;
int tallyShown = 0;
int tallyFrame = 0;
int bannerX = 0, bannerY = 0;
int bossFrame = 0;
int playerFrame = 0;
int shadowLift = 0;
int shotDrawCount = 0;
int sceneryZ = 0;
float scenerySink = 0.0f;
int sceneryTile = 0;

void resetRenderGlobals() {
    score = 0;
    extendCount = 0;
    tallyShown = 0;
    tallyFrame = 0;
    bannerX = bannerY = 0;
    bossFrame = 0;
    playerFrame = 0;
    shadowLift = 0;
    shotDrawCount = 0;
    sceneryZ = 0;
    scenerySink = 0.0f;
    sceneryTile = 0;
}
