/*
 * Steers ranges of enemies and fires the small enemies' volleys, for a stage script that calls a
 * pattern on each frame it may fire. A pattern gets its enemy's clock from startPattern and fires
 * on set clock values; three of the four then wind the clock back. Shots leave through fireAged,
 * directly or by way of aimedVolley, and each volley takes a new aim.
 */
#include "stages/patterns.h"

void fireAged(const Shot &s) {
    const int i = fireBullet(s);
    // With no index there is no bullet to age, and NO_INDEX must not reach the array.
    if (i != NO_INDEX)
        EnemyBullet[i].age = 1;
}

void ageLiveBullets() {
    // Records from enemyBulletEnd on are all free: nothing to age there.
    for (int i = 0; i < enemyBulletEnd; ++i)
        if (EnemyBullet[i].state == BULLET_LIVE)
            EnemyBullet[i].age += 1;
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

void aimedTriple(int k) {
    PatternClockRecord &pc = PatternClock[k];
    if (startPattern(k) && pc.frame == 0)
        aimedVolley(k, -1, 1, 2, KIND_ROUND, COLOUR_GREY, [](double aim, int j) { return aim + j * 0.5; });
    // Counted here even for a dead enemy, and by the pool advance too: the clock never comes back
    // to 0, so each enemy fires one volley.
    pc.frame += 1;
}

void aimedRing(int k) {
    PatternClockRecord *pc = startPattern(k);
    if (!pc)
        return;
    if (pc->frame % 25 == 0)
        aimedVolley(k, 0, 9, 2, KIND_BALL, COLOUR_GREY, [](double aim, int j) { return aim + j * PI / 5; });
    // The pool advance then adds one, so the next call sees 1, not 0: after the first volley at 0,
    // rings come at 25 and 50 of each round.
    if (pc->frame > 50)
        pc->frame = 0;
}

void aimedFan(int k) {
    PatternClockRecord *pc = startPattern(k);
    if (!pc)
        return;
    if (pc->frame % 25 == 0)
        aimedVolley(k, -2, 2, 2, KIND_BALL, COLOUR_GREY, [](double aim, int j) { return aim + j * 0.4; });
    if (pc->frame >= 40)
        pc->frame = 0;
}

void gapRing(int k) {
    PatternClockRecord *pc = startPattern(k);
    if (!pc)
        return;
    if (pc->frame == 25) {
        playShotSound();
        const double aim = aimAtPlayer(hitX(k), hitY(k));
        // The aimed direction itself is left open.
        for (int i = 1; i <= 19; ++i)
            fireAged({.x = hitX(k),
                      .y = hitY(k),
                      .angle = aim + i * PI_10,
                      .speed = 2,
                      .kind = KIND_BALL,
                      .colour = COLOUR_GREY});
    }
    if (pc->frame == 30) {
        playShotSound();
        // Aimed afresh five frames after the ring, so these 27 shots, at speeds 2.1 to 2.9, follow
        // a witch who has moved.
        const double aim = aimAtPlayer(hitX(k), hitY(k));
        for (int s = 1; s <= 9; ++s)
            for (int j = -1; j <= 1; ++j)
                fireAged({.x = hitX(k),
                          .y = hitY(k),
                          .angle = aim + j * 0.15,
                          .speed = 2 + 0.1 * s,
                          .kind = KIND_OVAL,
                          .colour = COLOUR_RED});
    }
    if (pc->frame >= 300)
        pc->frame = 0;
}
