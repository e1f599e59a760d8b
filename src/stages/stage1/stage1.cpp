// Stage 1: columns of small fairies, side-crossers, braking pairs, the sentinel, diving lines,
// braking fans, stragglers, and Ein at the end.
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/stage.h"

namespace {
constexpr double DOWN = 1.570796;
constexpr double DOWN_LEFT = 2.0943946666666666;
constexpr double DOWN_RIGHT = 1.0471973333333333;

double hitX(int k) { return Enemy[k].x + Enemy[k].hitOffsetX; }
double hitY(int k) { return Enemy[k].y + Enemy[k].hitOffsetY; }
bool alive(int k) { return Enemy[k].state == 1; }

// The small enemies' shots start one step old.
void fireAged(double x, double y, double angle, double speed, int kind, int colour) {
    const int i = fireBullet(x, y, angle, speed, kind, colour, 1);
    if (i != NO_INDEX)
        EnemyBullet[i].age = 1;
}

void brake(int first, int last, double by) {
    for (int k = first; k <= last; ++k) {
        Enemy[k].speed -= by;
        if (Enemy[k].speed < 0)
            Enemy[k].speed = 0;
    }
}

void diveDown(int first, int last) {
    for (int k = first; k <= last; ++k) {
        Enemy[k].speed += 0.05;
        Enemy[k].angle = DOWN;
    }
}

void columns(int c) {
    static const int columnTimes[10] = {360, 400, 440, 480, 520, 600, 640, 680, 720, 760};
    for (int i = 0; i < 10; ++i) {
        if (c != columnTimes[i])
            continue;
        const int x0 = i < 5 ? 50 : 270;
        spawnEnemy(1 + 2 * i, 20, 1, x0, -50, DOWN, 2);
        spawnEnemy(2 + 2 * i, 20, 1, x0 + 70, -50, DOWN, 2);
    }
    // Enemies 1, 2 and 11-13 only fly through.
    if (c > 360 && c < 700)
        for (int k = 3; k <= 10; ++k)
            if (Enemy[k].y > 180)
                aimedTriple(k);
    if (c > 600 && c < 900)
        for (int k = 14; k <= 20; ++k)
            if (Enemy[k].y > 180)
                aimedTriple(k);
}

void crossers(int c) {
    for (int i = 0; i < 4; ++i) {
        if (c == 900 + 30 * i)
            spawnEnemy(21 + i, 50, 0, 450, 110, -3.141592, 2);
        if (c == 1100 + 30 * i)
            spawnEnemy(27 + i, 50, 0, -30, 170, 6.283184, 2);
    }
    for (int i = 0; i < 4; ++i) {
        if (c > 939 + 30 * i)
            aimedRing(21 + i);
        if (c > 1139 + 30 * i)
            aimedRing(27 + i);
    }
}

void brakingPairs(int c) {
    if (c == 1400) {
        spawnEnemy(33, 50, 0, 170, -10, DOWN_LEFT, 2);
        spawnEnemy(34, 50, 0, 240, -10, DOWN_RIGHT, 2);
    }
    if (c == 1500) {
        spawnEnemy(35, 50, 0, 130, -20, DOWN_LEFT, 2);
        spawnEnemy(36, 50, 0, 280, -20, DOWN_RIGHT, 2);
    }
    if (c == 1600) {
        spawnEnemy(37, 50, 0, 90, -30, DOWN_LEFT, 2);
        spawnEnemy(38, 50, 0, 320, -30, DOWN_RIGHT, 2);
    }
    if (c == 1700) {
        spawnEnemy(39, 50, 0, 90, -30, DOWN_RIGHT, 2);
        spawnEnemy(40, 50, 0, 320, -30, DOWN_LEFT, 2);
    }
    if (c >= 1450) {
        aimedTriple(33);
        aimedTriple(34);
    }
    if (c >= 1550) {
        gapRing(35);
        gapRing(36);
    }
    if (c >= 1650) {
        aimedTriple(37);
        aimedTriple(38);
    }
    if (c >= 1700) {
        gapRing(39);
        gapRing(40);
    }
    if (c >= 1350 && c <= 1800)
        brake(33, 38, 0.06);
    if (c >= 1700 && c <= 2000)
        diveDown(33, 38);
    if (c == 1750) {
        for (int i = 0; i < 4; ++i) {
            spawnEnemy(149 + i, 20, 1, 40 * i, -30, DOWN, 5);
            spawnEnemy(157 + i, 20, 1, 320 + 40 * i, -30, DOWN, 5);
        }
    }
}

void sentinel(int c) {
    EnemyRecord &s = Enemy[41];
    if (c == 2000)
        spawnEnemy(41, 800, 0, 200, -10, DOWN, 4);
    if (c >= 2000 && c <= 2500)
        brake(41, 41, 0.08);
    if (c >= 2100 && c <= 2750 && s.hp > 0)
        sentinelVolley();
    if (c > 2749)
        s.speed -= 0.1; // it backs away through the top
    // Left alive through the top, it takes its bullets with it.
    if (c >= 2000 && c <= 2850 && s.state == 0)
        clearForPhase();
}

void lines(int c) {
    for (int k = 0; k <= 9; ++k) {
        if (c == 2850 + 20 * k)
            spawnEnemy(42 + k, 20, 1, 30 + 40 * k, -30, DOWN, 3);
        if (c == 3100 + 20 * k)
            spawnEnemy(52 + k, 20, 1, 390 - 40 * k, -30, DOWN, 3);
    }
    for (int k = 0; k <= 4; ++k) {
        if (c == 3340 + 20 * k)
            spawnEnemy(62 + k, 20, 1, 310, -20, DOWN_LEFT, 3);
        if (c == 3420 + 20 * k)
            spawnEnemy(67 + k, 20, 1, 110, -20, DOWN_RIGHT, 3);
        if (c == 3580 + 20 * k) {
            spawnEnemy(72 + k, 20, 1, 130, -20, DOWN, 3);
            spawnEnemy(77 + k, 20, 1, 310, -20, DOWN, 3);
        }
    }
}

void fans(int c) {
    struct FanPair {
        int x1, y, x2;
        double a1, a2;
    };
    static const FanPair pairs[8] = {
        {170, -10, 240, DOWN_LEFT, DOWN_RIGHT}, {130, -20, 280, DOWN_LEFT, DOWN_RIGHT},
        {90, -30, 320, DOWN_LEFT, DOWN_RIGHT},  {50, -40, 360, DOWN_LEFT, DOWN_RIGHT},
        {170, -10, 240, DOWN_RIGHT, DOWN_LEFT}, {130, -20, 280, DOWN_RIGHT, DOWN_LEFT},
        {90, -30, 320, DOWN_RIGHT, DOWN_LEFT},  {50, -40, 360, DOWN_RIGHT, DOWN_LEFT},
    };
    for (int m = 0; m < 8; ++m) {
        const FanPair &p = pairs[m];
        if (c == 3700 + 100 * m) {
            spawnEnemy(82 + 2 * m, 50, 0, p.x1, p.y, p.a1, 2);
            spawnEnemy(83 + 2 * m, 50, 0, p.x2, p.y, p.a2, 2);
        }
        if (c == 3750 + 100 * m) {
            aimedFan(82 + 2 * m);
            aimedFan(83 + 2 * m);
        }
    }
}

void stragglers(int c) {
    for (int m = 0; m < 4; ++m) {
        if (c != 4500 + 100 * m)
            continue;
        for (int j = 0; j < 4; ++j) {
            const double a = (randomUpTo(4) + 3) * 0.3141592;
            const int x = randomUpTo(400);
            spawnEnemy(98 + 4 * m + j, 10, 1, x, -40, a, 4);
        }
    }
}
} // namespace

