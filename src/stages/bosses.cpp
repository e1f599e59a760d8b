// The boss list: every boss's definition (written in its own file, beside its patterns), one line a
// boss, in the order the practice lists show them. The side bosses are visited in this order too: a
// later live one wins the homing shots' aim.
#include "core/bosses.h"
#include "stages/boss.h"
#include "stages/extra/extra.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"

constinit const BossDefinition *const bossList[] = {
    &einBoss,       // stage 1
    &roseBoss,      // stage 2
    &almanaBoss,    // stage 3
    &firstMidBoss,  // stage 4, the first guardian
    &secondMidBoss, // stage 4, the second guardian
    &shuBoss,       // stage 4
    &azelBoss,      // stage 5
    &jinBoss,       // the extra stage
    &azusaBoss,     // the extra stage, after Jin
};
constinit const int bossListCount = static_cast<int>(sizeof bossList / sizeof bossList[0]);

const BossRow *bossRow(int boss) {
    const BossDefinition *d = bossDefinition(boss);
    return d ? &d->row : nullptr;
}
