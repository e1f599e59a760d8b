// Stage 4: heavy fairies only, two mid-bosses halfway through, and Shu.
#pragma once

extern int waveNo; // the wave of the five-wave section now running, 0..4

void stage4Frame();

// The heavy fairies' patterns, each for enemy n (the fork belongs to enemy 8 alone). Every one fires
// from a point above the fairy's hit centre, to its left, or to its right when its flag is set.
void ringStack(int n);
void randomSpray(int n);
void wideningFork();
void risingRings(int n);
void risingRingsOffset(int n);

// The mid-bosses, records 10 and 11: one frame of each fight, and their patterns.
void firstMidBossFight();
void secondMidBossFight();
void fanSpiral();
void laserStar();

// Shu, record 4: one frame of the fight and her four phases.
void shuFight();
void shuCrossfire();
void shuCurtain();
void shuSwords();
void shuLightOrb();
