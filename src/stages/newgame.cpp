// The reset to a fresh game at stage 1. The title and the weapon select run it on every frame, and
// it reads config.txt each time, so the lives chosen on the configuration screen are the next
// game's. It lives with the stages because it sets every boss's starting record, and the end of
// stage 5 runs it before the ending.
#include "assets/assets.h"
#include "assets/config.h"
#include "core/carried.h"
#include "core/game.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/stage.h"

// High score, unlocks, weapon, boss phase, break timer, tally flag, music and scenery survive: a
// stage that needs one of them fresh sets it itself.
void newGameReset() {
    Player.x = 212;
    Player.y = 326;
    Player.cx = 232;
    Player.cy = 356;

    // The carried globals a new game sets afresh, from the one list the replay's start state uses.
#define KEEP(var, range)
#define SET_FRESH(var, value, range) var = value;
    VESKARIA_CARRIED_STATE(KEEP, SET_FRESH)
#undef SET_FRESH
#undef KEEP

    int lives = 2;
    readConfig(&lives);
    Player.lives = lives;
    Player.startLives = lives;

    Player.continuesLeft = 3;
    Player.mana = 2000.0;
    Player.state = PLAYER_PLAYING;
    Player.invincible = 0;
    Player.deaths = 0;

    setBossStartValues();

    clearPoolRecords();
    for (LaserRecord &l : Laser) {
        l.state = LASER_FREE;
        l.frame = 0;
    }
}
