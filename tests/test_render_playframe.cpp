// The play frame on screen: layer order, what holds still while paused, explosions, lasers, the
// witch's sprite, the boss gauge and the status strip.
#include "test_render_fixture.h"

#include <cmath>

namespace {

// Shared scene for the tests below. The paused and running tests go through the same checks in
// expectFrameUnderHalt(), so the halt value is the only thing that differs between them. Other
// tests call populate() and then overwrite the fields they care about, so the overrides must come
// after it.
class PlayFrameTest : public RenderTest {
  protected:
    // One live thing of every kind, so each layer shows up in the frame.
    void populate() {
        writeSceneryModels();
        loadStageScenery(1);
        stageClock = 100;
        // With hp equal to phaseHp[1], the gauge length and the phase mark coincide: both are
        // ceil(1000 / 2400 * 399) = 167 columns. That makes the whole gauge gage3, which is the
        // name the layer test looks for.
        Boss[1].hp = 1000, Boss[1].maxHp = 2400, Boss[1].phaseHp[1] = 1000;
        Boss[1].drawX = 250, Boss[1].drawY = 50;
        bossPhase = 1;
        Enemy[3].state = 1, Enemy[3].type = 0, Enemy[3].x = 100, Enemy[3].y = 100;
        PlayerShot[5].active = 1, PlayerShot[5].kind = 1, PlayerShot[5].x = 200, PlayerShot[5].y = 300;
        PlayerShot[5].angle = -1.570796;
        Item[2].active = 1, Item[2].kind = 2, Item[2].x = 50, Item[2].y = 60;
        Laser[0].state = 1, Laser[0].x = 100, Laser[0].y = 50, Laser[0].length = 200;
        // Frame 5 of 10 warning frames: one more frame gives 6, still before the beam fires and
        // far from endFrame.
        Laser[0].warnFrames = 10, Laser[0].endFrame = 100, Laser[0].frame = 5;
        EnemyBullet[7].state = 1, EnemyBullet[7].kind = 1, EnemyBullet[7].colour = 3;
        EnemyBullet[7].x = 120, EnemyBullet[7].y = 130;
        // The death burst is drawn only while invincible is between 100 and 200, so 150 puts chhit
        // in the frame.
        Player.invincible = 150;
        Effect[6].x = 232, Effect[6].y = 356;
        // Streaks appear for timers 31 to 99; 50 is well inside that range.
        magicTimer = 50;
        tallyShown = 1;
    }

