// One frame of play on screen, back to front. The picture shows the state the previous frame left;
// while play is halted (pause screen, continue offer) the field stays visible but holds still.
// Drawing only reads: what moves at this point of the frame is done before, by playFrameDuties(),
// which keeps what the picture shows where it has moved on.
#include <cmath>

#include "assets/assets.h"
#include "core/angles.h"
#include "core/game.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/duties.h"
#include "stages/stage.h"

namespace {

// Pictures are placed on whole pixels.
inline int px(double v) { return static_cast<int>(v); }

int bulletPicture(int kind, int colour) {
    if (kind < 0 || kind > 35 || colour < 0 || colour > 9)
        return -1;
    return bulletImage[kind][colour];
}

int effectPicture(int record) { return record >= 0 && record < EFFECT_COUNT ? Effect[record].kindImage : -1; }

// Which frame to show comes from the snapshot, the place from the live record. A negative frame
// means the boss is not drawn; record 0 is skipped.
void drawBosses(const FrameShown &shown) {
    for (int b = 1; b <= 14; ++b) {
        const BossRecord &boss = Boss[b];
        const int frame = shown.bossFrame[b];
        if (frame >= 0)
            drawImage(px(boss.drawX), px(boss.drawY), boss.frames[frame], 1);
    }
}

void drawEnemies(const FrameShown &shown) {
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        const EnemyRecord &e = Enemy[i];
        // The flash blinks with the shot counter; between blinks the blending is left as it was.
        if (e.hitFlash == 1) {
            if (shown.shotCount % 10 <= 5)
                setBlend(BLEND_ADD_X4, 255);
        } else {
            setBlend(BLEND_NONE, 0);
        }
        if (e.state == ENEMY_ALIVE) {
            const int pic = e.type >= 0 && e.type < 4 ? enemyImage[e.type] : -1;
            if (e.type == 1)
                drawImageRotated(px(e.x), px(e.y), 1.0, stageClock * 0.2 + DOWN, pic, 1);
            else if (e.type == 3 && e.scriptFlag == 1)
                drawImageMirrored(px(e.x), px(e.y), pic, 1);
            else
                drawImage(px(e.x), px(e.y), pic, 1);
            setBlend(BLEND_NONE, 0);
        } else if (e.state == ENEMY_KILLED) {
            // Each explosion picture lasts three counts (0 to 2 the first, 3 to 5 the second), so
            // the counter has to stay below three times the number of pictures.
            drawImage(px(e.x), px(e.y), enemyExplosionImage[enemyBlast[i] / 3], 1);
        }
    }
}

void drawPlayerShots(const FrameShown &shown) {
    for (int n = 0; n < shown.shots; ++n) {
        const PlayerShotRecord &s = PlayerShot[shown.shot[n].index];
        // A beam is told by its radius, not its kind: a strip 40 pixels wide, stretched from 20 to
        // 500 pixels above the shot, with a second picture over its lower end.
        if (s.radius == BEAM_RADIUS) {
            setBlend(BLEND_ADD, 200);
            drawImageStretched(px(s.x - 20), px(s.y - 20), px(s.x + 20), px(s.y - 500), playerShotImage[4],
                               1);
            setBlend(BLEND_ADD, 255);
            drawImageRotated(px(s.x), px(s.y - 20), 1.0, s.angle + DOWN, playerShotImage[5], 1);
        } else {
            double angle = s.angle + DOWN;
            // Kinds 6 and 10 also turn by 0.01 radian for each spin count kept in the snapshot.
            if (s.kind == 6 || s.kind == 10)
                angle += shown.shot[n].spin * 0.01;
            const int pic = s.kind >= 0 && s.kind <= 10 ? playerShotImage[s.kind] : -1;
            drawImageRotated(px(s.x), px(s.y), 1.0, angle, pic, 1);
        }
        setBlend(BLEND_NONE, 0);
    }
}

int cyclePicture() {
    static const int cycle[4] = {0, 1, 0, 2}; // chloe1, chloe2, chloe1, chloe3
    // Frames 1 to 4 step through the cycle and other values count as 1: frame 4 gives cycle[3] =
    // 2, frame 0 gives picture 0.
    const int step = playerFrame >= 1 && playerFrame <= 4 ? playerFrame : 1;
    return playerImage[cycle[step - 1]];
}

void drawSlowMarker(const FrameShown &shown) {
    if (shown.slowMarker)
        drawImageRotated(px(Player.cx), px(Player.cy), 1.0, playFrame * PI_100, effectPicture(5), 1);
}

