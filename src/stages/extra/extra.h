// The extra stage: the shrine above the clouds, and its two keepers, Jin and Azusa.
#pragma once

#include "core/bosses.h"
#include "core/pools.h"
#include "field/helpers.h"

constexpr int JIN_ENTRY = 16196;   // the stage clock her sequence begins at
constexpr int AZUSA_ENTRY = 16700; // the stage clock her sequence begins at

void extraStageFrame();

// ---------------------------------------------------------------- what the stage's patterns share

// Every pattern of this stage keeps its saved aim in one place, record 1's scratch, so a pattern that
// saves an aim changes the aim of every other one that reads it.
inline double &savedAim() { return EnemyBullet[1].aimScratch; }

// The shots of this stage leave with no minimum age, unlike the small enemies of the early stages.
// Fields as in Shot, in the same order.
struct ExtraShot {
    double x, y;
    double angle;
    double speed;
    int kind;
    int colour;
    int state = BULLET_LIVE;
    int minAge = 0;
    int additive = 0;
    int mode = 0;
};
inline int fireExtra(const ExtraShot &s) {
    return fireBullet({.x = s.x,
                       .y = s.y,
                       .angle = s.angle,
                       .speed = s.speed,
                       .kind = s.kind,
                       .colour = s.colour,
                       .state = s.state,
                       .minAge = s.minAge,
                       .additive = s.additive,
                       .mode = s.mode});
}

// Every phase pattern of Jin and Azusa opens the same way: the boss's pattern clock set running,
// the boss, and the frame the clock shows as the pattern starts.
//   auto [pc, b, f] = openPhase(BOSS_JIN);
struct PhaseOpening {
    PatternClockRecord &pc;
    BossRecord &b;
    int f;
};
inline PhaseOpening openPhase(int boss) {
    PatternClockRecord &pc = PatternClock[boss];
    pc.running = 1;
    return {pc, Boss[boss], pc.frame};
}

// ---------------------------------------------------------------- the enemies' patterns
// Each runs for one live enemy k, once per frame, and ages the bullets it steers.
void dripShot(int k);         // side rows: falling drips, each slower than the last
void recoilTriple(int k);     // top pairs: aimed heavy triples that shed backward sparks
void risingFan(int k);        // risers: aimed sevens every other frame
void orbitDrop(int k);        // orbiters: four points circling the enemy drop shots
void ambushLasers(int k);     // ambushers: a ring and two sweeping beams, once
void floorSpray(int k);       // bottom rows: swinging upward triples
void scatterSevens(int k);    // drifters: slow sevens around the shared saved aim
void mirrorFan();             // the heavy (enemy 85): a downward fan, part of which turns back up
void ringOfEighty(int k);     // columns: one slow aimed ring of eighty
void spinCross(int k);        // twins: a four-way cross turning one way...
void counterSpinCross(int k); // ...and the other
void aimedFive(int k);        // fan pairs: aimed fives
void loopShots(int k);        // the swarm: shots along its heading and aimed pairs
void loopShotsLate(int k);    // the swarm later: shots along its heading and slow appearing shots
void taperedTen(int k);       // lines: a short aimed line of six speeds

// ---------------------------------------------------------------- Jin (boss record 7)
void jinBreak(int b); // out through the top and back, shots still counting
void jinVortex();     // the last break's warp over a darkening field
void jinCrosses();
void jinStorm();
void jinThunder();
void jinCascade();
extern const BossDefinition jinBoss;
extern const SequenceStep jinSteps[SEQUENCE_STEPS]; // her closing (extra.cpp), by clock offset

// ---------------------------------------------------------------- Azusa (boss record 8)
void azusaBreak(int b); // a jump home on its second frame, the field swept at its end
void azusaHeal(int b);  // before each attack frame's pattern
void azusaGoHome();     // where each break puts her
void azusaBlink();
void azusaLotus();
void azusaSnare();
void azusaFinale();
extern const BossDefinition azusaBoss;
extern const SequenceStep azusaSteps[SEQUENCE_STEPS]; // her closing (extra.cpp), by clock offset
