#include "assets/assets.h"
#include "assets/config.h"
#include "assets/progress.h"
#include "assets/record.h"
#include "assets/savefile.h"

void resetAssetGlobals() {
    // Picture and sound handles are kept (they stay loaded for the whole run); the music slot is
    // emptied, as at start-up.
    musicSlot = -1;
    musicTrack = 0;
    padShot = 4, padStrong = 5, padMagic = 6, padSlow = 9, padStop = 13;
    hiScore = 0;
    gameCleared = 0;
    storedUnlock = 0;
    extraUnlocked = 0;
    recordUnsaved = 0;
    resetConfigGlobals();
    resetProgressGlobals();
    resetSaveGuards();
}