void drawPlayer(const FrameShown &shown) {
    const bool respawning = Player.state == PLAYER_RESPAWNING;
    if (Player.state != PLAYER_PLAYING && !respawning)
        return;
    // Additive strength 0 leaves the witch unseen while invincible is above 125; from there down,
    // 150 shows her translucent.
    if (respawning)
        setBlend(BLEND_ADD, Player.invincible > 125 ? 0 : 150);
    int pic = cyclePicture();
    if (shown.witchLean < 0)
        pic = playerImage[4];
    else if (shown.witchLean > 0)
        pic = playerImage[3];
    drawImage(px(Player.x), px(Player.y), pic, 1);
    // Drawn before blending goes back, so the marker shares the respawning look.
    drawSlowMarker(shown);
    if (respawning)
        setBlend(BLEND_NONE, 0);
}

// White over the field: added it brightens, subtracted it darkens. With opaque set, mode and param
// are ignored. The clip is left at the whole screen, not at the field area drawPlayFrame() had
// set.
void fieldFlash(int mode, int param, int opaque) {
    setClipArea(0, 0, 450, 480);
    if (!opaque)
        setBlend(mode, param);
    drawRect(0, 0, 640, 480, makeColor(255, 255, 255), 1);
    if (!opaque)
        setBlend(BLEND_NONE, 0);
    setClipArea(0, 0, 641, 481);
}

void drawExtraOverlays() {
    if (stageNo != 6)
        return;
    const int c = stageClock;
    if (c >= 11 && c <= 499)
        drawImageRotated(220, 980 - shadowLift, 1.0, 0.0, img.shadow, 1);
    // Strength rises by one every three ticks, from 0 at 14601 to 166 at 15100; from 15101 the
    // opaque white covers the rest of the ramp.
    if (c >= 14601 && c <= 15199)
        fieldFlash(BLEND_ADD, (c - 14600) / 3, 0);
    // Solid white through 15499 hides the change of scenery around 15400, where the clouds give
    // way to the boss's background.
    if (c >= 15101 && c <= 15499)
        fieldFlash(BLEND_NONE, 0, 1);
    // Fades from 255 at 15500 by one level every two ticks: 155 at 15700.
    if (c >= 15500)
        fieldFlash(BLEND_ADD, 255 - (c - 15500) / 2, 0);
    // Black at 16400, then one level lighter each tick until nothing is subtracted at 16655.
    if (c >= 16400)
        fieldFlash(BLEND_SUB, 16655 - c, 0);
}

void drawStageBanner() {
    const BannerTiming *t = bannerTiming(stageNo);
    const int c = stageClock;
    if (playHalt != HALT_NONE || t == nullptr || c < t->from || c > t->to)
        return;
    drawImage(bannerX, bannerY, img.stageBanner[stageNo], 1);
}

void drawItems() {
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord &it = Item[i];
        if (it.active != 1)
            continue;
        setBlend(BLEND_ADD, 155);
        // The table is used in two ways: record i gives the place, the record numbered by the
        // item's kind gives the picture.
        const int pic = it.kind >= 0 && it.kind < ITEM_COUNT ? Item[it.kind].kindImage : -1;
        drawImageRotated(px(it.x), px(it.y), 1.0, 0.0, pic, 1);
        setBlend(BLEND_NONE, 0);
    }
}

void drawLaserBeam(const LaserRecord &l, int t) {
    if (l.style != 0 && l.style != 1)
        return;
    setBlend(BLEND_ADD, 160);
    const int pic = l.style == 0 ? bulletImage[30][0] : bulletImage[33][0];
    // The pivot (10, 20) sits on the laser's origin. One scale follows laserWidth(), the other is
    // length / 20, so a length of 400 gives 20.
    drawImageRotatedAbout(px(l.x), px(l.y), 10, 20, laserWidth(t), l.length / 20, l.angle + UP, pic, 1, 1);
    setBlend(BLEND_NONE, 0);
}

