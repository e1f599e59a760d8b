// Ein, the boss of stage 1: rings that stop and turn on the witch, then circling emitters.
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "stages/stage.h"

void einFight() {
    BossRecord &ein = Boss[1];
    const int p = bossPhase;
    if (p <= 2 && ein.hp > ein.phaseHp[p]) {
        if (p == 1)
            einRings();
        if (p == 2)
            einEmitters();
        bossBookkeeping(1);
        return;
    }
    bossBreak(1, stageBossBreak[1]);
}

void einRings() {
    PatternClockRecord &pc = PatternClock[1];
    const BossRecord &ein = Boss[1];
    pc.running = 1;
    const int f = pc.frame;

    if (f % 10 == 0 && ((f >= 0 && f <= 40) || (f >= 80 && f <= 120))) {
        static const int ringColour[4] = {0, 0, 3, 5};
        for (int i = 1; i <= 3; ++i) {
            for (int j = 0; j <= 15; ++j) {
                const double a =
                    f <= 40 ? f * 0.1 + j * 0.41887893333333337 : j * 0.41887893333333337 - f * 0.1;
                fireBullet(ein.x, ein.y, a, 3, 2, ringColour[i], 1, 0, 1, i);
                playShotSound();
            }
        }
    }
    if (f >= 181 && f <= 219)
        spawnChargeEffect(1);
    if (f == 220) {
        const double aim = aimAtPlayer(ein.x, ein.y);
        for (int i = 0; i <= 100; ++i) {
            if (i % 33 <= 5)
                continue;
            const int colour = i < 33 ? 0 : (i < 66 ? 3 : 5);
            fireBullet(ein.x, ein.y, aim + i * 0.06283184, 1, 4, colour, 1, 0, 0, 8);
            playShotSound();
        }
    }

    // Every record, free ones too: anything still in mode 0 is braked like the rings.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == 1)
            b.age += 1;
        if (b.mode <= 3 && b.speed >= 0) {
            b.speed -= 0.05;
            if (b.speed <= 0)
                b.mode += 3;
        }
        if (b.mode == 4) {
            b.angle = aimAtPlayer(b.x, b.y);
            b.mode = 7;
        }
        if (b.mode == 5) {
            b.angle = aimAtPlayer(b.x, b.y) + 2.0943946666666666;
            b.mode = 7;
        }
        if (b.mode == 6) {
            b.angle = aimAtPlayer(b.x, b.y) + 4.188789333333333;
            b.mode = 7;
        }
        if (b.mode == 7)
            b.speed += 0.05;
        if (b.mode == 8)
            b.angle -= 0.001;
    }

    if (pc.frame >= 300) {
        pc.aux += 1;
        pc.frame = -1; // the pool advance brings it to 0 for the next cycle
    }
}

void einEmitters() {
    PatternClockRecord &pc = PatternClock[1];
    const BossRecord &ein = Boss[1];
    pc.running = 1;
    const int f = pc.frame;

    if (f == 0) {
        for (int i = 0; i <= 5; ++i) {
            fireBullet(ein.x, ein.y, i * 1.0471973333333333, 3, 6, 3, 4, 9999, 1, 0);
            playShotSound();
        }
    }
    if (f % 120 == 0) {
        for (int i = 0; i <= 9; ++i) {
            fireBullet(ein.x, ein.y, i * 0.6283184, 3, 5, 3, 4, 0, 1, 1);
            playShotSound();
        }
    }

    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == 1)
            b.age += 1;
        if (b.mode == 0)
            b.angle -= 0.03; // speed 3 turning 0.03 a frame: a circle of radius 100
        if (f % 5 == 0 && b.mode == 0) {
            const double x = b.x, y = b.y, a = f * 0.5235986666666667 / 5 + b.angle;
            fireBullet(x, y, a, 1, 11, 3, 1, 5, 0, 1);
            playShotSound();
        }
    }
}
