// Stage 3: where its waves appear and when they fire, the tough one's act and its skip, the
// enemies' and Almana's patterns, her phases and breaks, the boss sequence's hand-over to stage 4,
// and the whole stage played through veskaria-sim's entry with each weapon.
#include "pattern_fixture.h"
#include "test_support.h"

#include "app/world.h"
#include "assets/assets.h"
#include "core/game.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "sim.h"
#include "stages/boss.h"
#include "stages/stage.h"
#include "stages/stage3/stage3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double DOWN = 1.570796, LEFT = -3.141592;
constexpr double FIVE_DEGREES = 0.08726644444444445;

double wrapAngle(double a) { return std::remainder(a, 2 * 3.141592653589793); }

// Whether `a` is a whole number of `step`s, from lo to hi of them.
bool isMultipleOf(double a, double step, int lo, int hi) {
    const double n = a / step;
    return std::fabs(n - std::round(n)) < 1e-9 && std::round(n) >= lo && std::round(n) <= hi;
}

int liveCount() {
    int n = 0;
    for (const EnemyBulletRecord &b : EnemyBullet)
        n += b.state != 0;
    return n;
}

class StageThreeTest : public PatternTest {
  protected:
    void SetUp() override {
        PatternTest::SetUp();
        stageNo = 3;
        setBossStartValues();
    }
    // Script, then the pool advance, as a play frame runs them; stops after the script of `clock`.
    void runTo(int clock) {
        while (stageClock < clock - 1) {
            stage3Frame();
            advancePools();
        }
        stage3Frame();
    }
    // Runs frame by frame up to `last`, noting how many bullets each script frame added.
    std::map<int, int> volleysUpTo(int last) {
        std::map<int, int> added;
        while (stageClock < last) {
            const int before = liveCount();
            stage3Frame();
            if (liveCount() > before)
                added[stageClock] = liveCount() - before;
            advancePools();
        }
        return added;
    }
};

TEST_F(StageThreeTest, wavesAppearWhereTheTimelinePutsThem) {
    struct Spawn {
        int clock, index, x, y, hp;
        double angle, speed; // speed as the frame's own braking leaves it
    };
    const Spawn spawns[] = {
        {360, 1, 450, 50, 30, LEFT, 4},      {360, 2, 450, 100, 30, LEFT, 4},
        {440, 9, 450, 50, 30, LEFT, 4},      {440, 10, 450, 100, 30, LEFT, 4},
        {600, 11, 0, -50, 30, DOWN, 2},      {870, 20, 270, -50, 30, DOWN, 2},
        {900, 21, 420, -50, 30, DOWN, 2},    {1170, 30, 150, -50, 30, DOWN, 2},
        {1220, 31, 15, -20, 40, DOWN, 1.99}, {1300, 61, 450, 50, 30, LEFT, 4},
        {1360, 62, 450, 100, 30, LEFT, 4},   {1780, 59, 435, -20, 40, DOWN, 1.99},
        {1780, 69, 450, 50, 30, LEFT, 4},    {1840, 70, 450, 100, 30, LEFT, 4},
        {1880, 71, 450, 50, 30, LEFT, 4},    {2240, 80, 450, 100, 30, LEFT, 4},
        {2400, 81, 200, -50, 800, DOWN, 4},
    };
    for (const Spawn &s : spawns) {
        if (stageClock != s.clock) {
            if (stageClock > 0)
                advancePools();
            runTo(s.clock);
        }
        const EnemyRecord &e = Enemy[s.index];
        SCOPED_TRACE("enemy " + std::to_string(s.index) + " at " + std::to_string(s.clock));
        EXPECT_EQ(e.state, ENEMY_ALIVE);
        EXPECT_EQ(e.x, s.x);
        EXPECT_EQ(e.y, s.y);
        EXPECT_EQ(e.type, 0);
        EXPECT_EQ(e.radius, 20);
        EXPECT_EQ(e.hp, s.hp);
        EXPECT_EQ(e.angle, s.angle);
        EXPECT_NEAR(e.speed, s.speed, 1e-12);
    }
}

TEST_F(StageThreeTest, crossingPairsFanOnceEachAndTheColumnOpensWithAGapRing) {
    // Each pair fans on its first call; the second call, off the fan's beat, fires nothing. The
    // column's first enemy (in at 600, called from 601) rings at 626 and streams at 631.
    const std::map<int, int> expected = {{370, 10}, {390, 10}, {410, 10}, {430, 10},
                                         {450, 10}, {626, 19}, {631, 27}};
    EXPECT_EQ(volleysUpTo(640), expected);
    EXPECT_EQ(musicTrack, 6);
}

