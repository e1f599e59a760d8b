// The play field's fixed pools. Every moving thing lives in one of these arrays for the whole run;
// spawning takes the lowest free record, dying clears the record's state field.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int PLAYER_SHOT_COUNT = 1000;
constexpr int ENEMY_BULLET_COUNT = 20000;
constexpr int ENEMY_COUNT = 1000;
constexpr int PATTERN_CLOCK_COUNT = 1000;
constexpr int BOSS_COUNT = 15;
constexpr int ITEM_COUNT = 5000;
constexpr int EFFECT_COUNT = 1000;
constexpr int LASER_COUNT = 100;
constexpr int BOSS_MAX_PHASES = 6; // the most phases one fight may have
constexpr int BOSS_PHASES = 8;     // a record's per-phase arrays, indexed from 1 (room kept: saved layout)
static_assert(BOSS_MAX_PHASES < BOSS_PHASES, "phase 1..BOSS_MAX_PHASES must index a record's arrays");
constexpr int NO_INDEX = -1;          // what a free-slot search returns when its pool is full
constexpr int BULLET_KIND_COUNT = 35; // bullet kinds are 1..35

enum BulletState : int {
    BULLET_FREE = 0,
    BULLET_LIVE = 1,
    BULLET_ERASING = 2,    // turning into an erase puff
    BULLET_APPEARING = 3,  // growing in
    BULLET_PERSISTENT = 4, // live, and survives hitting the witch
};
enum EnemyState : int {
    ENEMY_NONE = 0,
    ENEMY_ALIVE = 1,
    ENEMY_KILLED = 2
}; // killed: no longer moved, drawn or hit
enum FightState : int {
    FIGHT_BREAK = 0,   // between phases
    FIGHT_OPEN = 1,    // can be hit
    FIGHT_WAITING = 2, // before the fight
};

// The beam is the shot with this radius: the hit test and the drawing tell it apart by it.
constexpr int BEAM_RADIUS = 99;

struct PlayerShotRecord {
    double x, y;
    double angle;
    double speed;
    int active;
    double damage;
    int radius; // BEAM_RADIUS marks the beam
    int kind;   // 4 pierces and follows the player's x, 6 homes, others fly straight
    uint8_t dropKind;
};

// A bullet's state reads and writes as a plain int, and every write keeps two bounds of the pool
// exact:
//  - setting it to 0 (free) lowers the search start, so finding the lowest free record never walks
//    past the live ones below it (with the pool full, a volley of a hundred shots would otherwise
//    walk all 20000 records for each shot);
//  - setting it to anything else raises the end of the records in use, so the walks that look at
//    bullets in play (drawing, the hit test) stop where the free tail of the pool begins. The pool
//    advance, which visits every record, brings the end back down.
extern int enemyBulletSearchFrom; // every record below this index is in use
extern int enemyBulletEnd;        // every record from this index on is free
struct EnemyBulletState {
    int value;
    operator int() const { return value; }
    EnemyBulletState &operator=(int v);
    EnemyBulletState &operator=(const EnemyBulletState &other) { return *this = other.value; }
};

struct EnemyBulletRecord {
    double x, y;
    double angle;
    double aimScratch; // record k: saved aim of enemy index k
    double speed;
    int mode;
    int colour;
    int kind;
    EnemyBulletState state; // BulletState
    int age;
    int eraseAge;
    int additive;
    int minAge;
    int kindRadius; // record k: hit radius of bullet kind k
};

struct EnemyRecord {
    double x, y; // top-left of the sprite
    double hitOffsetX, hitOffsetY;
    double angle;
    double speed;
    int radius;
    uint8_t hitFlash;
    int hp;
    uint8_t scriptFlag;
    int state; // EnemyState
    int age;
    int type;
};

struct PatternClockRecord {
    int running;
    int frame;
    int aux;
};

struct BossRecord {
    double x, y; // centre
    double moveAnchorX, moveAnchorY;
    double drawX, drawY; // sprite corner
    int frames[4];
    int moveStep;
    double moveCoef[10];
    int clock;
    int width;
    int phaseTime[BOSS_PHASES];
    int bonusShown;
    int phaseBonus[BOSS_PHASES];
    double hp;
    double maxHp;
    int phaseHp[BOSS_PHASES];
    int fightState; // FightState
};

struct ItemRecord {
    double x, y;
    double angle;
    double speed;
    int active;
    int radius;
    int mode; // 4 falls and is drawn to the player
    int kind;
    int kindImage; // record k: picture of item kind k
};

enum EffectKind : int { EFFECT_CHARGE = -1, EFFECT_STREAK = 5 }; // a charge particle, a rising streak
struct EffectRecord {
    double x, y;
    double angle;
    double speed;
    int active;
    int timer;
    int kind;      // EffectKind
    int kindImage; // record k: picture of effect k
};

enum LaserState : int { LASER_FREE = 0, LASER_LIVE = 1 };
struct LaserRecord {
    double x, y;
    int length;
    double angle;
    double turnRate;
    int state; // LaserState
    int warnFrames;
    int endFrame;
    int frame;
    int style;
};

extern PlayerShotRecord PlayerShot[PLAYER_SHOT_COUNT];
extern EnemyBulletRecord EnemyBullet[ENEMY_BULLET_COUNT];
extern EnemyRecord Enemy[ENEMY_COUNT];
extern PatternClockRecord PatternClock[PATTERN_CLOCK_COUNT];
extern BossRecord Boss[BOSS_COUNT];
extern ItemRecord Item[ITEM_COUNT];
extern EffectRecord Effect[EFFECT_COUNT];
extern LaserRecord Laser[LASER_COUNT];

inline EnemyBulletState &EnemyBulletState::operator=(int v) {
    value = v;
    // Which record this is, by address (a copy outside the pool falls out of range).
    const auto offset = reinterpret_cast<uintptr_t>(this) - offsetof(EnemyBulletRecord, state) -
                        reinterpret_cast<uintptr_t>(EnemyBullet);
    const uintptr_t index = offset / sizeof(EnemyBulletRecord);
    if (index < static_cast<uintptr_t>(ENEMY_BULLET_COUNT)) {
        if (v == 0 && index < static_cast<uintptr_t>(enemyBulletSearchFrom))
            enemyBulletSearchFrom = static_cast<int>(index);
        if (v != 0 && index >= static_cast<uintptr_t>(enemyBulletEnd))
            enemyBulletEnd = static_cast<int>(index) + 1;
    }
    return *this;
}
