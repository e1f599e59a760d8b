/*
 * Starts the sound and music the stages share, and puts clock, boss phase, banner and field back
 * to their opening state for a new stage number.
 */
#include "stages/stage.h"

#include "assets/assets.h"
#include "core/visuals.h"
#include "field/pools.h"
#include "platform/kit.h"

void playShotSound() { playSound(se.enemyShot, PLAY_BACK, 1); }

void startStageMusic(int track) {
    breakTimer = 0;
    setSoundLoadMode(3);
    selectTrack(track);
    playSound(musicSlot, PLAY_LOOP, 1);
}

void beginStage(int n) {
    setSoundLoadMode(3);
    selectTrack(0);
    stageClock = 0;
    bossPhase = 1;
    bannerX = -100;
    bannerY = 200;
    sceneryZ = 0;
    stageClockFrozen = 0;
    stageNo = n;
    clearPlayfield();
    loadStageScenery(0);
    // A number above 5 gets only the load of 0.
    if (stageNo <= 5)
        loadStageScenery(stageNo);
}
