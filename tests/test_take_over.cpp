// Taking over a watched replay, as the window plays it (Return, the count-in, the attempt, the result
// panel): the attempt leaves system.dat, progress.dat and the high score as they were however it
// ends, is recorded and verifies; retry starts from the very state of the first start; going back
// to the replay plays it on from the moment, checkpoint for checkpoint, to its end.
#include "test_support.h"

#include "app/extras.h"
#include "app/game.h"
#include "app/replay.h"
#include "app/replay_keeping.h"
#include "app/screens.h"
#include "app/take_over.h"
#include "app/world.h"
#include "assets/assets.h"
#include "assets/record.h"
#include "assets/replayfile.h"
#include "core/bosses.h"
#include "core/game.h"
#include "core/player.h"
#include "core/practice.h"
#include "core/score.h"
#include "core/stage.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "sim.h"

#include <dirent.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string mainGame = std::string(VESKARIA_TEST_DATA) + "/replays/main-game.vkr";

std::vector<std::string> attemptsIn(const std::string &folder) {
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d))
            if (std::string(e->d_name).find("takeover") != std::string::npos)
                names.push_back(folder + "/" + e->d_name);
        closedir(d);
    }
    return names;
}

class TakeOverTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char *folder : {"media", "se", "music", "txt"})
            ASSERT_TRUE(linkGameAsset(folder)) << "the generated assets are missing";
        StartOptions start;
        start.askFullScreen = 0;
        ASSERT_EQ(startGame(start), 0);
        setReplayFolder("replays");
    }

    // One pass with exactly these physical keys down.
    static void pass(std::initializer_list<int> keys = {}) {
        headlessReleaseAllKeys();
        for (int k : keys)
            headlessSetKey(k, 1);
        ASSERT_EQ(runOnePass(), 0);
    }

    // The replay watched up to the first pass where `moment` holds, then taken over with Return
    // and counted in: the attempt's first pass has been played. Returns the replay's pass taken.
    long takeOverWhen(const std::function<bool()> &moment) {
        std::string error;
        EXPECT_TRUE(startReplay(mainGame.c_str(), true, &error)) << error;
        while (replayPlaying() && !moment())
            pass();
        EXPECT_TRUE(replayPlaying()) << "the moment never came";
        const long taken = replayPlaybackPass();
        pass({KEY_RETURN});
        EXPECT_EQ(takeOverPhase(), TAKE_OVER_COUNT_IN);
        countIn();
        return taken;
    }

    static void countIn() {
        for (int i = 0; i < 200 && takeOverPhase() == TAKE_OVER_COUNT_IN; ++i)
            pass();
        EXPECT_EQ(takeOverPhase(), TAKE_OVER_PLAYING);
        EXPECT_EQ(gameState, STATE_PLAY);
    }

    // Esc, then the pause menu's item `item` (1: to the title, 2: retry), from wherever its cursor
    // starts (the menu cursor is play's, as the replay left it).
    static void leaveByPause(int item) {
        pass({KEY_ESC});
        for (int k = 0; k < 12; ++k) // the menu's repeat delay, as play left it, runs out
            pass();
        ASSERT_EQ(playHalt, HALT_PAUSE);
        const int downs = (item - menuCursor + 3) % 3;
        for (int i = 0; i < downs; ++i) {
            pass({KEY_DOWN});
            for (int k = 0; k < 12; ++k)
                pass();
        }
        ASSERT_EQ(menuCursor, item);
        pass({KEY_Z});
        pass();
    }

    // On the result panel: item `item` chosen with Return.
    static void choose(int item) {
        ASSERT_EQ(takeOverPhase(), TAKE_OVER_RESULT);
        pass();
        for (int i = 0; i < item; ++i) {
            pass({KEY_DOWN});
            pass();
        }
        pass({KEY_RETURN});
        pass();
    }
};

} // namespace

