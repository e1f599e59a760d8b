// Replays: recorded games play back checkpoint for checkpoint, a changed game is caught at the
// first checkpoint it misses, damaged files are refused, and finished games are kept on disk.
#include "test_support.h"

#include "app/game.h"
#include "app/replay.h"
#include "app/world.h"
#include "assets/config.h"
#include "assets/record.h"
#include "assets/replayfile.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/stage.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "sim.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string recordings = std::string(VESKARIA_TEST_DATA) + "/replays/";

// A game from the title: Z opens the weapon select, `turn` (if any) turns it, Z confirms, then the
// witch shoots; `more` adds rules.
std::string titleScript(const std::string &turn, const std::string &more = "") {
    return "5 z\n" + (turn.empty() ? "" : "20 " + turn + "\n") + "80 z\n90-100000 z\n" + more;
}

class ReplayTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char *folder : {"media", "se", "music", "txt"})
            ASSERT_TRUE(linkGameAsset(folder)) << "the generated assets are missing";
    }

    // Runs the driver with `script` for `passes`; its options can be adjusted by the caller first.
    void run(const std::string &script, long passes, SimOptions options = {}) {
        std::string error;
        ASSERT_TRUE(parseSimInput(script, &options, &error)) << error;
        options.frames = passes;
        ASSERT_EQ(runSim(options, nullptr), 0);
    }

    // Plays a replay in this folder as `veskaria-sim --replay` does, in a world fresh from start-up.
    int verify(const std::string &path) {
        headlessReset();
        resetWorld();
        return verifyReplay(path, nullptr);
    }

    // How this program names itself in a replay's messages.
    static std::string thisBuild() {
        return std::string(VESKARIA_VERSION) +
               (buildCommit()[0] ? std::string(" (") + buildCommit() + ")" : "");
    }

    ReplayData load(const std::string &path) {
        ReplayData data;
        std::string error;
        EXPECT_TRUE(readReplayFile(path.c_str(), &data, &error)) << error;
        return data;
    }
};

// ---------------------------------------------------------------- the committed recordings

class CommittedReplay : public ReplayTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(CommittedReplay, playsBackWithEveryCheckpointMatched) {
    const std::string path = recordings + GetParam() + ".vkr";
    EXPECT_LT(fs::file_size(path), 100u * 1024);
    ASSERT_EQ(verify(path), 0) << path << " no longer plays back the same: if the game was changed on "
                               << "purpose, run scripts/record-replays.sh and say why in the commit";
    const ReplayOutcome &r = replayOutcome();
    EXPECT_TRUE(r.finished);
    EXPECT_GT(r.checks, 20);
    EXPECT_EQ(r.checksMatched, r.checks);
    EXPECT_EQ(r.finalScore, r.recordedScore);
    EXPECT_GT(r.finalScore, 0);
}

INSTANTIATE_TEST_SUITE_P(Recordings, CommittedReplay,
                         ::testing::Values("stage1-wing", "stage1-obr", "stage1-star", "main-game",
                                           "extra-stage"));

