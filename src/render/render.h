// Drawing a frame of play and the stage scenery. Drawing only reads the world: the logic that runs
// at this point of the frame is playFrameDuties() (stages/duties.h), run before it.
#pragma once

#include "core/score.h"
#include "core/visuals.h"
#include "field/pools.h"
#include "stages/duties.h"

// ---------------------------------------------------------------- play-field visuals
void drawPlayFrame();
float laserWidth(int firingFrame); // width factor of a beam on firing frame t (1, 2, ...)
void drawStatusStrip();            // mana column, life icons, scores, boss gauge
void drawTally();                  // the stage-clear tally panel, while it is shown
void drawStripFrame();             // the strip's opaque frame, before anything drawn over the field
void prepareStatusStrip();         // once, after the kit is up: the strip's canvas, where there is one
void drawBossGauge();
int shownBossIndex(); // the boss record the gauge shows, -1 when none

// What the frame's update asked to be shown over the field (core/visuals.h), after the update.
void drawOverlays();

// ---------------------------------------------------------------- scenery
void drawStageScenery();
