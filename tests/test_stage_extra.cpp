// The extra stage: its fifteen enemy patterns, Jin's and Azusa's fights, the script's own rules
// (double clock, mana refill, the swarm, the bonuses, the return to the title) and the whole stage
// played through the driver with each weapon.
#include "pattern_fixture.h"
#include "test_support.h"

#include "app/game.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/bosses.h"
#include "core/input.h"
#include "core/score.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "sim.h"
#include "stages/boss.h"
#include "stages/extra/extra.h"
#include "stages/stage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Quarter turns built on a pi cut to six decimals, with y growing downwards. Several tests compare
// these with EXPECT_EQ, so a more exact pi here would make them fail. RIGHT is a full turn, 4 *
// 1.570796, and not 0, since headings are compared as stored and not wrapped.
constexpr double DOWN = 1.570796, UP = 4.712388000000001, LEFT = 3.141592, RIGHT = 6.283184;

// Brings a difference of angles into -pi..pi, so two headings a whole turn apart count as equal:
// 6.28 becomes about -0.003.
double wrapAngle(double a) { return std::remainder(a, 2 * 3.141592653589793); }

// ---------------------------------------------------------------- the enemy patterns

class ExtraPatternTest : public PatternTest {
  protected:
    void SetUp() override {
        PatternTest::SetUp();
        stageNo = EXTRA_STAGE;
    }
    // One call of the pattern with its clock at f, for a fresh enemy at (200, 100) (hit centre
    // (220, 120)); returns the bullets it fired, in record order.
    std::vector<int> volleyAt(const std::function<void(int)> &run, int k, int f) {
        // The field is emptied first, so that the live bullets afterwards are this volley alone.
        // Indices returned by an earlier call no longer refer to that earlier volley.
        clearPlayfield();
        placeEnemy(k, 200, 100);
        PatternClock[k].frame = f;
        run(k);
        return liveBullets();
    }
};

// One row for each pattern, or for each firing branch of a pattern. The optional checks switch
// themselves off: a null `fires` skips the 200-call schedule, null `angle` or `speed` skips that
// comparison, and a negative `mode` skips the mode.
struct PatternCase {
    const char *name;
    std::function<void(int)> run;
    int k;
    std::function<bool(int f)> fires; // on which clock values a volley goes off (200 calls)
    int probeFrame;                   // the volley looked at
    int count, kind, colour, mode, state;
    std::function<double(double aim, int n)> angle; // bullet n of the volley; null: checked apart
    std::function<double(int n)> speed;
};

// Each row is checked twice: once for the calls on which the pattern fires over 200 frames, and
// once for the bullets of a single volley taken at probeFrame.
TEST_F(ExtraPatternTest, everyPatternFiresItsVolleysOnItsFrames) {
    const double aim = aimAtPlayer(220, 120);
    // The formulas are written out for the probed frame. dripShot at 66 is on its twelfth shot, so
    // its speed is 5 - 0.1 * 11 = 3.9. taperedTen runs 1, 2, 3, 4, 5, 6, 5, 4, 3, 2 across the
    // fan. In the spin crosses 42 / 4 is an integer division: 10 steps of a twentieth of a half
    // turn make exactly a quarter turn, where 10.5 would miss it.
    const PatternCase cases[] = {
        {"dripShot", dripShot, 1, [](int f) { return f < 120 && f % 6 == 0; }, 66, 1, 4, 6, 0, 1,
         [](double, int) { return DOWN; }, [](int) { return 5 - 0.1 * 11; }},
        {"risingFan", risingFan, 23, [](int f) { return f % 2 == 0; }, 4, 7, 10, 6, 0, 1,
         [](double a, int n) { return a + 0.1 + 0.4 * (n - 3); }, [](int) { return 4.0; }},
        {"orbitDrop", orbitDrop, 21, [](int f) { return f % 4 == 0; }, 8, 4, 4, 6, 0, 1,
         [](double, int) { return DOWN; }, [](int) { return 5.0; }},
        {"ambushLasers", ambushLasers, 31, [](int f) { return f == 0; }, 0, 40, 4, 1, 0, 1,
         [](double a, int n) { return a + n * 0.1570796; }, [](int) { return 4.0; }},
        {"floorSpray", floorSpray, 56, [](int f) { return f % 2 == 0; }, 30, 3, 10, 5, 0, 1,
         [](double, int n) { return (n - 1) * std::sin(30 * 0.03141592) * 0.5 - DOWN; },
         [](int) { return 7.0; }},
        {"ringOfEighty", ringOfEighty, 86, [](int f) { return f == 0; }, 0, 80, 3, 5, 0, 1,
         [](double a, int n) { return a + n * 0.0785398; }, [](int) { return 2.0; }},
        {"spinCross", spinCross, 100, [](int f) { return f % 2 == 0; }, 42, 4, 11, 4, -1, 1,
         [](double, int n) { return n * DOWN + (42 / 4) * 3.141592 / 20; }, [](int) { return 3.0; }},
        {"counterSpinCross", counterSpinCross, 101, [](int f) { return f % 2 == 0; }, 42, 4, 11, 0, -1, 1,
         [](double, int n) { return n * DOWN - (42 / 4) * 3.141592 / 20; }, [](int) { return 3.0; }},
        {"aimedFive", aimedFive, 102, [](int f) { return f % 100 < 71 && f % 20 == 0; }, 160, 5, 4, 5, 1, 1,
         [](double a, int n) { return a + (n - 2) * 0.5235986666666667; }, [](int) { return 3.0; }},
        {"taperedTen", taperedTen, 223, [](int f) { return f % 80 == 0; }, 80, 10, 3, 0, 0, 1,
         [](double a, int n) { return a + 0.05 * (n - 5); }, [](int n) { return 6.0 - std::abs(n - 5); }},
        {"loopShots (heading)", loopShots, 112, [](int f) { return f % 10 == 0 || (f > 100 && f % 5 == 0); },
         30, 1, 4, 5, 1, 1, [](double, int) { return DOWN; }, [](int) { return 3.0; }},
        {"loopShots (aimed pair)", loopShots, 112, nullptr, 105, 2, 4, 6, 0, 1,
         [](double a, int n) { return a + (n == 0 ? -0.4 : 0.4); }, [](int) { return 3.0; }},
        {"loopShotsLate (appearing)", loopShotsLate, 113, [](int f) { return f % 10 == 0; }, 100, 2, 3, 0, -1,
         3, nullptr, nullptr},
        {"scatterSevens", scatterSevens, 77, [](int f) { return f % 20 == 0; }, 0, 7, 3, 4, 0, 1, nullptr,
         nullptr},
        {"mirrorFan", [](int) { mirrorFan(); }, 85, [](int f) { return f % 10 == 0; }, 10, 21, 11, 4, -1, 1,
         nullptr, nullptr},
    };
    for (const PatternCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The aimed pair of loopShots has no schedule of its own, because the heading row above it
        // already covers every firing frame of that pattern.
        if (c.fires) {
            clearPlayfield();
            placeEnemy(c.k, 200, 100);
            std::vector<int> expected;
            for (int f = 0; f < 200; ++f)
                if (c.fires(f))
                    expected.push_back(f);
            EXPECT_EQ(firingCalls(200, [&] { c.run(c.k); }), expected);
        }
        // Taken before the volley, as the count keeps running from row to row and only its rise
        // shows that this volley made a sound.
        const int sounds = shotSounds();
        const std::vector<int> v = volleyAt(c.run, c.k, c.probeFrame);
        ASSERT_EQ(v.size(), static_cast<size_t>(c.count));
        EXPECT_GT(shotSounds(), sounds);
        for (int n = 0; n < c.count; ++n) {
            const EnemyBulletRecord &b = EnemyBullet[v[n]];
            // This volley holds two different shots and the row describes the second one. The
            // first is still counted and has its minAge checked, but not its kind, colour, state
            // or mode.
            if (c.name != std::string("loopShotsLate (appearing)") || n == 1) {
                EXPECT_EQ(b.kind, c.kind) << n;
                EXPECT_EQ(b.colour, c.colour) << n;
                EXPECT_EQ(b.state, c.state) << n;
                if (c.mode >= 0) {
                    EXPECT_EQ(b.mode, c.mode) << n;
                }
            }
            EXPECT_EQ(b.minAge, 0) << n;
            if (c.angle) {
                // Wrapped because a ring runs nearly a full turn past the aim: bullet 79 of
                // ringOfEighty lies 79 * 0.0785398 = 6.20 beyond it.
                EXPECT_NEAR(wrapAngle(b.angle - c.angle(aim, n)), 0.0, 1e-12) << n;
            }
            if (c.speed) {
                EXPECT_NEAR(b.speed, c.speed(n), 1e-12) << n;
            }
        }
    }
}

