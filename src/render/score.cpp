// What the status strip does with the score: the high score, extra lives and the stage-clear tally.
#include <climits>

#include "assets/assets.h"
#include "assets/record.h"
#include "assets/texts.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/boss.h"
#include "stages/stage.h"

void updateHiScore() {
    if (score > hiScore)
        hiScore = score;
}

void awardExtraLife() {
    // 64-bit: the threshold of a very late extra life does not fit an int.
    if (static_cast<long long>(score) >= static_cast<long long>(extendCount) * EXTEND_STEP) {
        playSound(se.extend, PLAY_BACK);
        extendCount += 1;
        Player.lives += 1;
    }
}

TallyBonus tallyBonus() {
    TallyBonus t{};
    const int boss = stageNo >= 0 && stageNo < BOSS_COUNT ? stageNo : 0;
    t.stagePoints = stageNo * 100000;
    t.noMissPoints = Player.deaths == 0 ? stageNo * 500000 : 0;
    t.bossPoints = Boss[boss].bonusShown;
    t.base = static_cast<double>(t.stagePoints) + t.noMissPoints + t.bossPoints;
    const unsigned white = makeColor(255, 255, 255);
    t.rateShown = 1;
    t.rateColour = white;
    switch (Player.startLives) {
    case 1:
        t.rate = 2.0;
        break;
    case 2:
        t.rate = 1.5;
        break;
    case 3:
        t.rate = 1.0;
        break;
    case 4:
        t.rate = 0.7;
        t.rateColour = makeColor(0, 255, 0);
        break;
    case 5:
        t.rate = 0.5;
        t.rateColour = makeColor(255, 0, 0);
        break;
    default:
        t.rate = 1.0;
        t.rateShown = 0;
        break;
    }
    t.bonus = t.base * t.rate;
    return t;
}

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

void runTally() {
    if (tallyShown != 1)
        return;
    tallyFrame += 1;
    if (tallyFrame == 1)
        playSound(se.paper, PLAY_BACK);
    if (tallyFrame <= 48)
        tallyY += 10;
    drawImage(0, tallyY - 480, img.tally, 1);
    if (tallyFrame >= 48 && tallyFrame <= 300)
        drawTallyLines(tallyBonus());
    if (tallyFrame == 50) {
        // A score past the int range stays at its top rather than wrapping to a negative number.
        const double total = score + tallyBonus().bonus;
        score = total >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(total);
        return;
    }
    if (tallyFrame > 300)
        tallyY = static_cast<int>(tallyY + 9.6);
    if (tallyFrame > 400) {
        tallyFrame = 0;
        tallyShown = 0;
        tallyY = 0;
    }
}
