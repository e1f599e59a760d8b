// Practices, progress.dat and the replay theatre: what a practice starts from, where it ends, that it
// leaves the player's record alone, and what a real game leaves for the practice lists.
#include "test_support.h"

#include "app/extras.h"
#include "app/game.h"
#include "app/practice.h"
#include "app/replay.h"
#include "app/replay_keeping.h"
#include "app/world.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/progress.h"
#include "assets/record.h"
#include "assets/replayfile.h"
#include "core/bosses.h"
#include "core/input.h"
#include "core/language.h"
#include "core/practice.h"
#include "core/score.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/assetpath.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "sim.h"
#include "stages/boss.h"
#include "stages/dialogue.h"

#include <sys/stat.h>
#include <utime.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string progressBytes(const ProgressData &d) {
    uint8_t bytes[PROGRESS_MAX_FILE_BYTES];
    const size_t size = encodeProgress(d, bytes);
    return std::string(reinterpret_cast<const char *>(bytes), size);
}

bool parsed(const std::string &bytes, ProgressData *out, std::string *error) {
    return parseProgress(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), out, error);
}

// A file body with its checksum made right again, so a test reaches the checks after it.
std::string resealed(std::string bytes) {
    const auto *body = reinterpret_cast<const Bytef *>(bytes.data());
    const uint32_t crc =
        static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), body, static_cast<uInt>(bytes.size() - 4)));
    for (size_t i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

ProgressData someProgress() {
    ProgressData d{};
    d.stagesReached = 0b0001110;
    d.bestScore[3] = 1234567;
    d.phase[5] = {.met = 1, .attempts = 7, .captures = 2};
    d.phase[PRACTICE_PHASES - 1] = {.met = 1, .attempts = 1, .captures = 1};
    return d;
}

// Offsets into the file, as its layout gives them; a phase record is its id, met, attempts, captures.
constexpr size_t AT_VERSION = 8, AT_RECORDS = 10, AT_STAGES = 12, AT_SCORES = 13, AT_PHASE_LIST = 37;
constexpr size_t RECORD_BYTES = 11, AT_MET = 2, AT_CAPTURES = 7;

} // namespace

// What is derived from the boss list must agree with it: every phase of every boss in the practice
// list, in the list's order (and nothing else), under its boss's key and names, the names its
// conversations give it; stable ids that are unique and below the next free one; the side bosses, in
// the list's order, with offsets that land on their records; each boss's fight step where its window
// in the stage script runs the fight; records and keys given once.
TEST(BossLists, AgreeWithTheDefinitions) {
    int n = 0;
    std::vector<int> sides, records;
    std::vector<std::string> keys;
    for (int i = 0; i < bossListCount; ++i) {
        const BossDefinition &d = *bossList[i];
        const BossRow &row = d.row;
        SCOPED_TRACE(std::string("boss ") + d.key);
        ASSERT_TRUE(isBossRecord(row.record) && row.record > 0);
        EXPECT_EQ(bossDefinition(row.record), &d);
        EXPECT_EQ(bossRow(row.record), &row);
        ASSERT_GE(row.phases, 1);
        ASSERT_LE(row.phases, BOSS_MAX_PHASES);
        records.push_back(row.record);
        keys.push_back(d.key);
        if (d.side)
            sides.push_back(row.record);
        EXPECT_TRUE(!d.shields || d.side) << "only a side boss can shield the stage's boss";
        for (int p = 1; p <= row.phases; ++p, ++n) {
            ASSERT_LT(n, PRACTICE_PHASES) << "more phases than PRACTICE_PHASES (core/practice.h)";
            const PracticePhase &e = practicePhases[n];
            EXPECT_EQ(e.id, d.phase[p - 1].id);
            EXPECT_EQ(e.boss, row.record);
            EXPECT_EQ(e.phase, p);
            EXPECT_EQ(e.stage, row.stage);
            EXPECT_STREQ(e.key, d.key);
            EXPECT_STREQ(e.bossName, d.name);
            EXPECT_STREQ(e.bossEnglish, d.english);
            EXPECT_STREQ(e.name, d.phase[p - 1].name);
            EXPECT_STREQ(e.english, d.phase[p - 1].english);
            EXPECT_EQ(practicePhaseIndexByKey(d.key, p), n);
        }
        EXPECT_EQ(practicePhaseIndexByKey(d.key, row.phases + 1), -1);
        EXPECT_GE(bossFightClock(d), d.entry) << "its closing sequence has no fight step";
        if (row.introScene > 0) {
            const DialogueScene &s = dialogueScene[row.introScene];
            bool named = false;
            for (int k = 0; k < s.pageCount; ++k)
                named |= std::strcmp(s.pages[k].speaker, d.name) == 0;
            EXPECT_TRUE(named) << d.name << " is not how scene " << row.introScene << " names her";
        }
    }
    EXPECT_EQ(n, PRACTICE_PHASES) << "PRACTICE_PHASES (core/practice.h) is not the list's phase count";
    std::sort(records.begin(), records.end());
    EXPECT_EQ(std::adjacent_find(records.begin(), records.end()), records.end()) << "a record given twice";
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "a key given twice";

    ASSERT_EQ(sideBosses.count, static_cast<int>(sides.size()));
    for (int k = 0; k < sideBosses.count; ++k) {
        SCOPED_TRACE("side boss " + std::to_string(sides[k]));
        EXPECT_EQ(sideBosses.record[k], sides[k]);
        EXPECT_EQ(sideBosses.shields[k], bossDefinition(sides[k])->shields);
        EXPECT_EQ(bossDefinition(sides[k])->row.stage + sideBosses.offset[k], sides[k]);
    }

    std::vector<bool> seen(NEXT_PHASE_ID, false);
    for (const PracticePhase &p : practicePhases) {
        SCOPED_TRACE(std::string(p.key) + std::to_string(p.phase));
        ASSERT_GE(p.id, 1);
        ASSERT_LT(p.id, NEXT_PHASE_ID);
        EXPECT_LE(NEXT_PHASE_ID, PROGRESS_MAX_RECORDS + 1) << "ids must fit a byte";
        EXPECT_FALSE(seen[p.id]) << "id " << p.id << " given twice";
        seen[p.id] = true;
    }
}