TEST_F(ExtraPatternTest, randomVolleysStayInTheirRanges) {
    // Drifters: seven one radian apart around the saved aim, a random nudge of up to a sixth of pi.
    std::vector<int> v = volleyAt(scatterSevens, 77, 0);
    const double aim = aimAtPlayer(220, 120);
    EXPECT_EQ(savedAim(), aim);
    for (int n = 0; n < 7; ++n) {
        const EnemyBulletRecord &b = EnemyBullet[v[n]];
        // Taking off the aim and the bullet's place in the row, -3 to 3 radians, leaves just the
        // random part. It must lie between 0 and 5 * 0.1047 = 0.52; the 1e-12 absorbs rounding.
        const double nudge = b.angle - aim - (n - 3);
        EXPECT_GE(nudge, -1e-12);
        EXPECT_LE(nudge, 5 * 0.10471973333333334 + 1e-12);
        EXPECT_GE(b.speed, 1.0 - 1e-12);
        EXPECT_LE(b.speed, 2.0 + 1e-12);
    }
    // The heavy's fan: within 60 degrees of straight down; off the turning frames nothing flips.
    v = volleyAt([](int) { mirrorFan(); }, 85, 10);
    for (int i : v) {
        EXPECT_GE(EnemyBullet[i].angle, DOWN - 1.0471973333333333 - 1e-12);
        EXPECT_LE(EnemyBullet[i].angle, DOWN + 1.0471973333333333 + 1e-12);
        // Frame 10 fires a fan but is no multiple of sixty, so even shots with modes 4 to 10 keep
        // colour 4 here.
        EXPECT_EQ(EnemyBullet[i].colour, 4);
        EXPECT_GE(EnemyBullet[i].mode, 0);
        EXPECT_LE(EnemyBullet[i].mode, 10);
    }
}

TEST_F(ExtraPatternTest, mirrorFanTurnsModesFourToTenBackUpEverySixtyFrames) {
    clearPlayfield();
    placeEnemy(85, 200, 100);
    // Three planted shots mark the edges of the rule: `keep` has mode 3, just below the range,
    // `turn` has mode 10, its upper end, and `other` has a mode inside the range but the wrong
    // kind.
    const int keep =
        fireExtra({.x = 50, .y = 50, .angle = 1.2, .speed = 3, .kind = 11, .colour = 4, .mode = 3});
    const int turn =
        fireExtra({.x = 50, .y = 50, .angle = 1.2, .speed = 3, .kind = 11, .colour = 4, .mode = 10});
    const int other =
        fireExtra({.x = 50, .y = 50, .angle = 1.2, .speed = 3, .kind = 4, .colour = 6, .mode = 5});
    // One frame short of a turning frame, so the planted shot must keep its heading.
    PatternClock[85].frame = 59;
    mirrorFan();
    EXPECT_EQ(EnemyBullet[turn].angle, 1.2);
    // 120 is a multiple of sixty and also of ten, so this single call both fires a new fan and
    // turns shots.
    PatternClock[85].frame = 120;
    mirrorFan();
    // Negating the angle mirrors the shot about the horizontal: the sideways part of its movement
    // stays and the downward part becomes upward.
    EXPECT_EQ(EnemyBullet[turn].angle, -1.2);
    EXPECT_EQ(EnemyBullet[turn].colour, 1);
    EXPECT_EQ(EnemyBullet[keep].angle, 1.2);
    EXPECT_EQ(EnemyBullet[other].angle, 1.2);
    // Every fan shot of that same volley with mode 4..10 is already turned.
    for (int i : liveBullets())
        if (EnemyBullet[i].kind == 11 && i != keep && i != turn) {
            // The two conditions are compared with each other, so the check works both ways: a
            // shot in the mode range must have turned, and one outside it must not.
            EXPECT_EQ(EnemyBullet[i].colour == 1, EnemyBullet[i].mode >= 4 && EnemyBullet[i].mode <= 10) << i;
        }
}

