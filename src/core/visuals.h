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

// How far along z the models of stages 1 and 4 repeat themselves, in world units (the model's own
// units times its scale): their scroll has no end in a long conversation or fight, so once it has run
// a whole repeat the model is drawn that much further back, showing the same picture.
constexpr float STAGE1_SCENERY_REPEAT = 1280.0f; // 640 model units at scale 2
constexpr float STAGE4_SCENERY_REPEAT = 480.0f;  // 320 model units at scale 1.5
constexpr float STAGE5_SCENERY_TILE = 400.0f;    // one copy of stage 5's sea of clouds

void resetRenderGlobals();
