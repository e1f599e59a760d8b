// What the frame's update asked to be shown over the field (core/visuals.h), drawn in the order it
// asked, each as it was when asked: a boss's explosion, the conversation window and its page, Jin's
// vortex, the black field, stage 4's clear picture and the charge particles.
#include "assets/assets.h"
#include "core/angles.h"
#include "core/visuals.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/dialogue.h"

namespace {

// The layers grow from nothing at their own rates while t also weakens the additive blend: at t =
// 100 the strength is 155, the first picture is at full size and the slowest layer at 0.2.
void drawBossExplosion(const Overlay &o) {
    setBlend(BLEND_ADD, 255 - o.t);
    const double t = o.t;
    const int bom = Effect[7].kindImage, bom1 = Effect[8].kindImage, bom2 = Effect[9].kindImage,
              bom3 = Effect[10].kindImage;
    // Three additive draws on the same spot add up, which makes this layer brighter.
    for (int i = 0; i < 3; ++i)
        drawImageRotated(o.x, o.y, 0.01 * t, 1, bom, 1);
    drawImageRotated(o.x, o.y, 0.004 * t, 1, bom1, 1);
    drawImageRotated(o.x, o.y, 0.008 * t, 1, bom2, 1);
    drawImageRotated(o.x, o.y, 0.005 * t, 1, bom3, 1);
    // The same three pictures at 5 radians instead of 1; bom3 keeps its growth rate, so only the
    // angle tells its two copies apart.
    drawImageRotated(o.x, o.y, 0.002 * t, 5, bom1, 1);
    drawImageRotated(o.x, o.y, 0.007 * t, 5, bom2, 1);
    drawImageRotated(o.x, o.y, 0.005 * t, 5, bom3, 1);
    setBlend(BLEND_NONE, 0);
}

// Scenes count from 1 and pages from 0; a pair outside the table draws nothing. The text goes in
// through "%s", so a percent sign in it is shown as it is.
void drawDialoguePage(int scene, int index) {
    if (scene < 1 || scene > DIALOGUE_SCENES || index < 0 || index >= dialogueScene[scene].pageCount)
        return;
    const DialoguePage &p = dialogueScene[scene].pages[index];
    const unsigned white = makeColor(255, 255, 255);
    drawTextFormatted(30, 340, makeColor(p.r, p.g, p.b), "%s", pageText(scene, p, 0));
    drawTextFormatted(30, 360, white, "%s", pageText(scene, p, 1));
    drawTextFormatted(30, 380, white, "%s", pageText(scene, p, 2));
    drawTextFormatted(30, 400, p.secondSpeaker ? makeColor(255, 0, 0) : white, "%s", pageText(scene, p, 3));
}

// The picture grows about the field's centre, from 0.005 of its size at t = 0 to full size at t =
// 199, while the subtracted white darkens the field by t levels.
void drawVortex(int t) {
    setClipArea(0, 0, 450, 480);
    drawImageRotated(225, 240, (t + 1) / 200.0, t * TWO_PI_30, img.warp, 1);
    setBlend(BLEND_SUB, t);
    drawRect(0, 0, 640, 480, makeColor(255, 255, 255), 1);
    setBlend(BLEND_NONE, 0);
    setClipArea(0, 0, 641, 481);
}

void drawBlackField() {
    setClipArea(0, 0, 450, 480);
    drawRect(0, 0, 640, 480, makeColor(0, 0, 0), 1);
    setClipArea(0, 0, 641, 481);
}

// Grows with t: half size at 15, full size at 30.
void drawChargeParticle(const Overlay &o) {
    setBlend(BLEND_ADD, 55);
    setClipArea(0, 0, 450, 480);
    drawImageRotated(o.x, o.y, o.t / 30.0, 0.0, Effect[11].kindImage, 1);
    setClipArea(0, 0, 640, 480);
    setBlend(BLEND_NONE, 0);
}

} // namespace

// Later entries cover earlier ones, so a speech window has to be queued before its page. Helpers
// that change blending or clipping put it back, since the next entry may draw without setting
// either.
void drawOverlays() {
    for (int i = 0; i < overlayCount; ++i) {
        const Overlay &o = overlays[i];
        switch (o.kind) {
        case OVERLAY_BOSS_EXPLOSION:
            drawBossExplosion(o);
            break;
        case OVERLAY_SPEECH_WINDOW:
            drawImage(0, 270, img.speechWindow, 1);
            break;
        case OVERLAY_DIALOGUE_PAGE:
            drawDialoguePage(o.a, o.b);
            break;
        case OVERLAY_VORTEX:
            drawVortex(o.t);
            break;
        case OVERLAY_BLACK_FIELD:
            drawBlackField();
            break;
        case OVERLAY_CONTINUE_PICTURE:
            drawImage(0, 0, img.continueOverlay, 1);
            break;
        case OVERLAY_CHARGE_PARTICLE:
            drawChargeParticle(o);
            break;
        default:
            break;
        }
    }
}
