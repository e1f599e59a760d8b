// The witch: her record, movement, weapons, magic attack and the collision pass.
#pragma once

#include "core/player.h"

// ---------------------------------------------------------------- movement, death, respawn
void movePlayer(); // reads input, steps, clamps and refreshes the hit centre
void holdPlayer(); // the frozen update: only the hit centre is refreshed
// One player step of the play frame: holdPlayer while invincible > 125 or a conversation is on
// screen, movePlayer otherwise.
void updatePlayer();
void killPlayer();
// End of a frame of play, after the pool advance: shotCooldown, volleyCooldown and
// Player.invincible each fall by one if positive; with invincible at 0 and lives left the witch is
// back in state 0.
void endPlayerFrame();

// ---------------------------------------------------------------- weapons and magic
void fireWeapons();
// The magic-attack test of the play frame (C key or the joypad magic button, with more than 1000
// mana, in state 0 and with no attack running).
void tryMagicAttack();
void steerHomingShot(int shot);
void cancelBullets(int t);
// Pool-advance step: runs the magic timer (with its bullet cancel) and clamps mana to 0..4000.
void advanceMagic();

// ---------------------------------------------------------------- collisions and effects
void collide();
void dropItems(int index, int shot);
void spawnChargeEffect(int boss);
