#include "stages/stage.h"

#include "assets/assets.h"
#include "platform/kit.h"

int stageNo = 0;
int stageClock = 0;
int stageClockFrozen = 0;
int breakTimer = 0;
int bossPhase = 0;
int inDialogue = 0;
int dialoguePage = 0;
int extraChosen = 0;
int advanceCooldown = 0;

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
}

void playShotSound() { playSound(se.enemyShot, PLAY_BACK, 1); }

void startStageMusic(int track) {
    breakTimer = 0;
    setSoundLoadMode(3);
    selectTrack(track);
    playSound(musicSlot, PLAY_LOOP, 1);
}
