/*
 * Settles one frame's contacts on the play field. collide tests the witch against bullets, enemies
 * and lasers, lets her gather crystals, then runs her shots against enemies and after them against
 * bosses. The tests work directly on the shared pools: a spent bullet, crystal or shot is freed on
 * the spot, so later tests in the same frame already see it gone. Round hit areas are compared by
 * squared distance, which needs no square root. dropItems and spawnChargeEffect fill free item and
 * effect records.
 */
#include <cmath>
#include <initializer_list>

#include "assets/assets.h"
#include "core/angles.h"
#include "core/bosses.h"
#include "core/score.h"
#include "core/stage.h"
#include "core/visuals.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"

namespace {

// A hit while the sound is still playing does not start it again.
void hitSound() {
    if (!isSoundPlaying(se.death))
        playSound(se.death, PLAY_BACK);
}

// Radii sit in the bullet pool by kind: kind 7 reads EnemyBullet[7].kindRadius, whatever bullet
// occupies that record. A kind outside the pool gets 0 and hits only on an exact overlap.
int bulletRadius(int kind) {
    return kind >= 0 && kind < ENEMY_BULLET_COUNT ? EnemyBullet[kind].kindRadius : 0;
}

// Stops at the first bullet, in index order, that covers her hit centre, so one call spends at
// most one.
bool bulletTest() {
    if (Player.state != PLAYER_PLAYING)
        return false;
    const double px = Player.cx, py = Player.cy;
    for (int i = 0; i < enemyBulletEnd; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state != BULLET_LIVE && b.state != BULLET_APPEARING && b.state != BULLET_PERSISTENT)
            continue;
        const double dx = b.x - px, dy = b.y - py;
        const double r = bulletRadius(b.kind);
        if (dx * dx + dy * dy <= r * r) {
            // The assignment also lowers enemyBulletSearchFrom when this record lies below it. A
            // persistent bullet stays and can touch her again.
            if (b.state != BULLET_PERSISTENT)
                b.state = BULLET_FREE;
            hitSound();
            return true;
        }
    }
    return false;
}

bool contactTest() {
    // Gated on lives rather than state, so an enemy can still touch the freshly respawned witch.
    if (Player.lives <= 0)
        return false;
    const double px = Player.cx, py = Player.cy;
    for (const EnemyRecord &e : Enemy) {
        if (e.state != ENEMY_ALIVE)
            continue;
        const double dx = e.x + e.hitOffsetX - px, dy = e.y + e.hitOffsetY - py;
        // An enemy of radius 20 touches her at a distance of 21 or less.
        const double r = e.radius + 1;
        if (dx * dx + dy * dy <= r * r) {
            hitSound();
            return true;
        }
    }
    return false;
}

bool laserTest() {
    if (Player.state != PLAYER_PLAYING)
        return false;
    const double px = Player.cx, py = Player.cy;
    for (const LaserRecord &l : Laser) {
        // Counted from the end of the warning, the laser hurts on frames 26 to 89: with warnFrames
        // 60, that is frame 86 to 149.
        const int a = l.frame - l.warnFrames;
        if (l.state != LASER_LIVE || !(a > 25 && a < 90))
            continue;
        // The segment runs from (x, y) against the laser's angle: angle 0 and length 200 put its
        // far end 200 to the left.
        const double vx = -l.length * std::cos(l.angle), vy = -l.length * std::sin(l.angle);
        const double wx = px - l.x, wy = py - l.y;
        // dot / len2 tells how far along the segment she stands, 0 at its origin and 1 at its far
        // end. A laser of length 0 fails the test below, which keeps the later division from
        // dividing by zero.
        const double dot = wx * vx + wy * vy;
        const double len2 = vx * vx + vy * vy;
        if (!(dot >= 0 && dot < len2))
            continue;
        // Cross product over length is her distance from the line, which must be under 9. On a
        // segment 200 long a cross product of 1600 means 8 away: 64 is below 81, a hit.
        const double cross = wx * vy - wy * vx;
        if (cross * cross / len2 < 81.0) {
            hitSound();
            return true;
        }
    }
    return false;
}

void hurtPlayer() {
    if (!simInvulnerable)
        killPlayer();
}

void collectCrystals() {
    for (ItemRecord &it : Item) {
        if (!it.active)
            continue;
        const double dx = it.x - Player.cx, dy = it.y - Player.cy;
        // Crystals from dropItems have radius 5, so she catches them within 20 of her hit centre.
        const double r = it.radius + 15;
        if (dx * dx + dy * dy > r * r)
            continue;
        playSound(se.pickup, PLAY_BACK);
        it.active = 0;
        // Worth 1000 at y = 480, 1280 at y = 240 and 1560 at y = 0.
        if (it.kind == 3) {
            // Crystals caught high up are worth more.
            score = static_cast<int>(score + 1000 + 560 * (1 - it.y / 480));
            Player.mana += 1;
        } else if (it.kind == 1 || it.kind == 2) {
            score += 500;
            Player.mana += 4;
        }
    }
}

