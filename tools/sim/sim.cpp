// veskaria-sim: the real loop from start-up, on the headless kit, in the current folder, with
// scripted input and a JSON dump of the end state. Runs repeat exactly for the same arguments.
#include "sim.h"

#include "app/game.h"
#include "app/world.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/input.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/boss.h"
#include "stages/stage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
struct KeyName {
    const char *name;
    int scanCode;
};
constexpr KeyName keyNames[] = {
    {"up", 200}, {"down", 208},  {"left", 203},  {"right", 205}, {"z", 44},     {"x", 45},
    {"c", 46},   {"lshift", 42}, {"rshift", 54}, {"esc", 1},     {"lctrl", 29}, {"e", 18},
};

bool parseLong(const std::string &text, long *value) {
    if (text.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    *value = v;
    return true;
}

// Keys named on this pass are down, every other scripted key is up.
void applyInput(const SimOptions &options, long pass) {
    for (const KeyName &k : keyNames)
        headlessSetKey(k.scanCode, 0);
    uint32_t pad = 0;
    for (const SimInputRule &rule : options.input) {
        if (pass < rule.from || pass > rule.to)
            continue;
        for (int code : rule.scanCodes)
            headlessSetKey(code, 1);
        pad |= rule.padBits;
    }
    headlessSetPadButtons(pad);
}

void appendNumber(std::string &out, double v) {
    char buf[40];
    if (std::isfinite(v))
        std::snprintf(buf, sizeof buf, "%.17g", v);
    else
        std::snprintf(buf, sizeof buf, "null");
    out += buf;
}

struct JsonWriter {
    std::string out;
    bool first = true;
    void key(const char *name) {
        if (!first)
            out += ", ";
        first = false;
        out += '"';
        out += name;
        out += "\": ";
    }
    void field(const char *name, long v) {
        key(name);
        out += std::to_string(v);
    }
    void field(const char *name, double v) {
        key(name);
        appendNumber(out, v);
    }
    void open(const char *name) {
        key(name);
        out += '{';
        first = true;
    }
    void close() {
        out += '}';
        first = false;
    }
};

std::string stateJson(long passes) {
    JsonWriter j;
    j.out = "{";
    j.field("passes", passes);
    j.field("gameState", static_cast<long>(gameState));
    j.field("playHalt", static_cast<long>(playHalt));
    j.field("stageNo", static_cast<long>(stageNo));
    j.field("stageClock", static_cast<long>(stageClock));
    j.field("stageClockFrozen", static_cast<long>(stageClockFrozen));
    j.field("playFrame", static_cast<long>(playFrame));
    j.field("score", static_cast<long>(score));
    j.field("hiScore", static_cast<long>(hiScore));
    j.field("extendCount", static_cast<long>(extendCount));
    j.field("inDialogue", static_cast<long>(inDialogue));
    j.field("tallyShown", static_cast<long>(tallyShown));
    j.field("dialoguePage", static_cast<long>(dialoguePage));
    j.field("bossPhase", static_cast<long>(bossPhase));
    j.field("extraUnlocked", static_cast<long>(extraUnlocked));
    j.field("gameCleared", static_cast<long>(gameCleared));

    j.open("player");
    j.field("x", Player.x);
    j.field("y", Player.y);
    j.field("cx", Player.cx);
    j.field("cy", Player.cy);
    j.field("state", static_cast<long>(Player.state));
    j.field("invincible", static_cast<long>(Player.invincible));
    j.field("weapon", static_cast<long>(Player.weapon));
    j.field("lives", static_cast<long>(Player.lives));
    j.field("startLives", static_cast<long>(Player.startLives));
    j.field("mana", Player.mana);
    j.field("continuesLeft", static_cast<long>(Player.continuesLeft));
    j.field("deaths", static_cast<long>(Player.deaths));
    j.close();

    j.open("pad");
    j.field("shot", static_cast<long>(padShot));
    j.field("strong", static_cast<long>(padStrong));
    j.field("magic", static_cast<long>(padMagic));
    j.field("slow", static_cast<long>(padSlow));
    j.field("stop", static_cast<long>(padStop));
    j.close();

    j.key("bosses");
    j.out += '[';
    bool firstBoss = true;
    for (int i = 0; i < BOSS_COUNT; ++i) {
        const BossRecord &b = Boss[i];
        if (b.hp == 0)
            continue;
        if (!firstBoss)
            j.out += ", ";
        firstBoss = false;
        JsonWriter r;
        r.out = "{";
        r.field("index", static_cast<long>(i));
        r.field("hp", b.hp);
        r.field("maxHp", b.maxHp);
        r.field("fightState", static_cast<long>(b.fightState));
        r.field("x", b.x);
        r.field("y", b.y);
        j.out += r.out + "}";
    }
    j.out += ']';

    long bullets = 0, enemies = 0, items = 0, shots = 0, effects = 0, lasers = 0;
    for (const EnemyBulletRecord &b : EnemyBullet)
        bullets += b.state != 0;
    for (const EnemyRecord &e : Enemy)
        enemies += e.state == 1;
    for (const ItemRecord &it : Item)
        items += it.active != 0;
    for (const PlayerShotRecord &s : PlayerShot)
        shots += s.active != 0;
    for (const EffectRecord &ef : Effect)
        effects += ef.active != 0;
    for (const LaserRecord &l : Laser)
        lasers += l.state != 0;
    j.open("live");
    j.field("bullets", bullets);
    j.field("enemies", enemies);
    j.field("items", items);
    j.field("shots", shots);
    j.field("effects", effects);
    j.field("lasers", lasers);
    j.close();

    j.field("musicTrack", static_cast<long>(musicTrack));
    j.field("musicPlaying", static_cast<long>(musicTrack != 0 && isSoundPlaying(musicSlot) ? 1 : 0));
    j.out += "}";
    return j.out;
}

void usage() {
    std::fprintf(
        stderr,
        "usage: veskaria-sim [--frames N] [--input FILE] [--seed N] [--invulnerable] [--state FILE|-]\n"
        "  --frames N      stop after N passes of the loop (default: run until the program would end)\n"
        "  --input FILE    scripted input, one rule a line: FROM[-TO] KEY [KEY...]\n"
        "  --seed N        seed of randomUpTo\n"
        "  --invulnerable  the player is never hit\n"
        "  --state FILE    at the end write the state as one JSON object ('-' = stdout)\n");
}
} // namespace

