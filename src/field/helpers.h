// What stage scripts and attack patterns share: spawning enemies, firing bullets and lasers, aiming
// at the witch, moving bosses, and the clear between boss phases.
#pragma once

#include "core/bullet_kinds.h"
#include "core/pools.h"

// Every call names its fields: spawnEnemy({.index = 41, .hp = 800, .type = 0, .x = 200, .y = -10,
// .angle = DOWN, .speed = 4}). Designators must follow the order written here.
struct EnemySpawn {
    int index;
    int hp;
    int type; // size class 0..3 (radius and hit offset); other types keep what the script wrote
    int x, y; // sprite corner
    double angle;
    int speed;
};
void spawnEnemy(const EnemySpawn &e);

// One enemy bullet (the caller plays the volley's sound). `state` is written last, so the pool's
// bounds see a complete record.
struct Shot {
    double x, y;
    double angle;
    double speed;
    int kind;   // BulletKind
    int colour; // BulletColour (a lance: its frame, 0..5)
    int state = BULLET_LIVE;
    int minAge = 4;
    int additive = 0;
    int mode = 0;
};
// Returns the record's index, or NO_INDEX when the pool is full and the bullet was skipped.
int fireBullet(const Shot &s);

// One laser; the beam extends from (x, y) away from `angle`.
struct LaserShot {
    double x, y;
    int length;
    double angle;
    double turnRate;
    int warnFrames;
    int endFrame;
    int style;
};
// Returns the index or NO_INDEX.
int fireLaser(const LaserShot &l);

double aimAtPlayer(double x, double y);

// Glides the current stage's boss so that its sprite corner reaches (goalX, goalY) after `frames`
// calls, arriving at rest. Set Boss[stageNo].clock = 1 to start a glide.
void moveBossDecelerated(double goalX, double goalY, int frames);
// Eases Boss[boss] towards (moveAnchorX, moveAnchorY); it stands on the goal once moveStep = span.
void moveBossEased(int boss, int span);

// Every frame of a break between boss phases: lasers 0-49 stop, bullets turn into erase puffs.
void clearForPhase();
