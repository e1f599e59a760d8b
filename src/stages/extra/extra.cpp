// The extra stage: a climb through the clouds to the shrine. Side rows, top pairs, risers,
// orbiters, ambushers, bottom rows, drifters, the heavy, columns, twins, fan pairs, the swarm of 110
// and the lines; then Jin and Azusa one after the other, and back to the title.
//
// The clock runs two steps a frame, so every wave falls on an even value. The mana refills by
// itself while the strong shot is not held. Patterns run only for enemies that live.
#include "stages/extra/extra.h"

#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/angles.h"
#include "core/bosses.h"
#include "core/game.h"
#include "core/input.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/dialogue.h"
#include "stages/patterns.h"
#include "stages/stage.h"

namespace {

// Runs enemy k's pattern only while it lives.
void ifAlive(int k, void (*pattern)(int)) {
    if (alive(k))
        pattern(k);
}

void spawn(int index, int hp, int x, int y, double angle) {
    spawnEnemy({.index = index, .hp = hp, .type = 1, .x = x, .y = y, .angle = angle, .speed = 4});
}

void manaRefill() {
    if (playHalt != HALT_NONE)
        return;
    if (inDialogue || (!keyDown(KEY_X) && padPressed(padStrong) == 0))
        Player.mana += 1.0;
}

void openingConversation() {
    breakTimer = 0;
    stageClockFrozen = 1;
    inDialogue = 1;
    showSpeechWindow();
    runDialogue(15); // its end lets the clock run on and plays the opening track once
}

void sideRows(int c, int first, int from, int spacing) {
    for (int i = 0; i <= 4; ++i) {
        if (c != from + spacing * i)
            continue;
        spawn(first + 2 * i, 20, -20, 120 + 20 * i, TWO_PI);
        spawn(first + 1 + 2 * i, 20, 460, 120 + 20 * i, LEFT);
    }
    for (int k = first; k <= first + 9; ++k)
        ifAlive(k, dripShot);
}

void topPairs(int c) {
    for (int i = 0; i <= 4; ++i) {
        if (c != 800 + 60 * i)
            continue;
        spawn(11 + 2 * i, 20, 100, -20, DOWN);
        spawn(12 + 2 * i, 20, 360, -20, DOWN);
    }
    for (int k = 11; k <= 20; ++k)
        ifAlive(k, recoilTriple);
}

void risers(int c) {
    for (int i = 0; i <= 3; ++i) {
        if (c != 2400 + 40 * i)
            continue;
        spawnEnemy({.index = 23 + 2 * i, .hp = 20, .type = 1, .x = 100, .y = 480, .angle = UP, .speed = 7});
        spawnEnemy({.index = 24 + 2 * i, .hp = 20, .type = 1, .x = 340, .y = 480, .angle = UP, .speed = 7});
    }
    for (int k = 23; k <= 30; ++k)
        ifAlive(k, risingFan);
}

void orbiters(int c) {
    if (c == 2700) {
        spawn(21, 200, 70, -20, DOWN);
        spawn(22, 200, 380, -20, DOWN);
    }
    for (int k = 21; k <= 22; ++k) {
        if (!alive(k))
            continue;
        if (c >= 2780)
            orbitDrop(k);
        // From 4 by 0.05 a step the brake overshoots zero by a hair: they end up creeping upwards.
        if (Enemy[k].speed >= 0)
            Enemy[k].speed -= 0.05;
    }
}

void ambushers(int c) {
    for (int i = 0; i <= 9; ++i)
        if (c == 2950 + 100 * i)
            spawn(31 + i, 30, i % 2 == 0 ? -20 : 460, 40, i % 2 == 0 ? TWO_PI : LEFT);
    // Five more, keeping up the alternation from the left.
    for (int i = 0; i <= 4; ++i)
        if (c == 3950 + 50 * i)
            spawn(41 + i, 30, i % 2 == 0 ? -20 : 460, 40, i % 2 == 0 ? TWO_PI : LEFT);
    if (c < 3000)
        return;
    for (int k = 31; k <= 45; ++k) {
        EnemyRecord &e = Enemy[k];
        // It stops over the witch's column (its sprite's left edge, not its centre) and fires
        // once: stopped, it never fires again.
        if (alive(k) && e.speed > 0 && e.x - 4 <= Player.cx && Player.cx <= e.x + 4) {
            e.speed = 0;
            ambushLasers(k);
        }
    }
}

void backOut() {
    for (int k = 31; k <= 45; ++k) {
        Enemy[k].speed = 4;
        Enemy[k].angle = UP;
    }
    Enemy[21].speed -= 0.1;
    Enemy[22].speed -= 0.1;
}

void bottomRows(int c) {
    for (int i = 0; i <= 9; ++i) {
        const int records[2] = {56 + i, 67 + i};
        for (int side = 0; side < 2; ++side) {
            const int k = records[side];
            EnemyRecord &e = Enemy[k];
            // Destroyed, it comes back in its place as soon as its explosion is over.
            if (e.state == ENEMY_NONE) {
                e.state = ENEMY_ALIVE;
                e.hp = 9990;
                e.age = 0;
                e.type = 1;
                e.radius = 10;
                e.hitOffsetX = 10;
                e.hitOffsetY = 10;
                e.y = 470;
                e.speed = 0;
                e.x = side == 0 ? 18 * i : 300 + 18 * i;
                e.angle = side == 0 ? TWO_PI : LEFT;
            }
            if (alive(k) && c > 4800)
                floorSpray(k);
        }
    }
}

void drifters(int c) {
    for (int i = 0; i <= 3; ++i) {
        if (c != 4920 + 100 * i)
            continue;
        spawn(77 + 2 * i, 40, 80, -20, DOWN);
        spawn(78 + 2 * i, 40, 370, -20, DOWN);
    }
    for (int j = 0; j <= 7; ++j)
        if (during(c, 4920 + 30 * j, 5220 + 30 * j))
            ifAlive(77 + j, scatterSevens);
}

void heavy(int c) {
    EnemyRecord &e = Enemy[85];
    if (c == 5400) {
        // Its speed is not a whole number, so the record is written here.
        e.state = ENEMY_ALIVE;
        e.age = 0;
        e.hp = 500;
        e.type = 0;
        e.radius = 20;
        e.hitOffsetX = 20;
        e.hitOffsetY = 20;
        e.x = 205;
        e.y = -20;
        e.angle = DOWN;
        e.speed = 3.95;
    } else if (c > 5400 && alive(85)) {
        if (during(c, 5550, 7400))
            mirrorFan();
        if (e.speed > 0)
            e.speed -= 0.05;
    }
}

void bottomRowsLeave() {
    for (int k = 56; k <= 76; ++k)
        if (k != 66)
            Enemy[k].speed -= 0.05;
}

// The first series' last four take records no other enemy of the stage uses.
const int columnX[9] = {205, 255, 155, 305, 105, 355, 55, 5, 405};
const int firstSeries[9] = {86, 87, 88, 89, 90, 264, 265, 266, 267};

void columns(int c) {
    for (int i = 0; i <= 8; ++i) {
        if (c == 6400 + 50 * i)
            spawn(firstSeries[i], 30, columnX[i], -20, DOWN);
        if (c == 6850 + 50 * i)
            spawn(91 + i, 30, columnX[i], -20, DOWN);
    }
    if (c > 6401 && c < 8000) {
        for (int i = 0; i <= 8; ++i)
            ifAlive(firstSeries[i], ringOfEighty);
        for (int i = 0; i <= 8; ++i)
            ifAlive(91 + i, ringOfEighty);
    }
}

void brakeOnce(int k) {
    if (Enemy[k].speed > 0)
        Enemy[k].speed -= 0.05;
}

void twins(int c) {
    if (c == 8000) {
        spawn(100, 250, 225, -20, DOWN);
        spawn(101, 250, 225, -20, DOWN);
    }
    brakeOnce(100);
    brakeOnce(101);
    if (during(c, 8101, 8999)) {
        ifAlive(100, spinCross);
        ifAlive(101, counterSpinCross);
    }
}

void fanPairs(int c) {
    struct FanSpawn {
        int clock, index, x;
    };
    static const FanSpawn fans[6] = {{8200, 102, 100}, {8200, 103, 350}, {8300, 104, 120},
                                     {8300, 105, 330}, {8400, 106, 170}, {8450, 107, 280}};
    for (const FanSpawn &s : fans)
        if (c == s.clock)
            spawn(s.index, 30, s.x, -20, DOWN);
    for (int k = 102; k <= 107; ++k) {
        brakeOnce(k);
        if (during(c, 8200, 9000))
            ifAlive(k, aimedFive);
        // Once per fan enemy: the twins lose 0.03 a frame in all.
        if (during(c, 9000, 10000)) {
            Enemy[100].speed -= 0.005;
            Enemy[101].speed -= 0.005;
            Enemy[k].speed -= 0.05;
        }
    }
}

void twinPairs(int c) {
    if (c == 8800) {
        spawn(108, 250, 100, -20, DOWN);
        spawn(109, 250, 100, -20, DOWN);
        spawn(110, 250, 350, -20, DOWN);
        spawn(111, 250, 350, -20, DOWN);
    }
    for (int k = 108; k <= 111; ++k)
        brakeOnce(k);
    if (during(c, 8901, 9899)) {
        ifAlive(108, spinCross);
        ifAlive(109, counterSpinCross);
        ifAlive(110, spinCross);
        ifAlive(111, counterSpinCross);
    }
    if (during(c, 10000, 12000))
        for (int k = 108; k <= 111; ++k)
            Enemy[k].speed -= 0.005;
}

void swarm(int c) {
    for (int i = 0; i <= 54; ++i) {
        if (c != 10000 + 20 * i)
            continue;
        spawnEnemy({.index = 112 + 2 * i, .hp = 30, .type = 1, .x = 420, .y = 0, .angle = DOWN, .speed = 7});
        spawnEnemy({.index = 113 + 2 * i, .hp = 30, .type = 1, .x = 30, .y = 480, .angle = UP, .speed = 7});
    }
    // Straight for 40 frames, then round the middle of the field clockwise until 12000, then out.
    for (int k = 112; k <= 221; ++k) {
        EnemyRecord &e = Enemy[k];
        e.age += 1;
        if (e.age > 40 && c < 12000)
            e.angle += 0.03490657777777778;
        if (!alive(k))
            continue;
        if (during(c, 10001, 10899))
            loopShots(k);
        if (c >= 10901)
            loopShotsLate(k);
    }
}

void lines(int c) {
    struct LineSpawn {
        int clock, index, x;
    };
    static const LineSpawn line[41] = {
        {12200, 223, 100}, {12200, 224, 350}, {12300, 225, 120}, {12300, 226, 330}, {12400, 227, 170},
        {12400, 228, 280}, {12500, 229, 100}, {12500, 230, 350}, {12600, 231, 120}, {12600, 232, 330},
        {12700, 233, 170}, {12700, 234, 280}, {12800, 235, 100}, {12800, 236, 350}, {12900, 237, 120},
        {12900, 238, 330}, {13000, 239, 170}, {13000, 240, 280}, {13050, 241, 100}, {13050, 242, 350},
        {13050, 243, 120}, {13100, 244, 330}, {13100, 245, 170}, {13100, 246, 280}, {13150, 247, 100},
        {13150, 248, 350}, {13150, 249, 120}, {13200, 250, 330}, {13200, 251, 170}, {13200, 252, 280},
        {13250, 253, 100}, {13250, 254, 350}, {13250, 255, 120}, {13300, 256, 330}, {13300, 257, 170},
        {13300, 258, 280}, {13400, 259, 350}, {13400, 260, 120}, {13450, 261, 330}, {13450, 262, 170},
        {13500, 263, 280},
    };
    if (during(c, 12200, 13500))
        for (const LineSpawn &s : line)
            if (c == s.clock)
                spawn(s.index, 30, s.x, -20, DOWN);
    for (int k = 223; k <= 263; ++k) {
        brakeOnce(k);
        if (alive(k) && during(c, 12520 + 20 * (k - 223), 14000))
            taperedTen(k);
        if (during(c, 14000, 15400))
            Enemy[k].speed -= 0.05; // they back out upwards
    }
}

void blackField() { addOverlay({.kind = OVERLAY_BLACK_FIELD}); }

// Straight into the score, with no tally panel.
void payClearBonus(const BossRecord &b) {
    int bonus = stageNo * 100000;
    if (Player.deaths == 0)
        bonus += stageNo * 500000;
    score += bonus + b.bonusShown;
}

void backToTitle(const BossDefinition &) {
    gameWon = 1;
    setSoundLoadMode(3);
    selectTrack(0);
    sceneryZ = 0;
    stageClock = 0;
    sceneryTile = 0;
    bossPhase = 1;
    stageClockFrozen = 0;
    newGameReset();
    gameState = STATE_TITLE;
    loadStageScenery(0);
    stageClockFrozen = 0;
    saveRecord();
}

// ---------------------------------------------------------------- Jin, then Azusa
// Their closings run on the shared steps where they match the other stages'; the steps below are
// where they differ. The clock runs two steps a frame, so the sequences leave gaps.

void stopOpeningTrack(const BossDefinition &) {
    stageClockFrozen = 1;
    setSoundLoadMode(3);
    selectTrack(0); // the opening track stops if it still plays
    stageClock += 1;
}

void holdOn(const BossDefinition &) { stageClock += 1; }

// Jin warps out: her bonus straight into the score, the field black, and the clock moves on to
// the warp's end (the timeline lets it run again there).
void jinLeaves(const BossDefinition &d) {
    BossRecord &jin = Boss[d.row.record];
    jin.hp = 0;
    blackField();
    if (breakTimer == 0)
        payClearBonus(jin);
    stageClock += 1;
    Player.state = PLAYER_RESPAWNING;
    breakTimer = 0;
    Player.invincible = 0;
    setSoundLoadMode(3);
    selectTrack(0);
}

// The clock jumps straight to the opening and is held there.
void azusaArrives(const BossDefinition &) {
    stageClock += 2;
    stageClockFrozen = 1;
    dialoguePage = 0;
}

// No tally: the witch plays on for 200 frames, then the bonus.
void azusaClear(const BossDefinition &d) {
    if (breakTimer == 200) {
        payClearBonus(Boss[d.row.record]);
        stageClock += 1;
    }
    breakTimer += 1;
    Player.state = PLAYER_RESPAWNING;
    Player.invincible = 0;
}

// The warp is over: the clock runs on towards Azusa.
constexpr int WARP_OVER = JIN_ENTRY + 12; // where Jin's last step leaves the clock, held
void afterWarp() {
    bossPhase = 1;
    stageClockFrozen = 0;
}

} // namespace

