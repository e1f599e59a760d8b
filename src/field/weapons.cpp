/*
 * Turns held buttons into player shots and magic, and supplies steps that the pool advance runs.
 * fireWeapons picks a volley by Player.weapon; the volleys set cooldowns or spend mana and fill
 * pool records through addShot, except the beam, which writes a fixed record. steerHomingShot is
 * called back for live kind 6 shots after they move. tryMagicAttack only starts magicTimer;
 * advanceMagic then passes it to cancelBullets frame by frame until it runs out.
 */
#include <cmath>
#include <initializer_list>

#include "assets/assets.h"
#include "assets/config.h"
#include "core/angles.h"
#include "core/bosses.h"
#include "core/bullet_kinds.h"
#include "core/input.h"
#include "core/stage.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"

namespace {
constexpr double STRAIGHT_UP = -DOWN; // shots fly up the screen
constexpr int BEAM_RECORD = 1;        // the beam is always player-shot record 1, renewed every frame

// The offsets are from the hit centre. With the pool full the shot is dropped silently, though the
// volley's mana and cooldown are still spent.
void addShot(double ox, double oy, double angle, double speed, int radius, double damage, int kind,
             uint8_t dropKind) {
    const int i = findFreePlayerShot();
    if (i == NO_INDEX)
        return;
    PlayerShotRecord &s = PlayerShot[i];
    s.x = Player.cx + ox;
    s.y = Player.cy + oy;
    s.angle = angle;
    s.speed = speed;
    s.radius = radius;
    s.damage = damage;
    s.kind = kind;
    s.dropKind = dropKind;
    s.active = 1;
}

void volleySound() { playSound(se.playerShot, PLAY_BACK); }

void weapon1Normal() {
    shotCooldown = 10;
    static const double fan[5] = {STRAIGHT_UP, -1.44513232, -1.31946864, -1.69645968, -1.82212336};
    for (double angle : fan)
        addShot(0, 0, angle, 15, 3, 3.0, 1, 1);
    static const double spread[5] = {0, 0.075, 0.15, 0.225, 0.3};
    // Each value makes a mirrored pair, one shot from either side: at 0 they fly parallel, at 0.3
    // they lean furthest outwards.
    for (double a : spread) {
        addShot(-30, 20, STRAIGHT_UP - a, 15, 2, 2.0, 0, 1);
        addShot(30, 20, STRAIGHT_UP + a, 15, 2, 2.0, 0, 1);
    }
    volleySound();
}

void weapon1Strong() {
    Player.mana -= 4;
    volleyCooldown = 5;
    static const double offsets[10][2] = {{0, 0},   {30, 0},   {-15, 10},  {15, 10},  {-30, 0},
                                          {0, -20}, {30, -20}, {-15, -10}, {15, -10}, {-30, -20}};
    for (const auto &o : offsets)
        addShot(o[0], o[1], STRAIGHT_UP, 20, 8, 1.2, 2, 0);
    volleySound();
}

void weapon2Normal() {
    volleyCooldown = 10;
    static const double xs[6] = {50, 30, 10, -50, -30, -10};
    for (double x : xs)
        addShot(x, -10, STRAIGHT_UP, 15, 4, 3.0, 3, 1);
    addShot(-15, -10, STRAIGHT_UP, 20, 10, 2.0, 9, 1);
    addShot(15, -10, STRAIGHT_UP, 20, 10, 2.0, 9, 1);
    volleySound();
}

// Sets no cooldown, so a held beam costs 2 mana a frame. Speed 0 keeps y as written here, while
// the pool advance moves a kind 4 shot's x to the witch's centre.
void weapon2Beam() {
    Player.mana -= 2;
    PlayerShotRecord &s = PlayerShot[BEAM_RECORD];
    s.x = Player.cx;
    s.y = Player.cy;
    s.angle = STRAIGHT_UP;
    s.speed = 0;
    s.radius = BEAM_RADIUS;
    s.kind = 4;
    s.dropKind = 0;
    s.active = 1;
    volleySound();
}

void weapon3Normal() {
    volleyCooldown = 8;
    static const double xs[4] = {-15, -5, 5, 15};
    for (double x : xs)
        addShot(x, -5, STRAIGHT_UP, 15, 2, 2.0, 7, 1);
    // Kind 6 marks the homing shots. These launch angles, about 20 and 26 degrees off the
    // vertical, hold until steerHomingShot finds a target.
    addShot(30, 0, -1.2217302222222224, 10, 5, 1.5, 6, 1);
    addShot(-30, 0, -1.9198617777777778, 10, 5, 1.5, 6, 1);
    addShot(10, 20, -1.121997142857143, 10, 5, 1.5, 6, 1);
    addShot(-10, 20, -2.0195948571428572, 10, 5, 1.5, 6, 1);
    volleySound();
}

void weapon3Strong() {
    Player.mana -= 2;
    volleyCooldown = 5;
    addShot(10, 0, STRAIGHT_UP, 15, 5, 2.0, 10, 0);
    addShot(-10, 0, STRAIGHT_UP, 15, 5, 2.0, 10, 0);
    // Leaning right bends the side shots right; leaning left takes the same step back, so both
    // keys together fly straight up again.
    double angle = STRAIGHT_UP;
    // Right alone gives about -1.309, left alone about -1.833. The flags are those readSteering
    // last stored.
    if (moveRight)
        angle = -1.3089966666666668;
    if (moveLeft)
        angle -= 0.26179933333333333;
    static const double offsets[4][2] = {{20, 10}, {-20, 10}, {30, 20}, {-30, 20}};
    for (const auto &o : offsets)
        addShot(o[0], o[1], angle, 15, 2, 1.0, 7, 0);
    volleySound();
}

} // namespace

