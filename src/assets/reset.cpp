// The reset to a fresh game at stage 1. The title and the weapon select run it on every frame, so
// it must stay cheap and allocation-free.
#include "app/game.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

#include <initializer_list>

namespace {
// One row of the table below. `record` is the index into Boss, not the row's place in the table,
// so rows can skip records: there is none for 6 or 9.
struct BossStart {
    int record;
    double x, y, drawX, drawY;
    int width;
    double maxHp;
    int phases;
    // Counted from 0 here; slots past `phases` are zero-filled and never copied.
    int phaseHp[6], phaseTime[6], phaseBonus[6];
};
// clang-format off
constexpr BossStart bossStarts[] = {
    {1, 274, -25, 250, -80, 30, 2400, 2, {1000, 1}, {40, 40}, {200000, 350000}},
    {2, 270, -32, 250, -80, 30, 3000, 3, {2000, 1000, 1}, {40, 40, 40}, {350000, 350000, 350000}},
    {3, 295, -20, 250, -80, 30, 4400, 4, {3500, 2400, 1000, 1}, {40, 40, 40, 40},
     {400000, 400000, 400000, 400000}},
    {4, 300, -30, 250, -80, 40, 3700, 4, {2900, 1900, 700, 1}, {30, 50, 30, 99},
     {400000, 400000, 300000, 500000}},
    {5, 305, 10, 225, -40, 40, 10000, 6, {9400, 7200, 5200, 3700, 2000, 1}, {20, 50, 50, 40, 60, 99},
     {300000, 400000, 400000, 500000, 500000, 990000}},
    {7, 220, -70, 70, -200, 50, 7500, 4, {6000, 4800, 2300, 1}, {50, 50, 50, 50},
     {750000, 750000, 750000, 750000}},
    {8, 227, 39, 190, 0, 20, 7500, 4, {5800, 3700, 1800, 1}, {99, 99, 99, 99},
     {750000, 750000, 750000, 750000}},
    {10, 230, -50, 200, -80, 30, 1000, 1, {0}, {30}, {300000}},
    {11, 230, -50, 200, -80, 30, 1200, 1, {0}, {30}, {300000}},
};
// clang-format on

void resetBosses() {
    // A record without a row keeps its position, width, hit points and fightState from before the
    // reset.
    for (const BossStart &s : bossStarts) {
        BossRecord &b = Boss[s.record];
        b.x = s.x;
        b.y = s.y;
        b.drawX = s.drawX;
        b.drawY = s.drawY;
        b.width = s.width;
        b.maxHp = s.maxHp;
        // The record counts phases from 1: row 1, with two phases, fills phaseHp[1] = 1000 and
        // phaseHp[2] = 1. Slot 0 and slots above `phases` keep their old values.
        for (int p = 1; p <= s.phases; ++p) {
            b.phaseHp[p] = s.phaseHp[p - 1];
            b.phaseTime[p] = s.phaseTime[p - 1];
            b.phaseBonus[p] = s.phaseBonus[p - 1];
        }
        b.fightState = 2;
        // The reset leaves hp at 0 although maxHp is set above.
        b.hp = 0;
        b.clock = 0;
    }
    // Covers the records without a row too, so no movement state is carried over from the last
    // game.
    for (BossRecord &b : Boss) {
        b.clock = 0;
        b.moveStep = 0;
        b.moveAnchorX = 0;
        b.moveAnchorY = 0;
        for (double &c : b.moveCoef)
            c = 0;
    }
}
} // namespace

// High score, unlocks, weapon, boss phase, break timer, tally flag, music and scenery survive: a
// stage that needs one of them fresh sets it itself.
void newGameReset() {
    // Both pairs are set by hand and must be changed together: cx is x + 20 (232) and cy is y + 30
    // (356).
    Player.x = 212;
    Player.y = 326;
    Player.cx = 232;
    Player.cy = 356;

    bannerX = -100;
    bannerY = 200;
    playFrame = 0;
    bossFrame = 1;
    playerFrame = 0;
    tallyFrame = 0;
    dialoguePage = 0;
    shadowLift = 0;

    // The 2 stands if readConfig leaves the variable alone.
    int lives = 2;
    readConfig(&lives);
    Player.lives = lives;
    Player.startLives = lives;

    Player.continuesLeft = 3;
    Player.mana = 2000.0;
    Player.state = 0;
    Player.invincible = 0;
    Player.deaths = 0;
    // A caller that starts at another stage has to set stageNo after this call, not before it.
    stageNo = 1;
    stageClock = 0;
    stageClockFrozen = 0;
    inDialogue = 0;
    magicOver = 0;
    score = 0;
    magicTimer = 0;
    extendCount = 1;
    sceneryZ = 0;
    scenerySink = 0.0f;
    sceneryTile = 0;

    resetBosses();

    clearPoolRecords();
    // Only these two fields are cleared; the rest of a laser's record stays stale until it is
    // written again.
    for (LaserRecord &l : Laser) {
        l.state = 0;
        l.frame = 0;
    }

    // Fog left on by earlier play would otherwise carry over into the new game.
    setFogEnabled(0);
}