TEST_F(ReplayTest, committedRecordingsReachWhereTheyWereRecordedTo) {
    struct Case {
        const char *name;
        int extra, stage, weapon, stageReached, cleared;
    };
    const Case cases[] = {
        {"stage1-wing", 0, 1, 1, 2, 0}, {"stage1-obr", 0, 1, 2, 2, 0},  {"stage1-star", 0, 1, 3, 2, 0},
        {"main-game", 0, 1, 3, 5, 1},   {"extra-stage", 1, 6, 3, 6, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayData d = load(recordings + c.name + ".vkr");
        EXPECT_EQ(d.header.extra, c.extra);
        EXPECT_EQ(d.header.stage, c.stage);
        EXPECT_EQ(d.header.weapon, c.weapon);
        EXPECT_EQ(d.header.lives, 2);
        EXPECT_EQ(d.end.stageReached, c.stageReached);
        EXPECT_EQ(d.end.cleared, c.cleared);
        // Recorded before files named their commit.
        EXPECT_STREQ(d.header.version, "1.0.0");
        EXPECT_EQ(d.header.minor, 0);
        EXPECT_STREQ(d.header.commit, "");
    }
}

// ---------------------------------------------------------------- recording and playing back

TEST_F(ReplayTest, aGameRecordedWithItsOwnSettingsPlaysBackUnderOthers) {
    ASSERT_EQ(writeConfig(4, 7, 8, 10, 11, 12), 0);
    SimOptions options;
    options.recordPath = "game.vkr";
    options.invulnerable = true;
    run(titleScript("left", "900-1400 mortal\n1600 esc\n1640 z\n"), 3000, options);
    const ReplayData d = load("game.vkr");
    EXPECT_STREQ(d.header.version, VESKARIA_VERSION);
    EXPECT_EQ(d.header.minor, REPLAY_MINOR);
    EXPECT_STREQ(d.header.commit, buildCommit());
    EXPECT_EQ(d.header.weapon, 2);
    EXPECT_EQ(d.header.lives, 4);
    const uint8_t buttons[5] = {7, 8, 10, 11, 12};
    EXPECT_EQ(std::vector<uint8_t>(d.header.buttons, d.header.buttons + 5),
              std::vector<uint8_t>(buttons, buttons + 5));
    EXPECT_EQ(d.end.passes, 3000u - 79); // from the confirm at pass 80
    EXPECT_EQ(d.checks.size(), 9u);      // every 300 play frames; the pause holds play a while

    // Watched where config.txt says otherwise, the recorded settings hold, and the file is not
    // touched.
    ASSERT_EQ(writeConfig(1, 4, 5, 6, 9, 13), 0);
    const std::string config = readFile("config.txt");
    ASSERT_EQ(verify("game.vkr"), 0);
    EXPECT_EQ(replayOutcome().checksMatched, 9);
    EXPECT_EQ(readFile("config.txt"), config);
}

// Free bullet records drift on from one game into the next and Ein's emitters fire from them, so
// a game's recording must carry what the games before it left behind.
TEST_F(ReplayTest, theSecondGameOfARunPlaysBackInAFreshProgram) {
    SimOptions options;
    options.invulnerable = true;
    options.replayFolder = "replays";
    // Game one reaches Ein and is left from the pause menu in her fight; game two is played to
    // well past her first phase and left the same way.
    const std::string script = "5 z\n80 z\n90-5600 z\n5700 esc\n5720 down\n5740 z\n"
                               "5800 z\n5900 z\n5910-12800 z\n12900 esc\n12920 down\n12940 z\n";
    run(script, 13000, options);
    const ReplayData d = load("replays/last.vkr");
    std::printf("the second game's replay: %ju bytes for %u passes\n",
                static_cast<uintmax_t>(fs::file_size("replays/last.vkr")), d.end.passes);
    EXPECT_GT(d.end.passes, 6000u);
    EXPECT_EQ(d.header.stage, 1);
    ASSERT_EQ(verify("replays/last.vkr"), 0);
    EXPECT_EQ(replayOutcome().checksMatched, static_cast<int>(d.checks.size()));
}

TEST_F(ReplayTest, aChangedGameIsCaughtAtTheFirstCheckpointAfterTheChange) {
    const std::string path = recordings + "stage1-wing.vkr";
    headlessReset();
    resetWorld();
    StartOptions start;
    start.askFullScreen = 0;
    ASSERT_EQ(startGame(start), 0);
    std::string error;
    ASSERT_TRUE(startReplay(path.c_str(), false, &error)) << error;
    long passes = 0;
    while (replayPlaying() && passes < 100000) {
        ++passes;
        runOnePass();
        if (playFrame == 1000)
            Enemy[5].hp += 1; // one enemy a little tougher than it was
        if (playFrame == 1000 && randomUpTo(7) < 0)
            FAIL();
    }
    // The message line, over the screen that follows, says what happened and which two builds.
    headlessRecordDraws(1);
    headlessClearDraws();
    runOnePass();
    std::vector<std::string> lines;
    for (int i = 0; i < headlessDrawCount(); ++i) {
        const DrawCall &d = headlessDraws()[i];
        if (d.op == DrawOp::Text && (std::strstr(d.text, "Replay") || std::strstr(d.text, "recorded by")))
            lines.push_back(d.text);
    }
    headlessRecordDraws(0);
    kitShutdown();
    const ReplayOutcome &r = replayOutcome();
    EXPECT_TRUE(r.desynced);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.desyncFrame, 1200);
    EXPECT_EQ(r.checksMatched, 3); // frames 300, 600, 900
    const std::string versions = "recorded by 1.0.0, playing " + thisBuild();
    EXPECT_EQ(r.versions, versions);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Replay stopped: desync at play frame 1200 (pass 1199)", versions}));
}