// Saved files name a phase by its id (and the oldest by its place in the first list): an id stays
// with its phase for good. These are the phases the first list held, place by place, and so the ids
// 1 to 29; a definition that renumbers a phase, or a change to the frozen map, fails here.
TEST(BossLists, SavedPhaseIdsNeverMove) {
    const struct {
        const char *key;
        int phase;
    } firstList[] = {
        {"ein", 1},    {"ein", 2},    {"rose", 1},   {"rose", 2},  {"rose", 3},  {"almana", 1},
        {"almana", 2}, {"almana", 3}, {"almana", 4}, {"mid1", 1},  {"mid2", 1},  {"shu", 1},
        {"shu", 2},    {"shu", 3},    {"shu", 4},    {"azel", 1},  {"azel", 2},  {"azel", 3},
        {"azel", 4},   {"azel", 5},   {"azel", 6},   {"jin", 1},   {"jin", 2},   {"jin", 3},
        {"jin", 4},    {"azusa", 1},  {"azusa", 2},  {"azusa", 3}, {"azusa", 4},
    };
    static_assert(sizeof firstList / sizeof firstList[0] == FIRST_LIST_PHASES);
    for (int place = 0; place < FIRST_LIST_PHASES; ++place) {
        SCOPED_TRACE(std::string(firstList[place].key) + std::to_string(firstList[place].phase));
        EXPECT_EQ(firstListPhaseIds[place], place + 1);
        const int entry = practicePhaseIndexById(place + 1);
        ASSERT_GE(entry, 0) << "a phase of the first list is gone: its id must stay unused";
        EXPECT_STREQ(practicePhases[entry].key, firstList[place].key);
        EXPECT_EQ(practicePhases[entry].phase, firstList[place].phase);
    }
}

// Each boss's sprite is loaded from the pictures its definition names, into its own record; no other
// record but 0 (Jin's warp) gets a picture.
using BossPictures = WorldTest;
TEST_F(BossPictures, LoadAsTheDefinitionsName) {
    const std::string gameDir = VESKARIA_GAME_DIR;
    if (!std::filesystem::exists(gameDir + "/media"))
        GTEST_SKIP() << "no generated assets in " << gameDir;
    setAssetFolder(gameDir.c_str());
    loadAssets();
    setAssetFolder("");
    for (int b = 1; b < BOSS_COUNT; ++b) {
        SCOPED_TRACE("boss record " + std::to_string(b));
        const BossDefinition *d = bossDefinition(b);
        for (int f = 0; f < 4; ++f) {
            if (d == nullptr) {
                EXPECT_EQ(Boss[b].frames[f], -1);
                continue;
            }
            const std::string loaded = headlessImageFile(Boss[b].frames[f]), named = d->frames[f] + 1;
            EXPECT_TRUE(loaded.size() >= named.size() &&
                        loaded.compare(loaded.size() - named.size(), named.size(), named) == 0)
                << loaded << " for " << d->frames[f];
        }
    }
}

using ProgressFile = WorldTest;

TEST_F(ProgressFile, WhatIsWrittenReadsBackTheSame) {
    const ProgressData d = someProgress();
    const std::string bytes = progressBytes(d);
    ASSERT_EQ(bytes.size(), progressFileBytes(PRACTICE_PHASES));
    ProgressData back{};
    std::string error;
    ASSERT_TRUE(parseProgress(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &back, &error))
        << error;
    EXPECT_EQ(back.stagesReached, d.stagesReached);
    EXPECT_EQ(back.bestScore[3], 1234567);
    EXPECT_EQ(back.phase[5].attempts, 7u);
    EXPECT_EQ(back.phase[5].captures, 2u);
    EXPECT_EQ(back.phase[PRACTICE_PHASES - 1].met, 1);
    EXPECT_EQ(progressBytes(back), bytes);

    // Saved only when something changed, and loaded back at the next start.
    progress = d;
    progressChanged = 0;
    saveProgress();
    EXPECT_FALSE(fileExists("progress.dat"));
    progressChanged = 1;
    saveProgress();
    EXPECT_EQ(readFile("progress.dat"), bytes);
    EXPECT_EQ(progressChanged, 0);
    progress = ProgressData{};
    loadProgress();
    EXPECT_EQ(progressBytes(progress), bytes);
}

