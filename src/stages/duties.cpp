// The game logic of the play frame's drawing point, in the order the picture used to run it: scenery
// scroll, bosses, enemies, shots, the witch, the extra stage's shadow, the banner, lasers, the boss's
// step, the magic streaks, then the score keeping. The order matters: the streaks draw random
// numbers, and the tally's bonus lands after the extra life of the same frame.
#include "stages/duties.h"

#include <climits>
#include <cmath>

#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/angles.h"
#include "core/game.h"
#include "core/input.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/stage.h"

namespace {

FrameShown shown;

void stage1Scroll() {
    const int c = stageClock;
    if (scrollHeld())
        return;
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

// Stages 2 and 3: two copies leap-frog, the rear one moving ahead once a whole tile has passed.
void leapFrogScroll(int tile, double step) {
    if (scrollHeld())
        return;
    if (sceneryTile == sceneryZ / tile)
        sceneryTile += 1;
    if (playHalt == HALT_NONE)
        sceneryZ += step;
}

void stage4Scroll() {
    const int c = stageClock;
    if (c == 0) {
        fogNear = 0;
        fogFar = 0;
    }
    // The fog moves on every frame, paused or not.
    if (c >= 701 && c <= 799) {
        fogNear += 1;
        fogFar += 1;
    }
    if (!scrollHeld() && playHalt == HALT_NONE) {
        if (c <= 3800)
            sceneryZ -= 0.1;
        if (c >= 800 && c <= 3800)
            sceneryZ -= 0.1;
    }
}

void stage5Scroll() {
    const int c = stageClock;
    if (!scrollHeld() && playHalt == HALT_NONE) {
        if (-sceneryTile == sceneryZ / 400 && c < 4200)
            sceneryTile += 1;
        if (c < 4800)
            sceneryZ -= 4.0;
    }
}

void extraScroll() {
    const bool held = scrollHeld();
    // The clouds keep streaming during a conversation even while Esc is held.
    if (!((!held && playHalt == HALT_NONE) || (held && inDialogue)))
        return;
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

void scrollScenery() {
    switch (stageNo) {
    case 1:
        stage1Scroll();
        break;
    case 2:
        leapFrogScroll(800, 2.0);
        break;
    case 3:
        leapFrogScroll(350, 1.0);
        break;
    case 4:
        stage4Scroll();
        break;
    case 5:
        stage5Scroll();
        break;
    case 6:
        extraScroll();
        break;
    default:
        break;
    }
}

void bobBosses() {
    for (int b = 0; b < BOSS_COUNT; ++b)
        shown.bossFrame[b] = -1;
    for (int b = 1; b <= 14; ++b) {
        BossRecord &boss = Boss[b];
        if (!(boss.hp > 0))
            continue;
        if (playHalt == HALT_NONE) {
            bossBob += 1;
            if (bossBob % 2 == 0)
                boss.drawY += std::sin(bossBob * PI_50);
            if (bossBob % 16 == 0) {
                bossFrame += 1;
                if (bossFrame > 4)
                    bossFrame = 1;
            }
        }
        // Two bosses on screen share the cycle: each shows the picture it had when its turn came.
        shown.bossFrame[b] = bossFrame >= 1 && bossFrame <= 4 ? bossFrame - 1 : 0;
    }
}

// An explosion shows for eleven frames; on the twelfth its enemy's slot is free again.
void ageExplosions() {
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        EnemyRecord &e = Enemy[i];
        if (e.state != ENEMY_KILLED)
            continue;
        enemyBlast[i] += 1;
        if (enemyBlast[i] >= 12) {
            e.state = ENEMY_NONE;
            enemyBlast[i] = 0;
        }
    }
}

// The collision pass reads the shot counter, which counts the shots on screen.
void countShots() {
    shown.shotCount = shotDrawCount;
    shown.shots = 0;
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        const PlayerShotRecord &s = PlayerShot[i];
        if (s.active != 1)
            continue;
        if (playHalt < 1)
            shotDrawCount += 1;
        shown.shot[shown.shots++] = ShownShot{.index = i, .spin = shotDrawCount};
        // The beam lives for one shown frame: the weapon renews it while the button is held.
        if (s.radius == BEAM_RADIUS)
            PlayerShot[1].active = 0;
        if (shotDrawCount >= 6000)
            shotDrawCount = 0;
    }
}

void stepWitch() {
    const int pad = readPad(PAD_KEY | PAD_1);
    if (playFrame % 12 == 0 && playHalt == HALT_NONE) {
        playerFrame += 1;
        if (playerFrame == 5)
            playerFrame = 1;
    }
    shown.witchLean = 0;
    // Only the left Shift shows the marker; the right one slows the witch without it.
    shown.slowMarker = keyDown(KEY_LSHIFT) || padHeld(padSlow);
    if (Player.state == PLAYER_PLAYING) {
        if (!inDialogue && playHalt == HALT_NONE) {
            if (keyDown(KEY_LEFT) || padHold[1])
                shown.witchLean = -1;
            else if (keyDown(KEY_RIGHT) || padHold[2])
                shown.witchLean = 1;
        }
    } else if (Player.state == PLAYER_RESPAWNING) {
        if (keyDown(KEY_LEFT) || (pad & PAD_LEFT))
            shown.witchLean = -1;
        else if (keyDown(KEY_RIGHT) || (pad & PAD_RIGHT))
            shown.witchLean = 1;
    }
}

void liftExtraShadow() {
    if (stageNo == 6 && stageClock >= 11 && stageClock <= 499 && playHalt == HALT_NONE)
        shadowLift += 10;
}

void slideBanner() {
    const BannerTiming *t = bannerTiming(stageNo);
    const int c = stageClock;
    if (playHalt != HALT_NONE || t == nullptr || c < t->from || c > t->to)
        return;
    if (c < t->fastUntil)
        bannerX += 10;
    if (c >= t->slowFrom && c <= t->slowTo)
        bannerX += 1;
    if (c >= t->fastFrom && c <= t->fastTo)
        bannerX += 10;
}

// A laser warns as a turning line, fires (its sound on the first firing frame), and ends on the last
// frame it shows. Paused play holds lasers still and off the picture.
void runLasers() {
    shown.lasers = 0;
    if (playHalt != HALT_NONE)
        return;
    for (int i = 0; i < LASER_COUNT; ++i) {
        LaserRecord &l = Laser[i];
        if (l.state != LASER_LIVE)
            continue;
        shown.laser[shown.lasers++] = i;
        l.frame += 1;
        if (l.frame <= l.warnFrames)
            l.angle += l.turnRate;
        else if (l.frame <= l.endFrame && l.frame - l.warnFrames == 1)
            playSound(se.laser, PLAY_BACK);
        if (l.frame >= l.endFrame)
            l.state = LASER_FREE;
    }
}

} // namespace

