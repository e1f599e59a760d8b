// The scenery behind the field: models per stage, camera and fog, the scroll with its holds and
// leap-frogging, stage 5's sun and the extra stage's clouds.
#include "test_render_fixture.h"

#include "assets/config.h"
#include "platform/mqo/mqo.h"

#include <algorithm>
#include <cmath>

namespace {

// Checks the scenery by running whole play frames on the headless kit and reading back the
// recorded draw calls, the camera and the scroll globals. A test picks a stage with enterStage,
// sets the clock and the holds, runs frame() and sifts its draws with models(). All of them share
// the game's globals (sceneryZ, sceneryTile, scenerySink, stageClock, playHalt), so those have to
// be set before the frame that is judged. The ten-minute test at the end works differently: it
// steps playFrameDuties and drawStageScenery itself and casts rays through the picture with
// uncovered().
class SceneryTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeSceneryModels();
    }
    // Loading 0 first releases the models of the stage before. The scroll, tile and sink go back
    // to 0, so positions can be worked out from the number of frames run. stageClock is left
    // alone: a test that depends on it sets it afterwards.
    void enterStage(int n) {
        loadStageScenery(0);
        loadStageScenery(n);
        stageNo = n;
        sceneryZ = 0, sceneryTile = 0, scenerySink = 0;
    }
    // Keeps the order of drawing, so index 0 is the model drawn first; the two-copy tests rely on
    // this to tell B (far, first) from A.
    static std::vector<DrawCall> models(const std::vector<DrawCall> &draws) {
        std::vector<DrawCall> out;
        for (const DrawCall &d : draws)
            if (d.op == DrawOp::Model)
                out.push_back(d);
        return out;
    }
};

TEST_F(SceneryTest, EachStageLoadsItsModelsAndReleasesThem) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        enterStage(n);
        // Stages 2, 3 and 5 leap-frog two copies of their model; 1 and 4 scroll a single one and
        // leave sceneryModelB at -1.
        const bool twoCopies = n == 2 || n == 3 || n == 5;
        EXPECT_NE(sceneryModelA, -1);
        EXPECT_EQ(sceneryModelB != -1, twoCopies);
        const auto draws = models(frame());
        ASSERT_EQ(draws.size(), twoCopies ? 2u : 1u);
        if (twoCopies) {
            EXPECT_EQ(draws[0].handle, sceneryModelB) << "the far copy is drawn first";
            EXPECT_EQ(draws[1].handle, sceneryModelA);
        }
        // The handle is kept across the release so that drawing through it tests the model itself,
        // not just whether the global was cleared.
        const int a = sceneryModelA;
        loadStageScenery(0);
        headlessClearDraws();
        drawModel(a);
        EXPECT_EQ(headlessDrawCount(), 0) << "a released model draws nothing";
    }
}

TEST_F(SceneryTest, NextStageStartsItsLeapFrogAfresh) {
    enterStage(2);
    // Stage 2 scrolls 2 a frame, so 2000 frames reach 4000. The tile moves on at scrolls 0, 800,
    // 1600, 2400 and 3200, which makes 5; the step due at 4000 would come on the next frame.
    for (int f = 0; f < 2000; ++f)
        frame();
    ASSERT_EQ(sceneryTile, 5);
    // The hand-over puts the scroll back to 0 and loads the next stage's models.
    sceneryZ = 0;
    // sceneryTile is still 5 here and, unlike in enterStage, is not cleared by hand, so a tile of
    // 1 after the next frame shows that the reload dropped the old count. Had it stayed at 5,
    // stage 3's copies would be placed far out of view.
    loadStageScenery(0);
    loadStageScenery(3);
    stageNo = 3;
    const auto placed = models(frame());
    EXPECT_EQ(sceneryTile, 1);
    ASSERT_EQ(placed.size(), 2u);
    // Copy A stands at 350 - 350 x tile + scroll; with tile 1 and the first frame's scroll of 1
    // that is x = 1.
    EXPECT_FLOAT_EQ(placed[1].x, 350 - 350 + 1) << "stage 3's first copy starts in view";
}

