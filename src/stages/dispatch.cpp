// The stage dispatch: one script a frame for the current stage.
#include "core/game.h"
#include "stages/extra/extra.h"
#include "stages/stage.h"
#include "stages/stage1/stage1.h"

namespace {
// Indexed by stage number; 6 is the extra stage. A stage not written yet has no script.
void (*const stageScript[7])() = {nullptr, stage1Frame, nullptr, nullptr, nullptr, nullptr, extraStageFrame};
} // namespace

void runStage() {
    if (playHalt != HALT_NONE)
        return;
    // stageNo is read afresh after each script, so a stage that hands over lets the next one run
    // in the same frame.
    for (int n = 1; n <= 6; ++n)
        if (stageNo == n && stageScript[n])
            stageScript[n]();
}
