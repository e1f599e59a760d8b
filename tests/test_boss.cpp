// The boss framework on Ein: phases that end by damage or by time, the breaks between them, the
// explosion after the last one; her two attack patterns; every boss record's starting values.
#include "test_support.h"

#include "app/game.h"
#include "app/world.h"
#include "assets/assets.h"
#include "core/bosses.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/boss.h"
#include "stages/stage.h"
#include "stages/stage1/stage1.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int BOM_IMAGES[4] = {9007, 9008, 9009, 9010};

class EinTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        setBossStartValues();
        stageNo = 1;
        stageClock = 5103;
        stageClockFrozen = 1;
        Player.x = 200, Player.y = 400;
        Player.cx = 220, Player.cy = 430;
        // Ein as the gauge fill leaves her, already at her home position.
        Boss[1].hp = 2401;
        Boss[1].fightState = 1;
        Boss[1].x = 228, Boss[1].y = 148;
        Boss[1].drawX = 200, Boss[1].drawY = 100;
        bossPhase = 1;
        breakTimer = 0;
        playFrame = 1;
        Enemy[1].type = 1; // the last enemy to hold record 1 in stage 1 was a small one
        for (int i = 0; i < 4; ++i)
            Effect[7 + i].kindImage = BOM_IMAGES[i];
        headlessRecordDraws(1);
    }

    // One frame of the fight as the play frame runs it: script, frame counter, pool advance.
    void frame() {
        headlessClearDraws();
        clearOverlays();
        bossFight(BOSS_EIN);
        playFrame += 1;
        advancePools();
        drawOverlays(); // what the update asked to be shown
    }

    static int explosionDraws() {
        int n = 0;
        for (int i = 0; i < headlessDrawCount(); ++i) {
            const DrawCall &d = headlessDraws()[i];
            if (d.op == DrawOp::Rotated && d.handle >= BOM_IMAGES[0] && d.handle <= BOM_IMAGES[3])
                ++n;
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

TEST_F(EinTest, phasesThatRunOutOfTimeBreakWithHp999ThenZero) {
    int phase1Over = -1, phase2Start = -1, phase2Over = -1, fightOver = -1;
    int firstBreakExplosions = 0, lastBreakExplosions = 0;
    int firstBreakDrop = -1, lastBreakDrop = -1;
    for (int n = 0; n < 5400 && fightOver < 0; ++n) {
        const int phase = bossPhase, items = activeItems();
        const int clock = stageClock;
        const double hp = Boss[1].hp;
        frame();
        if (phase == 1 && hp > 1000 && Boss[1].hp <= 1000) {
            phase1Over = n;
            EXPECT_EQ(Boss[1].hp, 999);
        }
        if (phase == 2 && hp > 1 && Boss[1].hp <= 1) {
            phase2Over = n;
            EXPECT_EQ(Boss[1].hp, 0);
        }
        if (phase == 1 && bossPhase == 2)
            phase2Start = n + 1;
        if (stageClock != clock)
            fightOver = n;
        if (phase == 1 && Boss[1].hp <= 1000)
            firstBreakExplosions += explosionDraws();
        if (phase == 2 && Boss[1].hp <= 1)
            lastBreakExplosions += explosionDraws();
        if (n == phase1Over + 1)
            firstBreakDrop = activeItems() - items;
        if (phase2Over >= 0 && n == phase2Over + 1)
            lastBreakDrop = activeItems() - items;
    }
    // playFrame is 1 + n on frame n; a phase's seconds tick on multiples of 60 and the phase ends
    // when they go below zero, on the 41st tick.
    EXPECT_EQ(phase1Over, 2459);
    EXPECT_EQ(phase2Start, 2660);
    EXPECT_EQ(phase2Over, 5099);
    EXPECT_EQ(fightOver, 5299);
    EXPECT_EQ(stageClock, 5104);
    EXPECT_EQ(Boss[1].hp, 0);
    EXPECT_EQ(bossPhase, 3);
    EXPECT_EQ(Boss[1].fightState, 1);

    // The bonus falls by 10 a frame while a phase runs; the last one broken is what the tally adds.
    EXPECT_EQ(Boss[1].phaseBonus[1], 200000 - 10 * 2460);
    EXPECT_EQ(Boss[1].bonusShown, 350000 - 10 * 2440);

    // The first break bursts a boss drop; after the time-out to 0 the drop follows enemy record 1.
    EXPECT_EQ(firstBreakDrop, 150);
    EXPECT_EQ(lastBreakDrop, 10);
    EXPECT_EQ(firstBreakExplosions, 0);
    EXPECT_EQ(lastBreakExplosions, 200 * 9);
}

TEST_F(EinTest, breakClearsTheFieldAndGlidesHome) {
    Boss[1].drawX = 300, Boss[1].drawY = 50;
    Boss[1].x = 328, Boss[1].y = 98;
    const int persistent = fireBullet({.x = 100,
                                       .y = 100,
                                       .angle = 0,
                                       .speed = 3,
                                       .kind = 6,
                                       .colour = 3,
                                       .state = 4,
                                       .minAge = 9999,
                                       .additive = 1,
                                       .mode = 0});
    Boss[1].hp = 900; // the blow that ends phase 1
    Boss[1].fightState = 1;
    frame();
    // The boss can no longer be hit, and even persistent bullets are erased.
    EXPECT_EQ(Boss[1].fightState, 0);
    EXPECT_EQ(EnemyBullet[persistent].kind, 23);
    EXPECT_EQ(EnemyBullet[persistent].state, 2);
    // Restarted every frame, the 200-frame glide covers 399/40000 of the way each frame.
    EXPECT_NEAR(Boss[1].drawX, 300 - 100 * 399.0 / 40000, 1e-9);
    EXPECT_NEAR(Boss[1].drawY, 50 + 50 * 399.0 / 40000, 1e-9);
    EXPECT_EQ(Boss[1].bonusShown, 200000); // broken on its first frame: the full bonus
    for (int n = 1; n < 200; ++n)
        frame();
    EXPECT_EQ(bossPhase, 2);
    EXPECT_EQ(Boss[1].fightState, 1);
    EXPECT_EQ(breakTimer, 0);
    EXPECT_EQ(PatternClock[1].frame, 0);
}

TEST_F(EinTest, aBlowThroughBothThresholdsRunsTwoBreaksAndSkipsTheEmitters) {
    for (int n = 0; n < 10; ++n)
        frame();
    Boss[1].hp = 0.5;
    bool emitters = false;
    int over = -1;
    for (int n = 10; n < 450 && over < 0; ++n) {
        const int clock = stageClock;
        frame();
        for (const EnemyBulletRecord &b : EnemyBullet)
            emitters |= b.kind == 6 && b.state == 4;
        if (stageClock != clock)
            over = n;
    }
    EXPECT_FALSE(emitters);
    EXPECT_EQ(over, 10 + 400 - 1);
    EXPECT_EQ(bossPhase, 3);
}

TEST_F(EinTest, ringsBrakeThenTurnOnTheWitch120And240DegreesAway) {
    const int foreign = fireBullet({.x = 50,
                                    .y = 50,
                                    .angle = 0.3,
                                    .speed = 2,
                                    .kind = 2,
                                    .colour = 9,
                                    .state = 1}); // a stage enemy's bullet left on the field
    einRings();
    std::vector<int> layer(4, -1);
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == 1 && b.kind == 2 && b.mode >= 1 && b.mode <= 3 && layer[b.mode] < 0)
            layer[b.mode] = i;
    }
    int count = 0;
    for (const EnemyBulletRecord &b : EnemyBullet)
        count += b.state == 1 && b.additive == 1;
    EXPECT_EQ(count, 48); // three rings of sixteen
    const int colours[4] = {0, 0, 3, 5};
    for (int m = 1; m <= 3; ++m) {
        ASSERT_GE(layer[m], 0);
        EXPECT_EQ(EnemyBullet[layer[m]].colour, colours[m]);
        EXPECT_NEAR(EnemyBullet[layer[m]].speed, 2.95, 1e-12); // fired at 3 and braked by the same call
    }
    advancePools();

    const double offset[4] = {0, 0, 2.0943946666666666, 4.188789333333333};
    std::vector<int> turnedOn(4, -1);
    for (int call = 1; call < 70; ++call) {
        einRings();
        for (int m = 1; m <= 3; ++m) {
            const EnemyBulletRecord &b = EnemyBullet[layer[m]];
            if (turnedOn[m] < 0 && b.mode == 7) {
                turnedOn[m] = call;
                EXPECT_NEAR(b.angle, aimAtPlayer(b.x, b.y) + offset[m], 1e-12) << "layer " << m;
            }
        }
        advancePools();
    }
    // Sixty steps of 0.05 leave 3 a hair above zero in doubles: the turn comes with the 61st call.
    EXPECT_EQ(turnedOn, (std::vector<int>{-1, 60, 60, 60}));
    // Once turned they speed up by 0.05 a frame.
    const double s = EnemyBullet[layer[1]].speed;
    einRings();
    EXPECT_NEAR(EnemyBullet[layer[1]].speed, s + 0.05, 1e-12);
    // The stage's own bullet was braked too and ended in mode 3.
    EXPECT_EQ(EnemyBullet[foreign].mode, 3);
}

