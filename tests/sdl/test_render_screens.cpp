// Scenes of play drawn in a real window with the generated pictures and models: stage 1 in flight,
// Ein's fight with its gauge, the stage-clear tally, each stage's scenery and the extra stage's
// clouds. Each scene is read back and checked for the things a player would see; with
// VESKARIA_SHOT_DIR set, each picture is also saved there as a PNG for a person to look at.
// The pictures come from VESKARIA_ASSET_DIR (default: the game folder); without them the tests skip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game.h"
#include "assets/assets.h"
#include "core/input.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "render/render.h"
#include "shot_png.h"
#include "stages/stage.h"

namespace fs = std::filesystem;

namespace {

std::string assetDir() {
    const char *env = std::getenv("VESKARIA_ASSET_DIR");
    return env && *env ? env : VESKARIA_GAME_DIR;
}

struct Picture {
    std::vector<unsigned char> rgba = std::vector<unsigned char>(640 * 480 * 4);
    const unsigned char *at(int x, int y) const { return &rgba[(size_t(y) * 640 + x) * 4]; }
    // Distinct colours in a rectangle, a cheap measure of "something is drawn here".
    size_t colours(int x1, int y1, int x2, int y2) const {
        std::set<unsigned> seen;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const unsigned char *p = at(x, y);
                seen.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
            }
        return seen.size();
    }
    double brightness(int x1, int y1, int x2, int y2) const {
        double sum = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const unsigned char *p = at(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return sum / (3.0 * (x2 - x1) * (y2 - y1));
    }
};

class RenderScreens : public testing::Test {
  protected:
    static inline bool ready = false;

    static void SetUpTestSuite() {
        const std::string assets = assetDir();
        if (!fs::exists(fs::path(assets) / "media" / "UI.png"))
            return;
        // A private folder: loading the assets creates config.txt and system.dat where it runs.
        const std::string folder = testing::TempDir() + "veskaria-render-screens-" + std::to_string(getpid());
        fs::create_directories(folder);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        for (const char *sub : {"media", "se", "music"})
            if (fs::exists(fs::path(assets) / sub) && !fs::exists(sub))
                fs::create_directory_symlink(fs::path(assets) / sub, sub);
        setWindowed(1);
        setWindowTitle("render screens");
        setRunInBackground(1);
        ASSERT_EQ(kitInit(), 0);
        loadAssets();
        prepareStatusStrip();
        setFontStyle(3);
        setFontThickness(4);
        setFontFace("梅明朝S3", 0);
        ready = true;
    }

    int savedRadius[36] = {};

    void SetUp() override {
        if (!ready)
            GTEST_SKIP() << "no generated pictures in " << assetDir();
        // The witch stands still, so she is made untouchable: a death would cancel every bullet.
        for (int k = 0; k < 36; ++k)
            savedRadius[k] = EnemyBullet[k].kindRadius, EnemyBullet[k].kindRadius = 0;
        newGameReset();
        Player.weapon = 1;
        Player.lives = 9; // a stray bullet must not bring up the continue offer
        gameState = 1;
        playHalt = 0;
        tallyShown = 0;
    }

    void TearDown() override {
        if (ready)
            for (int k = 0; k < 36; ++k)
                EnemyBullet[k].kindRadius = savedRadius[k];
    }

    static void enterStage(int n) {
        stageNo = n;
        loadStageScenery(0);
        loadStageScenery(n);
    }

    // One pass of the loop in play: the whole frame with its update, or the drawing point alone.
    static void step(bool logic = true) {
        setFontSize(20);
        setDrawMode(1);
        clearScreen();
        if (logic) {
            playFrameStep();
        } else {
            playFrameDuties();
            drawPlayFrame();
        }
        presentFrame();
    }

    // The next frame, read back, and saved when a folder for pictures is given.
    static Picture shoot(const char *name) {
        setFontSize(20);
        setDrawMode(1);
        clearScreen();
        playFrameDuties();
        drawPlayFrame();
        sdlFlushDraws();
        Picture pic;
        EXPECT_EQ(sdlReadPixels(pic.rgba.data()), 0);
        presentFrame();
        saveShotIfAsked(name, pic.rgba.data());
        return pic;
    }

    static int liveBullets() {
        int n = 0;
        for (const EnemyBulletRecord &b : EnemyBullet)
            n += b.state == 1 || b.state == 4;
        return n;
    }

    // A volley of the witch's shots, so a still picture shows her firing.
    static void volley() {
        for (int k = 0; k < 5; ++k) {
            const int i = findFreePlayerShot();
            if (i == NO_INDEX)
                return;
            PlayerShot[i].active = 1;
            PlayerShot[i].kind = k < 3 ? 1 : 0;
            PlayerShot[i].x = Player.cx - 30 + 15 * k;
            PlayerShot[i].y = Player.cy - 40 - 25 * (k % 2);
            PlayerShot[i].angle = -1.570796;
            PlayerShot[i].speed = 15;
            PlayerShot[i].radius = 3;
        }
    }