void stage1Frame() {
    if (stageClockFrozen == 0)
        stageClock += 1;
    const int c = stageClock;

    if (c == 10)
        startStageMusic(2);
    columns(c);
    crossers(c);
    brakingPairs(c);
    sentinel(c);
    lines(c);
    fans(c);
    stragglers(c);
    if (c >= 3700 && c <= 4800)
        brake(82, 89, 0.03);
    if (c >= 4200 && c <= 4800)
        diveDown(82, 89);
    if (c >= 4800 && c <= 5000)
        diveDown(90, 95); // 96 and 97 fly on

    bossSequence({5098, 1, 1, 2, 3, einFight});
}

// ---------------------------------------------------------------- attack patterns

void aimedTriple(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (alive(k)) {
        pc.running = 1;
        if (pc.frame == 0) {
            const double aim = aimAtPlayer(hitX(k), hitY(k));
            for (int j = -1; j <= 1; ++j) {
                fireAged(hitX(k), hitY(k), aim + j * 0.5, 2, 2, 9);
                playShotSound();
            }
        }
    }
    // With the pool advance also counting, the clock never comes back to 0: one volley per enemy.
    pc.frame += 1;
}

void aimedRing(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (!alive(k))
        return;
    pc.running = 1;
    if (pc.frame % 25 == 0) {
        const double aim = aimAtPlayer(hitX(k), hitY(k));
        for (int j = 0; j <= 9; ++j) {
            fireAged(hitX(k), hitY(k), aim + j * 3.141592 / 5, 2, 4, 9);
            playShotSound();
        }
    }
    if (pc.frame > 50)
        pc.frame = 0;
}

