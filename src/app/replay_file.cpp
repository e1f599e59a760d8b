/*
 * Turns the game's carried state into a flat run of bytes and back, checks recorded values before
 * they reach the game, judges a replay's header, and builds names for kept replays. One list,
 * VESKARIA_CARRIED_STATE, is expanded with a different macro for each job, so saving, decoding,
 * checking and installing walk the same variables in the same order. Loading takes two steps:
 * checkStartState decodes into a shared scratch copy and reports the first value that does not
 * fit, and installStartState then moves that copy into the game, but only after a check that
 * passed. The header and name functions do not touch the scratch copy.
 */
#include "app/replay_file.h"

#include "app/replay_keeping.h"

#include "assets/replayfile.h"
#include "core/practice.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <type_traits>

// ---------------------------------------------------------------- the starting state

namespace {

// The state a game starts from, byte for byte, as the carried list names it.
struct Region {
    void *address;
    size_t size;
};
// The list has two kinds of entry, with a range or with a value and a range. The "..." swallows
// whatever follows the variable's name, so one macro serves both.
#define REGION(var, ...) Region{static_cast<void *>(&(var)), sizeof(var)},
// The order of the list is the layout of the bytes: they hold no names or lengths, so adding,
// moving or resizing an entry shifts everything after it.
const Region startRegions[] = {VESKARIA_CARRIED_STATE(REGION, REGION)};
#undef REGION

// A recording's start state, decoded apart from the game's own records.
struct StartState {
// The :: reaches the game's global, since the member being declared has the same name. Each member
// thus has exactly the global's type and size.
#define MEMBER(var, ...) std::remove_reference_t<decltype(::var)> var;
    VESKARIA_CARRIED_STATE(MEMBER, MEMBER)
#undef MEMBER
};
StartState scratch;
// True only between a check that passed and the install that uses it up. There is one scratch
// copy, so a second check replaces what the first decoded.
bool scratchFits = false;

// Where a value sits, for the message when it is out of its range: "Enemy[12].type",
// "enemyBlast[3]", "Boss[2].phaseTime[7]".
struct Place {
    const char *var;
    const char *field;
    long index;
    long sub;
    // Without a field the number counts along the variable itself; with one it counts inside the
    // field. So element(3) on enemyBlast fills index, while element(7) on Boss[2].phaseTime fills
    // sub and leaves the 2 alone. -1 means no index.
    Place element(long i) const {
        Place p = *this;
        (field ? p.sub : p.index) = i;
        return p;
    }
};

std::string nameOf(const Place &p) {
    std::string s = p.var;
    if (p.index >= 0)
        s += "[" + std::to_string(p.index) + "]";
    if (p.field)
        s += std::string(".") + p.field;
    if (p.sub >= 0)
        s += "[" + std::to_string(p.sub) + "]";
    return s;
}

// Seventeen significant digits tell any two doubles apart, so a value just past its limit does not
// print as the limit itself.
std::string numberText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The first value found out of its range, as a sentence; empty while every one fits.
struct Checker {
    std::string failure;