// However an attempt ends (the last life, the stage cleared, left from the pause menu), the player's
// files and high score are untouched, and the attempt is kept as a replay that verifies headless.
TEST_F(TakeOverTest, anAttemptWritesNothingOfThePlayersAndIsRecorded) {
    const struct {
        const char *name;
        std::function<bool()> moment;
        std::function<void()> play; // until the attempt ends
        int result;
    } cases[] = {
        {"lost",
         // A boss's fight in stage 2, the witch flown up into its bullets until her lives are gone.
         [] { return stageNo == 2 && anyBossAlive() && !inDialogue; },
         [] {
             for (int i = 0; i < 40000 && takeOverPhase() == TAKE_OVER_PLAYING; ++i)
                 pass({KEY_UP});
         },
         PRACTICE_LOST},
        {"cleared", [] { return stageNo == 1 && tallyShown; },
         [] {
             for (int i = 0; i < 3000 && takeOverPhase() == TAKE_OVER_PLAYING; ++i)
                 pass(i % 2 ? std::initializer_list<int>{} : std::initializer_list<int>{KEY_Z});
         },
         PRACTICE_CLEARED},
        {"left", [] { return stageNo == 3 && !inDialogue && !tallyShown && !anyBossAlive(); },
         [] {
             for (int i = 0; i < 60; ++i)
                 pass({KEY_Z});
             leaveByPause(1);
         },
         PRACTICE_LEFT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A modest record, which any attempt beats.
        writeFile("system.dat", std::string("\xE8\x03\0\0\0\0\0\0", 8));
        headlessReset(1);
        resetWorld();
        StartOptions start;
        start.askFullScreen = 0;
        ASSERT_EQ(startGame(start), 0);
        ASSERT_EQ(hiScore, 1000);
        setReplayFolder("replays");
        const std::string system = readFile("system.dat"), progress = readFile("progress.dat");
        const int record = hiScore;
        const size_t kept = attemptsIn("replays").size();

        const long taken = takeOverWhen(c.moment);
        c.play();
        ASSERT_EQ(takeOverPhase(), TAKE_OVER_RESULT);
        EXPECT_EQ(takeOverLastResult(), c.result);
        EXPECT_GT(takeOverFramesPlayed(), 0);
        // Back to the list, where play at a menu would write what a game noted.
        choose(2);
        EXPECT_EQ(gameState, STATE_EXTRAS);
        EXPECT_EQ(extrasPage, PAGE_REPLAYS);
        for (int i = 0; i < 10; ++i)
            pass();
        EXPECT_EQ(readFile("system.dat"), system);
        EXPECT_EQ(readFile("progress.dat"), progress);
        EXPECT_EQ(hiScore, record);

        const std::vector<std::string> attempts = attemptsIn("replays");
        ASSERT_EQ(attempts.size(), kept + 1);
        const std::string &attempt = attempts.back();
        ReplayData data;
        std::string error;
        ASSERT_TRUE(readReplayFile(attempt.c_str(), &data, &error)) << error;
        EXPECT_EQ(data.header.takenOver, 1);
        EXPECT_STREQ(data.header.origin, "main-game.vkr");
        EXPECT_EQ(data.header.originPass, static_cast<uint32_t>(taken));
        // One that cleared its stage is kept for good; others make way like recent games.
        EXPECT_EQ(isRecentReplay(attempt), c.result != PRACTICE_CLEARED) << attempt;
        // The list shows it, from its replay.
        bool listed = false;
        std::string seen;
        for (const ReplayListing &r : replayListings) {
            listed = listed || (r.path.find("takeover") != std::string::npos && r.kind == 4 &&
                                r.origin == "main-game.vkr" && r.originPass == taken &&
                                r.cleared == (c.result == PRACTICE_CLEARED));
            seen += r.name + " kind " + std::to_string(r.kind) + " " + r.reason + "; ";
        }
        EXPECT_TRUE(listed) << seen;
        std::string json;
        headlessReset(1);
        resetWorld();
        EXPECT_EQ(verifyReplay(attempt, &json), 0) << json.substr(0, 300);
        EXPECT_TRUE(replayOutcome().finished);
        EXPECT_EQ(replayOutcome().checksMatched, replayOutcome().checks);
        for (const std::string &a : attempts)
            std::remove(a.c_str()); // the next case counts its own
    }
}

// Retry, from the pause menu or from the result panel, starts from the very state the first start
// had: the same input plays the same game, hash for hash, and each attempt records the same start.
TEST_F(TakeOverTest, retryStartsFromTheSameMoment) {
    takeOverWhen([] { return stageNo == 2 && !inDialogue && !anyBossAlive() && stageClock > 600; });
    const auto playAttempt = [] {
        std::vector<uint64_t> hashes;
        for (int i = 0; i < 240; ++i) {
            pass(i < 120 ? std::initializer_list<int>{KEY_Z, KEY_LEFT} : std::initializer_list<int>{KEY_X});
            hashes.push_back(gameStateHash());
        }
        return hashes;
    };
    const std::vector<uint64_t> first = playAttempt();
    leaveByPause(2); // the pause menu's Retry: straight into the count-in
    EXPECT_EQ(takeOverPhase(), TAKE_OVER_COUNT_IN);
    countIn();
    EXPECT_EQ(playAttempt(), first);
    leaveByPause(1);
    choose(0); // the panel's Retry
    countIn();
    EXPECT_EQ(playAttempt(), first);
    leaveByPause(1);

    const std::vector<std::string> attempts = attemptsIn("replays");
    ASSERT_EQ(attempts.size(), 3u);
    std::vector<ReplayData> read(3);
    std::string error;
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(readReplayFile(attempts[i].c_str(), &read[i], &error)) << error;
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(read[i].header.startHash, read[0].header.startHash);
        EXPECT_EQ(read[i].state, read[0].state);
        EXPECT_EQ(read[i].end.hash, read[0].end.hash) << "the same input ended elsewhere";
    }
}