void aimedFan(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (!alive(k))
        return;
    pc.running = 1;
    if (pc.frame % 25 == 0) {
        const double aim = aimAtPlayer(hitX(k), hitY(k));
        for (int j = -2; j <= 2; ++j) {
            fireAged(hitX(k), hitY(k), aim + j * 0.4, 2, 4, 9);
            playShotSound();
        }
    }
    if (pc.frame >= 40)
        pc.frame = 0;
}

void gapRing(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (!alive(k))
        return;
    pc.running = 1;
    if (pc.frame == 25) {
        playShotSound();
        const double aim = aimAtPlayer(hitX(k), hitY(k));
        // The aimed direction itself is left open.
        for (int i = 1; i <= 19; ++i)
            fireAged(hitX(k), hitY(k), aim + i * 0.3141592, 2, 4, 9);
    }
    if (pc.frame == 30) {
        playShotSound();
        const double aim = aimAtPlayer(hitX(k), hitY(k));
        for (int s = 1; s <= 9; ++s)
            for (int j = -1; j <= 1; ++j)
                fireAged(hitX(k), hitY(k), aim + j * 0.15, 2 + 0.1 * s, 8, 0);
    }
    if (pc.frame >= 300)
        pc.frame = 0;
}

void sentinelVolley() {
    const int k = 41;
    PatternClockRecord &pc = PatternClock[k];
    if (!alive(k))
        return;
    pc.running = 1;
    const int f = pc.frame;
    if (f % 50 == 0 && f != 100) {
        playShotSound();
        for (int i = 0; i <= 31; ++i)
            fireBullet(hitX(k), hitY(k), i * 0.1963495, 5, 4, 0, 1, 4, 0, (f - 1) / 50);
    }
    if (f >= 40 && f <= 50) {
        playShotSound();
        // Aims along record 1's saved aim, which stage 1 itself never sets.
        const double s = EnemyBullet[1].aimScratch;
        for (int i = 0; i < 4; ++i) {
            const double speed = randomUpTo(2) + 2;
            const double a = randomUpTo(10000) * 4.188789333333333 / 10000 - 2.0943946666666666 + s;
            fireBullet(hitX(k), hitY(k), a, speed, 11, 1, 1, 4, 0, 5);
        }
    }
    // Every live bullet of the pool, the other enemies' too.
    for (EnemyBulletRecord &b : EnemyBullet) {
        if (b.state != 1)
            continue;
        const int a = b.age;
        b.age += 1;
        if (b.speed > 0 && b.mode < 2)
            b.speed -= 0.1;
        if (a == 49)
            b.mode += 2;
        if (b.mode == 2 || b.mode == 3) {
            b.speed += 0.06;
            b.angle += b.mode == 2 ? 0.03 : -0.03;
        }
        if (a == 79)
            b.mode = 4;
    }
    if (pc.frame > 100)
        pc.frame = 0;
}
