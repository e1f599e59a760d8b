// What stage scripts share: spawning enemies, firing bullets and lasers, aiming, moving bosses and
// the clear between boss phases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/patterns.h"
#include "stages/stage.h"
#include "test_support.h"

namespace {
// A PNG that is only its header and end, enough for the kit to know its size.
std::string pngOfSize(uint32_t w, uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // PNG stores its numbers with the high byte first, so a width of 57 becomes the bytes 00 00 00
    // 39 in hexadecimal.
    auto be32 = [&png](uint32_t v) {
        for (int i = 3; i >= 0; i--)
            png.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // The header chunk carries 13 bytes of data: two 4-byte sizes and the 5 bytes that follow
    // them.
    be32(13);
    png += "IHDR";
    be32(w), be32(h);
    // The length is given because the literal contains NUL bytes, which would otherwise end it
    // early.
    png += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);
    // The zero before this one fills the header's checksum field; this one is the length of the
    // empty end chunk. No checksum is computed, so the image only suits a reader that does not
    // verify them.
    be32(0);
    png += "IEND";
    be32(0);
    return png;
}

using HelperTest = WorldTest;

// The age of 99 left in the record proves that a spawn resets it. Type 3 is the one case whose two
// hit offsets differ from each other and from its radius.
TEST_F(HelperTest, SpawnEnemySetsItsSizeClass) {
    struct {
        int type, radius;
        double ox, oy;
    } cases[] = {{0, 20, 20, 20}, {1, 10, 10, 10}, {2, 15, 15, 15}, {3, 30, 35, 40}};
    for (const auto &c : cases) {
        Enemy[7].age = 99;
        spawnEnemy({.index = 7, .hp = 120, .type = c.type, .x = 30, .y = 40, .angle = 1.25, .speed = 3});
        const EnemyRecord &e = Enemy[7];
        EXPECT_EQ(e.state, 1);
        EXPECT_EQ(e.hp, 120);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.x, 30);
        EXPECT_EQ(e.y, 40);
        EXPECT_EQ(e.angle, 1.25);
        EXPECT_EQ(e.speed, 3);
        EXPECT_EQ(e.age, 0);
        EXPECT_EQ(e.radius, c.radius) << "type " << c.type;
        EXPECT_EQ(e.hitOffsetX, c.ox);
        EXPECT_EQ(e.hitOffsetY, c.oy);
    }
    // A type without a size class keeps what the script wrote before.
    Enemy[8].radius = 44, Enemy[8].hitOffsetX = 5, Enemy[8].hitOffsetY = 6;
    spawnEnemy({.index = 8, .hp = 10, .type = 7, .x = 0, .y = 0, .angle = 0, .speed = 0});
    EXPECT_EQ(Enemy[8].radius, 44);
    EXPECT_EQ(Enemy[8].hitOffsetX, 5);
    EXPECT_EQ(Enemy[8].hitOffsetY, 6);
}

// The angle is the arctangent of target minus source with y growing downwards: from (332, 456)
// both differences are -100, which gives -3/4 pi, up and to the left.
TEST_F(HelperTest, AimAtPlayerPointsAtTheHitCentre) {
    Player.cx = 232, Player.cy = 356;
    EXPECT_DOUBLE_EQ(aimAtPlayer(232, 0), M_PI / 2);
    EXPECT_DOUBLE_EQ(aimAtPlayer(0, 356), 0);
    EXPECT_DOUBLE_EQ(aimAtPlayer(332, 456), -3 * M_PI / 4);
}

// Record 0 is taken, so the bullet must land in record 1, whose leftover mode and age have to be
// cleared by the firing itself.
TEST_F(HelperTest, FireBulletFillsTheLowestFreeRecord) {
    EnemyBullet[0].state = 1;
    EnemyBullet[1].mode = 5, EnemyBullet[1].age = 9;
    const int i = fireBullet({.x = 10,
                              .y = 20,
                              .angle = 0.5,
                              .speed = 3,
                              .kind = 7,
                              .colour = 4,
                              .state = 3,
                              .minAge = 6,
                              .additive = 1});
    ASSERT_EQ(i, 1);
    const EnemyBulletRecord &b = EnemyBullet[1];
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.angle, 0.5);
    EXPECT_EQ(b.speed, 3);
    EXPECT_EQ(b.kind, 7);
    EXPECT_EQ(b.colour, 4);
    EXPECT_EQ(b.state, 3);
    EXPECT_EQ(b.minAge, 6);
    EXPECT_EQ(b.additive, 1);
    EXPECT_EQ(b.mode, 0);
    EXPECT_EQ(b.age, 0);

    // State 4 counts as occupied like the others, so a pool full of such bullets has no record to
    // give.
    for (EnemyBulletRecord &r : EnemyBullet)
        r.state = 4;
    EXPECT_EQ(fireBullet({.x = 0, .y = 0, .angle = 0, .speed = 1, .kind = 1, .colour = 0, .state = 1}),
              NO_INDEX);
}