TEST_F(EinTest, ringsVolleysArcsAndTheCycle) {
    std::vector<int> volleys;
    int arcs = 0;
    for (int call = 0; call <= 301; ++call) {
        const int f = PatternClock[1].frame;
        int before = 0;
        for (const EnemyBulletRecord &b : EnemyBullet)
            before += b.state != 0;
        const double aim = aimAtPlayer(Boss[1].x, Boss[1].y);
        einRings();
        int after = 0;
        for (const EnemyBulletRecord &b : EnemyBullet)
            after += b.state != 0;
        if (after > before && f != 220)
            volleys.push_back(f);
        if (f == 220) {
            std::vector<double> angles;
            for (const EnemyBulletRecord &b : EnemyBullet)
                if (b.state == 1 && b.mode == 8)
                    angles.push_back(b.angle);
            arcs = int(angles.size());
            std::vector<double> expected;
            for (int i = 0; i <= 100; ++i)
                if (i % 33 > 5)
                    expected.push_back(aim + i * 0.06283184 - 0.001);
            ASSERT_EQ(angles.size(), expected.size());
            for (size_t i = 0; i < angles.size(); ++i)
                EXPECT_NEAR(angles[i], expected[i], 1e-12);
        }
        advancePools();
    }
    EXPECT_EQ(volleys, (std::vector<int>{0, 10, 20, 30, 40, 80, 90, 100, 110, 120, 0}));
    EXPECT_EQ(arcs, 81);
    EXPECT_EQ(PatternClock[1].aux, 1);
}

