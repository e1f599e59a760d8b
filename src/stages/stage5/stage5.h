// Stage 5: the mountain top under the stars, and Azel. The last stage of a game: its clock runs at
// two steps a frame, and beating Azel ends the game and opens the ending.
#pragma once

#include "core/bosses.h"

constexpr int STAGE5_TRACK = 10; // the music the stage plays to
constexpr int AZEL_ENTRY = 5446; // the stage clock her sequence begins at

void stage5Frame();

// The enemies' patterns, each for enemy k.
void scatterTriple(int k); // jittered aimed triples (first fan)
void wildShot(int k);      // single shots up to 60 degrees off the witch (second fan)
void downwardFan(int k);   // a fixed downward fan of three (third fan)
void spiralStream(int k);  // a turning stream whose bullets brake, then fly on (escorts)
void burstRing(int k);     // a downward half ring that slows to 2 (escorts)
void sentryLaser(int k);   // a beam straight down, then beams at the witch (sentries)
void holdFan(int k);       // aimed fans that stand still, then fly (crossers)

// Azel, boss record 5: six phases.
void azelRebound(); // phase 1
void azelRain();    // phase 2
void azelOrbit();   // phase 3
void azelBurst();   // phase 4
void azelTurn();    // phase 5
void azelFinale();  // phase 6
extern const BossDefinition azelBoss;
// Her closing (stage5.cpp): its steps by clock offset, and the clear's first frame, the bonus.
extern const SequenceStep azelSteps[SEQUENCE_STEPS];
void azelClearBonus();