void beamAgainstEnemy(int shot, int e) {
    EnemyRecord &en = Enemy[e];
    const double hx = en.x + en.hitOffsetX, hy = en.y + en.hitOffsetY;
    const int h = en.radius / 2;
    en.hitFlash = 1;
    // The beam is a column 30 wide about her centre, reaching up from the top of her sprite. Half
    // the enemy's radius widens the match, in whole numbers: radius 15 adds 7 on each side.
    if (Player.cx - 15 < hx + h && hx - h < Player.cx + 15 && hy < Player.y) {
        // Two frames in three, following the shots the field has drawn.
        const int beat = shotDrawCount % 3;
        if (beat == 1 || beat == 2) {
            playSound(se.hit, PLAY_BACK);
            en.hp -= 5;
        }
    } else {
        en.hitFlash = 0;
    }
    if (en.hp <= 0) {
        en.state = ENEMY_KILLED;
        dropItems(e, shot);
    }
}

void shotAgainstEnemy(int shot, int e) {
    PlayerShotRecord &s = PlayerShot[shot];
    EnemyRecord &en = Enemy[e];
    const double dx = s.x - (en.x + en.hitOffsetX), dy = s.y - (en.y + en.hitOffsetY);
    const double r = s.radius + en.radius;
    // A shot freed by an earlier enemy of this scan goes on through the loop but hits nothing.
    if (s.active && dx * dx + dy * dy <= r * r) {
        // Hit points are whole, so the rest is cut toward zero: 3 less a damage of 2.5 leaves 0.5,
        // stored as 0, and the enemy dies.
        en.hp = static_cast<int>(en.hp - s.damage);
        playSound(se.hit, PLAY_BACK);
        en.hitFlash = 1;
        if (en.hp <= 0) {
            playSound(se.kill, PLAY_BACK);
            dropItems(e, shot);
            score += 1000;
            // Pattern clocks share the enemies' index, so clock e is the one to stop.
            PatternClock[e].running = 0;
            en.state = ENEMY_KILLED;
        }
        // A shot of kind 4 pierces and goes on to the next enemy in the list; the others are spent
        // by their first hit.
        if (s.kind != 4)
            s.active = 0;
    } else if (en.hitFlash == 1) {
        en.hitFlash = 0;
    }
}

void shotsAgainstEnemies() {
    // Nothing comes alive during the pass, so the living enemies are listed once, in index order,
    // instead of walking all thousand records for every shot; a kill is still seen by later shots.
    static int living[ENEMY_COUNT];
    int livingCount = 0;
    for (int e = 0; e < ENEMY_COUNT; e++)
        if (Enemy[e].state == ENEMY_ALIVE)
            living[livingCount++] = e;
    for (int i = 0; i < PLAYER_SHOT_COUNT && livingCount > 0; i++) {
        if (!PlayerShot[i].active)
            continue;
        const bool beam = PlayerShot[i].radius == BEAM_RADIUS;
        for (int n = 0; n < livingCount; n++) {
            const int e = living[n];
            // An enemy killed earlier in this pass is still in the list, so its state is checked
            // again for each shot.
            if (Enemy[e].state != ENEMY_ALIVE)
                continue;
            if (beam) {
                beamAgainstEnemy(i, e);
            } else {
                shotAgainstEnemy(i, e);
            }
        }
    }
}

// Hit points alone do not make a boss a target: it may have them while waiting or between phases.
bool anyBossOpen() {
    if (isBossRecord(stageNo) && Boss[stageNo].hp > 0 && Boss[stageNo].fightState == FIGHT_OPEN)
        return true;
    for (int k = 0; k < sideBosses.count; ++k) {
        const BossRecord &b = Boss[sideBosses.record[k]];
        if (b.hp > 0 && b.fightState == FIGHT_OPEN)
            return true;
    }
    return false;
}

void beamAgainstBoss(int b) {
    BossRecord &boss = Boss[b];
    const int h = boss.width / 2;
    // The column is 20 wide here, narrower than against enemies, and widened by half the boss's
    // width.
    if (Player.cx - 10 < boss.x + h && boss.x - h < Player.cx + 10 && Player.y > boss.y) {
        // Counts 0 and 1 hurt a boss, where enemies take 1 and 2; both lose 10 hit points for
        // every three counts.
        const int beat = shotDrawCount % 3;
        if (beat == 0 || beat == 1) {
            boss.hp -= 5;
            playSound(se.hit, PLAY_BACK);
        }
    }
}

void shotAgainstBoss(int shot) {
    PlayerShotRecord &s = PlayerShot[shot];
    // A live side boss takes the shot, found from the stage's boss record by its offset (only one is
    // ever alive at a time; of two, the later in the list).
    int l = 0;
    for (int k = 0; k < sideBosses.count; ++k)
        if (Boss[sideBosses.record[k]].hp > 0)
            l = sideBosses.offset[k];
    // With no side boss alive l is still 0 and the stage's own boss is the target. In stage 4, an
    // offset of 5 would select record 9.
    const int target = stageNo + l;
    if (!isBossRecord(target))
        return;
    BossRecord &boss = Boss[target];
    const double dx = s.x - boss.x, dy = s.y - boss.y;
    const double r = boss.width + s.radius;
    if (dx * dx + dy * dy <= r * r) {
        playSound(se.hit, PLAY_BACK);
        boss.hp -= s.damage;
        lastHitShot = shot;
        if (s.kind != 4)
            s.active = 0;
    }
}

