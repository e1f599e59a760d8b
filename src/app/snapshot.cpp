/*
 * Saves the running game as one flat block of bytes, puts such a block back, and keeps it in a
 * compressed file with a checksum. One list of globals fixes the layout: taking, looking up and
 * restoring all walk the same region table in the same order, and a tail of values held outside
 * the list follows. A restore first checks the block through offsets, without touching the live
 * globals, then loads scenery, copies the regions, and sets the generator, practice, music and
 * replay. Reading a file ends in the same check but does not restore; the caller passes the state
 * on. Replay details come through hooks set beforehand.
 */
#include "app/snapshot.h"

#include "app/build_info.h"
#include "app/replay_file.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "assets/savefile.h"
#include "core/carried.h"
#include "core/game.h"
#include "core/input.h"
#include "core/little_endian.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/practice.h"
#include "core/score.h"
#include "core/stage.h"
#include "core/visuals.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/stage4/stage4.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// ---------------------------------------------------------------- the carried list, as bytes

struct Region {
    // Points at the live global itself, so one table serves both for copying out and for copying
    // back in.
    void *address;
    size_t size;
};
// Both kinds of entry in the list become a plain address and size; whatever else an entry carries
// is dropped here.
#define REGION(var, ...) Region{static_cast<void *>(&(var)), sizeof(var)},
const Region regions[] = {VESKARIA_CARRIED_STATE(REGION, REGION)};
#undef REGION
#define SIZE_OF(var, ...) +sizeof(var)
// The list expands to a chain of additions after the 0: globals of 4 and 400 bytes give 0 + 4 +
// 400 = 404. It must come from the same list as the region table, or the tail would be looked for
// in the wrong place.
constexpr size_t CARRIED_BYTES = 0 VESKARIA_CARRIED_STATE(SIZE_OF, SIZE_OF);
#undef SIZE_OF
// Carried globals lie back to back in list order, without padding, and the tail comes straight
// after. Adding, resizing or moving an entry shifts everything behind it; moving one does so
// without changing this total.
constexpr size_t SNAPSHOT_BYTES = CARRIED_BYTES + sizeof(SnapshotTail);

// Where a global of the carried list lies in a snapshot's bytes.
const uint8_t *inSnapshot(const uint8_t *snapshot, const void *global) {
    // The offset is the sum of the sizes of the regions before the match. Only the start of a
    // listed global is found, so for a field pass the whole record or pool and add the field's
    // offset to the result.
    size_t offset = 0;
    for (const Region &r : regions) {
        if (r.address == global)
            return snapshot + offset;
        offset += r.size;
    }
    return nullptr; // not in the list: a mistake in this file
}