// Back to the replay from the panel: it plays on from the pass taken over, its checkpoints from
// there all met, to its end.
TEST_F(TakeOverTest, backToTheReplayPlaysItOnFromTheMoment) {
    const long taken = takeOverWhen([] { return stageNo == 4 && anyBossAlive() && !inDialogue; });
    for (int i = 0; i < 300; ++i)
        pass({KEY_Z, KEY_RIGHT});
    leaveByPause(1);
    ASSERT_EQ(takeOverPhase(), TAKE_OVER_RESULT);
    pass();
    pass({KEY_DOWN});
    pass();
    pass({KEY_RETURN}); // chosen: the replay is put back at the start of the next pass
    ASSERT_FALSE(replayPlaying());
    pass();
    ASSERT_TRUE(replayPlaying());
    EXPECT_EQ(takeOverPhase(), TAKE_OVER_NONE);
    EXPECT_EQ(replayPlaybackPass(), taken + 1); // the pass taken over has just been played again
    while (replayPlaying())
        pass();
    const ReplayOutcome &r = replayOutcome();
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.desynced) << "desync at play frame " << r.desyncFrame;
    EXPECT_EQ(r.checksMatched, r.checks);
    EXPECT_EQ(r.finalScore, r.recordedScore);
}

// The driver's take-over is an attempt as the window's is: left from the pause menu, it notes no
// progress.
TEST_F(TakeOverTest, theDriversAttemptNotesNoProgress) {
    writeFile("input.txt", "1-100 z\n120 esc\n140 down\n160 z\n");
    std::vector<std::string> args = {"veskaria-sim", "--replay",    mainGame,  "--seek",
                                     "20000",        "--take-over", "--input", "input.txt",
                                     "--frames",     "400",         "--state", "end.json"};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    headlessReset(1);
    resetWorld();
    ASSERT_EQ(simMain(static_cast<int>(argv.size()), argv.data()), 0);
    const std::string end = readFile("end.json");
    EXPECT_NE(end.find("\"result\": \"left\""), std::string::npos) << end;
    EXPECT_FALSE(fileExists("progress.dat"));
}

