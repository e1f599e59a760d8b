#include "stages/stage.h"

#include "assets/assets.h"
#include "platform/kit.h"

void playShotSound() { playSound(se.enemyShot, PLAY_BACK, 1); }

void startStageMusic(int track) {
    breakTimer = 0;
    setSoundLoadMode(3);
    selectTrack(track);
    playSound(musicSlot, PLAY_LOOP, 1);
}