    template <class T> void value(const T &v, const carry::Range &r, const Place &at) {
        // Only the first failure is kept. Catalogue values are passed over because installing
        // replaces them with the game's own.
        if (!failure.empty() || r.kind == carry::Range::CATALOGUE)
            return;
        if constexpr (std::is_array_v<T>) {
            for (size_t i = 0; i < std::extent_v<T>; ++i)
                value(v[i], r, at.element(static_cast<long>(i)));
        } else if constexpr (std::is_same_v<T, EnemyBulletState>) {
            // EnemyBulletState is a class around one value, so it is checked as that value and not
            // as a record.
            value(v.value, r, at);
        } else {
            static_assert(std::is_arithmetic_v<T>, "a carried value that is not a number is a record");
            double lo = r.lo, hi = r.hi;
            // ANY still has bounds, the same distance either side of zero: NUMBER_LIMIT for whole
            // numbers, POSITION_LIMIT for floating-point ones.
            if (r.kind == carry::Range::ANY) {
                hi = std::is_integral_v<T> ? carry::NUMBER_LIMIT : carry::POSITION_LIMIT;
                lo = -hi;
            }
            const double d = static_cast<double>(v);
            // Written as "not inside" because every comparison with NaN is false: "d < lo || d >
            // hi" would let it through. With a range of 0..3, a 4 gives "... is 4, outside 0..3".
            if (!(d >= lo && d <= hi)) // NaN fits nowhere
                failure = nameOf(at) + " is " + numberText(d) + ", outside " + numberText(lo) + ".." +
                          numberText(hi);
        }
    }
};

// Array extents are stripped first, so a pool counts as a record just as a single one does.
template <class T> constexpr bool isRecord() {
    using E = std::remove_all_extents_t<T>;
    return std::is_class_v<E> && !std::is_same_v<E, EnemyBulletState>;
}

// Each record type's checks, and its catalogue values taken from the game's own record.
#define FIELD_FITS(name, range) c.value(r.name, carry::range, Place{var, #name, index, -1});
// The range is known at compile time, so fields of other kinds produce no copy. memcpy also
// handles fields that are arrays, which plain assignment could not.
#define KEEP_CATALOGUE(name, range)                                                                          \
    if constexpr (carry::range.kind == carry::Range::CATALOGUE)                                              \
        std::memcpy(static_cast<void *>(&to.name), static_cast<const void *>(&from.name), sizeof to.name);
// Makes one overload of recordFits and keepCatalogue for each record type, and the templates below
// pick by argument type. A field missing from its type's list is neither checked nor kept from the
// game.
#define RECORD_FUNCTIONS(Type, FIELDS)                                                                       \
    [[maybe_unused]] void recordFits(const Type &r, const char *var, long index, Checker &c) {               \
        FIELDS(FIELD_FITS)                                                                                   \
    }                                                                                                        \
    [[maybe_unused]] void keepCatalogue([[maybe_unused]] Type &to, [[maybe_unused]] const Type &from) {      \
        FIELDS(KEEP_CATALOGUE)                                                                               \
    }
VESKARIA_CARRIED_RECORDS(RECORD_FUNCTIONS)
#undef RECORD_FUNCTIONS
#undef KEEP_CATALOGUE
#undef FIELD_FITS

template <class T> void recordsFit(const T &v, const char *var, Checker &c) {
    if constexpr (std::is_array_v<T>) {
        for (size_t i = 0; i < std::extent_v<T> && c.failure.empty(); ++i)
            recordFits(v[i], var, static_cast<long>(i), c);
    } else {
        // A lone record has no index, so its fields are named without brackets, as in
        // "Name.field".
        recordFits(v, var, -1, c);
    }
}

template <class T> void catalogueFrom(T &to, const T &from) {
    if constexpr (std::is_array_v<T>) {
        for (size_t i = 0; i < std::extent_v<T>; ++i)
            keepCatalogue(to[i], from[i]);
    } else {
        keepCatalogue(to, from);
    }
}

// A record or a pool of records is checked field by field, and only those are `records` in the list.
#define CARRIED_FITS(var, range)                                                                             \
    static_assert((carry::range.kind == carry::Range::RECORDS) == isRecord<decltype(var)>(),                 \
                  #var ": records are carried as `records`, numbers with their range");                      \
    if constexpr (isRecord<decltype(var)>())                                                                 \
        recordsFit(s.var, #var, c);                                                                          \
    else                                                                                                     \
        c.value(s.var, carry::range, Place{#var, nullptr, -1, -1});
// The fresh value in the middle plays no part in checking, so it is dropped.
#define FRESH_FITS(var, value, range) CARRIED_FITS(var, range)
std::string failureIn(const StartState &s) {
    Checker c;
    VESKARIA_CARRIED_STATE(CARRIED_FITS, FRESH_FITS)
    return c.failure;
}
#undef FRESH_FITS
#undef CARRIED_FITS

} // namespace

// The caller's buffer must hold the sizes of all regions added together; nothing here checks its
// length.
void saveStartState(uint8_t *out) {
    for (const Region &r : startRegions) {
        std::memcpy(out, r.address, r.size);
        out += r.size;
    }
}

// Returns an empty string when every value fits. The game's own variables are not touched, so a
// refused recording leaves play as it was. The input must be as long as what saveStartState
// writes, and needs no alignment because it is read with memcpy.
std::string checkStartState(const uint8_t *in) {
#define DECODE(var, ...)                                                                                     \
    std::memcpy(static_cast<void *>(&scratch.var), in, sizeof scratch.var);                                  \
    in += sizeof scratch.var;
    VESKARIA_CARRIED_STATE(DECODE, DECODE)
#undef DECODE
    std::string failure = failureIn(scratch);
    scratchFits = failure.empty();
    return failure;
}

// Works once for each passed check; a second call returns false and changes nothing.
bool installStartState() {
    if (!scratchFits)
        return false;
// The order matters: the game's catalogue values go into the scratch record first, then the whole
// record is copied over the live one. The other way round, the recording's catalogue values would
// already have replaced the game's.
#define INSTALL(var, ...)                                                                                    \
    if constexpr (isRecord<decltype(var)>())                                                                 \
        catalogueFrom(scratch.var, var);                                                                     \
    std::memcpy(static_cast<void *>(&var), static_cast<const void *>(&scratch.var), sizeof var);
    VESKARIA_CARRIED_STATE(INSTALL, INSTALL)
#undef INSTALL
    scratchFits = false;
    return true;
}

// ---------------------------------------------------------------- the header

// A boss practice names its phase by its place in the phase list.
bool practiceFits(const ReplayHeader &h) {
    if (h.practice == PRACTICE_STAGE)
        return h.practiceWhat >= 1 && h.practiceWhat <= EXTRA_STAGE;
    if (h.practice == PRACTICE_BOSS)
        return replayPracticePhase(h) >=
               0; // a phase id this game knows (a place in the first list, in old files)
    // Any other kind, PRACTICE_TAKE_OVER included, is refused.
    return h.practice == PRACTICE_NONE;
}

// Gives the first reason the header cannot be used, worded to follow on in a longer message, or an
// empty string when it fits.
std::string headerFailure(const ReplayHeader &h) {
    if (h.stage < 1 || h.stage > EXTRA_STAGE)
        return "its stage " + std::to_string(h.stage) + " is not one of this game's";
    if (!practiceFits(h))
        return std::string("it practises ") + (h.practice == PRACTICE_BOSS ? "boss phase " : "stage ") +
               std::to_string(h.practiceWhat) + ", which this game does not have";
    for (uint8_t button : h.buttons)
        if (button >= PAD_BITS)
            return "a pad button " + std::to_string(button) + " that no pad has";
    return "";
}

// ---------------------------------------------------------------- names

std::string keptReplayPath(const std::string &folder, const ReplayHeader &header, int stageReached,
                           int peakScore, bool recent) {
    // To the thousandth of a second, and counted on past a name already there: two games kept in
    // the same second (two copies of the game in one folder) do not write over each other.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char when[40];
    const size_t length = std::strftime(when, sizeof when, "%Y-%m-%d_%H%M%S", &local);
    // Written from the end of the date, over its terminator. 42,500,000 nanoseconds divide down to
    // 42 and become ".042".
    std::snprintf(when + length, sizeof when - length, ".%03ld", now.tv_nsec / 1000000);
    char stage[32];
    // The first match wins, so a taken-over game is named as one even if its header also names a
    // practice. The practice names read practiceEntry and practiceStage, not the header, so this
    // must be called while those still describe the recorded game.
    if (header.takenOver)
        std::snprintf(stage, sizeof stage, "takeover-stage%d", stageReached);
    else if (header.practice == PRACTICE_BOSS)
        std::snprintf(stage, sizeof stage, "practice-%s%d", practicePhases[practiceEntry].key,
                      practicePhases[practiceEntry].phase);
    else if (header.practice == PRACTICE_STAGE)
        std::snprintf(stage, sizeof stage, "practice-stage%d", practiceStage);
    else if (stageReached == EXTRA_STAGE)
        std::snprintf(stage, sizeof stage, "extra");
    else
        std::snprintf(stage, sizeof stage, "stage%d", stageReached);
    // The first try carries no number; later ones put -2, -3 and so on after the time. The score
    // is padded to nine digits, so 1234500 becomes 001234500.
    for (int copy = 1;; ++copy) {
        char stem[128];
        if (copy == 1)
            std::snprintf(stem, sizeof stem, "/%s_%s_%09d", when, stage, peakScore);
        else
            std::snprintf(stem, sizeof stem, "/%s-%d_%s_%09d", when, copy, stage, peakScore);
        const std::string path = folder + replayFileName(stem, recent);
        struct stat st;
        // lstat does not follow links, so even a link pointing nowhere counts as a name taken. Any
        // failure ends the search, a folder that does not exist included.
        if (lstat(path.c_str(), &st) != 0)
            return path;
    }
}

std::string replayFileName(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    // "a/b.vkr" gives "b.vkr", and a path ending in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the folder is there afterwards, whether found or made. On false, errno tells why.
bool makeFolder(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR; // something else is there
        return false;
    }
    // Makes the last level only: for "a/b", "a" must already exist.
    return mkdir(path.c_str(), 0755) == 0;
}
