// Stage 5 and Azel: where the waves appear at two clock steps a frame, what the enemies fire and
// when, the laser grids, Azel's six phases and her breaks, the end of the game with the record
// written, and the whole stage played through the driver to the ending and back to the title.
#include "pattern_fixture.h"

#include "app/game.h"
#include "assets/record.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/player.h"
#include "render/render.h"
#include "sim.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage5/stage5.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double DOWN_ = 1.570796;

class StageFiveTest : public PatternTest {
  protected:
    void SetUp() override {
        PatternTest::SetUp();
        stageNo = 5;
        setBossStartValues();
    }
    // Script, then the pool advance, as a play frame runs them, up to the frame whose clock is
    // `clock`; `each` runs after every script call.
    void runTo(
        int clock, const std::function<void()> &each = [] {}) {
        while (stageClock < clock) {
            if (stageClock > 0)
                advancePools();
            stage5Frame();
            each();
        }
    }
    // The laser records made by the last script call.
    std::vector<int> newLasers(const std::vector<int> &before) {
        std::vector<int> out;
        for (int i = 0; i < LASER_COUNT; ++i)
            if (Laser[i].state == 1 && before[i] == 0)
                out.push_back(i);
        return out;
    }
    static std::vector<int> laserStates() {
        std::vector<int> s;
        for (const LaserRecord &l : Laser)
            s.push_back(l.state);
        return s;
    }
};

TEST_F(StageFiveTest, wavesAppearWhereTheTimelinePutsThem) {
    struct Spawn {
        int clock, index, x, y, type, hp;
        double angle, speed; // as the frame's own braking leaves it
        int flag;
    };
    const Spawn spawns[] = {
        {300, 0, 5, -30, 0, 30, DOWN_, 3 - 0.05, 0},      {560, 13, 395, -30, 0, 30, DOWN_, 3 - 0.05, 0},
        {700, 14, 5, -30, 0, 30, DOWN_, 3 - 0.04, 0},     {1160, 41, 395, -30, 0, 30, DOWN_, 3 - 0.03, 0},
        {1600, 43, 5, -30, 3, 80, DOWN_, 3 - 0.03, 0},    {1600, 44, 380, -30, 3, 80, DOWN_, 3 - 0.03, 1},
        {1700, 45, 65, -30, 3, 80, DOWN_, 2, 0},          {1700, 46, 320, -30, 3, 100, DOWN_, 2, 1},
        {1800, 48, 280, -30, 3, 80, DOWN_, 2, 1},         {3000, 49, 105, -30, 3, 100, DOWN_, 2 - 0.04, 0},
        {3000, 50, 280, -30, 3, 100, DOWN_, 2 - 0.04, 1}, {3000, 51, -20, 50, 0, 30, -3.141592, -2, 0},
        {3000, 52, 470, 50, 0, 30, -3.141592, 2, 0},      {3120, 57, -20, 200, 0, 30, -3.141592, -2, 0},
        {3200, 60, 310, -30, 3, 100, DOWN_, 2 - 0.04, 1}, {3400, 61, 45, -30, 3, 100, DOWN_, 2 - 0.04, 0},
        {3400, 62, 340, -30, 3, 100, DOWN_, 2 - 0.04, 1},
    };
    for (const Spawn &s : spawns) {
        runTo(s.clock);
        const EnemyRecord &e = Enemy[s.index];
        SCOPED_TRACE("enemy " + std::to_string(s.index) + " at " + std::to_string(s.clock));
        ASSERT_EQ(stageClock, s.clock);
        EXPECT_EQ(e.state, 1);
        EXPECT_EQ(e.x, s.x);
        EXPECT_EQ(e.y, s.y);
        EXPECT_EQ(e.type, s.type);
        EXPECT_EQ(e.hp, s.hp);
        EXPECT_EQ(e.radius, s.type == 0 ? 20 : 30);
        EXPECT_EQ(e.hitOffsetY, s.type == 0 ? 20 : 40);
        EXPECT_EQ(e.angle, s.angle);
        EXPECT_NEAR(e.speed, s.speed, 1e-12);
        EXPECT_EQ(e.scriptFlag, s.flag);
    }
}

TEST_F(StageFiveTest, clockRunsTwoStepsAFrameAndHoldsWhenFrozen) {
    stage5Frame();
    EXPECT_EQ(stageClock, 2);
    runTo(10);
    EXPECT_EQ(musicTrack, 10);
    stageClockFrozen = 1;
    stage5Frame();
    EXPECT_EQ(stageClock, 10);
}

