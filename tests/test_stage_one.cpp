// Stage 1 as a script: where its waves appear, the sentinel's clear rule, and the whole stage played
// through the real loop from the title to the first frame of stage 2 with each weapon.
#include "test_support.h"

#include "app/game.h"
#include "app/world.h"
#include "assets/assets.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "sim.h"
#include "stages/boss.h"
#include "stages/patterns.h"
#include "stages/stage.h"
#include "stages/stage1/stage1.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr double DOWN = 1.570796, DOWN_LEFT = 2.0943946666666666, DOWN_RIGHT = 1.0471973333333333;

class StageOneTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        stageNo = 1;
        Player.x = 212, Player.y = 326, Player.cx = 232, Player.cy = 356;
    }
    // Script, then the pool advance, as a play frame runs them.
    void runTo(int clock) {
        while (stageClock < clock - 1) {
            stage1Frame();
            advancePools();
        }
        stage1Frame();
    }
};

TEST_F(StageOneTest, wavesAppearWhereTheTimelinePutsThem) {
    struct Spawn {
        int clock, index, x, y, type, hp;
        double angle, speed; // speed as the frame's own braking leaves it
    };
    const Spawn spawns[] = {
        {360, 1, 50, -50, 1, 20, DOWN, 2},
        {360, 2, 120, -50, 1, 20, DOWN, 2},
        {760, 20, 340, -50, 1, 20, DOWN, 2},
        {900, 21, 450, 110, 0, 50, -3.141592, 2},
        {1190, 30, -30, 170, 0, 50, 6.283184, 2},
        {1400, 33, 170, -10, 0, 50, DOWN_LEFT, 2 - 0.06},
        {1700, 39, 90, -30, 0, 50, DOWN_RIGHT, 2},
        {1700, 40, 320, -30, 0, 50, DOWN_LEFT, 2},
        {1750, 152, 120, -30, 1, 20, DOWN, 5},
        {1750, 157, 320, -30, 1, 20, DOWN, 5},
        {2000, 41, 200, -10, 0, 800, DOWN, 4 - 0.08},
        {3030, 51, 390, -30, 1, 20, DOWN, 3},
        {3280, 61, 30, -30, 1, 20, DOWN, 3},
        {3420, 67, 110, -20, 1, 20, DOWN_RIGHT, 3},
        {3660, 76, 130, -20, 1, 20, DOWN, 3},
        {3660, 81, 310, -20, 1, 20, DOWN, 3},
        {3700, 82, 170, -10, 0, 50, DOWN_LEFT, 2 - 0.03},
        {4400, 97, 360, -40, 0, 50, DOWN_LEFT, 2},
    };
    for (const Spawn &s : spawns) {
        if (stageClock != s.clock) {
            if (stageClock > 0)
                advancePools();
            runTo(s.clock);
        }
        const EnemyRecord &e = Enemy[s.index];
        SCOPED_TRACE("enemy " + std::to_string(s.index) + " at " + std::to_string(s.clock));
        EXPECT_EQ(e.state, 1);
        EXPECT_EQ(e.x, s.x);
        EXPECT_EQ(e.y, s.y);
        EXPECT_EQ(e.type, s.type);
        EXPECT_EQ(e.hp, s.hp);
        EXPECT_EQ(e.radius, s.type == 0 ? 20 : 10);
        EXPECT_EQ(e.angle, s.angle);
        EXPECT_NEAR(e.speed, s.speed, 1e-12);
    }
    // Stragglers fly off in one of five directions from random points along the top.
    advancePools();
    runTo(4800);
    for (int i = 98; i <= 113; ++i) {
        const double step = Enemy[i].angle / 0.3141592;
        EXPECT_NEAR(step, std::round(step), 1e-9) << i;
        EXPECT_GE(std::round(step), 3) << i;
        EXPECT_LE(std::round(step), 7) << i;
        EXPECT_EQ(Enemy[i].hp, 10);
    }
}