TEST_F(EinTest, emittersCircleAndSeedChildren) {
    // Phase 1 leaves every record it touched out of mode 0.
    for (EnemyBulletRecord &b : EnemyBullet)
        b.mode = 3;
    bossPhase = 2;
    Boss[1].hp = 1000;
    einEmitters();
    std::vector<int> emitters, rings, children;
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        const EnemyBulletRecord &b = EnemyBullet[i];
        if (b.state == 4 && b.kind == 6)
            emitters.push_back(i);
        if (b.state == 4 && b.kind == 5)
            rings.push_back(i);
        if (b.state == 1 && b.kind == 11)
            children.push_back(i);
    }
    ASSERT_EQ(emitters.size(), 6u);
    EXPECT_EQ(rings.size(), 10u);
    ASSERT_EQ(children.size(), 6u);
    for (int e = 0; e < 6; ++e) {
        const EnemyBulletRecord &em = EnemyBullet[emitters[e]];
        EXPECT_NEAR(em.angle, e * 1.0471973333333333 - 0.03, 1e-12);
        EXPECT_EQ(em.minAge, 9999);
        const EnemyBulletRecord &ch = EnemyBullet[children[e]];
        EXPECT_EQ(ch.x, em.x);
        EXPECT_EQ(ch.speed, 1);
        EXPECT_EQ(ch.minAge, 5);
        EXPECT_EQ(ch.mode, 1);
        EXPECT_NEAR(ch.angle, em.angle, 1e-12); // f = 0
    }
    const int e1 = emitters[1];
    const double x0 = EnemyBullet[e1].x, y0 = EnemyBullet[e1].y;
    double farthest = 0;
    int tenRings = 0;
    for (int call = 1; call <= 240; ++call) {
        advancePools();
        farthest = std::max(farthest, std::hypot(EnemyBullet[e1].x - x0, EnemyBullet[e1].y - y0));
        const int f = PatternClock[1].frame;
        int newRings = 0, newChildren = 0;
        std::vector<char> was(ENEMY_BULLET_COUNT);
        for (int i = 0; i < ENEMY_BULLET_COUNT; ++i)
            was[i] = EnemyBullet[i].state != 0;
        einEmitters();
        for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
            if (was[i] || EnemyBullet[i].state == 0)
                continue;
            newRings += EnemyBullet[i].kind == 5;
            newChildren += EnemyBullet[i].kind == 11;
        }
        if (newRings) {
            ++tenRings;
            EXPECT_EQ(newRings, 10) << "f " << f;
        }
        EXPECT_EQ(newChildren, f % 5 == 0 ? 6 : 0) << "f " << f;
        if (f == 5) {
            // The child leaves along the emitter's heading turned by f x 30 degrees / 5.
            int found = 0;
            for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
                const EnemyBulletRecord &b = EnemyBullet[i];
                if (!was[i] && b.kind == 11 && b.x == EnemyBullet[e1].x && b.y == EnemyBullet[e1].y) {
                    EXPECT_NEAR(b.angle, 5 * 0.5235986666666667 / 5 + EnemyBullet[e1].angle, 1e-12);
                    ++found;
                }
            }
            EXPECT_EQ(found, 1);
        }
    }
    EXPECT_EQ(tenRings, 2); // f = 120 and 240
    // Speed 3 turning 0.03 a frame: a circle of radius 100, so at most 200 from where it began.
    EXPECT_NEAR(farthest, 200, 0.5);
    EXPECT_NEAR(EnemyBullet[e1].angle, 1.0471973333333333 - 0.03 * 241, 1e-9);
}