    // Runs one frame of the populated scene and checks what moved. Values that must hold still are
    // saved before frame(), because that call both advances the world and draws it.
    void expectFrameUnderHalt(int halt) {
        populate();
        playHalt = halt;
        bossBob = 1; // the next bob is an even one, which moves the boss
        const double bossY = Boss[1].drawY;
        const float z = sceneryZ;
        const int beforePlayerFrame = playerFrame;
        const auto draws = frame();

        // These pictures must survive a pause; the orb and the banner are checked separately below
        // because they vanish during one.
        for (const char *name : {"boss1.1", "enemy0", "pshot1", "mana2", "shot1/3", "UI"})
            EXPECT_FALSE(drawsOf(draws, name).empty()) << name << " is drawn either way";

        const bool running = halt == 0;
        EXPECT_EQ(!drawsOf(draws, "laserbo-ru").empty(), running);
        EXPECT_EQ(!drawsOf(draws, "STAGE1").empty(), running);
        EXPECT_EQ(Laser[0].frame, running ? 6 : 5);
        EXPECT_EQ(bossBob, running ? 2 : 1);
        // The bob counter goes from 1 to 2, and the step added for 2 is sin(2 * 0.06283184), about
        // 0.125, so a running boss really does change position. Starting from 0 would give an odd
        // bob and no movement to detect.
        EXPECT_EQ(Boss[1].drawY == bossY, !running) << "the boss bobs only while running";
        EXPECT_EQ(playerFrame, running ? beforePlayerFrame + 1 : beforePlayerFrame);
        // populate() makes a single player shot live, so one running frame adds exactly one to the
        // counter.
        EXPECT_EQ(shotDrawCount, running ? 1 : 0);
        EXPECT_EQ(sceneryZ == z, !running);
        // Streaks are counted in the Effect table, not in the draw list, so this checks that a
        // pause stops new ones from being created and not merely from being shown.
        int streaks = 0;
        for (int i = 0; i < EFFECT_COUNT; ++i)
            streaks += Effect[i].active && Effect[i].kind == 5;
        EXPECT_EQ(streaks, running ? 5 : 0);
    }
};

TEST_F(PlayFrameTest, LayersAreDrawnBackToFront) {
    populate();
    const auto draws = frame();
    ASSERT_FALSE(draws.empty());
    ASSERT_NE(textStarting(draws, "00000000"), nullptr);
    EXPECT_EQ(draws[0].op, DrawOp::Model) << "the scenery is the first thing drawn";

    const char *order[] = {"boss1.1",    "enemy0",  "pshot1", "chloe1", "STAGE1", "mana2",
                           "laserbo-ru", "shot1/3", "chhit",  "UI",     "win",    "gage",
                           "UI2",        "life",    "gage3",  "hpgage", "nein",   "resalt"};
    // Index 0 belongs to the scenery model, so starting from 0 with a strict comparison also
    // forces the first named picture to come after the scenery.
    int previous = 0;
    for (const char *name : order) {
        const int at = firstIndex(draws, name);
        // A missing picture gives a negative index. The assertion ends the test there, which also
        // makes the later [0] lookups of UI and win valid.
        ASSERT_GE(at, 0) << name << " is not drawn";
        EXPECT_GT(at, previous) << name << " is drawn out of order";
        previous = at;
    }
    // textStarting() returns a pointer into draws, so subtracting the start of the vector turns it
    // into a draw index that can be compared with firstIndex().
    const int scoreText = static_cast<int>(textStarting(draws, "00000000") - draws.data());
    EXPECT_GT(scoreText, firstIndex(draws, "life"));
    EXPECT_LT(scoreText, firstIndex(draws, "gage3"));

    // The strip frame is opaque so it covers whatever strayed right of the field.
    EXPECT_EQ(drawsOf(draws, "UI")[0].transparent, 0);
    const DrawCall streak = drawsOf(draws, "win")[0];
    EXPECT_EQ(streak.clipX2, 450);
    EXPECT_EQ(streak.blendMode, BLEND_ALPHA);
    EXPECT_EQ(streak.blendParam, 200);
}

// Every global the play frame's logic moves, byte for byte, with the random generator's state.
std::vector<uint8_t> worldBytes() {
    std::vector<uint8_t> out;
    // Taking the argument by reference keeps array types intact, so sizeof v covers a whole table
    // such as Enemy and not just a pointer to it.
    auto add = [&out](const auto &v) {
        const auto *p = reinterpret_cast<const uint8_t *>(&v);
        out.insert(out.end(), p, p + sizeof v);
    };
    // Including the generator's state catches drawing code that takes a random number, even if
    // nothing else in the world changes.
    uint32_t random[4];
    saveRandomState(random);
    add(random);
    add(Enemy), add(enemyBlast), add(PlayerShot), add(Laser), add(Effect), add(Boss), add(Player), add(Item);
    add(EnemyBullet);
    // A braced list in a range-for needs one common type, so only int globals fit here; sceneryZ
    // and scenerySink are added on their own. A new global moved by the frame's logic has to be
    // added to this function, or a change to it while drawing goes unnoticed.
    for (int v : {score,   hiScore,      extendCount,  tallyShown,   tallyFrame,    tallyY,      bannerX,
                  bossBob, bossFrame,    playerFrame,  shadowLift,   shotDrawCount, sceneryTile, fogNear,
                  fogFar,  cloudScroll1, cloudScroll2, cloudScroll3, cloudScroll4,  magicTimer})
        add(v);
    add(sceneryZ), add(scenerySink);
    return out;
}

// Floating-point fields are compared exactly, with no tolerance: both lists are drawn from the
// same unchanged state, so the same arithmetic must give the same bits. Order matters too, since
// draws are matched index by index.
bool sameDraws(const std::vector<DrawCall> &a, const std::vector<DrawCall> &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const DrawCall &x = a[i], &y = b[i];
        // Turning one text into a std::string makes the comparison look at the characters and not
        // at addresses.
        if (x.op != y.op || x.handle != y.handle || x.x != y.x || x.y != y.y || x.x2 != y.x2 ||
            x.y2 != y.y2 || x.angle != y.angle || x.scaleX != y.scaleX || x.blendMode != y.blendMode ||
            x.blendParam != y.blendParam || std::string(x.text) != y.text)
            return false;
    }
    return true;
}

// With every duty of the frame due at once (an explosion ending, the beam, a laser's last frame, the
// tally's bonus, an extra life, the magic streaks, the scenery and banner moving), drawing the frame
// again changes nothing and draws the same picture: the picture only reads.
TEST_F(PlayFrameTest, DrawingTheFrameAgainLeavesTheWorldAsItWas) {
    const struct {
        int stage, clock;
    } scenes[] = {{1, 100}, {2, 100}, {3, 100}, {4, 720}, {5, 4600}, {6, 300}, {6, 1300}};
    for (const auto &sc : scenes) {
        SCOPED_TRACE("stage " + std::to_string(sc.stage) + " at " + std::to_string(sc.clock));
        // The scene is rebuilt for each entry because the previous round's frame() has used up the
        // one-time events, such as the beam shot and the laser's end.
        populate();
        stageNo = sc.stage, stageClock = sc.clock;
        Enemy[4].state = ENEMY_KILLED, Enemy[4].x = 90, Enemy[4].y = 90, enemyBlast[4] = 10;
        Enemy[3].hitFlash = 1;
        PlayerShot[1].active = 1, PlayerShot[1].radius = BEAM_RADIUS, PlayerShot[1].x = 232,
        PlayerShot[1].y = 356;
        PlayerShot[8].active = 1, PlayerShot[8].kind = 6, PlayerShot[8].x = 230, PlayerShot[8].y = 200;
        // populate() leaves the laser at frame 5, so ending it at 6 makes the next frame its last.
        Laser[0].endFrame = 6;
        Player.invincible = 0, Player.state = PLAYER_PLAYING;
        // The score is printed with eight digits, so 5000000 appears as 05000000 and can be found
        // below by its start, 0500.
        score = 5000000, extendCount = 1, tallyFrame = 49;

        frame(); // the duties: the explosion ends, the beam goes, the laser ends, the bonus lands
        // The snapshot is taken after frame(), so the changes made by the logic are already in it
        // and any later difference comes from drawPlayFrame() alone.
        const auto before = worldBytes();
        headlessClearDraws();
        drawPlayFrame();
        // The recorded draws are copied out before the next clear, because the second drawing
        // reuses the same recorder.
        const std::vector<DrawCall> first(headlessDraws(), headlessDraws() + headlessDrawCount());
        headlessClearDraws();
        drawPlayFrame();
        const std::vector<DrawCall> second(headlessDraws(), headlessDraws() + headlessDrawCount());

        EXPECT_TRUE(worldBytes() == before) << "drawing wrote to the world";
        EXPECT_TRUE(sameDraws(first, second)) << "the same world drew a different picture";
        // frame() has already freed the beam shot and ended the laser, yet both must still be in
        // the picture. What was visible on that frame therefore has to be remembered apart from
        // the live flags.
        EXPECT_FALSE(drawsOf(first, "lay2").empty()) << "the beam shows on the frame that frees it";
        EXPECT_FALSE(drawsOf(first, "laserbo-ru").empty()) << "the laser shows on its last frame";
        const DrawCall *shownScore = textStarting(first, "0500");
        EXPECT_NE(shownScore, nullptr) << "the score line shows the score before the tally's bonus";
    }
}