// Each wave's pattern runs only inside its clock window: a live enemy whose clock stands on a
// firing frame fires at the window's edges and not one frame outside them.
TEST_F(StageThreeTest, patternsRunOnlyInsideTheirWindows) {
    struct Case {
        const char *what;
        int index, frame, clock, bullets;
    };
    const Case cases[] = {
        {"column, first frame", 15, 25, 601, 19},    {"column, before", 15, 25, 600, 0},
        {"column, last frame", 15, 25, 1399, 19},    {"column, after", 15, 25, 1400, 0},
        {"sweep, first frame", 40, 0, 1201, 1},      {"sweep, before", 40, 0, 1200, 0},
        {"sweep, last frame", 40, 0, 2799, 1},       {"sweep, after", 40, 0, 2800, 0},
        {"crossers, first frame", 70, 0, 1201, 2},   {"crossers, before", 70, 0, 1200, 0},
        {"crossers, last frame", 70, 0, 2799, 2},    {"crossers, after", 70, 0, 2800, 0},
        {"tough one, first frame", 81, 0, 2501, 11}, {"tough one, before", 81, 0, 2500, 0},
        {"tough one, last frame", 81, 0, 3499, 11},  {"tough one, waiting", 81, 0, 3500, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearPlayfield();
        // The tough one stays alive off its beat, so the sweep's and crossers' windows do not skip.
        placeEnemy(81, 0, 300);
        PatternClock[81].frame = 1;
        placeEnemy(c.index, 200, 150);
        PatternClock[c.index].frame = c.frame;
        const double speed = Enemy[c.index].speed;
        stageClock = c.clock - 1;
        stage3Frame();
        int fromEnemy = 0;
        for (const EnemyBulletRecord &b : EnemyBullet)
            fromEnemy += b.state != 0 && b.x == 220 && b.y == 170;
        EXPECT_EQ(fromEnemy, c.bullets);
        EXPECT_EQ(stageClock, c.clock);
        // The sweep brakes on exactly the frames it fires.
        if (c.index == 40) {
            EXPECT_NEAR(Enemy[40].speed, speed - (c.bullets ? 0.01 : 0), 1e-12);
        }
    }
}

TEST_F(StageThreeTest, sweepEnemiesDripEveryTenFramesStopNearY180AndBackOut) {
    std::set<int> dripClocks;
    double deepest = -100;
    int stopped = -1, gone = -1;
    while (stageClock < 1700 && gone < 0) {
        stage3Frame();
        // A drip leaves from its dropper's hit centre and moves only with the pool advance.
        if (stageClock >= 1220 && stageClock < 1300 && Enemy[31].state == ENEMY_ALIVE)
            for (const EnemyBulletRecord &b : EnemyBullet)
                if (b.state != 0 && b.kind == 13 && b.x == Enemy[31].x + 20 && b.y == Enemy[31].y + 20)
                    dripClocks.insert(stageClock);
        advancePools();
        if (stageClock >= 1220) {
            deepest = std::max(deepest, Enemy[31].y);
            if (stopped < 0 && Enemy[31].speed <= 1e-9)
                stopped = stageClock;
            if (Enemy[31].state == ENEMY_NONE)
                gone = stageClock;
        }
    }
    EXPECT_EQ(dripClocks, (std::set<int>{1220, 1230, 1240, 1250, 1260, 1270, 1280, 1290}));
    EXPECT_NEAR(stopped, 1220 + 199, 1);
    EXPECT_NEAR(deepest, 179, 1);
    // Backing out with ever more speed, it leaves through the top.
    ASSERT_GT(gone, 1420);
    EXPECT_LT(Enemy[31].y, -50);
    EXPECT_LT(Enemy[31].speed, 0);
}

TEST_F(StageThreeTest, toughOneHaltsFourFramesAfter2450) {
    runTo(2450);
    EXPECT_EQ(Enemy[81].speed, 4);
    const double restY = Enemy[81].y + 4 + 3 + 2 + 1; // the advance after 2450 moves it 4, then 3, 2, 1
    for (int c = 2451; c <= 2455; ++c) {
        advancePools();
        runTo(c);
        EXPECT_EQ(Enemy[81].speed, std::max(0, 4 - (c - 2450))) << c;
    }
    advancePools();
    runTo(2499);
    advancePools();
    EXPECT_NEAR(Enemy[81].y, restY, 1e-9); // sin(1.570796) is a hair short of 1
    EXPECT_EQ(Enemy[81].speed, 0);
}

TEST_F(StageThreeTest, bringingTheToughOneDownSkipsToTheClearOut) {
    struct Case {
        const char *what;
        int killAt; // 0: left alive
    };
    // Its last check is at 3499, so the latest blow that skips lands in the frame of 3498.
    for (const Case &c :
         {Case{"destroyed at 2600", 2600}, Case{"destroyed at 3498", 3498}, Case{"left alive", 0}}) {
        SCOPED_TRACE(c.what);
        clearPlayfield();
        stageClock = 2500;
        placeEnemy(81, 200, 160);
        runTo(c.killAt ? c.killAt : 3499);
        ASSERT_GT(liveCount(), 0); // its fan is on the field
        advancePools();
        if (c.killAt) {
            Enemy[81].state = ENEMY_KILLED; // as the hit test leaves it
            stage3Frame();
            // The skip and the first clear-out frame come together.
            EXPECT_EQ(stageClock, 3700);
        } else {
            runTo(3699);
            advancePools();
            stage3Frame();
            EXPECT_EQ(stageClock, 3700);
            EXPECT_EQ(Enemy[81].speed, 4); // it leaves downwards
            EXPECT_EQ(Enemy[81].state, ENEMY_ALIVE);
        }
        for (const EnemyBulletRecord &b : EnemyBullet)
            EXPECT_NE(b.state, BULLET_LIVE);
        advancePools();
        runTo(3797);
        advancePools();
        EXPECT_EQ(liveCount(), 0);
        dialoguePage = 5;
        runTo(3798);
        EXPECT_EQ(dialoguePage, 0);
    }
}

// ---------------------------------------------------------------- the enemies' patterns

TEST_F(PatternTest, aimedDripFiresEveryTenFramesAndAgesThePoolOncePerCall) {
    placeEnemy(40, 100, 100);
    const double aim = aimAtPlayer(120, 120);
    EXPECT_EQ(firingCalls(31, [] { aimedDrip(40); }), (std::vector<int>{0, 10, 20, 30}));
    EXPECT_EQ(shotSounds(), 4);
    const EnemyBulletRecord &b = EnemyBullet[liveBullets().back()];
    EXPECT_EQ(b.kind, 13);
    EXPECT_EQ(b.colour, 40 % 9);
    EXPECT_EQ(b.speed, 3);
    EXPECT_EQ(b.minAge, 0);
    EXPECT_EQ(b.additive, 0);
    EXPECT_NEAR(wrapAngle(b.angle - aim), 0, 1e-12);

    // Every call ages every live bullet, so two droppers age them two steps a frame; any record
    // past 300 goes back to 0, free ones too.
    clearPlayfield();
    placeEnemy(40, 100, 100);
    placeEnemy(41, 200, 100);
    PatternClock[40].frame = PatternClock[41].frame = 1;
    const int live = fireBullet({.x = 10, .y = 10, .angle = 0, .speed = 0, .kind = 1, .colour = 0});
    EnemyBullet[live].age = 5;
    EnemyBullet[7000].age = 301;
    aimedDrip(40);
    aimedDrip(41);
    EXPECT_EQ(EnemyBullet[live].age, 7);
    EXPECT_EQ(EnemyBullet[7000].age, 0);
}

TEST_F(PatternTest, aimedTwinFiresAPairEveryFifthFrame) {
    placeEnemy(70, 300, 60);
    const double aim = aimAtPlayer(320, 80);
    aimedTwin(70);
    std::vector<int> b = liveBullets();
    ASSERT_EQ(b.size(), 2u);
    for (int n = 0; n < 2; ++n) {
        const EnemyBulletRecord &r = EnemyBullet[b[n]];
        EXPECT_NEAR(wrapAngle(r.angle - (aim + 0.2 * (n == 0 ? -1 : 1))), 0, 1e-12);
        EXPECT_EQ(r.kind, 13);
        EXPECT_EQ(r.colour, 9);
        EXPECT_EQ(r.speed, 4);
        EXPECT_EQ(r.minAge, 4);
        EXPECT_EQ(r.age, 1);
        EXPECT_EQ(r.x, 320);
        EXPECT_EQ(r.y, 80);
    }
    EXPECT_EQ(shotSounds(), 2);
    advancePools();
    EXPECT_EQ(PatternClock[70].frame, 2); // its own step and the advance's
    EXPECT_EQ(firingCalls(15, [] { aimedTwin(70); }), (std::vector<int>{4, 9, 14}));
    // Dead, it fires nothing but still counts.
    Enemy[70].state = ENEMY_KILLED;
    PatternClock[70].frame = 10;
    aimedTwin(70);
    EXPECT_EQ(PatternClock[70].frame, 11);
}

TEST_F(PatternTest, spinFanTurnsTwoRadiansAVolleyWithARandomSprayBeside) {
    placeEnemy(81, 200, 160);
    EXPECT_EQ(firingCalls(11, [] { spinFan(81); }), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(shotSounds(), 6);
    // The volley of f = 10: the last eleven records handed out.
    std::vector<int> b = liveBullets();
    ASSERT_GE(b.size(), 33u);
    for (int i = 1; i <= 6; ++i) {
        const EnemyBulletRecord &r = EnemyBullet[b[b.size() - 12 + i]];
        EXPECT_NEAR(r.angle, 10 / 2.5 + 1.570796 + 0.04 * i, 1e-12) << i;
        EXPECT_EQ(r.colour, i - 1);
        EXPECT_EQ(r.kind, 5);
        EXPECT_EQ(r.speed, 3);
        EXPECT_EQ(r.additive, 1);
        EXPECT_EQ(r.minAge, 0);
    }
    for (int i = 0; i <= 4; ++i) {
        const EnemyBulletRecord &r = EnemyBullet[b[b.size() - 5 + i]];
        const double offset = r.angle - (0.2 * i + (2 - 1.570796)) + 0.3141592;
        EXPECT_TRUE(isMultipleOf(offset, 0.6283184 / 10000, 0, 10000)) << i << " " << r.angle;
        EXPECT_TRUE(isMultipleOf(r.speed - 1, 0.1, 0, 10)) << r.speed;
        EXPECT_EQ(r.kind, 9);
        EXPECT_EQ(r.colour, 9);
        EXPECT_EQ(r.additive, 0);
    }
    // Destroyed, its clock still runs but nothing more comes out.
    Enemy[81].state = ENEMY_KILLED;
    PatternClock[81].running = 0;
    PatternClock[81].frame = 15;
    const size_t before = liveBullets().size();
    spinFan(81);
    EXPECT_EQ(liveBullets().size(), before);
    EXPECT_EQ(PatternClock[81].running, 1);
}

// ---------------------------------------------------------------- Almana

class AlmanaTest : public PatternTest {
  protected:
    void SetUp() override {
        PatternTest::SetUp();
        setBossStartValues();
        stageNo = 3;
        stageClock = 3803;
        stageClockFrozen = 1;
        // As the gauge fill leaves her, at the end of the fly-in.
        Boss[3].hp = 4401;
        Boss[3].fightState = 1;
        Boss[3].x = 228, Boss[3].y = 148;
        Boss[3].drawX = 200, Boss[3].drawY = 100;
        bossPhase = 1;
        breakTimer = 0;
        playFrame = 1;
        for (int i = 0; i < 4; ++i)
            Effect[7 + i].kindImage = 9007 + i;
        headlessRecordDraws(1);
    }
    static void at(int f) { PatternClock[3].frame = f; }
    // The bullets made since the pool was last looked at, in record order.
    static std::vector<int> newBullets(const std::vector<int> &before) {
        std::vector<int> out;
        for (int i : PatternTest::liveBullets())
            if (std::find(before.begin(), before.end(), i) == before.end())
                out.push_back(i);
        return out;
    }
};

TEST_F(AlmanaTest, gardenOpensWithAnEightWayStarThenSpraysFromAPointCirclingHer) {
    at(25);
    almanaGarden();
    std::vector<int> star = liveBullets();
    ASSERT_EQ(star.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const EnemyBulletRecord &r = EnemyBullet[star[i]];
        EXPECT_EQ(r.angle, i * 0.785398);
        EXPECT_EQ(r.state, BULLET_APPEARING);
        EXPECT_EQ(r.kind, 7);
        EXPECT_EQ(r.mode, 1);
        EXPECT_EQ(r.speed, 3);
        EXPECT_EQ(r.additive, 1);
        EXPECT_EQ(r.x, 228);
        EXPECT_EQ(r.y, 148);
    }
    EXPECT_EQ(shotSounds(), 9);

    for (int f : {56, 144}) {
        SCOPED_TRACE(f);
        clearPlayfield();
        at(f);
        almanaGarden();
        const double t = f * 0.785398 / 5;
        std::vector<int> spray = liveBullets();
        ASSERT_EQ(spray.size(), 20u);
        for (int i : spray) {
            const EnemyBulletRecord &r = EnemyBullet[i];
            EXPECT_EQ(r.x, 228 + 100 * std::sin(t));
            EXPECT_EQ(r.y, 148 + 100 * std::cos(t));
            EXPECT_TRUE(isMultipleOf(r.angle, FIVE_DEGREES, 0, 64)) << r.angle;
            EXPECT_EQ(r.kind, 3);
            EXPECT_EQ(r.speed, 2);
            EXPECT_EQ(r.additive, 0);
            EXPECT_EQ(r.mode, 1);
        }
    }
    // Nothing between the star and the spray, nor off the spray's beat.
    for (int f : {26, 49, 52, 152}) {
        clearPlayfield();
        at(f);
        almanaGarden();
        EXPECT_TRUE(liveBullets().empty()) << f;
    }
}

TEST_F(AlmanaTest, gardenSeedsParkThenTurnOnTheWitchAndSprout) {
    at(160);
    std::vector<int> seeds;
    for (int f = 160; f <= 299; ++f) {
        const std::vector<int> before = liveBullets();
        almanaGarden();
        for (int i : newBullets(before)) {
            seeds.push_back(i);
            const EnemyBulletRecord &r = EnemyBullet[i];
            EXPECT_EQ(r.kind, 6);
            // Already braked once in the frame it leaves.
            EXPECT_TRUE(isMultipleOf(r.speed + 0.1 - 3, 0.1, 0, 40)) << r.speed;
            EXPECT_TRUE(isMultipleOf(r.angle, FIVE_DEGREES, 0, 64));
        }
        advancePools();
    }
    EXPECT_EQ(seeds.size(), 27u); // 160, 165, ..., 290

    // At 300 a parked seed and one still gliding both turn on the witch and speed up; only the
    // parked one (already mode 3 before the sprouting) sprouts in that frame.
    clearPlayfield();
    const int parked = fireBullet({.x = 100,
                                   .y = 200,
                                   .angle = 0,
                                   .speed = 0,
                                   .kind = 6,
                                   .colour = 0,
                                   .minAge = 0,
                                   .additive = 1,
                                   .mode = 3});
    const int gliding = fireBullet({.x = 300,
                                    .y = 100,
                                    .angle = 0,
                                    .speed = 1.5,
                                    .kind = 6,
                                    .colour = 0,
                                    .minAge = 0,
                                    .additive = 1,
                                    .mode = 2});
    at(300);
    almanaGarden();
    EXPECT_NEAR(EnemyBullet[parked].speed, 0.3, 1e-12);
    EXPECT_EQ(EnemyBullet[parked].angle, aimAtPlayer(100, 200));
    EXPECT_EQ(EnemyBullet[gliding].mode, 3);
    EXPECT_NEAR(EnemyBullet[gliding].speed, 1.5 - 0.1 + 0.3, 1e-12);
    EXPECT_EQ(EnemyBullet[gliding].angle, aimAtPlayer(300, 100));
    std::vector<int> sprouts = liveBullets();
    ASSERT_EQ(sprouts.size(), 3u);
    const EnemyBulletRecord &s = EnemyBullet[sprouts[2]];
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 200);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.state, BULLET_APPEARING);
    EXPECT_TRUE(isMultipleOf(s.angle + 2.070796, 0.1, 0, 10)) << s.angle;
    EXPECT_TRUE(isMultipleOf(s.speed - 1, 0.1, 0, 30)) << s.speed;
    // Off the five-frame beat, no sprouts, but the seeds keep gathering speed.
    at(301);
    almanaGarden();
    EXPECT_EQ(liveBullets().size(), 3u);
    EXPECT_NEAR(EnemyBullet[parked].speed, 0.6, 1e-12);
    // The cycle closes at 420.
    at(420);
    almanaGarden();
    EXPECT_EQ(PatternClock[3].frame, 0);
}

