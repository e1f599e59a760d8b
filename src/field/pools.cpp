#include "field/pools.h"
#include "core/angles.h"
#include "core/visuals.h"

#include "field/player.h"
#include "platform/kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {
// Every bullet record moves every frame, free ones too, and most keep their angle for their whole
// flight: remembering the last angle's cosine and sine per record spares the pool walk most of its
// trigonometry while giving bit-for-bit the same steps.
struct Direction {
    double angle = std::numeric_limits<double>::quiet_NaN(); // NaN never matches: first use computes
    double cos = 0, sin = 0;
};
Direction bulletDirection[ENEMY_BULLET_COUNT];
} // namespace

void resetPools() {
    std::memset(PlayerShot, 0, sizeof PlayerShot);
    std::memset(static_cast<void *>(EnemyBullet), 0, sizeof EnemyBullet);
    enemyBulletSearchFrom = 0;
    enemyBulletEnd = 0;
    std::memset(Enemy, 0, sizeof Enemy);
    std::memset(PatternClock, 0, sizeof PatternClock);
    std::memset(Boss, 0, sizeof Boss);
    std::memset(Item, 0, sizeof Item);
    std::memset(Effect, 0, sizeof Effect);
    std::memset(Laser, 0, sizeof Laser);
    // Written here, at start-up, so that play never pays for the first touch of its pages.
    std::fill(std::begin(bulletDirection), std::end(bulletDirection), Direction{});
}

// ---------------------------------------------------------------- free-slot searches

int findFreePlayerShot() {
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i)
        if (PlayerShot[i].active == 0)
            return i;
    return NO_INDEX;
}

int findFreeItem() {
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (Item[i].active == 0)
            return i;
    return NO_INDEX;
}

int findFreeEffect() {
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        if (i == 6)
            continue; // the death marker's own record
        if (Effect[i].active == 0)
            return i;
    }
    return NO_INDEX;
}

int findFreeLaser() {
    for (int i = 0; i < LASER_COUNT; ++i) {
        if (Laser[i].state == LASER_FREE) {
            Laser[i].x = 0.0;
            Laser[i].y = 0.0;
            Laser[i].state = LASER_FREE;
            return i;
        }
    }
    return NO_INDEX;
}

int newEnemyBullet() {
    for (int i = enemyBulletSearchFrom; i < ENEMY_BULLET_COUNT; ++i) {
        if (EnemyBullet[i].state == BULLET_FREE) {
            enemyBulletSearchFrom = i; // the caller may still leave it free: it is found again
            EnemyBullet[i].mode = 0;
            EnemyBullet[i].age = 0;
            return i;
        }
    }
    enemyBulletSearchFrom = ENEMY_BULLET_COUNT;
    return NO_INDEX;
}

// ---------------------------------------------------------------- clearing

void clearPoolRecords() {
    for (EnemyBulletRecord &b : EnemyBullet) {
        b.mode = 0;
        b.state = BULLET_FREE;
        b.age = 0;
    }
    for (EnemyRecord &e : Enemy) {
        e.x = 0.0;
        e.y = 0.0;
        e.state = ENEMY_NONE;
        e.age = 0;
        e.hitFlash = 0;
    }
    for (PlayerShotRecord &s : PlayerShot)
        s.active = 0;
    for (PatternClockRecord &c : PatternClock) {
        c.running = 0;
        c.frame = 0;
        c.aux = 0;
    }
    for (ItemRecord &it : Item)
        it.active = 0;
    for (EffectRecord &ef : Effect) {
        ef.active = 0;
        ef.timer = 0;
        ef.kind = 0;
    }
}

// Between stages: lasers, bosses and the witch carry over; everything else is swept.
void clearPlayfield() { clearPoolRecords(); }

// ---------------------------------------------------------------- the per-frame advance

namespace {
// Without short cuts: the pool walks meet free records flying every way, and four comparisons
// cost less than the branches they would mispredict.
bool outside(double x, double y, double left, double right, double top, double bottom) {
    return (x < left) | (x > right) | (y < top) | (y > bottom);
}

void advancePatternClocks() {
    for (PatternClockRecord &c : PatternClock)
        if (c.running == 1)
            c.frame += 1;
    // A dead enemy's clock stops, and is rewound once the enemy had lived, so the next enemy
    // spawned at that index starts its pattern from frame 0.
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        if (Enemy[i].state != ENEMY_NONE)
            continue;
        PatternClock[i].running = 0;
        if (Enemy[i].age > 0)
            PatternClock[i].frame = 0;
    }
}

