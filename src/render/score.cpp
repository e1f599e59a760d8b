// The stage-clear tally panel.
#include "assets/assets.h"
#include "assets/texts.h"
#include "field/player.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

// Each line keeps its fixed height, so an omitted no-miss or rate line leaves a gap. The texts
// from the table serve as format strings and need one conversion that fits their number.
static void drawTallyLines(const TallyBonus &t) {
    const unsigned white = makeColor(255, 255, 255);
    setFontSize(20);
    drawTextFormatted(100, 100, white, "Stage Clear Bonus!!");
    drawTextFormatted(70, 180, white, "Stage Bonus\t\t%d", t.stagePoints);
    if (Player.deaths == 0)
        drawTextFormatted(100, 210, white, text(TEXT_TALLY_NO_MISS), t.noMissPoints);
    drawTextFormatted(70, 240, white, "Boss point\t\t%d", t.bossPoints);
    drawTextFormatted(100, 270, white, text(TEXT_TALLY_TOTAL), t.base);
    if (t.rateShown)
        drawTextFormatted(100, 300, t.rateColour, text(TEXT_TALLY_RATE), t.rate);
    drawTextFormatted(100, 330, white, text(TEXT_TALLY_POINTS), t.bonus);
    setFontSize(18);
}

void drawTally() {
    const FrameShown &shown = frameShown();
    if (!shown.tally)
        return;
    // A tallyY of 480 puts the panel's top at 0. The lines do not move with it and show on frames
    // 48 to 300 only.
    drawImage(0, shown.tallyY - 480, img.tally, 1);
    if (shown.tallyFrame >= 48 && shown.tallyFrame <= 300)
        drawTallyLines(tallyBonus());
}
