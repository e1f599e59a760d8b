// The theatre's controls over a replay: its markers name every stage and boss phase a whole game
// meets, a jump lands on a phase's first pass, back and forward 5 s land exactly 300 passes away on
// the straight run's state, and watching with pauses, steps, speeds and seeks never changes what
// play does (the recording's checkpoints still all match).
#include "test_support.h"

#include "app/game.h"
#include "app/replay.h"
#include "app/theatre_controls.h"
#include "app/world.h"
#include "core/bosses.h"
#include "core/player.h"
#include "core/practice.h"
#include "core/stage.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string recordings = std::string(VESKARIA_TEST_DATA) + "/replays/";

class TheatreTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char *folder : {"media", "se", "music", "txt"})
            ASSERT_TRUE(linkGameAsset(folder)) << "the generated assets are missing";
    }

    void startPlayback(const std::string &path, bool watched) {
        headlessReset();
        resetWorld();
        StartOptions start;
        start.askFullScreen = 0;
        ASSERT_EQ(startGame(start), 0);
        theatreFollowsUnwatched(true);
        std::string error;
        ASSERT_TRUE(startReplay(path.c_str(), watched, &error)) << error;
        playPictureDrawn = watched ? 1 : 0;
    }
    void TearDown() override {
        playPictureDrawn = 1;
        WorldTest::TearDown();
    }
};

int passOne() { return runOnePass(); }

} // namespace

// The whole game read ahead: a stage marker for each of the five stages and a phase marker for every
// phase of their bosses and mid-bosses, each where the phase first stands open; one life marker per
// life lost; the playback put back where it stood. A jump to any phase lands on that state, the
// straight run's hash included.
TEST_F(TheatreTest, theWholeGamesMarkersNameEveryStageAndPhaseAndJumpsLandOnThem) {
    const std::string path = recordings + "main-game.vkr";
    startPlayback(path, false);
    const uint64_t start = gameStateHash();
    ASSERT_TRUE(theatreScanAll(passOne));
    EXPECT_EQ(replayPlaybackPass(), 0);
    EXPECT_EQ(gameStateHash(), start);

    const TheatreReplay &r = theatreReplay();
    EXPECT_TRUE(r.complete());
    std::vector<int> stages;
    std::set<int> phases;
    int lives = 0, magics = 0;
    long last = -1;
    for (const ReplayMarker &m : r.markers) {
        EXPECT_GE(m.pass, last) << "markers out of order";
        last = m.pass;
        if (m.kind == MARK_STAGE) {
            stages.push_back(m.what);
        } else if (m.kind == MARK_PHASE) {
            EXPECT_TRUE(phases.insert(m.what).second) << practicePhases[m.what].english << " twice";
        }
        lives += m.kind == MARK_LIFE;
        magics += m.kind == MARK_MAGIC;
    }
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4, 5}));
    for (int i = 0; i < PRACTICE_PHASES; ++i) {
        if (practicePhases[i].stage <= 5) {
            EXPECT_TRUE(phases.count(i)) << "no marker for " << practicePhases[i].english;
        }
    }

    // Straight through: the hash at each marker, and the lives lost.
    std::map<long, uint64_t> straight;
    for (const ReplayMarker &m : r.markers)
        straight[m.pass] = 0;
    straight[0] = start;
    while (replayPlaying() && replayPlaybackPass() < r.passes - 1) {
        ASSERT_EQ(runOnePass(), 0);
        if (straight.count(replayPlaybackPass()))
            straight[replayPlaybackPass()] = gameStateHash();
    }
    EXPECT_EQ(lives, Player.deaths);
    EXPECT_EQ(lives + magics, 0) << "the whole game's recording lost no life and cast nothing";

    std::vector<ReplayMarker> targets = theatreJumpTargets();
    ASSERT_EQ(targets.size(), stages.size() + phases.size());
    // Out of order, forwards and back.
    for (size_t k = 0; k < targets.size(); ++k) {
        const ReplayMarker &m = targets[(k * 7) % targets.size()];
        SCOPED_TRACE("marker at pass " + std::to_string(m.pass));
        ASSERT_TRUE(theatreJump(m, passOne));
        ASSERT_EQ(replayPlaybackPass(), m.pass);
        EXPECT_EQ(gameStateHash(), straight[m.pass]);
        // Back 5 s from here starts from a keyframe close before it.
        const Keyframe *from = r.keys.before(m.pass - 300);
        EXPECT_TRUE(m.pass < 300 || (from && from->pass >= m.pass - r.keys.holdSpan));
        if (m.kind == MARK_STAGE) {
            EXPECT_EQ(stageNo, m.what);
            continue;
        }
        const PracticePhase &p = practicePhases[m.what];
        EXPECT_EQ(bossPhase, p.phase);
        EXPECT_EQ(Boss[p.boss].fightState, FIGHT_OPEN);
        // One pass earlier it was not open yet.
        ASSERT_TRUE(theatreMove(-1, passOne));
        EXPECT_FALSE(bossPhase == p.phase && Boss[p.boss].fightState == FIGHT_OPEN && Boss[p.boss].hp > 0);
    }
    EXPECT_FALSE(replayOutcome().desynced);

    // Started again (as going back to the replay from a take-over does), it keeps what it knows: a
    // jump far ahead lands at once on the straight run's state.
    const size_t known = r.markers.size(), keyframes = r.keys.frames.size();
    std::string error;
    ASSERT_TRUE(startReplay(path.c_str(), false, &error)) << error;
    EXPECT_EQ(r.markers.size(), known);
    EXPECT_GE(r.keys.frames.size(), keyframes);
    const ReplayMarker far = targets.back();
    ASSERT_TRUE(theatreJump(far, passOne));
    EXPECT_EQ(gameStateHash(), straight[far.pass]);
}