// The pool fills in index order, and x equals the index, so record 42 shows that a laser's values
// went to the index returned.
TEST_F(HelperTest, LaserIsNotFiredIntoAFullPool) {
    for (int k = 0; k < LASER_COUNT; k++)
        ASSERT_EQ(fireLaser({.x = double(k),
                             .y = 5,
                             .length = 400,
                             .angle = 1.0,
                             .turnRate = 0.01,
                             .warnFrames = 30,
                             .endFrame = 130,
                             .style = 1}),
                  k);
    const LaserRecord &l = Laser[42];
    EXPECT_EQ(l.x, 42);
    EXPECT_EQ(l.y, 5);
    EXPECT_EQ(l.length, 400);
    EXPECT_EQ(l.angle, 1.0);
    EXPECT_EQ(l.turnRate, 0.01);
    EXPECT_EQ(l.warnFrames, 30);
    EXPECT_EQ(l.endFrame, 130);
    EXPECT_EQ(l.frame, 0);
    EXPECT_EQ(l.style, 1);
    EXPECT_EQ(l.state, 1);
    EXPECT_EQ(fireLaser({.x = 1,
                         .y = 1,
                         .length = 1,
                         .angle = 0,
                         .turnRate = 0,
                         .warnFrames = 1,
                         .endFrame = 2,
                         .style = 0}),
              NO_INDEX);
    // The refused laser had x = 1; record 0 still holding 0 shows that nothing was overwritten.
    EXPECT_EQ(Laser[0].x, 0);
}

// The boss moved is the one at index stageNo. A call at clock 1 stores the starting point as the
// anchor, and after t of T calls the covered part is t/T * (2 - t/T): at 100 of 200 that is 0.5 *
// 1.5 = 0.75.
TEST_F(HelperTest, DeceleratedGlideLandsExactlyOnItsLastCall) {
    stageNo = 2;
    BossRecord &b = Boss[2];
    b.drawX = 30, b.drawY = 350, b.x = 58, b.y = 398;
    b.clock = 1;
    for (int call = 1; call <= 200; call++) {
        moveBossDecelerated(200, 100, 200);
        if (call == 100) { // half the time covers three quarters of the way
            EXPECT_DOUBLE_EQ(b.drawX, 30 + 170 * 0.75);
            EXPECT_DOUBLE_EQ(b.drawY, 350 - 250 * 0.75);
        }
    }
    EXPECT_EQ(b.drawX, 200);
    EXPECT_EQ(b.drawY, 100);
    // The hit position keeps its starting distance from the sprite, 28 across and 48 down.
    EXPECT_EQ(b.x, 228);
    EXPECT_EQ(b.y, 148);
    EXPECT_EQ(b.clock, 201);
    EXPECT_EQ(b.moveAnchorX, 30);
    EXPECT_EQ(b.moveAnchorY, 350);
    // The path is a parabola: calling on carries the boss back.
    moveBossDecelerated(200, 100, 200);
    // Call 201 gives 1.005 * 0.995 = 0.999975 of the way, so drawX falls back to about 199.996. A
    // script has to stop calling once the time is up.
    EXPECT_LT(b.drawX, 200);
}

// Setting the clock back to 1 makes each call the first of ten from the current place. It covers
// 0.1 * 1.9 = 19/100 of what is left, so the distance runs 100, 81, 65.61 and never quite reaches
// zero.
TEST_F(HelperTest, RestartedEveryFrameTheGlideBecomesAnApproach) {
    stageNo = 1;
    BossRecord &b = Boss[1];
    b.drawX = 100, b.drawY = 0, b.x = 128, b.y = 48;
    for (int frame = 0; frame < 3; frame++) {
        const double before = 200 - b.drawX;
        b.clock = 1;
        moveBossDecelerated(200, 0, 10);
        EXPECT_NEAR(200 - b.drawX, before * (1 - 19.0 / 100), 1e-9);
        EXPECT_NEAR(b.x - b.drawX, 28, 1e-9);
    }
}