TEST_F(AlmanaTest, gateRingsAlwaysLeaveTheWayStraightDownOpen) {
    Player.cx = 228, Player.cy = 400; // straight below her: the gap is not aimed
    at(35);
    almanaGate();
    std::vector<int> ring = liveBullets();
    ASSERT_EQ(ring.size(), 19u);
    for (int n = 0; n < 19; ++n) {
        const EnemyBulletRecord &r = EnemyBullet[ring[n]];
        const int i = n < 5 ? n : n + 1;
        EXPECT_EQ(r.angle, i * 0.3141592);
        EXPECT_EQ(r.kind, 5);
        EXPECT_EQ(r.colour, 4);
        EXPECT_EQ(r.speed, 5);
        EXPECT_EQ(r.state, BULLET_LIVE);
        EXPECT_NE(r.angle, DOWN);
    }
    EXPECT_EQ(shotSounds(), 19);

    // Over one cycle: rings every five frames from 35 to 175, a swinging aimed stream every four
    // from 52 to 176, one sound a bullet.
    clearPlayfield();
    const int sounds = shotSounds();
    std::map<int, int> streamAt;
    at(0);
    for (int n = 0; n <= 241; ++n) {
        const int f = PatternClock[3].frame;
        const std::vector<int> before = liveBullets();
        const double aim = aimAtPlayer(Boss[3].x, Boss[3].y); // she moves after firing
        almanaGate();
        for (int i : newBullets(before))
            if (EnemyBullet[i].kind == 7) {
                ++streamAt[f];
                EXPECT_NEAR(wrapAngle(EnemyBullet[i].angle - (aim + std::sin(f * 0.0785398))), 0, 1e-12);
            }
        advancePools();
    }
    EXPECT_EQ(streamAt.size(), 32u);
    EXPECT_EQ(streamAt.begin()->first, 52);
    EXPECT_EQ(streamAt.rbegin()->first, 176);
    EXPECT_EQ(shotSounds() - sounds, 29 * 19 + 32);
    EXPECT_EQ(PatternClock[3].frame, 1); // closed after 240 and started again
}