int intAt(const uint8_t *p) {
    // Regions are packed without regard to alignment, so the value is copied out, not read through
    // an int pointer.
    int v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T> int valueIn(const uint8_t *snapshot, const T &global) {
    // Enums and other types pass as long as they are as wide as an int; a narrower global would
    // pull in bytes of its neighbour.
    static_assert(sizeof(T) == sizeof(int));
    return intAt(inSnapshot(snapshot, &global));
}
// Field `offset` of record `i` of pool `pool` in a snapshot.
template <typename Record, size_t N>
int recordField(const uint8_t *snapshot, const Record (&pool)[N], size_t i, size_t offset) {
    // With records of 100 bytes, the field at offset 8 of record 3 is read 3 * 100 + 8 = 308 bytes
    // into the pool. The field itself must be as wide as an int.
    return intAt(inSnapshot(snapshot, pool) + i * sizeof(Record) + offset);
}

// ---------------------------------------------------------------- what the catalogue owns

// Picture handles and hit radii are this program's own: kept across a restore.
struct Catalogue {
    int item[ITEM_COUNT];
    int effect[EFFECT_COUNT];
    int boss[BOSS_COUNT][4];
    int radius[ENEMY_BULLET_COUNT];
};
// Holds meaningful values only between keepCatalogue and putCatalogueBack, which restoreSnapshot
// calls on either side of the region copy.
Catalogue catalogue;
// Every slot is saved whether or not it is in use, because the region copy replaces whole records,
// idle ones included.
void keepCatalogue() {
    for (int i = 0; i < ITEM_COUNT; ++i)
        catalogue.item[i] = Item[i].kindImage;
    for (int i = 0; i < EFFECT_COUNT; ++i)
        catalogue.effect[i] = Effect[i].kindImage;
    for (int i = 0; i < BOSS_COUNT; ++i)
        std::memcpy(catalogue.boss[i], Boss[i].frames, sizeof Boss[i].frames);
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i)
        catalogue.radius[i] = EnemyBullet[i].kindRadius;
}
void putCatalogueBack() {
    for (int i = 0; i < ITEM_COUNT; ++i)
        Item[i].kindImage = catalogue.item[i];
    for (int i = 0; i < EFFECT_COUNT; ++i)
        Effect[i].kindImage = catalogue.effect[i];
    for (int i = 0; i < BOSS_COUNT; ++i)
        std::memcpy(Boss[i].frames, catalogue.boss[i], sizeof Boss[i].frames);
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i)
        EnemyBullet[i].kindRadius = catalogue.radius[i];
}

// ---------------------------------------------------------------- files

const char MAGIC[8] = {'V', 'E', 'S', 'K', 'S', 'N', 'A', 'P'};
// Magic at 0, format at 8, minor number at 10, version at 12, commit at 28, source at 68, then the
// inflated and the deflated size. The writer and the reader use these offsets as plain numbers, so
// a changed field has to be changed in both.
constexpr size_t FILE_HEADER = 8 + 2 + 2 + 16 + 40 + SNAPSHOT_SOURCE_BYTES + 4 + 4;
// 64 MiB; the reader tests a file's length against this before it allocates a buffer for it.
constexpr size_t MAX_FILE = 64u << 20;

void copyText(char *out, size_t capacity, const uint8_t *in, size_t size) {
    // A field that fills its whole width has no terminator in the file, so the length is bounded
    // by the field and by the room in out, less one byte for the terminator. A 16-byte field going
    // into 17 bytes keeps all 16; going into 16 bytes it keeps 15.
    const size_t n = strnlen(reinterpret_cast<const char *>(in), size < capacity ? size : capacity - 1);
    std::memcpy(out, in, n);
    out[n] = '\0';
}

bool known(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

// Starts with no hooks, which counts as no replay playing.
SnapshotPlayback playback{};

bool replayPlays() { return playback.playing && playback.playing(); }

} // namespace

// Replaces all the hooks together. Hooks whose playing can return true must also supply finalScore
// and seek, since those are then called without a test of their own.
void setSnapshotPlayback(const SnapshotPlayback &hooks) { playback = hooks; }

size_t snapshotBytes() { return SNAPSHOT_BYTES; }

void takeSnapshot(std::vector<uint8_t> *out) {
    // The old contents of the vector are replaced, and its storage can be reused from one snapshot
    // to the next.
    out->resize(SNAPSHOT_BYTES);
    uint8_t *p = out->data();
    for (const Region &r : regions) {
        std::memcpy(p, r.address, r.size);
        p += r.size;
    }
    // Zeroed first, so a field not set below is stored as 0 and not as leftover stack bytes.
    SnapshotTail t{};
    saveRandomState(t.random);
    t.bossPhaseStarted = bossPhaseStarted();
    t.practiceKind = practiceKind;
    t.practiceStage = practiceStage;
    t.practiceEntry = practiceEntry;
    t.practiceResult = practiceResult;
    t.practiceScore = practiceScore;
    t.practiceDeathsAtStart = practiceDeathsAtStart;
    t.gameWon = gameWon;
    t.hiScore = hiScore;
    t.musicTrack = musicTrack;
    // The slot is asked only when a track is selected; without one, both the flag and the place
    // are 0.
    t.musicPlaying = musicTrack != 0 && isSoundPlaying(musicSlot) ? 1 : 0;
    t.musicMs = musicTrack != 0 ? soundPositionMs(musicSlot) : 0;
    // -1 stands for no pass known; a restore then leaves the replay where it is.
    t.replayPass = static_cast<int32_t>(playback.pass ? playback.pass() : -1);
    t.replayScore = replayPlays() ? playback.finalScore() : 0;
    std::memcpy(p, &t, sizeof t);
}

