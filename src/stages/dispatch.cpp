// The stage dispatch and the boss sequence that closes stages 1 to 4.
#include "assets/assets.h"
#include "core/game.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/stage.h"

void runStage() {
    if (playHalt != HALT_NONE)
        return;
    // Each test reads stageNo afresh, so a stage that hands over lets the next one run this frame.
    if (stageNo == 1)
        stage1Frame();
}

void bossSequence(const BossSequence &s) {
    BossRecord &boss = Boss[s.boss];
    const int step = stageClock - s.base;
    switch (step) {
    case 0:
        dialoguePage = 0;
        break;
    case 1:
        drawSpeechWindow();
        stageClockFrozen = 1;
        inDialogue = 1;
        runDialogue(s.openingScene);
        break;
    case 2:
        stageClock += 1;
        boss.hp = 1;
        boss.clock = 1;
        bossPhase = 1;
        boss.fightState = 2;
        setSoundLoadMode(3);
        selectTrack(0);
        break;
    case 3:
        if (breakTimer != 100) {
            moveBossDecelerated(200, 100, 100);
            breakTimer += 1;
        } else {
            drawSpeechWindow();
            runDialogue(s.introScene);
        }
        break;
    case 4:
        // Not clamped: the gauge stops on the first multiple of 50 past 1 that reaches maxHp.
        boss.hp += 50;
        if (boss.hp >= boss.maxHp) {
            stageClock += 1;
            inDialogue = 0;
            boss.fightState = 1;
        }
        break;
    case 5:
        inDialogue = 0;
        s.fight();
        break;
    case 6:
        drawSpeechWindow();
        runDialogue(s.closingScene);
        break;
    case 7:
        Player.state = 3;
        if (breakTimer == 0)
            tallyShown = 1;
        breakTimer += 1;
        if (breakTimer == 300) {
            stageClock += 1;
            Player.state = 1;
            breakTimer = 0;
            Player.invincible = 0;
        }
        break;
    case 8:
        setSoundLoadMode(3);
        selectTrack(0);
        stageClock = 0;
        bossPhase = 1;
        bannerX = -100;
        bannerY = 200;
        sceneryZ = 0;
        stageClockFrozen = 0;
        stageNo += 1;
        clearPlayfield();
        loadStageScenery(0);
        if (stageNo <= 5)
            loadStageScenery(stageNo);
        break;
    default:
        break;
    }
}