// Every way the file can be wrong: refused with a reason, set aside under its own name, the game
// starts from empty progress, and system.dat is never touched.
TEST_F(ProgressFile, DamagedOrForeignFilesAreSetAsideAndProgressStartsEmpty) {
    const std::string good = progressBytes(someProgress());
    auto with = [&](size_t at, std::string patch, bool reseal) {
        std::string b = good;
        b.replace(at, patch.size(), patch);
        return reseal ? resealed(b) : b;
    };
    struct Case {
        const char *what;
        std::string bytes;
        const char *reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not a Veskaria progress file"},
        {"a system.dat", std::string("\x80\x96\x98\0\0\0\0\0", 8), "not a Veskaria progress file"},
        {"another game's file", "VESKRPLY" + good.substr(8), "not a Veskaria progress file"},
        {"a newer version", with(AT_VERSION, std::string("\x03\0", 2), true), "newer version"},
        {"more records than there are ids", with(AT_RECORDS, std::string("\0\x01", 2), true), "format"},
        {"one record more than it holds", with(AT_RECORDS, std::string("\x1e\0", 2), true), "length"},
        {"cut short", good.substr(0, good.size() - 5), "length"},
        {"one byte too many", good + "x", "length"},
        {"a byte flipped", with(AT_SCORES + 1, "\x7f", false), "checksum"},
        {"a stage 0", with(AT_STAGES, "\x01", true), "stage"},
        {"a stage 7", with(AT_STAGES, "\x80", true), "stage"},
        {"a negative score", with(AT_SCORES + 3, "\x80", true), "negative"},
        {"met twice", with(AT_PHASE_LIST + AT_MET, "\x02", true), "boss phase"},
        {"more captures than attempts", with(AT_PHASE_LIST + AT_CAPTURES, "\x09", true), "boss phase"},
        {"a phase without an id", with(AT_PHASE_LIST, std::string("\0\0", 2), true), "id"},
        {"a phase twice", with(AT_PHASE_LIST + RECORD_BYTES, std::string("\x01\0", 2), true), "twice"},
    };
    const std::string record("\x40\x42\x0f\0\x01\0\0\0", 8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgressData out{};
        std::string error;
        EXPECT_FALSE(
            parseProgress(reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size(), &out, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        if (std::string(c.reason) == "newer version")
            continue; // a newer game's file is left as it is (the saves' own tests)

        writeFile("system.dat", record);
        writeFile("progress.dat", c.bytes);
        std::remove("progress.dat.bad");
        progress = someProgress();
        testing::internal::CaptureStderr();
        loadProgress();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("progress.dat"), std::string::npos) << said;
        EXPECT_EQ(progressBytes(progress), progressBytes(ProgressData{}));
        EXPECT_FALSE(fileExists("progress.dat"));
        EXPECT_EQ(readFile("progress.dat.bad"), c.bytes);
        EXPECT_EQ(readFile("system.dat"), record);
    }
    // No file at all is simply no progress yet, and says nothing.
    testing::internal::CaptureStderr();
    loadProgress();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A progress.dat of the first format, written by the game before phases had ids, reads into the same
// phases through the frozen list of places, and is written back in the current format.
TEST_F(ProgressFile, AFirstFormatFileKeepsEveryPhaseItRecorded) {
    const std::string v1 = readFile(std::string(VESKARIA_TEST_DATA) + "/progress/v1-from-practice.dat");
    ASSERT_EQ(v1.size(), PROGRESS_V1_FILE_BYTES);
    ASSERT_EQ(v1[AT_VERSION], 1);
    ProgressData d{};
    std::string error;
    ASSERT_TRUE(parsed(v1, &d, &error)) << error;
    EXPECT_EQ(d.bestScore[2], 15000);
    const int rose2 = practicePhaseIndex(BOSS_ROSE, 2), azel3 = practicePhaseIndex(BOSS_AZEL, 3),
              jin2 = practicePhaseIndex(BOSS_JIN, 2);
    for (int i = 0; i < PRACTICE_PHASES; ++i) {
        SCOPED_TRACE(practicePhases[i].key + std::to_string(practicePhases[i].phase));
        EXPECT_EQ(d.phase[i].attempts, i == rose2 || i == azel3 || i == jin2 ? 1u : 0u);
        EXPECT_EQ(d.phase[i].captures, 0u);
    }
    EXPECT_EQ(d.keptCount, 0);

    // Loaded as the game starts: nothing set aside, and the next save is of the current format.
    writeFile("progress.dat", v1);
    testing::internal::CaptureStderr();
    loadProgress();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fileExists("progress.dat.bad"));
    EXPECT_EQ(progressBytes(progress), progressBytes(d));
    progressChanged = 1;
    saveProgress();
    const std::string v2 = readFile("progress.dat");
    EXPECT_EQ(v2[AT_VERSION], PROGRESS_FORMAT);
    ProgressData back{};
    ASSERT_TRUE(parsed(v2, &back, &error)) << error;
    EXPECT_EQ(progressBytes(back), v2);
    EXPECT_EQ(back.phase[azel3].attempts, 1u);
}

// Records are found by id, in any order; one of a phase this game does not know (a later version's)
// is kept and written back, so going back to an older game loses nothing.
TEST_F(ProgressFile, PhasesAreFoundByIdAndUnknownOnesKept) {
    std::string bytes = progressBytes(someProgress());
    std::string records = bytes.substr(AT_PHASE_LIST, PRACTICE_PHASES * RECORD_BYTES);
    std::string reversed;
    for (int r = PRACTICE_PHASES - 1; r >= 0; --r)
        reversed += records.substr(r * RECORD_BYTES, RECORD_BYTES);
    // id 200, met, 3 attempts, 1 capture
    const std::string unknown("\xc8\0\x01\x03\0\0\0\x01\0\0\0", RECORD_BYTES);
    std::string file = bytes.substr(0, AT_PHASE_LIST) + unknown + reversed + std::string(4, '\0');
    file[AT_RECORDS] = static_cast<char>(PRACTICE_PHASES + 1);
    file = resealed(file);
    ProgressData d{};
    std::string error;
    ASSERT_TRUE(parsed(file, &d, &error)) << error;
    EXPECT_EQ(d.phase[5].attempts, 7u);
    EXPECT_EQ(d.phase[PRACTICE_PHASES - 1].met, 1);
    ASSERT_EQ(d.keptCount, 1);
    EXPECT_EQ(d.kept[0].id, 200);
    EXPECT_EQ(d.kept[0].progress.attempts, 3u);
    ProgressData back{};
    ASSERT_TRUE(parsed(progressBytes(d), &back, &error)) << error;
    ASSERT_EQ(back.keptCount, 1);
    EXPECT_EQ(back.kept[0].id, 200);
    EXPECT_EQ(back.kept[0].progress.captures, 1u);
    EXPECT_EQ(progressBytes(back), progressBytes(d));
}

// ---------------------------------------------------------------- practices, run through the driver

namespace {
constexpr const char *RECORD = "\x40\x42\x0f\0\x01\0\0\0"; // 1,000,000 and the extra stage unlocked

class Practice : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        writeFile("system.dat", std::string(RECORD, 8));
        ASSERT_EQ(writeConfig(4, 4, 5, 6, 9, 13), 0); // 4 lives: not the default, not the extra stage's 3
    }
    // Runs the driver; `script` as its input. Returns the end state.
    std::string run(int kind, int what, int weapon, const char *script, long frames, bool invulnerable,
                    const std::string &record = "") {
        SimOptions options;
        std::string error;
        EXPECT_TRUE(parseSimInput(script, &options, &error)) << error;
        options.practiceKind = kind;
        options.practiceWhat = what;
        options.weapon = weapon;
        options.frames = frames;
        options.invulnerable = invulnerable;
        options.recordPath = record;
        std::string json;
        EXPECT_EQ(runSim(options, &json), 0);
        return json;
    }
    static bool has(const std::string &json, const std::string &text) {
        return json.find(text) != std::string::npos;
    }
};
} // namespace

