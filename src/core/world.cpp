/*
 * Puts the game's globals back by calling the layers' resets in turn; a new reset function takes
 * effect here only once it is called.
 */
#include "core/world.h"

#include "app/game.h"
#include "app/input.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "field/player.h"
#include "field/pools.h"
#include "render/render.h"
#include "stages/stage.h"

void resetWorld() {
    resetAppGlobals();
    resetInputGlobals();
    resetAssetGlobals();
    resetPools();
    resetPlayerGlobals();
    resetRenderGlobals();
    resetStageGlobals();
    resetScreenGlobals();
}
