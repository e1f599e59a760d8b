// What every boss fight shares: the starting records, the phase bookkeeping, the break between
// phases, the explosion after the last one, and the sequence that closes a stage.
#pragma once

#include "core/bosses.h"

// How one boss's breaks differ from the others.
struct BossBreakRule {
    int phases = 0;
    double goalX = 0, goalY = 0; // where the home glide brings the sprite's corner
    int clockEveryFrame = 0;     // 1: restart the glide every frame (a smooth approach)
    int hpFloor = 0;             // 1: hp never drops below 1 during a break
    int zeroPatternAlways = 0;   // 1: the pattern clock is held at 0 on every break frame
    int clockAtEnd = 0;          // 1: clock = 1 when the break ends
};
extern const BossBreakRule stageBossBreak[5]; // bosses 1..4

void setBossStartValues(); // every boss record as a new game has it
void bossBookkeeping(int b);
void bossBreak(int b, const BossBreakRule &rule);
void bossExplosion(int b);
// The last frame of a break: the next phase opens, its pattern clock at 0 (and the glide restarted
// when asked); after the last phase the stage clock moves on and the boss is gone.
void openNextPhase(int b, int phases, bool restartGlide);

// The chain that ends stages 1-4: conversation, fly-in, introduction, gauge fill, fight, closing
// conversation, tally and the change to the next stage, on consecutive clock values from `base`.
// bossSequence({.base = 5098, .boss = BOSS_EIN, .openingScene = 1, .introScene = 2,
//               .closingScene = 3, .fight = einFight})
struct BossSequence {
    int base;
    int boss;
    int openingScene, introScene, closingScene;
    void (*fight)();
    int zeroPatternClockAtSetUp = 0; // 1: the set-up also puts the boss's pattern clock at 0
    int clockAfterChange = 0;        // the clock the change step leaves for the next stage's first frame
};
void bossSequence(const BossSequence &s);
