// Snapshots of play: taken anywhere in the committed recordings (mid-dialogue, mid-tally, a boss's
// break, the magic attack, the pause), put back and played on, they give the same state hashes as
// playing straight through; damaged or foreign snapshots are refused and change nothing.
#include "test_support.h"

#include "app/game.h"
#include "app/keyframes.h"
#include "app/replay.h"
#include "app/snapshot.h"
#include "app/world.h"
#include "assets/assets.h"
#include "assets/replayfile.h"
#include "core/game.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/stage.h"
#include "core/visuals.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "sim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string fileOf(long pass) { return "pass-" + std::to_string(pass) + ".vks"; }

// Runs the driver in this folder; its standard output.
std::string runDriver(const std::string &arguments) {
    const std::string command = std::string(VESKARIA_SIM_PROGRAM) + " " + arguments + " 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

long long stateHashIn(const std::string &json) {
    const size_t at = json.find("\"stateHash\": ");
    return at == std::string::npos ? -1 : std::atoll(json.c_str() + at + 13);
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
    std::string error;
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
            ASSERT_TRUE(writeSnapshotFile(fileOf(pass).c_str(), snapshot,
                                          (std::string(GetParam()) + ".vkr").c_str(), &error))
                << error;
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
        if (std::string(GetParam()) == "stage1-star" && s == 1) {
            EXPECT_TRUE(seen[s][PAUSE]) << "no snapshot in the pause";
            EXPECT_TRUE(seen[s][MAGIC]) << "no snapshot in the magic attack";
        }
        if (played[s] && std::string(GetParam()) != "stage1-star") {
            EXPECT_TRUE(seen[s][DIALOGUE]) << "no snapshot in stage " << s << "'s dialogue";
            EXPECT_TRUE(seen[s][BOSS_BREAK]) << "no snapshot in a boss's break in stage " << s;
        }
    }

    ReplayData recorded;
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

    // The same from the files, each read back by a fresh driver that plays on from it.
    for (const Taken &t : taken) {
        const long until = std::min(t.pass + PLAY_ON, static_cast<long>(straight.size()) - 1);
        const std::string json = runDriver("--replay " + path + " --from-snapshot " + fileOf(t.pass) +
                                           " --seek " + std::to_string(until));
        EXPECT_EQ(stateHashIn(json), static_cast<long long>(straight[until - 1] >> 12))
            << "from the file of pass " << t.pass << ": " << json.substr(0, 200);
    }
}

// Stage 1 with the star pauses and casts the magic attack.
INSTANTIATE_TEST_SUITE_P(Recordings, CommittedSnapshots,
                         ::testing::Values("main-game", "extra-stage", "stage1-star"));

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