TEST_F(PlayFrameTest, PausedFieldStaysDrawnButHoldsStillWithoutLasersOrBanner) { expectFrameUnderHalt(1); }
TEST_F(PlayFrameTest, RunningFieldAnimates) { expectFrameUnderHalt(0); }

TEST_F(PlayFrameTest, DestroyedEnemyExplodesOverElevenFramesAndFreesItsSlotOnTheTwelfth) {
    Enemy[4].state = 2, Enemy[4].x = 30, Enemy[4].y = 40;
    // The picture number is the frame number divided by 3, rounded down: frames 1 and 2 give 0,
    // frames 3 to 5 give 1, and frame 11 gives 3. Frame 12 would give 4, past the last picture,
    // and that is where the slot is freed.
    const int expected[11] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int f = 0; f < 11; ++f) {
        const auto draws = frame();
        const auto shown = drawsOf(draws, "hit" + std::to_string(expected[f]));
        // The size is asserted before shown[0] is read, since indexing an empty vector is
        // undefined.
        ASSERT_EQ(shown.size(), 1u) << "frame " << f + 1;
        EXPECT_EQ(shown[0].x, 30);
        EXPECT_EQ(shown[0].y, 40);
        EXPECT_EQ(Enemy[4].state, 2);
    }
    const auto last = frame();
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(drawsOf(last, "hit" + std::to_string(k)).empty());
    EXPECT_EQ(Enemy[4].state, 0);
    EXPECT_EQ(enemyBlast[4], 0) << "the next enemy at this index starts its explosion afresh";
}

// The flash depends on shotDrawCount as well as on hitFlash: it shows at 5 and not at 6. No shot
// is made live here, so the counter keeps the value the test gives it while the frame is drawn.
TEST_F(PlayFrameTest, HitFlashBlinksWithTheShotCounter) {
    Enemy[0].state = 1, Enemy[0].type = 2, Enemy[0].hitFlash = 1;
    Enemy[1].state = 1, Enemy[1].type = 2;
    shotDrawCount = 5;
    auto draws = frame();
    EXPECT_EQ(drawsOf(draws, "enemy2")[0].blendMode, BLEND_ADD_X4);
    // Enemies are drawn in slot order, so [1] is Enemy[1], which has no flash. It would come out
    // bright if the blend mode were not set back after Enemy[0].
    EXPECT_EQ(drawsOf(draws, "enemy2")[1].blendMode, BLEND_NONE)
        << "the flash does not leak to the next enemy";
    shotDrawCount = 6;
    draws = frame();
    EXPECT_EQ(drawsOf(draws, "enemy2")[0].blendMode, BLEND_NONE);
}

TEST_F(PlayFrameTest, BulletsShowByStateWithTheirBlending) {
    // States 1 and 4 take their blending from the additive flag. State 2 ignores that flag and
    // fades with alpha, 155 at eraseAge 4, while states 3 and 0 draw nothing.
    const struct {
        int state, additive, eraseAge;
        bool drawn;
        int blendMode, blendParam;
    } cases[] = {
        {1, 0, 0, true, BLEND_NONE, 0}, {1, 1, 0, true, BLEND_ADD, 255},   {4, 1, 0, true, BLEND_ADD, 255},
        {4, 0, 0, true, BLEND_NONE, 0}, {2, 1, 4, true, BLEND_ALPHA, 155}, {3, 0, 0, false, 0, 0},
        {0, 0, 0, false, 0, 0},
    };
    for (const auto &c : cases) {
        // The same slot serves all cases, so its fields are written again each time; a frame may
        // have changed them.
        EnemyBulletRecord &b = EnemyBullet[9];
        b.state = c.state, b.additive = c.additive, b.eraseAge = c.eraseAge;
        b.kind = 8, b.colour = 2, b.x = 100.6, b.y = 50, b.angle = 0.5;
        const auto shown = drawsOf(frame(), "shot8/2");
        ASSERT_EQ(shown.size(), c.drawn ? 1u : 0u) << "state " << c.state;
        if (!c.drawn)
            continue;
        // 100.6 becomes 100: the position is cut to a whole pixel, not rounded. The picture is
        // also turned a quarter circle from the direction of flight.
        EXPECT_EQ(shown[0].x, 100);
        EXPECT_NEAR(shown[0].angle, 0.5 + 1.570796, 1e-12);
        EXPECT_EQ(shown[0].blendMode, c.blendMode) << "state " << c.state;
        EXPECT_EQ(shown[0].blendParam, c.blendParam) << "state " << c.state;
    }
}

