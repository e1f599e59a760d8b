// The extra stage's enemy patterns. The script calls a pattern only while its enemy lives, and the
// pool advance moves the pattern clock, so f is the number of frames since the pattern first ran for
// this enemy. Every pattern ages the bullets it steers once per call: with many enemies on the
// field, bullets age by several steps a frame.
#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/extra/extra.h"
#include "stages/patterns.h"

namespace {

// Turns an enemy's frame count into bullets. A pattern gets f from runPattern, tests it against
// remainders and windows to decide whether to fire, sends its shots to the shared pool through
// fireExtra, then passes over that pool to age or change bullets. Such a pass meets other enemies'
// bullets too, so the steering ones choose by mode, colour or state, and those marks must stay
// distinct among patterns that run together.
int runPattern(int k) {
    PatternClock[k].running = 1;
    return PatternClock[k].frame;
}

double aimFrom(int k) { return aimAtPlayer(hitX(k), hitY(k)); }

} // namespace

void dripShot(int k) {
    const int f = runPattern(k);
    // Twenty drips, at f 0, 6 and so on to 114, their speeds falling from 5.0 to 3.1.
    if (f < 120 && f % 6 == 0) {
        playShotSound();
        fireExtra({.x = hitX(k),
                   .y = hitY(k),
                   .angle = DOWN,
                   .speed = 5 - 0.1 * (f / 6),
                   .kind = KIND_BALL,
                   .colour = COLOUR_VIOLET});
    }
    ageLiveBullets();
}

void recoilTriple(int k) {
    const int f = runPattern(k);
    // Frame 0 passes the test, so the first triple leaves at once. The offsets j are whole
    // radians, which puts the outer shots about 57 degrees either side of the aim.
    if (f % 80 == 0) {
        const double aim = aimFrom(k);
        for (int j = -1; j <= 1; ++j) {
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = aim + j,
                       .speed = 4,
                       .kind = KIND_BIG_BALL,
                       .colour = COLOUR_GREEN,
                       .additive = 1,
                       .mode = 1});
            playShotSound();
        }
    }
    // Every heavy shot in the pool sheds a spark whenever this enemy's clock says so: with several
    // of these enemies on the field, a heavy shot sheds one for each.
    for (int i = 0; i < enemyBulletEnd; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_LIVE)
            b.age += 1;
        // The test goes by mode, not by who fired the shot. Sparks get the default mode 0, so they
        // shed none of their own even if the loop reaches one just fired.
        if (b.mode == 1 && b.state == BULLET_LIVE && f % 5 == 0) {
            playShotSound();
            const double speed = 3 + 0.1 * randomUpTo(10);
            fireExtra({.x = b.x,
                       .y = b.y,
                       .angle = b.angle + PI,
                       .speed = speed,
                       .kind = KIND_DROP,
                       .colour = COLOUR_GREEN});
        }
    }
}

void risingFan(int k) {
    const int f = runPattern(k);
    if (f % 2 == 0) {
        playShotSound();
        const double aim = aimFrom(k);
        // The extra 0.1 tilts the fan off the aim: shots lie from -1.1 to +1.3 radians, and the
        // nearest pass at -0.3 and +0.1.
        for (int i = -3; i <= 3; ++i)
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = aim + 0.1 + 0.4 * i,
                       .speed = 4,
                       .kind = KIND_RICE,
                       .colour = COLOUR_VIOLET});
    }
    ageLiveBullets();
}

void orbitDrop(int k) {
    const int f = runPattern(k);
    playShotSound();
    if (f % 4 == 0) {
        // The two orbiters turn their points in opposite senses.
        const double side = k % 2 == 1 ? -1 : 1;
        for (int j = 0; j <= 3; ++j) {
            // Each volley turns the points by pi/20, so a full circle takes 160 frames. DOWN
            // serves as the quarter turn between the four points.
            const double t = f * PI_20 * 0.25 + j * DOWN;
            fireExtra({.x = hitX(k) + side * 50 * std::sin(t),
                       .y = hitY(k) + 50 * std::cos(t),
                       .angle = DOWN,
                       .speed = 5,
                       .kind = KIND_BALL,
                       .colour = COLOUR_VIOLET});
        }
    }
    ageLiveBullets();
}