// The frame count picks the phase: a thin warning line through warnFrames, the beam through
// endFrame, then neither. With warnFrames = 60, frame 61 is the beam's t = 1. The picture at the
// origin is drawn in all three phases.
void drawLasers(const FrameShown &shown) {
    for (int n = 0; n < shown.lasers; ++n) {
        const LaserRecord &l = Laser[shown.laser[n]];
        if (l.frame <= l.warnFrames) {
            const double a = -DOWN - l.angle;
            drawLine(px(l.x), px(l.y), px(l.x + l.length * std::sin(a)), px(l.y + l.length * std::cos(a)),
                     makeColor(255, 255, 255), 0);
        } else if (l.frame <= l.endFrame) {
            drawLaserBeam(l, l.frame - l.warnFrames);
        }
        setBlend(BLEND_ADD, 240);
        drawImageRotated(px(l.x), px(l.y), 1.0, 0.0, bulletImage[32][0], 1);
        setBlend(BLEND_NONE, 0);
    }
}

void drawEnemyBullets() {
    for (int i = 0; i < enemyBulletEnd; ++i) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state != BULLET_LIVE && b.state != BULLET_ERASING && b.state != BULLET_PERSISTENT)
            continue; // free or still appearing
        // Bullets no pattern ages fly on far off the screen; handing thousands of invisible sprites to
        // GL costs whole milliseconds. 200 pixels clears the largest bullet picture (250 x 250) turned.
        if (b.x < -200 || b.x > 840 || b.y < -200 || b.y > 680)
            continue;
        // An erased bullet loses 25 levels of opacity per count of age: 255 at 0, 130 at 5, 5 at
        // 10.
        if (b.state == BULLET_ERASING)
            setBlend(BLEND_ALPHA, 255 - 25 * b.eraseAge);
        else if ((b.state == BULLET_LIVE || b.state == BULLET_PERSISTENT) && b.additive == 1)
            setBlend(BLEND_ADD, 255);
        if (b.state == BULLET_LIVE || b.state == BULLET_ERASING || b.state == BULLET_PERSISTENT) {
            drawImageRotated(px(b.x), px(b.y), 1.0, b.angle + DOWN, bulletPicture(b.kind, b.colour), 1);
            setBlend(BLEND_NONE, 0);
        }
    }
}

void drawDeathBurst() {
    const int inv = Player.invincible;
    if (inv < 100)
        return;
    // Opacity and size run against each other: invincible 200 gives 255 at size 0, 180 gives 195
    // at full size, 120 gives 15 at four times the size.
    setBlend(BLEND_ALPHA, 3 * inv - 345);
    const float turn = std::cos(static_cast<float>(inv * PI_100));
    drawImageRotated(px(Effect[6].x), px(Effect[6].y), (200 - inv) * 0.05, turn * 10, effectPicture(6), 1);
    setBlend(BLEND_NONE, 0);
}

// Runs after drawPlayFrame() has widened the clip for the strip, so it narrows it to the field
// again. One picture, picked by the weapon, serves all streaks.
void drawMagicStreaks() {
    setClipArea(0, 0, 450, 480);
    const int pic = effectPicture(11 + Player.weapon);
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        const EffectRecord &e = Effect[i];
        setBlend(BLEND_ALPHA, 200);
        if (e.active && e.kind == EFFECT_STREAK && Player.state == PLAYER_PLAYING)
            drawImage(px(e.x), px(e.y), pic, 1);
        setBlend(BLEND_NONE, 0);
    }
    setClipArea(0, 0, 640, 480);
}

} // namespace

// Opens over 25 frames, holds, then closes over 25: t = 10 gives 0.4, 25 to 75 gives 1, 90 gives
// 0.4, and from 100 on it is 0.
float laserWidth(int t) {
    if (t < 25)
        return static_cast<float>(t * 0.04);
    if (t < 75)
        return 1.0f;
    if (t <= 100)
        return static_cast<float>(1 - (t - 75) * 0.04);
    return 0.0f;
}

void drawPlayFrame() {
    const FrameShown &shown = frameShown();
    // Right of the field, all that comes before the status strip is covered by its opaque frame:
    // clipped to the field, a software GL does not shade it there for nothing.
    setClipArea(0, 0, 450, 480);
    drawStageScenery();
    drawBosses(shown);
    drawEnemies(shown);
    drawPlayerShots(shown);
    drawPlayer(shown);
    drawExtraOverlays();
    drawStageBanner();
    drawItems();
    drawLasers(shown);
    drawEnemyBullets();
    drawDeathBurst();
    // The strip lies outside the field, so the clip opens before it is drawn; the streaks set
    // their own and hand back the full screen for the strip and the tally.
    setClipArea(0, 0, 640, 480);
    drawStripFrame();
    drawMagicStreaks();
    drawStatusStrip();
    drawTally();
}