TEST_F(AlmanaTest, gateGlidesTowardsARandomPointInsideTheBox) {
    at(0);
    double lastDistance = 1e9;
    for (int n = 0; n <= 240; ++n) {
        const int f = PatternClock[3].frame;
        almanaGate();
        const BossRecord &a = Boss[3];
        if (f % 60 == 0) {
            EXPECT_EQ(a.moveStep, f >= 60 && f <= 180 ? 1 : 0);
            EXPECT_GE(a.moveAnchorX, 50);
            EXPECT_LE(a.moveAnchorX, 320);
            EXPECT_GE(a.moveAnchorY, 30);
            EXPECT_LE(a.moveAnchorY, 180);
            lastDistance = 1e9;
        }
        EXPECT_GE(a.drawX, 50);
        EXPECT_LE(a.drawX, 320);
        EXPECT_GE(a.drawY, 30);
        EXPECT_LE(a.drawY, 280);
        if (f >= 60 && f <= 180) {
            const double d = std::hypot(a.drawX - a.moveAnchorX, a.drawY - a.moveAnchorY);
            EXPECT_LE(d, lastDistance) << f;
            lastDistance = d;
        }
        if (f > 180 && f < 240) {
            EXPECT_EQ(a.moveStep, 1) << f; // at rest between glides
        }
        advancePools();
    }
}

