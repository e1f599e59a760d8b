// Stage 4: heavy fairies only, two mid-bosses halfway through, and Shu.
#pragma once

#include "core/bosses.h"

extern int waveNo; // the wave of the five-wave section now running, 0..4

constexpr int STAGE4_TRACK = 8;
constexpr int FIRST_MID_BOSS_ENTRY = 2800;  // the stage clock its set-up runs at
constexpr int SECOND_MID_BOSS_ENTRY = 2870; // the stage clock its set-up runs at
constexpr int SHU_ENTRY = 3798;             // the stage clock her sequence begins at

void stage4Frame();

// The heavy fairies' patterns, each for enemy n (the fork belongs to enemy 8 alone). Every one fires
// from a point above the fairy's hit centre, to its left, or to its right when its flag is set.
void ringStack(int n);
void randomSpray(int n);
void wideningFork();
void risingRings(int n);
void risingRingsOffset(int n);

// The mid-bosses, records 10 and 11: their patterns and the short break both share.
void midBossBreak(int b);
void fanSpiral();
void laserStar();
extern const BossDefinition firstMidBoss, secondMidBoss;

// Shu, record 4: her four phases.
void shuCrossfire();
void shuCurtain();
void shuSwords();
void shuLightOrb();
extern const BossDefinition shuBoss;
