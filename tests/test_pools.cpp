// The fixed pools: capacities, free-slot searches, the sweep between stages and the per-frame
// advance of every pool.
#include "assets/assets.h"
#include "test_support.h"

#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"

#include <cmath>
#include <functional>
#include <string>

namespace {
// The tests write the global records directly, call the game's functions and read the records
// back. A test that wants a crystal pulled must undo this set-up in two places, the witch's
// position and her state.
class Pools : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The witch far from everything, so crystals are not pulled unless a test says so.
        Player.x = 1000, Player.y = 1000, Player.cx = 1020, Player.cy = 1030;
        // In state 1 the witch pulls no crystals even at close range, so this holds the pull off
        // as well as the distance does.
        Player.state = 1;
    }
};

// The pools mark a record as in use through different fields, active in some and state in others,
// so each case brings its own way to take and release. take returns the index it claimed, or
// NO_INDEX when the pool is full.
struct PoolCase {
    const char *name;
    int capacity;
    std::function<int()> take; // search, then mark the record live
    std::function<void(int)> release;
};

// The capacities are written out as numbers rather than taken from the pools' constants, so a
// changed pool size fails the test instead of moving along with it.
const PoolCase poolCases[] = {
    {"PlayerShot", 1000,
     [] {
         // The search does not claim the record. Until active is set, the next search would return
         // the same index, and without the NO_INDEX check a full pool would be written at an index
         // that is not a record.
         int i = findFreePlayerShot();
         if (i != NO_INDEX)
             PlayerShot[i].active = 1;
         return i;
     },
     [](int i) { PlayerShot[i].active = 0; }},
    {"EnemyBullet", 20000,
     [] {
         // A bullet counts as taken once its state is non-zero; the search itself resets mode and
         // age but leaves the claim to its caller.
         int i = newEnemyBullet();
         if (i != NO_INDEX)
             EnemyBullet[i].state = 1;
         return i;
     },
     [](int i) { EnemyBullet[i].state = 0; }},
    {"Item", 5000,
     [] {
         int i = findFreeItem();
         if (i != NO_INDEX)
             Item[i].active = 1;
         return i;
     },
     [](int i) { Item[i].active = 0; }},
    {"Laser", 100,
     [] {
         int i = findFreeLaser();
         if (i != NO_INDEX)
             Laser[i].state = 1;
         return i;
     },
     [](int i) { Laser[i].state = 0; }},
};
} // namespace

TEST_F(Pools, SearchesHandOutLowestFreeUntilFull) {
    for (const PoolCase &c : poolCases) {
        SCOPED_TRACE(c.name);
        // Getting exactly 0, 1, 2 and so on requires a pool that is empty at the start. The ASSERT
        // stops at the first wrong index instead of reporting up to 20000 of them.
        for (int i = 0; i < c.capacity; ++i)
            ASSERT_EQ(c.take(), i);
        EXPECT_EQ(c.take(), NO_INDEX); // the spawn is skipped
        // The higher record is freed first, so the order of release and the order of index
        // disagree. With 100 lasers, 50 is freed and then 7; the search must still give 7, then
        // 50, then NO_INDEX.
        c.release(c.capacity / 2);
        c.release(7);
        EXPECT_EQ(c.take(), 7);
        EXPECT_EQ(c.take(), c.capacity / 2);
        EXPECT_EQ(c.take(), NO_INDEX);
    }
}

// The bullet search starts above the records it knows to be live; every way a record can become
// free must bring the search back down to it.
TEST_F(Pools, BulletSearchSeesEveryWayARecordIsFreed) {
    // Each way frees something in a full pool, and expected is the lowest index that is free
    // afterwards. Clearing or resetting frees everything, hence 0.
    const struct {
        const char *name;
        std::function<void()> free;
        int expected;
    } ways[] = {
        {"state written", [] { EnemyBullet[123].state = 0; }, 123},
        {"whole record assigned", [] { EnemyBullet[45] = EnemyBulletRecord{}; }, 45},
        {"record copied from a free one", [] { EnemyBullet[6] = EnemyBullet[ENEMY_BULLET_COUNT - 1]; }, 6},
        {"playfield cleared", [] { clearPlayfield(); }, 0},
        {"pools reset", [] { resetPools(); }, 0},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        resetPools();
        // The pool is filled except for its last record, so the first search has to climb to the
        // top. Taking that record and searching once more leaves the search knowing of no free
        // record at all, which is the state from which each way must bring it back down.
        for (int i = 0; i < ENEMY_BULLET_COUNT; ++i)
            EnemyBullet[i].state = 1;
        EnemyBullet[ENEMY_BULLET_COUNT - 1].state = 0;
        ASSERT_EQ(newEnemyBullet(), ENEMY_BULLET_COUNT - 1);
        EnemyBullet[ENEMY_BULLET_COUNT - 1].state = 1;
        ASSERT_EQ(newEnemyBullet(), NO_INDEX);
        // The copy needs a free source, so here two records end up free, the last one and record
        // 6. Freeing the source brings the search down to the last record; the copy must bring it
        // further down, because 6 is the lower of the two.
        if (std::string(way.name) == "record copied from a free one")
            EnemyBullet[ENEMY_BULLET_COUNT - 1].state = 0; // the free record to copy (found too)
        way.free();
        EXPECT_EQ(newEnemyBullet(), way.expected);
    }
}