// Expects a block of full size and does not test it: checkSnapshotState looks at the size before
// it calls this. The tail is copied out because nothing aligns it within the block.
SnapshotTail snapshotTail(const uint8_t *snapshot) {
    SnapshotTail t;
    std::memcpy(&t, snapshot + CARRIED_BYTES, sizeof t);
    return t;
}

bool checkSnapshotState(const uint8_t *s, size_t size, std::string *error) {
    char why[160] = "";
    // Its result is false in every case, so a failed test can report and leave in one statement.
    const auto bad = [&](const char *what, long value) {
        std::snprintf(why, sizeof why, "%s is out of range (%ld)", what, value);
        return false;
    };
    const auto check = [&]() -> bool {
        // Has to come first: every read below uses fixed offsets and would run past the end of a
        // shorter block.
        if (size != SNAPSHOT_BYTES) {
            std::snprintf(why, sizeof why, "it holds %zu bytes where this build's snapshots hold %zu", size,
                          SNAPSHOT_BYTES);
            return false;
        }
        // The accepted screens are listed one by one, so a new game state has to be added here
        // before snapshots taken in it can be restored.
        const int state = valueIn(s, gameState);
        if (!known(state, {STATE_TITLE, STATE_PLAY, STATE_WEAPON_SELECT_START, STATE_WEAPON_SELECT,
                           STATE_MUSIC_ROOM, STATE_CONFIG, STATE_ENDING, STATE_EXTRAS, STATE_SETTINGS}))
            return bad("the screen", state);
        const struct {
            const char *what;
            int value, low, high;
        } ranges[] = {
            {"the halt", valueIn(s, playHalt), HALT_NONE, HALT_CONTINUE},
            {"the stage", valueIn(s, stageNo), 1, EXTRA_STAGE},
            {"the boss phase", valueIn(s, bossPhase), 0, BOSS_PHASES - 1},
            {"the dialogue flag", valueIn(s, inDialogue), 0, 1},
            {"the dialogue page", valueIn(s, dialoguePage), 0, 255},
            {"the bullet search start", valueIn(s, enemyBulletSearchFrom), 0, ENEMY_BULLET_COUNT},
            {"the bullet pool's end", valueIn(s, enemyBulletEnd), 0, ENEMY_BULLET_COUNT},
            {"the weapon", intAt(inSnapshot(s, &Player) + offsetof(PlayerRecord, weapon)), 1, 3},
            {"the lives", intAt(inSnapshot(s, &Player) + offsetof(PlayerRecord, lives)), 0, 99},
            {"the menu cursor", valueIn(s, menuCursor), 0, 15},
        };
        // Both ends are allowed: a weapon of 1 or 3 passes, while 0 or 4 is refused with its name
        // and value.
        for (const auto &r : ranges)
            if (r.value < r.low || r.value > r.high)
                return bad(r.what, r.value);
        // The whole pool is checked, not just the part up to the stored end, because a restore
        // copies every record.
        for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
            const int st = recordField(s, EnemyBullet, i, offsetof(EnemyBulletRecord, state));
            const int kind = recordField(s, EnemyBullet, i, offsetof(EnemyBulletRecord, kind));
            if (st < BULLET_FREE || st > BULLET_PERSISTENT)
                return bad("a bullet's state", st);
            // A free bullet's kind is not tested, so an empty slot may hold any leftover value
            // there.
            if (st != BULLET_FREE && (kind < 0 || kind > BULLET_KIND_COUNT))
                return bad("a bullet's kind", kind);
        }
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            const int st = recordField(s, Enemy, i, offsetof(EnemyRecord, state));
            if (st < ENEMY_NONE || st > ENEMY_KILLED)
                return bad("an enemy's state", st);
        }
        for (int i = 0; i < BOSS_COUNT; ++i) {
            const int fight = recordField(s, Boss, i, offsetof(BossRecord, fightState));
            if (fight < FIGHT_BREAK || fight > FIGHT_WAITING)
                return bad("a boss's fight state", fight);
        }
        const SnapshotTail t = snapshotTail(s);
        const struct {
            const char *what;
            int value, low, high;
        } tail[] = {
            {"the practice", t.practiceKind, PRACTICE_NONE, PRACTICE_TAKE_OVER},
            {"the practised stage", t.practiceStage, 0, EXTRA_STAGE},
            {"the practised phase", t.practiceEntry, -1, PRACTICE_PHASES - 1},
            {"the practice's result", t.practiceResult, PRACTICE_RUNNING, PRACTICE_LEFT},
            {"the phase begun", t.bossPhaseStarted, 0, BOSS_PHASES - 1},
            {"the music track", t.musicTrack, 0, 16},
            {"the music's flag", t.musicPlaying, 0, 1},
            {"the music's place", t.musicMs, 0, 60 * 60 * 1000},
            {"the won flag", t.gameWon, 0, 1},
            {"the replay's pass", t.replayPass, -1, 0x7FFFFFFF},
        };
        for (const auto &r : tail)
            if (r.value < r.low || r.value > r.high)
                return bad(r.what, r.value);
        // The OR is 0 only when all four words are 0, so a single set bit is enough to pass.
        if ((t.random[0] | t.random[1] | t.random[2] | t.random[3]) == 0)
            return bad("the generator", 0);
        // In play, the carried part is held to the same ranges as a recording's start state (field by
        // field, every record's indices and kinds).
        if (state == STATE_PLAY) {
            // The carried part starts at the block's first byte, so the block itself can be handed
            // over; its size was settled above.
            const std::string failure = checkStartState(s);
            if (!failure.empty()) {
                std::snprintf(why, sizeof why, "%s", failure.c_str());
                return false;
            }
        }
        return true;
    };
    if (check())
        return true;
    *error = std::string("the snapshot does not fit this build: ") + why;
    return false;
}