TEST_F(AlmanaTest, spiralRingSwellsShrinksAndBurstsTwentyStepsOut) {
    struct Ring {
        int f;
        double radius;
    };
    for (const Ring &c : {Ring{0, 100}, Ring{72, 100 - 100 * std::sin(72 * 0.020943946666666668)},
                          Ring{300, 100 - 100 * std::sin(300 * 0.020943946666666668)}}) {
        SCOPED_TRACE(c.f);
        clearPlayfield();
        const int sounds = shotSounds();
        at(c.f);
        almanaSpiral();
        std::vector<int> ring = liveBullets();
        ASSERT_EQ(ring.size(), 20u);
        EXPECT_EQ(shotSounds() - sounds, 1);
        for (int i = 0; i < 20; ++i) {
            const EnemyBulletRecord &r = EnemyBullet[ring[i]];
            const double d = i * 0.3141592;
            EXPECT_EQ(r.x, 228 + c.radius * std::sin(d));
            EXPECT_EQ(r.y, 148 - c.radius * std::cos(d));
            EXPECT_EQ(r.angle, d);
            EXPECT_EQ(r.speed, 3);
            EXPECT_EQ(r.kind, 8);
            EXPECT_EQ(r.colour, 3);
            EXPECT_EQ(r.mode, 1);
            EXPECT_EQ(r.state, BULLET_APPEARING);
        }
    }
    EXPECT_LT(100 - 100 * std::sin(72 * 0.020943946666666668), 0.2); // almost on her centre
    EXPECT_EQ(PatternClock[3].frame, 0);
    EXPECT_EQ(PatternClock[3].aux, 1);

    // The pattern ages appearing bullets on top of the advance; the burst still lands on age 20.
    clearPlayfield();
    at(0);
    almanaSpiral();
    const std::vector<int> ring = liveBullets();
    advancePools();
    int burstFrame = -1;
    for (int n = 1; n < 30 && burstFrame < 0; ++n) {
        at(1); // off every beat
        almanaSpiral();
        if (EnemyBullet[ring[0]].speed == 2)
            burstFrame = n;
        advancePools();
    }
    EXPECT_EQ(burstFrame, 16);
    for (int i : ring) {
        EXPECT_EQ(EnemyBullet[i].speed, 2);
        EXPECT_TRUE(isMultipleOf(EnemyBullet[i].angle, FIVE_DEGREES, 0, 64));
    }

    // At 50 one silent aimed bullet.
    clearPlayfield();
    const int sounds = shotSounds();
    at(50);
    almanaSpiral();
    std::vector<int> aimed = liveBullets();
    ASSERT_EQ(aimed.size(), 1u);
    EXPECT_EQ(EnemyBullet[aimed[0]].angle, aimAtPlayer(228, 148));
    EXPECT_EQ(EnemyBullet[aimed[0]].mode, 4);
    EXPECT_EQ(EnemyBullet[aimed[0]].kind, 7);
    EXPECT_EQ(shotSounds(), sounds);
}

