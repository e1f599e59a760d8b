// The status strip right of the field, and the boss gauge across the top of it.
#include "assets/assets.h"
#include "assets/record.h"
#include "core/bosses.h"
#include "core/game.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

namespace {

bool alive(int b) { return bossHp(b) > 0; }

} // namespace

int shownBossIndex() {
    if (!anyBossAlive())
        return -1;
    // Only one of the mid-bosses and extra-stage bosses is ever alive at a time, so the offset
    // lands on it: stage 4 + 6 = record 10, 4 + 7 = 11, stage 6 + 1 = 7, 6 + 2 = 8.
    int k = 0;
    if (alive(BOSS_MID_FIRST))
        k += 6;
    if (alive(BOSS_MID_SECOND))
        k += 7;
    if (alive(BOSS_JIN))
        k += 1;
    if (alive(BOSS_AZUSA))
        k += 2;
    const int shown = stageNo + k;
    return shown >= 0 && shown < BOSS_COUNT ? shown : -1;
}

void drawBossGauge() {
    const int b = shownBossIndex();
    if (b < 0)
        return;
    const BossRecord &boss = Boss[b];
    // The gauge gets out of the way of a witch flying near the top.
    if (Player.y < 60)
        setBlend(BLEND_ALPHA, 100);
    if (boss.maxHp > 0) {
        const double r = boss.hp / boss.maxHp * 399;
        const int phase = bossPhase >= 0 && bossPhase < BOSS_PHASES ? bossPhase : 0;
        const double threshold = boss.phaseHp[phase] / boss.maxHp * 399;
        for (int i = 0; i < r && i < 400; ++i) {
            const int pic = i < threshold ? img.bossGauge3[i] : img.bossGauge2[i];
            drawImage(20 + i, 10, pic, 0);
        }
    }
    drawImage(16, 6, img.bossGaugeFrame, 1);
    drawImage(5, 10, img.bossGaugeEmblem, 1);
    setBlend(BLEND_NONE, 0);
}

void drawStatusStrip() {
    for (int i = 0; i < Player.mana / 4000 * 455; ++i)
        drawImage(590, 465 - i, img.manaGauge, 1);
    drawImage(450, 1, img.ui2, 1);
    const FrameShown &shown = frameShown();
    for (int i = 0; i < shown.lives; ++i)
        drawImage(470 + 10 * i, 160, img.life, 1);
    const unsigned white = makeColor(255, 255, 255);
    drawTextFormatted(455, 80, white, "%08d", shown.score);
    drawTextFormatted(455, 25, white, "%08d", hiScore);
    drawBossGauge();
    if (replayShowing)
        drawText(478, 210, "REPLAY", makeColor(255, 210, 90), makeColor(60, 20, 0));
}
