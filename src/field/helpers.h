// What stage scripts and attack patterns share: spawning enemies, firing bullets and lasers, aiming
// at the witch, moving bosses, and the clear between boss phases.
#pragma once

void spawnEnemy(int index, int hp, int type, int x, int y, double angle, int speed);

// Fires one enemy bullet (the caller plays the volley's sound). Every field a pattern fills is an
// argument; `state` (1 live, 3 appearing, 4 persistent) is written last. Returns the record's index,
// or NO_INDEX when the pool is full and the bullet was skipped.
int fireBullet(double x, double y, double angle, double speed, int kind, int colour, int state,
               int minAge = 4, int additive = 0, int mode = 0);

// Fires one laser; the beam extends from (x, y) away from `angle`. Returns the index or NO_INDEX.
int fireLaser(double x, double y, int length, double angle, double turnRate, int warnFrames, int endFrame,
              int style);

double aimAtPlayer(double x, double y);

// Glides the current stage's boss so that its sprite corner reaches (goalX, goalY) after `frames`
// calls, arriving at rest. Set Boss[stageNo].clock = 1 to start a glide.
void moveBossDecelerated(double goalX, double goalY, int frames);
// Eases Boss[boss] towards (moveAnchorX, moveAnchorY); it stands on the goal once moveStep = span.
void moveBossEased(int boss, int span);

// Every frame of a break between boss phases: lasers 0-49 stop, bullets turn into erase puffs.
void clearForPhase();
