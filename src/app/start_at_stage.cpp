// A new game dropped straight into a later stage, for the headless driver and the tests.
#include "app/game.h"
#include "app/replay.h"
#include "assets/assets.h"
#include "core/game.h"
#include "core/score.h"
#include "core/stage.h"
#include "core/visuals.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/stage.h"

void startAtStage(int stage, int weapon) {
    // What the title leaves behind: the title and the weapon select reset the game every frame.
    newGameReset();

    // What confirming the weapon does (the title music stops; the stage script starts its own).
    Player.weapon = weapon;
    gameState = STATE_PLAY;
    extraChosen = stage == EXTRA_STAGE ? 1 : 0;
    if (extraChosen == 1) {
        Player.lives = 3;
        Player.continuesLeft = 0;
    }

    // What the change step at the end of the previous stage's boss sequence leaves (its tally
    // step has just put breakTimer back to 0). No stage was cleared here, so unlike a real change
    // no tally panel is still sliding out, and nothing left over from an earlier game blocks pause.
    breakTimer = 0;
    tallyShown = 0;
    beginStage(stage);
    replayGameStarts();
}
