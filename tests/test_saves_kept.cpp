// No record is ever lost: each of the player's files, met in each way it can go wrong, against what
// the player is told and what is on disk afterwards. Every run is a game process of its own (a
// fork), started as the program starts, saving the way the game saves that file:
//   system.dat    the long ending's last frame with a new high score (a later save: the game over's)
//   progress.dat  a stage reached, saved as a practice's end saves it
//   config.txt    the configuration screen's save
//   settings.txt  the settings screen's save
// The tests run as root, whom file modes do not stop, so a file this user may not read is a
// root-owned 0600 file with the game run as the ordinary user 65534 (setuid in the forked child).
// A full disk is a file-size limit of 0 while the game saves (every write then fails); another copy
// of the game is another holder of the folder's lock.
#include "test_support.h"

#include "app/game.h"
#include "app/world.h"
#include "assets/config.h"
#include "assets/progress.h"
#include "assets/record.h"
#include "assets/savefile.h"
#include "assets/settings.h"
#include "core/game.h"
#include "core/stage.h"
#include "platform/headless/headless.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr int newHighScore = 3439000;

std::string recordBytes(int32_t hi, int32_t flag) {
    std::string s(8, '\0');
    for (int i = 0; i < 4; ++i) {
        s[i] = static_cast<char>((static_cast<uint32_t>(hi) >> (8 * i)) & 0xFF);
        s[4 + i] = static_cast<char>((static_cast<uint32_t>(flag) >> (8 * i)) & 0xFF);
    }
    return s;
}

std::string progressWith(uint8_t stages, uint16_t version = PROGRESS_FORMAT) {
    ProgressData d{};
    d.stagesReached = stages;
    d.bestScore[1] = 777000;
    d.phase[3] = {1, 12, 5};
    uint8_t bytes[PROGRESS_MAX_FILE_BYTES];
    const size_t size = encodeProgress(d, bytes);
    bytes[8] = static_cast<uint8_t>(version);
    bytes[9] = static_cast<uint8_t>(version >> 8);
    return std::string(reinterpret_cast<char *>(bytes), size);
}

bool progressHolds(const std::string &bytes, int stage) {
    ProgressData d{};
    return parseProgress(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &d, nullptr) &&
           (d.stagesReached & (1u << stage)) != 0;
}

// config.txt as the game writes it, made in a folder of its own.
std::string configText(int lives, int shot) {
    const fs::path here = fs::current_path();
    const fs::path scratch = here / "config-scratch";
    fs::create_directory(scratch);
    fs::current_path(scratch);
    const std::string text = writeConfig(lives, shot, 5, 6, 9, 13) == 0 ? readFile("config.txt") : "";
    fs::current_path(here);
    fs::remove_all(scratch);
    return text;
}

// One kind of file: what a player's valuable one holds, two different damages, a later game's
// version, the game's way of saving it and how to tell that a save reached the disk.
struct Kind {
    const char *file;
    std::function<std::string()> good, damaged1, damaged2, newer;
    bool versioned; // a newer version is left alone; an unversioned file cannot tell, and reads as damaged
    std::function<void()> save, laterSave;
    std::function<bool(const std::string &)> holdsTheSave;
    std::function<bool()> memoryHolds; // the save is in memory, written or not
};

