// system.dat: eight little-endian bytes, created at start-up, never lost to a failed save.
#include "test_support.h"

#include "assets/assets.h"
#include "assets/record.h"

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
std::string recordBytes(int32_t hi, int32_t flag) {
    std::string s(8, '\0');
    for (int i = 0; i < 4; ++i) {
        s[i] = static_cast<char>((static_cast<uint32_t>(hi) >> (8 * i)) & 0xFF);
        s[4 + i] = static_cast<char>((static_cast<uint32_t>(flag) >> (8 * i)) & 0xFF);
    }
    return s;
}

class RecordFile : public WorldTest {};
} // namespace

TEST_F(RecordFile, MissingRecordIsCreatedAtStartUpAndReadBack) {
    loadAssets();
    EXPECT_EQ(hexBytes(readFile("system.dat")), "80 96 98 00 00 00 00 00");
    EXPECT_EQ(hiScore, 10000000);
    EXPECT_EQ(extraUnlocked, 0);
    EXPECT_EQ(gameCleared, 0);
}

TEST_F(RecordFile, UnlockFlagAtStartUp) {
    struct Case {
        int32_t flag;
        int unlocked;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flag);
        hiScore = 0, gameCleared = 0, storedUnlock = 0, extraUnlocked = 0;
        writeFile("system.dat", recordBytes(4321, c.flag));
        loadAssets();
        EXPECT_EQ(hiScore, 4321);
        EXPECT_EQ(extraUnlocked, c.unlocked);
        EXPECT_EQ(gameCleared, c.unlocked);
        EXPECT_EQ(storedUnlock, c.unlocked);
        // Unchanged until something saves; a save then writes the flag as 0 or 1 only.
        EXPECT_EQ(readFile("system.dat"), recordBytes(4321, c.flag));
        saveRecord();
        EXPECT_EQ(readFile("system.dat"), recordBytes(4321, c.unlocked));
    }
}

TEST_F(RecordFile, SaveWritesScoreAndFlag) {
    struct Case {
        int hi, cleared, stored;
        int32_t fileHi, fileFlag;
    } cases[] = {
        {0, 0, 0, 10000000, 0},      {-5, 0, 0, 10000000, 0},
        {5000000, 0, 0, 5000000, 0}, {0x01020304, 1, 0, 0x01020304, 1},
        {123, 0, 1, 123, 1},         {2147483647, 1, 1, 2147483647, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hi);
        hiScore = c.hi, gameCleared = c.cleared, storedUnlock = c.stored;
        saveRecord();
        EXPECT_EQ(hexBytes(readFile("system.dat")), hexBytes(recordBytes(c.fileHi, c.fileFlag)));
    }
    for (const auto &entry : std::filesystem::directory_iterator("."))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(RecordFile, ShortFileLeavesUnreadValuesUnchanged) {
    struct Case {
        size_t length;
        int hi, stored;
    } cases[] = {{0, 77, 1}, {3, 77, 1}, {4, -9, 1}, {7, -9, 1}, {8, -9, 0}};
    const std::string full = recordBytes(-9, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        hiScore = 77, storedUnlock = 1;
        writeFile("system.dat", full.substr(0, c.length));
        loadRecord();
        EXPECT_EQ(hiScore, c.hi);
        EXPECT_EQ(storedUnlock, c.stored);
    }
}

// A full disk (every write refused) at the long ending, which saves and reads back at once: the old
// file stays whole, the new high score stays in memory, and the next save writes it.
TEST_F(RecordFile, FailedSaveKeepsTheOldFileAndTheNewRecordInMemory) {
    const std::string old = recordBytes(7654321, 1);
    writeFile("system.dat", old);
    hiScore = 9999999, gameCleared = 1, storedUnlock = 1;
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const struct rlimit none = {0, was.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    saveRecord(); // its message cannot be caught here: the captured stderr is a file, refused too
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &was), 0);
    EXPECT_EQ(readFile("system.dat"), old);
    loadRecord();
    EXPECT_EQ(hiScore, 9999999) << "the failed save's score was read back over";
    saveRecord();
    EXPECT_EQ(readFile("system.dat"), recordBytes(9999999, 1));
    // Saved at last, the file is read again as always.
    writeFile("system.dat", recordBytes(4444, 1));
    loadRecord();
    EXPECT_EQ(hiScore, 4444);
}

// A save cut off at any moment (the process killed mid-write, as a crash or a closed terminal
// would) leaves either the record that was there or the one being written, never a torn or
// empty file.
TEST_F(RecordFile, SaveKilledAtARandomMomentLeavesTheOldOrTheNewRecord) {
    const std::string first = recordBytes(1111111, 0), second = recordBytes(2222222, 1);
    writeFile("system.dat", first);
    std::mt19937 chance(20061215u);
    int cutMidway = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two records in turn until it is killed.
            for (int n = 0;; ++n) {
                hiScore = n % 2 ? 1111111 : 2222222;
                gameCleared = n % 2 ? 0 : 1;
                storedUnlock = 0;
                saveRecord();
            }
        }
        usleep(std::uniform_int_distribution<int>(0, 3000)(chance));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = readFile("system.dat");
        ASSERT_TRUE(now == first || now == second) << "trial " << trial << ": " << hexBytes(now);
        // The temporary file a cut save leaves behind: counted, then cleared for the next trial.
        bool leftOver = false;
        for (const auto &entry : std::filesystem::directory_iterator("."))
            if (entry.path().extension() == ".tmp") {
                leftOver = true;
                std::filesystem::remove(entry.path());
            }
        cutMidway += leftOver;
    }
    // The kills did land inside saves, not only between them.
    EXPECT_GT(cutMidway, 0);
}
