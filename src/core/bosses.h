// What a boss is: one definition in its own file (its numbers, names, phases, pictures, how it is
// fought and how its stage closes), and the boss list, the ordered list of those definitions. The
// list itself is written beside the fights (stages/bosses.cpp); everything that must know the
// bosses (the practice list, picture loading, the hit tests, the homing shots, the gauge, the
// driver's boss names) reads it from here.
#pragma once

#include "core/pools.h"
#include "core/stage.h"

// Which boss record is which. Each stage's own boss sits at its stage number; the stage-4
// mid-bosses and the extra stage's pair have records of their own beside it. A record number is a
// stable id: replays and snapshots carry the boss records by number, so a record never moves and
// BOSS_COUNT stays. Free records: 6, 9, 12, 13, 14.
enum BossId : int {
    BOSS_EIN = 1,
    BOSS_ROSE = 2,
    BOSS_ALMANA = 3,
    BOSS_SHU = 4,
    BOSS_AZEL = 5,
    BOSS_JIN = 7,
    BOSS_AZUSA = 8,
    BOSS_MID_FIRST = 10,
    BOSS_MID_SECOND = 11,
};

// How one boss's breaks differ from the others.
struct BossBreakRule {
    double goalX = 0, goalY = 0; // where the home glide brings the sprite's corner
    int clockEveryFrame = 0;     // 1: restart the glide every frame (a smooth approach)
    int hpFloor = 0;             // 1: hp never drops below 1 during a break
    int zeroPatternAlways = 0;   // 1: the pattern clock is held at 0 on every break frame
    int clockAtEnd = 0;          // 1: clock = 1 when the break ends
    int sweepAtEnd = 0;          // 1: the whole field is swept as the break ends, crystals included
};

// One boss's record as a new game sets it, its phases in order, how its breaks go, and where its
// fight stands in its stage. Phase lists run from phase 1.
struct BossRow {
    int record; // BossId
    double x, y, drawX, drawY;
    int width;
    double maxHp;
    int phases;
    int phaseHp[BOSS_MAX_PHASES], phaseTime[BOSS_MAX_PHASES], phaseBonus[BOSS_MAX_PHASES];
    void (*pattern[BOSS_MAX_PHASES])();
    BossBreakRule breakRule = {};         // the shared break, when breakStep is not given
    void (*breakStep)(int) = nullptr;     // a break of its own, given the record
    void (*beforePattern)(int) = nullptr; // on every attack frame, before the phase's pattern
    // Where the fight stands in its stage, for starting it at a phase.
    int stage = 0;
    double dropIn = 0;        // 0: it glides in to (200, 100); else it sinks this far a frame
    int gaugeStep = 0;        // what the gauge fill adds a frame
    int introScene = 0;       // the introduction whose end starts its music and turns the page
    int track = 0;            // without an introduction: the music its fight plays to
    void (*home)() = nullptr; // where a break of its own leaves it (nullptr: where it came in)
};

// The chain that closes a stage: conversation, fly-in, introduction (the row's introScene), gauge
// fill, fight, closing conversation, clear and what follows, one step a clock value from the
// boss's entry clock (stages/boss.h has the steps; STANDARD_STEPS runs them on consecutive values).
// A stage whose closing differs lists its own steps by clock offset (a gap where the clock jumps,
// steps of its own where the shared ones do not fit) and sets the flags below.
struct BossDefinition;
using SequenceStep = void (*)(const BossDefinition &);
constexpr int SEQUENCE_STEPS = 12; // clock offsets a sequence may use, from the entry clock
struct BossSequence {
    const SequenceStep *steps = nullptr; // by clock offset; nullptr: a mid-boss's arrival instead
    int openingScene = 0, closingScene = 0;
    // The set-up step, as a stage wants it.
    int clearFieldAtSetUp = 0;       // 1: the boss meets an empty field
    int zeroPatternClockAtSetUp = 0; // 1: the boss's pattern clock starts at 0
    int holdClockAtSetUp = 0;        // 1: the clock is held again (a pause may have let it go)
    int keepMusicAtSetUp = 0;        // 1: the stage's track was stopped by a step before
    int zeroBreakTimerAtSetUp = 0;   // 1: the fly-in's count starts afresh
    void (*clearStart)() = nullptr;  // the clear's first frame (nullptr: the tally panel)
    int clockAfterChange = 0;        // the clock the change step leaves for the next stage's first frame
};

// One phase as the practice lists and saved files know it.
//
// The id is what saved files (progress.dat, a boss practice's replay) hold. An id never moves to
// another phase and is never reused: a new phase takes NEXT_PHASE_ID (core/practice.h, then raise
// it), wherever it stands; a phase taken out takes its id with it for good.
struct BossPhaseEntry {
    int id;              // stable, 1..255 (a replay's header holds it in a byte)
    const char *name;    // Japanese
    const char *english; // English
};

// Everything about one boss, written once in its own file.
struct BossDefinition {
    const char *key;     // a short name for the command line and replay files: "ein"
    const char *name;    // as its conversations name it, Japanese
    const char *english; // and English
    BossRow row;
    BossPhaseEntry phase[BOSS_MAX_PHASES]; // phase 1 first, row.phases of them
    const char *frames[4];                 // its sprite's four frames, picture files
    int side = 0;               // 1: fought apart from its stage's own boss (the hit tests, the homing
                                //    shots and the gauge look at it beside the stage's boss)
    int shields = 0;            // 1: while it lives the beam passes the stage's own boss by
    int entry = 0;              // the stage clock its window in the stage script opens at
    BossSequence sequence = {}; // how it comes in and how its stage closes (none: a mid-boss)
};

// The boss list (stages/bosses.cpp): every definition, one line a boss, in the order the practice
// lists show them. Side bosses visit in this order too (a later live one wins the homing shots' aim).
extern const BossDefinition *const bossList[];
extern const int bossListCount;

// The definition of boss record b, nullptr for a record that is no boss.
const BossDefinition *bossDefinition(int b);

// The side bosses of the list, in its order.
struct SideBosses {
    int count;
    int record[BOSS_COUNT];
    int shields[BOSS_COUNT]; // as the definition says
    // Its record less its stage's number: the stage's boss record plus this is the side boss, which
    // is how the shots and the gauge find the side boss that is up.
    int offset[BOSS_COUNT];
};
extern const SideBosses sideBosses;

inline bool isBossRecord(int b) { return b >= 0 && b < BOSS_COUNT; }
inline double bossHp(int b) { return isBossRecord(b) ? Boss[b].hp : 0.0; }

// The stage's own boss, or any side boss, still has hit points.
inline bool anyBossAlive() {
    if (bossHp(stageNo) > 0)
        return true;
    for (int k = 0; k < sideBosses.count; ++k)
        if (Boss[sideBosses.record[k]].hp > 0)
            return true;
    return false;
}