TEST_F(AlmanaTest, minesBurstAtEightyThenSetOffWhereTheWitchWas) {
    // Low enough that no mine can glide off the top before it bursts.
    Boss[3].y = 260;
    at(0);
    std::vector<int> mines;
    std::map<int, double> aimAtBurst;
    std::vector<int> whipFrames;
    for (int n = 0; n <= 125; ++n) {
        const int f = PatternClock[3].frame;
        const std::vector<int> before = liveBullets();
        // The witch moves about, so each burst keeps its own aim.
        Player.cx = 100 + 2 * n;
        almanaMines();
        std::vector<int> fresh = newBullets(before);
        int whip = 0;
        for (int i : fresh) {
            const EnemyBulletRecord &r = EnemyBullet[i];
            if (r.kind == 6) {
                mines.push_back(i);
                EXPECT_EQ(r.state, BULLET_PERSISTENT);
                EXPECT_EQ(r.mode, 2);
                EXPECT_GE(r.angle, -6.283184);
                EXPECT_LE(r.angle, 6.283184);
            }
            if (r.kind == 21) {
                EXPECT_EQ(r.speed, whip + 1);
                EXPECT_NEAR(r.angle, (f - 100) * 0.3141592 / 5 - 0.1 * whip, 1e-12);
                ++whip;
            }
        }
        if (whip) {
            EXPECT_EQ(whip, 6);
            whipFrames.push_back(f);
        }
        for (int m : mines)
            if (EnemyBullet[m].mode == 3 && !aimAtBurst.count(m)) {
                aimAtBurst[m] = aimAtPlayer(EnemyBullet[m].x, EnemyBullet[m].y);
                EXPECT_EQ(EnemyBullet[m].angle, aimAtBurst[m]);
                EXPECT_EQ(EnemyBullet[m].colour, 9);
                EXPECT_EQ(EnemyBullet[m].speed, 0);
                EXPECT_EQ(EnemyBullet[m].age, 80);
                // Twenty-five slow bullets around it.
                int burst = 0;
                for (int i : fresh)
                    burst += EnemyBullet[i].kind == 4 && EnemyBullet[i].x == EnemyBullet[m].x &&
                             EnemyBullet[i].y == EnemyBullet[m].y && EnemyBullet[i].speed == 1;
                EXPECT_EQ(burst, 25);
            }
        if (f == 120) {
            for (int m : mines)
                EXPECT_EQ(EnemyBullet[m].speed, 2);
        }
        advancePools();
    }
    EXPECT_EQ(mines.size(), 6u); // 0, 7, ..., 35
    EXPECT_EQ(aimAtBurst.size(), 6u);
    EXPECT_EQ(whipFrames, (std::vector<int>{100, 105, 110, 115, 120, 125}));
    // Burst and whip bullets are never aged here.
    for (int i : liveBullets())
        if (EnemyBullet[i].kind == 4 || EnemyBullet[i].kind == 21) {
            EXPECT_EQ(EnemyBullet[i].age, 0);
        }
    at(350);
    almanaMines();
    EXPECT_EQ(PatternClock[3].frame, 0);
}

