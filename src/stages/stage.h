// Stage dispatch state, shared by every stage script.
#pragma once

extern int stageNo;  // 1..5, 6 = extra stage
extern int stageClock;
extern int stageClockFrozen;
extern int breakTimer;
extern int bossPhase;
extern int inDialogue;
extern int dialoguePage;
extern int extraChosen;

void resetStageGlobals();
