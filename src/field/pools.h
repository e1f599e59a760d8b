// Spawning into the pools, clearing them and advancing every record by a frame.
#pragma once

#include "core/pools.h"

int findFreePlayerShot();
int findFreeItem();
int findFreeEffect(); // never hands out record 6
int findFreeLaser();  // also zeroes the laser's x, y and state
int newEnemyBullet(); // sets mode and age to 0; the caller fills the rest and sets state last

// The sweep shared by clearPlayfield and the new-game reset: bullets, enemies, player shots,
// pattern clocks, items and effects (not lasers, bosses or the witch).
void clearPoolRecords();
void clearPlayfield(); // clearPoolRecords, between stages and at a boss's set-up
void advancePools();

void resetPools(); // every pool back to its program-start value (zero)