TEST_F(AlmanaTest, phasesThatRunOutOfTimeBreakInOrderAndTheLastEndsTheFight) {
    struct Seen {
        long over = -1, next = -1, drop = -1;
        double hpAfter = -1;
    };
    Seen seen[5];
    int explosionFrames = 0;
    long fightOver = -1;
    for (long n = 0; n < 12000 && fightOver < 0; ++n) {
        const int p = bossPhase, clock = stageClock;
        const double hp = Boss[3].hp;
        int items = 0;
        for (const ItemRecord &it : Item)
            items += it.active;
        headlessClearDraws();
        clearOverlays();
        bossFight(BOSS_ALMANA);
        playFrame += 1;
        advancePools();
        drawOverlays(); // what the update asked to be shown
        int itemsAfter = 0;
        for (const ItemRecord &it : Item)
            itemsAfter += it.active;
        if (hp > Boss[3].phaseHp[p] && Boss[3].hp <= Boss[3].phaseHp[p]) {
            seen[p].over = n;
            seen[p].hpAfter = Boss[3].hp;
        }
        if (seen[p].over >= 0 && n == seen[p].over + 1)
            seen[p].drop = itemsAfter - items;
        if (bossPhase == p + 1) {
            seen[p].next = n + 1;
            // Each phase starts from its pattern's first frame, the sprite at the break's goal.
            EXPECT_EQ(PatternClock[3].frame, 0);
            EXPECT_NEAR(Boss[3].drawX, 200, 1e-9);
            EXPECT_NEAR(Boss[3].drawY, 60, 1e-9);
        }
        for (int i = 0; i < headlessDrawCount(); ++i)
            if (headlessDraws()[i].op == DrawOp::Rotated && headlessDraws()[i].handle == 9007) {
                ++explosionFrames;
                break;
            }
        if (stageClock != clock)
            fightOver = n;
    }
    const double thresholdLeft[5] = {0, 3499, 2399, 999, 0};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE("phase " + std::to_string(p));
        EXPECT_EQ(seen[p].hpAfter, thresholdLeft[p]);
        EXPECT_EQ(seen[p].next, seen[p].over + 201);
        // Boss drops after the first three; the last time-out leaves hp at exactly 0, so that
        // drop follows enemy record 3 (type 0: 15 crystals).
        EXPECT_EQ(seen[p].drop, p < 4 ? 150 : 15);
        // Forty one-second ticks, the phase ending on the 41st (playFrame is 1 + n on frame n).
        EXPECT_EQ(seen[p].over, 2459 + (p - 1) * 2640);
    }
    EXPECT_EQ(fightOver, seen[4].over + 200);
    EXPECT_EQ(stageClock, 3804);
    EXPECT_EQ(bossPhase, 5);
    EXPECT_EQ(Boss[3].hp, 0);
    // Only the last break explodes, on every one of its frames (hp is held at 1 through it).
    EXPECT_EQ(explosionFrames, 200);
}

// ---------------------------------------------------------------- the boss sequence

