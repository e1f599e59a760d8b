// Drawing a frame of play, the score keeping that lives in it, and the stage scenery.
#pragma once

#include "core/score.h"
#include "core/visuals.h"
#include "field/pools.h"

// ---------------------------------------------------------------- score, extra lives, tally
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
void drawPlayFrame();
void spawnMagicStreaks();
float laserWidth(int firingFrame); // width factor of a beam on firing frame t (1, 2, ...)
void drawStatusStrip();            // mana column, life icons, scores, extra life, boss gauge
void drawStripFrame();             // the strip's opaque frame, before anything drawn over the field
void prepareStatusStrip();         // once, after the kit is up: the strip's canvas, where there is one
void drawBossGauge();
int shownBossIndex(); // the boss record the gauge shows, -1 when none

// ---------------------------------------------------------------- scenery
void drawStageScenery();