TEST_F(ReplayTest, watchingHoldsTheRecordAndLetsTheWatcherSpeedUpAndLeave) {
    ASSERT_EQ(writeConfig(2, 4, 5, 6, 9, 13), 0);
    StartOptions start;
    start.askFullScreen = 0;
    ASSERT_EQ(startGame(start), 0);
    const int recordBefore = hiScore;
    std::string error;
    ASSERT_TRUE(startReplay((recordings + "main-game.vkr").c_str(), true, &error)) << error;
    EXPECT_EQ(replayShowing, 1);
    EXPECT_EQ(recordSavingHeld, 1);

    // Tab: one pass in four is shown.
    headlessSetKey(KEY_TAB, 1);
    int shown = 0;
    for (int i = 0; i < 400; ++i) {
        runOnePass();
        shown += replayShowsPass() ? 1 : 0;
    }
    EXPECT_EQ(shown, 100);
    headlessSetKey(KEY_TAB, 0);
    for (int i = 0; i < 2000; ++i)
        runOnePass();
    EXPECT_GT(score, 0);
    EXPECT_TRUE(replayPlaying());

    // Esc leaves for the title; nothing of the watched game stays behind.
    headlessSetKey(KEY_ESC, 1);
    runOnePass();
    headlessSetKey(KEY_ESC, 0);
    EXPECT_FALSE(replayPlaying());
    EXPECT_TRUE(replayOutcome().left);
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_EQ(replayShowing, 0);
    EXPECT_EQ(recordSavingHeld, 0);
    EXPECT_EQ(hiScore, recordBefore);
    runOnePass();
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_EQ(score, 0);
    kitShutdown();
    EXPECT_FALSE(fs::exists("replays"));
}

// ---------------------------------------------------------------- keeping finished games

TEST_F(ReplayTest, finishedGamesAreKeptAndAHighScoreUnderItsOwnName) {
    const char lowRecord[8] = {char(0xE8), 3, 0, 0, 0, 0, 0, 0}; // 1000 points, locked
    writeFile("system.dat", std::string(lowRecord, 8));
    SimOptions options;
    options.invulnerable = true;
    options.replayFolder = "replays";
    // One game left from the pause menu at once (no points), then one that scores and is left too.
    run("5 z\n80 z\n100 esc\n120 down\n140 z\n200 z\n300 z\n310-3000 z\n3100 esc\n3120 down\n3140 z\n", 3300,
        options);
    std::vector<std::string> named;
    for (const auto &entry : fs::directory_iterator("replays"))
        if (entry.path().filename() != "last.vkr")
            named.push_back(entry.path().filename().string());
    ASSERT_EQ(named.size(), 1u);
    const ReplayData last = load("replays/last.vkr");
    EXPECT_GT(last.end.score, 1000);
    // <date>_<time>_<stage reached>_<score>.vkr
    char expectedTail[32];
    std::snprintf(expectedTail, sizeof expectedTail, "_stage1_%09d.vkr", last.end.score);
    EXPECT_NE(named[0].find(expectedTail), std::string::npos) << named[0];
    EXPECT_EQ(readFile("replays/" + named[0]), readFile("replays/last.vkr"));
    EXPECT_FALSE(fs::exists("replays/last.vkr.tmp"));
}

// ---------------------------------------------------------------- damaged files

