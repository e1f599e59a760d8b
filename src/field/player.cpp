#include "field/player.h"

#include "field/pools.h"

namespace {
constexpr int DEATH_MARKER = 6; // effect record kept for the spot of the last death
}

void killPlayer() {
    Player.mana += 1000.0;
    Player.lives -= 1;
    Player.deaths += 1;
    Player.state = PLAYER_RESPAWNING;
    Effect[DEATH_MARKER].x = Player.cx;
    Effect[DEATH_MARKER].y = Player.cy;
    Player.invincible = 200;
    // Two hundred frames of magic timer cancel the bullets around the respawn and keep her unhittable.
    magicTimer = 200;
    Player.x = 212.0;
    Player.y = 326.0;
    Player.cx = 232.0;
    Player.cy = 356.0;
}

void endPlayerFrame() {
    if (shotCooldown > 0)
        shotCooldown -= 1;
    if (volleyCooldown > 0)
        volleyCooldown -= 1;
    if (Player.invincible > 0)
        Player.invincible -= 1;
    // Runs every frame, so a stage script that wants state 3 has to set it again each frame.
    if (Player.invincible == 0 && Player.lives > 0)
        Player.state = PLAYER_PLAYING;
}