    // Ein at her place with full hit points, phase 1 under way.
    static void startEinFight() {
        enterStage(1);
        stageClock = 5103;
        stageClockFrozen = 1;
        BossRecord &ein = Boss[1];
        ein.hp = ein.maxHp;
        ein.fightState = 1;
        ein.drawX = 200, ein.drawY = 100, ein.x = 228, ein.y = 148;
        bossPhase = 1;
    }
};

TEST_F(RenderScreens, StageOneInFlight) {
    enterStage(1);
    stageClock = 1390; // just before the waves of aimed triples and gap rings come in
    for (int f = 0; f < 370; ++f)
        step();
    volley();
    step();
    const Picture pic = shoot("stage1-play");
    EXPECT_GT(liveBullets(), 20) << "the waves of this part of the stage fire";
    EXPECT_GT(pic.colours(0, 0, 450, 480), 200u) << "scenery, enemies and bullets fill the field";
    EXPECT_GT(pic.colours(450, 0, 640, 480), 50u) << "the status strip is drawn";
    EXPECT_GT(pic.brightness(590, 260, 600, 460), 20.0) << "half the mana column is lit";
}

TEST_F(RenderScreens, EinsFightShowsHerGauge) {
    startEinFight();
    for (int f = 0; f < 240; ++f)
        step();
    const Picture rings = shoot("ein-phase1");
    EXPECT_GT(liveBullets(), 20);
    EXPECT_GT(rings.colours(20, 10, 419, 40), 8u) << "the boss gauge spans the top of the field";

    Boss[1].hp = Boss[1].phaseHp[1]; // break the first phase
    for (int f = 0; f < 200 + 300 && bossPhase < 2; ++f)
        step();
    ASSERT_EQ(bossPhase, 2);
    for (int f = 0; f < 300; ++f)
        step();
    const Picture emitters = shoot("ein-phase2");
    EXPECT_GT(liveBullets(), 20);
    EXPECT_GT(emitters.colours(20, 10, 419, 40), 8u);
}

TEST_F(RenderScreens, TallyPanelCoversTheField) {
    enterStage(1);
    for (int f = 0; f < 120; ++f)
        step(false);
    const Picture before = shoot("stage1-before-tally");
    Boss[1].bonusShown = 212340;
    Player.state = 3;
    tallyShown = 1;
    for (int f = 0; f < 99; ++f)
        step(false);
    const Picture tally = shoot("tally");
    EXPECT_EQ(tallyFrame, 100);
    EXPECT_NE(tally.brightness(0, 0, 450, 480), before.brightness(0, 0, 450, 480));
    EXPECT_GT(tally.colours(60, 170, 400, 350), 20u) << "the tally's lines are written on the panel";
}

// The strip is shown from a picture kept between frames and redrawn only when what it shows changes:
// each change shows at once, even when the frame that first drew it was dropped unshown, and going
// back shows the first picture again.
TEST_F(RenderScreens, StatusStripShowsEachChangeAtOnce) {
    enterStage(1);
    stageClock = 300;
    auto strip = [](const Picture &p) {
        std::vector<unsigned char> part;
        for (int y = 0; y < 480; ++y)
            part.insert(part.end(), p.at(450, y), p.at(640, y));
        return part;
    };
    const struct {
        const char *what;
        void (*set)(int changed);
    } cases[] = {
        {"mana", [](int changed) { Player.mana = changed ? 1000 : 4000; }},
        {"lives", [](int changed) { Player.lives = changed ? 8 : 3; }},
        {"replay", [](int changed) { replayShowing = changed; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.set(0);
        const auto first = strip(shoot("strip-first"));
        c.set(1);
        clearScreen();
        playFrameDuties();
        drawPlayFrame();
        skipFrame();
        const auto changed = strip(shoot("strip-changed"));
        EXPECT_NE(changed, first) << "the change shows";
        c.set(0);
        EXPECT_EQ(strip(shoot("strip-back")), first);
    }
}

TEST_F(RenderScreens, EachStageHasItsScenery) {
    const struct {
        int stage, clock;
        const char *name;
    } scenes[] = {
        {1, 300, "scenery-1"},     {2, 300, "scenery-2"},          {3, 300, "scenery-3"},
        {4, 1000, "scenery-4"},    {5, 1000, "scenery-5"},         {5, 4700, "scenery-5-sun"},
        {6, 2000, "extra-clouds"}, {6, 16100, "extra-bossbattle"},
    };
    for (const auto &s : scenes) {
        SCOPED_TRACE(s.name);
        newGameReset();
        enterStage(s.stage <= 5 ? s.stage : 0);
        stageNo = s.stage;
        stageClock = s.clock;
        for (int f = 0; f < 90; ++f)
            step(false);
        const Picture pic = shoot(s.name);
        EXPECT_GT(pic.colours(0, 0, 450, 480), 30u) << "the field shows scenery, not a flat colour";
    }
}

// However long a player stays in a boss's opening conversation, the field behind it is still
// scenery: the scroll is brought to where the stage's run-up and ten idle minutes put it (the
// frame's duties alone, no drawing), then one frame is drawn.
TEST_F(RenderScreens, SceneryOutlastsTenMinutesOfEveryBossConversation) {
    const struct {
        int stage, clock;
        const char *name;
    } waits[] = {
        {1, 5099, "wait-ein"},  {2, 4999, "wait-rose"}, {3, 3799, "wait-almana"}, {4, 3799, "wait-shu"},
        {5, 5447, "wait-azel"}, {6, 16197, "wait-jin"}, {6, 16701, "wait-azusa"},
    };
    for (const auto &w : waits) {
        SCOPED_TRACE(w.name);
        newGameReset();
        enterStage(w.stage <= 5 ? w.stage : 0);
        stageNo = w.stage;
        for (int c = 0; c < w.clock; c += w.stage == 5 ? 2 : 1) {
            stageClock = c;
            playFrameDuties();
        }
        stageClock = w.clock;
        stageClockFrozen = 1;
        inDialogue = 1;
        for (int f = 0; f < 36000; ++f)
            playFrameDuties();
        step(false);
        const Picture pic = shoot(w.name);
        inDialogue = 0;
        EXPECT_GT(pic.colours(0, 0, 450, 480), 30u) << "the field shows scenery, not a flat colour";
        EXPECT_GT(pic.brightness(60, 150, 390, 440), 8) << "the middle of the field is not black";
    }
}

} // namespace