TEST_F(ExtraPatternTest, recoilTripleHeavyShotsShedASparkForEveryEnemyOnAFifthFrame) {
    clearPlayfield();
    placeEnemy(11, 200, 100);
    placeEnemy(12, 300, 100);
    // A single heavy shot shared by two enemies. Each recoilTriple call handles it regardless of
    // which enemy is passed, so what happens to it depends on how many such enemies are alive.
    const int heavy =
        fireExtra({.x = 100, .y = 200, .angle = 1.0, .speed = 4, .kind = 6, .colour = 3, .mode = 1});
    // Both clocks stand on multiples of five, so each of the two calls sheds one spark. Neither
    // fires a volley of its own, which is why everything but the heavy shot can be counted as a
    // spark.
    PatternClock[11].frame = 5;
    PatternClock[12].frame = 10;
    recoilTriple(11);
    recoilTriple(12);
    int sparks = 0;
    for (int i : liveBullets()) {
        if (i == heavy)
            continue;
        ++sparks;
        EXPECT_EQ(EnemyBullet[i].kind, 11);
        // Sparks leave backwards, half a turn from the heavy shot's own heading of 1.0.
        EXPECT_NEAR(EnemyBullet[i].angle, 1.0 + 3.141592, 1e-12);
        EXPECT_GE(EnemyBullet[i].speed, 3.0);
        EXPECT_LE(EnemyBullet[i].speed, 4.0 + 1e-12);
    }
    EXPECT_EQ(sparks, 2);
    EXPECT_EQ(EnemyBullet[heavy].age, 2); // aged once per call

    // The volley itself: three heavy shots one radian apart, each already shedding on frame 0.
    const std::vector<int> v = volleyAt(recoilTriple, 13, 0);
    // Three heavy shots plus one spark from each. The heavy ones take the first three records,
    // which the loop below relies on.
    ASSERT_EQ(v.size(), 6u);
    const double aim = aimAtPlayer(220, 120);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(EnemyBullet[v[j]].kind, 6);
        EXPECT_EQ(EnemyBullet[v[j]].additive, 1);
        EXPECT_NEAR(wrapAngle(EnemyBullet[v[j]].angle - (aim + j - 1)), 0.0, 1e-12);
    }
    // Frame 7 is neither a volley frame nor a multiple of five, so the call may add nothing even
    // though three heavy shots are alive.
    PatternClock[13].frame = 7;
    const size_t before = liveBullets().size();
    recoilTriple(13);
    EXPECT_EQ(liveBullets().size(), before);
}

TEST_F(ExtraPatternTest, orbitersCircleTheirPointsInOppositeSenses) {
    for (int k : {21, 22}) {
        SCOPED_TRACE(k);
        const int f = 8;
        const std::vector<int> v = volleyAt(orbitDrop, k, f);
        ASSERT_EQ(v.size(), 4u);
        // Enemy 21 mirrors the horizontal part of the circle and enemy 22 does not, which turns
        // the same formula into opposite senses of rotation.
        const double side = k == 21 ? -1 : 1;
        for (int j = 0; j < 4; ++j) {
            // At frame 8 the turn is 8 * 0.1570796 * 0.25 = 0.314. Bullet 0 of enemy 21 therefore
            // starts at about (204.5, 167.6), on a circle of radius 50 round the hit centre (220,
            // 120), and the others follow a quarter turn apart.
            const double t = f * 0.1570796 * 0.25 + j * DOWN;
            EXPECT_NEAR(EnemyBullet[v[j]].x, 220 + side * 50 * std::sin(t), 1e-9);
            EXPECT_NEAR(EnemyBullet[v[j]].y, 120 + 50 * std::cos(t), 1e-9);
        }
        // The sound goes off on every call, firing or not.
        const int sounds = shotSounds();
        PatternClock[k].frame = 9;
        orbitDrop(k);
        EXPECT_EQ(shotSounds(), sounds + 1);
    }
}

TEST_F(ExtraPatternTest, ambushLasersSwingDownFromBothSidesOnlyOnFrameZero) {
    volleyAt(ambushLasers, 31, 0);
    ASSERT_EQ(Laser[0].state, 1);
    ASSERT_EQ(Laser[1].state, 1);
    EXPECT_EQ(Laser[2].state, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Laser[i].x, 200); // the sprite corner, not the hit centre
        EXPECT_EQ(Laser[i].y, 100);
        EXPECT_EQ(Laser[i].length, 600);
        EXPECT_EQ(Laser[i].angle, DOWN);
        EXPECT_EQ(Laser[i].warnFrames, 60);
        EXPECT_EQ(Laser[i].endFrame, 200);
        EXPECT_EQ(Laser[i].style, 1);
        // Sixty steps of a half turn over sixty frames.
        EXPECT_NEAR(Laser[i].turnRate * 60, (i == 0 ? -1 : 1) * 3.141592, 1e-6);
    }
    // Freed by hand, so that a laser found in use below could only have come from the call on
    // frame 1.
    Laser[0].state = Laser[1].state = 0;
    EXPECT_TRUE(volleyAt(ambushLasers, 31, 1).empty());
    EXPECT_EQ(Laser[0].state, 0);
}

// The saved aim is one value shared by all the drifters. The enemies stand at opposite sides of
// the field so that their own aims differ clearly, and it can be told whose aim a later volley
// used.
TEST_F(ExtraPatternTest, drifterVolleysShareTheLastSavedAim) {
    clearPlayfield();
    placeEnemy(77, 0, 100);
    placeEnemy(78, 400, 100);
    scatterSevens(77);
    const double first = savedAim();
    scatterSevens(78); // its first volley saves its own aim over the other's
    EXPECT_NE(savedAim(), first);
    // Read now, after enemy 78 has overwritten it, as the value the next volley of enemy 77 has to
    // follow.
    const double second = savedAim();
    clearPlayfield();
    placeEnemy(77, 0, 100);
    // Frame 20 is a firing frame but not the first one, so the volley uses the aim already saved
    // instead of taking a new one from enemy 77's position.
    PatternClock[77].frame = 20;
    scatterSevens(77);
    const std::vector<int> v = liveBullets();
    ASSERT_EQ(v.size(), 7u);
    for (int n = 0; n < 7; ++n) {
        const double nudge = EnemyBullet[v[n]].angle - second - (n - 3);
        EXPECT_GE(nudge, -1e-9);
        EXPECT_LE(nudge, 5 * 0.10471973333333334 + 1e-9);
    }
}

TEST_F(ExtraPatternTest, anAppearingSwarmShotDiesWhenTwentyLaterCallsAgeIt) {
    // The two sides of the limit: after 19 later calls the shot is still appearing, after 20 it is
    // gone.
    for (int later : {19, 20}) {
        SCOPED_TRACE(later);
        clearPlayfield();
        for (int k = 112; k <= 112 + later; ++k) {
            placeEnemy(k, 200, 100);
            // Only enemy 112 is on a firing frame. The others stand at frame 1, so their calls
            // fire nothing and just age the shot that 112 left, once per call.
            PatternClock[k].frame = k == 112 ? 100 : 1;
        }
        for (int k = 112; k <= 112 + later; ++k)
            loopShotsLate(k);
        int appearing = 0;
        for (int i = 0; i < ENEMY_BULLET_COUNT; ++i)
            if (EnemyBullet[i].mode == -1 && EnemyBullet[i].state == BULLET_APPEARING)
                ++appearing;
        EXPECT_EQ(appearing, later < 20 ? 1 : 0);
    }
}

// ---------------------------------------------------------------- Jin