TEST_F(SceneryTest, MissingModelDrawsNoScenery) {
    std::filesystem::remove("media/stage3.mqo");
    // The file has to be gone before this call, because the load is what looks for it and leaves
    // the handle at -1.
    enterStage(3);
    EXPECT_EQ(sceneryModelA, -1);
    const auto draws = frame();
    EXPECT_TRUE(models(draws).empty());
    EXPECT_FALSE(drawsOf(draws, "UI").empty()) << "the rest of the frame is drawn";
}

TEST_F(SceneryTest, CameraFogAndPlacementPerStage) {
    const struct {
        int stage;
        // x, y, z, then the vertical, horizontal and tilt angles in radians. 20 is therefore three
        // full turns (18.85) plus about 1.15, a steep look downwards.
        float cam[6];
        int fogOn, fog[3];
        float fogRange[2];
        float scale[2];
        int fill; // -1 none, else the fill colour
    } cases[] = {
        {1, {67, 50, -50, 20.0f, 0, 0}, 0, {0, 0, 0}, {0, 0}, {2, 2}, -1},
        {2, {0, 100, 0, 0, 3.2415f, 0}, 1, {0, 0, 0}, {200, 400}, {7, 5}, 0},
        {3, {0, 100, 0, 0, 3.2415f, 0}, 1, {70, 70, 70}, {20, 400}, {0.5f, 0.5f}, 0x646464},
        {4, {11, 50, -50, 20.0f, 0, 0}, 1, {0, 20, 20}, {0, 60}, {1.5f, 1.5f}, -1},
        {5, {30, 60, -80, 0.1f, 0.11f, 0}, 1, {0, 0, 0}, {300, 500}, {1, 1}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // Starts each row without fog, so fog switched on by the row before cannot pass for this
        // stage's own.
        setFogEnabled(0);
        enterStage(c.stage);
        // Stage 4's fog range moves as its clock runs; 0 to 60 is where it stands at clock 0.
        stageClock = 0;
        const auto draws = frame();
        const CameraState cam = headlessCamera();
        EXPECT_EQ(cam.x, c.cam[0]);
        EXPECT_EQ(cam.y, c.cam[1]);
        EXPECT_EQ(cam.z, c.cam[2]);
        EXPECT_EQ(cam.vRotate, c.cam[3]);
        EXPECT_EQ(cam.hRotate, c.cam[4]);
        EXPECT_EQ(cam.tRotate, c.cam[5]);
        EXPECT_EQ(cam.fogEnabled, c.fogOn);
        // Colour and range are compared only with fog on; without it they may hold whatever an
        // earlier stage set.
        if (c.fogOn) {
            EXPECT_EQ(cam.fogR, c.fog[0]);
            EXPECT_EQ(cam.fogG, c.fog[1]);
            EXPECT_EQ(cam.fogB, c.fog[2]);
            EXPECT_EQ(cam.fogNear, c.fogRange[0]);
            EXPECT_EQ(cam.fogFar, c.fogRange[1]);
        }
        const auto placed = models(draws);
        ASSERT_FALSE(placed.empty());
        for (const DrawCall &m : placed) {
            EXPECT_FLOAT_EQ(m.scaleX, c.scale[0]);
            EXPECT_FLOAT_EQ(m.scaleY, c.scale[1]);
        }
        // Stays -1 until a model turns up; the assertion above makes sure that one does, so the
        // order check below has a real index to compare with.
        long firstModel = -1;
        for (size_t i = 0; i < draws.size() && firstModel < 0; ++i)
            if (draws[i].op == DrawOp::Model)
                firstModel = static_cast<long>(i);
        int fills = 0;
        // A fill is recognised by its corners, as a rectangle reaching from x 0 to 640 and down to
        // 480. In a stage listed with -1 such a rectangle fails both the colour check and the
        // count.
        for (const DrawCall &d : draws)
            if (d.op == DrawOp::Rect && d.x == 0 && d.x2 == 640 && d.y2 == 480) {
                ++fills;
                EXPECT_EQ(static_cast<int>(d.colour), c.fill);
                EXPECT_LT(&d - draws.data(), firstModel) << "the fill comes before the models";
            }
        EXPECT_EQ(fills, c.fill >= 0 ? 1 : 0);
    }
}

TEST_F(SceneryTest, StageOneScrollStopsWhenHeldOrPaused) {
    enterStage(1);
    // dz and dsink are the changes expected from one frame. The scroll and the sinking obey
    // different holds: at clock 2900 a pause stops the scroll while the ground goes on rising, and
    // with Esc held as well both stand still.
    const struct {
        const char *what;
        int clock, halt, esc, stop, playerState;
        float dz, dsink;
    } cases[] = {
        {"flying", 100, 0, 0, 0, 0, -0.4f, 0},
        {"paused", 100, 1, 0, 0, 0, 0, 0},
        {"Esc held", 100, 0, 1, 0, 0, 0, 0},
        {"stop button held", 100, 0, 0, 1, 0, 0, 0},
        {"stage cleared", 100, 0, 0, 0, 3, 0, 0},
        {"sinking", 1800, 0, 0, 0, 0, -0.4f, 0.8333333f},
        {"slowing", 2500, 0, 0, 0, 0, -0.2f, 0},
        {"rising", 2900, 0, 0, 0, 0, -0.3f, -0.33333334f},
        {"rising while paused", 2900, 1, 0, 0, 0, 0, -0.33333334f},
        {"rising with Esc held", 2900, 1, 1, 0, 0, 0, 0},
        {"ending", 5200, 0, 0, 0, 0, -0.2f, 0},
    };
    for (const auto &c : cases) {
        // Every row sets all five inputs, so a hold from the row before cannot leak into the next.
        stageClock = c.clock, playHalt = c.halt;
        keyHold[1] = static_cast<uint8_t>(c.esc);
        padHold[padStop] = static_cast<uint8_t>(c.stop);
        Player.state = c.playerState;
        // Both start away from 0, so that standing still can be told from being reset, and a rise
        // has some sink to take back.
        sceneryZ = 10, scenerySink = 5;
        const auto placed = models(frame());
        EXPECT_NEAR(sceneryZ - 10, c.dz, 1e-5) << c.what;
        EXPECT_NEAR(scenerySink - 5, c.dsink, 1e-5) << c.what;
        ASSERT_EQ(placed.size(), 1u);
        // The model is placed with the values as they are after the frame's step, sunk by
        // scenerySink and, in x2, moved along z by sceneryZ.
        EXPECT_FLOAT_EQ(placed[0].y, -scenerySink);
        EXPECT_FLOAT_EQ(placed[0].x2, sceneryZ);
    }
}

TEST_F(SceneryTest, StageTwoCopiesLeapFrogEvery800) {
    enterStage(2);
    frame();
    EXPECT_EQ(sceneryTile, 1) << "a scroll of 0 equals 0 x 800, so the first frame moves the tile";
    // Frames 2 to 400 bring the scroll to 400 x 2 = 800. The tile test comes before the step
    // within a frame, so frame 400 still saw 798 and the tile stays 1.
    for (int f = 2; f <= 400; ++f)
        frame();
    EXPECT_EQ(sceneryTile, 1);
    EXPECT_FLOAT_EQ(sceneryZ, 800);
    // Pausing exactly at 800 holds the scroll on the boundary, where the next frame's tile test
    // must find it.
    playHalt = 1;
    auto placed = models(frame());
    EXPECT_EQ(sceneryTile, 2) << "the tile test runs while paused";
    EXPECT_FLOAT_EQ(sceneryZ, 800) << "but the scroll does not";
    // A second paused frame must not move the tile again: with tile 2 the next match is at 1600,
    // so a scroll resting on a boundary counts once.
    frame();
    EXPECT_EQ(sceneryTile, 2);
    ASSERT_EQ(placed.size(), 2u);
    // With tile 2 and scroll 800, B lies at -800 and A at 0, one span of 800 apart.
    EXPECT_FLOAT_EQ(placed[0].x2, -1600 + 800) << "B";
    EXPECT_FLOAT_EQ(placed[1].x2, 800 - 1600 + 800) << "A";
}

TEST_F(SceneryTest, StageThreeScrollsAlongXEvery350) {
    enterStage(3);
    // Stage 3 scrolls 1 a frame. Frame 351 finds the scroll at 350 = 1 x 350, moves the tile to 2
    // and then steps to 351.
    for (int f = 1; f <= 351; ++f)
        frame();
    EXPECT_EQ(sceneryTile, 2);
    EXPECT_FLOAT_EQ(sceneryZ, 351);
    const auto placed = models(frame());
    ASSERT_EQ(placed.size(), 2u);
    // The frame just drawn took the scroll to 352, so A is at x = 2, while its depth in x2 stays
    // at -100.
    EXPECT_FLOAT_EQ(placed[1].x, 350 - 700 + 352);
    EXPECT_FLOAT_EQ(placed[1].x2, -100);
}

TEST_F(SceneryTest, StageFourFogRollsInEvenWhilePaused) {
    enterStage(4);
    // The frame at clock 0 sets the fog up; the ten paused frames at clock 750 then move it on
    // from there.
    stageClock = 0;
    frame();
    EXPECT_EQ(headlessCamera().fogEnabled, 1);
    stageClock = 750;
    playHalt = 1;
    sceneryZ = 0;
    for (int f = 0; f < 10; ++f)
        frame();
    // Each of the ten frames adds 1 to both globals. fogFar is counted from the starting distance
    // of 60, so the camera gets 10 + 60 = 70 as its far end.
    EXPECT_EQ(fogNear, 10);
    EXPECT_EQ(fogFar, 10);
    EXPECT_EQ(headlessCamera().fogNear, 10);
    EXPECT_EQ(headlessCamera().fogFar, 70);
    EXPECT_FLOAT_EQ(sceneryZ, 0) << "no scroll while paused";
    playHalt = 0;
    const struct {
        int clock;
        float dz;
    } scroll[] = {{100, -0.1f}, {800, -0.2f}, {3800, -0.2f}, {3801, 0}};
    // The scroll speeds up between clocks 100 and 800, and 3800 is the last clock that still
    // scrolls.
    for (const auto &s : scroll) {
        stageClock = s.clock;
        sceneryZ = 0;
        frame();
        EXPECT_NEAR(sceneryZ, s.dz, 1e-6) << "clock " << s.clock;
    }
    stageClock = 800;
    frame();
    EXPECT_EQ(headlessCamera().fogEnabled, 0);
}

// The fog is the stage's, not left over from whichever frames were drawn before: a stage-4 picture
// first drawn past clock 0 (a practice, a frame skipped) is fogged, one after 800 is not, and a
// stage without fog has none whatever the stage before it had.
TEST_F(SceneryTest, FogFollowsTheStageWhateverWasDrawnBefore) {
    // Each row draws one frame of the earlier stage to leave its fog state behind, then judges one
    // frame of the later one. In stage 4 the fog belongs to clocks from 0 up to, but not
    // including, 800: -1 and 900 both give none.
    const struct {
        int stageBefore, clockBefore, stage, clock, fog;
    } cases[] = {
        {1, 100, 4, 500, 1}, {4, 0, 4, 900, 0},  {5, 100, 1, 100, 0},
        {4, 0, 6, 100, 0},   {1, 100, 4, -1, 0}, {6, 100, 2, 100, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.stageBefore) + " -> " + std::to_string(c.stage) + " at " +
                     std::to_string(c.clock));
        enterStage(c.stageBefore);
        stageClock = c.clockBefore;
        frame();
        enterStage(c.stage);
        stageClock = c.clock;
        frame();
        EXPECT_EQ(headlessCamera().fogEnabled, c.fog);
    }
}

