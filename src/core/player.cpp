/*
 * Owns the witch's shared values and puts them back to zero together.
 */
#include "core/player.h"

#include "core/zero.h"

PlayerRecord Player;
int magicTimer = 0;
int magicOver = 0;
int shotCooldown = 0;
int volleyCooldown = 0;
int lastHitShot = 0;
uint8_t moveUp = 0, moveDown = 0, moveLeft = 0, moveRight = 0, slowMode = 0;

void resetPlayerGlobals() {
    // Zero is also PLAYER_PLAYING, so the record comes back in play but without lives.
    Player = PlayerRecord{};
    zeroAll({&magicTimer, &magicOver, &shotCooldown, &volleyCooldown, &lastHitShot});
    moveUp = moveDown = moveLeft = moveRight = slowMode = 0;
}
