/*
 * Owns the stage and conversation progress. A counter added here must also join the list in
 * resetStageGlobals, or its value outlives a reset.
 */
#include "core/stage.h"

#include "core/zero.h"

int stageNo = 0, stageClock = 0, stageClockFrozen = 0, breakTimer = 0, bossPhase = 0;
int inDialogue = 0, dialoguePage = 0, advanceCooldown = 0;
int extraChosen = 0;
int endingContinues = 0;
int gameWon = 0;

void resetStageGlobals() {
    zeroAll({&stageNo, &stageClock, &stageClockFrozen, &breakTimer, &bossPhase, &inDialogue, &dialoguePage,
             &extraChosen, &advanceCooldown, &endingContinues, &gameWon});
}
