// The stage dispatch: one script a frame for the current stage.
#include "core/game.h"
#include "stages/extra/extra.h"
#include "stages/stage.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"

namespace {
// Indexed by stage number; 6 is the extra stage.
void (*const stageScript[7])() = {nullptr,     stage1Frame, stage2Frame,    stage3Frame,
                                  stage4Frame, stage5Frame, extraStageFrame};
} // namespace

void runStage() {
    if (playHalt != HALT_NONE)
        return;
    // stageNo is read afresh after each script, so a stage that hands over lets the next one run
    // in the same frame.
    for (int n = 1; n <= 6; ++n)
        if (stageNo == n)
            stageScript[n]();
}
