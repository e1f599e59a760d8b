/*
 * Moves the witch by one frame: updatePlayer either holds her or lets movePlayer read keyboard and
 * joypad into shared steering flags, pick one of eight directions, step and clamp. Both paths end
 * by deriving the hit centre from the sprite corner. Held frames leave the steering flags as last
 * read.
 */
#include <cmath>

#include "assets/config.h"
#include "core/bosses.h"
#include "core/input.h"
#include "core/stage.h"
#include "field/player.h"
#include "platform/kit.h"

namespace {

void refreshHitCentre() {
    Player.cx = Player.x + 20.0;
    Player.cy = Player.y + 30.0;
}

void readSteering() {
    const int pad = readPad(PAD_KEY | PAD_1);
    moveUp = keyDown(KEY_UP) || (pad & PAD_UP);
    moveDown = keyDown(KEY_DOWN) || (pad & PAD_DOWN);
    moveLeft = keyDown(KEY_LEFT) || (pad & PAD_LEFT);
    moveRight = keyDown(KEY_RIGHT) || (pad & PAD_RIGHT);
    slowMode = keyDown(KEY_LSHIFT) || keyDown(KEY_RSHIFT) || padHeld(padSlow);
}
} // namespace

void movePlayer() {
    readSteering();

    // The speeds are single precision on purpose: the witch's step is 4.9499998..., not 4.95.
    float s = 4.95f;
    if (slowMode)
        s = s * 0.5f;
    // Splitting the step over both axes keeps diagonals no faster: 4.95 becomes about 3.5 on each.
    const float d = s / std::sqrt(2.0f);

    // First matching rule wins, so a diagonal beats the opposite key of either axis.
    double dx = 0.0, dy = 0.0;
    if (moveUp && moveLeft) {
        dx = -d, dy = -d;
    } else if (moveUp && moveRight) {
        dx = d, dy = -d;
    } else if (moveDown && moveLeft) {
        dx = -d, dy = d;
    } else if (moveDown && moveRight) {
        dx = d, dy = d;
    } else if (moveUp && !moveDown) {
        dy = -s;
    } else if (moveDown && !moveUp) {
        dy = s;
    } else if (moveRight && !moveLeft) {
        dx = s;
    } else if (moveLeft && !moveRight) {
        dx = -s;
    }
    Player.x += dx;
    Player.y += dy;

    if (Player.x < 0.0) {
        Player.x = 0.0;
    } else if (Player.x > 425.0) {
        Player.x = 425.0;
    }
    if (Player.y < -10.0) {
        Player.y = -10.0;
    } else if (Player.y > 435.0) {
        Player.y = 435.0;
    }
    // After the clamp, so the centre stays within 20..445 across and 20..465 down.
    refreshHitCentre();
}

void holdPlayer() { refreshHitCentre(); }

void updatePlayer() {
    // A death sets invincible to 200, so she is held until it falls to 125, then moves while still
    // invincible.
    if (Player.invincible > 125 || inDialogue) {
        holdPlayer();
    } else {
        movePlayer();
    }
}