TEST_F(Practice, StageStartsFromItsFirstFrameWithANewGamesValues) {
    struct Case {
        int stage, lives;
    };
    for (const Case c : {Case{1, 4}, Case{4, 4}, Case{EXTRA_STAGE, 3}}) {
        SCOPED_TRACE(c.stage);
        const std::string json = run(PRACTICE_STAGE, c.stage, 2, "", 0, false);
        EXPECT_EQ(gameState, STATE_PLAY);
        EXPECT_EQ(stageNo, c.stage);
        EXPECT_EQ(stageClock, 0);
        EXPECT_EQ(Player.lives, c.lives);
        EXPECT_EQ(Player.weapon, 2);
        EXPECT_EQ(Player.mana, 4000.0) << "a full gauge, not a new game's half";
        EXPECT_EQ(Player.continuesLeft, 0);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(playFrame, 0);
        EXPECT_EQ(Enemy[50].state, 0);
        EXPECT_TRUE(has(json, "\"practice\": {\"kind\": \"stage\", \"stage\": " + std::to_string(c.stage)))
            << json;
    }
}

// Stage 1 with the shot held: Ein's tally from pass 8100, the hand-over 300 passes later. Z is let go
// before the end, or a held key would go on through the lists into the next practice.
constexpr const char *STAGE_ONE_SHOT = "1-8300 z\n";
constexpr long STAGE_ONE_END = 8450;

// The stage plays to its hand-over after the tally and ends there, on the extras screen with the
// score; the record stays as it was, the best score goes to progress.dat.
TEST_F(Practice, StageEndsAtItsHandOverAndLeavesTheRecordAlone) {
    const std::string json = run(PRACTICE_STAGE, 1, 1, STAGE_ONE_SHOT, STAGE_ONE_END, true);
    EXPECT_EQ(practiceResult, PRACTICE_CLEARED) << json;
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_TRUE(has(json, "\"screen\": \"practice-result\"")) << json;
    EXPECT_GT(practiceScore, 1000000);
    EXPECT_EQ(hiScore, 1000000); // the score beat it, the record did not move
    EXPECT_EQ(readFile("system.dat"), std::string(RECORD, 8));
    // The practice's best, written as play left for the extras screen; reaching stage 2 in a
    // practice is no progress of a game.
    ProgressData saved{};
    const std::string bytes = readFile("progress.dat");
    std::string error;
    ASSERT_TRUE(parseProgress(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &saved, &error))
        << error;
    EXPECT_EQ(saved.bestScore[1], practiceScore);
    EXPECT_EQ(saved.stagesReached, 0);
}

// Stage 5 hands over to the ending, which would write the unlock: the practice ends first.
TEST_F(Practice, LastStageEndsBeforeTheEndingAndUnlocksNothing) {
    writeFile("system.dat", std::string("\x40\x42\x0f\0\0\0\0\0", 8));
    run(PRACTICE_STAGE, 5, 3, "1-100000 z\n", 17000, true);
    EXPECT_EQ(practiceResult, PRACTICE_CLEARED);
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_EQ(gameCleared, 0);
    EXPECT_EQ(extraUnlocked, 0);
    EXPECT_EQ(readFile("system.dat"), std::string("\x40\x42\x0f\0\0\0\0\0", 8));
}

TEST_F(Practice, LastLifeEndsItWithoutAContinueOffer) {
    ASSERT_EQ(writeConfig(1, 4, 5, 6, 9, 13), 0);
    run(PRACTICE_STAGE, 2, 1, "", 9000, false);
    EXPECT_EQ(practiceResult, PRACTICE_LOST);
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_EQ(Player.deaths, 0); // a new game's witch waits on the extras screen
    EXPECT_EQ(readFile("system.dat"), std::string(RECORD, 8));
}

// A recorded practice plays back checkpoint for checkpoint and ends where it ended.
TEST_F(Practice, RecordedPracticeVerifiesLikeAGame) {
    run(PRACTICE_STAGE, 1, 2, STAGE_ONE_SHOT, STAGE_ONE_END, true, "practice.vkr");
    ASSERT_EQ(practiceResult, PRACTICE_CLEARED);
    ReplayData data;
    std::string error;
    ASSERT_TRUE(readReplayFile("practice.vkr", &data, &error)) << error;
    EXPECT_EQ(data.header.practice, PRACTICE_STAGE);
    EXPECT_EQ(data.header.practiceWhat, 1);
    EXPECT_GT(data.checks.size(), 10u);
    std::string json;
    EXPECT_EQ(verifyReplay("practice.vkr", &json), 0);
    EXPECT_NE(json.find("\"result\": \"cleared\""), std::string::npos) << json;
    EXPECT_EQ(readFile("system.dat"), std::string(RECORD, 8));
}

// A real game notes every stage it reaches and every boss phase it meets, and writes them when it
// is back at the title.
TEST_F(Practice, RealGameRecordsStagesAndPhasesMet) {
    // From the title, through stage 1 into stage 2, then back to the title from the pause menu.
    run(PRACTICE_NONE, 0, 1, "1 z\n14 z\n15-8500 z\n8520 esc\n8530 down\n8545 z\n", 8560, true);
    EXPECT_EQ(gameState, STATE_TITLE);
    ProgressData saved{};
    const std::string bytes = readFile("progress.dat");
    std::string error;
    ASSERT_TRUE(parseProgress(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &saved, &error))
        << error;
    EXPECT_EQ(saved.stagesReached, 0b110); // stage 1, and stage 2 after Ein's tally
    EXPECT_EQ(saved.phase[practicePhaseIndex(BOSS_EIN, 1)].met, 1);
    EXPECT_EQ(saved.phase[practicePhaseIndex(BOSS_EIN, 2)].met, 1);
    EXPECT_EQ(saved.phase[practicePhaseIndex(BOSS_ROSE, 1)].met, 0);
    EXPECT_EQ(saved.phase[practicePhaseIndex(BOSS_EIN, 1)].attempts, 0u); // a game is no attempt
    EXPECT_EQ(readFile("system.dat"), std::string(RECORD, 8));
}

// ---------------------------------------------------------------- the replay theatre

using ReplayList = WorldTest;