void ambushLasers(int k) {
    const int f = runPattern(k);
    // The script stops the enemy before this call and calls only for moving ones, so everything
    // has to leave on frame 0.
    if (f == 0) {
        playShotSound();
        const double aim = aimFrom(k);
        for (int j = 0; j <= 39; ++j)
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = aim + j * PI_20,
                       .speed = 4,
                       .kind = KIND_BALL,
                       .colour = COLOUR_ORANGE});
        // Both warning lines start pointing up and swing down, one through each side.
        for (int s = -1; s <= 1; s += 2)
            fireLaser({.x = Enemy[k].x,
                       .y = Enemy[k].y,
                       .length = 600,
                       .angle = DOWN,
                       .turnRate = s * 0.008726644444444445 * 6,
                       .warnFrames = 60,
                       .endFrame = 200,
                       .style = 1});
    }
    ageLiveBullets();
}

void floorSpray(int k) {
    const int f = runPattern(k);
    if (f % 2 == 0) {
        // One swing takes 200 frames. The middle shot goes straight up throughout; the outer two
        // stand half a radian off at f = 50, fall in with it at 100, then change sides.
        const double s = std::sin(f * PI_100);
        for (int j = -1; j <= 1; ++j) {
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = j * s * 0.5 - DOWN,
                       .speed = 7,
                       .kind = KIND_RICE,
                       .colour = COLOUR_BLUE});
            playShotSound();
        }
    }
    ageLiveBullets();
}

void scatterSevens(int k) {
    const int f = runPattern(k);
    if (f % 20 == 0) {
        for (int j = -3; j <= 3; ++j) {
            const double speed = 1 + 0.1 * randomUpTo(10);
            // Saved on the first volley only, and shared: the later drifter's aim wins.
            if (f == 0)
                savedAim() = aimFrom(k);
            // The jitter is 0 to 5 steps of pi/30, so shot j lands between j and j + 0.52 radians
            // from the saved aim, and shots j and j + 1 stay at least 0.47 apart.
            const double a = randomUpTo(5) * 0.10471973333333334 + savedAim() + j;
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = a,
                       .speed = speed,
                       .kind = KIND_RING,
                       .colour = COLOUR_CYAN});
            playShotSound();
        }
    }
    ageLiveBullets();
}

void mirrorFan() {
    const int k = 85;
    const int f = runPattern(k);
    if (f % 10 == 0) {
        for (int n = 0; n < 21; ++n) {
            const int mode = randomUpTo(10);
            const double speed = 3 + 0.1 * randomUpTo(10);
            // Covers 60 degrees either side of straight down: a draw of 0 gives DOWN - pi/3, 5000
            // gives DOWN, 10000 gives DOWN + pi/3.
            const double a = randomUpTo(10000) * PI_2_3 / 10000 - PI_3 + DOWN;
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = a,
                       .speed = speed,
                       .kind = KIND_DROP,
                       .colour = COLOUR_CYAN,
                       .mode = mode});
            playShotSound();
        }
    }
    // Seven fan shots in eleven turn back up, every 60 frames of the heavy's clock.
    for (int i = 0; i < enemyBulletEnd; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_LIVE)
            b.age += 1;
        // Negating the angle flips the vertical part and keeps the horizontal one. The new colour
        // marks the bullet as turned; without it the next multiple of 60 would flip it back. The
        // drifters' cyan rings have mode 0 and stay out.
        if (b.colour == COLOUR_CYAN && b.mode >= 4 && b.mode <= 10 && f % 60 == 0) {
            b.colour = COLOUR_ORANGE;
            b.angle = -b.angle;
        }
    }
}

void ringOfEighty(int k) {
    const int f = runPattern(k);
    // One ring per run of the clock. Eighty steps of 0.0785398 make a full turn, with j = 0 on the
    // aim.
    if (f == 0) {
        playShotSound();
        const double aim = aimFrom(k);
        for (int j = 0; j <= 79; ++j)
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = aim + j * 0.0785398,
                       .speed = 2,
                       .kind = KIND_RING,
                       .colour = COLOUR_BLUE});
    }
    ageLiveBullets();
}