// Stage 4's change step leaves the clock at 0 and stage 5's script runs in the same frame, adding
// its two: stage 5's first frame has clock 2, and every wave of it falls on an even clock.
TEST_F(StageFiveTest, theChangeFromStageFourRunsStageFivesFirstFrameAtClockTwo) {
    stageNo = 4;
    stageClock = 3805; // stage 4's script moves it to its change step, 3798 + 8
    stageClockFrozen = 0;
    runStage();
    EXPECT_EQ(stageNo, 5);
    EXPECT_EQ(stageClock, 2);
}

TEST_F(StageFiveTest, fanFairiesBrakeHoverAndLeaveThroughTheTop) {
    // Clock at which each fairy was spawned and at which the pool advance took it off the field.
    std::map<int, int> spawned, gone;
    runTo(1800, [&] {
        for (int k : {0, 14, 28}) {
            if (Enemy[k].state == 1 && !spawned.count(k))
                spawned[k] = stageClock;
            if (Enemy[k].state == 0 && spawned.count(k) && !gone.count(k))
                gone[k] = stageClock;
        }
    });
    struct Case {
        int index, spawnClock, framesOnField;
    };
    for (const Case &c : {Case{0, 300, 335}, Case{14, 700, 343}, Case{28, 900, 356}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(spawned[c.index], c.spawnClock);
        ASSERT_TRUE(gone.count(c.index));
        // Seen gone after the script of the frame that follows the advance that removed it.
        EXPECT_EQ((gone[c.index] - c.spawnClock) / 2, c.framesOnField);
        EXPECT_LT(Enemy[c.index].y, -50); // through the top
    }
}

TEST_F(StageFiveTest, fanPatternsFireOnTheirCadenceWhatTheirVolleysHold) {
    struct Case {
        const char *name;
        void (*pattern)(int);
        std::vector<int> firing; // calls (from the first) that fire
        int perVolley, kind, colour;
        double speed;
        std::vector<double> offsets; // from the aim; NAN for fixed downward angles
        double jitter;
    };
    const Case cases[] = {
        {"scatterTriple", scatterTriple, {0, 5, 10}, 3, 26, 0, 4, {-0.5, 0, 0.5}, 0.0523598666},
        {"wildShot", wildShot, {0, 6, 12}, 1, 20, 5, 2, {0}, 1.0471973333},
        {"downwardFan", downwardFan, {0, 5, 10}, 3, 21, 9, 2, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearPlayfield();
        placeEnemy(3, 100, 100);
        const double aim = aimAtPlayer(120, 120);
        EXPECT_EQ(firingCalls(15, [&] { c.pattern(3); }), c.firing);
        const std::vector<int> live = liveBullets();
        ASSERT_EQ(live.size(), c.firing.size() * c.perVolley);
        for (size_t n = 0; n < static_cast<size_t>(c.perVolley); ++n) {
            // The first volley's bullets, a frame after leaving (their age counts from 1).
            const EnemyBulletRecord &b = EnemyBullet[live[n]];
            EXPECT_EQ(b.kind, c.kind);
            EXPECT_EQ(b.colour, c.colour);
            EXPECT_EQ(b.speed, c.speed);
            EXPECT_EQ(b.minAge, 0);
            if (c.offsets.empty())
                EXPECT_NEAR(b.angle, 0.570796 + n, 1e-12);
            else
                EXPECT_NEAR(b.angle, aim + c.offsets[n], c.jitter + 1e-9);
        }
    }
    // A dead fairy fires nothing, but its clock still counts.
    clearPlayfield();
    PatternClock[4].frame = 0;
    scatterTriple(4);
    EXPECT_TRUE(liveBullets().empty());
    EXPECT_EQ(PatternClock[4].frame, 1);
}

TEST_F(StageFiveTest, escortsStreamEveryFiveFramesTurning50DegreesAndRingOnlyAsTheyArrive) {
    // Half rings (twenty kind-3 bullets at once) by clock, and the stream shots of escorts 43, 44.
    std::map<int, int> rings;
    std::vector<double> stream44;
    runTo(1600);
    // Bullets made in this frame still stand on their enemy's hit centre.
    auto madeBy = [](int k, const EnemyBulletRecord &b) { return b.x == hitX(k) && b.y == hitY(k); };
    runTo(2900, [&] {
        int kind3 = 0;
        for (int i : liveBullets()) {
            const EnemyBulletRecord &b = EnemyBullet[i];
            for (int k = 45; k <= 48; ++k)
                kind3 += b.kind == 3 && madeBy(k, b);
            if (b.kind == 5 && madeBy(44, b))
                stream44.push_back(b.angle);
        }
        if (kind3 > 0)
            rings[stageClock] = kind3 / 20;
    });
    const std::map<int, int> expectedRings = {{1700, 2}, {1750, 2}, {1800, 2}};
    EXPECT_EQ(rings, expectedRings);
    ASSERT_GE(stream44.size(), 3u);
    // Enemy 44 has an even index: its stream turns with the clock, 50 degrees a shot.
    EXPECT_NEAR(stream44[0], 0.6283184, 1e-12);
    EXPECT_NEAR(stream44[1], 0.6283184 + 5 * 3.141592 / 18, 1e-12);
    EXPECT_NEAR(stream44[2], 0.6283184 + 10 * 3.141592 / 18, 1e-12);
}

TEST_F(StageFiveTest, sentriesFireTheirLasersOnSchedule) {
    // Clock -> sentries whose laser was made then.
    std::map<int, std::vector<int>> made;
    runTo(3000);
    std::vector<int> before = laserStates();
    runTo(4000, [&] {
        for (int i : newLasers(before)) {
            const LaserRecord &l = Laser[i];
            // Which sentry: the origin sits 30 to its side of the hit centre, 30 above it.
            for (int k : {49, 50, 59, 60, 61, 62}) {
                const double side = Enemy[k].scriptFlag ? 30 : -30;
                if (l.x == hitX(k) + side && l.y == hitY(k) - 30)
                    made[stageClock].push_back(k);
            }
            EXPECT_EQ(l.length, 600);
            EXPECT_EQ(l.style, 0);
            if (stageClock == 3100)
                EXPECT_EQ(l.angle, 4.712388000000001);
            else
                EXPECT_NEAR(std::remainder(l.angle - std::atan2(Player.cy - l.y, Player.cx - l.x) - 3.141592,
                                           2 * M_PI),
                            0, 1e-5);
        }
        before = laserStates();
    });
    const std::map<int, std::vector<int>> expected = {
        {3100, {49, 50}}, {3300, {49, 50}}, {3350, {59, 60}}, {3450, {61, 62}},
        {3500, {49, 50}}, {3550, {59, 60}}, {3650, {61, 62}}, {3700, {49, 50}},
        {3750, {59, 60}}, {3850, {61, 62}}, {3900, {49, 50}}, {3950, {59, 60}},
    };
    EXPECT_EQ(made, expected);
}

TEST_F(StageFiveTest, crossersFireElevenStandingFansThenFallSilent) {
    // One shot sound per fan, and nothing else fires a bullet in this window (the sentries' lasers
    // make no shot sound).
    runTo(3098);
    const int soundsBefore = shotSounds();
    int lastFanClock = 0, sounds = shotSounds();
    runTo(4000, [&] {
        if (shotSounds() != sounds)
            lastFanClock = stageClock;
        sounds = shotSounds();
    });
    // Crossers 51-56 fire eleven fans from c = 3100; 57 and 58, arriving at 3120, fire ten.
    EXPECT_EQ(shotSounds() - soundsBefore, 6 * 11 + 2 * 10);
    EXPECT_EQ(lastFanClock, 3210);
}

TEST_F(StageFiveTest, sweepsAndGridsFromTheEdgesThenNothingUntilAzel) {
    struct Made {
        int clock;
        double x, y, angle;
        int style;
    };
    std::vector<Made> made;
    stageClock = 4198; // the earlier waves left out: only lasers from here on
    std::vector<int> before = laserStates();
    runTo(5444, [&] {
        for (int i : newLasers(before)) {
            const LaserRecord &l = Laser[i];
            EXPECT_EQ(l.length, 800);
            EXPECT_EQ(l.warnFrames, 100);
            EXPECT_EQ(l.endFrame, 200);
            EXPECT_EQ(l.turnRate, 0);
            made.push_back({stageClock, l.x, l.y, l.angle, l.style});
        }
        // Lasers live 200 frames in play; here they are freed at once so the pool never fills.
        for (LaserRecord &l : Laser)
            l.state = 0;
        before = laserStates();
        EXPECT_EQ(liveBullets().size(), 0u);
    });
    // Thirteen sweeping volleys of four, then grids of four, two and twenty.
    ASSERT_EQ(made.size(), 13u * 4 + 4 + 2 + 20);
    const double d = 4200 * 0.08726644444444445 / 10;
    const Made firstVolley[4] = {{4200, 0, 0, 4.712388000000001 + d, 0},
                                 {4200, 440, 0, 4.712388000000001 - d, 0},
                                 {4200, 0, 480, 1.570796 + d, 0},
                                 {4200, 460, 480, 1.570796 + d, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(made[i].clock, firstVolley[i].clock);
        EXPECT_EQ(made[i].x, firstVolley[i].x);
        EXPECT_EQ(made[i].y, firstVolley[i].y);
        EXPECT_EQ(made[i].angle, firstVolley[i].angle);
        EXPECT_EQ(made[i].style, 0);
    }
    EXPECT_EQ(made[48].clock, 4320);
    const Made grids[6] = {{4550, 110, 0, 4.712388000000001, 1}, {4550, 440, 120, 6.283184, 1},
                           {4550, 330, 480, 1.570796, 1},        {4550, 0, 360, 3.1415920000000006, 1},
                           {4650, 220, 0, -1.570796, 1},         {4650, 0, 240, 3.141592, 1}};
    for (int i = 0; i < 6; ++i) {
        const Made &m = made[52 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(m.clock, grids[i].clock);
        EXPECT_EQ(m.x, grids[i].x);
        EXPECT_EQ(m.y, grids[i].y);
        EXPECT_EQ(m.angle, grids[i].angle);
        EXPECT_EQ(m.style, 1);
    }
    for (int i = 0; i < 20; ++i) {
        const Made &m = made[58 + i];
        EXPECT_EQ(m.clock, 4750);
        EXPECT_EQ(m.x, 30 * i);
        EXPECT_EQ(m.y, 480);
        EXPECT_EQ(m.angle, 1.570796);
    }
    EXPECT_EQ(musicTrack, 0);
    EXPECT_EQ(stageClockFrozen, 0);
}

TEST_F(StageFiveTest, azelArrivesOnAnEmptyFieldAndHerGaugeFillsTo10001) {
    headlessRecordDraws(1);
    img.speechWindow = 4242;
    selectTrack(10);
    stageClock = 5444;
    runTo(5448);
    EXPECT_EQ(stageClockFrozen, 1);
    EXPECT_EQ(inDialogue, 1);
    // The opening's last page moves the clock on by two.
    dialoguePage = 2;
    stage5Frame();
    EXPECT_EQ(stageClock, 5450);
    placeEnemy(7, 100, 100);
    fireBullet({.x = 1, .y = 1, .angle = 0, .speed = 1, .kind = 4, .colour = 0});
    PatternClock[5].frame = 77;
    stage5Frame(); // set-up
    EXPECT_EQ(stageClock, 5451);
    EXPECT_TRUE(liveBullets().empty());
    EXPECT_EQ(Enemy[7].state, 0);
    EXPECT_EQ(PatternClock[5].frame, 0);
    EXPECT_EQ(Boss[5].hp, 1);
    EXPECT_EQ(Boss[5].fightState, 2);
    EXPECT_EQ(bossPhase, 1);
    EXPECT_EQ(musicTrack, 0);
    for (int n = 0; n < 100; ++n)
        stage5Frame();
    EXPECT_NEAR(Boss[5].drawX, 200, 1e-9);
    EXPECT_NEAR(Boss[5].drawY, 100, 1e-9);
    headlessClearDraws();
    clearOverlays();
    stage5Frame(); // the introduction's window
    drawOverlays();
    ASSERT_GT(headlessDrawCount(), 0);
    EXPECT_EQ(headlessDraws()[0].handle, 4242);

    stageClock = 5452;
    for (int n = 0; n < 99; ++n)
        stage5Frame();
    EXPECT_EQ(Boss[5].hp, 9901);
    EXPECT_EQ(stageClock, 5452);
    stage5Frame();
    EXPECT_EQ(Boss[5].hp, 10001);
    EXPECT_EQ(stageClock, 5453);
    EXPECT_EQ(Boss[5].fightState, 1);
}

TEST_F(StageFiveTest, clearBonusThenTheGameEndsWithTheRecordWritten) {
    struct Case {
        int deaths, continuesLeft, bonus;
    };
    for (const Case &c : {Case{0, 3, 3000000}, Case{2, 1, 500000}}) {
        SCOPED_TRACE(c.deaths);
        std::remove("system.dat");
        gameState = STATE_PLAY;
        gameCleared = 0;
        storedUnlock = 0;
        hiScore = 12345678;
        score = 1000;
        Player.deaths = c.deaths;
        Player.continuesLeft = c.continuesLeft;
        Boss[5].bonusShown = 990000;
        selectTrack(11);
        stageNo = 5;
        stageClock = 5454;
        stageClockFrozen = 1;
        breakTimer = 0;
        stage5Frame();
        EXPECT_EQ(score, 1000 + c.bonus); // the boss's last bonus is not added
        EXPECT_EQ(Player.state, 3);
        EXPECT_EQ(tallyShown, 0);
        for (int n = 1; n < 299; ++n)
            stage5Frame();
        EXPECT_EQ(stageClock, 5454);
        stage5Frame();
        EXPECT_EQ(stageClock, 5455);
        EXPECT_EQ(Player.state, 1);
        EXPECT_EQ(score, 1000 + c.bonus);

        stage5Frame(); // the end of the game
        EXPECT_EQ(gameCleared, 1);
        EXPECT_EQ(hexBytes(readFile("system.dat")), "4E 61 BC 00 01 00 00 00");
        EXPECT_EQ(musicTrack, 0);
        EXPECT_EQ(gameState, STATE_ENDING);
        EXPECT_EQ(endingContinues, c.continuesLeft);
        // A fresh game waits behind the ending.
        EXPECT_EQ(stageNo, 1);
        EXPECT_EQ(stageClock, 0);
        EXPECT_EQ(stageClockFrozen, 0);
        EXPECT_EQ(Player.continuesLeft, 3);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(hiScore, 12345678);
    }
}

// ---------------------------------------------------------------- Azel

constexpr int BOM_IMAGES[4] = {9007, 9008, 9009, 9010};

class AzelTest : public PatternTest {
  protected:
    void SetUp() override {
        PatternTest::SetUp();
        stageNo = 5;
        setBossStartValues();
        stageClock = 5453;
        stageClockFrozen = 1;
        // As the fly-in and the gauge leave her.
        Boss[5].hp = 10001;
        Boss[5].fightState = 1;
        Boss[5].drawX = 200, Boss[5].drawY = 100, Boss[5].x = 305, Boss[5].y = 150;
        bossPhase = 1;
        breakTimer = 0;
        playFrame = 1;
        for (int i = 0; i < 4; ++i)
            Effect[7 + i].kindImage = BOM_IMAGES[i];
        headlessRecordDraws(1);
    }
    // Phase p from its first frame, with the hit points the previous phase ended on.
    void startPhase(int p) {
        clearPlayfield();
        bossPhase = p;
        Boss[5].hp = p == 1 ? 10001 : Boss[5].phaseHp[p - 1];
        Boss[5].phaseTime[p] = 99;
    }
    // One frame of the fight as the play frame runs it: script, frame counter, pool advance.
    void frame() {
        headlessClearDraws();
        clearOverlays();
        bossFight(BOSS_AZEL);
        playFrame += 1;
        advancePools();
        drawOverlays(); // what the update asked to be shown
    }
    static int explosionDraws() {
        int n = 0;
        for (int i = 0; i < headlessDrawCount(); ++i) {
            const DrawCall &d = headlessDraws()[i];
            n += d.op == DrawOp::Rotated && d.handle >= BOM_IMAGES[0] && d.handle <= BOM_IMAGES[3];
        }
        return n;
    }
    static int activeItems() {
        int n = 0;
        for (const ItemRecord &it : Item)
            n += it.active;
        return n;
    }
};

TEST_F(AzelTest, eachPhaseFiresOnItsFrames) {
    struct Case {
        int phase, frame, newBullets; // frames counted from the phase's first
    };
    const Case cases[] = {
        // Rebound: a fan of three every 10 frames, two twin pairs every 3.
        {1, 0, 7},
        {1, 3, 4},
        {1, 10, 3},
        {1, 11, 0},
        {1, 30, 7},
        // Rain: fans of nine at 30..60; no rain in the first cycle of 302 frames, then eight drops
        // every 10 frames.
        {2, 10, 0},
        {2, 30, 9},
        {2, 60, 9},
        {2, 70, 0},
        {2, 301, 0},
        {2, 311, 8},
        {2, 321, 8},
        // Orbit: eight emitters, then from f = 210 one shot each every 15 frames.
        {3, 0, 8},
        {3, 1, 0},
        {3, 195, 0},
        {3, 210, 8},
        {3, 225, 8},
        // Burst: 126 + 15, the persistent shot, the swirl on even frames; the cycle restarts after
        // f = 291.
        {4, 0, 141},
        {4, 20, 1},
        {4, 150, 8},
        {4, 151, 0},
        {4, 190, 8},
        {4, 291, 0},
        {4, 292, 141},
        // Turn: rings of thirty every 15 frames below 250, twenty-rings from 180; the ring at f = 0
        // comes once a phase.
        {5, 0, 30},
        {5, 15, 30},
        {5, 180, 50},
        {5, 190, 20},
        {5, 240, 50},
        {5, 255, 0},
        {5, 300, 20},
        {5, 302, 0},
        {5, 316, 30},
        // Finale at full strength: a pair every other frame.
        {6, 0, 2},
        {6, 1, 0},
        {6, 40, 2},
    };
    // New bullets on each frame of each phase, from its first frame.
    std::map<int, std::vector<int>> fired;
    for (const Case &c : cases) {
        std::vector<int> &f = fired[c.phase];
        if (f.empty())
            startPhase(c.phase);
        while (static_cast<int>(f.size()) <= c.frame) {
            const size_t before = liveBullets().size();
            bossFight(BOSS_AZEL);
            f.push_back(static_cast<int>(liveBullets().size() - before));
            advancePools();
        }
        SCOPED_TRACE("phase " + std::to_string(c.phase) + " frame " + std::to_string(c.frame));
        EXPECT_EQ(f[c.frame], c.newBullets);
    }
}

TEST_F(AzelTest, finaleGrowsDenserAsHerHitPointsRunOut) {
    // Bullets over one 40-frame round of the clock.
    struct Case {
        double hp;
        int bullets;
    };
    const Case cases[] = {{1999, 40}, {1599, 60}, {1199, 80}, {699, 100}, {399, 160}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hp);
        startPhase(6);
        Boss[5].hp = c.hp;
        int fired = 0;
        for (int n = 0; n < 40; ++n) {
            const size_t before = liveBullets().size();
            bossFight(BOSS_AZEL);
            fired += static_cast<int>(liveBullets().size() - before);
            for (int i : liveBullets())
                EnemyBullet[i].state = 0; // count each volley alone
            advancePools();
        }
        EXPECT_EQ(fired, c.bullets);
    }
}

TEST_F(AzelTest, reboundBulletsComeBackFromTheTopAimedAtTheWitch) {
    startPhase(1);
    const int i =
        fireBullet({.x = 100, .y = -20, .angle = -1, .speed = 4, .kind = 7, .colour = 7, .mode = 1});
    const int j =
        fireBullet({.x = 100, .y = -19, .angle = -1, .speed = 4, .kind = 7, .colour = 7, .mode = 1});
    PatternClock[5].frame = 1; // a frame that fires nothing
    azelRebound();
    EXPECT_EQ(EnemyBullet[i].kind, 21);
    EXPECT_EQ(EnemyBullet[i].speed, 3.5);
    EXPECT_EQ(EnemyBullet[i].angle, std::atan2(430 - -20.0, 220 - 100.0));
    EXPECT_EQ(EnemyBullet[j].kind, 7);
}

TEST_F(AzelTest, rainLasersRunAlongTheTop) {
    startPhase(2);
    std::vector<double> xs;
    for (int f = 0; f <= 240; ++f) {
        const std::vector<int> before = [] {
            std::vector<int> s;
            for (const LaserRecord &l : Laser)
                s.push_back(l.state);
            return s;
        }();
        bossFight(BOSS_AZEL);
        for (int i = 0; i < LASER_COUNT; ++i)
            if (Laser[i].state == 1 && before[i] == 0) {
                xs.push_back(Laser[i].x);
                EXPECT_EQ(Laser[i].y, 0);
                EXPECT_EQ(Laser[i].length, 900);
                EXPECT_NEAR(Laser[i].angle, 4.712388, 0.6283184 + 1e-9); // up to 36 degrees off
            }
        advancePools();
    }
    ASSERT_EQ(xs.size(), 19u);
    for (int n = 0; n < 19; ++n)
        EXPECT_EQ(xs[n], 25 * n);
}

TEST_F(AzelTest, orbitEmittersUnfoldAndTheirLasersJoinThemToHer) {
    startPhase(3);
    const BossRecord &azel = Boss[5];
    auto distance = [&](int k) { return std::hypot(EnemyBullet[k].x - azel.x, EnemyBullet[k].y - azel.y); };
    for (int f = 0; f < 100; ++f)
        frame();
    bossFight(BOSS_AZEL); // f = 100
    for (int k = 0; k <= 7; ++k) {
        EXPECT_EQ(EnemyBullet[k].state, BULLET_PERSISTENT);
        EXPECT_EQ(EnemyBullet[k].mode, k);
        EXPECT_NEAR(distance(k), 100, 1e-9);
    }
    playFrame += 1;
    advancePools();
    for (int f = 101; f < 200; ++f)
        frame();
    bossFight(BOSS_AZEL); // f = 200: short beams from each emitter to her
    for (int j = 0; j <= 7; ++j) {
        const LaserRecord &l = Laser[j];
        ASSERT_EQ(l.state, 1);
        EXPECT_EQ(l.length, 205);
        EXPECT_EQ(l.x, EnemyBullet[j].x);
        // The beam runs against its angle: from the emitter towards her.
        EXPECT_EQ(l.angle, std::atan2(l.y - azel.y, l.x - azel.x));
    }
    playFrame += 1;
    advancePools();
    for (int f = 201; f < 400; ++f) {
        frame();
        if (f == 399)
            for (LaserRecord &l : Laser)
                l.state = 0; // their 200 frames are over
    }
    bossFight(BOSS_AZEL); // f = 400: long beams shining outwards
    for (int j = 0; j <= 7; ++j) {
        EXPECT_EQ(Laser[j].length, 900);
        EXPECT_NEAR(distance(j), 200, 1e-9);
        EXPECT_EQ(Laser[j].angle, std::atan2(azel.y - Laser[j].y, azel.x - Laser[j].x));
    }
}

TEST_F(AzelTest, burstBulletsOfColourZeroStopThenComeBackAtTheWitch) {
    startPhase(4);
    frame(); // f = 0
    // The slowest of each colour: they stay on the field.
    int braking = -1, colour5 = -1;
    for (int i : liveBullets()) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        if (b.colour == 0 && b.mode == 1 && (braking < 0 || b.speed < EnemyBullet[braking].speed))
            braking = i;
        if (b.colour == 5 && b.mode == 1 && (colour5 < 0 || b.speed < EnemyBullet[colour5].speed))
            colour5 = i;
    }
    ASSERT_GE(braking, 0);
    ASSERT_GE(colour5, 0);
    const double steady = EnemyBullet[colour5].speed;
    int turned = -1;
    for (int f = 1; f < 120 && turned < 0; ++f) {
        frame();
        if (EnemyBullet[braking].mode == 2)
            turned = f;
    }
    ASSERT_GT(turned, 0);
    EXPECT_EQ(EnemyBullet[braking].speed, 0);
    EXPECT_EQ(EnemyBullet[colour5].speed, steady);
    frame();
    EXPECT_NEAR(EnemyBullet[braking].speed, 0.1, 1e-12); // and back up to 6
}

TEST_F(AzelTest, burstMovesHerToARandomSpotAndTheSweepingLasersMeetOnTheWitch) {
    startPhase(4);
    for (int f = 0; f <= 290; ++f)
        frame();
    EXPECT_NEAR(Boss[5].drawX, Boss[5].moveAnchorX, 1e-9);
    EXPECT_NEAR(Boss[5].drawY, Boss[5].moveAnchorY, 1e-9);
    EXPECT_GE(Boss[5].moveAnchorX, 50);
    EXPECT_LE(Boss[5].moveAnchorX, 400);
    EXPECT_GE(Boss[5].moveAnchorY, 30);
    EXPECT_LE(Boss[5].moveAnchorY, 180);

    startPhase(5);
    for (int f = 0; f < 240; ++f)
        frame();
    bossFight(BOSS_AZEL); // f = 240
    std::vector<int> lasers;
    for (int i = 0; i < LASER_COUNT; ++i)
        if (Laser[i].state == 1)
            lasers.push_back(i);
    ASSERT_EQ(lasers.size(), 2u);
    EXPECT_EQ(Laser[lasers[0]].turnRate, -0.008726644444444445 * 6);
    EXPECT_EQ(Laser[lasers[1]].turnRate, 0.008726644444444445 * 6);
    // The drawing counts a laser's frames; at 60 the pattern stops its turn.
    Laser[lasers[0]].frame = 59;
    Laser[lasers[1]].frame = 60;
    bossFight(BOSS_AZEL);
    EXPECT_NE(Laser[lasers[0]].turnRate, 0);
    EXPECT_EQ(Laser[lasers[1]].turnRate, 0);
}

TEST_F(AzelTest, phaseOneTimesOutAfter20SecondsAt9399) {
    int frames = 0;
    while (Boss[5].hp > 9400 && frames < 5000) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 21 * 60);
    EXPECT_EQ(Boss[5].hp, 9399);
    EXPECT_EQ(Boss[5].phaseBonus[1], 300000 - 10 * frames);
}

TEST_F(AzelTest, breakGlidesToItsCornerAndEndsWithTheFieldSwept) {
    bossPhase = 2;
    Boss[5].hp = 7200; // broken by a blow exactly on the threshold
    lastHitShot = 0;
    PlayerShot[0].dropKind = 0;
    placeEnemy(9, 100, 100);
    frame();
    EXPECT_EQ(Boss[5].bonusShown, 400000);
    EXPECT_EQ(Boss[5].fightState, 0);
    const int dropped = activeItems();
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(explosionDraws(), 0);
    for (int n = 1; n < 199; ++n)
        frame();
    // A crystal still on the field as the break ends...
    const int crystal = findFreeItem();
    Item[crystal].active = 1;
    Item[crystal].x = 200, Item[crystal].y = 200, Item[crystal].speed = 0, Item[crystal].mode = 0;
    frame();
    EXPECT_EQ(activeItems(), 0); // ...are swept with everything else
    EXPECT_EQ(Enemy[9].state, 0);
    EXPECT_TRUE(liveBullets().empty());
    EXPECT_EQ(bossPhase, 3);
    EXPECT_EQ(breakTimer, 0);
    EXPECT_EQ(Boss[5].fightState, 1);
    EXPECT_EQ(Boss[5].hp, 7200);
    EXPECT_EQ(stageClock, 5453);
    EXPECT_NEAR(Boss[5].drawX, 200, 1e-9);
    EXPECT_NEAR(Boss[5].drawY, 60, 1e-9);
    // The next phase starts from its first frame.
    frame();
    EXPECT_EQ(PatternClock[5].frame, 1);
    EXPECT_EQ(liveBullets().size(), 8u); // the orbit's emitters
}

TEST_F(AzelTest, lastBreakExplodesAndMovesTheClockOn) {
    bossPhase = 6;
    Boss[5].hp = 0; // timed out
    frame();
    EXPECT_EQ(Boss[5].hp, 1);
    EXPECT_EQ(explosionDraws(), 9);
    for (int n = 1; n < 200; ++n)
        frame();
    EXPECT_EQ(bossPhase, 7);
    EXPECT_EQ(Boss[5].hp, 0);
    EXPECT_EQ(stageClock, 5454);
}

// ---------------------------------------------------------------- the whole stage

long field(const std::string &line, const char *key) {
    const std::string k = std::string("\"") + key + "\": ";
    const size_t at = line.find(k);
    return at == std::string::npos ? -999 : std::strtol(line.c_str() + at + k.size(), nullptr, 10);
}

class WholeStageFive : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeStageFive, playsThroughAzelAndTheEndingBackToTheTitle) {
    // The title comes back by pass 15400.
    const std::string trace = traceWholeStage(5, GetParam(), 17000);
    ASSERT_FALSE(trace.empty());
    std::istringstream in(trace);
    std::vector<int> phases; // Azel's phases in the order they began
    long fightFrom = -1, ending = -1, title = -1, lastPhaseEnd = -1;
    long scoreBeforeBonus = 0, scoreAfterBonus = 0, deathsAtEnd = -1;
    int unlockedBeforeTitle = -1;
    for (std::string line; std::getline(in, line);) {
        const long pass = field(line, "passes"), state = field(line, "gameState");
        if (state == 1 && field(line, "stageNo") == 5) {
            const long clock = field(line, "stageClock"), phase = field(line, "bossPhase");
            if (clock == 5453 && fightFrom < 0)
                fightFrom = pass;
            if (clock == 5453 && (phases.empty() || phases.back() != phase))
                phases.push_back(static_cast<int>(phase));
            if (clock == 5454 && lastPhaseEnd < 0) {
                lastPhaseEnd = pass;
                scoreBeforeBonus = field(line, "score");
            }
            if (clock == 5455) {
                scoreAfterBonus = field(line, "score");
                deathsAtEnd = field(line, "deaths");
            }
        }
        if (state == 8 && ending < 0)
            ending = pass;
        if (state == 8)
            unlockedBeforeTitle = static_cast<int>(field(line, "extraUnlocked"));
        if (state == 0 && ending > 0 && title < 0) {
            title = pass;
            EXPECT_EQ(field(line, "gameCleared"), 1);
            EXPECT_EQ(field(line, "extraUnlocked"), 1);
            EXPECT_EQ(field(line, "stageNo"), 1);
        }
    }
    std::printf("weapon %d: fight from pass %ld, last phase broken by %ld, ending at %ld, title at %ld, "
                "score %ld, deaths %ld\n",
                GetParam(), fightFrom, lastPhaseEnd, ending, title, scoreAfterBonus, deathsAtEnd);
    ASSERT_GT(fightFrom, 0);
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_GT(lastPhaseEnd, fightFrom);
    EXPECT_EQ(deathsAtEnd, 0);
    EXPECT_EQ(scoreAfterBonus - scoreBeforeBonus, 3000000);
    // The bonus stays on for 300 frames, then the ending runs from the next pass.
    EXPECT_EQ(ending, lastPhaseEnd + 301);
    // A game without continues earns the long ending: 2600 frames, and the extra stage opens only
    // as it ends (no record said so at the start).
    EXPECT_EQ(unlockedBeforeTitle, 0);
    EXPECT_EQ(title, ending + 2600);
    EXPECT_EQ(hexBytes(readFile("system.dat")).substr(12), "01 00 00 00");
}

INSTANTIATE_TEST_SUITE_P(EachWeapon, WholeStageFive, ::testing::Values(1, 2, 3));

} // namespace
