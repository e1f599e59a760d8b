// Where the game is: the stage, its clock, and the boss and conversation progress every layer reads.
#pragma once

extern int stageNo; // 1..5, EXTRA_STAGE
extern int stageClock;
extern int stageClockFrozen;
// The frame count of whichever timed step is running: a boss's fly-in, the break between phases, the
// clear, a mid-boss's drop. One global for all four because the recordings' start states and state
// hashes hold it as one value: splitting it would change what every committed replay checks.
extern int breakTimer;
extern int bossPhase;
extern int inDialogue;
extern int dialoguePage;
extern int extraChosen;
extern int advanceCooldown; // frames until the next page may turn; kept across pages and scenes
// The continues the finished game still had when stage 5 ended, kept across the new-game reset
// that precedes the ending: 3 (none used) earns the long ending.
extern int endingContinues;

// Set by the end of stage 5 and of the extra stage: the game that is ending was won.
extern int gameWon;

constexpr int EXTRA_STAGE = 6;

void resetStageGlobals();