class JinTest : public ExtraPatternTest {
  protected:
    void SetUp() override {
        ExtraPatternTest::SetUp();
        setBossStartValues();
        writeFile("warp.wav", silentWav(8000, 8, 8000));
        writeFile("bom.wav", silentWav(8000, 8, 8000));
        se.warp = loadSound("warp.wav");
        se.bossExplosion = loadSound("bom.wav");
        // A made-up handle that the draw checks use to pick the warp picture out of the recorded
        // calls.
        img.warp = 7777;
        BossRecord &b = Boss[BOSS_JIN];
        // As the gauge fill leaves her: sunk to her place and open to shots.
        b.hp = 7501;
        b.fightState = FIGHT_OPEN;
        // The hit centre sits at (150, 130) from the drawing corner. The break moves both
        // together, so a start that broke this offset would fail the position checks below.
        b.drawX = 70, b.drawY = 0, b.x = 220, b.y = 130;
        bossPhase = 1;
        breakTimer = 0;
        // 16206 is the clock value at which the script holds still for this fight. When she is
        // beaten the fight itself moves it on to 16207.
        stageClock = 16206;
        stageClockFrozen = 1;
        playFrame = 1;
        headlessRecordDraws(1);
    }
    // One frame of the fight. The recorded draws and the overlays are emptied first and the
    // overlays drawn last, so after the call the draw list holds this frame's picture and nothing
    // older.
    void frame() {
        headlessClearDraws();
        clearOverlays();
        bossFight(BOSS_JIN);
        playFrame += 1;
        advancePools();
        drawOverlays(); // what the update asked to be shown
    }
};

TEST_F(JinTest, breaksFlyOutThroughTheTopAndSinkBackWhileShotsStillCount) {
    BossRecord &b = Boss[BOSS_JIN];
    // Phase 1 ends once the hit points drop under 6000; a time-out of the same phase leaves 5999.
    b.hp = 5990;             // phase 1 broken
    b.x = 223, b.drawX = 73; // a jitter left over: the break puts her back in the middle
    frame();
    EXPECT_EQ(breakTimer, 1);
    EXPECT_EQ(b.fightState, FIGHT_OPEN);
    EXPECT_EQ(b.bonusShown, 750000);
    EXPECT_EQ(b.drawY, -10);
    while (breakTimer <= 40)
        frame();
    // Ten pixels up a frame: the loop stops with the timer at 41, after 41 frames, so she is at
    // -410 and her hit centre at -410 + 130 = -280.
    EXPECT_EQ(b.drawY, -410);
    EXPECT_EQ(b.y, -280);
    while (breakTimer <= 100)
        frame();
    EXPECT_EQ(b.drawX, 70);
    EXPECT_EQ(b.x, 220);
    // Already on her way down from above the field, and centred again. The remaining frames of the
    // break have to bring this to exactly 0.
    EXPECT_EQ(b.drawY, -198);
    // A shot landing during the break still takes hit points off.
    b.hp -= 1200; // 4790: below phase 2's threshold already
    while (breakTimer != 0)
        frame();
    EXPECT_EQ(bossPhase, 2);
    EXPECT_DOUBLE_EQ(b.drawY, 0);
    EXPECT_DOUBLE_EQ(b.y, 130);
    EXPECT_EQ(b.fightState, FIGHT_OPEN);
    // Phase 2 is skipped: a second break follows at once, with phase 2's full bonus.
    frame();
    EXPECT_EQ(breakTimer, 1);
    EXPECT_EQ(b.bonusShown, 750000);
}

TEST_F(JinTest, lastBreakEndsInTheWarpAndMovesTheScriptOn) {
    BossRecord &b = Boss[BOSS_JIN];
    bossPhase = 4;
    b.hp = 1;
    const int warpBefore = headlessSound(se.warp).playCount;
    std::vector<int> bombAt, warpAt;
    for (int t = 0; t < 200; ++t) {
        // The play counts are read before the frame, so a rise afterwards gives the exact frame of
        // the sound. The lists compared below also prove that each sound is played once and not
        // repeated.
        const int bomb = headlessSound(se.bossExplosion).playCount, warp = headlessSound(se.warp).playCount;
        frame();
        if (headlessSound(se.bossExplosion).playCount > bomb)
            bombAt.push_back(t);
        if (headlessSound(se.warp).playCount > warp)
            warpAt.push_back(t);
        // Two samples show the growth: the warp is drawn at 1/200 of its size on frame 0 and at
        // 121/200 = 0.605 on frame 120, while the darkening's blend value equals the frame number.
        if (t == 0 || t == 120) {
            int warps = 0, darkening = 0;
            for (int i = 0; i < headlessDrawCount(); ++i) {
                const DrawCall &d = headlessDraws()[i];
                if (d.op == DrawOp::Rotated && d.handle == 7777) {
                    ++warps;
                    EXPECT_DOUBLE_EQ(d.scaleX, (t + 1) / 200.0);
                    EXPECT_EQ(d.clipX2, 450);
                }
                if (d.op == DrawOp::Rect && d.blendMode == 3 && d.blendParam == t)
                    ++darkening;
            }
            EXPECT_EQ(warps, 1) << t;
            EXPECT_EQ(darkening, 1) << t;
        }
        EXPECT_EQ(b.drawY, 0) << "the last break does not fly";
    }
    EXPECT_EQ(bombAt, std::vector<int>{1});
    EXPECT_EQ(warpAt, std::vector<int>{50});
    EXPECT_GT(headlessSound(se.warp).playCount, warpBefore);
    EXPECT_EQ(bossPhase, 5);
    EXPECT_EQ(b.hp, 0);
    // The frozen clock is stepped by the fight and not by the script's own count, which is how the
    // script learns that she is beaten.
    EXPECT_EQ(stageClock, 16207);
}

TEST_F(JinTest, phasesRunTheirPatternsAndTimeOut) {
    struct Case {
        int phase;
        double hpAfterTimeOut;
    };
    // A time-out drops the hit points to one below the phase's threshold, so that the usual break
    // check ends the phase. Phase 4 has no phase after it and goes to 0.
    for (const Case &c : {Case{1, 5999}, Case{2, 4799}, Case{3, 2299}, Case{4, 0}}) {
        SCOPED_TRACE(c.phase);
        clearPlayfield();
        BossRecord &b = Boss[BOSS_JIN];
        bossPhase = c.phase;
        // Above every figure expected after the time-out, so a result in the table can only come
        // from the time-out and not from hits.
        b.hp = 6500;
        b.phaseTime[c.phase] = 0;
        PatternClock[BOSS_JIN].frame = 0;
        // The phase time is looked at on this frame number; with the time already at 0, this frame
        // is the one that times out.
        playFrame = 60;
        frame();
        EXPECT_EQ(b.hp, c.hpAfterTimeOut);
        // The pattern still runs on the frame of the time-out, and once only: its clock goes from
        // 0 to 1.
        EXPECT_EQ(PatternClock[BOSS_JIN].frame, 1);
    }
}

