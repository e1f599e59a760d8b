// Loading a stage's scenery models as the stage begins.
#include "assets/assets.h"
#include "core/visuals.h"
#include "platform/kit.h"

namespace {
const char *const sceneryFile[6] = {nullptr,
                                    "./media/stage1.mqo",
                                    "./media/stage2.mqo",
                                    "./media/stage3.mqo",
                                    "./media/stage4.mqo",
                                    "./media/stage5.mqo"};
} // namespace

void prefetchStageScenery(int n) {
    if (n >= 1 && n <= 5)
        prefetchModel(sceneryFile[n]);
}

void loadStageScenery(int n) {
    if (n == 0) {
        deleteModel(sceneryModelA);
        deleteModel(sceneryModelB);
        // Forget the released handles, so a later release cannot free a model loaded after them.
        sceneryModelA = sceneryModelB = -1;
        return;
    }
    if (n < 1 || n > 5)
        return;
    // A stage's scenery is loaded only as it begins (a new game or a hand-over), when its scroll
    // starts from nothing; a leap-frog count left from the last stage would park the models far away.
    sceneryTile = 0;
    sceneryModelA = loadModel(sceneryFile[n]);
    if (n == 2 || n == 3 || n == 5)
        sceneryModelB = loadModel(sceneryFile[n]);
}