// Lives lost and magic attacks are marked where they happen, and a death's own magic timer is no
// attack: over the stage 1 recordings (deaths and attacks among them), each against the straight run.
TEST_F(TheatreTest, livesLostAndMagicAttacksAreMarkedOnceEach) {
    int livesSeen = 0, castsSeen = 0;
    for (const char *name : {"stage1-star", "stage1-wing", "stage1-obr"}) {
        SCOPED_TRACE(name);
        startPlayback(recordings + name + ".vkr", false);
        ASSERT_TRUE(theatreScanAll(passOne));
        std::set<long> lifeAt, magicAt;
        for (const ReplayMarker &m : theatreReplay().markers) {
            if (m.kind == MARK_LIFE)
                lifeAt.insert(m.pass);
            if (m.kind == MARK_MAGIC)
                magicAt.insert(m.pass);
        }
        std::set<long> deaths, casts;
        while (replayPlaying() && replayPlaybackPass() < theatreReplay().passes - 1) {
            const int deathsBefore = Player.deaths, livesBefore = Player.lives;
            const double manaBefore = Player.mana;
            ASSERT_EQ(runOnePass(), 0);
            if (Player.deaths > deathsBefore)
                deaths.insert(replayPlaybackPass());
            else if (Player.mana <= manaBefore - 500 && Player.lives == livesBefore) // not a continue
                casts.insert(replayPlaybackPass());                                  // an attack costs 1000
        }
        EXPECT_EQ(lifeAt, deaths);
        EXPECT_EQ(magicAt, casts);
        livesSeen += static_cast<int>(deaths.size());
        castsSeen += static_cast<int>(casts.size());
    }
    EXPECT_GT(livesSeen, 0);
    EXPECT_GT(castsSeen, 0);
}

// Back and forward 5 s move exactly 300 passes onto the straight run's state, and stop at the ends of
// the recording.
TEST_F(TheatreTest, backAndForwardFiveSecondsLandOnTheStraightRunsState) {
    startPlayback(recordings + "main-game.vkr", false);
    std::vector<uint64_t> straight{gameStateHash()};
    for (long p = 1; p <= 4000; ++p) {
        ASSERT_EQ(runOnePass(), 0);
        straight.push_back(gameStateHash());
    }
    const struct {
        long move, lands;
    } moves[] = {{-300, 3700}, {-300, 3400}, {300, 3700}, {300, 4000}, {-300, 3700}, {-3800, 0}, {300, 300}};
    for (const auto &m : moves) {
        SCOPED_TRACE("move " + std::to_string(m.move) + " to " + std::to_string(m.lands));
        ASSERT_TRUE(theatreMove(m.move, passOne));
        EXPECT_EQ(replayPlaybackPass(), m.lands);
        EXPECT_EQ(gameStateHash(), straight[m.lands]);
    }
    const long end = theatreReplay().passes - 1;
    ASSERT_TRUE(theatreMove(end, passOne));
    EXPECT_EQ(replayPlaybackPass(), end);
    EXPECT_TRUE(replayPlaying());
    EXPECT_FALSE(replayOutcome().desynced);
}

// Watched with the keys: a pause holds the pass, a step plays exactly one, 1/4x plays one pass in
// four frames, back 5 s lands 300 passes back; and the recording, played on to its end through all
// of it at every speed, still matches every checkpoint.
TEST_F(TheatreTest, watchingWithTheControlsNeverChangesThePlay) {
    startPlayback(recordings + "stage1-star.vkr", true);
    const auto press = [](int key) {
        headlessSetKey(key, 1);
        EXPECT_EQ(runOnePass(), 0);
        headlessSetKey(key, 0);
    };
    const auto frames = [](int n) {
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(runOnePass(), 0);
    };
    frames(700);
    long at = replayPlaybackPass();
    EXPECT_EQ(at, 700);

    EXPECT_EQ(busVolume(BUS_EFFECTS), 100);
    press(KEY_SPACE); // pause: silent
    at = replayPlaybackPass();
    frames(30);
    EXPECT_EQ(replayPlaybackPass(), at);
    EXPECT_EQ(busVolume(BUS_MUSIC), 0);
    EXPECT_EQ(busVolume(BUS_EFFECTS), 0);
    for (int step = 1; step <= 3; ++step) {
        press(52); // .
        frames(1);
        EXPECT_EQ(replayPlaybackPass(), at + step);
    }
    press(KEY_RIGHT); // paused: a step too
    EXPECT_EQ(replayPlaybackPass(), at + 4);
    press(KEY_LEFT); // back 5 s, still paused
    EXPECT_EQ(replayPlaybackPass(), at + 4 - 300);
    frames(10);
    EXPECT_EQ(replayPlaybackPass(), at + 4 - 300);

    press(KEY_DOWN);
    frames(1);
    press(KEY_DOWN); // 1/4x
    press(KEY_SPACE);
    at = replayPlaybackPass();
    frames(400);
    EXPECT_EQ(replayPlaybackPass(), at + 100);

    press(KEY_RIGHT); // forward 5 s
    EXPECT_EQ(replayPlaybackPass(), at + 100 + 300);
    for (int up = 0; up < 5; ++up) {
        press(KEY_UP); // to 8x
        frames(1);
    }
    for (int i = 0; i < 40000 && replayPlaying(); ++i)
        ASSERT_EQ(runOnePass(), 0);
    EXPECT_EQ(busVolume(BUS_MUSIC), 100); // the player's own volume once it is over
    const ReplayOutcome &r = replayOutcome();
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.desynced) << "desync at play frame " << r.desyncFrame;
    EXPECT_EQ(r.checksMatched, r.checks);
    EXPECT_EQ(r.finalScore, r.recordedScore);
}
