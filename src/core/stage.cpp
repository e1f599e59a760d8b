#include "core/stage.h"

int stageNo = 0;
int stageClock = 0;
int stageClockFrozen = 0;
int breakTimer = 0;
int bossPhase = 0;
int inDialogue = 0;
int dialoguePage = 0;
int extraChosen = 0;
int advanceCooldown = 0;
int endingContinues = 0;

void resetStageGlobals() {
    stageNo = 0;
    stageClock = 0;
    stageClockFrozen = 0;
    breakTimer = 0;
    bossPhase = 0;
    inDialogue = 0;
    dialoguePage = 0;
    extraChosen = 0;
    advanceCooldown = 0;
    endingContinues = 0;
}