TEST_F(SceneryTest, StageFiveSunRisesAndScrollStops) {
    enterStage(5);
    stageClock = 100;
    frame();
    EXPECT_EQ(sceneryTile, 1);
    // Stage 5 scrolls the other way, 4 a frame, so 100 frames make -400 and the tile moves on
    // frame 101.
    EXPECT_FLOAT_EQ(sceneryZ, -4);
    for (int f = 0; f < 99; ++f)
        frame();
    EXPECT_FLOAT_EQ(sceneryZ, -400);
    frame();
    EXPECT_EQ(sceneryTile, 2) << "-tile equals the scroll / 400 again";

    stageClock = 4500;
    EXPECT_TRUE(drawsOf(frame(), "sun").empty());
    stageClock = 4800;
    // The scroll is put where a leap-frog is due at once, since -1 equals -400 / 400. The tile
    // staying 1 therefore shows that the step is held, not merely that its turn has not come.
    sceneryZ = -400;
    sceneryTile = 1;
    const auto draws = frame();
    const auto sun = drawsOf(draws, "sun");
    ASSERT_EQ(sun.size(), 1u);
    EXPECT_EQ(sun[0].x, 220);
    EXPECT_EQ(sun[0].y, 110);
    EXPECT_EQ(sun[0].blendMode, BLEND_ADD);
    EXPECT_EQ(sun[0].blendParam, 30);
    int firstModel = -1;
    for (size_t i = 0; i < draws.size() && firstModel < 0; ++i)
        if (draws[i].op == DrawOp::Model)
            firstModel = static_cast<int>(i);
    EXPECT_LT(firstIndex(draws, "sun"), firstModel) << "the models are drawn over the sun";
    EXPECT_FLOAT_EQ(sceneryZ, -400) << "the scroll stops near the end";
    EXPECT_EQ(sceneryTile, 1) << "and so does the leap-frog";
}