// Drawing and the hit test stop at the end of the records in use: no way of putting a bullet in
// play may leave it beyond that end.
TEST_F(Pools, NoBulletInPlayLiesBeyondTheEndOfTheRecordsInUse) {
    // Returns an AssertionResult rather than a bool, so a failure names the stray record, its
    // state and the end. enemyBulletEnd is exclusive: with record 19999 in use it is 20000.
    auto nothingBeyondTheEnd = [] {
        for (int i = enemyBulletEnd; i < ENEMY_BULLET_COUNT; ++i)
            if (EnemyBullet[i].state != 0)
                return ::testing::AssertionFailure() << "record " << i << " in state " << EnemyBullet[i].state
                                                     << ", end " << enemyBulletEnd;
        return ::testing::AssertionSuccess();
    };
    resetPools();
    EXPECT_EQ(enemyBulletEnd, 0);
    // Writing a state directly, without a search, must already raise the end to at least 17001.
    // The whole-record copy below carries state 3 with it and must raise the end past 19000 in the
    // same way.
    EnemyBullet[17000].state = 3;
    EXPECT_TRUE(nothingBeyondTheEnd());
    EnemyBullet[19000] = EnemyBullet[17000]; // copied whole
    EXPECT_TRUE(nothingBeyondTheEnd());
    EnemyBullet[19999].state = 1;
    EnemyBullet[19999].x = 100, EnemyBullet[19999].y = 100;     // stays on screen
    // A bullet off screen is freed once its age is above minAge, so -1 lets it go at any age from
    // 0 up.
    EnemyBullet[19000].x = 900, EnemyBullet[19000].minAge = -1; // leaves at the next advance
    EnemyBullet[17000].state = 0;
    advancePools();
    EXPECT_EQ(enemyBulletEnd, 20000);
    // Records 17000 and 19000 are free by now, so with this last one gone the end has to drop from
    // 20000 all the way to 0, past the gaps between them.
    EnemyBullet[19999].state = 0;
    advancePools(); // the advance brings the end down to the last record in use
    EXPECT_EQ(enemyBulletEnd, 0);
    EXPECT_TRUE(nothingBeyondTheEnd());
    fireBullet({.x = 200,
                .y = 200,
                .angle = 0.5,
                .speed = 1,
                .kind = 1,
                .colour = 0,
                .state = 1,
                .minAge = 0,
                .additive = 0,
                .mode = 0});
    EXPECT_TRUE(nothingBeyondTheEnd());
    // An end of 1 shows that the shot went into record 0, the lowest free one, and that the end
    // rose just far enough to cover it.
    EXPECT_EQ(enemyBulletEnd, 1);
}

// Record 6 is passed over even while it is free, so the pool is full after EFFECT_COUNT - 1
// effects. The nth search gives n below 6 and n + 1 from there: n = 5 gives 5, n = 6 gives 7.
TEST_F(Pools, EffectRecordSixIsNeverHandedOut) {
    for (int n = 0; n < EFFECT_COUNT - 1; ++n) {
        const int i = findFreeEffect();
        ASSERT_NE(i, 6);
        ASSERT_EQ(i, n < 6 ? n : n + 1);
        Effect[i].active = 1;
    }
    EXPECT_EQ(findFreeEffect(), NO_INDEX);
    EXPECT_EQ(Effect[6].active, 0);
}

