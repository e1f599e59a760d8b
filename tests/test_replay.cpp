// Replays: recorded games play back checkpoint for checkpoint, a changed game is caught at the
// first checkpoint it misses, damaged files are refused, and finished games are kept on disk.
#include "test_support.h"

#include "app/build_info.h"
#include "app/extras.h"
#include "app/game.h"
#include "app/replay.h"
#include "app/replay_file.h"
#include "app/replay_keeping.h"
#include "app/world.h"
#include "assets/config.h"
#include "assets/record.h"
#include "assets/replayfile.h"
#include "core/bullet_kinds.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/practice.h"
#include "core/score.h"
#include "core/stage.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "sim.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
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
    std::vector<std::string> named, recent;
    for (const auto &entry : fs::directory_iterator("replays")) {
        const std::string name = entry.path().filename().string();
        if (name != "last.vkr")
            (isRecentReplay(name) ? recent : named).push_back(name);
    }
    ASSERT_EQ(named.size(), 1u);
    ASSERT_EQ(recent.size(), 1u) << "the game without points is among the recent ones";
    EXPECT_NE(recent[0].find("_stage1_000000000.recent.vkr"), std::string::npos) << recent[0];
    const ReplayData last = load("replays/last.vkr");
    EXPECT_GT(last.end.score, 1000);
    // <date>_<time>_<stage reached>_<score>.vkr
    char expectedTail[32];
    std::snprintf(expectedTail, sizeof expectedTail, "_stage1_%09d.vkr", last.end.score);
    EXPECT_NE(named[0].find(expectedTail), std::string::npos) << named[0];
    EXPECT_EQ(readFile("replays/" + named[0]), readFile("replays/last.vkr"));
    EXPECT_FALSE(fs::exists("replays/last.vkr.tmp"));
}