const FrameShown &frameShown() { return shown; }
void putFrameShown(const FrameShown &again) { shown = again; }

const BannerTiming *bannerTiming(int stage) {
    static const BannerTiming early = {11, 299, 25, 26, 149, 151, 199};
    static const BannerTiming last = {11, 599, 50, 51, 299, 301, 399};
    static const BannerTiming extra = {1201, 1599, 1220, 1221, 1449, 1451, 1599};
    if (stage >= 1 && stage <= 4)
        return &early;
    if (stage == 5)
        return &last;
    if (stage == 6)
        return &extra;
    return nullptr;
}

bool scrollHeld() {
    const int stopHeld = padPressed(padStop);
    return Player.state == PLAYER_CLEARED || keyHold[KEY_ESC] != 0 || stopHeld != 0;
}

void spawnMagicStreaks() {
    for (int n = 0; n < 5; ++n) {
        const int i = findFreeEffect();
        if (i == NO_INDEX)
            continue;
        EffectRecord &e = Effect[i];
        e.active = 1;
        e.kind = EFFECT_STREAK;
        e.timer = 200;
        e.x = randomUpTo(640);
        e.y = 500;
        e.speed = 20.0;
        e.angle = randomUpTo(10000) * DOWN / 10000 - PI_4 - DOWN;
    }
}

void updateHiScore() {
    if (score > hiScore)
        hiScore = score;
}

void awardExtraLife() {
    // 64-bit: the threshold of a very late extra life does not fit an int.
    if (static_cast<long long>(score) >= static_cast<long long>(extendCount) * EXTEND_STEP) {
        playSound(se.extend, PLAY_BACK);
        extendCount += 1;
        Player.lives += 1;
    }
}

TallyBonus tallyBonus() {
    TallyBonus t{};
    const int boss = stageNo >= 0 && stageNo < BOSS_COUNT ? stageNo : 0;
    t.stagePoints = stageNo * 100000;
    t.noMissPoints = Player.deaths == 0 ? stageNo * 500000 : 0;
    t.bossPoints = Boss[boss].bonusShown;
    t.base = static_cast<double>(t.stagePoints) + t.noMissPoints + t.bossPoints;
    const unsigned white = makeColor(255, 255, 255);
    t.rateShown = 1;
    t.rateColour = white;
    switch (Player.startLives) {
    case 1:
        t.rate = 2.0;
        break;
    case 2:
        t.rate = 1.5;
        break;
    case 3:
        t.rate = 1.0;
        break;
    case 4:
        t.rate = 0.7;
        t.rateColour = makeColor(0, 255, 0);
        break;
    case 5:
        t.rate = 0.5;
        t.rateColour = makeColor(255, 0, 0);
        break;
    default:
        t.rate = 1.0;
        t.rateShown = 0;
        break;
    }
    t.bonus = t.base * t.rate;
    return t;
}

// The panel slides in over 48 frames, adds the bonus on the 50th, slides out after the 300th and
// closes after the 400th.
void runTally() {
    shown.tally = tallyShown == 1;
    if (!shown.tally)
        return;
    tallyFrame += 1;
    if (tallyFrame == 1)
        playSound(se.paper, PLAY_BACK);
    if (tallyFrame <= 48)
        tallyY += 10;
    shown.tallyFrame = tallyFrame;
    shown.tallyY = tallyY;
    if (tallyFrame == 50) {
        // A score past the int range stays at its top rather than wrapping to a negative number.
        const double total = score + tallyBonus().bonus;
        score = total >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(total);
        return;
    }
    if (tallyFrame > 300)
        tallyY = static_cast<int>(tallyY + 9.6);
    if (tallyFrame > 400) {
        tallyFrame = 0;
        tallyShown = 0;
        tallyY = 0;
    }
}

void playFrameDuties() {
    scrollScenery();
    bobBosses();
    ageExplosions();
    countShots();
    stepWitch();
    liftExtraShadow();
    slideBanner();
    runLasers();
    if (Boss[1].moveStep <= 100)
        Boss[1].moveStep = 0;
    if (playHalt == HALT_NONE && magicTimer >= 31 && magicTimer <= 99)
        spawnMagicStreaks();
    updateHiScore();
    shown.lives = Player.lives;
    shown.score = score;
    awardExtraLife();
    runTally();
}
