// Stage 2 and its boss, Rose.
#pragma once

#include "core/bosses.h"

constexpr int STAGE2_TRACK = 4;  // the music the stage plays to
constexpr int ROSE_ENTRY = 4998; // the stage clock her sequence begins at

void stage2Frame();

// The enemies' patterns, each for enemy index n.
void jitterFan(int n);     // the first wave: jittered aimed triples, all fifteen in step
void aimedDouble(int n);   // the crossing lines: two shots along one aim
void risingPair(int n);    // braking wave B: pairs that speed up volley by volley
void seedTrail(int n);     // the swaying column: resting seeds that wake and fly off
void randomScatter(int n); // the large enemy: four shots in random directions

void roseRings();
void roseOrbit();
void roseBloom();

extern const BossDefinition roseBoss;
