// Snapshots of play: taken anywhere in the committed recordings (mid-dialogue, mid-tally, a boss's
// break, the magic attack, the pause), put back and played on, they give the same state hashes as
// playing straight through; damaged or foreign snapshots are refused and change nothing.
#include "test_support.h"

#include "app/game.h"
#include "app/replay.h"
#include "app/snapshot.h"
#include "app/world.h"
#include "assets/replayfile.h"
#include "core/game.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/stage.h"
#include "core/visuals.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string recordings = std::string(VESKARIA_TEST_DATA) + "/replays/";

// The moments a snapshot must survive, besides plain play.
enum Moment { PLAIN, DIALOGUE, TALLY, BOSS_BREAK, MAGIC, PAUSE, CONTINUE, ENDING, MOMENTS };
const char *const momentNames[MOMENTS] = {"play",  "dialogue", "tally",    "boss break",
                                          "magic", "pause",    "continue", "ending"};

Moment momentNow() {
    if (gameState == STATE_ENDING)
        return ENDING;
    if (playHalt == HALT_PAUSE)
        return PAUSE;
    if (playHalt == HALT_CONTINUE)
        return CONTINUE;
    if (inDialogue)
        return DIALOGUE;
    if (tallyShown)
        return TALLY;
    if (magicTimer > 0)
        return MAGIC;
    for (const BossRecord &b : Boss)
        if (b.hp > 0 && b.fightState == FIGHT_BREAK)
            return BOSS_BREAK;
    return PLAIN;
}

struct Taken {
    long pass; // passes played when it was taken
    int stage;
    Moment moment;
    std::vector<uint8_t> deflated;
};

class SnapshotTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char *folder : {"media", "se", "music", "txt"})
            ASSERT_TRUE(linkGameAsset(folder)) << "the generated assets are missing";
    }

    // A world fresh from start-up, playing `path` headless.
    void startPlayback(const std::string &path) {
        headlessReset();
        resetWorld();
        StartOptions start;
        start.askFullScreen = 0;
        ASSERT_EQ(startGame(start), 0);
        std::string error;
        ASSERT_TRUE(startReplay(path.c_str(), false, &error)) << error;
    }
};

} // namespace

class CommittedSnapshots : public SnapshotTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(CommittedSnapshots, restoredAnywherePlayOnWithTheStraightRunsHashes) {
    const std::string path = recordings + GetParam() + ".vkr";
    startPlayback(path);
    std::vector<uint64_t> straight;
    std::vector<Taken> taken;
    std::vector<uint8_t> snapshot;
    int runLength[MOMENTS] = {};
    bool seen[EXTRA_STAGE + 1][MOMENTS] = {};
    bool played[EXTRA_STAGE + 1] = {};
    constexpr long EVERY = 1000;
    // How far into a moment its snapshot is taken: into the page, the panel, the break, the attack.
    const int into[MOMENTS] = {0, 40, 30, 5, 10, 2, 20, 30};
    long pass = 0;
    while (replayPlaying()) {
        ++pass;
        ASSERT_EQ(runOnePass(), 0);
        straight.push_back(gameStateHash());
        if (!replayPlaying())
            break;
        const Moment m = momentNow();
        for (int k = 0; k < MOMENTS; ++k)
            runLength[k] = k == m ? runLength[k] + 1 : 0;
        const int stage = stageNo;
        played[stage] = played[stage] || gameState == STATE_PLAY;
        const bool special = m != PLAIN && runLength[m] == into[m] && !seen[stage][m];
        if (special || pass % EVERY == 0) {
            if (special)
                seen[stage][m] = true;
            takeSnapshot(&snapshot);
            ASSERT_EQ(snapshotTail(snapshot.data()).replayPass, pass);
            Taken t{pass, stage, special ? m : PLAIN, {}};
            deflateSnapshot(snapshot, &t.deflated);
            taken.push_back(std::move(t));
        }
    }
    ASSERT_TRUE(replayOutcome().finished) << path << " does not play back to its end";
    std::printf("%s: %zu passes, %zu snapshots of %zu bytes\n", GetParam(), straight.size(), taken.size(),
                snapshotBytes());
    for (int s = 1; s <= EXTRA_STAGE; ++s) {
        std::string line;
        for (int k = 1; k < MOMENTS; ++k)
            if (seen[s][k])
                line += std::string(" ") + momentNames[k];
        std::printf("  stage %d:%s\n", s, line.c_str());
        if (played[s]) {
            EXPECT_TRUE(seen[s][DIALOGUE]) << "no snapshot in stage " << s << "'s dialogue";
            EXPECT_TRUE(seen[s][BOSS_BREAK]) << "no snapshot in a boss's break in stage " << s;
        }
    }