TEST_F(StageThreeTest, setUpFlyInAndGaugeFillThenTheHandOverToStageFour) {
    PatternClock[3].frame = 77; // left over from the crossing pair that held record 3
    selectTrack(6);
    stageClock = 3800;
    stageClockFrozen = 1;
    stage3Frame(); // set-up
    EXPECT_EQ(stageClock, 3801);
    EXPECT_EQ(PatternClock[3].frame, 0);
    EXPECT_EQ(Boss[3].hp, 1);
    EXPECT_EQ(Boss[3].fightState, 2);
    EXPECT_EQ(bossPhase, 1);
    EXPECT_EQ(musicTrack, 0);
    for (int n = 0; n < 100; ++n)
        stage3Frame();
    EXPECT_NEAR(Boss[3].drawX, 200, 1e-9);
    EXPECT_NEAR(Boss[3].drawY, 100, 1e-9);
    EXPECT_EQ(stageClock, 3801); // the introduction holds it

    stageClock = 3802;
    for (int n = 0; n < 87; ++n)
        stage3Frame();
    EXPECT_EQ(Boss[3].hp, 4351);
    EXPECT_EQ(stageClock, 3802);
    stage3Frame();
    EXPECT_EQ(Boss[3].hp, 4401);
    EXPECT_EQ(stageClock, 3803);
    EXPECT_EQ(Boss[3].fightState, 1);

    // The change: the field is swept (lasers stay), and the clock is left one short so that stage
    // 4's first frame, in the same pass, brings it to 0.
    stageClock = 3806;
    spawnEnemy({.index = 50, .hp = 20, .type = 1, .x = 100, .y = 100, .angle = 1.0, .speed = 1});
    const int bullet = fireBullet({.x = 100, .y = 100, .angle = 1.0, .speed = 2, .kind = 4, .colour = 0});
    const int laser = fireLaser({.x = 100,
                                 .y = 100,
                                 .length = 300,
                                 .angle = 1.0,
                                 .turnRate = 0,
                                 .warnFrames = 10,
                                 .endFrame = 100,
                                 .style = 0});
    bossPhase = 5;
    stage3Frame();
    EXPECT_EQ(stageNo, 4);
    EXPECT_EQ(stageClock, -1);
    EXPECT_EQ(stageClockFrozen, 0);
    EXPECT_EQ(bossPhase, 1);
    EXPECT_EQ(Enemy[50].state, 0);
    EXPECT_EQ(EnemyBullet[bullet].state, 0);
    ASSERT_NE(laser, NO_INDEX);
    EXPECT_EQ(Laser[laser].state, 1);
}

// ---------------------------------------------------------------- the whole stage

// One field of a trace line, by name (the first one in the line).
double traceField(const std::string &line, const std::string &key) {
    const size_t at = line.find("\"" + key + "\": ");
    return at == std::string::npos ? NAN : std::strtod(line.c_str() + at + key.size() + 4, nullptr);
}

class WholeStageThree : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeStageThree, playsFromItsStartToStageFour) {
    const std::string trace = traceWholeStage(3, GetParam(), 12000);
    ASSERT_FALSE(trace.empty());
    std::istringstream in(trace);
    std::string line;
    std::vector<int> phasesBroken; // the phase whose break began, in the order they began
    int lastPhase = 1, lastBreak = 0, tallyOn = 0, lastTally = 0, lastStage = 3, deaths = 0;
    long handOver = -1, skipAt = -1, pass = 0;
    double firstScore = -1, scoreAtHandOver = -1, lastClock = 0;
    while (std::getline(in, line)) {
        ++pass;
        const int stage = int(traceField(line, "stageNo"));
        const int clock = int(traceField(line, "stageClock"));
        const int phase = int(traceField(line, "bossPhase"));
        const int tally = int(traceField(line, "tallyShown"));
        const int breakTimer = int(traceField(line, "breakTimer"));
        deaths = int(traceField(line, "deaths"));
        if (firstScore < 0)
            firstScore = traceField(line, "score");
        // The fly-in counts on the same timer, but a step earlier.
        if (stage == 3 && clock == 3803 && lastBreak == 0 && breakTimer == 1)
            phasesBroken.push_back(phase);
        if (stage == 3 && clock == 3700 && lastClock != 3699)
            skipAt = pass;
        tallyOn += tally == 1 && lastTally == 0;
        if (stage == 4 && lastStage == 3) {
            handOver = pass;
            scoreAtHandOver = traceField(line, "score");
            EXPECT_LE(clock, 0);
        }
        lastBreak = breakTimer;
        lastPhase = phase;
        lastTally = tally;
        lastStage = stage;
        lastClock = clock;
        if (handOver > 0)
            break;
    }
    std::printf("weapon %d: stage 4 at pass %ld, score %.0f, deaths %d, tough one skipped at pass %ld\n",
                GetParam(), handOver, scoreAtHandOver, deaths, skipAt);
    ASSERT_GT(handOver, 0) << "stage 4 was never reached";
    EXPECT_EQ(phasesBroken, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(tallyOn, 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_GT(scoreAtHandOver, firstScore);
    EXPECT_EQ(lastPhase, 1);
}

INSTANTIATE_TEST_SUITE_P(EachWeapon, WholeStageThree, ::testing::Values(1, 2, 3));

} // namespace