namespace {
void turningCross(int k, int colour, double sense) {
    const int f = runPattern(k);
    if (f % 2 == 0) {
        for (int j = 0; j <= 3; ++j) {
            const int mode = randomUpTo(10);
            // f / 4 is whole-number division, so the volleys at f 0 and 2 share an angle and those
            // at 4 and 6 sit pi/20 further on. After 40 frames the cross has made a quarter turn
            // and looks the same again.
            const double a = j * DOWN + sense * ((f / 4) * PI / 20);
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = a,
                       .speed = 3,
                       .kind = KIND_DROP,
                       .colour = colour,
                       .mode = mode});
            playShotSound();
        }
    }
    ageLiveBullets();
}
} // namespace

void spinCross(int k) { turningCross(k, COLOUR_CYAN, 1); }
// Twins started in the same frame overlap their arms at f = 0 and again every 20 frames, each
// having turned another pi/4 its own way.
void counterSpinCross(int k) { turningCross(k, COLOUR_RED, -1); }

void aimedFive(int k) {
    const int f = runPattern(k);
    // Fires at 0, 20, 40 and 60 of each hundred; 80 fails the first test, which leaves a pause of
    // 40 frames.
    if (f % 100 < 71 && f % 20 == 0) {
        const double aim = aimFrom(k);
        for (int j = -2; j <= 2; ++j) {
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = aim + j * PI_6,
                       .speed = 3,
                       .kind = KIND_BALL,
                       .colour = COLOUR_BLUE,
                       .mode = 1});
            playShotSound();
        }
    }
    ageLiveBullets();
}

namespace {
// A shot along the swarm enemy's own heading, every 10 frames.
void headingShot(int k, int f) {
    // The script turns a circling enemy about 2 degrees a step, so shots 10 frames apart leave
    // about 20 degrees apart.
    if (f % 10 == 0) {
        playShotSound();
        fireExtra({.x = hitX(k),
                   .y = hitY(k),
                   .angle = Enemy[k].angle,
                   .speed = 3,
                   .kind = KIND_BALL,
                   .colour = COLOUR_BLUE,
                   .mode = 1});
    }
}
} // namespace

void loopShots(int k) {
    const int f = runPattern(k);
    headingShot(k, f);
    // The first pair leaves at f = 105 and passes 0.4 radians either side of the aim, hemming the
    // player in.
    if (f > 100 && f % 5 == 0) {
        const double aim = aimFrom(k);
        for (int j = -1; j <= 1; j += 2) {
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = aim + 0.4 * j,
                       .speed = 3,
                       .kind = KIND_BALL,
                       .colour = COLOUR_VIOLET});
            playShotSound();
        }
    }
    ageLiveBullets();
}

void loopShotsLate(int k) {
    // Shares its clock record with loopShots and does not rewind it, so f runs on when the script
    // switches from one to the other.
    const int f = runPattern(k);
    headingShot(k, f);
    if (f != 0 && f % 100 == 0) {
        playShotSound();
        fireExtra({.x = hitX(k),
                   .y = hitY(k),
                   .angle = aimFrom(k),
                   .speed = 2,
                   .kind = KIND_RING,
                   .colour = COLOUR_RED,
                   .state = BULLET_APPEARING,
                   .mode = -1});
    }
    // Only the appearing shots age here. One that twenty later swarm calls age past 20 before the
    // pool advance can make it live is gone in the frame it was fired.
    for (int i = 0; i < enemyBulletEnd; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == BULLET_APPEARING)
            b.age += 1;
        // Mode -1 marks the slow rings fired above. The red bullets of the twins and the lines
        // have modes of 0 or more and are left alone.
        if (b.mode == -1 && b.age > 20 && b.colour == COLOUR_RED)
            b.state = BULLET_FREE;
    }
}

void taperedTen(int k) {
    const int f = runPattern(k);
    if (f % 80 == 0) {
        playShotSound();
        const double aim = aimFrom(k);
        // Speeds run 1, 2, 3, 4, 5, 6, 5, 4, 3, 2 from -0.25 to +0.20 radians, so the shot on the
        // aim leads and the group stretches into a point.
        for (int j = -5; j <= 4; ++j)
            fireExtra({.x = hitX(k),
                       .y = hitY(k),
                       .angle = aim + 0.05 * j,
                       .speed = 6.0 - std::abs(j),
                       .kind = KIND_RING,
                       .colour = COLOUR_RED});
    }
    ageLiveBullets();
}
