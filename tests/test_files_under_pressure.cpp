// The player's files when the disk will not take them: a full disk, a read-only filesystem, a game
// folder that has gone, and a folder that belongs to someone else. Each time the game says so on
// stderr, plays on, and every file it had already saved keeps its bytes.
//
// The game folder is a small tmpfs mounted in a mount namespace of this test's own, so the full and
// read-only disks are real ones; that needs root (or CAP_SYS_ADMIN), and the test is skipped
// without it.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "app/game.h"
#include "app/replay.h"
#include "app/world.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/game.h"
#include "core/stage.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "pressure.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char *name;
    Pressure pressure;
    bool savedFilesRemain; // a folder that has gone takes its files with it: nothing left to keep
};

const Case cases[] = {
    {"full disk", Pressure::FullDisk, true},
    {"read-only filesystem", Pressure::ReadOnly, true},
    {"game folder gone", Pressure::FolderGone, false},
    {"folder owned by someone else", Pressure::SomeoneElses, true},
};

// The files the game keeps, as the game writes them.
const char *const savedFiles[] = {"config.txt", "system.dat", "replays/last.vkr"};

bool mountsAllowed = false;

// Plays a few seconds of stage 1 and lets the recording go to replays/.
void playAndKeepTheGame(int weapon) {
    startAtStage(1, weapon);
    headlessSetKey(KEY_Z, 1);
    for (int pass = 0; pass < 120; ++pass)
        ASSERT_EQ(runOnePass(), 0);
    headlessReleaseAllKeys();
    replayStopRecording();
}

class FilesUnderPressure : public WorldTest, public ::testing::WithParamInterface<Case> {
  public:
    // A mount namespace of our own before any thread exists (the game's loader starts one): the
    // mounts below are seen by nothing else on the machine and go when the test ends.
    static void SetUpTestSuite() {
        mountsAllowed =
            unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!mountsAllowed)
            std::printf("no mount namespace here (%s): the files under pressure are not tried\n",
                        std::strerror(errno));
    }

  protected:
    void SetUp() override {
        WorldTest::SetUp();
        if (!mountsAllowed)
            GTEST_SKIP() << "needs root or CAP_SYS_ADMIN for a small tmpfs";
        if (GetParam().pressure == Pressure::SomeoneElses && geteuid() != 0)
            GTEST_SKIP() << "needs root to act as someone else";
        disk = dir + "/disk";
        ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
        ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m,mode=0755"), 0) << std::strerror(errno);
        mounted = true;
        game = disk + "/game";
        ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
        ASSERT_EQ(chdir(game.c_str()), 0);
        for (const char *folder : {"media", "se", "music", "txt"})
            linkGameAsset(folder);
    }
    void TearDown() override {
        if (seteuid(0) != 0 && geteuid() != 0)
            std::printf("could not take root back\n");
        if (chdir(dir.c_str()) != 0)
            std::printf("could not leave the game folder\n");
        if (mounted)
            umount2(disk.c_str(), MNT_DETACH);
        WorldTest::TearDown();
    }

    std::string disk, game;
    bool mounted = false;
};

TEST_P(FilesUnderPressure, GameSaysSoPlaysOnAndKeepsWhatItSaved) {
    const Case &c = GetParam();
    StartOptions start;
    start.askFullScreen = 0;
    ASSERT_EQ(startGame(start), 0);
    setReplayFolder("replays");

    // What the player has already saved: a record, a configuration and a finished game.
    hiScore = 123450;
    saveRecord();
    ASSERT_EQ(writeConfig(3, 4, 5, 6, 9, 13), 0);
    playAndKeepTheGame(1);
    std::string before[std::size(savedFiles)];
    for (size_t i = 0; i < std::size(savedFiles); ++i) {
        ASSERT_TRUE(fileExists(savedFiles[i])) << savedFiles[i];
        before[i] = readFile(savedFiles[i]);
    }

    applyPressure(c.pressure, disk, game);
    ASSERT_FALSE(HasFatalFailure());

    // Everything the game writes, each in its own way: a new high score, the configuration screen's
    // save, and the next game's replay (its own name too, for the new high score).
    testing::internal::CaptureStderr();
    hiScore = 999990;
    saveRecord();
    const int configResult = writeConfig(5, 1, 2, 3, 4, 5);
    playAndKeepTheGame(2);
    // Play goes on after all of it.
    const int clockBefore = stageClock;
    int passResult = 0;
    for (int pass = 0; pass < 300 && passResult == 0; ++pass)
        passResult = runOnePass();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(passResult, 0);
    EXPECT_EQ(gameState, STATE_PLAY);
    EXPECT_GT(stageClock, clockBefore + 200) << "stage 1 should have played on";

    EXPECT_NE(configResult, 0) << c.name;
    for (const char *said : {"cannot write system.dat", "cannot write config.txt", "replays"})
        EXPECT_NE(messages.find(said), std::string::npos) << c.name << ": nothing said about " << said << "\n"
                                                          << messages;

    liftPressure(c.pressure, disk);
    ASSERT_FALSE(HasFatalFailure());
    if (c.savedFilesRemain) {
        for (size_t i = 0; i < std::size(savedFiles); ++i)
            EXPECT_EQ(readFile(savedFiles[i]), before[i]) << c.name << ": " << savedFiles[i] << " changed";
        // Nothing half-written is left beside them either.
        for (const char *folder : {".", "replays"})
            for (const auto &entry : fs::directory_iterator(folder))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    kitShutdown();
}

INSTANTIATE_TEST_SUITE_P(EachPressure, FilesUnderPressure, ::testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