TEST_F(PlayFrameTest, BulletsAreDrawnWhileAnyPartCanShow) {
    // The hidden cases lie 201 pixels outside a 640 by 480 area (841 = 640 + 201, 681 = 480 +
    // 201), and the drawn ones at most 190 outside. The wide margin keeps a large bullet visible
    // while its centre is already off the screen.
    const struct {
        double x, y;
        bool drawn;
    } cases[] = {{-150, 240, true},  {780, 240, true},  {225, -190, true},  {225, 670, true},
                 {-201, 240, false}, {841, 240, false}, {225, -201, false}, {225, 681, false}};
    for (const auto &c : cases) {
        EnemyBulletRecord &b = EnemyBullet[0];
        b.state = 1, b.kind = 25, b.colour = 0, b.x = c.x, b.y = c.y;
        EXPECT_EQ(drawsOf(frame(), "shot25/0").size(), c.drawn ? 1u : 0u) << c.x << ", " << c.y;
    }
}

TEST(LaserWidth, RisesHoldsAndFalls) {
    // The width grows by 0.04 per tick, so 24 gives 0.96 and 25 reaches 1. It holds there until
    // 75, then falls as (100 - t) * 0.04: 76 gives 0.96 and 99 gives 0.04. Past 100 it must stay
    // at 0 and not turn negative.
    const struct {
        int t;
        float w;
    } cases[] = {{1, 0.04f}, {12, 0.48f}, {24, 0.96f}, {25, 1.0f},  {74, 1.0f},
                 {75, 1.0f}, {76, 0.96f}, {99, 0.04f}, {100, 0.0f}, {101, 0.0f}};
    for (const auto &c : cases)
        EXPECT_NEAR(laserWidth(c.t), c.w, 1e-5) << "t = " << c.t;
}

TEST_F(PlayFrameTest, LaserWarnsThenFiresOnceThenFrees) {
    LaserRecord &l = Laser[3];
    l.state = 1, l.x = 200, l.y = 100, l.length = 300, l.angle = -1.570796, l.turnRate = 0.001;
    l.warnFrames = 30, l.endFrame = 150, l.style = 1;
    // Frames 1 to 30 show the warning line, 31 to 150 the beam, and 151 nothing. The laser is
    // freed during frame 150 but still drawn on it, so an empty picture is first expected one
    // frame later.
    for (int f = 1; f <= 151; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const auto draws = frame();
        std::vector<DrawCall> lines, beams;
        for (const DrawCall &d : draws) {
            if (d.op == DrawOp::Line)
                lines.push_back(d);
            if (d.op == DrawOp::RotatedAbout)
                beams.push_back(d);
        }
        if (f == 151) {
            EXPECT_TRUE(lines.empty() && beams.empty() && drawsOf(draws, "laserbo-ru").empty());
            continue;
        }
        ASSERT_EQ(drawsOf(draws, "laserbo-ru").size(), 1u) << "the orb marks every live laser";
        if (f <= 30) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(beams.empty());
            // The turn is applied before drawing, so frame 1 already shows 0.001 of it. The far
            // end is the origin minus length times the direction: at -1.570796 the sine is -1,
            // which puts the end at y = 100 + 300 = 400, straight down. The tolerance of 1 allows
            // for whole-pixel coordinates.
            const double a = -1.570796 + 0.001 * f;
            EXPECT_EQ(lines[0].x, 200);
            EXPECT_EQ(lines[0].y, 100);
            EXPECT_NEAR(lines[0].x2, 200 - 300 * std::cos(a), 1.0);
            EXPECT_NEAR(lines[0].y2, 100 - 300 * std::sin(a), 1.0);
        } else {
            // Firing time starts at 1 on frame 31. A beam draw is expected even from t = 100 on,
            // when its width has shrunk to 0.
            const int t = f - 30;
            EXPECT_TRUE(lines.empty());
            ASSERT_EQ(beams.size(), 1u);
            EXPECT_EQ(nameOf(beams[0]), "elater2");
            EXPECT_NEAR(beams[0].scaleX, laserWidth(t), 1e-6);
            EXPECT_EQ(beams[0].scaleY, 15);
            EXPECT_EQ(beams[0].x2, 10);
            EXPECT_EQ(beams[0].y2, 20);
            // l.angle can be read after the frame because it no longer changes once firing has
            // begun.
            EXPECT_NEAR(beams[0].angle, l.angle + 4.712388, 1e-9);
            EXPECT_EQ(beams[0].mirror, 1);
            EXPECT_EQ(beams[0].blendMode, BLEND_ADD);
            EXPECT_EQ(beams[0].blendParam, 160);
            // Checked on all the firing frames, so starting the sound again on a later one would
            // fail here.
            EXPECT_EQ(headlessSound(se.laser).playCount, 1) << "the sound starts on the first firing frame";
        }
        EXPECT_EQ(l.state, f < 150 ? 1 : 0);
    }
    // 30 warning frames at 0.001 each add up to 0.030; the 120 firing frames add nothing.
    EXPECT_NEAR(l.angle, -1.570796 + 0.030, 1e-9) << "the laser turns only while warning";
}