void fireWeapons() {
    // Keyboard and joypad are tested as separate halves: Z with X up, or the pad's shot without its
    // strong button.
    const bool pad = padCount() >= 1;
    const bool shotOnly =
        (keyDown(KEY_Z) && !keyDown(KEY_X)) || (pad && padHeld(padShot) && !padHeld(padStrong));
    // Both flags can be true at once, for example Z on the keyboard with the pad's strong button.
    // For weapons 2 and 3 the normal volley is tested first and sets volleyCooldown, which blocks
    // the strong one in the same call.
    const bool strong = keyDown(KEY_X) || (pad && padHeld(padStrong));

    switch (Player.weapon) {
    case 1:
        if (shotOnly)
            weapon1Normal();
        if (strong && volleyCooldown == 0 && Player.mana > 3)
            weapon1Strong();
        break;
    case 2:
        if (shotOnly && volleyCooldown == 0)
            weapon2Normal();
        if (strong && volleyCooldown == 0 && Player.mana > 2)
            weapon2Beam();
        break;
    case 3:
        if (shotOnly && volleyCooldown == 0)
            weapon3Normal();
        if (strong && volleyCooldown == 0 && Player.mana > 2)
            weapon3Strong();
        break;
    default:
        break;
    }
}

void tryMagicAttack() {
    const bool requested = keyDown(KEY_C) || (padHeld(padMagic) && padCount() >= 1);
    // The test is on the held state: keeping C down casts again once the previous attack is over.
    if (requested && Player.mana > 1000.0 && Player.state == PLAYER_PLAYING && magicTimer == 0) {
        magicTimer = 100;
        // Stays 0 until advanceMagic finds the timer already at 0, one call after the last cancel.
        magicOver = 0;
        Player.mana -= 1000.0;
    }
}

