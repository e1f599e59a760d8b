#include "field/pools.h"

#include <cstring>

PlayerShotRecord PlayerShot[PLAYER_SHOT_COUNT];
EnemyBulletRecord EnemyBullet[ENEMY_BULLET_COUNT];
EnemyRecord Enemy[ENEMY_COUNT];
PatternClockRecord PatternClock[PATTERN_CLOCK_COUNT];
BossRecord Boss[BOSS_COUNT];
ItemRecord Item[ITEM_COUNT];
EffectRecord Effect[EFFECT_COUNT];
LaserRecord Laser[LASER_COUNT];

void resetPools() {
    std::memset(PlayerShot, 0, sizeof PlayerShot);
    std::memset(EnemyBullet, 0, sizeof EnemyBullet);
    std::memset(Enemy, 0, sizeof Enemy);
    std::memset(PatternClock, 0, sizeof PatternClock);
    std::memset(Boss, 0, sizeof Boss);
    std::memset(Item, 0, sizeof Item);
    std::memset(Effect, 0, sizeof Effect);
    std::memset(Laser, 0, sizeof Laser);
}