TEST_F(ReplayList, GoodDamagedAndForeignFilesNewestFirst) {
    mkdir("replays", 0755);
    const std::string good = readFile(std::string(VESKARIA_TEST_DATA) + "/replays/stage1-obr.vkr");
    ASSERT_FALSE(good.empty());
    writeFile("replays/a-good.vkr", good);
    writeFile("replays/b-cut.vkr", good.substr(0, good.size() / 2));
    writeFile("replays/c-foreign.vkr", "#!/bin/sh\necho not a replay\n");
    writeFile("replays/notes.txt", "not listed");
    // Their times: the good one newest, then the foreign one, the cut one oldest.
    const struct {
        const char *name;
        time_t when;
    } times[] = {
        {"replays/a-good.vkr", 3000000}, {"replays/c-foreign.vkr", 2000000}, {"replays/b-cut.vkr", 1000000}};
    for (const auto &t : times) {
        const utimbuf u{t.when, t.when};
        ASSERT_EQ(utime(t.name, &u), 0);
    }
    listReplays("replays");
    ASSERT_EQ(replayListings.size(), 3u);
    const ReplayListing &a = replayListings[0], &f = replayListings[1], &c = replayListings[2];
    EXPECT_EQ(a.name, "a-good.vkr");
    EXPECT_TRUE(a.playable);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.weapon, 2);
    EXPECT_GT(a.score, 0);
    EXPECT_GT(a.passes, 0);
    EXPECT_EQ(f.name, "c-foreign.vkr");
    EXPECT_FALSE(f.playable);
    EXPECT_EQ(f.reason, "not a Veskaria replay");
    EXPECT_EQ(c.name, "b-cut.vkr");
    EXPECT_FALSE(c.playable);
    EXPECT_NE(c.reason.find("cut short"), std::string::npos) << c.reason;
    // Each row says what it is: the game's details, or the file and that it cannot be played.
    char text[256];
    describeReplay(a, text, sizeof text);
    EXPECT_NE(std::string(text).find("本編  Obelisk  ステージ2"), std::string::npos) << text;
    describeReplay(f, text, sizeof text);
    EXPECT_EQ(std::string(text), "c-foreign.vkr  再生できません");

    // A missing folder is an empty list.
    listReplays("no-such-folder");
    EXPECT_TRUE(replayListings.empty());
}