TEST_F(StageOneTest, columnEnemiesFireOnlyBelowY180AndTheFirstTwoNever) {
    runTo(440);
    advancePools();
    // Enemy 1 never fires; enemy 3 killed before it came down never fires either.
    Enemy[1].y = 300;
    Enemy[3].state = 2;
    Enemy[3].y = 190;
    Enemy[5].y = 181;
    runTo(441);
    int fromFive = 0, fromOthers = 0;
    for (const EnemyBulletRecord &b : EnemyBullet) {
        if (b.state == 0)
            continue;
        if (b.x == Enemy[5].x + 10 && b.y == 191)
            ++fromFive;
        else
            ++fromOthers;
    }
    EXPECT_EQ(fromFive, 3);
    EXPECT_EQ(fromOthers, 0);
}

TEST_F(StageOneTest, sentinelLeavingErasesBulletsUntil2850ButDestroyedLeavesThem) {
    struct Case {
        const char *what;
        int clock, sentinelState, sentinelHp;
        bool erased;
    };
    const Case cases[] = {
        {"left through the top", 2200, ENEMY_NONE, 800, true},
        {"left, last clearing frame", 2850, ENEMY_NONE, 650, true},
        {"left, after the window", 2851, ENEMY_NONE, 800, false},
        {"destroyed, exploding", 2200, ENEMY_KILLED, 0, false},
        // Its record is free again once the explosion ends: still destroyed, not gone.
        {"destroyed, explosion over", 2249, ENEMY_NONE, 0, false},
        {"destroyed by an overkill", 2300, ENEMY_NONE, -7, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearPlayfield();
        Enemy[41].state = c.sentinelState;
        Enemy[41].hp = c.sentinelHp;
        const int b = fireBullet({.x = 100, .y = 100, .angle = 1.0, .speed = 2, .kind = 4, .colour = 0});
        stageClock = c.clock - 1;
        stage1Frame();
        EXPECT_EQ(EnemyBullet[b].state == BULLET_ERASING, c.erased);
    }
}

TEST_F(StageOneTest, bossFliesInThenTheGaugeFillsOnePastMaxHp) {
    setBossStartValues();
    headlessRecordDraws(1);
    img.speechWindow = 4242;
    stageClock = 5100;
    stageClockFrozen = 1;
    stage1Frame(); // set-up
    EXPECT_EQ(stageClock, 5101);
    EXPECT_EQ(Boss[1].hp, 1);
    EXPECT_EQ(Boss[1].fightState, 2);
    EXPECT_EQ(bossPhase, 1);
    for (int n = 0; n < 100; ++n)
        stage1Frame();
    EXPECT_NEAR(Boss[1].drawX, 200, 1e-9);
    EXPECT_NEAR(Boss[1].drawY, 100, 1e-9);
    EXPECT_NEAR(Boss[1].x, 228, 1e-9);
    EXPECT_NEAR(Boss[1].y, 148, 1e-9);
    // Then the window and the introduction, every frame until its last page.
    headlessClearDraws();
    clearOverlays();
    stage1Frame();
    drawOverlays();
    ASSERT_GT(headlessDrawCount(), 0);
    EXPECT_EQ(headlessDraws()[0].handle, 4242);
    EXPECT_EQ(headlessDraws()[0].x, 0);
    EXPECT_EQ(headlessDraws()[0].y, 270);
    EXPECT_EQ(Boss[1].drawX, 200);

    stageClock = 5102;
    for (int n = 0; n < 47; ++n)
        stage1Frame();
    EXPECT_EQ(Boss[1].hp, 2351);
    EXPECT_EQ(stageClock, 5102);
    stage1Frame();
    EXPECT_EQ(Boss[1].hp, 2401);
    EXPECT_EQ(stageClock, 5103);
    EXPECT_EQ(Boss[1].fightState, 1);
}

TEST_F(StageOneTest, handOverClearsTheFieldButNotLasersAndNothingRunsWhileHalted) {
    stageClock = 5106;
    stageClockFrozen = 1;
    playHalt = 1;
    runStage();
    EXPECT_EQ(stageNo, 1);
    EXPECT_EQ(stageClock, 5106);

    playHalt = 0;
    spawnEnemy({.index = 50, .hp = 20, .type = 1, .x = 100, .y = 100, .angle = 1.0, .speed = 1});
    const int bullet =
        fireBullet({.x = 100, .y = 100, .angle = 1.0, .speed = 2, .kind = 4, .colour = 0, .state = 1});
    const int laser = fireLaser({.x = 100,
                                 .y = 100,
                                 .length = 300,
                                 .angle = 1.0,
                                 .turnRate = 0,
                                 .warnFrames = 10,
                                 .endFrame = 100,
                                 .style = 0});
    bannerX = 300, sceneryZ = 12;
    selectTrack(2);
    runStage();
    EXPECT_EQ(stageNo, 2);
    EXPECT_EQ(stageClock, 1); // stage 2's script ran its first frame in the same pass
    EXPECT_EQ(stageClockFrozen, 0);
    EXPECT_EQ(bossPhase, 1);
    EXPECT_EQ(bannerX, -100);
    EXPECT_EQ(bannerY, 200);
    EXPECT_EQ(sceneryZ, 0);
    EXPECT_EQ(musicTrack, 0);
    EXPECT_EQ(Enemy[50].state, 0);
    EXPECT_EQ(EnemyBullet[bullet].state, 0);
    ASSERT_NE(laser, NO_INDEX);
    EXPECT_EQ(Laser[laser].state, 1);
}

// ---------------------------------------------------------------- the whole stage

struct Timeline {
    std::map<int, long> clockReached; // stageClock value -> pass at whose end it first held
    long gaugeFull = -1, phase1Break = -1, phase2 = -1, phase2Break = -1;
    long tallyOn = -1, bonusPass = -1, handOver = -1;
    long bonusAdded = 0, bonusExpected = 0;
    int clockAtHandOver = -1, stageAtHandOver = -1;
};

double tallyRate(int startLives) {
    switch (startLives) {
    case 1:
        return 2.0;
    case 2:
        return 1.5;
    case 4:
        return 0.7;
    case 5:
        return 0.5;
    default:
        return 1.0;
    }
}

std::string inputScript(int weapon) {
    std::string s = "# confirm on the title, pick a weapon, then hold Z\n5 z\n";
    if (weapon == 2)
        s += "20 left\n";
    if (weapon == 3)
        s += "20 right\n";
    return s + "80 z\n90-100000 z\n";
}

// Runs the loop as veskaria-sim does, watching the state after every pass.
Timeline playStageOne(int weapon, long maxPasses) {
    SimOptions options;
    std::string error;
    EXPECT_TRUE(parseSimInput(inputScript(weapon), &options, &error)) << error;
    Timeline t;
    headlessReset();
    resetWorld();
    seedRandom(options.seed);
    simInvulnerable = 1;
    StartOptions start;
    start.askFullScreen = 0;
    if (startGame(start) != 0) {
        ADD_FAILURE() << "the kit could not be initialised";
        return t;
    }
    for (long pass = 1; pass <= maxPasses; ++pass) {
        headlessReleaseAllKeys();
        for (const SimInputRule &rule : options.input)
            if (pass >= rule.from && pass <= rule.to)
                for (int code : rule.scanCodes)
                    headlessSetKey(code, 1);

        const int phase = bossPhase, fight = Boss[1].fightState, tallyFrameBefore = tallyFrame;
        const int scoreBefore = score;
        // What the tally will add, from the values it reads.
        const double base = 100000.0 + (Player.deaths == 0 ? 500000.0 : 0.0) + Boss[1].bonusShown;
        const long expected = long(score + base * tallyRate(Player.startLives)) - score;
        if (runOnePass() != 0)
            break;

        if (stageNo == 1 && gameState == 1 && !t.clockReached.count(stageClock))
            t.clockReached[stageClock] = pass;
        // The witch's shots may already land in the pass the gauge fills, so watch the state change.
        if (stageNo == 1 && fight == 2 && Boss[1].fightState == 1)
            t.gaugeFull = pass;
        if (phase == 1 && fight == 1 && Boss[1].fightState == 0)
            t.phase1Break = pass;
        if (phase == 1 && bossPhase == 2)
            t.phase2 = pass;
        if (phase == 2 && fight == 1 && Boss[1].fightState == 0)
            t.phase2Break = pass;
        if (tallyShown == 1 && t.tallyOn < 0)
            t.tallyOn = pass;
        if (tallyFrameBefore == 49 && tallyFrame == 50) {
            t.bonusPass = pass;
            t.bonusAdded = score - scoreBefore;
            t.bonusExpected = expected;
        }
        if (stageNo == 2) {
            t.handOver = pass;
            t.clockAtHandOver = stageClock;
            t.stageAtHandOver = stageNo;
            break;
        }
    }
    kitShutdown();
    return t;
}

class WholeStageOne : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeStageOne, playsFromTheTitleToStageTwo) {
    const Timeline t = playStageOne(GetParam(), 30000);
    ASSERT_GT(t.handOver, 0) << "stage 2 was never reached";
    EXPECT_EQ(Player.weapon, GetParam());
    std::printf("weapon %d: clock 1 at pass %ld, 5098 at %ld, fight from %ld, phase 1 broken at %ld, phase 2 "
                "broken at %ld, bonus %ld at %ld, stage 2 at %ld, deaths %d\n",
                GetParam(), t.clockReached.at(1), t.clockReached.count(5098) ? t.clockReached.at(5098) : -1,
                t.gaugeFull, t.phase1Break, t.phase2Break, t.bonusAdded, t.bonusPass, t.handOver,
                Player.deaths);
    auto at = [&](int clock) { return t.clockReached.count(clock) ? t.clockReached.at(clock) : -1; };

