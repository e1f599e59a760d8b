// The scenery behind the field: a 3D model flown over slowly for stages 1-5 (two copies leap-frogging
// for the long stages), 2D cloud layers for the extra stage.
#include "assets/assets.h"
#include "assets/config.h"
#include "core/game.h"
#include "core/input.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

namespace {

// Esc, the joypad stop button or a cleared stage hold the scroll even when play is not paused.
bool scrollHeld() {
    const int stopHeld = padPressed(padStop);
    return Player.state == PLAYER_CLEARED || keyHold[KEY_ESC] != 0 || stopHeld != 0;
}

void placeModel(int model, float x, float y, float z, float sx, float sy, float sz) {
    setModelPosition(model, Vec3{x, y, z});
    setModelScale(model, Vec3{sx, sy, sz});
}

void stage1Scenery() {
    setCamera(Vec3{67, 50, -50}, 20.0f, 0.0f, 0.0f);
    const int c = stageClock;
    if (!scrollHeld()) {
        if (playHalt == HALT_NONE) {
            sceneryZ -= 0.4;
            if (c >= 1751 && c <= 1949)
                scenerySink += 0.8333333;
            if (c >= 2001 && c <= 2699)
                sceneryZ += 0.2;
            if (c > 2800)
                sceneryZ += 0.1;
        }
        // This one ignores the pause: pausing here keeps lowering the scenery.
        if (c >= 2801 && c <= 2999)
            scenerySink -= 0.33333334;
        if (c > 5100 && playHalt == HALT_NONE)
            sceneryZ += 0.1;
    }
    placeModel(sceneryModelA, 0, -scenerySink, sceneryZ, 2.0f, 2.0f, 2.0f);
    drawModel(sceneryModelA);
}

void stage2Scenery() {
    setFogEnabled(1);
    setFogColour(0, 0, 0);
    setFogRange(200, 400);
    if (!scrollHeld()) {
        if (sceneryTile == sceneryZ / 800)
            sceneryTile += 1;
        if (playHalt == HALT_NONE)
            sceneryZ += 2.0;
    }
    setCamera(Vec3{0, 100, 0}, 0.0f, 3.2415f, 0.0f);
    placeModel(sceneryModelA, 0, 0, 800 - 800 * sceneryTile + sceneryZ, 7, 5, 5);
    placeModel(sceneryModelB, 0, 0, -800 * sceneryTile + sceneryZ, 7, 5, 5);
    drawRect(0, 0, 640, 480, makeColor(0, 0, 0), 1);
    drawModel(sceneryModelB);
    drawModel(sceneryModelA);
}

void stage3Scenery() {
    setFogEnabled(1);
    setFogColour(70, 70, 70);
    setFogRange(20, 400);
    if (!scrollHeld()) {
        if (sceneryTile == sceneryZ / 350)
            sceneryTile += 1;
        if (playHalt == HALT_NONE)
            sceneryZ += 1.0;
    }
    setCamera(Vec3{0, 100, 0}, 0.0f, 3.2415f, 0.0f);
    placeModel(sceneryModelA, 350 - 350 * sceneryTile + sceneryZ, 0, -100, 0.5f, 0.5f, 0.5f);
    placeModel(sceneryModelB, -350 * sceneryTile + sceneryZ, 0, -100, 0.5f, 0.5f, 0.5f);
    drawRect(0, 0, 640, 480, makeColor(100, 100, 100), 1);
    drawModel(sceneryModelB);
    drawModel(sceneryModelA);
}

void stage4Scenery() {
    const int c = stageClock;
    if (c == 0) {
        setFogEnabled(1);
        fogNear = 0;
        fogFar = 0;
    }
    // The fog moves on every drawn frame, paused or not.
    if (c >= 701 && c <= 799) {
        fogNear += 1;
        fogFar += 1;
    }
    if (c == 800)
        setFogEnabled(0);
    setFogColour(0, 20, 20);
    setFogRange(fogNear, fogFar + 60);
    setCamera(Vec3{11, 50, -50}, 20.0f, 0.0f, 0.0f);
    if (!scrollHeld() && playHalt == HALT_NONE) {
        if (c <= 3800)
            sceneryZ -= 0.1;
        if (c >= 800 && c <= 3800)
            sceneryZ -= 0.1;
    }
    placeModel(sceneryModelA, 0, 0, sceneryZ, 1.5f, 1.5f, 1.5f);
    drawModel(sceneryModelA);
}

void stage5Scenery() {
    setFogEnabled(1);
    setFogColour(0, 0, 0);
    setFogRange(300, 500);
    setCamera(Vec3{30, 60, -80}, 0.1f, 0.11f, 0.0f);
    const int c = stageClock;
    if (c > 4500) {
        // The sun rises into view and brightens as the stage nears its end.
        setBlend(BLEND_ADD, (c - 4500) / 10);
        drawImageRotated(220, (c - 4500) / 30 + 100, 1.0, 0.0, Effect[20].kindImage, 1);
        setBlend(BLEND_NONE, 0);
    }
    if (!scrollHeld() && playHalt == HALT_NONE) {
        if (-sceneryTile == sceneryZ / 400 && c < 4200)
            sceneryTile += 1;
        if (c < 4800)
            sceneryZ -= 4.0;
    }
    placeModel(sceneryModelA, 0, 0, 400 * sceneryTile - 400 + sceneryZ, 1, 1, 1);
    placeModel(sceneryModelB, 0, 0, 400 * sceneryTile + sceneryZ, 1, 1, 1);
    drawModel(sceneryModelB);
    drawModel(sceneryModelA);
}

void extraScenery() {
    const bool held = scrollHeld();
    // The clouds keep streaming during a conversation even while Esc is held.
    if ((!held && playHalt == HALT_NONE) || (held && inDialogue)) {
        if (cloudScroll1 >= 960)
            cloudScroll1 = 0;
        if (cloudScroll2 >= 1280)
            cloudScroll2 = 0;
        if (cloudScroll3 >= 1280)
            cloudScroll3 = 0;
        if (cloudScroll4 >= 1280)
            cloudScroll4 = 0;
        cloudScroll1 += 10;
        cloudScroll2 += 16;
        cloudScroll3 += 20;
        cloudScroll4 += 20;
    }
    const int c = stageClock;
    if (c < 15400) {
        for (int k = 0; k < 3; ++k)
            drawImage(0, cloudScroll1 - 480 * k, img.exCloud3, 1);
        for (int k = 0; k < 3; ++k)
            drawImageMirrored(-120, cloudScroll2 - 640 * k, img.exCloud2, 1);
        for (int k = 0; k < 3; ++k)
            drawImage(110, cloudScroll2 - 640 * k, img.exCloud2, 1);
    }
    if (c >= 15401 && c <= 16699) {
        drawImage(-110, 0, img.exBossBack, 1);
        for (int k = 0; k < 3; ++k)
            drawImage(cloudScroll3 - 640 * k, -50, img.exCloud, 1);
        for (int k = 0; k < 3; ++k)
            drawImage(640 * k - cloudScroll4, 0, img.exCloud, 1);
    }
    if (c > 16400)
        drawImage(-90, 0, img.torii, 1);
}

} // namespace

void drawStageScenery() {
    switch (stageNo) {
    case 1:
        stage1Scenery();
        break;
    case 2:
        stage2Scenery();
        break;
    case 3:
        stage3Scenery();
        break;
    case 4:
        stage4Scenery();
        break;
    case 5:
        stage5Scenery();
        break;
    case 6:
        extraScenery();
        break;
    default:
        break;
    }
}