TEST_F(PlayFrameTest, LaserHarmsOnlyInTheMiddleOfItsFiring) {
    LaserRecord &l = Laser[0];
    l.state = 1, l.x = 200, l.y = 100, l.length = 300, l.angle = -1.570796;
    l.warnFrames = 30, l.endFrame = 150, l.style = 0;
    Player.lives = 5;
    std::vector<int> harmful;
    for (int f = 1; f <= 150; ++f) {
        frame();
        // A hit changes the witch's state, so she is reset before each collision check. Otherwise
        // the protection after the first death would hide the remaining harmful frames.
        Player.state = 0, Player.invincible = 0, Player.lives = 5, magicTimer = 0;
        // The beam runs from (200, 100) down to (200, 400), and the centre at (200, 300) lies on
        // it, so only timing decides whether she is hit.
        Player.x = 180, Player.y = 270, Player.cx = 200, Player.cy = 300; // on the beam's axis
        const int deaths = Player.deaths;
        // collide() runs after frame(), so it sees the laser's counter already advanced to f.
        collide();
        if (Player.deaths != deaths)
            harmful.push_back(f - 30);
    }
    ASSERT_FALSE(harmful.empty());
    // First 26, last 89 and 64 entries together prove an unbroken run, since 89 - 26 + 1 = 64.
    // Harm begins one tick after full width and stops while the beam is still narrowing, when its
    // width is 11 * 0.04 = 0.44.
    EXPECT_EQ(harmful.front(), 26);
    EXPECT_EQ(harmful.back(), 89);
    EXPECT_EQ(harmful.size(), 64u);
}

TEST_F(PlayFrameTest, BeamShotIsDrawnOnceAndFreed) {
    PlayerShotRecord &s = PlayerShot[1];
    s.active = 1, s.radius = 99, s.kind = 4, s.x = 232, s.y = 356, s.angle = -1.570796;
    auto draws = frame();
    const auto column = drawsOf(draws, "lay2");
    ASSERT_EQ(column.size(), 1u);
    EXPECT_EQ(column[0].op, DrawOp::Stretched);
    // The column is 40 wide, centred on the shot: 232 - 20 = 212 and 232 + 20 = 252. It starts at
    // 356 - 20 = 336 and reaches 480 pixels upward to -144, which is above the top of the screen
    // from any height on it.
    EXPECT_EQ(column[0].x, 212);
    EXPECT_EQ(column[0].y, 336);
    EXPECT_EQ(column[0].x2, 252);
    EXPECT_EQ(column[0].y2, -144);
    EXPECT_EQ(column[0].blendParam, 200);
    const auto head = drawsOf(draws, "lay");
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0].y, 336);
    EXPECT_EQ(head[0].blendParam, 255);
    // The shot lives for a single frame: it is drawn and freed in the same one, so the next frame
    // must not show the column.
    EXPECT_EQ(s.active, 0);
    EXPECT_TRUE(drawsOf(frame(), "lay2").empty());
}

TEST_F(PlayFrameTest, ShotCounterCountsDrawnShotsAndWrapsAt6000) {
    for (int i : {10, 11}) {
        PlayerShot[i].active = 1, PlayerShot[i].kind = 6, PlayerShot[i].angle = -1.570796;
    }
    shotDrawCount = 5998;
    auto draws = frame();
    // 5999 after the first, 6000 -> 0 after the second.
    EXPECT_EQ(shotDrawCount, 0);
    const auto stars = drawsOf(draws, "pshot6");
    ASSERT_EQ(stars.size(), 2u);
    // The counter is raised before the star is drawn, so the first star uses 5999 and not 5998.
    EXPECT_NEAR(stars[0].angle, 5999 * 0.01, 1e-9) << "homing stars spin with the counter";
    playHalt = 2;
    frame();
    EXPECT_EQ(shotDrawCount, 0) << "the counter stands still at the continue offer";
}

