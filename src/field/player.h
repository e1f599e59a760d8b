// The witch: her record, movement, weapons, magic attack and the collision pass.
#pragma once

struct PlayerRecord {
    int state;  // 0 playing, 1 respawning, 3 stage cleared
    int invincible;
    int weapon;
    int lives;
    int startLives;
    double mana;
    int continuesLeft;
    double x, y;    // top-left of the sprite
    double cx, cy;  // hit centre
    int deaths;
};

extern PlayerRecord Player;

extern int magicTimer;
extern int magicOver;
extern int shotCooldown;
extern int volleyCooldown;
extern int lastHitShot;

void movePlayer();
void killPlayer();
void fireWeapons();
void steerHomingShot(int shot);
void cancelBullets();
void collide();
void dropItems(int index, int shot);
void spawnChargeEffect(double x, double y);

void resetPlayerGlobals();