const Kind kinds[] = {
    {"system.dat", [] { return recordBytes(12345678, 1); },
     [] { return std::string("\x01\x02\x03\x04\x05", 5); }, [] { return recordBytes(500, 7); },
     [] { return recordBytes(12345678, 1) + std::string("\x09\0\0\0", 4); }, false,
     [] {
         // The last frame of the long ending, after a game that beat the high score.
         hiScore = newHighScore;
         gameState = STATE_ENDING;
         endingContinues = 3;
         stageClock = 2599;
         endingFrame();
     },
     [] { saveRecord(); }, [](const std::string &b) { return b == recordBytes(newHighScore, 1); },
     [] { return hiScore == newHighScore && extraUnlocked == 1; }},
    {"progress.dat", [] { return progressWith(0x06); }, [] { return progressWith(0x06).substr(0, 40); },
     [] {
         std::string b = progressWith(0x0E);
         b[20] ^= 0x55; // its checksum no longer matches
         return b;
     },
     [] { return progressWith(0x06, 99) + "a later game's phases"; }, true,
     [] {
         noteStageReached(4);
         saveProgress();
     },
     [] { saveProgress(); }, [](const std::string &b) { return progressHolds(b, 4); },
     [] { return (progress.stagesReached & (1u << 4)) != 0; }},
    {"config.txt", [] { return configText(5, 20); },
     [] {
         std::string t = configText(5, 20);
         return t.replace(t.find("life = 5"), 8, "life = 9");
     },
     [] { return configText(5, 20).substr(0, 170); }, [] { return configText(5, 20) + "VSYNC = 1\r\n"; },
     false, [] { writeConfig(4, 10, 5, 6, 9, 13); }, [] { writeConfig(4, 10, 5, 6, 9, 13); },
     [](const std::string &b) { return b == configText(4, 10); },
     [] {
         int lives = 0; // what the next game starts with
         readConfig(&lives);
         return lives == 4 && padShot == 10;
     }},
    {"settings.txt",
     [] {
         return std::string(
             "# Veskaria settings 1: name = value, one a line\nmusic_volume = 70\nkey.up = W\n");
     },
     [] { return std::string("music_volume = loud\n# my own note\n"); },
     [] { return std::string("key.up = Nowhere\n") + std::string(3000, 'x') + "\n"; },
     [] {
         return std::string(
             "# Veskaria settings 2: name = value, one a line\nmusic_volume = 70\nscale = 2\n");
     },
     true,
     [] {
         Settings s = playerSettings;
         s.musicVolume = 30;
         playerSettings = s;
         saveSettings(s);
     },
     [] { saveSettings(playerSettings); },
     [](const std::string &b) { return b.find("music_volume = 30\n") != std::string::npos; },
     [] { return playerSettings.musicVolume == 30; }},
};

enum class Trouble { Unreadable, Folder, Fifo, Symlink, DamagedTwice, Newer, FullDisk, TwoCopies };
struct Row {
    const char *name;
    Trouble trouble;
};
const Row rows[] = {
    {"unreadable", Trouble::Unreadable},
    {"a folder", Trouble::Folder},
    {"a FIFO", Trouble::Fifo},
    {"a symlink", Trouble::Symlink},
    {"damaged twice", Trouble::DamagedTwice},
    {"newer format", Trouble::Newer},
    {"full disk at the save", Trouble::FullDisk},
    {"two copies at once", Trouble::TwoCopies},
};

// What one run of the game showed: stderr, the title's foot line, the warning box, and what the
// run saw of itself (key=value lines).
struct GameRun {
    int status = -1;
    std::string said, notice, warning;
    std::map<std::string, std::string> seen;
};

struct Param {
    int kind;
    int row;
};