bool restoreSnapshot(const uint8_t *s, size_t size, std::string *error) {
    // Checked before anything is written, so a block that fails here leaves the running game as it
    // was.
    if (!checkSnapshotState(s, size, error))
        return false;
    const SnapshotTail t = snapshotTail(s);
    // The scenery first: loading a stage's models starts its scroll afresh, and the snapshot's
    // scroll is put over that.
    // Models already loaded for the same stage are kept (play loads a stage's scenery as the stage
    // begins, so in play they are the running stage's).
    const int stage = valueIn(s, stageNo);
    // Needs play on both sides, the same stage, and, for stages up to 5, a model that is loaded.
    // Later stages load no models here, so for them the handle is not asked. This must run before
    // the region copy, while gameState and stageNo still describe the running game.
    const bool sameScenery = gameState == STATE_PLAY && valueIn(s, gameState) == STATE_PLAY &&
                             stageNo == stage && (stage > 5 || sceneryModelA >= 0);
    if (!sameScenery) {
        // What was loaded is dropped first; for a stage above 5 this is the only call.
        loadStageScenery(0);
        if (stage <= 5)
            loadStageScenery(stage);
    }

    // Handles in the snapshot may come from another run and mean nothing in this one, so the live
    // ones are set aside before the copy and put back right after it.
    keepCatalogue();
    const uint8_t *p = s;
    for (const Region &r : regions) {
        std::memcpy(r.address, p, r.size);
        p += r.size;
    }
    putCatalogueBack();
    loadRandomState(t.random);
    setBossPhaseStarted(t.bossPhaseStarted);
    practiceKind = t.practiceKind;
    practiceStage = t.practiceStage;
    practiceEntry = t.practiceEntry;
    practiceResult = t.practiceResult;
    practiceScore = t.practiceScore;
    practiceDeathsAtStart = t.practiceDeathsAtStart;
    gameWon = t.gameWon;
    // The high score shown is the player's own but while a replay plays (which gives it back).
    if (replayPlays())
        hiScore = t.hiScore;

    // The music: its track (loaded afresh when another one is in the slot), at its place, sounding
    // or held as it was. A track already close to the place runs on undisturbed.
    if (musicTrack != t.musicTrack) {
        setSoundLoadMode(3);
        selectTrack(0);
        if (t.musicTrack != 0) {
            setSoundLoadMode(3);
            selectTrack(t.musicTrack);
        }
    }
    if (t.musicTrack != 0) {
        const bool sounding = isSoundPlaying(musicSlot) != 0;
        const int drift = soundPositionMs(musicSlot) - t.musicMs;
        // Left alone only if it sounds or rests as the snapshot says and is less than 250 ms off.
        // With a stored place of 60000, a playing track at 60200 runs on, and one at 60250 is
        // started again at 60000.
        if (!(sounding == (t.musicPlaying != 0) && drift > -250 && drift < 250)) {
            // Starting the track is what sets its place, so even music that was held is started
            // here and then stopped.
            playSoundFrom(musicSlot, PLAY_LOOP, t.musicMs);
            if (!t.musicPlaying)
                stopSound(musicSlot);
        }
    }
    // Comes last, when the state for that pass is already in the globals. Without a stored pass or
    // a playing replay, seek is not called.
    if (t.replayPass >= 0 && replayPlays() && !playback.seek(t.replayPass, t.replayScore)) {
        *error = "the snapshot's pass is past the end of the replay playing";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- compression and files

void deflateSnapshot(const std::vector<uint8_t> &snapshot, std::vector<uint8_t> *out, int level) {
    // The worst-case size, so the output cannot run out of room. compress2 takes this as the
    // capacity and overwrites it with the bytes used.
    uLongf stored = compressBound(static_cast<uLong>(snapshot.size()));
    out->resize(stored);
    if (compress2(out->data(), &stored, snapshot.data(), static_cast<uLong>(snapshot.size()), level) != Z_OK)
        stored = 0;
    // Trims to the bytes used. An empty vector means failure, as a finished zlib stream is never
    // empty.
    out->resize(stored);
}

bool inflateSnapshot(const std::vector<uint8_t> &deflated, std::vector<uint8_t> *out) {
    // Exactly the size expected: a longer stream fails for want of room, and a shorter one is
    // caught by comparing the size. When this returns false, the contents of out are not to be
    // used.
    out->resize(SNAPSHOT_BYTES);
    uLongf size = static_cast<uLongf>(out->size());
    return uncompress(out->data(), &size, deflated.data(), static_cast<uLong>(deflated.size())) == Z_OK &&
           size == SNAPSHOT_BYTES;
}

bool writeSnapshotFile(const char *path, const std::vector<uint8_t> &snapshot, const char *source,
                       std::string *error) {
    std::vector<uint8_t> deflated;
    deflateSnapshot(snapshot, &deflated, 6);
    if (deflated.empty() || deflated.size() > MAX_FILE) {
        *error = "the snapshot could not be deflated";
        return false;
    }
    // Filled with zeros, so short texts in the header are padded and end at their first zero. The
    // 4 extra bytes hold the checksum.
    std::vector<uint8_t> out(FILE_HEADER + deflated.size() + 4, 0);
    uint8_t *h = out.data();
    std::memcpy(h, MAGIC, sizeof MAGIC);
    putLE(h + 8, SNAPSHOT_FORMAT, 2);
    putLE(h + 10, SNAPSHOT_MINOR, 2);
    std::memcpy(h + 12, VESKARIA_VERSION, strnlen(VESKARIA_VERSION, 16));
    std::memcpy(h + 28, buildCommit(), strnlen(buildCommit(), 40));
    std::memcpy(h + 68, source, strnlen(source, SNAPSHOT_SOURCE_BYTES));
    putLE(h + 68 + SNAPSHOT_SOURCE_BYTES, snapshot.size(), 4);
    putLE(h + 72 + SNAPSHOT_SOURCE_BYTES, deflated.size(), 4);
    std::memcpy(h + FILE_HEADER, deflated.data(), deflated.size());
    // The checksum covers the header and the deflated bytes but not itself, so it is computed
    // after everything else is in place.
    const size_t body = out.size() - 4;
    putLE(h + body, crc32(0L, h, static_cast<uInt>(body)), 4);
    if (replaceFile(path, reinterpret_cast<const char *>(h), out.size()) != 0) {
        *error = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

bool readSnapshotFile(const char *path, SnapshotFile *out, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = std::string("cannot read ") + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    // A failed seek gives -1 here, which the lower limit refuses. That limit also makes sure every
    // header offset and the checksum lie inside the buffer.
    const std::streamoff length = in.tellg();
    if (length < static_cast<std::streamoff>(FILE_HEADER + 4) ||
        length > static_cast<std::streamoff>(MAX_FILE)) {
        *error = "not a snapshot of this game (its size is wrong)";
        return false;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char *>(bytes.data()), length)) {
        *error = std::string("cannot read ") + path;
        return false;
    }
    const uint8_t *h = bytes.data();
    if (std::memcmp(h, MAGIC, sizeof MAGIC) != 0) {
        *error = "not a snapshot of this game";
        return false;
    }
    const size_t body = bytes.size() - 4;
    // Tested before any header field is used, so a damaged size or format number is reported as
    // damage.
    if (getLE(h + body, 4) != crc32(0L, h, static_cast<uInt>(body))) {
        *error = "the snapshot is damaged (its check does not match)";
        return false;
    }
    if (getLE(h + 8, 2) != SNAPSHOT_FORMAT) {
        *error = "the snapshot is of another format";
        return false;
    }
    // Filled on the side and moved to out only at the end, so a file that is refused leaves the
    // caller's copy untouched.
    SnapshotFile file;
    copyText(file.version, sizeof file.version, h + 12, 16);
    copyText(file.commit, sizeof file.commit, h + 28, 40);
    copyText(file.source, sizeof file.source, h + 68, SNAPSHOT_SOURCE_BYTES);
    const uint64_t inflated = getLE(h + 68 + SNAPSHOT_SOURCE_BYTES, 4);
    const uint64_t stored = getLE(h + 72 + SNAPSHOT_SOURCE_BYTES, 4);
    // For a file of FILE_HEADER + 1000 + 4 bytes, body is FILE_HEADER + 1000 and the header must
    // say 1000.
    if (stored != body - FILE_HEADER) {
        *error = "the snapshot is damaged (its sizes do not match its length)";
        return false;
    }
    // Tested before inflating, so a snapshot from a build with another layout size is reported
    // with the version and commit that made it.
    if (inflated != SNAPSHOT_BYTES) {
        *error = std::string("the snapshot does not fit this build (made by ") + file.version +
                 (file.commit[0] ? std::string(" ") + file.commit : std::string()) + ")";
        return false;
    }
    const std::vector<uint8_t> deflated(h + FILE_HEADER, h + body);
    if (!inflateSnapshot(deflated, &file.state)) {
        *error = "the snapshot is damaged (it does not inflate)";
        return false;
    }
    // An intact file can still hold values out of range; the check writes its own message to
    // error.
    if (!checkSnapshotState(file.state.data(), file.state.size(), error))
        return false;
    *out = std::move(file);
    return true;
}
