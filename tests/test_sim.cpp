// veskaria-sim: its command line, its input scripts, and whole runs of the real loop.
#include "test_support.h"

#include "app/game.h"
#include "assets/assets.h"
#include "assets/record.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "sim.h"
#include "stages/stage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Just enough JSON to read the driver's output back: objects, arrays, numbers, plain strings, null.
// parse() fails (returns null) on anything that is not one complete, valid value.
struct Json {
    enum Kind { NUMBER, STRING, NULLV, OBJECT, ARRAY } kind = NULLV;
    double number = 0;
    std::string text;
    std::map<std::string, Json> members;
    std::vector<Json> items;

    bool has(const std::string &key) const { return members.count(key) != 0; }
    const Json &operator[](const std::string &key) const { return members.at(key); }
    long integer() const { return static_cast<long>(number); }

    static std::unique_ptr<Json> parse(const std::string &text) {
        size_t at = 0;
        auto value = std::make_unique<Json>();
        if (!read(text, at, *value))
            return nullptr;
        skipSpace(text, at);
        return at == text.size() ? std::move(value) : nullptr;
    }

  private:
    static void skipSpace(const std::string &t, size_t &at) {
        while (at < t.size() && (t[at] == ' ' || t[at] == '\n' || t[at] == '\t' || t[at] == '\r'))
            ++at;
    }
    static bool readString(const std::string &t, size_t &at, std::string &out) {
        if (at >= t.size() || t[at] != '"')
            return false;
        for (++at; at < t.size() && t[at] != '"'; ++at) {
            if (t[at] == '\\' || static_cast<unsigned char>(t[at]) < 0x20)
                return false; // the driver's keys never need escapes
            out += t[at];
        }
        return at++ < t.size();
    }
    static bool read(const std::string &t, size_t &at, Json &v) {
        skipSpace(t, at);
        if (at >= t.size())
            return false;
        if (t.compare(at, 4, "null") == 0) {
            at += 4;
            v.kind = NULLV;
            return true;
        }
        if (t[at] == '"') {
            v.kind = STRING;
            return readString(t, at, v.text);
        }
        const char open = t[at];
        if (open == '{' || open == '[') {
            v.kind = open == '{' ? OBJECT : ARRAY;
            const char close = open == '{' ? '}' : ']';
            ++at;
            skipSpace(t, at);
            if (at < t.size() && t[at] == close) {
                ++at;
                return true;
            }
            for (;;) {
                Json item;
                if (v.kind == OBJECT) {
                    std::string key;
                    skipSpace(t, at);
                    if (!readString(t, at, key) || v.members.count(key))
                        return false;
                    skipSpace(t, at);
                    if (at >= t.size() || t[at++] != ':' || !read(t, at, item))
                        return false;
                    v.members.emplace(key, std::move(item));
                } else {
                    if (!read(t, at, item))
                        return false;
                    v.items.push_back(std::move(item));
                }
                skipSpace(t, at);
                if (at >= t.size())
                    return false;
                if (t[at] == close) {
                    ++at;
                    return true;
                }
                if (t[at++] != ',')
                    return false;
            }
        }
        // Numbers as JSON writes them: no leading '+', no bare '.', no inf or nan.
        static const std::regex number(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
        std::smatch m;
        const std::string rest = t.substr(at, 40);
        if (!std::regex_search(rest, m, number, std::regex_constants::match_continuous))
            return false;
        v.kind = NUMBER;
        v.number = std::strtod(m.str().c_str(), nullptr);
        at += m.length();
        return true;
    }
};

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
    SimOptions scripted(const std::string &script) {
        SimOptions options;
        std::string error;
        EXPECT_TRUE(parseSimInput(script, &options, &error)) << error;
        return options;
    }
    // A game from `stage` with the shot held (which also turns the conversations' pages and starts
    // the next game at the title) and the witch untouchable, for `frames` passes.
    void playWithShotHeld(int stage, long frames) {
        SimOptions options = scripted("1-100000 z\n");
        options.stage = stage;
        options.invulnerable = true;
        options.frames = frames;
        EXPECT_EQ(runSim(options, nullptr), 0);
    }
    static std::vector<std::string> lines(const std::string &text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // The trace of a run, one line a pass.
    std::vector<std::string> traceOf(SimOptions options) {
        options.tracePath = "trace.jsonl";
        options.traceEvery = 1;
        EXPECT_EQ(runSim(options, nullptr), 0);
        return lines(readFile("trace.jsonl"));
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
          "bosses",        "live",        "bullets",    "lasers",           "effects",       "breakTimer",
          "extraChosen",   "enemies"})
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

// The driver leaves the play frame's picture out unless asked: play is the same pass for pass, the
// magic attack's streaks (which draw random numbers), the beam and the strong shot included.
TEST_F(Sim, SkippingThePictureChangesNoPass) {
    SimOptions options = scripted("1-2000 z\n300-420 x\n600-605 c\n900-1100 left lshift\n1300-1305 c\n");
    options.stage = 1;
    options.weapon = 2;
    options.frames = 1500;
    const std::vector<std::string> skipped = traceOf(options);
    EXPECT_EQ(playPictureDrawn, 1) << "the loop draws again after the run";
    options.draw = true;
    const std::vector<std::string> drawn = traceOf(options);
    ASSERT_EQ(skipped.size(), 1500u);
    ASSERT_EQ(drawn.size(), skipped.size());
    for (size_t i = 0; i < skipped.size(); ++i)
        ASSERT_EQ(skipped[i], drawn[i]) << "pass " << i + 1;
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
    EXPECT_FALSE(options.input[0].mortal);

    SimOptions mortal;
    ASSERT_TRUE(parseSimInput("30-40 mortal\n50 z mortal\n", &mortal, &error)) << error;
    ASSERT_EQ(mortal.input.size(), 2u);
    EXPECT_TRUE(mortal.input[0].mortal);
    EXPECT_TRUE(mortal.input[0].scanCodes.empty());
    EXPECT_TRUE(mortal.input[1].mortal);
    EXPECT_EQ(mortal.input[1].scanCodes, (std::vector<int>{44}));

    const char *bad[] = {"0 z\n", "5-3 z\n", "x z\n", "4 qq\n", "4 pad0\n", "4 pad25\n", "4\n", "4- z\n"};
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
        {"--stage", "0"},
        {"--stage", "7"},
        {"--stage", "1", "--weapon", "0"},
        {"--stage", "1", "--weapon", "4"},
        {"--weapon", "2"}, // no --stage: it would do nothing
        {"--trace"},
        {"--trace", "t.jsonl", "--trace-every", "0"},
        {"--trace-every", "3"}, // no --trace
        {"--practice"},
        {"--practice", "stage:0"},
        {"--practice", "stage:7"},
        {"--practice", "stage:two"},
        {"--practice", "boss:ein:3"}, // Ein has two phases
        {"--practice", "boss:nobody:1"},
        {"--practice", "boss:azel"},
        {"--practice", "level:1"},
        {"--practice", "stage:1", "--stage", "1"},
    };
    for (const auto &args : bad) {
        std::string joined;
        for (const std::string &a : args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        EXPECT_EQ(runArgs(args), 2);
    }
    // A trace that cannot be written is found out before the game starts.
    EXPECT_EQ(runArgs({"--frames", "5", "--trace", "no-such-folder/t.jsonl"}), 1);
    EXPECT_FALSE(fileExists("system.dat")); // nothing ran
}

TEST_F(Sim, StateListsLiveEnemiesLasersAndTheRunningPhaseOfEachBoss) {
    spawnEnemy({.index = 5, .hp = 30, .type = 2, .x = 100, .y = 40, .angle = 1.0, .speed = 2});
    spawnEnemy({.index = 7, .hp = 20, .type = 1, .x = 10, .y = 10, .angle = 1.0, .speed = 2});
    Enemy[7].state = ENEMY_KILLED; // dying: no longer on the field
    const int laser = fireLaser({.x = 120.5,
                                 .y = 80,
                                 .length = 300,
                                 .angle = 1.25,
                                 .turnRate = 0,
                                 .warnFrames = 10,
                                 .endFrame = 100,
                                 .style = 0});
    ASSERT_NE(laser, NO_INDEX);
    Laser[laser].state = 2;
    bossPhase = 2;
    Boss[1].hp = 500;
    Boss[1].maxHp = 2400;
    Boss[1].clock = 17;
    Boss[1].phaseTime[2] = 33;
    Boss[1].phaseHp[2] = 1200;
    stageClock = 5103;
    breakTimer = 12;

    // The reader this file checks the output with refuses what is not JSON.
    for (const char *notJson : {"{\"a\": 1,}", "{\"a\": nan}", "{\"a\": 1} {}", "[1 2]", "{\"a\": .5}"})
        EXPECT_FALSE(Json::parse(notJson)) << notJson;

    std::string text = "stale text the writer must replace";
    simStateJson(text, 42);
    const auto json = Json::parse(text);
    ASSERT_TRUE(json) << text;
    EXPECT_EQ((*json)["passes"].integer(), 42);
    EXPECT_EQ((*json)["stageClock"].integer(), 5103);
    EXPECT_EQ((*json)["breakTimer"].integer(), 12);
    EXPECT_EQ((*json)["bossPhase"].integer(), 2);

    const Json &enemies = (*json)["enemies"];
    ASSERT_EQ(enemies.items.size(), 1u) << text;
    EXPECT_EQ(enemies.items[0]["index"].integer(), 5);
    EXPECT_EQ(enemies.items[0]["hp"].integer(), 30);
    EXPECT_EQ(enemies.items[0]["x"].number, 100);
    EXPECT_EQ(enemies.items[0]["y"].number, 40);
    EXPECT_EQ(enemies.items[0]["type"].integer(), 2);
    EXPECT_EQ((*json)["live"]["enemies"].integer(), 1);

    const Json &lasers = (*json)["lasers"];
    ASSERT_EQ(lasers.items.size(), 1u) << text;
    EXPECT_EQ(lasers.items[0]["index"].integer(), laser);
    EXPECT_EQ(lasers.items[0]["x"].number, 120.5);
    EXPECT_EQ(lasers.items[0]["y"].number, 80);
    EXPECT_EQ(lasers.items[0]["angle"].number, 1.25); // full precision survives
    EXPECT_EQ(lasers.items[0]["length"].integer(), 300);
    EXPECT_EQ(lasers.items[0]["state"].integer(), 2);
    EXPECT_EQ((*json)["live"]["lasers"].integer(), 1);

    const Json &bosses = (*json)["bosses"];
    ASSERT_EQ(bosses.items.size(), 1u) << text;
    EXPECT_EQ(bosses.items[0]["index"].integer(), 1);
    EXPECT_EQ(bosses.items[0]["clock"].integer(), 17);
    EXPECT_EQ(bosses.items[0]["phaseTime"].integer(), 33);
    EXPECT_EQ(bosses.items[0]["phaseHp"].integer(), 1200);
}

// A world as an abandoned game leaves it: mid-fight in the extra stage, field full, panel up.
void dirtyTheWorld() {
    gameState = STATE_TITLE;
    stageNo = EXTRA_STAGE;
    extraChosen = 1;
    stageClock = 4000;
    stageClockFrozen = 1;
    bossPhase = 3;
    breakTimer = 57;
    tallyShown = 1;
    inDialogue = 1;
    score = 12345;
    hiScore = 20000000;
    Player.weapon = 2;
    Player.lives = 0;
    Player.continuesLeft = 1;
    bannerX = 300;
    sceneryZ = 12;
    spawnEnemy({.index = 50, .hp = 20, .type = 1, .x = 100, .y = 100, .angle = 1.0, .speed = 1});
    fireBullet({.x = 100, .y = 100, .angle = 1.0, .speed = 2, .kind = 4, .colour = 0, .state = 1});
    fireLaser({.x = 100,
               .y = 100,
               .length = 300,
               .angle = 1.0,
               .turnRate = 0,
               .warnFrames = 10,
               .endFrame = 100,
               .style = 0});
    selectTrack(2);
}

TEST_F(Sim, StartAtStageIsAFreshGameAsTheStageChangeLeavesIt) {
    struct Case {
        int stage, weapon;
    };
    for (const Case c : {Case{1, 1}, Case{2, 3}, Case{5, 2}, Case{EXTRA_STAGE, 3}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " weapon " + std::to_string(c.weapon));
        dirtyTheWorld();
        startAtStage(c.stage, c.weapon);
        EXPECT_EQ(gameState, STATE_PLAY);
        EXPECT_EQ(stageNo, c.stage);
        EXPECT_EQ(Player.weapon, c.weapon);
        EXPECT_EQ(stageClock, 0);
        EXPECT_EQ(stageClockFrozen, 0);
        EXPECT_EQ(bossPhase, 1);
        EXPECT_EQ(breakTimer, 0);
        EXPECT_EQ(tallyShown, 0);
        EXPECT_EQ(inDialogue, 0);
        EXPECT_EQ(bannerX, -100);
        EXPECT_EQ(bannerY, 200);
        EXPECT_EQ(sceneryZ, 0);
        EXPECT_EQ(musicTrack, 0);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(hiScore, 20000000); // a new game keeps the record
        EXPECT_EQ(Enemy[50].state, 0);
        long live = 0;
        for (const EnemyBulletRecord &b : EnemyBullet)
            live += b.state != 0;
        for (const LaserRecord &l : Laser)
            live += l.state != 0;
        EXPECT_EQ(live, 0);
        // The extra stage's item: 3 lives and no continues whatever the configuration says.
        const bool extra = c.stage == EXTRA_STAGE;
        EXPECT_EQ(extraChosen, extra ? 1 : 0);
        EXPECT_EQ(Player.lives, extra ? 3 : Player.startLives);
        EXPECT_NE(Player.startLives, 3); // or the line above could not tell the two apart
        EXPECT_EQ(Player.continuesLeft, extra ? 0 : 3);
    }
}

// Starting at a stage from the command line skips the title: the first pass is already play.
TEST_F(Sim, StageAndWeaponFromTheCommandLine) {
    struct Case {
        const char *stage, *weapon;
        int lives, continues;
    };
    for (const Case c : {Case{"1", "2", 2, 3}, Case{"2", "3", 2, 3}, Case{"6", "1", 3, 0}}) {
        SCOPED_TRACE(std::string("stage ") + c.stage);
        ASSERT_EQ(runArgs({"--stage", c.stage, "--weapon", c.weapon, "--frames", "1", "--state", "s.json"}),
                  0);
        const auto json = Json::parse(readFile("s.json"));
        ASSERT_TRUE(json);
        EXPECT_EQ((*json)["gameState"].integer(), STATE_PLAY);
        EXPECT_EQ((*json)["stageNo"].integer(), std::atoi(c.stage));
        EXPECT_EQ((*json)["player"]["weapon"].integer(), std::atoi(c.weapon));
        EXPECT_EQ((*json)["player"]["lives"].integer(), c.lives);
        EXPECT_EQ((*json)["player"]["continuesLeft"].integer(), c.continues);
        EXPECT_EQ((*json)["playFrame"].integer(), 1);
        EXPECT_EQ((*json)["live"]["enemies"].integer(), 0);
        EXPECT_EQ((*json)["live"]["bullets"].integer(), 0);
    }
    // Stage 1's script ran its first frame on the first pass.
    ASSERT_EQ(runArgs({"--stage", "1", "--frames", "1", "--state", "s.json"}), 0);
    EXPECT_EQ((*Json::parse(readFile("s.json")))["stageClock"].integer(), 1);
}

// A practice from the command line names itself and the screen in the state; the screen follows the
// game from the title to the extras screen and play.
TEST_F(Sim, PracticeFromTheCommandLineIsNamedInTheState) {
    ASSERT_EQ(runArgs({"--practice", "stage:3", "--weapon", "2", "--frames", "1", "--state", "s.json"}), 0);
    auto json = Json::parse(readFile("s.json"));
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["screen"].text, "play");
    EXPECT_EQ((*json)["practice"]["kind"].text, "stage");
    EXPECT_EQ((*json)["practice"]["stage"].integer(), 3);
    EXPECT_EQ((*json)["practice"]["result"].text, "running");
    EXPECT_EQ((*json)["stageNo"].integer(), 3);
    EXPECT_EQ((*json)["player"]["weapon"].integer(), 2);

