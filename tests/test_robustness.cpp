// Whole-game robustness: no heap allocation during play, a soak of random input across every
// screen, and a game that starts and plays with its asset folders missing or damaged.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/game.h"
#include "app/replay.h"
#include "app/world.h"
#include "assets/assets.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "stages/stage.h"
#include "test_support.h"

// GCC cannot see that these replacements pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every C++ allocation in this program passes through here; while `counting` is set each one is
// counted, so a test can prove a stretch of play allocates nothing.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

void *operator new(std::size_t size) {
    if (counting)
        ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    if (counting)
        ++allocations;
    return std::malloc(size ? size : 1);
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept { return operator new(size, tag); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int keyZ = 44, keyX = 45, keyLeft = 203, keyRight = 205, keyUp = 200, keyDown_ = 208;

int liveBullets() {
    int n = 0;
    for (const EnemyBulletRecord &b : EnemyBullet)
        n += b.state != 0;
    return n;
}

int liveShots() {
    int n = 0;
    for (const PlayerShotRecord &s : PlayerShot)
        n += s.active != 0;
    return n;
}

// Starts the program as the sim does and puts the player into stage 1 with the given weapon.
void startStageOne(int weapon) {
    StartOptions start;
    start.askFullScreen = 0;
    ASSERT_EQ(startGame(start), 0);
    Player.weapon = weapon;
    gameState = 1;
}

class Robustness : public WorldTest {
  protected:
    void useGeneratedAssets() {
        for (const char *folder : {"media", "se", "music", "txt"})
            linkGameAsset(folder);
    }
};

TEST_F(Robustness, PlayAllocatesNothingWhileThePoolsAreBusy) {
    useGeneratedAssets();
    simInvulnerable = 1;
    for (int weapon = 1; weapon <= 3; ++weapon) {
        headlessReset();
        resetWorld();
        simInvulnerable = 1;
        startStageOne(weapon);
        // The stage track loads at clock 10: loading may allocate, so the count starts later.
        headlessSetKey(keyZ, 1);
        for (int pass = 0; pass < 300; ++pass)
            ASSERT_EQ(runOnePass(), 0);

        int mostBullets = 0, mostShots = 0;
        allocations = 0;
        counting = true;
        for (int pass = 0; pass < 3000; ++pass) {
            // Weave left and right and use the strong shot now and then, to exercise every path.
            headlessSetKey(keyLeft, (pass / 90) % 2 == 0);
            headlessSetKey(keyRight, (pass / 90) % 2 == 1);
            headlessSetKey(keyX, (pass / 200) % 3 == 0);
            if (runOnePass() != 0)
                break;
            mostBullets = std::max(mostBullets, liveBullets());
            mostShots = std::max(mostShots, liveShots());
        }
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "weapon " << weapon;
        EXPECT_EQ(gameState, 1);
        EXPECT_GT(mostBullets, 50) << "the stretch should have had enemy fire to move";
        EXPECT_GT(mostShots, 10);
        headlessReleaseAllKeys();
    }
}

// Every stage played whole, its bosses included: no pass allocates, apart from the passes that load
// something (a track change or the change of stage), which may.
TEST_F(Robustness, EveryStageAllocatesNothingOutsideItsLoads) {
    useGeneratedAssets();
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        headlessReset();
        resetWorld();
        simInvulnerable = 1;
        StartOptions start;
        start.askFullScreen = 0;
        ASSERT_EQ(startGame(start), 0);
        setReplayFolder("replays"); // every game is recorded: the recording must not allocate either
        startAtStage(stage, 1 + stage % 3);
        long counted = 0, allocatingPasses = 0;
        int firstClock = -1;
        for (int pass = 0; pass < 60000 && stageNo == stage && gameState == STATE_PLAY; ++pass) {
            headlessSetKey(keyZ, pass % 2); // fire, and turn the conversations' pages
            headlessSetKey(keyLeft, (pass / 90) % 2 == 0);
            headlessSetKey(keyRight, (pass / 90) % 2 == 1);
            const int track = musicTrack;
            allocations = 0;
            counting = true;
            const int result = runOnePass();
            counting = false;
            ASSERT_EQ(result, 0);
            if (musicTrack != track || stageNo != stage || gameState != STATE_PLAY)
                continue; // a load: allowed to allocate
            ++counted;
            if (allocations.load() != 0) {
                ++allocatingPasses;
                if (firstClock < 0)
                    firstClock = stageClock;
            }
        }
        EXPECT_NE(stageNo, stage) << "the stage should have been played to its end";
        EXPECT_GT(counted, 3000);
        EXPECT_EQ(allocatingPasses, 0) << "first at clock " << firstClock;
        headlessReleaseAllKeys();
        replayStopRecording();
        EXPECT_TRUE(fileExists("replays/last.vkr")) << "the stage was played unrecorded";
        std::remove("replays/last.vkr");
    }
}

// Random input, held for random stretches, drives the program through the title, weapon select,
// play, pause, continue, configuration and music room. Each run is one program start; a run ends
// early when the random keys choose Exit.
TEST_F(Robustness, SoakOfRandomInputKeepsEveryScreenSane) {
    useGeneratedAssets();
    const long passesWanted =
        std::getenv("VESKARIA_SOAK_PASSES") ? std::atol(std::getenv("VESKARIA_SOAK_PASSES")) : 40000;
    const int keys[] = {keyZ,      keyX,     keyUp,        keyDown_, keyLeft, keyRight,
                        1 /*Esc*/, 46 /*C*/, 42 /*Shift*/, 29,       18};
    long passes = 0;
    long maxRssAfterWarmUp = 0, maxRssAtEnd = 0;
    int statesSeen[STATE_SETTINGS + 1] = {}; // indexed by gameState
    for (uint32_t seed = 1; passes < passesWanted; ++seed) {
        headlessReset();
        resetWorld();
        seedRandom(seed);
        StartOptions start;
        start.askFullScreen = 0;
        ASSERT_EQ(startGame(start), 0);
        srand(seed);
        for (long pass = 0; pass < 20000 && passes < passesWanted; ++pass, ++passes) {
            if (rand() % 6 == 0) {
                for (int k : keys)
                    headlessSetKey(k, rand() % 4 == 0);
                // Confirming is what moves between screens: favour it.
                headlessSetKey(keyZ, rand() % 2);
            }
            if (runOnePass() != 0)
                break;
            ASSERT_TRUE(gameState == 0 || gameState == 1 || gameState == 4 || gameState == 5 ||
                        gameState == 6 || gameState == 8 || gameState == STATE_EXTRAS ||
                        gameState == STATE_SETTINGS)
                << "pass " << passes << " state " << gameState;
            ASSERT_GE(Player.mana, 0.0);
            ASSERT_LE(Player.mana, 4000.0);
            ASSERT_GE(stageNo, 1);
            ASSERT_LE(stageNo, 6);
            statesSeen[gameState] = 1;
        }
        kitShutdown();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        if (maxRssAfterWarmUp == 0 && passes >= passesWanted / 4)
            maxRssAfterWarmUp = usage.ru_maxrss;
        maxRssAtEnd = usage.ru_maxrss;
    }
    EXPECT_TRUE(statesSeen[0] && statesSeen[1] && statesSeen[4]) << "the soak never reached play";
    // Memory stays flat: once warmed up, the rest of the soak may not grow the peak by more than 8 MB.
    // AddressSanitizer holds freed memory back in its quarantine (256 MB by default), so the peak
    // only says something about growth in a build without it; there its leak check stands in.
#if !defined(__SANITIZE_ADDRESS__)
    if (maxRssAfterWarmUp > 0) {
        EXPECT_LT(maxRssAtEnd - maxRssAfterWarmUp, 8 * 1024) << "kilobytes";
    }
#endif
    std::printf("soak: %ld passes; peak memory %ld kB after a quarter, %ld kB at the end; states seen:",
                passes, maxRssAfterWarmUp, maxRssAtEnd);
    for (int s = 0; s < 9; ++s)
        if (statesSeen[s])
            std::printf(" %d", s);
    std::printf("\n");
}

// With no asset folders, or with every file in them emptied or cut short, the game still starts,
// reaches play and plays on, drawing and sounding nothing where a file is missing.
TEST_F(Robustness, GamePlaysWithMissingOrDamagedAssets) {
    namespace fs = std::filesystem;
    for (int damaged = 0; damaged <= 1; ++damaged) {
        headlessReset();
        resetWorld();
        if (damaged) {
            // Copy the generated folders' names with every file truncated to a few bytes or emptied.
            fs::path source(VESKARIA_GAME_DIR);
            if (!fs::exists(source / "media")) {
                std::printf("assets not generated in %s: damaged files not tried\n", source.c_str());
                break;
            }
            for (const char *folder : {"media", "se", "music", "txt"}) {
                for (const auto &entry : fs::recursive_directory_iterator(source / folder)) {
                    const fs::path target = fs::relative(entry.path(), source);
                    if (entry.is_directory()) {
                        fs::create_directories(target);
                        continue;
                    }
                    fs::create_directories(target.parent_path());
                    const std::string bytes = readFile(entry.path().string());
                    writeFile(target.string(),
                              bytes.substr(0, bytes.size() % 2 ? 0 : std::min<size_t>(bytes.size() / 3, 40)));
                }
            }
        }
        simInvulnerable = 1;
        startStageOne(1 + damaged);
        headlessSetKey(keyZ, 1);
        for (int pass = 0; pass < 2000; ++pass)
            ASSERT_EQ(runOnePass(), 0);
        EXPECT_EQ(gameState, 1);
        EXPECT_GT(stageClock, 1000) << "stage 1 should have run on";
        kitShutdown();
        headlessReleaseAllKeys();
    }
}

} // namespace