TEST_F(Pools, SearchesPrepareTheRecordsTheyHandOut) {
    Laser[0] = LaserRecord{};
    Laser[0].x = 50, Laser[0].y = 60, Laser[0].length = 300;
    // The search clears the position and leaves length as it was, so whoever takes a laser must
    // set the remaining fields or inherit them from its last use.
    const int l = findFreeLaser();
    ASSERT_EQ(l, 0);
    EXPECT_EQ(Laser[0].x, 0.0);
    EXPECT_EQ(Laser[0].y, 0.0);
    EXPECT_EQ(Laser[0].length, 300); // the caller fills the rest

    // State is not written, so record 0 is still free and is handed out with these leftovers. Mode
    // and age come back as 0, while kind stays 9 until the caller sets it.
    EnemyBullet[0].mode = 3, EnemyBullet[0].age = 40, EnemyBullet[0].kind = 9;
    ASSERT_EQ(newEnemyBullet(), 0);
    EXPECT_EQ(EnemyBullet[0].mode, 0);
    EXPECT_EQ(EnemyBullet[0].age, 0);
    EXPECT_EQ(EnemyBullet[0].kind, 9);
}

TEST_F(Pools, BulletKindRadii) {
    // The radius of kind k is stored in the kindRadius field of bullet record k, so the low
    // records double as a table. Assigning such a record whole also replaces its table entry.
    setBulletKindRadii();
    // Indexed by kind, with entry 0 unused; kind 25, for example, has radius 70. The table must be
    // extended if BULLET_KIND_COUNT grows past 35, or the loop reads beyond it.
    const int radius[36] = {0, 4, 4, 4, 8, 8, 10, 15, 4, 4, 2, 4,  0, 8,  0, 4, 0,  5,
                            0, 0, 3, 4, 0, 0, 4,  70, 3, 6, 6, 45, 0, 10, 0, 0, 15, 80};
    for (int k = 1; k <= BULLET_KIND_COUNT; ++k)
        EXPECT_EQ(EnemyBullet[k].kindRadius, radius[k]) << "kind " << k;
}

TEST_F(Pools, ClearPlayfieldSweepsAllButLasersBossesAndTheWitch) {
    // The values are positional: the fourth is aimScratch and the last is kindRadius, both checked
    // below. Reordering the fields of the record would shift them without a compile error here.
    EnemyBullet[5] = {1, 2, 0.5, 0.25, 3, 4, 5, 6, 1, 30, 2, 1, 4, 8};
    Enemy[3].state = 1, Enemy[3].x = 100, Enemy[3].y = 90, Enemy[3].age = 12, Enemy[3].hitFlash = 1,
    Enemy[3].hp = 40;
    PlayerShot[2].active = 1;
    PatternClock[3] = {1, 55, 9};
    Item[4].active = 1;
    Effect[8] = {1, 2, 0, 0, 1, 30, 5, 77};
    Laser[1].state = 1, Laser[1].frame = 20;
    Boss[1].hp = 500;
    Player.lives = 3, Player.mana = 1234;

    clearPlayfield();

    EXPECT_EQ(EnemyBullet[5].state, 0);
    EXPECT_EQ(EnemyBullet[5].mode, 0);
    EXPECT_EQ(EnemyBullet[5].age, 0);
    EXPECT_EQ(EnemyBullet[5].aimScratch, 0.25); // a saved aim survives
    EXPECT_EQ(EnemyBullet[5].kindRadius, 8);
    EXPECT_EQ(Enemy[3].state, 0);
    EXPECT_EQ(Enemy[3].x, 0.0);
    EXPECT_EQ(Enemy[3].y, 0.0);
    EXPECT_EQ(Enemy[3].age, 0);
    EXPECT_EQ(Enemy[3].hitFlash, 0);
    // The sweep resets chosen fields and does not zero the enemy, so old hit points stay in a
    // freed record and a new enemy cannot count on finding 0 there.
    EXPECT_EQ(Enemy[3].hp, 40);
    EXPECT_EQ(PlayerShot[2].active, 0);
    EXPECT_EQ(PatternClock[3].running, 0);
    EXPECT_EQ(PatternClock[3].frame, 0);
    EXPECT_EQ(PatternClock[3].aux, 0);
    EXPECT_EQ(Item[4].active, 0);
    EXPECT_EQ(Effect[8].active, 0);
    EXPECT_EQ(Effect[8].timer, 0);
    EXPECT_EQ(Effect[8].kind, 0);
    EXPECT_EQ(Effect[8].kindImage, 77); // the picture table is kept
    EXPECT_EQ(Laser[1].state, 1);
    EXPECT_EQ(Laser[1].frame, 20);
    EXPECT_EQ(Boss[1].hp, 500);
    EXPECT_EQ(Player.lives, 3);
    EXPECT_EQ(Player.mana, 1234);
}