// Why a file cannot be played is told in the game's language, on the line under the list, and the
// row beside it stays short whatever the file is called.
TEST_F(ReplayList, ReasonsSpeakTheGamesLanguage) {
    mkdir("replays", 0755);
    const std::string good = readFile(std::string(VESKARIA_TEST_DATA) + "/replays/stage1-obr.vkr");
    std::string newer = good;
    newer[8] = 9; // a format from the future
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
    const std::string longName(120, 'x');
    const struct {
        std::string file, bytes;
        int problem;
        const char *ja, *en;
    } cases[] = {
        {"foreign.vkr", "#!/bin/sh\necho not a replay\n", REPLAY_NOT_A_REPLAY,
         "このゲームのリプレイではありません", "not a replay of this game"},
        {"cut.vkr", good.substr(0, good.size() / 2), REPLAY_CUT_SHORT, "ファイルが途中で切れています",
         "the file is cut short"},
        {"newer.vkr", newer, REPLAY_NEWER, "新しい版のゲームで記録されています",
         "recorded by a newer version"},
        {longName + ".vkr", flipped, REPLAY_DAMAGED, "ファイルが壊れています", "the file is damaged"},
        {"crafted.vkr", readFile(std::string(VESKARIA_TEST_DATA) + "/crafted/bullet-end-beyond-the-pool.vkr"),
         REPLAY_UNPLAYABLE, "起こりえない状態", "a state this game cannot be in"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.substr(0, 20));
        std::filesystem::remove_all("replays");
        mkdir("replays", 0755);
        writeFile("replays/" + c.file, c.bytes);
        listReplays("replays");
        ASSERT_EQ(theatreRows.size(), 1u);
        const ReplayListing &r = replayListings[0];
        EXPECT_FALSE(r.playable);
        EXPECT_EQ(r.problem, c.problem) << r.reason;
        for (const int language : {LANG_JA, LANG_EN}) {
            gameLanguage = language;
            const std::string detail = theatreDetail(theatreRows[0]);
            EXPECT_NE(detail.find(language == LANG_JA ? c.ja : c.en), std::string::npos) << detail;
            char text[256];
            describeTheatreRow(theatreRows[0], text, sizeof text);
            const std::string row = text;
            EXPECT_NE(row.find(language == LANG_JA ? "再生できません" : "cannot be played"),
                      std::string::npos)
                << row;
            // Room for a name of 30 characters and the verdict: the rest of a name is cut.
            EXPECT_LE(row.size(), 33 + 2 + std::strlen("再生できません")) << row;
            if (language == LANG_JA) {
                // No English beyond the file's own name.
                EXPECT_EQ(detail.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << detail;
                EXPECT_EQ(row.find(r.reason.substr(0, 8)), std::string::npos) << row;
            }
        }
        gameLanguage = LANG_JA;
    }
}

// Several attempts at one phase are one row until it is opened; last.vkr is not listed a second time
// beside the same game under its own name.
TEST_F(ReplayList, AttemptsGatherUnderOneRowThatOpens) {
    mkdir("replays", 0755);
    const std::string attempt = readFile(std::string(VESKARIA_TEST_DATA) + "/practice/ein1-half-gauge.vkr");
    const std::string game = readFile(std::string(VESKARIA_TEST_DATA) + "/replays/stage1-obr.vkr");
    for (int k = 1; k <= 7; ++k)
        writeFile("replays/2026-01-0" + std::to_string(k) + "_120000_practice-ein1_000000000.vkr", attempt);
    writeFile("replays/2026-01-08_120000_stage2_000123456.vkr", game);
    writeFile("replays/last.vkr", game);
    listReplays("replays");
    ASSERT_EQ(replayListings.size(), 8u) << "last.vkr is the same game as one listed by name";
    ASSERT_EQ(theatreRows.size(), 2u) << "a game and the head of seven attempts";
    const int head = theatreRows[0].listing < 0 ? 0 : 1;
    EXPECT_EQ(theatreRows[static_cast<size_t>(head)].listing, -1);
    char text[256];
    gameLanguage = LANG_EN;
    describeTheatreRow(theatreRows[static_cast<size_t>(head)], text, sizeof text);
    EXPECT_NE(std::string(text).find("Boss practice  Ein 1  7 tries"), std::string::npos) << text;
    gameLanguage = LANG_JA;

    // On the theatre's page: Z on the head opens it, Z again closes it.
    extrasPage = PAGE_REPLAYS;
    MenuList list;
    list.cursor = head;
    MenuInput confirm;
    confirm.confirm = true;
    replayPageFrame(list, confirm);
    EXPECT_EQ(theatreRows.size(), 9u);
    EXPECT_EQ(list.cursor, head) << "the cursor stays on the head";
    for (size_t i = static_cast<size_t>(head) + 1; i < static_cast<size_t>(head) + 8; ++i)
        EXPECT_EQ(theatreRows[i].group, theatreRows[static_cast<size_t>(head)].group);
    replayPageFrame(list, confirm);
    EXPECT_EQ(theatreRows.size(), 2u);
}

// Take-overs gather as practices do, by the replay and the stage they were taken over in: tries at
// one moment of one replay are one row, which opens to them newest first; a lone try is a row of its
// own. A take-over's head counts the tries that cleared the stage (its score is the replay's).
TEST_F(ReplayList, TakeOversGatherByTheirReplayAndStage) {
    mkdir("replays", 0755);
    const std::string game = readFile(std::string(VESKARIA_TEST_DATA) + "/replays/main-game.vkr");
    writeFile("a.vkr", game);
    writeFile("b.vkr", game);
    writeFile("input.txt", "1-30 z\n");
    const struct {
        const char *origin, *seek, *file;
        time_t when;
    } attempts[] = {
        {"a.vkr", "300", "replays/a1.recent.vkr", 1000000},
        {"a.vkr", "400", "replays/a2.recent.vkr", 3000000},
        {"a.vkr", "500", "replays/a3.recent.vkr", 2000000},
        {"a.vkr", "9000", "replays/a-stage2.recent.vkr", 4000000},
        {"b.vkr", "300", "replays/b1.recent.vkr", 1500000},
        {"b.vkr", "300", "replays/b2.vkr", 2500000},
    };
    for (const auto &a : attempts) {
        std::vector<std::string> args = {"veskaria-sim", "--replay", a.origin,    "--seek",      a.seek,
                                         "--take-over",  "--input",  "input.txt", "--frames",    "30",
                                         "--record",     a.file,     "--state",   "attempt.json"};
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        headlessReset(1);
        resetWorld();
        ASSERT_EQ(simMain(static_cast<int>(argv.size()), argv.data()), 0) << a.file;
        const utimbuf u{a.when, a.when};
        ASSERT_EQ(utime(a.file, &u), 0);
    }
    gameLanguage = LANG_EN;
    listReplays("replays");
    ASSERT_EQ(replayListings.size(), 6u);
    ASSERT_EQ(replayListings[0].name, "a-stage2.recent.vkr");
    ASSERT_EQ(replayListings[0].practised, 2) << "the stage taken over in";
    const auto rows = [] {
        std::vector<std::string> texts;
        char text[256];
        for (const TheatreRow &row : theatreRows) {
            describeTheatreRow(row, text, sizeof text);
            texts.emplace_back(row.listing >= 0 ? replayListings[static_cast<size_t>(row.listing)].name
                                                : text);
        }
        return texts;
    };
    const std::vector<std::string> closed = rows();
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(closed[0], "a-stage2.recent.vkr");
    EXPECT_EQ(closed[1].rfind("+ ", 0), 0u) << closed[1];
    EXPECT_NE(closed[1].find("Take-over  a Stage 1  3 tries  0 cleared"), std::string::npos) << closed[1];
    EXPECT_NE(closed[2].find("Take-over  b Stage 1  2 tries  0 cleared"), std::string::npos) << closed[2];

    extrasPage = PAGE_REPLAYS;
    MenuList list;
    list.cursor = 1;
    MenuInput confirm;
    confirm.confirm = true;
    replayPageFrame(list, confirm);
    const std::vector<std::string> open = rows();
    const std::vector<std::string> expected = {"a-stage2.recent.vkr", open[1],         "a2.recent.vkr",
                                               "a3.recent.vkr",       "a1.recent.vkr", closed[2]};
    EXPECT_EQ(open, expected);
    EXPECT_EQ(open[1].rfind("- ", 0), 0u) << open[1];
    // A try is kept like a recent game, and S keeps it for good.
    EXPECT_NE(
        std::string(theatreDetail(theatreRows[2])).find("from a 0:06   the newest 20 stay   S: keep it"),
        std::string::npos)
        << theatreDetail(theatreRows[2]);
    list.cursor = 2;
    headlessSetKey(KEY_S, 1);
    pollInput();
    replayPageFrame(list, MenuInput{});
    EXPECT_TRUE(fileExists("replays/a2.vkr"));
    gameLanguage = LANG_JA;
}

// The recent ones beyond the 20 newest go, oldest first; kept ones, last.vkr and other files stay.
TEST_F(ReplayList, OnlyTheNewestTwentyRecentGamesStay) {
    mkdir("replays", 0755);
    for (int k = 10; k < 35; ++k)
        writeFile("replays/2026-01-" + std::to_string(k) + "_1200" + std::to_string(k) +
                      "_stage1_000000000.recent.vkr",
                  "x");
    writeFile("replays/2025-01-01_000000_stage3_000000000.vkr", "kept");
    writeFile("replays/last.vkr", "last");
    writeFile("replays/notes.txt", "mine");
    pruneRecentReplays("replays");
    std::vector<std::string> recent;
    for (const auto &e : std::filesystem::directory_iterator("replays"))
        if (isRecentReplay(e.path().filename().string()))
            recent.push_back(e.path().filename().string());
    std::sort(recent.begin(), recent.end());
    ASSERT_EQ(recent.size(), 20u);
    EXPECT_EQ(recent.front(), "2026-01-15_120015_stage1_000000000.recent.vkr");
    EXPECT_TRUE(fileExists("replays/2025-01-01_000000_stage3_000000000.vkr"));
    EXPECT_TRUE(fileExists("replays/last.vkr"));
    EXPECT_TRUE(fileExists("replays/notes.txt"));
}

// Retrying a moment never pushes out a game: recent take-overs and recent games each keep their
// newest 20.
TEST_F(ReplayList, RecentTakeOversAndGamesMakeWayEachAmongTheirOwn) {
    mkdir("replays", 0755);
    const std::string kinds[] = {"stage1", "takeover-stage1"};
    for (const std::string &kind : kinds)
        for (int k = 10; k < 10 + 25 + (kind == "stage1" ? 0 : 5); ++k)
            writeFile("replays/2026-01-" + std::to_string(k) + "_120000_" + kind + "_000000000.recent.vkr",
                      "x");
    pruneRecentReplays("replays");
    for (const std::string &kind : kinds) {
        std::vector<std::string> left;
        for (const auto &e : std::filesystem::directory_iterator("replays"))
            if (e.path().filename().string().find("_" + kind + "_") != std::string::npos)
                left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        ASSERT_EQ(left.size(), 20u) << kind;
        EXPECT_EQ(left.front(), "2026-01-" + std::to_string(kind == "stage1" ? 15 : 20) + "_120000_" + kind +
                                    "_000000000.recent.vkr");
    }
}

// ---------------------------------------------------------------- boss practice

TEST_F(Practice, BossStartsAloneAtItsPhaseOnAnEmptyField) {
    struct Case {
        const char *boss;
        int record, phase;
        double hp; // the previous phase's threshold, or where the gauge fill stops
    };
    for (const Case c : {Case{"azel", BOSS_AZEL, 3, 7200}, Case{"ein", BOSS_EIN, 1, 2401},
                         Case{"mid2", BOSS_MID_SECOND, 1, 1201}, Case{"jin", BOSS_JIN, 4, 2300}}) {
        SCOPED_TRACE(std::string(c.boss) + " " + std::to_string(c.phase));
        const int entry = practicePhaseIndexByKey(c.boss, c.phase);
        ASSERT_GE(entry, 0);
        const std::string json = run(PRACTICE_BOSS, entry, 2, "", 0, false);
        EXPECT_EQ(gameState, STATE_PLAY);
        EXPECT_EQ(stageNo, practicePhases[entry].stage);
        EXPECT_EQ(bossPhase, c.phase);
        EXPECT_EQ(Boss[c.record].hp, c.hp);
        EXPECT_EQ(Boss[c.record].fightState, FIGHT_OPEN);
        EXPECT_EQ(Boss[c.record].phaseTime[c.phase],
                  bossRow(c.record)->phaseTime[c.phase - 1]); // its full time
        for (int b = 0; b < BOSS_COUNT; ++b) {
            if (b != c.record) {
                EXPECT_EQ(Boss[b].hp, 0) << "boss record " << b;
            }
        }
        long live = 0;
        for (const EnemyBulletRecord &b : EnemyBullet)
            live += b.state != 0;
        for (const EnemyRecord &e : Enemy)
            live += e.state != 0;
        EXPECT_EQ(live, 0);
        EXPECT_EQ(Player.mana, 4000.0) << "a full gauge";
        EXPECT_EQ(Player.weapon, 2);
        EXPECT_EQ(score, 0);
        EXPECT_NE(musicTrack, 0);
        EXPECT_TRUE(has(json, "\"practice\": {\"kind\": \"boss\", \"boss\": \"" + std::string(c.boss) +
                                  "\", \"phase\": " + std::to_string(c.phase)))
            << json;
    }
}

// Each way an attempt ends, counted in progress.dat, the record untouched.
TEST_F(Practice, BossAttemptEndsAtTheBreakOrTheWitchsLastLife) {
    struct Case {
        const char *boss;
        int phase;
        const char *script;
        bool invulnerable;
        int lives;
        int result;
        long frames;
    };
    // With the shot held Ein's first phase breaks at about pass 1290 and the first guardian's at about
    // 1270; the attempt's end is on the extras screen however soon a held Z leaves the result.
    const Case cases[] = {
        {"ein", 1, "1-1400 z\n", true, 4, PRACTICE_CAPTURED, 1450},
        {"ein", 2, "", true, 4, PRACTICE_TIMED_OUT, 2500}, // its 40 seconds run out
        {"shu", 4, "", false, 1, PRACTICE_LOST, 500},      // hit at about pass 260
        {"mid1", 1, "1-1400 z\n", true, 4, PRACTICE_CAPTURED, 1450},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.boss) + " " + std::to_string(c.phase));
        ASSERT_EQ(writeConfig(c.lives, 4, 5, 6, 9, 13), 0);
        std::remove("progress.dat");
        const int entry = practicePhaseIndexByKey(c.boss, c.phase);
        const std::string json = run(PRACTICE_BOSS, entry, 1, c.script, c.frames, c.invulnerable);
        EXPECT_EQ(practiceResult, c.result) << json;
        EXPECT_EQ(gameState, STATE_EXTRAS);
        ProgressData saved{};
        const std::string bytes = readFile("progress.dat");
        std::string error;
        ASSERT_TRUE(
            parseProgress(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &saved, &error))
            << error;
        EXPECT_EQ(saved.phase[entry].attempts, 1u);
        EXPECT_EQ(saved.phase[entry].captures, c.result == PRACTICE_CAPTURED ? 1u : 0u);
        EXPECT_EQ(saved.phase[entry].met, 0); // met only in a game
        EXPECT_EQ(readFile("system.dat"), std::string(RECORD, 8));
    }
}

