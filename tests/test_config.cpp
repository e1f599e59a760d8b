// config.txt: written byte for byte, read back by fixed offsets through the kit's reader, and safe
// against any file a player (or a crash) can leave behind.
#include "app/game.h"
#include "test_support.h"

#include "assets/assets.h"
#include "assets/config.h"
#include "field/player.h"

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace {
struct Values {
    int lives, shot, strong, magic, slow, stop;
};

Values readBack() {
    Values v{};
    readConfig(&v.lives);
    v.shot = padShot, v.strong = padStrong, v.magic = padMagic, v.slow = padSlow, v.stop = padStop;
    return v;
}

void expectValues(const Values &got, const Values &want) {
    EXPECT_EQ(got.lives, want.lives);
    EXPECT_EQ(got.shot, want.shot);
    EXPECT_EQ(got.strong, want.strong);
    EXPECT_EQ(got.magic, want.magic);
    EXPECT_EQ(got.slow, want.slow);
    EXPECT_EQ(got.stop, want.stop);
}

// The default file as the format lays it out, in Shift-JIS with CR LF.
std::string defaultFileBytes() {
    const std::string rule(40, '-');
    return rule + "\r\n" +
           "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"
           "Veskaria"
           "\x83\x52\x83\x93\x83\x74\x83\x42\x83\x4f\r\n" +
           rule + "\r\n" + "\r\n" +
           "\x8e\xa9\x8b\x40\x82\xcc\x8f\x89\x8a\xfa\x8e\x63\x8b\x40\x90\x94 (0<life<=5)\r\n" +
           "life = 2\r\n" + "\x83\x70\x83\x62\x83\x68\x90\xdd\x92\xe8\r\n" + "Z BUTTON = 4\r\n" +
           "X BUTTON = 5\r\n" + "C BUTTON = 6\r\n" + "SHIFT BUTTON = 9\r\n" + "ESC BUTTON = 13\r\n";
}

const Values defaults{2, 4, 5, 6, 9, 13};

class ConfigFile : public WorldTest {};
} // namespace

TEST_F(ConfigFile, DefaultFileIsByteExactAndReadsBack) {
    ASSERT_EQ(createDefaultConfig(), 0);
    const std::string bytes = readFile("config.txt");
    ASSERT_EQ(bytes.size(), 245u);
    EXPECT_EQ(bytes[153], '2');
    EXPECT_EQ(bytes, defaultFileBytes());
    // Read back with other values in the globals, so the reader really supplies them.
    padShot = padStrong = padMagic = padSlow = padStop = 0;
    expectValues(readBack(), defaults);
}

TEST_F(ConfigFile, WrittenValuesReadBackWhateverTheirWidth) {
    const Values cases[] = {
        {1, 0, 1, 2, 3, 4},
        {5, 10, 11, 12, 13, 27},
        {3, 27, 27, 27, 27, 27},
        {4, 9, 19, 7, 26, 0},
    };
    for (const Values &c : cases) {
        SCOPED_TRACE(testing::Message() << "lives " << c.lives << " shot " << c.shot << " stop " << c.stop);
        ASSERT_EQ(writeConfig(c.lives, c.shot, c.strong, c.magic, c.slow, c.stop), 0);
        expectValues(readBack(), c);
    }
}

TEST_F(ConfigFile, LivesOutsideOneToFiveGiveTwo) {
    for (int lives : {0, 6, 7, 12, -1}) {
        SCOPED_TRACE(lives);
        ASSERT_EQ(writeConfig(lives, 4, 5, 6, 9, 13), 0);
        // A two-character value shifts the later lines; the buttons still read back.
        expectValues(readBack(), Values{2, 4, 5, 6, 9, 13});
    }
}

TEST_F(ConfigFile, BareLineFeedsShiftEveryOffset) {
    std::string lf;
    for (char c : defaultFileBytes())
        if (c != '\r')
            lf += c;
    writeFile("config.txt", lf);
    // Byte 153 now falls inside the pad heading, so the lives read as 2; each skip lands a line
    // early and mid-word: " 5", " 6", "ON = 9", "3", then past the end of the file.
    expectValues(readBack(), Values{2, 5, 6, 0, 3, 13});
}

