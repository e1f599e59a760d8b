// Drawing a frame of play, the score keeping that lives in it, and the stage scenery.
#pragma once

extern int score;
extern int extendCount;
extern int tallyShown;
extern int tallyFrame;
extern int bannerX, bannerY;
extern int bossFrame;
extern int playerFrame;
extern int shadowLift;
extern int shotDrawCount;
extern int sceneryZ;
extern float scenerySink;
extern int sceneryTile;

void drawPlayFrame();
void loadStageScenery(int stage);  // 0 releases the models, 1..5 loads that stage's
void drawStageScenery();

void resetRenderGlobals();
