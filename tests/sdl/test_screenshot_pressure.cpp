// Screenshots when the disk will not take them: a full disk, a read-only filesystem, a game folder
// that has gone and a folder that belongs to someone else. F12 then says why on stderr, the window
// goes on presenting frames, and the screenshots already kept are left as they were with nothing
// half-written beside them.
//
// The folder is a small tmpfs in a mount namespace of the test's own, made before the kit starts
// any thread; without root (or CAP_SYS_ADMIN) the test is skipped.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/pressure.h"
#include "platform/kit.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char *name;
    Pressure pressure;
    const char *said; // what the message must name
};

const Case cases[] = {
    {"full disk", Pressure::FullDisk, "cannot write screenshots/veskaria-"},
    {"read-only filesystem", Pressure::ReadOnly, "cannot write screenshots/veskaria-"},
    {"game folder gone", Pressure::FolderGone, "cannot create screenshots/"},
    {"folder owned by someone else", Pressure::SomeoneElses, "cannot write screenshots/veskaria-"},
};

std::string folder, disk;
bool mounted = false;

void pressF12() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F12;
    SDL_PushEvent(&e);
    pumpMessages();
    presentFrame();
}

std::string bytesOf(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ScreenshotPressure : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = testing::TempDir() + "veskaria-shot-pressure-" + std::to_string(getpid());
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        disk = folder + "/disk";
        ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
        mounted = unshare(CLONE_NEWNS) == 0 &&
                  mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                  mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m,mode=0755") == 0;
        if (!mounted)
            std::printf("no tmpfs of our own here (%s): screenshots under pressure not tried\n",
                        std::strerror(errno));
        ASSERT_EQ(chdir(folder.c_str()), 0);
        setWindowed(1);
        setWindowTitle("screenshot test");
        setRunInBackground(1);
        ASSERT_EQ(kitInit(), 0);
    }
    static void TearDownTestSuite() {
        kitShutdown();
        if (chdir("/") != 0)
            std::printf("cannot leave %s\n", folder.c_str());
        if (mounted)
            umount2(disk.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void SetUp() override {
        if (!mounted)
            GTEST_SKIP() << "needs root or CAP_SYS_ADMIN for a small tmpfs";
    }
};

TEST_F(ScreenshotPressure, F12SaysWhyAndKeepsTheShotsAlreadyTaken) {
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string game = disk + "/game" + std::to_string(++n);
        ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
        ASSERT_EQ(chdir(game.c_str()), 0);
        drawRect(0, 0, 640, 480, makeColor(10, 200, 30), 1);
        pressF12();
        ASSERT_EQ(std::distance(fs::directory_iterator("screenshots"), fs::directory_iterator{}), 1);
        const fs::path first = fs::directory_iterator("screenshots")->path();
        const std::string firstBytes = bytesOf(first);

        applyPressure(c.pressure, disk, game);
        ASSERT_FALSE(HasFatalFailure());
        testing::internal::CaptureStderr();
        pressF12();
        for (int frame = 0; frame < 30; ++frame) {
            EXPECT_EQ(pumpMessages(), 0);
            presentFrame();
        }
        const std::string messages = testing::internal::GetCapturedStderr();
        liftPressure(c.pressure, disk);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NE(messages.find(c.said), std::string::npos) << messages;
        if (c.pressure != Pressure::FolderGone) {
            EXPECT_EQ(std::distance(fs::directory_iterator("screenshots"), fs::directory_iterator{}), 1)
                << "a second, half-written screenshot was left";
            EXPECT_EQ(bytesOf(first), firstBytes);
        }
        ASSERT_EQ(chdir(disk.c_str()), 0);
    }
}

} // namespace