    struct Case {
        const char *script;
        long frames;
        const char *screen;
    };
    for (const Case c : {Case{"", 1, "title"}, Case{"2 right\n", 3, "extras"},
                         Case{"2 right\n5 z\n", 6, "stage-practice"}, Case{"1 z\n", 2, "weapon-select"}}) {
        SCOPED_TRACE(c.screen);
        writeFile("in.txt", c.script);
        ASSERT_EQ(runArgs({"--input", "in.txt", "--frames", std::to_string(c.frames), "--state", "s.json"}),
                  0);
        json = Json::parse(readFile("s.json"));
        ASSERT_TRUE(json);
        EXPECT_EQ((*json)["screen"].text, c.screen);
        EXPECT_FALSE(json->has("practice"));
    }
}

// Beyond the bookkeeping the two starts differ in by design (the pass count, the phase the stage
// change sets, and the extra stage's item flag, which the E back door does not set), a run started
// at a stage plays frame for frame as the same game started from the title does, deaths included.
TEST_F(Sim, StartingAtAStagePlaysAsTheTitleStartsIt) {
    struct Case {
        int stage;
        const char *titleScript, *stageScript; // the same keys on the first play frame
        long playFrames;
    };
    const Case cases[] = {
        {1, "1 z\n14 z\n", "1 z\n", 1000},
        {EXTRA_STAGE, "1 z\n14 z e\n", "1 z e\n", 300},
    };
    // The state hash (last) covers the phase too, so it goes with it.
    const std::regex bookkeeping(R"re("(passes|bossPhase|extraChosen)": -?[0-9]+, |, "stateHash": [0-9]+)re");
    for (const Case &c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        SimOptions title = scripted(c.titleScript);
        title.frames = 13 + c.playFrames; // play from pass 14 on
        std::vector<std::string> fromTitle = traceOf(title);
        ASSERT_EQ(fromTitle.size(), static_cast<size_t>(title.frames));
        fromTitle.erase(fromTitle.begin(), fromTitle.begin() + 13);

        SimOptions direct = scripted(c.stageScript);
        direct.frames = c.playFrames;
        direct.stage = c.stage;
        const std::vector<std::string> fromStage = traceOf(direct);
        ASSERT_EQ(fromStage.size(), fromTitle.size());

        for (size_t i = 0; i < fromStage.size(); ++i) {
            const std::string a = std::regex_replace(fromTitle[i], bookkeeping, "");
            const std::string b = std::regex_replace(fromStage[i], bookkeeping, "");
            ASSERT_EQ(a, b) << "play frame " << i + 1;
        }
        const auto last = Json::parse(fromStage.back());
        ASSERT_TRUE(last);
        EXPECT_EQ((*last)["stageNo"].integer(), c.stage);
        if (c.stage == 1) { // the comparison covered the stage's first waves and hits
            EXPECT_GE((*last)["player"]["deaths"].integer(), 1);
        }
    }
}