// Esc in the count-in stops it before anything is played, even pressed with the shot held ready:
// the result panel, with nothing recorded, whose Retry counts in again.
TEST_F(TakeOverTest, escInTheCountInStopsAtTheResultPanel) {
    std::string error;
    ASSERT_TRUE(startReplay(mainGame.c_str(), true, &error)) << error;
    for (int i = 0; i < 600; ++i)
        pass();
    pass({KEY_RETURN});
    ASSERT_EQ(takeOverPhase(), TAKE_OVER_COUNT_IN);
    pass();
    pass({KEY_Z, KEY_ESC});
    EXPECT_EQ(takeOverPhase(), TAKE_OVER_RESULT);
    EXPECT_EQ(gameState, STATE_TAKE_OVER);
    EXPECT_EQ(takeOverLastResult(), PRACTICE_LEFT);
    EXPECT_EQ(takeOverFramesPlayed(), 0);
    EXPECT_TRUE(attemptsIn("replays").empty());
    headlessReleaseAllKeys();
    choose(0);
    EXPECT_EQ(takeOverPhase(), TAKE_OVER_COUNT_IN);
    countIn();
}

// A replay watched from the command line leads where one chosen from the list does: its take-overs
// are kept in the player's replay folder, and the list shows them.
TEST_F(TakeOverTest, aReplayFromTheCommandLineKeepsItsTakeOvers) {
    headlessReset(1);
    resetWorld();
    StartOptions start;
    start.askFullScreen = 0;
    start.replayPath = mainGame.c_str();
    start.replayFolder = "replays";
    start.maxPasses = 600;
    ASSERT_EQ(gameMain(start), 0);
    ASSERT_TRUE(replayPlaying());
    pass({KEY_RETURN});
    countIn();
    leaveByPause(1);
    choose(2);
    EXPECT_EQ(extrasPage, PAGE_REPLAYS);
    ASSERT_EQ(attemptsIn("replays").size(), 1u);
    ASSERT_EQ(replayListings.size(), 1u);
    EXPECT_EQ(replayListings[0].kind, 4);
}

// Left after a take-over and back, a replay watched from the list returns to the list read afresh:
// the attempt made meanwhile is on it, and the cursor is on the replay that was watched.
TEST_F(TakeOverTest, theListAfterWatchingShowsTheAttemptsMadeMeanwhile) {
    std::error_code failed;
    std::filesystem::create_directories(replayFolderPath(), failed);
    std::filesystem::copy_file(mainGame, replayFolderPath() + "/main-game.vkr", failed);
    ASSERT_FALSE(failed) << failed.message();
    enterExtrasScreen();
    openReplaysOn("");
    ASSERT_EQ(replayListings.size(), 1u);
    pass({KEY_Z});
    pass();
    ASSERT_TRUE(replayPlaying());
    for (int i = 0; i < 600; ++i)
        pass();
    pass({KEY_RETURN});
    countIn();
    leaveByPause(1);
    choose(1); // back to the replay
    pass();
    ASSERT_TRUE(replayPlaying());
    pass({KEY_ESC});
    pass();
    ASSERT_EQ(gameState, STATE_EXTRAS);
    ASSERT_EQ(extrasPage, PAGE_REPLAYS);
    ASSERT_EQ(replayListings.size(), 2u);
    const int listing = theatreRows.at(static_cast<size_t>(extrasList.cursor)).listing;
    ASSERT_GE(listing, 0);
    EXPECT_EQ(replayListings[static_cast<size_t>(listing)].name, "main-game.vkr");
}
