/*
 * Gives the pools their storage; it starts zeroed, so every bullet is free and both bullet bounds
 * are 0.
 */
#include "core/pools.h"

PlayerShotRecord PlayerShot[PLAYER_SHOT_COUNT];
EnemyBulletRecord EnemyBullet[ENEMY_BULLET_COUNT];
int enemyBulletSearchFrom = 0;
int enemyBulletEnd = 0;
EnemyRecord Enemy[ENEMY_COUNT];
PatternClockRecord PatternClock[PATTERN_CLOCK_COUNT];
BossRecord Boss[BOSS_COUNT];
ItemRecord Item[ITEM_COUNT];
EffectRecord Effect[EFFECT_COUNT];
LaserRecord Laser[LASER_COUNT];