TEST_F(ReplayTest, damagedForeignAndFutureFilesAreRefusedWithAReason) {
    const std::string good = readFile(recordings + "stage1-wing.vkr");
    ASSERT_GT(good.size(), REPLAY_HEADER_BYTES + 8);
    auto flipped = [&](size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x40);
        return s;
    };
    auto withHeaderField = [&](size_t at, uint32_t value) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>(value >> (8 * i));
        return s;
    };
    struct Case {
        const char *what;
        std::string bytes;
        const char *message;
    };
    const Case cases[] = {
        {"empty", "", "not a Veskaria replay"},
        {"foreign",
         "RIFF\x24\0\0\0WAVEfmt plus some more bytes to fill a whole header of eighty-four bytes "
         "long............",
         "not a Veskaria replay"},
        {"header cut short", good.substr(0, 40), "cut short"},
        {"body cut short", good.substr(0, good.size() - 10), "cut short"},
        {"a byte flipped in the input", flipped(good.size() - 30), "checksum"},
        {"a byte flipped in the start state", flipped(REPLAY_HEADER_BYTES + 10), "checksum"},
        {"future format",
         [&] {
             std::string s = good;
             s[8] = 2;
             return s;
         }(),
         "newer version"},
        {"state size beyond reason", withHeaderField(28, 0x7FFFFFFF), "out of range"},
        {"stream size disagreeing with the file", withHeaderField(36, 5), "header says"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("bad.vkr", c.bytes);
        ReplayData d;
        std::string error;
        EXPECT_FALSE(readReplayFile("bad.vkr", &d, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(verify("bad.vkr"), 2);
    }
    EXPECT_EQ(verify("missing.vkr"), 2);
}

// A refused file still says which game made it, wherever its header could be read.
TEST_F(ReplayTest, aRefusalNamesTheGameThatMadeTheFileAndTheOnePlayingIt) {
    std::string damaged = readFile(recordings + "stage1-wing.vkr");
    damaged[damaged.size() - 30] ^= 0x40;
    ReplayHeader foreign{};
    std::snprintf(foreign.version, sizeof foreign.version, "0.9.0");
    std::snprintf(foreign.commit, sizeof foreign.commit, "v0.9.0-3-gabc1234");
    foreign.stage = 1;
    const uint8_t state[4] = {1, 2, 3, 4};
    const uint8_t stream[] = {'I', 1, 0, 'E', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_EQ(writeReplayFile("foreign.vkr", foreign, state, sizeof state, stream, sizeof stream), 0);
    struct Case {
        const char *what;
        std::string bytes;
        const char *message; // nullptr: no header to name a game from
    };
    const Case cases[] = {
        {"damaged", damaged, "(recorded by 1.0.0, playing "},
        {"another build's records", readFile("foreign.vkr"),
         "(recorded by 0.9.0 (v0.9.0-3-gabc1234), playing "},
        {"not a replay", "not a replay at all, but long enough to be read as far as a header goes..........",
         nullptr},
    };
    StartOptions start;
    start.askFullScreen = 0;
    ASSERT_EQ(startGame(start), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("bad.vkr", c.bytes);
        std::string error;
        EXPECT_FALSE(startReplay("bad.vkr", true, &error));
        if (c.message)
            EXPECT_NE(error.find(c.message + thisBuild() + ")"), std::string::npos) << error;
        else
            EXPECT_EQ(error.find("recorded by"), std::string::npos) << error;
    }
    kitShutdown();
}

// Each minor version of the format adds to the header's end; a reader skips what it does not know,
// and a header too short for the minor it claims is refused.
TEST_F(ReplayTest, laterMinorsAreReadAndShortHeadersRefused) {
    ReplayHeader h{};
    h.stage = 1;
    std::snprintf(h.commit, sizeof h.commit, "0123456789abcdef0123456789abcdef01234567");
    const uint8_t state[4] = {1, 2, 3, 4};
    const uint8_t stream[] = {'I', 1, 0, 'E', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_EQ(writeReplayFile("made.vkr", h, state, sizeof state, stream, sizeof stream), 0);
    const std::string made = readFile("made.vkr");
    constexpr size_t written = REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES + REPLAY_TAKE_OVER_BYTES;
    ASSERT_EQ(static_cast<uint8_t>(made[10]), written); // written as minor 2
    // The same file with its header grown by `extra` bytes, claiming `minor`, its checksum made good.
    auto reheaded = [&](int minor, size_t headerBytes) {
        std::string s = made.substr(0, std::min(headerBytes, written));
        s.resize(headerBytes, '\x5a');
        s += made.substr(written, made.size() - written - 4);
        s[10] = static_cast<char>(headerBytes);
        s[11] = static_cast<char>(headerBytes >> 8);
        s[76] = static_cast<char>(minor);
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef *>(s.data()), static_cast<uInt>(s.size())));
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>(crc >> (8 * i));
        return s;
    };
    struct Case {
        const char *what;
        std::string bytes;
        const char *commit; // nullptr: refused
    };
    const Case cases[] = {
        {"as written", made, h.commit},
        {"a later minor with more header", reheaded(3, written + 16), h.commit},
        {"minor 1, which had no take-over", reheaded(1, REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES), h.commit},
        {"minor 2 without room for its take-over", reheaded(2, REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES),
         nullptr},
        {"minor 0, which had no commit", reheaded(0, 84), ""},
        {"minor 0 with a longer header", reheaded(0, 124), nullptr},
        {"minor 1 without room for its commit", reheaded(1, 100), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReplayData d;
        std::string error;
        const bool ok =
            parseReplay(reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size(), &d, &error);
        ASSERT_EQ(ok, c.commit != nullptr) << error;
        if (ok) {
            EXPECT_STREQ(d.header.commit, c.commit);
            EXPECT_EQ(d.state, std::vector<uint8_t>(state, state + 4));
            EXPECT_EQ(d.end.passes, 1u);
        } else {
            EXPECT_NE(error.find("is not one this game reads"), std::string::npos) << error;
        }
    }
}

// A well-formed file whose stream lies is refused by the parser, not played into the weeds.
TEST_F(ReplayTest, streamsThatDoNotAddUpAreRefused) {
    auto fileWith = [](const std::vector<uint8_t> &stream) {
        ReplayHeader h{};
        h.stage = 1;
        h.weapon = 1;
        const uint8_t state[4] = {1, 2, 3, 4};
        EXPECT_EQ(writeReplayFile("made.vkr", h, state, sizeof state, stream.data(), stream.size()), 0);
        const std::string bytes = readFile("made.vkr");
        ReplayData d;
        std::string error;
        const bool ok =
            parseReplay(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &d, &error);
        return ok ? std::string("ok") : error;
    };
    auto endMark = [](uint8_t passes) {
        return std::vector<uint8_t>{'E', passes, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    };
    std::vector<uint8_t> good = {'I', 3, 5};
    const std::vector<uint8_t> end3 = endMark(3);
    good.insert(good.end(), end3.begin(), end3.end());
    EXPECT_EQ(fileWith(good), "ok");

    std::vector<uint8_t> wrongCount = {'I', 2, 5};
    wrongCount.insert(wrongCount.end(), end3.begin(), end3.end());
    EXPECT_NE(fileWith(wrongCount).find("end mark"), std::string::npos);
    EXPECT_NE(fileWith({'I', 3, 5}).find("no end mark"), std::string::npos);
    std::vector<uint8_t> checkAhead = {'I', 3, 5, 'C', 9, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    checkAhead.insert(checkAhead.end(), end3.begin(), end3.end());
    EXPECT_NE(fileWith(checkAhead).find("checkpoint"), std::string::npos);
    std::vector<uint8_t> trailing = good;
    trailing.push_back('I');
    EXPECT_NE(fileWith(trailing).find("after the end"), std::string::npos);
    EXPECT_NE(fileWith({'X'}).find("unknown entry"), std::string::npos);
    EXPECT_NE(fileWith({'I', 0x80, 0x80}).find("input run"), std::string::npos);
}

TEST(ReplayEncoder, runsOfTheSameInputCostOneEntryAndWordsRoundTrip) {
    std::vector<uint8_t> buffer(256);
    ReplayEncoder e;
    e.begin(buffer.data(), buffer.size());
    const uint64_t held = packInputWord(0x7FFFF, 0x0FFFFFFF, 99, 1);
    for (int i = 0; i < 216000; ++i) // an hour of one held input
        e.pass(held);
    e.check(300, 0x1122334455667788ull);
    e.pass(0);
    e.end(-5, 42, 3, 0);
    EXPECT_FALSE(e.full);
    EXPECT_LT(e.used, 64u); // four entries of a few bytes each, not one per pass

    uint32_t keys, pad;
    int pads, invulnerable;
    unpackInputWord(held, &keys, &pad, &pads, &invulnerable);
    EXPECT_EQ(keys, 0x7FFFFu);
    EXPECT_EQ(pad, 0x0FFFFFFFu);
    EXPECT_EQ(pads, 15);
    EXPECT_EQ(invulnerable, 1);

    // A full buffer stops the encoder and says so rather than writing past it.
    ReplayEncoder small;
    small.begin(buffer.data(), 4);
    for (int i = 0; i < 10; ++i)
        small.pass(static_cast<uint64_t>(i));
    small.end(0, 0, 1, 0);
    EXPECT_TRUE(small.full);
    EXPECT_EQ(small.used, 4u);
}

} // namespace