class SavesKept : public WorldTest, public ::testing::WithParamInterface<Param> {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        game = dir + "/game";
        ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        ASSERT_EQ(chdir(game.c_str()), 0);
        for (const char *folder : {"media", "se", "music", "txt"})
            linkGameAsset(folder);
    }
    void TearDown() override {
        if (lockHolder >= 0)
            close(lockHolder);
        WorldTest::TearDown();
    }

    // Starts the game as the program does, saves, and ends; everything in a child process.
    GameRun play(const Kind &k, bool asNobody, bool failWrites) {
        // Pipes, not files: the child's full disk would refuse its own messages too.
        int said[2], seen[2];
        if (pipe(said) != 0 || pipe(seen) != 0)
            return {};
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(said[0]);
            close(seen[0]);
            alarm(60); // a start-up that hangs on a pipe ends here, and the test sees the signal
            dup2(said[1], 2);
            FILE *out = fdopen(seen[1], "w");
            if (!out || (asNobody && (setgid(nobody) != 0 || setuid(nobody) != 0)))
                _exit(4);
            try {
                headlessReset();
                resetWorld();
                StartOptions start;
                start.askFullScreen = 0;
                const int savingOff = claimSaveFolder(start);
                if (startGame(start) != 0)
                    _exit(5);
                if (savingOff)
                    warnSavingOff();
                // One line each: the foot line's two lines joined, the box's text as it is.
                std::string notice = saveNoticeEnglish(), warning = headlessLastWarning();
                for (std::string *text : {&notice, &warning})
                    for (char &c : *text)
                        c = c == '\n' ? ' ' : c;
                std::fprintf(out, "notice=%s\nwarning=%s\n", notice.c_str(), warning.c_str());
                struct rlimit was;
                getrlimit(RLIMIT_FSIZE, &was);
                const std::string before = failWrites ? readFile(k.file) : "";
                if (failWrites) {
                    std::signal(SIGXFSZ, SIG_IGN);
                    struct rlimit none = {0, was.rlim_max};
                    setrlimit(RLIMIT_FSIZE, &none);
                }
                k.save();
                std::fprintf(out, "memory=%d\n", k.memoryHolds() ? 1 : 0);
                if (failWrites) {
                    std::fprintf(out, "keptAfterFailedSave=%d\n", readFile(k.file) == before ? 1 : 0);
                    std::fprintf(out, "noticeAfterFailedSave=%s\n",
                                 saveNoticeEnglish().c_str() + saveNoticeEnglish().find('\n') + 1);
                    setrlimit(RLIMIT_FSIZE, &was);
                    k.laterSave();
                    std::fprintf(out, "noticeAtTheEnd=%s\n", saveNoticeEnglish().c_str());
                }
            } catch (...) {
                _exit(6);
            }
            std::fclose(out);
            _exit(0);
        }
        close(said[1]);
        close(seen[1]);
        auto drain = [](int fd) {
            std::string text;
            char block[4096];
            for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
                text.append(block, static_cast<size_t>(n));
            close(fd);
            return text;
        };
        GameRun run;
        run.said = drain(said[0]);
        const std::string lines = drain(seen[0]);
        int status = 0;
        waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
        size_t from = 0;
        for (size_t nl; (nl = lines.find('\n', from)) != std::string::npos; from = nl + 1) {
            const std::string line = lines.substr(from, nl - from);
            const size_t eq = line.find('=');
            if (eq != std::string::npos)
                run.seen[line.substr(0, eq)] = line.substr(eq + 1);
        }
        run.notice = run.seen["notice"];
        run.warning = run.seen["warning"];
        return run;
    }

    std::string game;
    int lockHolder = -1;
};

std::string said(const GameRun &r) { return "stderr:\n" + r.said + "foot line: " + r.notice + "\n"; }

