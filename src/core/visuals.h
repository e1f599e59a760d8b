// What the play field looks like from frame to frame: the stage banner, the animation counters and
// the scenery's scroll. Stage scripts set some of these as a stage begins; the drawing reads them.
#pragma once

#include "core/pools.h"

extern int bannerX, bannerY;
extern int bossBob;
extern int bossFrame;
extern int playerFrame;
extern int shadowLift;
extern int shotDrawCount;
extern int enemyBlast[ENEMY_COUNT];

extern int sceneryModelA, sceneryModelB;
extern float sceneryZ;
extern int sceneryTile;
extern float scenerySink;
extern int fogNear, fogFar;
extern int cloudScroll1, cloudScroll2, cloudScroll3, cloudScroll4;

void resetRenderGlobals();
