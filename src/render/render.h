// Drawing a frame of play, the score keeping that lives in it, and the stage scenery.
#pragma once

#include "field/pools.h"

// ---------------------------------------------------------------- score, extra lives, tally
extern int score;
extern int extendCount; // the next extra life is due at extendCount x 2,500,000 points
extern int tallyShown;  // set by a stage script when its stage is cleared
extern int tallyFrame;
extern int tallyY;

constexpr int EXTEND_STEP = 2500000;

// The stage-clear bonus as the tally adds it: base x the starting-lives rate.
struct TallyBonus {
    int stagePoints;  // stageNo x 100000
    int noMissPoints; // stageNo x 500000, 0 after any death in this game
    int bossPoints;   // bonusShown of the stage's boss
    double base;
    double rate;
    int rateShown; // 0 when the starting lives have no rate line
    unsigned rateColour;
    double bonus;
};
TallyBonus tallyBonus();

void updateHiScore();  // high score follows the score
void awardExtraLife(); // at most one extra life per frame
void runTally();       // one frame of the stage-clear tally panel

// ---------------------------------------------------------------- play-field visuals
extern int bannerX, bannerY;
extern int bossBob;
extern int bossFrame;
extern int playerFrame;
extern int shadowLift;
extern int shotDrawCount;
extern int enemyBlast[ENEMY_COUNT];

void drawPlayFrame();
void spawnMagicStreaks();
float laserWidth(int firingFrame); // width factor of a beam on firing frame t (1, 2, ...)
void drawStatusStrip();            // mana column, life icons, scores, extra life, boss gauge
void drawBossGauge();
int shownBossIndex(); // the boss record the gauge shows, -1 when none

// ---------------------------------------------------------------- scenery
extern int sceneryModelA, sceneryModelB;
extern float sceneryZ;
extern int sceneryTile;
extern float scenerySink;
extern int fogNear, fogFar;
extern int cloudScroll1, cloudScroll2, cloudScroll3, cloudScroll4;

void loadStageScenery(int n); // 0 releases both models; 1..5 loads that stage's
void drawStageScenery();

void resetRenderGlobals();