TEST_F(JinTest, thunderSeedsStopSpinAndFlashForThirtyFrames) {
    PatternClockRecord &pc = PatternClock[BOSS_JIN];
    bossPhase = 3;
    pc.frame = 200;
    jinThunder(); // the ring of thirty, with the wings' last volley
    std::vector<int> ring;
    for (int i : liveBullets())
        if (EnemyBullet[i].minAge == 300)
            ring.push_back(i);
    ASSERT_EQ(ring.size(), 30u);
    EXPECT_EQ(liveBullets().size(), 54u);
    const int r = ring[0];
    EXPECT_EQ(EnemyBullet[r].minAge, 300);
    int stoppedAt = -1, flashFrom = -1, goneAt = -1;
    for (int n = 1; n < 200 && goneAt < 0; ++n) {
        advancePools();
        // Put back on every pass, so that the clock cannot reach a firing frame and each call does
        // nothing but handle the seeds already out.
        pc.frame = 201; // off every firing frame
        jinThunder();
        if (stoppedAt < 0 && EnemyBullet[r].state == BULLET_PERSISTENT)
            stoppedAt = n;
        if (flashFrom < 0 && EnemyBullet[r].kind == 35)
            flashFrom = n;
        if (EnemyBullet[r].state == BULLET_FREE)
            goneAt = n;
    }
    EXPECT_EQ(stoppedAt, 120); // speed 6 braked by 0.05 a step: 120 steps leave a hair above 0
    EXPECT_EQ(flashFrom, stoppedAt + 1);
    // One step after the stop it begins to flash, and it is freed 30 steps after that.
    EXPECT_EQ(goneAt, stoppedAt + 31);
}

// ---------------------------------------------------------------- Azusa

class AzusaTest : public ExtraPatternTest {
  protected:
    void SetUp() override {
        ExtraPatternTest::SetUp();
        setBossStartValues();
        BossRecord &b = Boss[BOSS_AZUSA];
        b.hp = 7501;
        b.fightState = FIGHT_OPEN;
        // Her hit centre lies (37, 39) from the drawing corner, and the positions in the break
        // test keep to the same offset.
        b.drawX = 190, b.drawY = 100, b.x = 227, b.y = 139;
        bossPhase = 1;
        breakTimer = 0;
        stageClock = 16706;
        stageClockFrozen = 1;
        playFrame = 1;
        // Switches her healing off, so that hit points set by a test stay as they were set.
        magicOver = 1;
    }
    void frame() {
        bossFight(BOSS_AZUSA);
        playFrame += 1;
        advancePools();
    }
};

TEST_F(AzusaTest, healsOnlyWhileTheWitchsMagicRuns) {
    struct Case {
        int magicOver;
        double hp, healed;
    };
    // She gains 6 a frame. The limit is tested before adding and not after, so 7500 still heals
    // and ends at 7506, while 7501 is left alone.
    const Case cases[] = {
        {1, 6000, 6000},
        {0, 6000, 6006},
        {0, 7500, 7506}, // it can end up a little above its full gauge
        {0, 7501, 7501},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "magicOver " << c.magicOver << " hp " << c.hp);
        BossRecord &b = Boss[BOSS_AZUSA];
        bossPhase = 1;
        b.hp = c.hp;
        magicOver = c.magicOver;
        PatternClock[BOSS_AZUSA].frame = 700; // a quiet frame of the cycle
        bossFight(BOSS_AZUSA);
        EXPECT_EQ(b.hp, c.healed);
    }
}

TEST_F(AzusaTest, breaksJumpHomeAndEndBySweepingTheWholeField) {
    BossRecord &b = Boss[BOSS_AZUSA];
    b.hp = 5700;
    b.drawX = 60, b.drawY = 70, b.x = 97, b.y = 109;
    frame(); // t = 0
    // Unlike Jin, who stays open to shots in her breaks, she changes state for the whole break.
    EXPECT_EQ(b.fightState, FIGHT_BREAK);
    EXPECT_EQ(b.drawX, 60);
    EXPECT_GT(std::count_if(std::begin(Item), std::end(Item), [](const ItemRecord &i) { return i.active; }),
              0);
    frame(); // t = 1: home at once
    EXPECT_EQ(b.drawX, 190);
    EXPECT_EQ(b.drawY, 80);
    EXPECT_EQ(b.x, 227);
    EXPECT_EQ(b.y, 119);
    // Stops one frame before the end, so that the things placed below meet only the break's final
    // frame.
    while (breakTimer < 199)
        frame();
    // Crystals still about, an enemy and a bullet: the break's last frame takes them all.
    Item[10].active = 1, Item[10].x = 100, Item[10].y = 100, Item[10].mode = 0, Item[10].speed = 0;
    placeEnemy(30, 100, 100);
    const int bullet =
        fireExtra({.x = 100, .y = 100, .angle = 1, .speed = 0, .kind = 4, .colour = 0, .state = 4});
    // A leftover value, to show that the sweep resets the pattern clocks as well as the pools.
    PatternClock[30].aux = 5;
    // The fight is called directly, without the pool advance of frame(), so whatever is gone
    // afterwards was removed by the break itself.
    bossFight(BOSS_AZUSA);
    EXPECT_EQ(breakTimer, 0);
    EXPECT_EQ(bossPhase, 2);
    EXPECT_EQ(b.fightState, FIGHT_OPEN);
    EXPECT_EQ(Item[10].active, 0);
    EXPECT_EQ(Enemy[30].state, 0);
    EXPECT_EQ(EnemyBullet[bullet].state, 0);
    EXPECT_EQ(PatternClock[30].aux, 0);
}

TEST_F(AzusaTest, lastBreakExplodesThenHandsTheClockOn) {
    BossRecord &b = Boss[BOSS_AZUSA];
    bossPhase = 4;
    b.hp = 1000;
    b.phaseTime[4] = 0;
    playFrame = 60; // the time-out leaves hp at 0: the floor lifts it to 1 so she can explode
    frame();
    // The time-out frame leaves 0 and no break has begun yet. The next call lifts it to 1, the
    // value the last break runs on.
    EXPECT_EQ(b.hp, 0);
    frame();
    EXPECT_EQ(b.hp, 1);
    while (bossPhase == 4)
        frame();
    EXPECT_EQ(bossPhase, 5);
    EXPECT_EQ(b.hp, 0);
    EXPECT_EQ(stageClock, 16707);
}

