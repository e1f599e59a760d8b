// What the play field looks like from frame to frame: the stage banner, the animation counters and
// the scenery's scroll. Stage scripts set some of these as a stage begins; the drawing reads them.
#pragma once

#include "core/pools.h"

extern int bannerX, bannerY;
extern int bossBob;
extern int bossFrame;
extern int playerFrame;
extern int shadowLift;
extern int shotDrawCount;
extern int enemyBlast[ENEMY_COUNT];

extern int sceneryModelA, sceneryModelB;
extern float sceneryZ;
extern int sceneryTile;
extern float scenerySink;
extern int fogNear, fogFar;
extern int cloudScroll1, cloudScroll2, cloudScroll3, cloudScroll4;

// What a frame's update wants shown over the finished picture of the field, in the order it asked
// for it. The update only notes these; the picture step draws them once the update is done (each
// as it was when noted), and the next update starts an empty list. Nothing of play reads them.
enum OverlayKind : int {
    OVERLAY_BOSS_EXPLOSION,   // a boss's explosion at (x, y), t frames into its last break
    OVERLAY_SPEECH_WINDOW,    // the conversation window
    OVERLAY_DIALOGUE_PAGE,    // scene `a`'s page `b` (its place in the scene's page list)
    OVERLAY_VORTEX,           // Jin's vortex, t frames into her last break
    OVERLAY_BLACK_FIELD,      // the field blacked out
    OVERLAY_CONTINUE_PICTURE, // the continue picture over the whole screen
    OVERLAY_CHARGE_PARTICLE,  // a charge particle at (x, y), its timer t
};
struct Overlay {
    int kind = 0; // OverlayKind
    int a = 0, b = 0, t = 0;
    double x = 0, y = 0;
};
constexpr int OVERLAY_MAX = EFFECT_COUNT + 64; // every effect a charge particle, and then some
extern Overlay overlays[OVERLAY_MAX];
extern int overlayCount;
void addOverlay(const Overlay &o); // dropped once the list is full
void clearOverlays();

// How far along z the models of stages 1 and 4 repeat themselves, in world units (the model's own
// units times its scale): their scroll has no end in a long conversation or fight, so once it has run
// a whole repeat the model is drawn that much further back, showing the same picture.
constexpr float STAGE1_SCENERY_REPEAT = 1280.0f; // 640 model units at scale 2
constexpr float STAGE4_SCENERY_REPEAT = 480.0f;  // 320 model units at scale 1.5
constexpr float STAGE5_SCENERY_TILE = 400.0f;    // one copy of stage 5's sea of clouds

void resetRenderGlobals();