// Every game stays at least among the 20 latest, however it ended; one that met a boss stays for
// good; the player moves a recording between the two.
TEST_F(ReplayTest, everyGameIsKeptAtLeastAmongTheRecentOnes) {
    SimOptions options;
    options.invulnerable = true;
    options.replayFolder = "replays";
    // A game left from the pause menu after 12 seconds, before any boss.
    run("5 z\n80 z\n800 esc\n820 down\n840 z\n", 900, options);
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator("replays"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "last.vkr");
    EXPECT_TRUE(isRecentReplay(names[0])) << names[0];
    listReplays("replays");
    ASSERT_EQ(theatreRows.size(), 1u) << "last.vkr and the same game by name are one row";
    EXPECT_FALSE(replayListings[0].kept);

    // Kept for good, and given back.
    const std::string kept = toggleReplayKept("replays/" + names[0]);
    ASSERT_FALSE(kept.empty());
    EXPECT_FALSE(isRecentReplay(kept));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(toggleReplayKept(kept), "replays/" + names[0]);

    // A game that meets Ein and is left from the pause menu in her fight: kept for good.
    fs::remove_all("replays");
    run("5 z\n80 z\n90-5600 z\n5700 esc\n5720 down\n5740 z\n", 5800, options);
    names.clear();
    for (const auto &e : fs::directory_iterator("replays"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_FALSE(isRecentReplay(names[0])) << names[0];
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
        {"a stream longer than the recorder writes", withHeaderField(36, REPLAY_MAX_STREAM + 1),
         "out of range"},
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

// ---------------------------------------------------------------- crafted start states

// Where a carried global sits in a recording's start state.
size_t startOffsetOf(const std::string &name) {
    size_t at = 0;
#define OFFSET_OF(var, ...)                                                                                  \
    if (name == #var)                                                                                        \
        return at;                                                                                           \
    at += sizeof(var);
    VESKARIA_CARRIED_STATE(OFFSET_OF, OFFSET_OF)
#undef OFFSET_OF
    ADD_FAILURE() << name << " is not carried";
    return 0;
}

// A committed recording with its start state (or header) changed as anyone could, the sizes and the
// checksum made right again.
using Change = std::function<void(std::vector<uint8_t> &state, std::string &header)>;
std::string crafted(const Change &change) {
    const std::string good = readFile(recordings + "stage1-wing.vkr");
    const uint32_t headerBytes = static_cast<uint8_t>(good[10]) | static_cast<uint8_t>(good[11]) << 8;
    uint32_t sizes[3];
    std::memcpy(sizes, good.data() + 28, sizeof sizes); // inflated, stored, stream (little-endian)
    std::vector<uint8_t> state(sizes[0]);
    uLongf inflated = sizes[0];
    EXPECT_EQ(uncompress(state.data(), &inflated, reinterpret_cast<const Bytef *>(good.data() + headerBytes),
                         sizes[1]),
              Z_OK);
    std::string header = good.substr(0, headerBytes);
    change(state, header);
    uLongf stored = compressBound(static_cast<uLong>(state.size()));
    std::string deflated(stored, '\0');
    compress(reinterpret_cast<Bytef *>(deflated.data()), &stored, state.data(),
             static_cast<uLong>(state.size()));
    deflated.resize(stored);
    const uint32_t storedBytes = static_cast<uint32_t>(stored);
    std::memcpy(header.data() + 32, &storedBytes, 4);
    std::string file = header + deflated + good.substr(headerBytes + sizes[1], sizes[2]);
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef *>(file.data()), static_cast<uInt>(file.size())));
    return file + std::string(reinterpret_cast<const char *>(&crc), 4);
}

template <class T> Change setting(const char *global, size_t within, T value) {
    return [=](std::vector<uint8_t> &state, std::string &) {
        std::memcpy(state.data() + startOffsetOf(global) + within, &value, sizeof value);
    };
}
Change headerByte(size_t at, uint8_t value) {
    return [=](std::vector<uint8_t> &, std::string &header) { header[at] = static_cast<char>(value); };
}

// Everything in a start state that indexes, counts or selects is held to its range before any of it is
// used: a file out of range is unplayable, with the value named, and the game is left as it was.
TEST_F(ReplayTest, aStartStateOutOfRangeIsUnplayableAndTheGameUntouched) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *what;
        std::string bytes;
        const char *message;
    };
    const Case cases[] = {
        {"the pool's end far past it (a committed fixture)",
         readFile(std::string(VESKARIA_TEST_DATA) + "/crafted/bullet-end-beyond-the-pool.vkr"),
         "enemyBulletEnd is 2147483647"},
        {"the free-record search far below the pool (a committed fixture)",
         readFile(std::string(VESKARIA_TEST_DATA) + "/crafted/bullet-search-far-below-the-pool.vkr"),
         "enemyBulletSearchFrom is -100000000"},
        {"a bullet of no kind",
         crafted(
             setting("EnemyBullet", 7 * sizeof(EnemyBulletRecord) + offsetof(EnemyBulletRecord, kind), 99)),
         "EnemyBullet[7].kind is 99"},
        {"a bullet colour past the strip",
         crafted(setting("EnemyBullet", offsetof(EnemyBulletRecord, colour), 10)), "EnemyBullet[0].colour"},
        {"an enemy type with no picture",
         crafted(setting("Enemy", 2 * sizeof(EnemyRecord) + offsetof(EnemyRecord, type), -1)),
         "Enemy[2].type"},
        {"a boss at no place", crafted(setting("Boss", sizeof(BossRecord) + offsetof(BossRecord, x), nan)),
         "Boss[1].x is nan"},
        {"a witch with a fourth weapon", crafted(setting("Player", offsetof(PlayerRecord, weapon), 4)),
         "Player.weapon"},
        {"a boss phase past the phase tables", crafted(setting("bossPhase", 0, BOSS_PHASES)), "bossPhase"},
        {"no stage", crafted(setting("stageNo", 0, 0)), "stageNo is 0"},
        {"a screen the game does not have", crafted(setting("gameState", 0, 99)), "gameState is 99"},
        {"a menu, where no recording starts (its replays page deletes files)",
         crafted(setting("gameState", 0, static_cast<int>(STATE_EXTRAS))), "gameState is 20"},
        {"a menu cursor off the menu", crafted(setting("menuCursor", 0, 5)), "menuCursor is 5"},
        {"an explosion frame past its pictures", crafted(setting("enemyBlast", 4 * sizeof(int), 40)),
         "enemyBlast[4] is 40"},
        {"a pad button no pad has", crafted(setting("padShot", 0, 200)), "padShot"},
        {"a boss practice of a phase the game does not have",
         crafted([](std::vector<uint8_t> &, std::string &header) {
             header[78] = 2;
             header[79] = static_cast<char>(PRACTICE_PHASES);
         }),
         "practises boss phase"},
        {"a header stage past the extra stage", crafted(headerByte(41, 7)), "stage 7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("crafted.vkr", c.bytes);
        EXPECT_EQ(verify("crafted.vkr"), 2); // the driver's exit code

        headlessReset();
        resetWorld();
        StartOptions start;
        start.askFullScreen = 0;
        ASSERT_EQ(startGame(start), 0);
        const uint64_t before = gameStateHash();
        const int end = enemyBulletEnd, search = enemyBulletSearchFrom;
        std::string error;
        EXPECT_FALSE(startReplay("crafted.vkr", false, &error));
        EXPECT_NE(error.find("unplayable"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(replayPlaying());
        EXPECT_EQ(gameStateHash(), before);
        EXPECT_EQ(enemyBulletEnd, end);
        EXPECT_EQ(enemyBulletSearchFrom, search);
        kitShutdown();
    }
}

// Picture handles and hit radii are the catalogue's: whatever a recording holds there, the game keeps
// what it loaded (the state hash does not cover them, so such a file plays).
TEST_F(ReplayTest, theCatalogueValuesOfARecordingAreNeverTaken) {
    const size_t radius = KIND_BALL * sizeof(EnemyBulletRecord) + offsetof(EnemyBulletRecord, kindRadius);
    const size_t picture = 2 * sizeof(ItemRecord) + offsetof(ItemRecord, kindImage);
    writeFile("crafted.vkr", crafted([&](std::vector<uint8_t> &state, std::string &header) {
                  setting("EnemyBullet", radius, 500)(state, header);
                  setting("Item", picture, 12345)(state, header);
              }));
    headlessReset();
    resetWorld();
    StartOptions start;
    start.askFullScreen = 0;
    ASSERT_EQ(startGame(start), 0);
    const int ownRadius = EnemyBullet[KIND_BALL].kindRadius, ownPicture = Item[2].kindImage;
    ASSERT_NE(ownRadius, 500);
    std::string error;
    EXPECT_TRUE(startReplay("crafted.vkr", false, &error)) << error;
    EXPECT_EQ(EnemyBullet[KIND_BALL].kindRadius, ownRadius);
    EXPECT_EQ(Item[2].kindImage, ownPicture);
    replayStopRecording();
    kitShutdown();
}

// The list of replays reads what it shows (header, start state, end mark) and nothing in the folder
// can stop it: a FIFO is not waited on, a file claiming a 64 MB stream is refused on its header, a
// crafted start state and an unknown practice are listed with their reasons.
TEST_F(ReplayTest, theListShowsEveryFileWithItsReasonAndWaitsOnNone) {
    fs::create_directories("replays");
    const std::string good = readFile(recordings + "stage1-wing.vkr");
    writeFile("replays/good.vkr", good);
    writeFile("replays/crafted.vkr",
              readFile(std::string(VESKARIA_TEST_DATA) + "/crafted/bullet-end-beyond-the-pool.vkr"));
    writeFile("replays/practice.vkr", crafted([](std::vector<uint8_t> &, std::string &header) {
                  header[78] = 2;
                  header[79] = static_cast<char>(PRACTICE_PHASES);
              }));
    ASSERT_EQ(mkfifo("replays/fifo.vkr", 0644), 0);
    // A header saying 64 MB of stream, and a (sparse) file as long as it says.
    std::string huge = good.substr(0, REPLAY_HEADER_BYTES + REPLAY_COMMIT_BYTES);
    const uint32_t stream = 64u << 20, stored = 0;
    std::memcpy(huge.data() + 32, &stored, 4);
    std::memcpy(huge.data() + 36, &stream, 4);
    writeFile("replays/huge.vkr", huge);
    fs::resize_file("replays/huge.vkr", huge.size() + stream + 4);

    listReplays("replays");
    std::map<std::string, ReplayListing> byName;
    for (const ReplayListing &r : replayListings)
        byName[r.name] = r;
    ASSERT_EQ(byName.size(), 5u);
    const ReplayData whole = load(recordings + "stage1-wing.vkr");
    EXPECT_TRUE(byName["good.vkr"].playable) << byName["good.vkr"].reason;
    EXPECT_EQ(byName["good.vkr"].score, whole.end.score); // the end mark, read back from the file's end
    EXPECT_EQ(byName["good.vkr"].passes, static_cast<long>(whole.end.passes));
    EXPECT_EQ(byName["good.vkr"].stageReached, whole.end.stageReached);
    const struct {
        const char *name, *reason;
    } refused[] = {{"crafted.vkr", "enemyBulletEnd"},
                   {"practice.vkr", "practises"},
                   {"fifo.vkr", "not a regular file"},
                   {"huge.vkr", "out of range"}};
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(byName[r.name].playable);
        EXPECT_NE(byName[r.name].reason.find(r.reason), std::string::npos) << byName[r.name].reason;
    }
    // The boss practice is unplayable from the driver as on the list, not played as a game.
    EXPECT_EQ(verify("replays/practice.vkr"), 2);
}

TEST_F(ReplayTest, keptGamesNeverShareANameAndAFolderThatIsAFileIsSaidToBeOne) {
    fs::create_directories("kept");
    ReplayHeader h{};
    std::set<std::string> paths;
    for (int i = 0; i < 50; ++i) { // many in one thousandth of a second
        const std::string path = keptReplayPath("kept", h, 1, 1000);
        EXPECT_FALSE(fs::exists(path)) << path;
        writeFile(path, "kept");
        paths.insert(path);
    }
    EXPECT_EQ(paths.size(), 50u);

    writeFile("replays", "a file where the folder would be");
    SimOptions options;
    options.invulnerable = true;
    options.replayFolder = "replays";
    testing::internal::CaptureStderr();
    run(titleScript(""), 400, options);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot make replays for replays: Not a directory"), std::string::npos) << said;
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

    // Four billion passes of one held input are a few bytes, and longer than any game is: refused
    // before a single pass is played, in one run or in many.
    auto varint = [](uint64_t v, std::vector<uint8_t> &out) {
        for (; v >= 0x80; v >>= 7)
            out.push_back(static_cast<uint8_t>(v | 0x80));
        out.push_back(static_cast<uint8_t>(v));
    };
    auto longGame = [&](uint64_t run, int runs) {
        std::vector<uint8_t> stream;
        for (int i = 0; i < runs; ++i) {
            stream.push_back('I');
            varint(run, stream);
            stream.push_back(static_cast<uint8_t>(i % 2 ? 8 : 0)); // paused, let go, paused ...
        }
        stream.push_back('E');
        varint(run * static_cast<uint64_t>(runs), stream);
        stream.insert(stream.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0});
        return stream;
    };
    EXPECT_NE(fileWith(longGame(4000000000ull, 1)).find("longer than any game"), std::string::npos);
    EXPECT_NE(fileWith(longGame(REPLAY_MAX_PASSES / 2 + 1, 2)).find("longer than any game"),
              std::string::npos);
    EXPECT_EQ(fileWith(longGame(REPLAY_MAX_PASSES / 2, 2)), "ok");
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

    // Nor does it keep a game longer than a reader takes.
    ReplayEncoder paused;
    paused.begin(buffer.data(), buffer.size());
    for (uint32_t i = 0; i < REPLAY_MAX_PASSES; ++i)
        paused.pass(held);
    EXPECT_FALSE(paused.full);
    paused.pass(held);
    EXPECT_TRUE(paused.full);
}

} // namespace