TEST_F(Sim, TraceWritesOneStateLineEveryKPasses) {
    struct Case {
        long every;
        std::vector<long> passes;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {3, {3, 6, 9}},
        {10, {10}},
        {11, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("every " + std::to_string(c.every));
        ASSERT_EQ(runArgs({"--stage", "1", "--frames", "10", "--trace", "t.jsonl", "--trace-every",
                           std::to_string(c.every), "--state", "s.json"}),
                  0);
        const std::string text = readFile("t.jsonl");
        const std::vector<std::string> got = lines(text);
        ASSERT_EQ(got.size(), c.passes.size()) << text;
        long lastClock = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            const auto json = Json::parse(got[i]);
            ASSERT_TRUE(json) << got[i];
            EXPECT_EQ((*json)["passes"].integer(), c.passes[i]);
            EXPECT_GT((*json)["stageClock"].integer(), lastClock);
            lastClock = (*json)["stageClock"].integer();
        }
        // The last line of a run that ends on a traced pass is the end state itself.
        if (!got.empty() && c.passes.back() == 10) {
            EXPECT_EQ(got.back() + "\n", readFile("s.json"));
        }
    }
}

// Stage 1 standing still: the witch is hit at about pass 611 and again at about 920.
TEST_F(Sim, MortalPassesLiftInvulnerability) {
    struct Case {
        const char *script;
        long deaths;
    };
    const Case cases[] = {
        {"", 0},
        {"500-700 mortal\n", 1}, // the first hit lands, the second falls outside and misses again
        {"1-1000 mortal\n", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        SimOptions options = scripted(c.script);
        options.stage = 1;
        options.frames = 1000;
        options.invulnerable = true;
        const auto json = Json::parse(runJson(options));
        ASSERT_TRUE(json);
        EXPECT_EQ((*json)["player"]["deaths"].integer(), c.deaths);
    }
}

// Music is only ever streamed: a track decoded whole as it is loaded holds the game up for a
// fraction of a second, at a stage's start, as a boss appears or as the ending begins. Played
// through with the shot held, these runs meet every kind of track change of a game: stage 1 into
// stage 2 (its stage and boss themes, then stage 2's), stage 5 through the ending to the title, and
// the extra stage back to the title; the held shot then starts a new game there.
TEST_F(Sim, EveryTrackChangeOfAGameStreamsTheTrack) {
    ASSERT_TRUE(linkGameAsset("music")) << "the generated assets are missing";
    struct Case {
        int stage;
        long frames;
        std::vector<int> tracks; // loaded in this order
    };
    const Case cases[] = {
        {1, 8600, {2, 3, 4}}, {5, 21000, {10, 11, 12, 13, 1, 2}}, {EXTRA_STAGE, 42000, {14, 15, 16, 1, 2}}};
    for (const Case &c : cases) {
        SCOPED_TRACE("from stage " + std::to_string(c.stage));
        playWithShotHeld(c.stage, c.frames);
        std::vector<int> loaded;
        for (int k = 0; k < headlessSoundLoadCount(); ++k) {
            const SoundState s = headlessSoundLoad(k);
            int track = 0;
            if (std::sscanf(std::filesystem::path(s.file).filename().c_str(), "music%d.ogg", &track) != 1)
                continue;
            loaded.push_back(track);
            EXPECT_EQ(s.streamed, 1) << "track " << track;
        }
        EXPECT_EQ(loaded, c.tracks);
    }
}

// A stage's scenery read from its file costs 20-30 ms of the game's thread, more than a frame: only
// the first stage of a game may read it as it starts. Every later scenery (the next stage's at each
// hand-over, stage 1's as the ending begins and again for the game started from the title after
// it) is read ahead during the frames before, and its second copy shares the first.
TEST_F(Sim, EverySceneryAfterAGamesFirstStageIsReadAhead) {
    ASSERT_TRUE(linkGameAsset("media")) << "the generated assets are missing";
    struct Case {
        int stage;
        long frames;
        std::vector<std::string> loads; // file, then how it was had: read, ahead or copy
    };
    const Case cases[] = {
        {1, 8600, {"stage1 read", "stage2 ahead", "stage2 copy"}},
        {2, 10300, {"stage2 read", "stage2 copy", "stage3 ahead", "stage3 copy"}},
        {3, 10100, {"stage3 read", "stage3 copy", "stage4 ahead"}},
        {4, 13600, {"stage4 read", "stage5 ahead", "stage5 copy"}},
        {5, 21000, {"stage5 read", "stage5 copy", "stage1 ahead", "stage1 ahead"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("from stage " + std::to_string(c.stage));
        playWithShotHeld(c.stage, c.frames);
        std::vector<std::string> loads;
        for (int k = 0; k < headlessModelLoadCount(); ++k) {
            const ModelLoad m = headlessModelLoad(k);
            EXPECT_EQ(m.ok, 1) << m.file;
            const char *how[] = {" read", " ahead", " copy"};
            loads.push_back(std::filesystem::path(m.file).stem().string() + how[int(m.source)]);
        }
        EXPECT_EQ(loads, c.loads);
    }
}