// Here the move anchor holds the goal, not the start as in the decelerated glide. The part covered
// is the sine of a quarter turn scaled by moveStep over the span, and the hit position is the
// sprite's corner plus half the size of the boss's first frame.
TEST_F(HelperTest, EasedMoveStandsStillAtStepZeroAndOnTheGoalAtTheSpan) {
    writeFile("boss.png", pngOfSize(57, 97));
    BossRecord &b = Boss[10];
    b.frames[0] = loadImage("boss.png");
    ASSERT_GE(b.frames[0], 0);
    b.drawX = 100, b.drawY = 50, b.x = 0, b.y = 0;
    b.moveAnchorX = 300, b.moveAnchorY = 150;
    b.moveStep = 0;
    moveBossEased(10, 40);
    EXPECT_EQ(b.drawX, 100);
    EXPECT_EQ(b.drawY, 50);
    EXPECT_EQ(b.x, 128); // integer halves of 57 x 97
    EXPECT_EQ(b.y, 98);

    b.moveStep = 20;
    moveBossEased(10, 40);
    // Step 20 of 40 is an eighth of a turn, whose sine is about 0.7071, so x is near 241.42.
    EXPECT_NEAR(b.drawX, 100 + 200 * std::sin(0.785398), 1e-9);

    b.moveStep = 40;
    moveBossEased(10, 40);
    EXPECT_NEAR(b.drawX, 300, 1e-9);
    EXPECT_NEAR(b.drawY, 150, 1e-9);
    EXPECT_NEAR(b.x, 328, 1e-9);
    EXPECT_NEAR(b.y, 198, 1e-9);
}

// The 60 lasers occupy records 0 to 59. The clear reaches only indices 0 to 49, so 50 to 59 keep
// running, and the records from 60 on were never in use.
TEST_F(HelperTest, PhaseClearStopsTheFirstHalfOfTheLasers) {
    for (int k = 0; k < 60; k++)
        fireLaser({.x = 200,
                   .y = 0,
                   .length = 400,
                   .angle = 1.0,
                   .turnRate = 0,
                   .warnFrames = 30,
                   .endFrame = 130,
                   .style = 0});
    clearForPhase();
    for (int k = 0; k < LASER_COUNT; k++)
        EXPECT_EQ(Laser[k].state, k >= 50 && k < 60 ? 1 : 0) << "laser " << k;
}

// A puff keeps its angle but slows to speed 1. Bullets in state 3 are left alone, so the clear has
// to be called on successive frames to catch them once they turn live.
TEST_F(HelperTest, PhaseClearTurnsLiveAndPersistentBulletsIntoPuffs) {
    const int live =
        fireBullet({.x = 10, .y = 10, .angle = 0.3, .speed = 4, .kind = 5, .colour = 6, .state = 1});
    const int persistent =
        fireBullet({.x = 20, .y = 10, .angle = 0.3, .speed = 4, .kind = 5, .colour = 6, .state = 4});
    const int appearing =
        fireBullet({.x = 30, .y = 10, .angle = 0.3, .speed = 4, .kind = 5, .colour = 6, .state = 3});
    clearForPhase();
    for (int i : {live, persistent}) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        EXPECT_EQ(b.state, 2);
        EXPECT_EQ(b.kind, 23);
        EXPECT_EQ(b.colour, 0);
        EXPECT_EQ(b.speed, 1.0);
        EXPECT_EQ(b.angle, 0.3);
    }
    EXPECT_EQ(EnemyBullet[appearing].state, 3);
    EXPECT_EQ(EnemyBullet[appearing].kind, 5);
    // The puffs age inside clearForPhase itself: the call that made them was the first, and they
    // outlast calls 2 to 9.
    for (int k = 2; k <= 9; k++)
        clearForPhase();
    EXPECT_EQ(EnemyBullet[live].state, 2);
    clearForPhase(); // the tenth frame
    EXPECT_EQ(EnemyBullet[live].state, 0);
    EXPECT_EQ(EnemyBullet[persistent].state, 0);
    EXPECT_EQ(EnemyBullet[appearing].state, 3);

    EnemyBullet[appearing].state = 1; // it has finished appearing
    clearForPhase();
    EXPECT_EQ(EnemyBullet[appearing].state, 2);
}
} // namespace