const SequenceStep jinSteps[SEQUENCE_STEPS] = {
    pageResetStep, nullptr,   openingStep, nullptr,   stopOpeningTrack, holdOn,
    holdOn,        setUpStep, flyInStep,   gaugeStep, fightStep,        jinLeaves,
};
const SequenceStep azusaSteps[SEQUENCE_STEPS] = {
    azusaArrives, nullptr,   openingStep, setUpStep,  flyInStep,
    gaugeStep,    fightStep, closingStep, azusaClear, backToTitle,
};

void extraStageFrame() {
    if (stageClockFrozen == 0)
        stageClock += 2;
    const int c = stageClock;

    manaRefill();
    if (c == 350)
        openingConversation();

    if (during(c, 400, 1000))
        sideRows(c, 1, 400, 60);
    if (during(c, 800, 1500))
        topPairs(c);
    if (c >= 2400)
        risers(c); // records 23-30 fly for no other wave
    if (c >= 2700)
        orbiters(c);
    if (during(c, 2950, 4300))
        ambushers(c);
    if (c > 4700)
        backOut();
    if (during(c, 4500, 5500))
        sideRows(c, 46, 4500, 30);
    if (during(c, 4700, 6500))
        bottomRows(c);
    if (during(c, 4920, 5430))
        drifters(c);
    if (c >= 5400)
        heavy(c);
    if (during(c, 6501, 7399))
        bottomRowsLeave();
    if (c == 6200)
        Enemy[85].speed = -2; // it backs out through the top
    if (during(c, 6400, 7999))
        columns(c);
    if (c >= 8000)
        twins(c);
    if (during(c, 8200, 10000))
        fanPairs(c);
    if (c >= 8800)
        twinPairs(c);
    swarm(c); // every frame: the ages of the records not yet flown count too
    if (c >= 12200)
        lines(c);

    bossWindow(c, jinBoss);
    if (c == WARP_OVER)
        afterWarp();
    if (during(c, WARP_OVER, 16400))
        blackField(); // black after Jin's warp until the field fades back in
    bossWindow(c, azusaBoss);
}