TEST_F(Pools, BulletLeavesOnlyOnceOlderThanItsMinAge) {
    // The advance moves the bullet first and then tests its place: 495 + 10 = 505 is beyond 500,
    // while 495 + 5 = 500 is not. A freed bullet also has its age set back to 0, hence the 0, 0
    // endings.
    struct Case {
        double x, y, angle, speed;
        int state, age, minAge;
        int stateAfter, ageAfter;
    } cases[] = {
        {495, 100, 0, 10, 1, 3, 4, 1, 3},         // off screen, but age 3 is not above minAge 4
        {495, 100, 0, 10, 1, 5, 4, 0, 0},         // off screen and old enough
        {495, 100, 0, 5, 1, 5, 4, 1, 5},          // lands exactly on x = 500: still on screen
        {100, -45, -1.570796, 5, 4, 9, 0, 4, 9},  // y = -50 exactly: still on screen
        {100, 505, 1.570796, 5.5, 4, 9, 0, 0, 0}, // persistent bullets leave too
        {-60, 100, 0, 0, 3, 3, 4, 3, 4},          // appearing: aged by the advance, stays while age <= minAge
        {-60, 100, 0, 0, 3, 4, 4, 0, 0},          // appearing at age 4 becomes 5 > minAge: freed
        {100, 100, 0, 1, 3, 4, 4, 1, 5},          // appearing turns live at age 5
        {100, 100, 0, 1, 3, 2, 0, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "x " << c.x << " y " << c.y << " state " << c.state << " age " << c.age);
        EnemyBulletRecord &b = EnemyBullet[100];
        // The cases share one record, so it is blanked first; otherwise a field left by the
        // previous case could decide the result of this one.
        b = EnemyBulletRecord{};
        b.x = c.x, b.y = c.y, b.angle = c.angle, b.speed = c.speed;
        b.state = c.state, b.age = c.age, b.minAge = c.minAge;
        advancePools();
        EXPECT_EQ(b.state, c.stateAfter);
        EXPECT_EQ(b.age, c.ageAfter);
    }
}

TEST_F(Pools, BulletsMoveAlongTheirAngle) {
    EnemyBullet[0].state = 1, EnemyBullet[0].x = 100, EnemyBullet[0].y = 100;
    EnemyBullet[0].angle = 0.785398, EnemyBullet[0].speed = 2;
    advancePools();
    // y grows downwards, so a positive angle leads down and to the right; both coordinates go from
    // 100 to about 101.414.
    EXPECT_NEAR(EnemyBullet[0].x, 100 + std::cos(0.785398) * 2, 1e-12);
    EXPECT_NEAR(EnemyBullet[0].y, 100 + std::sin(0.785398) * 2, 1e-12);
    EXPECT_EQ(EnemyBullet[0].age, 0); // live bullets are aged by their patterns, not here
}