void shotsAgainstBosses() {
    for (int i = 0; i < PLAYER_SHOT_COUNT; i++) {
        // Asked again for each shot: once one of them brings the last open boss to zero, the
        // remaining shots fly on unspent.
        if (!PlayerShot[i].active || !anyBossOpen())
            continue;
        if (PlayerShot[i].radius == BEAM_RADIUS) {
            // The stage's own boss stands aside while a shielding side boss (a stage-4 guardian)
            // has hit points, of either sign.
            bool shielded = false;
            for (int k = 0; k < sideBosses.count; ++k)
                shielded |= sideBosses.shields[k] && Boss[sideBosses.record[k]].hp != 0;
            if (isBossRecord(stageNo) && !shielded)
                beamAgainstBoss(stageNo);
            // Unlike an ordinary shot, which picks one target, the beam hurts each living side
            // boss in its column.
            for (int k = 0; k < sideBosses.count; ++k) {
                if (Boss[sideBosses.record[k]].hp > 0)
                    beamAgainstBoss(sideBosses.record[k]);
            }
        } else {
            shotAgainstBoss(i);
        }
    }
}
} // namespace

void collide() {
    // While magicTimer is not zero she cannot be hit, yet crystals and her shots are still handled
    // below.
    if (magicTimer == 0 && Player.state == PLAYER_PLAYING) {
        // All three run even after a hit; each looks at the witch as the previous one left her.
        if (bulletTest())
            hurtPlayer();
        if (contactTest())
            hurtPlayer();
        if (laserTest())
            hurtPlayer();
    }
    // Her state is read afresh, so a hit above that takes her out of play also costs her this
    // frame's crystals.
    if (Player.state == PLAYER_PLAYING)
        collectCrystals();
    shotsAgainstEnemies();
    shotsAgainstBosses();
}

void dropItems(int index, int shot) {
    int n = 0;
    double ox = 0, oy = 0;
    if (index >= 0 && index < BOSS_COUNT && Boss[index].hp != 0) {
        n = 150;
        ox = Boss[index].x;
        oy = Boss[index].y;
    } else if (index >= 0 && index < ENEMY_COUNT) {
        // Indexed by enemy type: a type 2 enemy drops 100, and a type outside 0 to 3 drops
        // nothing.
        static const int byType[4] = {15, 10, 100, 40};
        const EnemyRecord &en = Enemy[index];
        n = en.type >= 0 && en.type < 4 ? byType[en.type] : 0;
        ox = en.x + en.hitOffsetX;
        oy = en.y + en.hitOffsetY;
    }
    // A shot number outside the pool, such as -1, falls back to kind 3.
    const int kind = shot >= 0 && shot < PLAYER_SHOT_COUNT && PlayerShot[shot].dropKind == 1 ? 2 : 3;
    for (int k = 0; k < n; k++) {
        // With the pool full the rest of the shower is lost, and no random numbers are drawn for
        // it.
        const int i = findFreeItem();
        if (i == NO_INDEX)
            continue;
        ItemRecord &it = Item[i];
        it.x = ox;
        it.y = oy;
        // Drawn in a statement of its own to fix the order of the two draws; inside one sum the
        // compiler could choose it.
        const int tenth = randomUpTo(10);
        it.speed = randomUpTo(3) + 0.1 * tenth;
        it.active = 1;
        it.radius = 5;
        it.mode = 4;
        // A fan sixty degrees either side of straight up.
        it.angle = randomUpTo(10000) * PI_2_3 / 10000 - PI_3 - DOWN;
        it.kind = kind;
    }
}

void spawnChargeEffect(int boss) {
    if (!isBossRecord(boss))
        return;
    if (!isSoundPlaying(se.charge))
        playSound(se.charge, PLAY_BACK);
    const BossRecord &b = Boss[boss];
    for (int k = 0; k < 3; k++) {
        // Drawn before the search for a free record, so a full pool still uses up one random
        // number per particle.
        const int a = randomUpTo(180);
        const int i = findFreeEffect();
        if (i == NO_INDEX)
            continue;
        EffectRecord &e = Effect[i];
        // Each step is two degrees, so 0 to 180 covers the whole circle; a = 45 is a quarter turn
        // and lies to the boss's right.
        const double c = a * PI / 90;
        // x and y draw their reach separately, each 90 to 130, which scatters the particles
        // instead of setting them on one ring.
        e.x = b.x + std::sin(c) * (130 - randomUpTo(40));
        e.y = b.y + std::cos(c) * (130 - randomUpTo(40));
        e.kind = EFFECT_CHARGE;
        e.timer = 40;
        e.speed = 2.6;
        e.active = 1;
        // Points from the finished position back at the boss's centre, so x and y must be set
        // first.
        e.angle = std::atan2(b.y - e.y, b.x - e.x);
    }
}
