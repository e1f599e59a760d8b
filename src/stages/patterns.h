// The stage kit: what every stage script and enemy pattern is written with.
#pragma once

#include "core/angles.h"
#include "core/pools.h"
#include "field/helpers.h"
#include "stages/stage.h"

// A wave runs on the clock values from..to (inclusive).
inline bool during(int c, int from, int to) { return c >= from && c <= to; }

// Enemy k's hit centre, and whether it is still flying.
inline double hitX(int k) { return Enemy[k].x + Enemy[k].hitOffsetX; }
inline double hitY(int k) { return Enemy[k].y + Enemy[k].hitOffsetY; }
inline bool alive(int k) { return Enemy[k].state == ENEMY_ALIVE; }

// The opening every enemy pattern shares: while enemy k is alive its pattern clock runs and the
// pattern may fire; a dead enemy's pattern does nothing.
inline PatternClockRecord *startPattern(int k) {
    if (!alive(k))
        return nullptr;
    PatternClock[k].running = 1;
    return &PatternClock[k];
}

// A small enemy's shot: it leaves one step old.
void fireAged(const Shot &s);

// Fires shots j = first..last from enemy k's hit centre, each at angleOf(aim, j) where `aim`
// points at the witch, with the shot sound once per bullet.
template <typename AngleOf>
void aimedVolley(int k, int first, int last, double speed, int kind, int colour, AngleOf angleOf) {
    const double aim = aimAtPlayer(hitX(k), hitY(k));
    for (int j = first; j <= last; ++j) {
        fireAged({.x = hitX(k),
                  .y = hitY(k),
                  .angle = angleOf(aim, j),
                  .speed = speed,
                  .kind = kind,
                  .colour = colour});
        playShotSound();
    }
}

// Every live bullet grows one step older (the pattern loops, not the pool advance, age live bullets).
void ageLiveBullets();

// Enemies first..last lose `by` of speed a frame, stopping at rest.
void brake(int first, int last, double by);
// Enemies first..last turn straight down and gather 0.05 of speed a frame.
void diveDown(int first, int last);

// The small enemies' patterns that more than one stage uses, each for enemy k.
void aimedTriple(int k); // one aimed triple (stage 1)
void aimedRing(int k);   // aimed rings of ten (stages 1, 2)
void aimedFan(int k);    // aimed fans of five (stages 1, 3)
void gapRing(int k);     // a ring open on the aim, then a spread of fast triples (stages 1, 3)
