// The scenery behind the field: a 3D model flown over slowly for stages 1-5 (two copies leap-frogging
// for the long stages), 2D cloud layers for the extra stage.
#include "app/game.h"
#include "app/input.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/stage.h"

namespace {

const char *const sceneryFile[6] = {nullptr,
                                    "./media/stage1.mqo",
                                    "./media/stage2.mqo",
                                    "./media/stage3.mqo",
                                    "./media/stage4.mqo",
                                    "./media/stage5.mqo"};

// Esc, the joypad stop button or a cleared stage hold the scroll even when play is not paused.
bool scrollHeld() {
    const int stopHeld = padStop >= 0 && padStop < 28 ? padHold[padStop] : 0;
    return Player.state == 3 || keyHold[1] != 0 || stopHeld != 0;
}

void placeModel(int model, float x, float y, float z, float sx, float sy, float sz) {
    setModelPosition(model, Vec3{x, y, z});
    setModelScale(model, Vec3{sx, sy, sz});
}

void stage1Scenery() {
    setCamera(Vec3{67, 50, -50}, 20.0f, 0.0f, 0.0f);
    const int c = stageClock;
    if (!scrollHeld()) {
        if (playHalt == 0) {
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
        if (c > 5100 && playHalt == 0)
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
        if (playHalt == 0)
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
        if (playHalt == 0)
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
    if (!scrollHeld() && playHalt == 0) {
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
    if (!scrollHeld() && playHalt == 0) {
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
    if ((!held && playHalt == 0) || (held && inDialogue)) {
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

void loadStageScenery(int n) {
    if (n == 0) {
        deleteModel(sceneryModelA);
        deleteModel(sceneryModelB);
        // Forget the released handles, so a later release cannot free a model loaded after them.
        sceneryModelA = sceneryModelB = -1;
        return;
    }
    if (n < 1 || n > 5)
        return;
    // A stage's scenery is loaded only as it begins (a new game or a hand-over), when its scroll
    // starts from nothing; a leap-frog count left from the last stage would park the models far away.
    sceneryTile = 0;
    sceneryModelA = loadModel(sceneryFile[n]);
    if (n == 2 || n == 3 || n == 5)
        sceneryModelB = loadModel(sceneryFile[n]);
}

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