TEST_F(ConfigFile, ButtonsTheHoldCountersCannotIndexFallBackToDefaults) {
    // Written by hand: a minus sign, an absurdly long number, 28 and 27.
    std::string text = defaultFileBytes();
    const std::string head = text.substr(0, text.find("Z BUTTON"));
    writeFile("config.txt", head + "Z BUTTON = 28\r\nX BUTTON = 99999999999999999999\r\nC BUTTON = 27\r\n"
                                   "SHIFT BUTTON = -3\r\nESC BUTTON = 4000000000\r\n");
    // "-3" has no digits after the blank: it reads as 0, a valid bit.
    expectValues(readBack(), Values{2, 4, 5, 27, 0, 13});
}

TEST_F(ConfigFile, EveryTruncationStaysInRange) {
    const std::string full = defaultFileBytes();
    for (size_t length = 0; length <= full.size(); ++length) {
        SCOPED_TRACE(length);
        writeFile("config.txt", full.substr(0, length));
        const Values v = readBack();
        EXPECT_GE(v.lives, 1);
        EXPECT_LE(v.lives, 5);
        for (int b : {v.shot, v.strong, v.magic, v.slow, v.stop}) {
            EXPECT_GE(b, 0);
            EXPECT_LE(b, 27);
        }
        // Values cut off entirely fall back to their defaults.
        if (length < 154) {
            EXPECT_EQ(v.lives, 2);
        }
        if (length < 180) {
            EXPECT_EQ(v.shot, 4);
        }
        if (length < 238) {
            EXPECT_EQ(v.stop, 13);
        }
    }
}

TEST_F(ConfigFile, MissingOrEmptyFileGivesDefaults) {
    padShot = 0, padStrong = 0, padMagic = 0, padSlow = 0, padStop = 0;
    expectValues(readBack(), defaults);
    writeFile("config.txt", "");
    padShot = 0, padStrong = 0, padMagic = 0, padSlow = 0, padStop = 0;
    expectValues(readBack(), defaults);
}

TEST_F(ConfigFile, OverlongLinesAreNotReadPastTheBuffer) {
    std::string text = defaultFileBytes().substr(0, 153);
    text += std::string(100000, '7') + "\r\n"; // saturates, so out of range: 2
    text += std::string(5000, 'x') + "\r\n";
    writeFile("config.txt", text);
    const Values v = readBack();
    EXPECT_EQ(v.lives, 2);
    for (int b : {v.shot, v.strong, v.magic, v.slow, v.stop}) {
        EXPECT_GE(b, 0);
        EXPECT_LE(b, 27);
    }
}

TEST_F(ConfigFile, FailedRewriteKeepsTheOldFile) {
    ASSERT_EQ(writeConfig(4, 10, 11, 12, 13, 14), 0);
    const std::string before = readFile("config.txt");
    // A full disk: every write is refused.
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const struct rlimit none = {0, was.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const int result = writeConfig(1, 0, 0, 0, 0, 0);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &was), 0);
    EXPECT_NE(result, 0);
    EXPECT_EQ(readFile("config.txt"), before);
}

TEST_F(ConfigFile, StartUpCreatesTheDefaultsOnlyWhenMissing) {
    loadAssets();
    EXPECT_EQ(readFile("config.txt"), defaultFileBytes());
    EXPECT_EQ(Player.lives, 2);

    ASSERT_EQ(writeConfig(5, 20, 21, 22, 23, 24), 0);
    const std::string edited = readFile("config.txt");
    Player.lives = 0;
    loadAssets();
    EXPECT_EQ(readFile("config.txt"), edited);
    EXPECT_EQ(Player.lives, 0); // an existing file is read by the new-game reset, not here
    newGameReset();
    EXPECT_EQ(Player.lives, 5);
    EXPECT_EQ(Player.startLives, 5);
    EXPECT_EQ(padShot, 20);
    EXPECT_EQ(padStop, 24);
}