// The extra stage is entered by stageNo alone, since its clouds are flat pictures and not models.
// A conversation lifts the hold of Esc from them but not that of playHalt.
TEST_F(SceneryTest, ExtraStageCloudsStreamAndKeepMovingInConversation) {
    stageNo = 6;
    stageClock = 100;
    const struct {
        const char *what;
        int halt, esc, dialogue;
        bool moves;
    } cases[] = {
        {"flying", 0, 0, 0, true},
        {"paused", 1, 0, 0, false},
        {"Esc held", 0, 1, 0, false},
        {"Esc held in a conversation", 0, 1, 1, true},
        {"paused in a conversation", 1, 0, 1, false},
    };
    for (const auto &c : cases) {
        playHalt = c.halt, keyHold[1] = static_cast<uint8_t>(c.esc), inDialogue = c.dialogue;
        // 100 is well short of every limit, so one frame shows the plain speeds: 10, 16, 20 and
        // 20.
        cloudScroll1 = 100, cloudScroll2 = 100, cloudScroll3 = 100, cloudScroll4 = 100;
        frame();
        EXPECT_EQ(cloudScroll1, c.moves ? 110 : 100) << c.what;
        EXPECT_EQ(cloudScroll2, c.moves ? 116 : 100) << c.what;
        EXPECT_EQ(cloudScroll3, c.moves ? 120 : 100) << c.what;
        EXPECT_EQ(cloudScroll4, c.moves ? 120 : 100) << c.what;
    }
    playHalt = 0, keyHold[1] = 0, inDialogue = 0;
    // The limit is tested before the step: 960 goes back to 0 and then steps to 10, and 1280
    // becomes 16 or 20. 1270 is still under its limit and simply steps on to 1290.
    cloudScroll1 = 960, cloudScroll2 = 1280, cloudScroll3 = 1270, cloudScroll4 = 1280;
    auto draws = frame();
    EXPECT_EQ(cloudScroll1, 10);
    EXPECT_EQ(cloudScroll2, 16);
    EXPECT_EQ(cloudScroll3, 1290) << "wraps only once it has reached its limit";
    EXPECT_EQ(cloudScroll4, 20);
    const auto far = drawsOf(draws, "EX雲3");
    ASSERT_EQ(far.size(), 3u);
    EXPECT_EQ(far[2].y, 10 - 960);
    std::vector<DrawCall> mirrored, plain;
    // The same picture is drawn both mirrored and plain, in two columns of three tiles 640 apart;
    // both follow cloudScroll2.
    for (const DrawCall &d : drawsOf(draws, "EX雲2"))
        (d.op == DrawOp::Mirrored ? mirrored : plain).push_back(d);
    ASSERT_EQ(mirrored.size(), 3u);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(mirrored[1].x, -120);
    EXPECT_EQ(mirrored[1].y, 16 - 640);
    EXPECT_EQ(plain[2].x, 110);
    EXPECT_EQ(plain[2].y, 16 - 1280);
    EXPECT_TRUE(drawsOf(draws, "EX雲").empty());

    // By this clock the far layer is gone and the clouds run sideways. cloudScroll3 steps to 120
    // and carries its three tiles right (120 - 640), cloudScroll4 steps to 220 and carries the
    // others left (1280 - 220).
    stageClock = 16500;
    cloudScroll3 = 100, cloudScroll4 = 200;
    draws = frame();
    EXPECT_TRUE(drawsOf(draws, "EX雲3").empty());
    EXPECT_EQ(drawsOf(draws, "EXSTAGE Bossbattle").size(), 1u);
    const auto sideways = drawsOf(draws, "EX雲");
    ASSERT_EQ(sideways.size(), 6u);
    EXPECT_EQ(sideways[1].x, 120 - 640);
    EXPECT_EQ(sideways[1].y, -50);
    EXPECT_EQ(sideways[5].x, 1280 - 220);
    EXPECT_EQ(sideways[5].y, 0);
    ASSERT_EQ(drawsOf(draws, "torii").size(), 1u);
    EXPECT_GT(firstIndex(draws, "torii"), firstIndex(draws, "EX雲"));
}