TEST_F(PlayFrameTest, WitchSpriteFollowsBankingRespawnAndMarker) {
    // Without a direction the picture comes from playerFrame, here 2, giving chloe2. A
    // conversation or a pause suppresses the banking pictures, but a respawning witch still banks
    // during a conversation. While she respawns, the blend value is 0 at 150 frames left and 150
    // at both 125 and 100.
    const struct {
        const char *what;
        int state, invincible, key, padBit, dialogue, halt;
        const char *picture; // nullptr: not drawn
        int blendMode, blendParam;
    } cases[] = {
        {"idle", 0, 0, 0, -1, 0, 0, "chloe2", BLEND_NONE, 0},
        {"left key", 0, 0, KEY_LEFT, -1, 0, 0, "chloe5", BLEND_NONE, 0},
        {"right key", 0, 0, KEY_RIGHT, -1, 0, 0, "chloe4", BLEND_NONE, 0},
        {"pad left", 0, 0, 0, 1, 0, 0, "chloe5", BLEND_NONE, 0},
        {"pad right", 0, 0, 0, 2, 0, 0, "chloe4", BLEND_NONE, 0},
        {"left in a conversation", 0, 0, KEY_LEFT, -1, 1, 0, "chloe2", BLEND_NONE, 0},
        {"left while paused", 0, 0, KEY_LEFT, -1, 0, 1, "chloe2", BLEND_NONE, 0},
        {"respawning, invisible", 1, 150, KEY_LEFT, -1, 1, 0, "chloe5", BLEND_ADD, 0},
        {"respawning, faint", 1, 125, 0, -1, 0, 0, "chloe2", BLEND_ADD, 150},
        {"respawning, pad right", 1, 100, 0, 2, 0, 0, "chloe4", BLEND_ADD, 150},
        {"stage cleared", 3, 0, 0, -1, 0, 0, nullptr, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        headlessReleaseAllKeys();
        headlessSetPadConnected(1);
        headlessSetPadButtons(c.padBit >= 0 ? 1u << c.padBit : 0u);
        // Cleared between cases, or a direction held in one case would bank the witch in the next.
        for (uint8_t &h : padHold)
            h = 0;
        if (c.padBit >= 0)
            padHold[c.padBit] = 1;
        if (c.key)
            headlessSetKey(c.key, 1);
        Player.state = c.state, Player.invincible = c.invincible;
        inDialogue = c.dialogue, playHalt = c.halt;
        playFrame = 5, playerFrame = 2; // mid-cycle: no step this frame
        const auto draws = frame();
        int drawn = 0;
        // All five pictures are searched, so a wrong picture, or a second one drawn on top, fails
        // as well as a missing one.
        for (const char *name : {"chloe1", "chloe2", "chloe3", "chloe4", "chloe5"}) {
            for (const DrawCall &d : drawsOf(draws, name)) {
                ++drawn;
                // Must come before the comparison below: building a std::string from a null
                // pointer is undefined.
                ASSERT_NE(c.picture, nullptr);
                EXPECT_EQ(name, std::string(c.picture));
                EXPECT_EQ(d.blendMode, c.blendMode);
                EXPECT_EQ(d.blendParam, c.blendParam);
                // The sprite's corner is 20 left of and 30 above the witch's position, which is
                // (232, 356) as the slow marker test shows.
                EXPECT_EQ(d.x, 212);
                EXPECT_EQ(d.y, 326);
            }
        }
        EXPECT_EQ(drawn, c.picture ? 1 : 0);
    }
}

TEST_F(PlayFrameTest, SlowMarkerShowsForLeftShiftOrPadButtonOnly) {
    const struct {
        int key, pad;
        bool shown;
    } cases[] = {{0, 0, false}, {KEY_LSHIFT, 0, true}, {KEY_RSHIFT, 0, false}, {0, 1, true}};
    for (const auto &c : cases) {
        headlessReleaseAllKeys();
        if (c.key)
            headlessSetKey(c.key, 1);
        // The pad is read through the padSlow assignment, so the test follows whichever button is
        // set for slow movement.
        padHold[padSlow] = static_cast<uint8_t>(c.pad);
        playFrame = 7;
        const auto markers = drawsOf(frame(), "hitmark");
        ASSERT_EQ(markers.size(), c.shown ? 1u : 0u) << "key " << c.key << " pad " << c.pad;
        if (c.shown) {
            EXPECT_EQ(markers[0].x, 232);
            EXPECT_EQ(markers[0].y, 356);
            EXPECT_NEAR(markers[0].angle, 7 * 0.03141592, 1e-12);
        }
    }
}

TEST_F(PlayFrameTest, CycleStepsEveryTwelfthPlayFrame) {
    // Steps 1 and 3 of the cycle share chloe1, so four steps use three pictures. From 0, play
    // frames 0, 12, 24 and 36 lead to steps 1 to 4, and 48 wraps to 1.
    const char *expected[] = {"chloe1", "chloe2", "chloe1", "chloe3", "chloe1"};
    playerFrame = 0;
    for (int step = 0; step < 5; ++step) {
        playFrame = 12 * step;
        const auto draws = frame();
        EXPECT_EQ(drawsOf(draws, expected[step]).size(), 1u) << "step " << step;
        playFrame += 1;
        frame(); // a frame off the beat changes nothing
    }
    EXPECT_EQ(playerFrame, 1) << "the cycle wraps from 4 back to 1";
}

TEST_F(PlayFrameTest, BossesBobAndCycleTheirSprites) {
    Boss[2].hp = 10, Boss[2].drawX = 100.7, Boss[2].drawY = 40;
    std::vector<std::string> shown;
    double y = 40;
    for (int f = 1; f <= 64; ++f) {
        const auto draws = frame();
        // Only even bobs move the boss. The sum is built up in the same order as the game's own,
        // because the check on drawY allows almost no rounding difference.
        if (f % 2 == 0)
            y += std::sin(f * 0.06283184);
        EXPECT_DOUBLE_EQ(Boss[2].drawY, y);
        // rfind() with position 0 matches only at the start of the name, so this accepts the
        // boss's sprites whatever number follows the dot.
        for (const DrawCall &d : draws)
            if (nameOf(d).rfind("boss2.", 0) == 0) {
                shown.push_back(nameOf(d));
                EXPECT_EQ(d.x, 100);
            }
    }
    ASSERT_EQ(shown.size(), 64u);
    // Entry 14 is frame 15, because the list starts at 0 and the frames at 1. The changes fall on
    // frames 16, 32, 48 and 64, the last one returning to the first sprite.
    EXPECT_EQ(shown[14], "boss2.1");
    EXPECT_EQ(shown[15], "boss2.2") << "the sprite changes on every 16th bob";
    EXPECT_EQ(shown[31], "boss2.3");
    EXPECT_EQ(shown[47], "boss2.4");
    EXPECT_EQ(shown[63], "boss2.1");
}

TEST_F(PlayFrameTest, BossGaugeShowsTheBossBeingFought) {
    const struct {
        int stage;
        std::vector<int> alive;
        int shown;
    } cases[] = {
        {1, {1}, 1}, {4, {4, 10}, 10}, {4, {4, 11}, 11}, {4, {10}, 10}, {6, {7}, 7}, {6, {8}, 8}, {2, {}, -1},
    };
    for (const auto &c : cases) {
        // Clears the bosses left alive by the previous case; a leftover one could be picked for
        // the gauge.
        for (BossRecord &b : Boss)
            b.hp = 0, b.maxHp = 1000, b.phaseHp[1] = 0;
        stageNo = c.stage;
        bossPhase = 1;
        for (int b : c.alive)
            Boss[b].hp = 500 + b; // each boss its own column count
        EXPECT_EQ(shownBossIndex(), c.shown) << "stage " << c.stage;
        const auto draws = frame();
        // Both column pictures are added together because only the length matters here. With
        // bosses 4 and 10 alive, boss 10 gives ceil(510 / 1000 * 399) = 204 columns, while boss 4
        // would give 202.
        const size_t columns = drawsOf(draws, "gage2").size() + drawsOf(draws, "gage3").size();
        if (c.shown < 0) {
            EXPECT_TRUE(drawsOf(draws, "hpgage").empty());
            EXPECT_EQ(columns, 0u);
        } else {
            EXPECT_EQ(columns, static_cast<size_t>(std::ceil((500 + c.shown) / 1000.0 * 399)))
                << "stage " << c.stage;
        }
    }
}

TEST_F(PlayFrameTest, BossGaugeMarksLaterPhasesAndFadesNearTheTop) {
    stageNo = 4;
    bossPhase = 1;
    Boss[4].hp = 3700, Boss[4].maxHp = 3700, Boss[4].phaseHp[1] = 2900;
    Player.y = 59;
    auto draws = frame();
    std::vector<DrawCall> columns;
    for (const DrawCall &d : draws)
        if (nameOf(d) == "gage2" || nameOf(d) == "gage3")
            columns.push_back(d);
    ASSERT_EQ(columns.size(), 399u);
    // 2900 / 3700 * 399 is 312.7, rounded up to 313: columns 0 to 312 belong to the later phases
    // and use gage3, and the other 86 use gage2.
    const int threshold =
        static_cast<int>(std::ceil(2900.0 / 3700 * 399)); // first column of the later phases
    for (int i = 0; i < 399; ++i) {
        EXPECT_EQ(nameOf(columns[i]), i < threshold ? "gage3" : "gage2") << "column " << i;
        // The gauge is cut into one-pixel columns with a handle each, so column i must use slice
        // i; a matching name alone would not reveal a shifted picture.
        EXPECT_EQ(columns[i].handle, i < threshold ? img.bossGauge3[i] : img.bossGauge2[i]);
        EXPECT_EQ(columns[i].x, 20 + i);
        EXPECT_EQ(columns[i].transparent, 0);
        EXPECT_EQ(columns[i].blendMode, BLEND_ALPHA);
        EXPECT_EQ(columns[i].blendParam, 100);
    }
    EXPECT_EQ(drawsOf(draws, "nein")[0].blendParam, 100);
    // The fade applies while the witch is above y = 60: 59 fades the gauge and 60 does not.
    Player.y = 60;
    draws = frame();
    EXPECT_EQ(drawsOf(draws, "hpgage")[0].blendMode, BLEND_NONE);
    EXPECT_EQ(drawsOf(draws, "UI2")[0].blendMode, BLEND_NONE) << "nothing else is faded";
}

TEST_F(PlayFrameTest, StatusStripShowsManaLivesAndScores) {
    // 4000 mana fills all 455 rows and any fraction rounds up, so 2000 gives 227.5, hence 228
    // rows, and a single point still shows one row.
    const struct {
        double mana;
        int lives;
        size_t rows;
    } cases[] = {{4000, 3, 455}, {2000, 1, 228}, {0, 0, 0}, {1, 7, 1}};
    for (const auto &c : cases) {
        Player.mana = c.mana, Player.lives = c.lives;
        score = 1234, hiScore = 10000000;
        const auto draws = frame();
        const auto rows = drawsOf(draws, "gage");
        ASSERT_EQ(rows.size(), c.rows) << "mana " << c.mana;
        if (c.rows) {
            // Rows are stacked upward from y = 465, so the last one drawn is the top: 455 rows end
            // at 11 and one row at 465. With no mana there is no last row to read, hence the check
            // above.
            EXPECT_EQ(rows.back().y, 465 - static_cast<int>(c.rows) + 1);
        }
        const auto icons = drawsOf(draws, "life");
        ASSERT_EQ(icons.size(), static_cast<size_t>(c.lives));
        for (int i = 0; i < c.lives; ++i)
            EXPECT_EQ(icons[i].x, 470 + 10 * i);
    }
    const auto draws = frame();
    const DrawCall *s = textStarting(draws, "00001234");
    const DrawCall *h = textStarting(draws, "10000000");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(s->x, 455);
    EXPECT_EQ(s->y, 80);
    EXPECT_EQ(h->y, 25);
}

TEST_F(PlayFrameTest, DeathBurstGrowsAndFades) {
    Effect[6].x = 100.9, Effect[6].y = 200;
    // With n = 200 - invincible, the alpha is 255 - 3n and the scale is n * 0.05. At 150 that
    // gives 105 and 2.5. At 100 the alpha would be -45 and is held at 0, and below 100 the burst
    // is no longer drawn.
    const struct {
        int invincible;
        bool drawn;
        int alpha;
        double scale;
    } cases[] = {{200, true, 255, 0.0}, {150, true, 105, 2.5}, {100, true, 0, 5.0}, {99, false, 0, 0}};
    for (const auto &c : cases) {
        Player.invincible = c.invincible;
        const auto bursts = drawsOf(frame(), "chhit");
        ASSERT_EQ(bursts.size(), c.drawn ? 1u : 0u) << c.invincible;
        if (!c.drawn)
            continue;
        EXPECT_EQ(bursts[0].x, 100);
        EXPECT_EQ(bursts[0].blendParam, c.alpha);
        EXPECT_NEAR(bursts[0].scaleX, c.scale, 1e-9);
        EXPECT_NEAR(bursts[0].angle, std::cos(static_cast<float>(c.invincible * 0.03141592)) * 10, 1e-5);
    }
}

TEST_F(PlayFrameTest, MagicStreaksRiseFromBelowWithTheWeaponsPicture) {
    const struct {
        int timer, halt;
        int spawned;
    } cases[] = {{30, 0, 0}, {31, 0, 5}, {99, 0, 5}, {100, 0, 0}, {50, 1, 0}};
    for (const auto &c : cases) {
        // Emptied first, so the count below holds only the streaks created by this one frame.
        for (EffectRecord &e : Effect)
            e.active = 0;
        magicTimer = c.timer, playHalt = c.halt;
        Player.weapon = 3;
        const auto draws = frame();
        int spawned = 0;
        for (const EffectRecord &e : Effect) {
            if (!e.active)
                continue;
            ++spawned;
            EXPECT_EQ(e.kind, 5);
            EXPECT_EQ(e.y, 500);
            EXPECT_EQ(e.timer, 200);
            // Position and direction are random, so only their ranges can be checked: anywhere
            // across the 640-pixel width, and within 45 degrees of straight up.
            EXPECT_GE(e.x, 0);
            EXPECT_LE(e.x, 640);
            EXPECT_GE(e.angle, -1.570796 - 0.785398 - 1e-9);
            EXPECT_LE(e.angle, -1.570796 + 0.785398 + 1e-9);
        }
        EXPECT_EQ(spawned, c.spawned) << "timer " << c.timer << " halt " << c.halt;
        EXPECT_EQ(drawsOf(draws, "st").size(), static_cast<size_t>(c.spawned));
    }
    Player.state = 1;
    magicTimer = 50, playHalt = 0;
    EXPECT_TRUE(drawsOf(frame(), "st").empty()) << "no streaks while the witch is respawning";
}

TEST_F(PlayFrameTest, StageBannerSlidesInThreeStretches) {
    // finalX adds up the three stretches from the start at -100. Stage 1 ends at 654 and stage 5
    // at 725. Stage 6 moves 190, 229 and 1490 pixels and ends at 1809, far past the right edge.
    const struct {
        int stage, firstClock, lastClock, step;
        int finalX;
        int shownFrames;
    } cases[] = {
        // 14 x 10 + 124 x 1 + 49 x 10 from -100
        {1, 0, 320, 1, -100 + 140 + 124 + 490, 289},
        {4, 0, 320, 1, -100 + 140 + 124 + 490, 289},
        // stage 5's clock runs by 2: odd clocks 11..49, 51..299, 301..399
        {5, 1, 601, 2, -100 + 20 * 10 + 125 + 50 * 10, 295},
        {6, 1190, 1610, 1, -100 + 19 * 10 + 229 + 149 * 10, 399},
    };
    for (const auto &c : cases) {
        stageNo = c.stage;
        // The position carries over from frame to frame, so each stage has to start again from the
        // left, outside the screen.
        bannerX = -100;
        int shown = 0;
        // The global clock is itself the loop variable, so the step must match the stage: at 1 per
        // frame, stage 5 would move the banner about twice as far.
        for (stageClock = c.firstClock; stageClock <= c.lastClock; stageClock += c.step) {
            const auto banners = drawsOf(frame(), "STAGE" + std::to_string(c.stage));
            shown += static_cast<int>(banners.size());
            if (!banners.empty()) {
                // The banner moves before it is drawn, so the drawn position equals the value left
                // after the frame.
                EXPECT_EQ(banners[0].x, bannerX);
            }
        }
        EXPECT_EQ(bannerX, c.finalX) << "stage " << c.stage;
        EXPECT_EQ(shown, c.shownFrames) << "stage " << c.stage;
    }
}

TEST_F(PlayFrameTest, ExtraStageOverlaysFollowItsClock) {
    stageNo = 6;
    stageClock = 11;
    auto shadow = drawsOf(frame(), "kage");
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0].y, 970);

    // From clock 14700 to 15150 the additive flash grows from 33 to 183, one step for every three
    // clocks. The pairs are compared as a list, so both the number of rectangles and their order
    // count.
    const struct {
        int clock;
        std::vector<std::pair<int, int>> flashes; // blend mode and parameter of each white field rectangle
    } cases[] = {
        {14600, {}},
        {14700, {{BLEND_ADD, 33}}},
        {15150, {{BLEND_ADD, 183}, {BLEND_NONE, 0}}},
        {15600, {{BLEND_ADD, 205}}},
        {16500, {{BLEND_ADD, 0}, {BLEND_SUB, 155}}},
    };
    for (const auto &c : cases) {
        stageClock = c.clock;
        std::vector<std::pair<int, int>> got;
        for (const DrawCall &d : frame())
            if (d.op == DrawOp::Rect && d.colour == makeColor(255, 255, 255)) {
                got.emplace_back(d.blendMode, d.blendParam);
                EXPECT_EQ(d.clipX2, 450);
                EXPECT_EQ(d.clipY2, 480);
            }
        EXPECT_EQ(got, c.flashes) << "clock " << c.clock;
    }
}

} // namespace