TEST_F(Pools, CrystalsSlowThenFallFasterUntilTheyLeave) {
    Item[0] = ItemRecord{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The angle points straight up, and the advance takes 0.1 off the speed every frame. Once the
    // speed is negative the crystal moves backwards along that angle, which is how it falls
    // without turning round.
    Item[0].active = 1, Item[0].x = 200, Item[0].y = 300, Item[0].angle = -1.570796, Item[0].speed = 1.0;
    Item[0].mode = 4, Item[0].radius = 5, Item[0].kind = 2;
    double lastY = Item[0].y;
    // The first step goes upwards and is not compared, so this starting value is replaced before
    // the check on the acceleration uses it.
    double lastStep = -1e9;
    int frames = 0;
    bool fell = false;
    // The frame limit turns a crystal that never leaves into a failed check below instead of an
    // endless loop.
    while (Item[0].active && frames < 1000) {
        advancePools();
        ++frames;
        const double step = Item[0].y - lastY; // positive = down
        if (step > 0) {
            fell = true;
            EXPECT_NEAR(step - lastStep, 0.1, 1e-9) << "frame " << frames;
        }
        if (fell) {
            EXPECT_GT(step, 0) << "frame " << frames;
        }
        lastStep = step;
        lastY = Item[0].y;
    }
    EXPECT_TRUE(fell);
    EXPECT_LT(frames, 1000);
    // Freeing the crystal leaves its y in place, so the position where it left can still be read
    // and shows that it went out at the bottom.
    EXPECT_GT(lastY, 485);
}

TEST_F(Pools, CrystalsNearTheWitchArePulledToHerCentre) {
    Player.state = 0;
    Player.x = 200, Player.y = 300, Player.cx = 220, Player.cy = 330;
    // With the sprite's corner at 200, 300 the square runs from 150 to 250 across and from 250 to
    // 350 down, edges excluded. The last case repeats the first one's position, so the witch's
    // state alone makes the difference.
    struct Case {
        double x, y;
        int playerState;
        bool pulled;
    } cases[] = {
        {230, 320, 0, true},                        // inside the 100 x 100 square round the sprite's corner
        {151, 251, 0, true},  {250, 300, 0, false}, // on the edge: the test is strict
        {200, 350, 0, false}, {230, 320, 1, false}, // respawning: no pull
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " state " << c.playerState);
        Player.state = c.playerState;
        Item[0] = ItemRecord{};
        Item[0].active = 1, Item[0].x = c.x, Item[0].y = c.y, Item[0].angle = 0, Item[0].speed = 0;
        Item[0].mode = 4, Item[0].radius = 5;
        advancePools();
        if (c.pulled) {
            // The speed goes from 0 to -0.1 as for any crystal, and the pull takes off 1 more. The
            // angle points from her centre to the crystal, so a negative speed brings it nearer:
            // at 230, 320 the angle is -45 degrees and the crystal moves left and down.
            EXPECT_NEAR(Item[0].speed, -1.1, 1e-12);
            EXPECT_DOUBLE_EQ(Item[0].angle, std::atan2(c.y - 330, c.x - 220));
            // The distance is taken after the first advance, when angle and speed are already
            // those of the pull, so the second advance must shorten it.
            const double before = std::hypot(Item[0].x - 220, Item[0].y - 330);
            advancePools();
            EXPECT_LT(std::hypot(Item[0].x - 220, Item[0].y - 330), before);
        } else {
            EXPECT_NEAR(Item[0].speed, -0.1, 1e-12);
            EXPECT_DOUBLE_EQ(Item[0].angle, -1.570796);
        }
    }
}

TEST_F(Pools, PlayerShotsLeaveAndTheBeamFollowsTheWitch) {
    Player.cx = 321;
    PlayerShot[0] = PlayerShotRecord{};
    PlayerShot[0].active = 1, PlayerShot[0].x = 100, PlayerShot[0].y = -40, PlayerShot[0].angle = -1.570796;
    PlayerShot[0].speed = 15, PlayerShot[0].kind = 1;
    PlayerShot[1] = PlayerShotRecord{};
    // A shot of kind 4 is the beam: its x is replaced by the witch's centre at every advance, so
    // the 0 given here does not last, while y still moves by the speed.
    PlayerShot[1].active = 1, PlayerShot[1].x = 0, PlayerShot[1].y = 300, PlayerShot[1].angle = -1.570796;
    PlayerShot[1].speed = 10, PlayerShot[1].kind = 4;
    advancePools();
    EXPECT_EQ(PlayerShot[0].active, 0); // y = -55
    EXPECT_EQ(PlayerShot[1].active, 1);
    EXPECT_EQ(PlayerShot[1].x, 321.0);
    EXPECT_NEAR(PlayerShot[1].y, 290, 1e-9);
    // The beam takes the new column before its place is tested, so it is gone in the same advance,
    // although its x was 321 until then.
    Player.cx = 476; // a beam's column leaves at x > 475
    advancePools();
    EXPECT_EQ(PlayerShot[1].active, 0);
}