// ---------------------------------------------------------------- the scenery outlasts every wait

// The generated stage models, as the game folder holds them: their extent along each axis.
struct ModelBox {
    // False means the file is absent or could not be read. The extents start inside out, so the
    // first vertex replaces both ends.
    bool read = false;
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
};
ModelBox generatedModelBox(int stage) {
    ModelBox box;
    MqoModel model;
    std::string error;
    const std::string path = std::string(VESKARIA_GAME_DIR) + "/media/stage" + std::to_string(stage) + ".mqo";
    if (!std::filesystem::exists(path) || !readMqoFile(path.c_str(), model, error))
        return box;
    // Vertices lie flat as x, y, z triples, and the box spans all objects of the model together,
    // before any scale or placement.
    for (const MqoObject &o : model.objects)
        for (size_t i = 0; i + 2 < o.vertices.size(); i += 3)
            for (int a = 0; a < 3; ++a) {
                box.lo[a] = std::min(box.lo[a], double(o.vertices[i + a]));
                box.hi[a] = std::max(box.hi[a], double(o.vertices[i + a]));
            }
    box.read = true;
    return box;
}

// Whether every ray from the camera through the play field meets scenery: where it reaches the
// lowest ground of the models (or, above the horizon or further, the middle of the fog), that point must
// lie inside a drawn copy along the stage's scroll axis. The camera as the SDL kit sets it up: a
// 60-degree vertical view of the 640 x 480 screen, turned, then tilted down.
std::string uncovered(const CameraState &cam, const std::vector<DrawCall> &placed, const ModelBox &box,
                      float scaleZ, int axis) {
    const double cv = std::cos(cam.vRotate), sv = std::sin(cam.vRotate);
    const double ch = std::cos(cam.hRotate), sh = std::sin(cam.hRotate);
    // 1.0471976 is 60 degrees in radians, so f is 1 / tan(30 degrees), about 1.732.
    const double f = 1 / std::tan(1.0471976 / 2), aspect = 640.0 / 480.0;
    double ground = 1e30;
    for (const DrawCall &m : placed)
        ground = std::min(ground, m.y + m.scaleY * box.lo[1]);
    // One ray every 40 pixels, edges included, over the play field's 440 columns: 13 rows of 12.
    for (int py = 0; py <= 480; py += 40)
        for (int px = 0; px <= 440; px += 40) {
            // Pixel (320, 240) gives x = y = 0, straight ahead. As z is 1 before turning, t
            // further down is a depth along the view, which is what the fog distances measure too.
            const double x = (px / 320.0 - 1) * aspect / f, y = (1 - py / 240.0) / f, z = 1;
            const double y2 = cv * y - sv * z, z2 = sv * y + cv * z;
            const double dx = ch * x + sh * z2, dy = y2, dz = -sh * x + ch * z2;
            double t = dy < 0 ? (ground - cam.y) / dy : 1e30;
            // Past the middle of the fog its colour has the upper hand: what lies further is fog.
            // (The fog goes by depth along the view, which d has as 1.)
            if (cam.fogEnabled)
                t = std::min(t, (cam.fogNear + cam.fogFar) / 2.0);
            if (t >= 1e29)
                continue; // the sky of a stage without fog
            const double at = axis == 0 ? cam.x + dx * t : cam.z + dz * t;
            bool inside = false;
            for (const DrawCall &m : placed) {
                // A draw call keeps its z position in x2. The z scale is handed in by the caller,
                // while the x scale comes from the draw.
                const double origin = axis == 0 ? m.x : m.x2, scale = axis == 0 ? m.scaleX : scaleZ;
                // One copy holding the point is enough. Both ends count as inside, so copies that
                // just touch leave no gap between them.
                inside =
                    inside || (at >= origin + scale * box.lo[axis] && at <= origin + scale * box.hi[axis]);
            }
            if (!inside)
                return "screen (" + std::to_string(px) + ", " + std::to_string(py) + ") looks at " +
                       std::to_string(at) + " along the scroll";
        }
    return "";
}

