// The scenery behind the field: a 3D model flown over slowly for stages 1-5 (two copies leap-frogging
// for the long stages), 2D cloud layers for the extra stage. The scroll itself moves with the play
// frame's duties (stages/duties.cpp); this only places and draws.
#include <cmath>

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

void placeModel(int model, float x, float y, float z, float sx, float sy, float sz) {
    setModelPosition(model, Vec3{x, y, z});
    setModelScale(model, Vec3{sx, sy, sz});
}

// Where a model that repeats every `repeat` units along z is drawn for the scroll `z`: where the
// scroll puts it until it has run one whole repeat towards the camera, then that many repeats back.
// The scroll itself keeps its value; only the picture wraps, and it shows the same scenery.
float repeatedZ(float z, float repeat) { return z > -repeat ? z : std::fmod(z, repeat); }

void stage1Scenery() {
    setCamera(Vec3{67, 50, -50}, 20.0f, 0.0f, 0.0f);
    // The scroll runs on without end while Ein talks or fights: the forest repeats instead of running out.
    placeModel(sceneryModelA, 0, -scenerySink, repeatedZ(sceneryZ, STAGE1_SCENERY_REPEAT), 2.0f, 2.0f, 2.0f);
    drawModel(sceneryModelA);
}

void stage2Scenery() {
    setFogEnabled(1);
    setFogColour(0, 0, 0);
    setFogRange(200, 400);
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
    setCamera(Vec3{0, 100, 0}, 0.0f, 3.2415f, 0.0f);
    placeModel(sceneryModelA, 350 - 350 * sceneryTile + sceneryZ, 0, -100, 0.5f, 0.5f, 0.5f);
    placeModel(sceneryModelB, -350 * sceneryTile + sceneryZ, 0, -100, 0.5f, 0.5f, 0.5f);
    drawRect(0, 0, 640, 480, makeColor(100, 100, 100), 1);
    drawModel(sceneryModelB);
    drawModel(sceneryModelA);
}

void stage4Scenery() {
    setFogColour(0, 20, 20);
    setFogRange(fogNear, fogFar + 60);
    setCamera(Vec3{11, 50, -50}, 20.0f, 0.0f, 0.0f);
    // Shu's opening conversation keeps the scroll moving for as long as it is read.
    placeModel(sceneryModelA, 0, 0, repeatedZ(sceneryZ, STAGE4_SCENERY_REPEAT), 1.5f, 1.5f, 1.5f);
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
    // The leap-frog stops at clock 4200 but the scroll runs to 4800: past that the two copies are
    // drawn whole tiles further on, where the leap-frog would have put them, so the clouds stay under
    // the sunrise. While the leap-frog runs, its placing is already in that range (-400 to 0).
    float a = 400 * sceneryTile - 400 + sceneryZ;
    a -= STAGE5_SCENERY_TILE * std::floor((a + STAGE5_SCENERY_TILE) / STAGE5_SCENERY_TILE);
    placeModel(sceneryModelA, 0, 0, a, 1, 1, 1);
    placeModel(sceneryModelB, 0, 0, a + STAGE5_SCENERY_TILE, 1, 1, 1);
    drawModel(sceneryModelB);
    drawModel(sceneryModelA);
}

void extraScenery() {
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

// The fog follows the stage and its clock alone, whichever frames happened to be drawn before:
// stages 2, 3 and 5 always have it, stage 4 until its clock reaches 800.
int sceneryFog() {
    if (stageNo == 4)
        return stageClock >= 0 && stageClock < 800 ? 1 : 0;
    return stageNo == 2 || stageNo == 3 || stageNo == 5 ? 1 : 0;
}

} // namespace

void drawStageScenery() {
    setFogEnabled(sceneryFog());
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