bool parseSimInput(const std::string &text, SimOptions *options, std::string *error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string range;
        if (!(words >> range))
            continue; // blank or comment only
        SimInputRule rule;
        const size_t dash = range.find('-');
        const std::string fromText = range.substr(0, dash);
        const std::string toText = dash == std::string::npos ? fromText : range.substr(dash + 1);
        if (!parseLong(fromText, &rule.from) || !parseLong(toText, &rule.to) || rule.from < 1 ||
            rule.to < rule.from) {
            *error = "line " + std::to_string(lineNo) + ": bad pass range '" + range + "'";
            return false;
        }
        std::string key;
        int keys = 0;
        while (words >> key) {
            ++keys;
            bool known = false;
            for (const KeyName &k : keyNames) {
                if (key == k.name) {
                    rule.scanCodes.push_back(k.scanCode);
                    known = true;
                }
            }
            long button = 0;
            if (!known && key.size() > 3 && key.compare(0, 3, "pad") == 0 &&
                parseLong(key.substr(3), &button) && button >= 1 && button <= 24) {
                rule.padBits |= 1u << (button + 3);
                options->padScripted = true;
                known = true;
            }
            if (!known) {
                *error = "line " + std::to_string(lineNo) + ": unknown key '" + key + "'";
                return false;
            }
        }
        if (keys == 0) {
            *error = "line " + std::to_string(lineNo) + ": no keys after '" + range + "'";
            return false;
        }
        options->input.push_back(rule);
    }
    return true;
}

int runSim(const SimOptions &options, std::string *json) {
    headlessReset();
    resetWorld();
    seedRandom(options.seed);
    simInvulnerable = options.invulnerable ? 1 : 0;
    headlessSetPadConnected(options.padScripted ? 1 : 0);

    StartOptions start;
    start.askFullScreen = 0;
    start.windowed = 1;
    if (startGame(start) != 0) {
        std::fprintf(stderr, "veskaria-sim: the kit could not be initialised\n");
        return -1;
    }
    long passes = 0;
    while (options.frames < 0 || passes < options.frames) {
        ++passes;
        applyInput(options, passes);
        if (runOnePass() != 0)
            break;
    }
    if (json)
        *json = stateJson(passes);
    kitShutdown();
    return 0;
}

int simMain(int argc, char **argv) {
    SimOptions options;
    const char *statePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        if (arg == "--frames" && hasValue && parseLong(argv[i + 1], &value) && value >= 0) {
            options.frames = value;
            ++i;
        } else if (arg == "--seed" && hasValue && parseLong(argv[i + 1], &value) && value >= 0 &&
                   value <= 0xFFFFFFFFL) {
            options.seed = static_cast<uint32_t>(value);
            ++i;
        } else if (arg == "--input" && hasValue) {
            std::ifstream in(argv[i + 1], std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "veskaria-sim: cannot read %s\n", argv[i + 1]);
                return 2;
            }
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            if (!parseSimInput(text.str(), &options, &error)) {
                std::fprintf(stderr, "veskaria-sim: %s: %s\n", argv[i + 1], error.c_str());
                return 2;
            }
            ++i;
        } else if (arg == "--invulnerable") {
            options.invulnerable = true;
        } else if (arg == "--state" && hasValue) {
            statePath = argv[i + 1];
            ++i;
        } else {
            std::fprintf(stderr, "veskaria-sim: bad argument '%s'\n", arg.c_str());
            usage();
            return 2;
        }
    }
    std::string json;
    const int code = runSim(options, statePath ? &json : nullptr);
    if (code != 0 || !statePath)
        return code;
    if (std::strcmp(statePath, "-") == 0) {
        std::printf("%s\n", json.c_str());
        std::fflush(stdout);
        return 0;
    }
    std::ofstream out(statePath, std::ios::binary | std::ios::trunc);
    out << json << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "veskaria-sim: cannot write %s\n", statePath);
        return 1;
    }
    return 0;
}
