/*
 * Owns the score, the tally, the animation and scenery values and the overlay list. The score is
 * cleared by resetRenderGlobals along with the drawing state, not by a reset of its own.
 */
#include "core/visuals.h"
#include "core/score.h"
#include "core/zero.h"

#include <cstring>

int score = 0;
int extendCount = 0;
int tallyShown = 0;
int tallyFrame = 0;
int tallyY = 0;

int bannerX = 0, bannerY = 0;
int bossBob = 0;
int bossFrame = 0;
int playerFrame = 0;
int shadowLift = 0;
int shotDrawCount = 0;
int enemyBlast[ENEMY_COUNT];

int sceneryModelA = -1, sceneryModelB = -1;
float sceneryZ = 0.0f;
int sceneryTile = 0;
float scenerySink = 0.0f;
int fogNear = 0, fogFar = 0;
int cloudScroll1 = 0, cloudScroll2 = 0, cloudScroll3 = 0, cloudScroll4 = 0;

Overlay overlays[OVERLAY_MAX];
int overlayCount = 0;

void addOverlay(const Overlay &o) {
    if (overlayCount < OVERLAY_MAX)
        overlays[overlayCount++] = o;
}

// Only the count goes back; old entries stay in the array until addOverlay writes over them.
void clearOverlays() { overlayCount = 0; }

void resetRenderGlobals() {
    zeroAll({&score, &extendCount, &tallyShown, &tallyFrame, &tallyY, &bannerX, &bannerY, &bossBob,
             &bossFrame, &playerFrame, &shadowLift, &shotDrawCount});
    std::memset(enemyBlast, 0, sizeof enemyBlast);
    // The kit forgets its models when it is reset, so the handles are simply dropped here.
    sceneryModelA = sceneryModelB = -1;
    // zeroAll takes pointers to int, so the two floats are cleared by hand below.
    zeroAll({&sceneryTile, &fogNear, &fogFar, &cloudScroll1, &cloudScroll2, &cloudScroll3, &cloudScroll4});
    sceneryZ = 0.0f;
    scenerySink = 0.0f;
    overlayCount = 0;
}
