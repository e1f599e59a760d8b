#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"

#include <cstring>

int bulletImage[36][10];
int playerShotImage[11];
int enemyImage[4];
int enemyExplosionImage[4];
int playerImage[6];
ScreenImages img;
SoundEffects se;
int musicSlot = -1;
int padShot = 4, padStrong = 5, padMagic = 6, padSlow = 9, padStop = 13;
int hiScore = 0;
int gameCleared = 0;
int storedUnlock = 0;
int extraUnlocked = 0;

void resetAssetGlobals() {
    // Handles are kept: pictures and sounds stay loaded for the whole run.
    padShot = 4, padStrong = 5, padMagic = 6, padSlow = 9, padStop = 13;
    hiScore = 0;
    gameCleared = 0;
    storedUnlock = 0;
    extraUnlocked = 0;
}