TEST_F(AzusaTest, finaleCycleShortensAsHerHitPointsFall) {
    struct Case {
        double hp;
        int phase3TimeLeft, cycle;
    };
    // The pairs sit on both sides of each limit: 150 frames from 1200 up, 120 from 600, 70 from
    // 100 and 60 below that. With under 20 left of phase 3's time the length is 60 whatever her
    // hit points.
    const Case cases[] = {
        {1800, 50, 150}, {1200, 50, 150}, {1199, 50, 120}, {600, 50, 120},  {599, 50, 70},
        {100, 50, 70},   {99, 50, 60},    {1500, 19, 60},  {1500, 20, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " phase 3 time " << c.phase3TimeLeft);
        clearPlayfield();
        Boss[BOSS_AZUSA].hp = c.hp;
        Boss[BOSS_AZUSA].phaseTime[3] = c.phase3TimeLeft;
        // Frames between the starts of two pincer volleys.
        std::vector<int> starts;
        // 400 passes leave room for three starts of the longest cycle, at about 30, 181 and 332.
        for (int n = 0; n < 400 && starts.size() < 3; ++n) {
            // Looked at before the call, since the volley goes off in the call that finds the
            // clock at 30.
            if (PatternClock[BOSS_AZUSA].frame == 30)
                starts.push_back(n);
            azusaFinale();
            advancePools();
        }
        ASSERT_EQ(starts.size(), 3u);
        EXPECT_EQ(PatternClock[BOSS_AZUSA].aux, c.cycle);
        // The clock counts from 0 up to and including the cycle length, so a cycle of 150 repeats
        // every 151 frames.
        EXPECT_EQ(starts[2] - starts[1], c.cycle + 1);
    }
    // Healed above 1800 before the first frame set a length: the clock never passes 1.
    clearPlayfield();
    Boss[BOSS_AZUSA].hp = 1900;
    Boss[BOSS_AZUSA].phaseTime[3] = 50;
    for (int n = 0; n < 100; ++n) {
        azusaFinale();
        advancePools();
        EXPECT_LE(PatternClock[BOSS_AZUSA].frame, 1);
    }
    EXPECT_TRUE(liveBullets().empty());
}

TEST_F(AzusaTest, finaleHeavyShotsStopTurnAndRush) {
    PatternClock[BOSS_AZUSA].frame = 30;
    Boss[BOSS_AZUSA].phaseTime[3] = 50;
    Boss[BOSS_AZUSA].hp = 1500;
    azusaFinale();
    std::vector<int> v = liveBullets();
    ASSERT_EQ(v.size(), 108u); // two fans of fifty and two rows of four
    // The saved value points away from the witch: the aim from her hit centre (227, 139) plus half
    // a turn.
    EXPECT_NEAR(savedAim(), aimAtPlayer(227, 139) + 3.141592, 1e-12);
    int heavy = -1;
    for (int i : v)
        if (EnemyBullet[i].kind == 6 && heavy < 0)
            heavy = i;
    ASSERT_GE(heavy, 0);
    EXPECT_EQ(EnemyBullet[heavy].mode, 1);
    // Speed 3 braked by 0.05 a step: the sixty-first step stops it (sixty leave a hair above 0); it
    // turns on the witch, waits 20 steps and rushes, faster every step.
    int steps = 1;
    while (EnemyBullet[heavy].mode == 1 && steps < 100) {
        advancePools();
        // Held at a quiet frame of the cycle, so that no new volley goes off while this one shot
        // is followed.
        PatternClock[BOSS_AZUSA].frame = 100;
        azusaFinale();
        ++steps;
    }
    EXPECT_EQ(steps, 61);
    EXPECT_EQ(EnemyBullet[heavy].mode, 2);
    EXPECT_EQ(EnemyBullet[heavy].speed, 0);
    EXPECT_EQ(EnemyBullet[heavy].age, 0);
    EXPECT_NEAR(EnemyBullet[heavy].angle, aimAtPlayer(EnemyBullet[heavy].x, EnemyBullet[heavy].y), 1e-12);
    // Twenty passes are the wait; the twenty-first gives the first push, 0.2.
    for (int n = 0; n < 21; ++n) {
        advancePools();
        PatternClock[BOSS_AZUSA].frame = 100;
        azusaFinale();
    }
    EXPECT_NEAR(EnemyBullet[heavy].speed, 0.2, 1e-12);
}

// ---------------------------------------------------------------- the script

class ExtraStageTest : public ExtraPatternTest {
  protected:
    void SetUp() override {
        ExtraPatternTest::SetUp();
        setBossStartValues();
        Player.x = 0, Player.y = 400, Player.cx = 20, Player.cy = 430; // out of every ambusher's column
        Player.mana = 0;
        playFrame = 1;
    }
    // One frame of play: the script, then (before the next frame's script) the pool advance, so
    // that what a frame's script did can be looked at before anything moves.
    void frame() {
        // The first call has nothing to advance. After that the movement belonging to a frame
        // happens at the start of the next one, so a test sees spawned enemies exactly where the
        // script put them.
        if (pending) {
            playFrame += 1;
            advancePools();
        }
        runStage();
        pending = true;
    }
    // Plays the script until the clock reads `clock`; conversations are turned with Z and Ctrl.
    void runTo(int clock) {
        headlessSetKey(KEY_Z, 1);
        headlessSetKey(KEY_LEFT_CTRL, 1);
        while (stageClock < clock && stageNo == EXTRA_STAGE)
            frame();
        headlessReleaseAllKeys();
    }
    bool pending = false;
};

