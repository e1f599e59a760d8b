// The status strip right of the field, and the boss gauge across the top of it.
#include <cmath>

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

// The strip but its scores is drawn once into a canvas of its own and shown from there until what it
// shows changes: redrawing its frame and a column of up to 455 mana rows costs a software GL a
// millisecond and more every frame. The scores, which change nearly every frame in a fight, go over
// it. Where the kit has no canvas it is all drawn straight every frame.
struct StripShown {
    int manaRows, lives, replay;
    int ui, ui2, manaGauge, life; // pictures, should they be loaded again

    bool operator==(const StripShown &) const = default;
};

int stripCanvas = -1;
StripShown stripShown;

int manaRows() {
    const double rows = Player.mana / 4000 * 455;
    return rows > 0 ? static_cast<int>(std::ceil(rows < 1e6 ? rows : 1e6)) : 0;
}

// Everything over the frame but the scores, which overlap none of it.
void drawStripPictures(int lives) {
    for (int i = 0; i < Player.mana / 4000 * 455; ++i)
        drawImage(590, 465 - i, img.manaGauge, 1);
    drawImage(450, 1, img.ui2, 1);
    for (int i = 0; i < lives; ++i)
        drawImage(470 + 10 * i, 160, img.life, 1);
    if (replayShowing)
        drawText(478, 210, "REPLAY", makeColor(255, 210, 90), makeColor(60, 20, 0));
}

} // namespace

void prepareStatusStrip() {
    if (stripCanvas < 0)
        stripCanvas = makeCanvas(450, 0, 190, 480);
}

void drawStripFrame() {
    if (stripCanvas < 0)
        drawImage(450, 0, img.ui, 0);
}

int shownBossIndex() {
    if (!anyBossAlive())
        return -1;
    // Only one side boss is ever alive at a time, so the offsets of the live ones add up to its own:
    // stage 4 + 6 = record 10, 4 + 7 = 11, stage 6 + 1 = 7, 6 + 2 = 8.
    int k = 0;
    for (int s = 0; s < sideBosses.count; ++s)
        if (alive(sideBosses.record[s]))
            k += sideBosses.offset[s];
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
    const FrameShown &shown = frameShown();
    if (stripCanvas < 0) {
        drawStripPictures(shown.lives);
    } else {
        const StripShown now = {.manaRows = manaRows(),
                                .lives = shown.lives,
                                .replay = replayShowing,
                                .ui = img.ui,
                                .ui2 = img.ui2,
                                .manaGauge = img.manaGauge,
                                .life = img.life};
        if (!(now == stripShown) || !canvasHolds(stripCanvas)) {
            setDrawTarget(stripCanvas);
            drawImage(450, 0, img.ui, 0);
            drawStripPictures(shown.lives);
            setDrawTarget(DRAW_BACK_BUFFER);
            stripShown = now;
        }
        drawImage(450, 0, stripCanvas, 0);
    }
    const unsigned white = makeColor(255, 255, 255);
    drawTextFormatted(455, 80, white, "%08d", shown.score);
    drawTextFormatted(455, 25, white, "%08d", hiScore);
    drawBossGauge();
}