void steerHomingShot(int shot) {
    if (shot < 0 || shot >= PLAYER_SHOT_COUNT)
        return;
    PlayerShotRecord &s = PlayerShot[shot];
    // The stage's own boss, then every side boss: however many the list holds.
    bool allHaveHp = true, anyAlive = false, anyFighting = false;
    for (int k = 0; k <= sideBosses.count; ++k) {
        const int b = k == 0 ? stageNo : sideBosses.record[k - 1];
        if (!isBossRecord(b)) {
            allHaveHp = false;
            continue;
        }
        if (Boss[b].hp == 0)
            allHaveHp = false;
        if (Boss[b].hp > 0)
            anyAlive = true;
        if (Boss[b].fightState == FIGHT_OPEN)
            anyFighting = true;
    }

    int candidate = NO_INDEX;
    // Enemies are searched unless every listed boss has a valid record and hp other than 0. One
    // beaten or invalid boss is enough to open the search.
    if (!allHaveHp) {
        int best = 0;
        for (int e = 0; e < ENEMY_COUNT; e++) {
            const EnemyRecord &en = Enemy[e];
            // Only enemies above the shot and less than 50 to either side qualify, judged by the
            // sprite corner. Distance is then measured to the hit point, and a tie keeps the lower
            // index.
            if (en.state != ENEMY_ALIVE || !(en.y < s.y) || !(en.x > s.x - 50 && en.x < s.x + 50))
                continue;
            const double dx = en.x + en.hitOffsetX - s.x;
            const double dy = en.y + en.hitOffsetY - s.y;
            const int d2 = static_cast<int>(dx * dx + dy * dy);
            if (candidate == NO_INDEX || d2 < best) {
                candidate = e;
                best = d2;
            }
        }
    }

    double tx, ty;
    // A living boss takes precedence: a candidate enemy merely permits steering, and the shot
    // still turns to the boss. Without a candidate, some boss must be in FIGHT_OPEN. The last
    // living side boss in the list wins over the stage's own.
    if (anyAlive && (candidate != NO_INDEX || anyFighting)) {
        int target = stageNo;
        for (int k = 0; k < sideBosses.count; ++k) {
            if (Boss[sideBosses.record[k]].hp > 0)
                target = sideBosses.record[k];
        }
        if (!isBossRecord(target))
            return;
        tx = Boss[target].x;
        ty = Boss[target].y;
    } else if (candidate != NO_INDEX) {
        tx = Enemy[candidate].x + Enemy[candidate].hitOffsetX;
        ty = Enemy[candidate].y + Enemy[candidate].hitOffsetY;
    } else {
        // With nothing to aim at, the shot keeps its present angle.
        return;
    }
    s.angle = std::atan2(ty - s.y, tx - s.x);
}

void cancelBullets(int t) {
    for (EnemyBulletRecord &b : EnemyBullet) {
        // Appearing bullets (state 3) are spared until the timer's last frame; persistent ones always.
        if (b.state == BULLET_LIVE) {
            b.kind = KIND_ERASED;
            b.colour = COLOUR_RED;
            b.state = BULLET_ERASING;
            b.eraseAge = 0;
        }
        b.eraseAge += 1;
        // A bullet caught at t = 100 counts 1 in that same pass and 10 at t = 91, where it is
        // freed. At t = 1 the rest go without finishing their puff, including appearing ones.
        if (b.state != BULLET_PERSISTENT && ((b.eraseAge >= 10 && b.state == BULLET_ERASING) || t <= 1))
            b.state = BULLET_FREE;
    }
}

void advanceMagic() {
    if (magicTimer > 0) {
        // Called before the decrement, so a timer of 100 passes 100 down to 1, and the final 1
        // triggers the full sweep.
        cancelBullets(magicTimer);
        magicTimer -= 1;
    } else {
        magicOver = 1;
    }
    if (Player.mana <= 0)
        Player.mana = 0;
    // killPlayer adds 1000 with no limit of its own: 3500 becomes 4500 and is brought back to 4000
    // here.
    if (Player.mana >= 4000)
        Player.mana = 4000;
}