TEST(BossStartValues, everyBossAsANewGameHasIt) {
    resetPools();
    for (BossRecord &b : Boss) {
        b.clock = 7, b.moveStep = 3, b.moveAnchorX = 5, b.moveCoef[9] = 1, b.hp = 55, b.fightState = 0;
    }
    setBossStartValues();
    const BossRecord &ein = Boss[1];
    EXPECT_EQ(ein.x, 274);
    EXPECT_EQ(ein.y, -25);
    EXPECT_EQ(ein.drawX, 250);
    EXPECT_EQ(ein.drawY, -80);
    EXPECT_EQ(ein.width, 30);
    EXPECT_EQ(ein.maxHp, 2400);
    EXPECT_EQ(ein.phaseHp[1], 1000);
    EXPECT_EQ(ein.phaseHp[2], 1);
    EXPECT_EQ(ein.phaseTime[2], 40);
    EXPECT_EQ(ein.phaseBonus[2], 350000);
    // Phase lists start at index 1; the longest fight has six.
    EXPECT_EQ(Boss[5].phaseHp[1], 9400);
    EXPECT_EQ(Boss[5].phaseHp[6], 1);
    EXPECT_EQ(Boss[5].phaseTime[6], 99);
    EXPECT_EQ(Boss[5].phaseBonus[6], 990000);
    EXPECT_EQ(Boss[4].phaseTime[4], 99);
    EXPECT_EQ(Boss[7].drawY, -200);
    EXPECT_EQ(Boss[11].maxHp, 1200);
    EXPECT_EQ(Boss[11].phaseTime[1], 30);
    for (int b : {1, 2, 3, 4, 5, 7, 8, 10, 11}) {
        EXPECT_EQ(Boss[b].hp, 0) << b;
        EXPECT_EQ(Boss[b].fightState, 2) << b;
    }
    for (int b = 0; b < BOSS_COUNT; ++b) {
        EXPECT_EQ(Boss[b].clock, 0) << b;
        EXPECT_EQ(Boss[b].moveStep, 0) << b;
        EXPECT_EQ(Boss[b].moveAnchorX, 0) << b;
        EXPECT_EQ(Boss[b].moveCoef[9], 0) << b;
    }
    // Records that are never a boss keep what they had.
    EXPECT_EQ(Boss[6].hp, 55);
}

} // namespace

// ---------------------------------------------------------------- a fight started at any phase