// Clock n belongs to enemy n. A dead enemy and one that never spawned are both in state 0; a
// non-zero age tells them apart, and it is what makes the advance stop the clock and rewind it to
// 0.
TEST_F(Pools, PatternClocksRunAndRewindForTheNextEnemy) {
    PatternClock[0] = {1, 10, 0}; // enemy 0 alive
    Enemy[0].state = 1;
    PatternClock[1] = {1, 10, 0}; // enemy 1 dead after living
    Enemy[1].state = 0, Enemy[1].age = 30;
    PatternClock[2] = {0, 10, 0}; // enemy 2 never spawned: keeps its frame
    Enemy[2].state = 0, Enemy[2].age = 0;
    PatternClock[3] = {1, 10, 0}; // killed enemies (state 2) keep their clock running
    Enemy[3].state = 2, Enemy[3].age = 30;
    advancePools();
    EXPECT_EQ(PatternClock[0].frame, 11);
    EXPECT_EQ(PatternClock[0].running, 1);
    EXPECT_EQ(PatternClock[1].frame, 0);
    EXPECT_EQ(PatternClock[1].running, 0);
    EXPECT_EQ(PatternClock[2].frame, 10);
    EXPECT_EQ(PatternClock[3].frame, 11);
}

// The limit is x = 480 and is tested after the move: 470 + 11 = 481 is removed, 470 + 10 = 480
// stays. The killed enemy has speed 50, so it would be far outside if it still moved.
TEST_F(Pools, EnemiesLeavingTheScreenAreRemoved) {
    Enemy[0].state = 1, Enemy[0].x = 470, Enemy[0].y = 100, Enemy[0].angle = 0, Enemy[0].speed = 11;
    Enemy[1].state = 1, Enemy[1].x = 470, Enemy[1].y = 100, Enemy[1].angle = 0, Enemy[1].speed = 10;
    Enemy[2].state = 2, Enemy[2].x = 470, Enemy[2].y = 100, Enemy[2].angle = 0, Enemy[2].speed = 50;
    advancePools();
    EXPECT_EQ(Enemy[0].state, 0);
    EXPECT_EQ(Enemy[1].state, 1);
    EXPECT_EQ(Enemy[1].x, 480.0);
    EXPECT_EQ(Enemy[2].state, 2); // killed enemies no longer move
    EXPECT_EQ(Enemy[2].x, 470.0);
}

TEST_F(Pools, EffectsRiseOrConvergeAndExpire) {
    // The picture for effects of kind 5 is kept in record 11, whether or not that record is in use
    // as an effect; the draw below must come out with this handle.
    Effect[11].kindImage = 42;
    Effect[0] = EffectRecord{};
    Effect[0].active = 1, Effect[0].kind = 5, Effect[0].y = 500, Effect[0].speed = 20, Effect[0].timer = 200;
    Effect[1] = EffectRecord{};
    Effect[1].active = 1, Effect[1].kind = -1, Effect[1].x = 100, Effect[1].y = 100;
    Effect[1].angle = 0, Effect[1].speed = 2.6, Effect[1].timer = 2;
    headlessRecordDraws(1);
    // The overlays are emptied before the advance that fills them, so the count below covers this
    // one frame. A count of 1 also shows that the particle of kind -1 adds no overlay.
    clearOverlays();
    advancePools();
    drawOverlays(); // the particle as the advance left it, over the field
    // Its angle is 0, yet y drops by the full speed: this kind rises straight up, while kind -1
    // below moves along its angle.
    EXPECT_EQ(Effect[0].y, 480.0);
    EXPECT_EQ(Effect[0].timer, 199);
    EXPECT_NEAR(Effect[1].x, 102.6, 1e-12);
    EXPECT_EQ(Effect[1].active, 1);
    ASSERT_EQ(headlessDrawCount(), 1);
    const DrawCall &d = headlessDraws()[0];
    EXPECT_EQ(d.op, DrawOp::Rotated);
    EXPECT_EQ(d.handle, 42);
    EXPECT_EQ(d.blendMode, BLEND_ADD);
    EXPECT_EQ(d.blendParam, 55);
    EXPECT_EQ(d.clipX2, 450);
    EXPECT_NEAR(d.scaleX, 1.0 / 30.0, 1e-12);
    // The second particle's timer of 2 runs out on this second advance, so it is freed in the
    // middle of the screen.
    advancePools();
    EXPECT_EQ(Effect[1].active, 0);
    for (int f = 0; f < 25; ++f)
        advancePools(); // y = 460 - 25 * 20 = -40
    EXPECT_EQ(Effect[0].active, 1);
    advancePools(); // y = -60 is not below -60
    EXPECT_EQ(Effect[0].active, 1);
    // This brings y to -80 and frees the effect. Its timer started at 200 and fewer than 30
    // advances have passed, so it is the position and not the timer that ends it.
    advancePools();
    EXPECT_EQ(Effect[0].active, 0);
}