// Retry, from the pause (the third item, below the two a game's pause has) or from the result: the
// same phase with the same weapon again at once; the attempt left behind counts as one.
TEST_F(Practice, RetryStartsTheSamePhaseAgainAtOnce) {
    struct Case {
        const char *how, *script;
        long frames;
        unsigned attempts, captures;
    };
    const Case cases[] = {
        {"from the pause", "200 esc\n220 down\n240 down\n260 z\n", 262, 1, 0},
        {"from the result", "1-1400 z\n1600 z\n", 1602, 1, 1},
    };
    const int entry = practicePhaseIndexByKey("ein", 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        std::remove("progress.dat");
        const std::string json = run(PRACTICE_BOSS, entry, 2, c.script, c.frames, true);
        EXPECT_EQ(gameState, STATE_PLAY) << json;
        EXPECT_EQ(practiceKind, PRACTICE_BOSS);
        EXPECT_EQ(practiceEntry, entry);
        EXPECT_EQ(practiceResult, PRACTICE_RUNNING);
        EXPECT_EQ(Player.weapon, 2);
        EXPECT_LE(playFrame, 2); // from the phase's start
        EXPECT_EQ(progress.phase[entry].attempts, c.attempts);
        EXPECT_EQ(progress.phase[entry].captures, c.captures);
    }
}

