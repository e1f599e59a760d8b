/*
 * Gives the stages their common moves: placing enemies, firing bullets and lasers, aiming, moving
 * a boss and clearing the field for a phase. The two fire functions return the record they took,
 * or NO_INDEX when the pool is full. The boss moves advance one step per call and keep their
 * progress in the boss record.
 */
#include "field/helpers.h"
#include "core/angles.h"

#include <cmath>

#include "core/bosses.h"
#include "core/stage.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"

void spawnEnemy(const EnemySpawn &s) {
    if (s.index < 0 || s.index >= ENEMY_COUNT)
        return;
    // The caller chooses the record, so whatever enemy was in it is overwritten.
    EnemyRecord &e = Enemy[s.index];
    const int type = s.type;
    e.state = ENEMY_ALIVE;
    e.hp = s.hp;
    e.x = s.x;
    e.y = s.y;
    e.age = 0;
    e.type = type;
    e.angle = s.angle;
    e.speed = s.speed;
    // Size class: radius and the offset of the hit centre from the sprite corner. Other types keep
    // whatever the script wrote.
    static const struct {
        int radius;
        double ox, oy;
    } size[4] = {{20, 20, 20}, {10, 10, 10}, {15, 15, 15}, {30, 35, 40}};
    if (type >= 0 && type < 4) {
        e.radius = size[type].radius;
        e.hitOffsetX = size[type].ox;
        e.hitOffsetY = size[type].oy;
    }
}

int fireBullet(const Shot &s) {
    const int i = newEnemyBullet();
    if (i == NO_INDEX)
        return NO_INDEX;
    // Fields are set one by one because aimScratch and kindRadius in this record belong to an
    // enemy index and a bullet kind; assigning a whole record would wipe them.
    EnemyBulletRecord &b = EnemyBullet[i];
    b.x = s.x;
    b.y = s.y;
    b.angle = s.angle;
    b.speed = s.speed;
    b.kind = s.kind;
    b.colour = s.colour;
    b.additive = s.additive;
    b.minAge = s.minAge;
    b.mode = s.mode;
    // This assignment raises enemyBulletEnd where needed; bulletTest looks no further than that
    // bound.
    b.state = s.state;
    return i;
}

int fireLaser(const LaserShot &s) {
    const int i = findFreeLaser();
    if (i == NO_INDEX)
        return NO_INDEX;
    LaserRecord &l = Laser[i];
    l.x = s.x;
    l.y = s.y;
    l.length = s.length;
    l.angle = s.angle;
    l.turnRate = s.turnRate;
    l.warnFrames = s.warnFrames;
    l.endFrame = s.endFrame;
    l.frame = 0;
    l.style = s.style;
    l.state = LASER_LIVE;
    return i;
}

// Angle 0 points right and positive angles turn downward, as y grows down the screen.
double aimAtPlayer(double x, double y) { return std::atan2(Player.cy - y, Player.cx - x); }

// The caller sets the clock to 1 before the first call and stops after `frames` steps, since the
// curve turns back beyond them.
void moveBossDecelerated(double goalX, double goalY, int frames) {
    if (stageNo < 0 || stageNo >= BOSS_COUNT)
        return;
    BossRecord &b = Boss[stageNo];
    double *k = b.moveCoef; // p q u v for the corner, sx sy P Q U V for the centre
    // From 100 to 40 in 60 frames, k[0] is 1/30 and k[2] is 2: at t = 30 the boss has gone 60 - 15
    // = 45, at t = 60 120 - 60 = 60, arriving at zero speed. The centre ends 28 right of and 48
    // below the goal corner.
    if (b.clock == 1) {
        const double c = frames, c2 = c * c;
        b.moveAnchorX = b.drawX;
        b.moveAnchorY = b.drawY;
        k[0] = 2 * (b.drawX - goalX) / c2;
        k[1] = 2 * (b.drawY - goalY) / c2;
        k[2] = 2 * (b.drawX - goalX) / c;
        k[3] = 2 * (b.drawY - goalY) / c;
        k[4] = b.x;
        k[5] = b.y;
        k[6] = 2 * (k[4] - goalX - 28) / c2;
        k[7] = 2 * (k[5] - goalY - 48) / c2;
        k[8] = 2 * (k[4] - goalX - 28) / c;
        k[9] = 2 * (k[5] - goalY - 48) / c;
    }
    const double t = b.clock;
    b.drawX = b.moveAnchorX - (t * k[2] - t * t * k[0] / 2);
    b.drawY = b.moveAnchorY - (t * k[3] - t * t * k[1] / 2);
    b.x = k[4] - (t * k[8] - t * t * k[6] / 2);
    b.y = k[5] - (t * k[9] - t * t * k[7] / 2);
    b.clock += 1;
}

void moveBossEased(int boss, int span) {
    if (boss < 0 || boss >= BOSS_COUNT)
        return;
    BossRecord &b = Boss[boss];
    // Here the anchor is the goal, not the start. Each call covers a share of the distance left:
    // with span 60, about 71% at step 30 and all of it at step 60. The caller advances moveStep.
    const double s = std::sin(b.moveStep * (DOWN / span));
    b.drawX -= s * (b.drawX - b.moveAnchorX);
    b.drawY -= s * (b.drawY - b.moveAnchorY);
    int w = 0, h = 0;
    imageSize(b.frames[0], &w, &h);
    b.x = b.drawX + w / 2;
    b.y = b.drawY + h / 2;
}

void clearForPhase() {
    // Only the lower half of the laser pool is cleared; lasers in the upper half keep running.
    for (int i = 0; i < LASER_COUNT / 2; i++)
        Laser[i].state = LASER_FREE;
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == BULLET_LIVE || b.state == BULLET_PERSISTENT) {
            b.speed = 1.0; // the puff keeps drifting along its old angle
            b.kind = KIND_ERASED;
            b.colour = COLOUR_RED;
            b.state = BULLET_ERASING;
            // The loop below ages every record, erasing or not, so without this reset an old count
            // could free the puff at once.
            b.eraseAge = 0;
        }
    }
    for (EnemyBulletRecord &b : EnemyBullet) {
        b.eraseAge += 1;
        if (b.state == BULLET_ERASING && b.eraseAge >= 10)
            b.state = BULLET_FREE;
    }
}
