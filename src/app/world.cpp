/*
 * Hands the work to the reset functions of the modules included here, one after another, so the
 * globals stay the business of their owners; a new module's reset must be added by hand, or its
 * values carry over between tests.
 */
#include "app/world.h"

#include "app/extras.h"
#include "app/game.h"
#include "app/replay.h"
#include "app/screens.h"
#include "app/settings_screen.h"
#include "app/take_over.h"
#include "assets/assets.h"
#include "assets/settings.h"
#include "core/input.h"
#include "core/practice.h"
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
    resetReplayGlobals();
    resetSettingsGlobals();
    resetSettingsScreen();
    resetPracticeGlobals();
    resetExtrasGlobals();
    resetTakeOverGlobals();
}
