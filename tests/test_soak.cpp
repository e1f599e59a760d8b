// A soak of random input at every stage: each run starts a fresh game at one stage (1 to 5 and the
// extra stage) and lets random keys play it on through lives lost, pauses, the continue offer, the
// ending, the title and its menus. Under the sanitized build this is where a stray index or an
// uninitialised value in a late stage's patterns shows itself; the plain build checks the game's own
// invariants on every pass.
//
// VESKARIA_SOAK_STAGE_PASSES sets the passes in all (the test command runs a short one) and
// VESKARIA_SOAK_SEED the first run's seed, so a long soak can be shared between processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/game.h"
#include "app/world.h"
#include "core/game.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "stages/stage.h"
#include "test_support.h"

namespace {

// What the soak counts a pass under: the game state, with play split by its halt.
enum Screen {
    TITLE,
    WEAPON_SELECT,
    PLAY,
    PAUSE,
    CONTINUE,
    MUSIC_ROOM,
    CONFIG,
    ENDING,
    EXTRAS,
    SETTINGS,
    SCREENS
};
const char *const screenNames[SCREENS] = {"title",      "weapon select", "play",   "pause",  "continue",
                                          "music room", "config",        "ending", "extras", "settings"};

Screen screenOf() {
    switch (gameState) {
    case STATE_TITLE:
        return TITLE;
    case STATE_WEAPON_SELECT_START:
    case STATE_WEAPON_SELECT:
        return WEAPON_SELECT;
    case STATE_PLAY:
        return playHalt == HALT_PAUSE ? PAUSE : playHalt == HALT_CONTINUE ? CONTINUE : PLAY;
    case STATE_MUSIC_ROOM:
        return MUSIC_ROOM;
    case STATE_CONFIG:
        return CONFIG;
    case STATE_ENDING:
        return ENDING;
    case STATE_EXTRAS:
        return EXTRAS;
    case STATE_SETTINGS:
        return SETTINGS;
    default:
        return SCREENS;
    }
}

struct SoakCounts {
    long passes = 0;
    long stagePasses[7] = {}; // play passes by stageNo (1..6)
    long screenPasses[SCREENS] = {};
    long runs = 0, programExits = 0;
    long continuesTaken = 0, continuesRefused = 0;
};

// The keys a player uses: movement, shot, strong shot, magic, slow, pause, and the menus' confirm.
constexpr int moveKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};

// One run: a fresh program started at `stage`, driven for at most `limit` passes. Random keys are
// held for random stretches. A wild run makes the witch mortal over random stretches and pauses now
// and then, so it loses lives, meets the continue offer and leaves by the pause menu; a steady run
// keeps her untouchable and never pauses, so it plays through the bosses into the next stage or the
// ending, and from there to the title and its menus.
void soakRun(int stage, int weapon, bool steady, uint32_t seed, long limit, SoakCounts *counts) {
    headlessReset();
    resetWorld();
    seedRandom(seed);
    StartOptions start;
    start.askFullScreen = 0;
    ASSERT_EQ(startGame(start), 0);
    startAtStage(stage, weapon);
    std::mt19937 rng(seed);
    auto chance = [&rng](int in) { return rng() % in == 0; };
    ++counts->runs;
    Screen previous = PLAY;
    for (long pass = 0; pass < limit; ++pass) {
        if (pass % 600 == 0)
            simInvulnerable = steady || chance(2) ? 1 : 0;
        if (chance(6)) {
            for (int key : moveKeys)
                headlessSetKey(key, chance(3));
            headlessSetKey(KEY_Z, !chance(4)); // the shot, and every menu's confirm
            headlessSetKey(KEY_X, chance(5));
            headlessSetKey(KEY_C, chance(12));
            headlessSetKey(KEY_LSHIFT, chance(4));
            headlessSetKey(KEY_ESC, !steady && chance(200));
        }
        if (runOnePass() != 0) {
            ++counts->programExits;
            break;
        }
        const Screen screen = screenOf();
        ASSERT_NE(screen, SCREENS) << "unknown state " << gameState << " after pass " << pass;
        ASSERT_GE(stageNo, 1);
        ASSERT_LE(stageNo, 6);
        ASSERT_GE(Player.mana, 0.0) << "stage " << stageNo << " clock " << stageClock;
        ASSERT_LE(Player.mana, 4000.0) << "stage " << stageNo << " clock " << stageClock;
        ASSERT_GE(Player.lives, 0) << "stage " << stageNo << " clock " << stageClock;
        ASSERT_GE(Player.continuesLeft, 0) << "stage " << stageNo << " clock " << stageClock;
        ++counts->passes;
        ++counts->screenPasses[screen];
        if (previous == CONTINUE && screen != CONTINUE)
            ++(screen == PLAY ? counts->continuesTaken : counts->continuesRefused);
        previous = screen;
        if (screen == PLAY)
            ++counts->stagePasses[stageNo];
    }
    headlessReleaseAllKeys();
    simInvulnerable = 0;
    kitShutdown();
}

class Soak : public WorldTest {};

TEST_F(Soak, RandomInputAtEveryStage) {
    for (const char *folder : {"media", "se", "music", "txt"})
        linkGameAsset(folder);
    const char *wantedText = std::getenv("VESKARIA_SOAK_STAGE_PASSES");
    const long wanted = wantedText ? std::atol(wantedText) : 36000;
    const char *seedText = std::getenv("VESKARIA_SOAK_SEED");
    const uint32_t firstSeed = seedText ? static_cast<uint32_t>(std::atol(seedText)) : 1000;
    // Long enough for a run to reach its stage's boss (and, from stage 5 or the extra stage, the
    // ending and the title after it); short soaks still start every stage.
    const long runLimit = std::clamp(wanted / 6, 2000L, 24000L);
    SoakCounts counts;
    for (uint32_t run = 0; counts.passes < wanted; ++run) {
        // Runs that end early (a lost game, the title's Exit) leave their stage short: the next run
        // starts at whichever stage has been played least.
        const int stage = static_cast<int>(std::min_element(counts.stagePasses + 1, counts.stagePasses + 7) -
                                           counts.stagePasses);
        SCOPED_TRACE("run " + std::to_string(run) + ", started at stage " + std::to_string(stage));
        soakRun(stage, 1 + static_cast<int>(run % 3), run % 2 == 1, firstSeed + run,
                std::min(runLimit, wanted - counts.passes), &counts);
        if (HasFatalFailure())
            return;
    }
    std::printf("stage soak: %ld passes in %ld runs (%ld left by the title's Exit)\n  play by stage:",
                counts.passes, counts.runs, counts.programExits);
    for (int stage = 1; stage <= 6; ++stage)
        std::printf(" %d=%ld", stage, counts.stagePasses[stage]);
    std::printf("\n  by screen:");
    for (int screen = 0; screen < SCREENS; ++screen)
        std::printf(" %s=%ld", screenNames[screen], counts.screenPasses[screen]);
    std::printf("\n  continue offer taken %ld times, refused %ld times\n", counts.continuesTaken,
                counts.continuesRefused);
    for (int stage = 1; stage <= 6; ++stage)
        EXPECT_GT(counts.stagePasses[stage], 1000) << "stage " << stage << " was hardly played";
    EXPECT_GT(counts.screenPasses[PAUSE], 0) << "the soak never paused";
    EXPECT_GT(counts.screenPasses[CONTINUE], 0) << "the soak never lost every life";
}

} // namespace