TEST_F(SceneryTest, EveryStageStillShowsItsSceneryAfterTenMinutesOfAnyWait) {
    // A boss's opening conversation, its fight (held to its time-out and past) and its closing
    // conversation each held ten minutes, after the stage has run up to them; stage 4's guardians
    // hold the clock during their fights too. Stage 5's clock runs two a frame and its scroll stops
    // before Azel comes.
    constexpr int TEN_MINUTES = 36000;
    struct Wait {
        const char *what;
        int clock;
    };
    // Waits are listed by rising clock, because the run up to each goes on from the one before and
    // does not turn back.
    const struct {
        int stage;
        float scaleZ;
        int axis; // 0: x, 2: z
        std::vector<Wait> waits;
    } stages[] = {
        {1, 2.0f, 2, {{"Ein's opening", 5099}, {"Ein's fight", 5103}, {"Ein's closing", 5104}}},
        {2, 5.0f, 2, {{"Rose's opening", 4999}, {"Rose's fight", 5003}, {"Rose's closing", 5004}}},
        {3, 0.5f, 0, {{"Almana's opening", 3799}, {"Almana's fight", 3803}, {"Almana's closing", 3804}}},
        {4,
         1.5f,
         2,
         {{"first guardian", 2803},
          {"second guardian", 2873},
          {"Shu's opening", 3799},
          {"Shu's fight", 3803}}},
        {5, 1.0f, 2, {{"Azel's opening", 5447}, {"Azel's fight", 5453}}},
    };
    for (const auto &s : stages) {
        SCOPED_TRACE("stage " + std::to_string(s.stage));
        // The extents come from the game folder's models, while position and scale come from what
        // the stage draws. A stage without a readable model skips the whole test, not just its own
        // turn.
        const ModelBox box = generatedModelBox(s.stage);
        if (!box.read)
            GTEST_SKIP() << "no generated models in " << VESKARIA_GAME_DIR;
        enterStage(s.stage);
        setFogEnabled(0);
        int clock = 0;
        std::string firstMiss; // the first wait and frame that shows no scenery somewhere
        // Looks at every 16th frame, 2250 pictures for a ten-minute wait, and stops looking after
        // the first miss so that the earliest one is reported.
        auto check = [&](const char *what, int frame) {
            if (!firstMiss.empty() || frame % 16 != 0)
                return;
            headlessClearDraws();
            drawStageScenery();
            const DrawCall *d = headlessDraws();
            const std::string miss =
                uncovered(headlessCamera(), models({d, d + headlessDrawCount()}), box, s.scaleZ, s.axis);
            if (!miss.empty())
                firstMiss = std::string(what) + ", frame " + std::to_string(frame) + " (scroll " +
                            std::to_string(sceneryZ) + "): " + miss;
        };
        for (const Wait &w : s.waits) {
            for (; clock < w.clock; clock += s.stage == 5 ? 2 : 1) {
                stageClock = clock;
                playFrameDuties();
                check("on the way", clock);
            }
            // Stage 5's run-up goes by twos and passes over odd clocks: heading for 5447 it plays
            // 5446 and leaves the loop at 5448. The wait's exact clock is therefore set here.
            stageClock = w.clock;
            for (int f = 0; f < TEN_MINUTES; ++f) {
                // The duties run on every frame, while the scenery is drawn just on the sampled
                // ones.
                playFrameDuties();
                check(w.what, f);
            }
        }
        EXPECT_EQ(firstMiss, "");
    }
}

} // namespace
