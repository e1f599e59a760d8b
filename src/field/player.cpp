#include "field/player.h"

PlayerRecord Player;
int magicTimer = 0;
int magicOver = 0;
int shotCooldown = 0;
int volleyCooldown = 0;
int lastHitShot = 0;

void resetPlayerGlobals() {
    Player = PlayerRecord{};
    magicTimer = 0;
    magicOver = 0;
    shotCooldown = 0;
    volleyCooldown = 0;
    lastHitShot = 0;
}