    // The timeline runs one clock step per play frame up to the boss sequence.
    const long start = at(1);
    ASSERT_GT(start, 0);
    EXPECT_EQ(at(5098), start + 5097);
    EXPECT_EQ(at(5099), start + 5098);
    // Opening: Z held turns a page at once and then every 30 frames; three turns end it.
    EXPECT_EQ(at(5100), at(5099) + 60);
    EXPECT_EQ(at(5101), at(5100) + 1); // set-up
    // 100 frames of fly-in, then the introduction: the cooldown left by the opening's last turn
    // holds the first of its five turns for 30 frames.
    EXPECT_EQ(at(5102), at(5101) + 100 + 150);
    // The gauge fills by 50 a frame from 1: 48 frames to 2401.
    EXPECT_EQ(t.gaugeFull, at(5102) + 48);
    EXPECT_EQ(at(5103), at(5102) + 48);
    // Ein's two phases, each broken by 200 frames; the second break ends the fight.
    ASSERT_GT(t.phase1Break, at(5103));
    EXPECT_EQ(t.phase2, t.phase1Break + 199);
    ASSERT_GT(t.phase2Break, t.phase2);
    EXPECT_EQ(at(5104), t.phase2Break + 199);
    // Closing: two turns, each 30 frames after the one before.
    EXPECT_EQ(at(5105), at(5104) + 60);
    // The tally: its flag on the first frame, the bonus on the panel's 50th frame (drawn from the next
    // pass on), the stage change after 300 frames.
    EXPECT_EQ(t.tallyOn, at(5105) + 1);
    EXPECT_EQ(t.bonusPass, t.tallyOn + 50);
    EXPECT_GT(t.bonusAdded, 0);
    EXPECT_EQ(t.bonusAdded, t.bonusExpected);
    EXPECT_EQ(at(5106), at(5105) + 300);
    EXPECT_EQ(t.handOver, at(5106) + 1);
    EXPECT_EQ(t.stageAtHandOver, 2);
    // Stage 2's script runs its first frame in the pass of the hand-over.
    EXPECT_EQ(t.clockAtHandOver, 1);
    EXPECT_EQ(stageClockFrozen, 0);
    EXPECT_EQ(bossPhase, 1);
}

INSTANTIATE_TEST_SUITE_P(EachWeapon, WholeStageOne, ::testing::Values(1, 2, 3));

TEST_F(WorldTest, simulatorReachesStageTwoWithTheSameScript) {
    // Find the hand-over pass with the observed run, then let veskaria-sim's own entry run that far.
    const Timeline t = playStageOne(1, 30000);
    ASSERT_GT(t.handOver, 0);
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parseSimInput(inputScript(1), &options, &error)) << error;
    options.frames = t.handOver;
    options.invulnerable = true;
    std::string json;
    ASSERT_EQ(runSim(options, &json), 0);
    EXPECT_NE(json.find("\"stageNo\": 2"), std::string::npos) << json.substr(0, 300);
}

} // namespace
