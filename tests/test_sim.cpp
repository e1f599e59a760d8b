// veskaria-sim: its command line, its input scripts, and whole runs of the real loop.
#include "test_support.h"

#include "sim.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {
class Sim : public WorldTest {
  protected:
    void installTitleTrack() {
        std::filesystem::create_directory("music");
        std::filesystem::copy_file(std::string(VESKARIA_GENERATED_TEST_DATA) + "/tone.ogg",
                                   "music/music01.ogg");
    }
    int runArgs(std::vector<std::string> args) {
        args.insert(args.begin(), "veskaria-sim");
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        return simMain(static_cast<int>(argv.size()), argv.data());
    }
    std::string runJson(const SimOptions &options) {
        std::string json;
        EXPECT_EQ(runSim(options, &json), 0);
        return json;
    }
};

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Starts a game from the title: Start on pass 1, the first weapon on pass 14 (after the weapon
// select's input delay).
const char *startGameScript = "1 z\n14 z   # confirm the weapon\n";
} // namespace

TEST_F(Sim, FreshFolderGetsBothDataFilesAndTheTitleMusic) {
    installTitleTrack();
    ASSERT_EQ(runArgs({"--frames", "600", "--state", "state.json"}), 0);
    EXPECT_EQ(hexBytes(readFile("system.dat")), "80 96 98 00 00 00 00 00");
    EXPECT_EQ(readFile("config.txt").size(), 245u);
    const std::string json = readFile("state.json");
    EXPECT_TRUE(contains(json, "\"passes\": 600")) << json;
    EXPECT_TRUE(contains(json, "\"gameState\": 0")) << json;
    EXPECT_TRUE(contains(json, "\"musicTrack\": 1")) << json;
    EXPECT_TRUE(contains(json, "\"musicPlaying\": 1")) << json;
    EXPECT_TRUE(
        contains(json, "\"pad\": {\"shot\": 4, \"strong\": 5, \"magic\": 6, \"slow\": 9, \"stop\": 13}"))
        << json;
    for (const char *key :
         {"playHalt",      "stageNo",     "stageClock", "stageClockFrozen", "playFrame",     "score",
          "hiScore",       "extendCount", "inDialogue", "tallyShown",       "dialoguePage",  "bossPhase",
          "extraUnlocked", "gameCleared", "player",     "startLives",       "continuesLeft", "deaths",
          "bosses",        "live",        "bullets",    "lasers",           "effects"})
        EXPECT_TRUE(contains(json, std::string("\"") + key + "\":")) << key;
}

TEST_F(Sim, ScriptedRunsRepeatExactly) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parseSimInput(startGameScript, &options, &error)) << error;
    options.frames = 900;
    const std::string first = runJson(options);
    const std::string second = runJson(options);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(contains(first, "\"gameState\": 1")) << first;
    EXPECT_TRUE(contains(first, "\"playFrame\": 887")) << first; // play from pass 14 on
    EXPECT_TRUE(contains(first, "\"weapon\": 1")) << first;
}

TEST_F(Sim, InvulnerableWitchIsNeverHit) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parseSimInput(startGameScript, &options, &error)) << error;
    options.frames = 3000;
    // Standing still through stage 1 costs lives ...
    const std::string hit = runJson(options);
    EXPECT_FALSE(contains(hit, "\"deaths\": 0}")) << hit;
    // ... unless the witch cannot be hit.
    options.invulnerable = true;
    const std::string json = runJson(options);
    EXPECT_TRUE(contains(json, "\"deaths\": 0}")) << json;
    EXPECT_TRUE(contains(json, "\"lives\": 2,")) << json;
}

TEST_F(Sim, TitleExitEndsTheRunEarly) {
    // Four steps down to Exit, then Z.
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parseSimInput("1 down\n15 down\n30 down\n45 down\n60 z\n", &options, &error)) << error;
    const std::string json = runJson(options); // no --frames: runs until the program ends
    EXPECT_TRUE(contains(json, "\"passes\": 60,")) << json;
}

TEST_F(Sim, InputScripts) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(parseSimInput("# a comment\n\n3 z x  # inline\n10-20 left pad1 pad24\n", &options, &error))
        << error;
    ASSERT_EQ(options.input.size(), 2u);
    EXPECT_EQ(options.input[0].from, 3);
    EXPECT_EQ(options.input[0].to, 3);
    EXPECT_EQ(options.input[0].scanCodes, (std::vector<int>{44, 45}));
    EXPECT_EQ(options.input[1].from, 10);
    EXPECT_EQ(options.input[1].to, 20);
    EXPECT_EQ(options.input[1].scanCodes, (std::vector<int>{203}));
    EXPECT_EQ(options.input[1].padBits, (1u << 4) | (1u << 27));
    EXPECT_TRUE(options.padScripted);

    const char *bad[] = {"0 z\n", "5-3 z\n", "x z\n", "4 q\n", "4 pad0\n", "4 pad25\n", "4\n", "4- z\n"};
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        SimOptions o;
        EXPECT_FALSE(parseSimInput(text, &o, &error));
        EXPECT_TRUE(contains(error, "line 1")) << error;
    }
}

TEST_F(Sim, BadCommandLinesAreRefused) {
    writeFile("bad.txt", "1 jump\n");
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-4"},
        {"--frames", "ten"},
        {"--seed", "x"},
        {"--input", "missing.txt"},
        {"--input", "bad.txt"},
        {"--state"},
        {"--bogus"},
    };
    for (const auto &args : bad) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_EQ(runArgs(args), 2);
    }
    EXPECT_FALSE(fileExists("system.dat")); // nothing ran
}
