// The score and the stage-clear tally's progress: written by the field and the stage scripts,
// drawn by the status strip.
#pragma once

extern int score;
extern int extendCount; // the next extra life is due at extendCount x 2,500,000 points
extern int tallyShown;  // set by a stage script when its stage is cleared
extern int tallyFrame;
extern int tallyY;

constexpr int EXTEND_STEP = 2500000;