TEST_P(SavesKept, PlayerIsToldAndNothingIsLost) {
    const Kind &k = kinds[GetParam().kind];
    const Row &row = rows[GetParam().row];
    const std::string file = k.file;
    SCOPED_TRACE(file + ", " + row.name);

    switch (row.trouble) {
    case Trouble::Unreadable: {
        const std::string good = k.good();
        writeFile(file, good);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0); // root's, and no one else's
        ASSERT_EQ(chown(game.c_str(), nobody, nobody), 0);
        const GameRun r = play(k, true, false);
        ASSERT_EQ(r.status, 0) << said(r);
        EXPECT_NE(r.said.find(file + ": Permission denied"), std::string::npos) << said(r);
        EXPECT_NE(r.notice.find(file + ": Permission denied"), std::string::npos) << said(r);
        EXPECT_EQ(r.seen.at("memory"), "1") << "the save is kept in memory";
        EXPECT_EQ(readFile(file), good);
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        break;
    }
    case Trouble::Folder: {
        ASSERT_EQ(mkdir(file.c_str(), 0755), 0);
        writeFile(file + "/inside", "the player's own");
        const GameRun r = play(k, false, false);
        ASSERT_EQ(r.status, 0) << said(r);
        EXPECT_NE(r.said.find(file + ": it is a folder, not a file"), std::string::npos) << said(r);
        EXPECT_NE(r.notice.find(file), std::string::npos) << said(r);
        EXPECT_EQ(r.seen.at("memory"), "1");
        EXPECT_TRUE(fs::is_directory(file));
        EXPECT_EQ(readFile(file + "/inside"), "the player's own");
        break;
    }
    case Trouble::Fifo: {
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        const GameRun r = play(k, false, false);
        ASSERT_EQ(r.status, 0) << "a pipe must not hang the start-up\n" << said(r);
        EXPECT_NE(r.said.find(file + ": it is a named pipe, not a file"), std::string::npos) << said(r);
        EXPECT_NE(r.notice.find(file), std::string::npos) << said(r);
        EXPECT_EQ(r.seen.at("memory"), "1");
        EXPECT_TRUE(fs::is_fifo(file));
        break;
    }
    case Trouble::Symlink: {
        ASSERT_EQ(mkdir((dir + "/elsewhere").c_str(), 0755), 0);
        const std::string target = dir + "/elsewhere/" + file;
        writeFile(target, k.good());
        fs::create_symlink("../elsewhere/" + file, file);
        const GameRun r = play(k, false, false);
        ASSERT_EQ(r.status, 0) << said(r);
        EXPECT_EQ(r.notice, "") << said(r);
        EXPECT_TRUE(fs::is_symlink(file)) << "the link is never replaced by a file";
        EXPECT_EQ(fs::read_symlink(file), "../elsewhere/" + file);
        EXPECT_TRUE(k.holdsTheSave(readFile(target))) << "written through to the link's file\n" << said(r);
        break;
    }
    case Trouble::DamagedTwice: {
        const std::string first = k.damaged1(), second = k.damaged2();
        writeFile(file, first);
        const GameRun r1 = play(k, false, false);
        ASSERT_EQ(r1.status, 0) << said(r1);
        writeFile(file, second);
        const GameRun r2 = play(k, false, false);
        ASSERT_EQ(r2.status, 0) << said(r2);
        for (const GameRun *r : {&r1, &r2}) {
            EXPECT_NE(r->said.find(file), std::string::npos) << said(*r);
            EXPECT_EQ(r->notice, "") << "a damaged file is kept and replaced, so saving goes on";
        }
        EXPECT_NE(r1.said.find("kept as " + file + ".bad"), std::string::npos) << said(r1);
        EXPECT_NE(r2.said.find("kept as " + file + ".bad.1"), std::string::npos) << said(r2);
        EXPECT_EQ(readFile(file + ".bad"), first) << "the first set-aside is never replaced";
        EXPECT_EQ(readFile(file + ".bad.1"), second);
        EXPECT_TRUE(k.holdsTheSave(readFile(file)));
        break;
    }
    case Trouble::Newer: {
        const std::string newer = k.newer();
        writeFile(file, newer);
        const GameRun r = play(k, false, false);
        ASSERT_EQ(r.status, 0) << said(r);
        EXPECT_EQ(r.seen.at("memory"), "1");
        if (k.versioned) {
            EXPECT_NE(r.said.find(file + ": written by a newer version of the game"), std::string::npos)
                << said(r);
            EXPECT_NE(r.notice.find("newer version"), std::string::npos) << said(r);
            EXPECT_EQ(readFile(file), newer) << "a later game's file is left for that game";
            EXPECT_FALSE(fileExists(file + ".bad"));
        } else {
            // No version to tell by: a layout this game does not write reads as damage, and is kept.
            EXPECT_NE(r.said.find(file + " is damaged"), std::string::npos) << said(r);
            EXPECT_EQ(readFile(file + ".bad"), newer);
            EXPECT_TRUE(k.holdsTheSave(readFile(file)));
        }
        break;
    }
    case Trouble::FullDisk: {
        const std::string good = k.good();
        writeFile(file, good);
        const GameRun r = play(k, false, true);
        ASSERT_EQ(r.status, 0) << said(r);
        EXPECT_NE(r.said.find("cannot write " + file + " (File too large); the old one is kept"),
                  std::string::npos)
            << said(r);
        EXPECT_EQ(r.seen.at("keptAfterFailedSave"), "1");
        EXPECT_EQ(r.seen.at("noticeAfterFailedSave"), file + ": the last save could not be written");
        EXPECT_EQ(r.seen.at("noticeAtTheEnd"), "") << "the next save worked";
        EXPECT_EQ(r.seen.at("memory"), "1") << "a failed save forgets nothing";
        EXPECT_TRUE(k.holdsTheSave(readFile(file))) << "the next save writes what the failed one could not";
        break;
    }
    case Trouble::TwoCopies: {
        const std::string good = k.good();
        writeFile(file, good);
        // The first game holds the folder.
        lockHolder = open("veskaria.lock", O_RDWR | O_CREAT, 0644);
        ASSERT_GE(lockHolder, 0);
        ASSERT_EQ(flock(lockHolder, LOCK_EX | LOCK_NB), 0);
        const GameRun r = play(k, false, false);
        ASSERT_EQ(r.status, 0) << said(r);
        EXPECT_NE(r.said.find("another copy of the game is running in this folder"), std::string::npos)
            << said(r);
        EXPECT_NE(r.notice.find("another copy of the game"), std::string::npos) << said(r);
        EXPECT_NE(r.warning.find("Veskaria"), std::string::npos) << "the box: " << r.warning;
        EXPECT_EQ(r.seen.at("memory"), "1");
        EXPECT_EQ(readFile(file), good);
        // Once the first game has gone, the next one saves again.
        close(lockHolder);
        lockHolder = -1;
        const GameRun next = play(k, false, false);
        EXPECT_EQ(next.notice, "") << said(next);
        EXPECT_TRUE(k.holdsTheSave(readFile(file)));
        break;
    }
    }
    // Nothing half-written is left beside the files.
    for (const auto &entry : fs::directory_iterator("."))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// A save killed mid-write leaves its temporary file; the next game to hold the folder clears those,