TEST_F(Practice, RecordedBossAttemptVerifies) {
    const int entry = practicePhaseIndexByKey("azel", 3);
    run(PRACTICE_BOSS, entry, 3, "1-1500 z\n", 1700, true, "azel3.vkr");
    ASSERT_EQ(practiceResult, PRACTICE_CAPTURED);
    std::string json;
    EXPECT_EQ(verifyReplay("azel3.vkr", &json), 0);
    EXPECT_TRUE(has(json, "\"result\": \"captured\"")) << json;
    // The header names the phase by its id, not by its place in the list.
    ReplayData data;
    std::string error;
    ASSERT_TRUE(readReplayFile("azel3.vkr", &data, &error)) << error;
    EXPECT_EQ(data.header.minor, REPLAY_MINOR);
    EXPECT_EQ(data.header.practiceWhat, practicePhases[entry].id);
    EXPECT_EQ(replayPracticePhase(data.header), entry);
}

// Boss practices recorded before phases had ids name the phase by its place in the list of the day:
// they still play that phase, end as they ended, and show under its name in the theatre.
TEST_F(Practice, OldBossPracticeRecordingsPlayTheSamePhase) {
    const struct {
        const char *file, *boss;
        int phase;
    } cases[] = {{"practice-azel3.vkr", "azel", 3}, {"practice-jin2.vkr", "jin", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(VESKARIA_TEST_DATA) + "/replays/" + c.file;
        ReplayData data;
        std::string error;
        ASSERT_TRUE(readReplayFile(path.c_str(), &data, &error)) << error;
        ASSERT_LT(data.header.minor, 2);
        EXPECT_EQ(replayPracticePhase(data.header), practicePhaseIndexByKey(c.boss, c.phase));
        std::string json;
        EXPECT_EQ(verifyReplay(path, &json), 0) << json;
        EXPECT_TRUE(
            has(json, std::string("\"boss\": \"") + c.boss + "\", \"phase\": " + std::to_string(c.phase)))
            << json;
        EXPECT_TRUE(has(json, "\"result\": \"lost\"")) << json;
    }
}

// Practices once started with half a gauge; a recording of one carries that start and still plays
// as it was recorded (Ein 1 with strong shots and a magic attack, cut off after 700 passes).
TEST_F(Practice, RecordingFromTheHalfGaugeDaysPlaysAsRecorded) {
    const std::string path = std::string(VESKARIA_TEST_DATA) + "/practice/ein1-half-gauge.vkr";
    std::string error;
    ASSERT_TRUE(startReplay(path.c_str(), false, &error)) << error;
    EXPECT_EQ(Player.mana, 2000.0) << "the recorded start, not today's";
    std::string json;
    EXPECT_EQ(verifyReplay(path.c_str(), &json), 0) << json;
}

// A recording chosen in the theatre plays in the loop and comes back to the list; C and Z delete it.
TEST_F(Practice, TheatreWatchesARecordingAndDeletesOne) {
    mkdir("replays", 0755);
    run(PRACTICE_STAGE, 2, 1, "", 300, false, "replays/short.vkr");
    ASSERT_TRUE(fileExists("replays/short.vkr"));

    headlessReset();
    resetWorld();
    StartOptions start;
    start.askFullScreen = 0;
    ASSERT_EQ(startGame(start), 0);
    setReplayFolder("replays");
    auto pass = [](std::initializer_list<int> keys) {
        headlessReleaseAllKeys();
        for (int k : keys)
            headlessSetKey(k, 1);
        runOnePass();
    };
    pass({KEY_RIGHT});
    ASSERT_EQ(gameState, STATE_EXTRAS);
    pass({});
    extrasList.cursor = 2; // Replays
    pass({KEY_Z});
    ASSERT_EQ(extrasPage, PAGE_REPLAYS);
    ASSERT_EQ(replayListings.size(), 1u);
    pass({});
    pass({KEY_Z});
    pass({}); // it starts with the next pass
    EXPECT_TRUE(replayPlaying());
    EXPECT_EQ(practiceKind, PRACTICE_STAGE);
    int passes = 0;
    while (replayPlaying() && passes++ < 1000)
        pass({});
    // Played to its end, pass for pass as it was recorded.
    ReplayData data;
    std::string error;
    ASSERT_TRUE(readReplayFile("replays/short.vkr", &data, &error)) << error;
    EXPECT_TRUE(replayOutcome().finished);
    EXPECT_EQ(replayOutcome().passes, static_cast<long>(data.end.passes));
    EXPECT_EQ(replayOutcome().checksMatched, static_cast<int>(data.checks.size()));
    pass({});
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_EQ(extrasPage, PAGE_REPLAYS);

    // Watched again and left with Esc, held a moment as a person holds it: back on the list.
    pass({KEY_Z});
    pass({});
    ASSERT_TRUE(replayPlaying());
    for (int i = 0; i < 6; ++i)
        pass({KEY_ESC});
    EXPECT_FALSE(replayPlaying());
    EXPECT_TRUE(replayOutcome().left);
    EXPECT_EQ(gameState, STATE_EXTRAS);
    EXPECT_EQ(extrasPage, PAGE_REPLAYS);
    pass({});

    pass({KEY_C});
    EXPECT_EQ(extrasPage, PAGE_DELETE);
    for (int i = 0; i < 10; ++i)
        pass({}); // the question waits a moment before it takes an answer
    pass({KEY_Z});
    EXPECT_EQ(extrasPage, PAGE_REPLAYS);
    EXPECT_FALSE(fileExists("replays/short.vkr"));
    EXPECT_TRUE(replayListings.empty());
    EXPECT_EQ(readFile("system.dat"), std::string(RECORD, 8));
}