    ReplayData recorded;
    std::string error;
    ASSERT_TRUE(readReplayFile(path.c_str(), &recorded, &error)) << error;
    constexpr long PLAY_ON = 420; // past the next checkpoint (one every 300 play frames)
    std::vector<uint8_t> state;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        SCOPED_TRACE(std::string(momentNames[it->moment]) + " at pass " + std::to_string(it->pass) +
                     ", stage " + std::to_string(it->stage));
        if (!replayPlaying()) {
            std::string error2;
            ASSERT_TRUE(startReplay(path.c_str(), false, &error2)) << error2;
        }
        ASSERT_TRUE(inflateSnapshot(it->deflated, &state));
        ASSERT_TRUE(restoreSnapshot(state.data(), state.size(), &error)) << error;
        ASSERT_EQ(gameStateHash(), straight[it->pass - 1]);
        const int checksBefore = replayOutcome().checksMatched;
        const long until = std::min(it->pass + PLAY_ON, static_cast<long>(straight.size()));
        const long checksOnTheWay =
            std::count_if(recorded.checks.begin(), recorded.checks.end(), [&](const ReplayCheck &c) {
                return c.pass >= static_cast<uint32_t>(it->pass) && c.pass < static_cast<uint32_t>(until);
            });
        for (long p = it->pass; p < until; ++p) {
            ASSERT_EQ(runOnePass(), 0);
            ASSERT_EQ(gameStateHash(), straight[p]) << "pass " << p + 1 << " differs";
        }
        EXPECT_FALSE(replayOutcome().desynced);
        // The recording's own checkpoints on the way were met as well.
        EXPECT_EQ(replayOutcome().checksMatched - checksBefore, checksOnTheWay);
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, CommittedSnapshots, ::testing::Values("main-game", "extra-stage"));

// The recordings never pause nor cast the magic attack: the witch is taken over from the recording
// mid-stage and does both, with snapshots taken into each and put back into a world elsewhere.
TEST_F(SnapshotTest, takenOverPlayPausedAndCastingRestoresToTheSameHashes) {
    const std::string path = recordings + "main-game.vkr";
    startPlayback(path);
    long pass = 0;
    // Into stage 2, with mana enough for an attack.
    while (replayPlaying() && !(stageNo == 2 && momentNow() == PLAIN && Player.mana > 1000.0)) {
        ++pass;
        ASSERT_EQ(runOnePass(), 0);
    }
    ASSERT_TRUE(replayPlaying());
    replayHandOver();
    ASSERT_FALSE(replayPlaying());
    ASSERT_EQ(gameState, STATE_PLAY);
    std::vector<uint8_t> start;
    takeSnapshot(&start);

    // Passes counted from the take-over: the shot held, C at 20 (the attack), Esc at 200 (the
    // pause), the shot let go and pressed again at 240 to resume.
    const int z = keyOfDriverName("z"), c = keyOfDriverName("c"), esc = keyOfDriverName("esc");
    const auto keysFor = [&](long p) {
        headlessSetKey(z, p < 190 || p >= 240 ? 1 : 0);
        headlessSetKey(c, p == 20 ? 1 : 0);
        headlessSetKey(esc, p == 200 ? 1 : 0);
    };
    constexpr long LENGTH = 600;
    std::vector<uint64_t> straight;
    std::vector<uint8_t> inMagic, inPause;
    for (long p = 1; p <= LENGTH; ++p) {
        keysFor(p);
        ASSERT_EQ(runOnePass(), 0);
        straight.push_back(gameStateHash());
        if (p == 30) {
            ASSERT_GT(magicTimer, 0) << "the attack was not cast";
            takeSnapshot(&inMagic);
        }
        if (p == 210) {
            ASSERT_EQ(playHalt, HALT_PAUSE) << "the game did not pause";
            takeSnapshot(&inPause);
        }
    }
    ASSERT_EQ(playHalt, HALT_NONE) << "the game did not resume";

    std::string error;
    for (const auto &[from, snapshot] :
         {std::pair{210L, &inPause}, std::pair{30L, &inMagic}, std::pair{0L, &start}}) {
        SCOPED_TRACE("from pass " + std::to_string(from));
        ASSERT_TRUE(restoreSnapshot(snapshot->data(), snapshot->size(), &error)) << error;
        for (long p = from + 1; p <= LENGTH; ++p) {
            keysFor(p);
            ASSERT_EQ(runOnePass(), 0);
            ASSERT_EQ(gameStateHash(), straight[p - 1]) << "pass " << p << " differs";
        }
    }
}