// and only those.
TEST_F(WorldTest, TheFoldersGameClearsWhatKilledSavesLeftAndNothingElse) {
    fs::create_directory("replays");
    const char *left[] = {"system.dat.Ab12Cd.tmp", "progress.dat.x1Y2z3.tmp", "replays/last.vkr.QwErTy.tmp"};
    const char *kept[] = {"notes.Ab12Cd.tmp", "system.dat.tmp", "replays/mine.tmp"};
    for (const char *f : left)
        writeFile(f, "half");
    for (const char *f : kept)
        writeFile(f, "mine");
    const int holder = open("veskaria.lock", O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(lockSaveFolder(), 1);
    for (const char *f : left)
        EXPECT_TRUE(fileExists(f)) << f << ": another game holds the folder; its saves may be under way";
    close(holder);
    EXPECT_EQ(lockSaveFolder(), 0);
    for (const char *f : left)
        EXPECT_FALSE(fileExists(f)) << f;
    for (const char *f : kept)
        EXPECT_EQ(readFile(f), "mine") << f;
}

std::vector<Param> everyCase() {
    std::vector<Param> all;
    for (int k = 0; k < static_cast<int>(std::size(kinds)); ++k)
        for (int r = 0; r < static_cast<int>(std::size(rows)); ++r)
            all.push_back({k, r});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EachFileAndTrouble, SavesKept, ::testing::ValuesIn(everyCase()),
                         [](const testing::TestParamInfo<Param> &info) {
                             std::string name =
                                 std::string(kinds[info.param.kind].file) + "_" + rows[info.param.row].name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