namespace {

constexpr int KEY_Z_CODE = 44;

struct BossCase {
    int boss, stage;
    double gaugeFull;               // where the gauge fill stops
    std::vector<double> thresholds; // phase by phase
    std::vector<int> seconds;       // phase by phase
};

const BossCase bossCases[] = {
    {BOSS_EIN, 1, 2401, {1000, 1}, {40, 40}},
    {BOSS_ROSE, 2, 3001, {2000, 1000, 1}, {40, 40, 40}},
    {BOSS_ALMANA, 3, 4401, {3500, 2400, 1000, 1}, {40, 40, 40, 40}},
    {BOSS_SHU, 4, 3701, {2900, 1900, 700, 1}, {30, 50, 30, 99}},
    {BOSS_AZEL, 5, 10001, {9400, 7200, 5200, 3700, 2000, 1}, {20, 50, 50, 40, 60, 99}},
    {BOSS_JIN, EXTRA_STAGE, 7501, {6000, 4800, 2300, 1}, {50, 50, 50, 50}},
    {BOSS_AZUSA, EXTRA_STAGE, 7501, {5800, 3700, 1800, 1}, {99, 99, 99, 99}},
    {BOSS_MID_FIRST, 4, 1001, {0}, {30}},
    {BOSS_MID_SECOND, 4, 1201, {0}, {30}},
};

class StartBossAtTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char *folder : {"media", "se", "music", "txt"})
            linkGameAsset(folder);
    }
    // A game in play at `stage` on the real loop, the witch untouchable.
    static void gameAt(int stage) {
        headlessReset();
        resetWorld();
        StartOptions start;
        start.askFullScreen = 0;
        ASSERT_EQ(startGame(start), 0);
        startAtStage(stage, 1);
        simInvulnerable = 1;
    }
};

// Each phase of each boss opens with the hit points the previous phase broke at (a full gauge for
// the first), its full time and bonus, on an empty field of its stage; then, with the witch firing,
// the stage script plays that phase on the real loop until its break, captured or timed out.
TEST_F(StartBossAtTest, EveryPhaseOpensAsTheFightGivesItAndRunsToItsBreak) {
    for (const BossCase &c : bossCases) {
        ASSERT_EQ(bossPhaseCount(c.boss), static_cast<int>(c.seconds.size())) << "boss " << c.boss;
        for (int phase = 1; phase <= bossPhaseCount(c.boss); ++phase) {
            SCOPED_TRACE("boss " + std::to_string(c.boss) + " phase " + std::to_string(phase));
            gameAt(c.stage == 1 ? 2 : 1); // a stage other than the boss's, so the change shows
            fireBullet({.x = 100, .y = 100, .angle = 1, .speed = 1, .kind = 4, .colour = 0, .state = 1});
            startBossAt(c.boss, phase);
            const BossRecord &b = Boss[c.boss];
            EXPECT_EQ(stageNo, c.stage);
            EXPECT_EQ(bossPhase, phase);
            EXPECT_EQ(b.hp, phase == 1 ? c.gaugeFull : c.thresholds[phase - 2]);
            EXPECT_EQ(b.phaseTime[phase], c.seconds[phase - 1]);
            EXPECT_EQ(b.fightState, FIGHT_OPEN);
            EXPECT_GT(b.y, 0) << "the boss should stand on the field";
            EXPECT_EQ(EnemyBullet[0].state + EnemyBullet[1].state, 0) << "the field should be empty";
            EXPECT_NE(musicTrack, 0);
            ASSERT_FALSE(bossPhaseOver(c.boss));

            const double bonus = b.phaseBonus[phase];
            const int limit = 60 * (c.seconds[phase - 1] + 2);
            int passes = 0, patternFrames = 0;
            headlessSetKey(KEY_Z_CODE, 1);
            for (; passes < limit && !bossPhaseOver(c.boss); ++passes) {
                ASSERT_EQ(runOnePass(), 0);
                patternFrames = std::max(patternFrames, PatternClock[c.boss].frame);
            }
            headlessReleaseAllKeys();
            EXPECT_TRUE(bossPhaseOver(c.boss)) << "still fighting after " << passes << " passes";
            EXPECT_EQ(bossPhase, phase) << "the break should belong to the phase started";
            EXPECT_LE(b.hp, c.thresholds[phase - 1]);
            EXPECT_GT(patternFrames, 0) << "the phase's pattern never ran";
            EXPECT_LT(b.phaseBonus[phase], bonus); // the bookkeeping ran on every attack frame
            EXPECT_EQ(stageNo, c.stage);
            EXPECT_EQ(gameState, STATE_PLAY);
        }
    }
}

TEST_F(StartBossAtTest, APhaseOrBossThatIsNotThereChangesNothing) {
    gameAt(2);
    const std::pair<int, int> absent[] = {{BOSS_EIN, 0}, {BOSS_EIN, 3}, {6, 1}, {BOSS_MID_FIRST, 2}};
    for (const auto &[boss, phase] : absent) {
        startBossAt(boss, phase);
        EXPECT_EQ(stageNo, 2);
        EXPECT_EQ(stageClock, 0);
        EXPECT_EQ(bossPhase, 1);
    }
    EXPECT_EQ(bossPhaseCount(6), 0);
}

} // namespace
