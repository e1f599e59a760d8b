// veskaria-sim: the real loop from start-up, on the headless kit, in the current folder, with
// scripted input and a JSON dump of the end state. Runs repeat exactly for the same arguments.
#include "sim.h"

#include "app/extras.h"
#include "app/game.h"
#include "app/practice.h"
#include "app/replay.h"
#include "app/settings_screen.h"
#include "app/take_over.h"
#include "app/world.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/input.h"
#include "core/language.h"
#include "core/practice.h"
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
#include <utility>

namespace {
// Accepts a string only if strtol consumes it to the end: "12" gives 12, while "12x" and "" are
// refused and leave *value alone. A sign passes, so "-5" gives -5 and callers check the range
// themselves.
bool parseLong(const std::string &text, long *value) {
    if (text.empty())
        return false;
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would make a good number look bad.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    *value = v;
    return true;
}

// Keys named on this pass are down, every other scripted key is up; a `mortal` rule over this pass
// lifts --invulnerable. The keys are physical ones: the player's binding in settings.txt applies.
void applyInput(const SimOptions &options, long pass) {
    // Release comes in a loop of its own, before any press. With the rules "1-10 z" and "20 z", a
    // single loop would press z for the first rule on pass 5 and let it go again for the second.
    for (const SimInputRule &rule : options.input)
        for (int code : rule.scanCodes)
            headlessSetKey(code, 0);
    uint32_t pad = 0;
    bool mortal = false;
    for (const SimInputRule &rule : options.input) {
        // Both ends belong to the range: a rule 5-7 acts on passes 5, 6 and 7.
        if (pass < rule.from || pass > rule.to)
            continue;
        for (int code : rule.scanCodes)
            headlessSetKey(code, 1);
        pad |= rule.padBits;
        mortal = mortal || rule.mortal;
    }
    // The pad is set as one whole mask, so a button no active rule names is released without a
    // separate step.
    headlessSetPadButtons(pad);
    // Worked out anew on every pass, so protection returns by itself once a mortal range is over.
    // Without --invulnerable, a mortal rule changes nothing here.
    simInvulnerable = options.invulnerable && !mortal ? 1 : 0;
}

// Appends to a caller's buffer, so a trace reuses one buffer for every line.
struct JsonWriter {
    // A reference, not a copy: the caller's string must outlive the writer.
    std::string &out;
    // True while the innermost open object or array has no item yet. One flag serves every depth,
    // because closing a level sets it to false: what was just closed is itself an item of the
    // level around it.
    bool first = true;
    void separate() {
        if (!first)
            out += ", ";
        first = false;
    }
    // The name goes out unescaped, so it must hold no quote, backslash or control character.
    void key(const char *name) {
        separate();
        out += '"';
        out += name;
        out += "\": ";
    }
    void field(const char *name, long v) {
        key(name);
        // A 64-bit long needs at most 20 characters with its sign, plus the terminating zero.
        char buf[24];
        std::snprintf(buf, sizeof buf, "%ld", v);
        out += buf;
    }
    // Without this overload an int argument would be ambiguous, since it converts equally well to
    // long and to double.
    void field(const char *name, int v) { field(name, static_cast<long>(v)); }
    void field(const char *name, double v) {
        key(name);
        char buf[40];
        // Seventeen significant digits bring back the same double when read again. JSON has no
        // notation for infinity or NaN, so those become null.
        if (std::isfinite(v))
            std::snprintf(buf, sizeof buf, "%.17g", v);
        else
            std::snprintf(buf, sizeof buf, "null");
        out += buf;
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
    void openArray(const char *name) {
        key(name);
        out += '[';
        first = true;
    }
    void closeArray() {
        out += ']';
        first = false;
    }
    // Array elements have no name, so this writes the comma itself instead of going through key.
    void openElement() {
        separate();
        out += '{';
        first = true;
    }
    void text(const char *name, const char *v) {
        key(name);
        out += '"';
        out += v; // only the driver's own words: nothing to escape
        out += '"';
    }
};

// The names stand in the numeric order of the practice results, so a new result needs its name at
// the matching place. A value outside 0..PRACTICE_LEFT gives "unknown" instead of reading past the
// table.
const char *practiceResultName(int result) {
    static const char *const names[] = {"running", "cleared",   "lost", "captured",
                                        "broken",  "timed-out", "left"};
    return result >= 0 && result <= PRACTICE_LEFT ? names[result] : "unknown";
}

// Called only while a practice is on. That is why the last branch of the kind can say "take-over"
// without testing for it: PRACTICE_NONE does not get here.
void practiceJson(JsonWriter &j) {
    j.open("practice");
    j.text("kind", practiceKind == PRACTICE_STAGE  ? "stage"
                   : practiceKind == PRACTICE_BOSS ? "boss"
                                                   : "take-over");
    if (practiceKind == PRACTICE_TAKE_OVER) {
        // where it was taken over is said beside the state
    } else if (practiceKind == PRACTICE_STAGE) {
        j.field("stage", practiceStage);
    } else {
        const PracticePhase &p = practicePhases[practiceEntry];
        j.text("boss", p.key);
        j.field("phase", p.phase);
    }
    j.text("result", practiceResultName(practiceResult));
    j.field("score", practiceScore);
    j.close();
}
} // namespace

// Replaces the contents of out with one JSON object on a single line, which lets the trace put one
// state on each line. It reads the game's globals as they are at the moment, and its callers run
// it before kitShutdown. The outer braces are written by hand because open would ask for a name.
void simStateJson(std::string &out, long passes) {
    out.clear();
    out += '{';
    JsonWriter j{out};
    j.field("passes", passes);
    j.text("screen", screenName());
    // The key is absent outside a practice, so readers of the JSON must treat it as optional.
    if (practiceKind != PRACTICE_NONE)
        practiceJson(j);
    j.field("gameState", gameState);
    j.field("playHalt", playHalt);
    j.field("stageNo", stageNo);
    j.field("extraChosen", extraChosen);
    j.field("stageClock", stageClock);
    j.field("stageClockFrozen", stageClockFrozen);
    j.field("playFrame", playFrame);
    j.field("score", score);
    j.field("hiScore", hiScore);
    j.field("extendCount", extendCount);
    j.field("inDialogue", inDialogue);
    j.field("tallyShown", tallyShown);
    j.field("dialoguePage", dialoguePage);
    j.field("bossPhase", bossPhase);
    j.field("breakTimer", breakTimer);
    j.field("extraUnlocked", extraUnlocked);
    j.field("gameCleared", gameCleared);

    j.open("player");
    j.field("x", Player.x);
    j.field("y", Player.y);
    j.field("cx", Player.cx);
    j.field("cy", Player.cy);
    j.field("state", Player.state);
    j.field("invincible", Player.invincible);
    j.field("weapon", Player.weapon);
    j.field("lives", Player.lives);
    j.field("startLives", Player.startLives);
    j.field("mana", Player.mana);
    j.field("continuesLeft", Player.continuesLeft);
    j.field("deaths", Player.deaths);
    j.close();

    j.open("pad");
    j.field("shot", padShot);
    j.field("strong", padStrong);
    j.field("magic", padMagic);
    j.field("slow", padSlow);
    j.field("stop", padStop);
    j.close();

    // phaseTime and phaseHp are those of the running phase (bossPhase; the arrays count from 1).
    const bool phaseInRange = bossPhase >= 1 && bossPhase < BOSS_PHASES;
    j.openArray("bosses");
    for (int i = 0; i < BOSS_COUNT; ++i) {
        const BossRecord &b = Boss[i];
        // Empty slots are skipped, so an element's position in the array need not be its slot
        // number; "index" carries that. The same goes for the enemies and lasers below.
        if (b.hp == 0)
            continue;
        j.openElement();
        j.field("index", i);
        j.field("hp", b.hp);
        j.field("maxHp", b.maxHp);
        j.field("fightState", b.fightState);
        j.field("x", b.x);
        j.field("y", b.y);
        j.field("clock", b.clock);
        // With bossPhase at 0 or past the last phase the two fields are left out, rather than
        // reading an array element that belongs to no running phase.
        if (phaseInRange) {
            j.field("phaseTime", b.phaseTime[bossPhase]);
            j.field("phaseHp", b.phaseHp[bossPhase]);
        }
        j.close();
    }
    j.closeArray();

    // Enemies and lasers are counted while they are listed; the other four kinds are only counted,
    // further down. All six totals come out together under "live".
    long bullets = 0, enemies = 0, items = 0, shots = 0, effects = 0, lasers = 0;
    j.openArray("enemies");
    for (int i = 0; i < ENEMY_COUNT; ++i) {
        const EnemyRecord &e = Enemy[i];
        if (e.state != ENEMY_ALIVE)
            continue;
        ++enemies;
        j.openElement();
        j.field("index", i);
        j.field("hp", e.hp);
        j.field("x", e.x);
        j.field("y", e.y);
        j.field("type", e.type);
        j.close();
    }
    j.closeArray();
    j.openArray("lasers");
    for (int i = 0; i < LASER_COUNT; ++i) {
        const LaserRecord &l = Laser[i];
        if (l.state == 0)
            continue;
        ++lasers;
        j.openElement();
        j.field("index", i);
        j.field("x", l.x);
        j.field("y", l.y);
        j.field("angle", l.angle);
        j.field("length", l.length);
        j.field("state", l.state);
        j.close();
    }
    j.closeArray();

    // The comparison yields 0 or 1, so adding it up counts the slots in use.
    for (const EnemyBulletRecord &b : EnemyBullet)
        bullets += b.state != 0;
    for (const ItemRecord &it : Item)
        items += it.active != 0;
    for (const PlayerShotRecord &s : PlayerShot)
        shots += s.active != 0;
    for (const EffectRecord &ef : Effect)
        effects += ef.active != 0;
    j.open("live");
    j.field("bullets", bullets);
    j.field("enemies", enemies);
    j.field("items", items);
    j.field("shots", shots);
    j.field("effects", effects);
    j.field("lasers", lasers);
    j.close();

    j.open("settings");
    j.field("musicVolume", busVolume(BUS_MUSIC));
    j.field("effectsVolume", busVolume(BUS_EFFECTS));
    j.field("language", gameLanguage);
    j.field("cursor", settingsCursor);
    j.field("waiting", settingsWaiting);
    j.close();

    j.field("musicTrack", musicTrack);
    // The slot is asked about only when a track is set; with track 0 the answer is 0 straight
    // away.
    j.field("musicPlaying", musicTrack != 0 && isSoundPlaying(musicSlot) ? 1 : 0);
    // What decides the game, as a replay's checkpoints hash it: two runs that end with the same counts
    // can still differ in one bullet's last bit. The top 52 bits, so any JSON reader holds it exactly.
    j.field("stateHash", static_cast<long>(gameStateHash() >> 12));
    out += '}';
}

namespace {

// The bosses' keys, in the order of the practice list: "ein rose almana ...".
std::string bossKeys() {
    // Drops a key equal to the one just before it, which is enough as long as a boss's phases
    // stand next to each other in the table: a, a, b gives "a b", but a, b, a would give "a b a".
    std::string keys;
    for (int i = 0; i < PRACTICE_PHASES; ++i) {
        if (i > 0 && std::strcmp(practicePhases[i].key, practicePhases[i - 1].key) == 0)
            continue;
        keys += keys.empty() ? "" : " ";
        keys += practicePhases[i].key;
    }
    return keys;
}

// Goes to stderr, so a state or trace written to stdout stays free of it. The boss names come from
// the practice table, so the help follows that table when it changes.
void usage() {
    std::fprintf(
        stderr,
        "usage: veskaria-sim [--frames N] [--input FILE] [--seed N] [--invulnerable] [--screen settings]\n"
        "                    [--stage N | --practice stage:N | --practice boss:NAME:P] [--weapon W]\n"
        "                    [--state FILE|-] [--trace FILE [--trace-every K]]\n"
        "                    [--record FILE] | --replay FILE [--state FILE|-]   [--draw]\n"
        "  --frames N        stop after N passes of the loop (default: run until the program would end)\n"
        "  --input FILE      scripted input, one rule a line: FROM[-TO] KEY [KEY...]; the word\n"
        "                    'mortal' among the keys lets the witch be hit over those passes.\n"
        "                    Keys are physical ones (the binding in settings.txt applies): a..z,\n"
        "                    0..9, up, down, left, right, space, return, tab, backspace, esc,\n"
        "                    lshift, rshift, lctrl, rctrl, lalt, ralt; pad1..pad24 are pad buttons\n"
        "  --seed N          seed of randomUpTo\n"
        "  --invulnerable    the player is never hit (except over 'mortal' passes)\n"
        "  --screen settings start on the settings screen (it leaves to the title)\n"
        "  --stage N         after start-up, begin a fresh game at stage N (1..5, 6 = extra stage)\n"
        "  --practice WHAT   after start-up, begin a practice: stage:N (1..6), or boss:NAME:P, a boss\n"
        "                    phase (NAME one of %s)\n"
        "  --weapon W        weapon of that game or practice, 1..3 (default 1)\n"
        "  --state FILE      at the end write the state as one JSON object ('-' = stdout)\n"
        "  --trace FILE      write the state as one JSON line after every K-th pass ('-' = stdout)\n"
        "  --trace-every K   K for --trace (default 1)\n"
        "  --record FILE     write the run's first game (to its end, or as far as the run goes) as a replay\n"
        "  --replay FILE     play a replay as fast as possible and check every checkpoint: exit 0 when\n"
        "                    all match, 1 at the first that does not, 2 for a file that cannot be played\n"
        "  --draw            draw the play frame's picture too (nothing shows it; skipped by default)\n"
        "  --seek PASS       with --replay: play the replay's first PASS passes (checking its checkpoints)\n"
        "                    and write the state there (stdout, or --state FILE) with the replay and pass\n"
        "  --save-snapshot FILE   with --seek: write a snapshot of play at that pass\n"
        "  --from-snapshot FILE   with --replay: start from a snapshot taken from it (then --seek on)\n"
        "  --take-over       after --seek: the witch is the --input script's (its passes counted from\n"
        "                    here) for --frames passes or until play ends; --record keeps the attempt\n",
        bossKeys().c_str());
}
} // namespace

// Sets practiceKind and practiceWhat together, or on failure sets only the error. practiceWhat
// depends on the kind: a stage number for a stage practice, an index into practicePhases for a
// boss. runSim passes it on accordingly.
bool parsePracticeChoice(const std::string &text, SimOptions *options, std::string *error) {
    long value = 0;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (text.rfind("stage:", 0) == 0) {
        if (!parseLong(text.substr(6), &value) || value < 1 || value > EXTRA_STAGE) {
            *error = "the stage is 1..6 (6 = the extra stage)";
            return false;
        }
        options->practiceKind = PRACTICE_STAGE;
        options->practiceWhat = static_cast<int>(value);
        return true;
    }
    // The last colon parts the name from the phase. In "boss:rose:2" it stands at 9, giving the
    // four letters from 5 on and then "2". In "boss:2" the last colon is at 4 and in "boss::2" at
    // 5, so neither passes the test for more than 5.
    const size_t colon = text.rfind(':');
    if (text.rfind("boss:", 0) == 0 && colon > 5) {
        const std::string name = text.substr(5, colon - 5);
        // The range test merely limits the number; whether this boss has such a phase is for the
        // table lookup to decide, which reports a miss as a negative index.
        const int entry = parseLong(text.substr(colon + 1), &value) && value >= 1 && value <= 9
                              ? practicePhaseIndexByKey(name.c_str(), static_cast<int>(value))
                              : -1;
        if (entry < 0) {
            *error = "no such boss phase (bosses: " + bossKeys() + ")";
            return false;
        }
        options->practiceKind = PRACTICE_BOSS;
        options->practiceWhat = entry;
        return true;
    }
    *error = "expected stage:N or boss:NAME:P";
    return false;
}

// Appends one rule for each line that holds one, so a second call adds to the first. On an error
// the rules of earlier lines stay in options; simMain gives up at that point and does not use
// them.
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
        // Reading by words skips blanks and a trailing CR, so scripts with CR LF line ends work as
        // well.
        if (!(words >> range))
            continue; // blank or comment only
        SimInputRule rule;
        const size_t dash = range.find('-');
        // "30-60" splits into 30 and 60. Without a dash the whole word is both ends, so "30" means
        // pass 30 alone. "-5" and "5-" leave one side empty, which parseLong refuses.
        const std::string fromText = range.substr(0, dash);
        const std::string toText = dash == std::string::npos ? fromText : range.substr(dash + 1);
        // Passes count from 1, so a rule starting at 0 is refused, as is a range running
        // backwards.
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
            // The word was counted in keys already, so a line such as "100-200 mortal" is complete
            // without a real key.
            if (key == "mortal") {
                rule.mortal = true;
                continue;
            }
            if (const int code = keyOfDriverName(key.c_str()); code > 0) {
                rule.scanCodes.push_back(code);
                known = true;
            }
            long button = 0;
            // Tried only after the keyboard names. The length test makes sure that something
            // follows "pad", and the number must be 1 to 24.
            if (!known && key.size() > 3 && key.compare(0, 3, "pad") == 0 &&
                parseLong(key.substr(3), &button) && button >= 1 && button <= 24) {
                // Button 1 is bit 4 of the mask, so pad1 gives 0x10 and pad24 gives bit 27.
                rule.padBits |= 1u << (button + 3);
                // Set when the script merely names a button, whether or not its passes are
                // reached; runSim connects the pad from this before start-up.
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

// Opens applyInput to code outside this file's unnamed namespace. seekReplay calls it after a
// take-over with passes counted from there, so a script's pass 1 is then the first one after the
// take-over.
void applySimInput(const SimOptions &options, long pass) { applyInput(options, pass); }

namespace {

// Nothing is shown in a headless run: the play frame's picture is skipped unless asked for, and drawn
// again once the run is over, for callers that drive the loop themselves afterwards.
struct PictureChoice {
    explicit PictureChoice(bool draw) { playPictureDrawn = draw ? 1 : 0; }
    // Sets the flag to 1 rather than to its former value, and does so on each return path of the
    // function that holds the object. Copying is forbidden because a copy's end would switch
    // drawing on too early.
    ~PictureChoice() { playPictureDrawn = 1; }
    PictureChoice(const PictureChoice &) = delete;
    PictureChoice &operator=(const PictureChoice &) = delete;
};

} // namespace

// Starts the game, plays passes until the limit or the program's end, then closes the recording
// and the kit. Returns 0 on success, 1 when the trace or the recording could not be written and -1
// when start-up fails. json may be null when no end state is wanted.
int runSim(const SimOptions &options, std::string *json) {
    const PictureChoice picture(options.draw);
    FILE *trace = nullptr;
    const bool traceToStdout = options.tracePath == "-";
    // Opened before the world is touched, so a path that cannot be written ends the call with
    // nothing started.
    if (!options.tracePath.empty()) {
        trace = traceToStdout ? stdout : std::fopen(options.tracePath.c_str(), "wb");
        if (!trace) {
            std::fprintf(stderr, "veskaria-sim: cannot write %s\n", options.tracePath.c_str());
            return 1;
        }
    }
    // Clears what an earlier run in the same process left behind, then seeds the random numbers,
    // all before start-up, so that equal arguments begin from equal state.
    headlessReset();
    resetWorld();
    seedRandom(options.seed);
    simInvulnerable = options.invulnerable ? 1 : 0;
    headlessSetPadConnected(options.padScripted ? 1 : 0);

    StartOptions start;
    start.askFullScreen = 0;
    start.windowed = 1;
    start.startOnSettings = options.screen == "settings" ? 1 : 0;
    claimSaveFolder(start); // a second game in this folder plays on, saving nothing, and says so
    if (startGame(start) != 0) {
        std::fprintf(stderr, "veskaria-sim: the kit could not be initialised\n");
        // stdout belongs to the whole program, so it is not closed on this or the other exits.
        if (trace && !traceToStdout)
            std::fclose(trace);
        return -1;
    }
    // Named before a stage or practice is started below, so the recorder knows its file when the
    // first game begins.
    if (!options.recordPath.empty())
        setReplayRecordFile(options.recordPath);
    if (!options.replayFolder.empty())
        setReplayFolder(options.replayFolder);
    if (options.stage != 0)
        startAtStage(options.stage, options.weapon);
    if (options.practiceKind == PRACTICE_STAGE)
        startStagePractice(options.practiceWhat, options.weapon);
    if (options.practiceKind == PRACTICE_BOSS)
        startBossPractice(options.practiceWhat, options.weapon);

    // Callers other than the command line may pass 0 or less; taking that as 1 also keeps the
    // remainder below from dividing by zero.
    const long every = options.traceEvery > 0 ? options.traceEvery : 1;
    std::string line;
    bool traceFailed = false;
    long passes = 0;
    // A negative limit means none. With 0 no pass is run and the end state is the one right after
    // start-up.
    while (options.frames < 0 || passes < options.frames) {
        ++passes;
        // The keys must be set before the pass that reads them; passes was raised first, so the
        // first call gets pass 1.
        applyInput(options, passes);
        const int ended = runOnePass();
        // With every at 3, passes 3, 6 and 9 are written. A run ending on pass 10 leaves no line
        // for it; the end state is what covers that one.
        if (trace && passes % every == 0) {
            simStateJson(line, passes);
            line += '\n';
            // A failed write does not stop the run. The failure is kept for the end, and the ||
            // skips further writes once it is set.
            traceFailed = traceFailed || std::fwrite(line.data(), 1, line.size(), trace) != line.size();
        }
        if (ended != 0)
            break;
    }
    // Taken before recording stops and the kit closes, so it shows the game as the last pass left
    // it.
    if (json) {
        std::string out;
        simStateJson(out, passes);
        *json = std::move(out);
    }
    // Ends a recording still open when the pass limit cuts a game short, so the comparison below
    // can tell whether the file was written.
    replayStopRecording();
    if (!options.recordPath.empty() && lastReplayWritten() != options.recordPath) {
        std::fprintf(stderr, "veskaria-sim: no game to record in this run, or %s could not be written\n",
                     options.recordPath.c_str());
        kitShutdown();
        if (trace && !traceToStdout)
            std::fclose(trace);
        return 1;
    }
    kitShutdown();
    if (trace) {
        // Buffered lines may fail only when flushed, and for stdout this is the last check, as it
        // is not closed.
        traceFailed = traceFailed || std::fflush(trace) != 0;
        // fclose comes first in the expression: the other way round, an earlier failure would skip
        // it and leave the file open.
        if (!traceToStdout)
            traceFailed = std::fclose(trace) != 0 || traceFailed;
        if (traceFailed) {
            std::fprintf(stderr, "veskaria-sim: cannot write %s\n", options.tracePath.c_str());
            return 1;
        }
    }
    return 0;
}

// Plays a replay without scripted input; the replay steers. Returns 0 when it ends with no
// mismatch, 1 at a mismatch and 2 when the kit or the replay cannot be started. The caller's json
// is filled even after a mismatch in play, but not when starting fails.
int verifyReplay(const std::string &path, std::string *json, bool draw) {
    const PictureChoice picture(draw);
    headlessReset();
    resetWorld();
    StartOptions start;
    start.askFullScreen = 0;
    if (startGame(start) != 0) {
        std::fprintf(stderr, "veskaria-sim: the kit could not be initialised\n");
        return 2;
    }
    std::string error;
    if (!startReplay(path.c_str(), false, &error)) {
        std::fprintf(stderr, "veskaria-sim: %s: %s\n", path.c_str(), error.c_str());
        kitShutdown();
        // Starting can itself end in a mismatch, which must give 1 like a later one, not the 2 of
        // a file that cannot be played.
        return replayOutcome().desynced ? 1 : 2;
    }
    long passes = 0;
    while (replayPlaying()) {
        ++passes;
        if (runOnePass() != 0)
            break;
    }
    if (json)
        simStateJson(*json, passes);
    kitShutdown();
    const ReplayOutcome &r = replayOutcome();
    if (r.desynced) {
        std::printf("%s: desync at play frame %ld (pass %ld): %d of %d checkpoints matched before it; %s\n",
                    path.c_str(), r.desyncFrame, r.desyncPass, r.checksMatched, r.checks, r.versions);
        return 1;
    }
    std::printf("%s: every checkpoint matched (%d of %d), final score %d, %ld passes\n", path.c_str(),
                r.checksMatched, r.checks, r.finalScore, r.passes);
    return 0;
}

// Reads the arguments, checks how they combine, then takes one of three ways: seekReplay,
// verifyReplay or runSim. Bad arguments return 2; otherwise the chosen function's failure code is
// passed on, and failing to write the state file gives 1.
int simMain(int argc, char **argv) {
    SimOptions options;
    const char *statePath = nullptr;
    std::string replayPath;
    SeekOptions seek;
    bool seeking = false;
    bool weaponGiven = false, everyGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        // The value is checked inside the condition, so a bad one falls through to the last
        // branch: "--frames -1" is reported as a bad argument '--frames'. The other numeric
        // options work the same way.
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
            // Several --input options add up, because the parser appends to the same rule list.
            if (!parseSimInput(text.str(), &options, &error)) {
                std::fprintf(stderr, "veskaria-sim: %s: %s\n", argv[i + 1], error.c_str());
                return 2;
            }
            ++i;
        } else if (arg == "--record" && hasValue) {
            options.recordPath = argv[++i];
        } else if (arg == "--replay" && hasValue) {
            replayPath = argv[++i];
        } else if (arg == "--seek" && hasValue && parseLong(argv[i + 1], &value) && value >= 0) {
            seek.pass = value;
            seeking = true;
            ++i;
        } else if (arg == "--from-snapshot" && hasValue) {
            seek.fromSnapshot = argv[++i];
            // A snapshot alone is enough to seek: with no --seek given, seekReplay stays at the
            // snapshot's own pass.
            seeking = true;
        } else if (arg == "--save-snapshot" && hasValue) {
            seek.saveSnapshot = argv[++i];
        } else if (arg == "--take-over") {
            seek.takeOver = true;
        } else if (arg == "--screen" && hasValue && std::strcmp(argv[i + 1], "settings") == 0) {
            options.screen = argv[++i];
        } else if (arg == "--draw") {
            options.draw = true;
        } else if (arg == "--invulnerable") {
            options.invulnerable = true;
        } else if (arg == "--stage" && hasValue && parseLong(argv[i + 1], &value) && value >= 1 &&
                   value <= EXTRA_STAGE) {
            options.stage = static_cast<int>(value);
            ++i;
        } else if (arg == "--practice" && hasValue) {
            std::string error;
            // The index moves on inside the call, so in the message below argv[i] is the value,
            // not the option's name.
            if (!parsePracticeChoice(argv[++i], &options, &error)) {
                std::fprintf(stderr, "veskaria-sim: --practice %s: %s\n", argv[i], error.c_str());
                return 2;
            }
        } else if (arg == "--weapon" && hasValue && parseLong(argv[i + 1], &value) && value >= 1 &&
                   value <= 3) {
            options.weapon = static_cast<int>(value);
            // Noted apart from the value, because the weapon has a default and its number cannot
            // show whether the option was given.
            weaponGiven = true;
            ++i;
        } else if (arg == "--state" && hasValue) {
            statePath = argv[i + 1];
            ++i;
        } else if (arg == "--trace" && hasValue) {
            options.tracePath = argv[i + 1];
            ++i;
        } else if (arg == "--trace-every" && hasValue && parseLong(argv[i + 1], &value) && value >= 1) {
            options.traceEvery = value;
            everyGiven = true;
            ++i;
        } else {
            std::fprintf(stderr, "veskaria-sim: bad argument '%s'\n", arg.c_str());
            usage();
            return 2;
        }
    }
    // Each of these alone would be silently ignored.
    const bool started = options.stage != 0 || options.practiceKind != PRACTICE_NONE;
    // Checked after the loop, so the order of the arguments does not matter: --weapon may stand
    // before --stage.
    if ((weaponGiven && !started) || (everyGiven && options.tracePath.empty()) ||
        (options.stage != 0 && options.practiceKind != PRACTICE_NONE)) {
        std::fprintf(stderr, "veskaria-sim: %s\n",
                     weaponGiven && !started                   ? "--weapon needs --stage or --practice"
                     : everyGiven && options.tracePath.empty() ? "--trace-every needs --trace"
                                                               : "--stage and --practice exclude each other");
        usage();
        return 2;
    }
    // --save-snapshot and --take-over do not count as seeking by themselves, so either one with
    // just --replay is refused here, and so is --seek without a replay.
    if ((seeking || seek.takeOver || !seek.saveSnapshot.empty()) && (replayPath.empty() || !seeking)) {
        std::fprintf(stderr, "veskaria-sim: --seek, --from-snapshot, --save-snapshot and --take-over need "
                             "--replay and --seek or --from-snapshot\n");
        usage();
        return 2;
    }
    if (seeking) {
        seek.replayPath = replayPath;
        std::string json;
        const int code = seekReplay(seek, options, &json);
        if (code != 0)
            return code;
        // Seeking exists to show a state, so without --state it goes to stdout, just as with "-".
        if (statePath && std::strcmp(statePath, "-") != 0) {
            std::ofstream out(statePath, std::ios::binary | std::ios::trunc);
            out << json << '\n';
            return out ? 0 : 1;
        }
        std::printf("%s\n", json.c_str());
        return 0;
    }
    std::string json;
    // A replay takes precedence over a plain run, and of the run options only draw reaches it. The
    // null pointer saves building the JSON when nobody asked for it.
    const int code = replayPath.empty() ? runSim(options, statePath ? &json : nullptr)
                                        : verifyReplay(replayPath, statePath ? &json : nullptr, options.draw);
    // Adds where a taken-over attempt came from. It does nothing for other replays, or when the
    // JSON stayed empty because the replay did not start.
    if (!replayPath.empty() && statePath)
        describeTakeOverOrigin(replayPath, &json);
    // After a failure the state is not written, so a state file from an earlier run stays as it
    // was.
    if (code != 0 || !statePath)
        return code;
    if (std::strcmp(statePath, "-") == 0) {
        std::printf("%s\n", json.c_str());
        std::fflush(stdout);
        return 0;
    }
    std::ofstream out(statePath, std::ios::binary | std::ios::trunc);
    out << json << '\n';
    // Closing flushes the stream, so a write that fails only then still shows in the test that
    // follows.
    out.close();
    if (!out) {
        std::fprintf(stderr, "veskaria-sim: cannot write %s\n", statePath);
        return 1;
    }
    return 0;
}