// A snapshot from a file is checked before anything of it is used: damaged, cut short, foreign or
// out-of-range ones are refused with a message and leave the game as it was.
TEST_F(SnapshotTest, badSnapshotsAreRefusedAndChangeNothing) {
    startPlayback(recordings + "stage1-star.vkr");
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(runOnePass(), 0);
    std::vector<uint8_t> good;
    takeSnapshot(&good);
    std::string error;
    ASSERT_TRUE(writeSnapshotFile("good.vks", good, "stage1-star.vkr", &error)) << error;
    const std::string bytes = readFile("good.vks");

    // Values that index or select, set out of range in an otherwise sound snapshot.
    const auto withInt = [&](const void *global, size_t offset, int value) {
        std::vector<uint8_t> s = good;
        // Where the global lies in the bytes: where a snapshot with it changed (every byte of it)
        // first differs.
        std::vector<uint8_t> changed;
        int *live =
            reinterpret_cast<int *>(const_cast<uint8_t *>(static_cast<const uint8_t *>(global)) + offset);
        const int kept = *live;
        *live = kept ^ 0x5A5A5A5A;
        takeSnapshot(&changed);
        *live = kept;
        const size_t at = std::mismatch(s.begin(), s.end(), changed.begin()).first - s.begin();
        if (at + sizeof value <= s.size())
            std::memcpy(&s[at], &value, sizeof value);
        return s;
    };
    struct Case {
        const char *name;
        std::string file;
        const char *message;
    };
    std::vector<Case> cases = {
        {"empty", "", "size"},
        {"not a snapshot", std::string(200, 'x'), "not a snapshot"},
        {"cut short", bytes.substr(0, bytes.size() / 2), "damaged"},
        {"one byte changed", bytes, "damaged"},
    };
    cases[3].file[bytes.size() / 2] ^= 0x10;
    const struct {
        const char *name;
        const void *global;
        size_t offset;
        int value;
        const char *message;
    } values[] = {
        {"stage", &stageNo, 0, 9, "the stage"},
        {"boss phase", &bossPhase, 0, BOSS_PHASES, "the boss phase"},
        {"bullet pool end", &enemyBulletEnd, 0, ENEMY_BULLET_COUNT + 1, "the bullet pool"},
        {"weapon", &Player, offsetof(PlayerRecord, weapon), 0, "the weapon"},
        {"screen", &gameState, 0, 7, "the screen"},
        {"bullet state", &EnemyBullet[17], offsetof(EnemyBulletRecord, state), 9, "a bullet's state"},
    };
    for (const auto &v : values) {
        const std::vector<uint8_t> s = withInt(v.global, v.offset, v.value);
        ASSERT_NE(s, good) << v.name;
        ASSERT_TRUE(writeSnapshotFile("bad.vks", s, "stage1-star.vkr", &error)) << error;
        cases.push_back({v.name, readFile("bad.vks"), v.message});
    }
    const uint64_t before = gameStateHash();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("case.vks", c.file);
        SnapshotFile file;
        error.clear();
        EXPECT_FALSE(readSnapshotFile("case.vks", &file, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(gameStateHash(), before);
    }
    // In memory as well: a snapshot of the wrong size is refused, and nothing is put in place.
    good.pop_back();
    EXPECT_FALSE(restoreSnapshot(good.data(), good.size(), &error));
    EXPECT_EQ(gameStateHash(), before);
}

// An attempt taken over from a replay is recorded from the snapshot it started from, says where it
// started, and verifies headless like any other recording.
TEST_F(SnapshotTest, aTakenOverAttemptIsRecordedAndVerifies) {
    writeFile("input.txt", "1-900 z\n100-140 left\n300 c\n");
    const std::string path = recordings + "main-game.vkr";
    std::vector<std::string> args = {"veskaria-sim", "--replay",    path,        "--seek",   "12000",
                                     "--take-over",  "--input",     "input.txt", "--frames", "900",
                                     "--record",     "attempt.vkr", "--state",   "end.json"};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    ASSERT_EQ(simMain(static_cast<int>(argv.size()), argv.data()), 0);
    const std::string end = readFile("end.json");
    EXPECT_NE(end.find("\"takeOver\": {\"file\": \"main-game.vkr\", \"pass\": 12000"), std::string::npos)
        << end;

    ReplayData attempt;
    std::string error;
    ASSERT_TRUE(readReplayFile("attempt.vkr", &attempt, &error)) << error;
    EXPECT_EQ(attempt.header.minor, REPLAY_MINOR);
    EXPECT_EQ(attempt.header.takenOver, 1);
    EXPECT_EQ(attempt.header.originPass, 12000u);
    EXPECT_STREQ(attempt.header.origin, "main-game.vkr");
    EXPECT_EQ(attempt.state.size(), snapshotBytes());

    headlessReset();
    resetWorld();
    std::string json;
    ASSERT_EQ(verifyReplay("attempt.vkr", &json), 0);
    EXPECT_TRUE(replayOutcome().finished);
    EXPECT_GT(replayOutcome().checks, 1);
    EXPECT_EQ(replayOutcome().checksMatched, replayOutcome().checks);
    EXPECT_EQ(stateHashIn(json), stateHashIn(end));
}

// The music comes back with the snapshot: its track, sounding, at the place it had reached, even
// when the game has since moved on to another track.
TEST_F(SnapshotTest, theMusicIsPutBackOnItsTrackAtItsPlace) {
    startPlayback(recordings + "main-game.vkr");
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(runOnePass(), 0);
    std::vector<uint8_t> snapshot;
    takeSnapshot(&snapshot);
    const SnapshotTail tail = snapshotTail(snapshot.data());
    ASSERT_NE(tail.musicTrack, 0);
    ASSERT_EQ(tail.musicPlaying, 1);
    ASSERT_GT(tail.musicMs, 0);
    EXPECT_EQ(tail.musicMs, soundPositionMs(musicSlot));
    for (int i = 0; i < 30000 && replayPlaying() && musicTrack == tail.musicTrack; ++i)
        ASSERT_EQ(runOnePass(), 0);
    ASSERT_NE(musicTrack, tail.musicTrack) << "the game never changed track";
    std::string error;
    ASSERT_TRUE(restoreSnapshot(snapshot.data(), snapshot.size(), &error)) << error;
    EXPECT_EQ(musicTrack, tail.musicTrack);
    EXPECT_EQ(isSoundPlaying(musicSlot), 1);
    EXPECT_EQ(soundPositionMs(musicSlot), tail.musicMs);
    EXPECT_EQ(headlessSound(musicSlot).playType, PLAY_LOOP);
}

// Seeking by keyframes lands on the very state of the pass sought, back or forth, and the keyframes
// stay within their bound by thinning out the far ones.
TEST_F(SnapshotTest, seekingByKeyframesReachesTheStateOfThePassSought) {
    startPlayback(recordings + "main-game.vkr");
    KeyframeStore store;
    store.recent = 1800;
    store.note();
    std::vector<uint64_t> straight;
    constexpr long PASSES = 9000;
    for (long p = 1; p <= PASSES; ++p) {
        ASSERT_EQ(runOnePass(), 0);
        straight.push_back(gameStateHash());
        store.note();
    }
    size_t kept = 0; // close ones over the last stretch, sparse ones before it
    for (long p = 0; p <= PASSES; p += store.every)
        kept += p > PASSES - store.recent || p % store.sparse == 0;
    EXPECT_EQ(store.frames.size(), kept);
    for (const Keyframe &k : store.frames)
        EXPECT_TRUE(k.pass > PASSES - store.recent || k.pass % store.sparse == 0) << k.pass;

    for (long target : {8000L, 7700L, 123L, 4321L, 4021L, 8999L, 1L, 6000L}) {
        SCOPED_TRACE("to pass " + std::to_string(target));
        ASSERT_TRUE(seekPlayback(store, target, runOnePass));
        EXPECT_EQ(replayPlaybackPass(), target);
        EXPECT_EQ(gameStateHash(), straight[target - 1]);
    }
    EXPECT_FALSE(replayOutcome().desynced);

    // A tight bound: the far keyframes thin out to keep it, the close ones stay.
    store.recent = 360;
    ASSERT_TRUE(seekPlayback(store, PASSES + 180, runOnePass));
    store.limit = store.bytes / 2;
    ASSERT_TRUE(seekPlayback(store, PASSES + 360, runOnePass));
    EXPECT_LE(store.bytes, store.limit);
    EXPECT_GT(store.sparse, 900);
    ASSERT_TRUE(seekPlayback(store, 4000, runOnePass));
    EXPECT_EQ(gameStateHash(), straight[4000 - 1]);
}
