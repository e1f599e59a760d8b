// Ways between play and the menus that more than one screen takes.
#include "app/game.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "core/game.h"
#include "core/stage.h"
#include "platform/kit.h"

// The other ways out of play (a practice over, a watched replay stopped) leave it as the pause
// menu's way to the title does.
void leavePlay() {
    loadStageScenery(0);
    setSoundLoadMode(3);
    selectTrack(0);
    extraChosen = 0;
    playHalt = HALT_NONE;
    continueFade = 0;
    menuCursor = 0;
    menuDelay = 10;
}