TEST_F(ExtraStageTest, clockRunsTwoAFrameAndManaRefillsUnlessTheStrongShotIsHeld) {
    struct Case {
        const char *what;
        bool holdX, dialogue;
        int halt, clockStep;
        double manaStep;
    };
    // Holding X stops the refill in play but not in a conversation, and a pause stops both the
    // clock and the refill.
    const Case cases[] = {
        {"released", false, false, HALT_NONE, 2, 1.0},
        {"X held", true, false, HALT_NONE, 2, 0.0},
        {"X held in a conversation", true, true, HALT_NONE, 2, 1.0},
        {"paused", false, false, HALT_PAUSE, 0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        headlessReleaseAllKeys();
        headlessSetKey(KEY_X, c.holdX ? 1 : 0);
        stageClock = 1000;
        stageClockFrozen = 0;
        inDialogue = c.dialogue ? 1 : 0;
        playHalt = c.halt;
        Player.mana = 100;
        runStage();
        EXPECT_EQ(stageClock, 1000 + c.clockStep);
        EXPECT_EQ(Player.mana, 100 + c.manaStep);
    }
    // The pad's strong button stops it too.
    headlessReleaseAllKeys();
    playHalt = HALT_NONE;
    inDialogue = 0;
    padHold[padStrong] = 3;
    Player.mana = 100;
    runStage();
    EXPECT_EQ(Player.mana, 100);
}

TEST_F(ExtraStageTest, wavesAppearWhereTheTimelinePutsThem) {
    struct Spawn {
        int clock, index, x, y, type, hp;
        double angle, speed; // speed as the frame's own steps leave it
    };
    // Rows are in clock order because a single run of the stage serves them all. A speed of 4 -
    // 0.05 belongs to an enemy that brakes: its first step is taken in the same frame that brings
    // it in.
    const Spawn spawns[] = {
        {400, 1, -20, 120, 1, 20, RIGHT, 4},
        {640, 10, 460, 200, 1, 20, LEFT, 4},
        {800, 11, 100, -20, 1, 20, DOWN, 4},
        {1040, 20, 360, -20, 1, 20, DOWN, 4},
        {2400, 23, 100, 480, 1, 20, UP, 7},
        {2700, 22, 380, -20, 1, 200, DOWN, 4 - 0.05},
        {3050, 32, 460, 40, 1, 30, LEFT, 4},
        {4000, 42, 460, 40, 1, 30, LEFT, 4},
        {4620, 55, 460, 200, 1, 20, LEFT, 4},
        {4920, 78, 370, -20, 1, 40, DOWN, 4},
        {5400, 85, 205, -20, 0, 500, DOWN, 3.95},
        {6650, 264, 355, -20, 1, 30, DOWN, 4},
        {6800, 267, 405, -20, 1, 30, DOWN, 4},
        {7250, 99, 405, -20, 1, 30, DOWN, 4},
        {8000, 101, 225, -20, 1, 250, DOWN, 4 - 0.05},
        {8450, 107, 280, -20, 1, 30, DOWN, 4 - 0.05},
        {8800, 111, 350, -20, 1, 250, DOWN, 4 - 0.05},
        {10000, 112, 420, 0, 1, 30, DOWN, 7},
        {11080, 221, 30, 480, 1, 30, UP, 7},
        {12200, 223, 100, -20, 1, 30, DOWN, 4 - 0.05},
        {13500, 263, 280, -20, 1, 30, DOWN, 4 - 0.05},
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
        EXPECT_EQ(e.radius, s.type == 0 ? 20 : 10);
        EXPECT_EQ(e.angle, s.angle);
        EXPECT_NEAR(e.speed, s.speed, 1e-12);
    }
}

TEST_F(ExtraStageTest, theSwarmOfOneHundredAndTenLoopsRoundTheFieldThenFliesOut) {
    // One frame before the first pair, so that the loop sees the swarm from its very start.
    runTo(9998);
    int alive = 0, firedBefore = 0;
    double at11996 = 0, at11998 = 0, at12000 = 0;
    std::vector<double> heading;
    while (stageClock < 12400) {
        frame();
        if (stageClock == 11996)
            at11996 = Enemy[112].angle;
        if (stageClock == 11998)
            at11998 = Enemy[112].angle;
        if (stageClock == 12000)
            at12000 = Enemy[112].angle;
        // 11080 is when the last enemy, 221, comes in, so this is the moment when all 110 must be
        // there together.
        if (stageClock == 11080)
            for (int k = 112; k <= 221; ++k)
                alive += Enemy[k].state == ENEMY_ALIVE;
        // Entry n belongs to clock 10000 + 2 * n, as each frame adds 2: entry 39 is 10078, the
        // last straight frame, and entry 40 is 10080, the first turned one.
        if (stageClock >= 10000 && stageClock <= 10000 + 2 * 240)
            heading.push_back(Enemy[112].angle);
        if (stageClock == 10100)
            firedBefore = static_cast<int>(liveBullets().size());
    }
    EXPECT_EQ(alive, 110); // every pair has come in and none has left the field
    EXPECT_GT(firedBefore, 0);
    // Straight for 40 frames, then a full turn in 180.
    EXPECT_EQ(heading[39], DOWN);
    EXPECT_NEAR(heading[40], DOWN + 0.03490657777777778, 1e-12);
    // 180 steps of 0.0349 make 6.28. The angle grows past a full turn without being wrapped, so
    // the plain difference can be compared.
    EXPECT_NEAR(heading[219] - heading[39], 180 * 0.03490657777777778, 1e-9);
    // From 12000 on they fly straight out.
    EXPECT_NEAR(at11998 - at11996, 0.03490657777777778, 1e-12);
    EXPECT_EQ(at12000, at11998);
    EXPECT_EQ(Enemy[112].angle, at12000);
}

TEST_F(ExtraStageTest, ambusherStopsOverTheWitchsColumnAndFiresOnce) {
    runTo(2950);
    // Set after the run-up and before the enemy comes in. At 4 a frame it can miss the column by
    // up to one step, hence the range 96 to 104 below.
    Player.cx = 100; // enemy 31 enters from the left at 4 a frame
    int stoppedAt = -1, bulletsThen = 0;
    while (stageClock < 3100) {
        frame();
        if (stoppedAt < 0 && Enemy[31].speed == 0) {
            stoppedAt = stageClock;
            // The ring of forty is counted in the frame in which the enemy stops, before the next
            // frame moves or adds anything.
            for (int i : liveBullets())
                bulletsThen += EnemyBullet[i].kind == 4 && EnemyBullet[i].colour == 1;
        }
    }
    ASSERT_GT(stoppedAt, 0);
    EXPECT_GE(Enemy[31].x, 96);
    EXPECT_LE(Enemy[31].x, 104);
    EXPECT_EQ(bulletsThen, 40);
    ASSERT_EQ(Laser[0].state, 1);
    EXPECT_EQ(Laser[0].x, Enemy[31].x);
    EXPECT_EQ(Laser[1].state, 1);
    // Stopped, it never fires again, and it waits there until the ambushers leave upwards.
    const double x = Enemy[31].x;
    runTo(4700);
    EXPECT_EQ(Enemy[31].x, x);
    EXPECT_EQ(Enemy[31].state, ENEMY_ALIVE);
    // One frame after 4700, when the ambushers start to leave.
    runTo(4702);
    EXPECT_EQ(Enemy[31].speed, 4);
    EXPECT_EQ(Enemy[31].angle, UP);
}

TEST_F(ExtraStageTest, bottomRowsComeBackUntil6500) {
    runTo(4700);
    EXPECT_EQ(Enemy[56].state, 1);
    EXPECT_EQ(Enemy[56].hp, 9990);
    // The second row starts at enemy 67 and x 300 with 18 pixels between neighbours, so enemy 76
    // stands at 300 + 18 * 9 = 462.
    EXPECT_EQ(Enemy[76].x, 300 + 18 * 9);
    EXPECT_EQ(Enemy[76].y, 470);
    Enemy[60].state = ENEMY_NONE; // its explosion over
    // A free record without hit points is what a destroyed enemy leaves, and the script must fill
    // it again on its next frame. Enemy 60 is fifth in its row, so it returns at 18 * 4 = 72.
    Enemy[60].hp = 0;
    frame();
    EXPECT_EQ(Enemy[60].state, ENEMY_ALIVE);
    EXPECT_EQ(Enemy[60].hp, 9990);
    EXPECT_EQ(Enemy[60].x, 18 * 4);
    runTo(6502);
    // The same loss after 6500 is not made good, while the rest of the row moves off to the left.
    Enemy[60].state = ENEMY_NONE;
    frame();
    EXPECT_EQ(Enemy[60].state, ENEMY_NONE);
    EXPECT_LT(Enemy[61].speed, 0); // sliding out
}

TEST_F(ExtraStageTest, bossBonusesGoStraightIntoTheScore) {
    struct Case {
        int deaths;
        long expected;
    };
    // A fight without deaths adds 3600000 and two deaths bring that down to 600000; the bonus last
    // shown for the boss, 123450 here, comes on top in both cases.
    for (const Case &c : {Case{0, 3600000 + 123450}, Case{2, 600000 + 123450}}) {
        SCOPED_TRACE(c.deaths);
        Player.deaths = c.deaths;
        score = 1000;
        Boss[BOSS_JIN].bonusShown = 123450;
        stageClock = 16207;
        stageClockFrozen = 1;
        breakTimer = 0;
        runStage();
        EXPECT_EQ(score, 1000 + c.expected);
        EXPECT_EQ(stageClock, 16208);
        // The bonus goes into the score without the tally being shown.
        EXPECT_EQ(tallyShown, 0);

        // Azusa's: on the 201st frame of the last step only.
        score = 1000;
        Boss[BOSS_AZUSA].bonusShown = 123450;
        stageClock = 16708;
        breakTimer = 0;
        // 200 calls must pay nothing and leave the clock alone. The next one pays once and moves
        // the script on.
        for (int n = 0; n < 200; ++n)
            runStage();
        EXPECT_EQ(score, 1000);
        runStage();
        EXPECT_EQ(score, 1000 + c.expected);
        EXPECT_EQ(stageClock, 16709);
        EXPECT_EQ(tallyShown, 0);
    }
}

TEST_F(ExtraStageTest, theEndReturnsToTheTitleAndSavesTheRecord) {
    hiScore = 7654321;
    gameCleared = 0;
    // Differs from gameCleared on purpose: the 1 in the saved bytes can then only be the stored
    // unlock.
    storedUnlock = 1; // the unlock read at start-up is written back as it was
    stageClock = 16709;
    stageClockFrozen = 1;
    gameState = STATE_PLAY;
    score = 7654321;
    runStage();
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_EQ(stageNo, 1);
    EXPECT_EQ(stageClock, 0);
    EXPECT_EQ(stageClockFrozen, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(musicTrack, 0);
    // Two little-endian 32-bit numbers: 0x0074CBB1 is 7654321, the high score, and the second is
    // the unlock, 1.
    EXPECT_EQ(hexBytes(readFile("system.dat")), "B1 CB 74 00 01 00 00 00");
}

// ---------------------------------------------------------------- the whole stage

struct RunSummary {
    std::vector<std::pair<int, int>> phases; // (boss record, phase) in the order they began
    // Stays -1 if the trace never leaves the extra stage, which is how the test notices a run that
    // did not end.
    long endPass = -1;
    int deaths = -1, stageAfter = -1, scoreBeforeEnd = 0;
};

// Reads one whole number from a line of the trace by searching for its quoted name, a colon and a
// space. A missing name gives -1, and strtol stops at the comma or brace after the digits.
long field(const std::string &line, const char *name) {
    const std::string key = std::string("\"") + name + "\": ";
    const size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

class WholeExtraStage : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeExtraStage, playsThroughBothBossesAndReturnsToTheTitle) {
    ASSERT_TRUE(linkGameAsset("media"));
    // A low high score on file, so the run's score must be the one saved at the end.
    writeFile("system.dat", std::string("\x10\x27\0\0\0\0\0\0", 8)); // 10000, locked
    ASSERT_FALSE(traceWholeStage(EXTRA_STAGE, GetParam(), 42000, 5).empty());

    RunSummary run;
    std::istringstream in(readFile("trace.jsonl"));
    long lastScore = 0;
    for (std::string line; std::getline(in, line);) {
        const long stage = field(line, "stageNo"), clock = field(line, "stageClock");
        // The first line from another stage ends the reading. Deaths and score are taken below
        // this check, so they keep the values of the last line still inside the stage.
        if (stage != EXTRA_STAGE) {
            run.endPass = field(line, "passes");
            run.stageAfter = static_cast<int>(stage);
            break;
        }
        run.deaths = static_cast<int>(field(line, "deaths"));
        lastScore = field(line, "score");
        // The clock stands still at these two values during the fights, so it tells which boss a
        // line belongs to.
        const int boss = clock == 16206 ? BOSS_JIN : clock == 16706 ? BOSS_AZUSA : 0;
        const std::pair<int, int> now(boss, static_cast<int>(field(line, "bossPhase")));
        // A phase spans many lines and is noted only when it changes. A phase that was skipped or
        // came back would show up as a difference from the expected order.
        if (boss && (run.phases.empty() || run.phases.back() != now))
            run.phases.push_back(now);
    }
    std::printf("weapon %d: back at the title by pass %ld, score %ld before the last bonus, deaths %d\n",
                GetParam(), run.endPass, lastScore, run.deaths);
    ASSERT_GT(run.endPass, 0) << "the stage never ended";
    EXPECT_EQ(run.stageAfter, 1);
    EXPECT_EQ(run.deaths, 0);
    const std::vector<std::pair<int, int>> order = {{BOSS_JIN, 1},   {BOSS_JIN, 2},   {BOSS_JIN, 3},
                                                    {BOSS_JIN, 4},   {BOSS_AZUSA, 1}, {BOSS_AZUSA, 2},
                                                    {BOSS_AZUSA, 3}, {BOSS_AZUSA, 4}};
    EXPECT_EQ(run.phases, order);
    // Saved at the end: the high score the run reached (both bonuses and more), the lock unchanged.
    const std::string record = readFile("system.dat");
    ASSERT_EQ(record.size(), 8u);
    int32_t saved = 0, unlock = -1;
    std::memcpy(&saved, record.data(), 4);
    std::memcpy(&unlock, record.data() + 4, 4);
    // Two bonuses of 3600000, which takes both fights without a death, come to 7200000 before any
    // points from shooting.
    EXPECT_GT(saved, 2 * 3600000);
    // The last traced score can be older than the final bonus, so the saved figure may be higher
    // but not lower.
    EXPECT_GE(saved, lastScore);
    EXPECT_EQ(unlock, 0);
}

// The parameter is the weapon, so the whole stage is played once with each of the three.
INSTANTIATE_TEST_SUITE_P(EachWeapon, WholeExtraStage, ::testing::Values(1, 2, 3));

} // namespace
