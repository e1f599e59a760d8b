// The witch's record and the magic, weapon and steering values the whole play frame shares.
#pragma once

#include <cstdint>

// PLAYER_STILL is set by no rule of the game; the play frame still leaves a witch in it unmoved.
enum PlayerState : int { PLAYER_PLAYING = 0, PLAYER_RESPAWNING = 1, PLAYER_STILL = 2, PLAYER_CLEARED = 3 };

struct PlayerRecord {
    int state; // PlayerState
    int invincible;
    int weapon;
    int lives;
    int startLives;
    double mana;
    int continuesLeft;
    double x, y;   // top-left of the sprite
    double cx, cy; // hit centre
    int deaths;
};

extern PlayerRecord Player;

extern int magicTimer;
extern int magicOver;
extern int shotCooldown;
extern int volleyCooldown;
extern int lastHitShot;

// This frame's steering input, read by movePlayer (and by weapon 3's strong volley).
extern uint8_t moveUp, moveDown, moveLeft, moveRight, slowMode;

// Non-zero: the hit tests still run (sounds, freed bullets) but never kill the witch. Set by the
// headless driver; defined with the frame loop.
extern int simInvulnerable;

void resetPlayerGlobals();