void advanceEnemyBullets() {
    int end = 0;
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_APPEARING) {
            b.age += 1;
            if (b.age >= 5)
                b.state = BULLET_LIVE;
        }
        Direction &d = bulletDirection[i];
        if (!(d.angle == b.angle)) {
            d.angle = b.angle;
            d.cos = std::cos(b.angle);
            d.sin = std::sin(b.angle);
        }
        b.x += d.cos * b.speed;
        b.y += d.sin * b.speed;
        // Live bullets are aged by the patterns that steer them; a bullet nobody ages may fly on
        // off the screen until a cancel or a clear frees it.
        if (outside(b.x, b.y, -50.0, 500.0, -50.0, 510.0) && b.minAge < b.age) {
            b.state = BULLET_FREE;
            b.age = 0;
        }
        if (b.state != BULLET_FREE)
            end = i + 1;
    }
    enemyBulletEnd = end;
}

void advancePlayerShots() {
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        PlayerShotRecord &s = PlayerShot[i];
        if (s.kind != 4) {
            s.x += std::cos(s.angle) * s.speed;
            s.y += std::sin(s.angle) * s.speed;
            if (outside(s.x, s.y, -50.0, 500.0, -50.0, 510.0))
                s.active = 0;
            // A free record's angle is rewritten when it is handed out again, so only live
            // homing shots need the (costly) target search.
            if (s.kind == 6 && s.active)
                steerHomingShot(i);
        } else {
            s.x = Player.cx;
            s.y += std::sin(s.angle) * s.speed;
            if (outside(s.x, s.y, -50.0, 475.0, -50.0, 485.0))
                s.active = 0;
        }
    }
}

void advanceItems() {
    for (ItemRecord &it : Item) {
        if (it.active) {
            it.x += std::cos(it.angle) * it.speed;
            it.y += std::sin(it.angle) * it.speed;
        }
        if (it.mode == 4) {
            it.speed -= 0.1;
            if (it.speed <= 0)
                it.angle = -DOWN;
            // The pull test looks at the sprite's corner while the aim is the hit centre; with a
            // negative speed the crystal moves against its angle, towards the witch.
            if (Player.state == PLAYER_PLAYING && it.x > Player.x - 50 && it.x < Player.x + 50 &&
                it.y > Player.y - 50 && it.y < Player.y + 50) {
                it.speed -= 1;
                it.angle = std::atan2(it.y - Player.cy, it.x - Player.cx);
            }
        }
        if (outside(it.x, it.y, -30.0, 455.0, -100.0, 485.0))
            it.active = 0;
    }
}

void advanceEffects() {
    for (EffectRecord &ef : Effect) {
        if (!ef.active)
            continue;
        if (ef.kind == EFFECT_STREAK) {
            ef.y -= ef.speed;
            ef.timer -= 1;
            if (ef.timer <= 0 || ef.y < -60)
                ef.active = 0;
        } else if (ef.kind == EFFECT_CHARGE) {
            ef.timer -= 1;
            ef.x += std::cos(ef.angle) * ef.speed;
            ef.y += std::sin(ef.angle) * ef.speed;
            // Charge particles show over the finished field picture, shrinking as they go.
            addOverlay({.kind = OVERLAY_CHARGE_PARTICLE, .t = ef.timer, .x = ef.x, .y = ef.y});
            if (ef.timer <= 0)
                ef.active = 0;
        }
    }
}

void advanceEnemies() {
    for (EnemyRecord &e : Enemy) {
        if (e.state != ENEMY_ALIVE)
            continue;
        e.x += std::cos(e.angle) * e.speed;
        e.y += std::sin(e.angle) * e.speed;
        if (outside(e.x, e.y, -50.0, 480.0, -50.0, 490.0))
            e.state = ENEMY_NONE; // gone: no drop, no score
    }
}
} // namespace

void advancePools() {
    advancePatternClocks();
    advanceEnemyBullets();
    advancePlayerShots();
    advanceItems();
    advanceEffects();
    advanceEnemies();
    advanceMagic();
}
