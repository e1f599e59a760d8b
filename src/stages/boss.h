// What every boss fight shares: the boss table (one row a boss), the fight runner that plays any
// boss from its row, the break between phases, the explosion after the last one, and the sequence
// that closes a stage.
#pragma once

#include "core/bosses.h"

// How one boss's breaks differ from the others.
struct BossBreakRule {
    double goalX = 0, goalY = 0; // where the home glide brings the sprite's corner
    int clockEveryFrame = 0;     // 1: restart the glide every frame (a smooth approach)
    int hpFloor = 0;             // 1: hp never drops below 1 during a break
    int zeroPatternAlways = 0;   // 1: the pattern clock is held at 0 on every break frame
    int clockAtEnd = 0;          // 1: clock = 1 when the break ends
    int sweepAtEnd = 0;          // 1: the whole field is swept as the break ends, crystals included
};

// One boss: its record as a new game sets it, its phases in order, how its breaks go, and where
// its fight stands in its stage. Phase lists run from phase 1.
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
    int fightClock = 0;       // the stage clock the stage script runs the fight at
    double dropIn = 0;        // 0: it glides in to (200, 100); else it sinks this far a frame
    int gaugeStep = 0;        // what the gauge fill adds a frame
    int introScene = 0;       // the introduction whose end starts its music and turns the page
    int track = 0;            // without an introduction: the music its fight plays to
    void (*home)() = nullptr; // where a break of its own leaves it (nullptr: where it came in)
};
const BossRow *bossRow(int boss);    // nullptr for a record that is no boss
const BossRow *bossRows(int *count); // the whole table

void setBossStartValues(); // every boss record as a new game has it

// One frame of boss b's fight, run by its stage script while the clock stands on the fight step:
// phase p's pattern and the bookkeeping while 1 <= p <= its phase count and the boss holds more hit
// points than the phase's threshold, else the break. Phase 0 is no phase at all (the mid-bosses'
// break leaves it behind until the next set-up): the runner then does nothing.
void bossFight(int b);

void bossBookkeeping(int b);
void bossBreak(int b, const BossBreakRule &rule, int phases);
void bossExplosion(int b);
// The last frame of a break: the next phase opens, its pattern clock at 0 (and the glide restarted
// when asked); after the last phase the stage clock moves on and the boss is gone.
void openNextPhase(int b, int phases, bool restartGlide);

// Starting a fight at any phase (practice).
//
//   startAtStage(stage, weapon);  // or any game in play: the witch is the caller's to place
//   startBossAt(BOSS_AZEL, 3);    // her stage, an empty field, phase 3 about to run
//   while (!bossPhaseOver(BOSS_AZEL))
//       runOnePass();             // the stage script runs the fight from phase 3 on
//
// startBossAt puts boss `boss` (a BossId) on an empty field of its stage (scenery loaded, stage clock
// on the fight step and held there, its music playing) where its fight would stand when phase
// `phase` (1..bossPhaseCount(boss)) opens: its fly-in done, its gauge full for phase 1, and for a
// later phase at the place the breaks bring it to, with the hit points the previous phase broke at
// (its threshold), that phase's full time and bonus, and its pattern clock at 0. Every other boss
// record is as a new game has it. A boss or phase out of range is refused with a message on stderr
// and changes nothing. The fight then runs on from that phase to its end as in a game.
void startBossAt(int boss, int phase);
int bossPhaseCount(int boss); // 0 for a record that is no boss
// True from the first frame of the break that ends the phase startBossAt began (captured or timed
// out), and after the fight has moved past it.
bool bossPhaseOver(int boss);
// The phase startBossAt began (0: none), for a snapshot of play to keep and put back.
int bossPhaseStarted();
void setBossPhaseStarted(int phase);

// The chain that closes a stage: conversation, fly-in, introduction, gauge fill, fight, closing
// conversation, clear and what follows, one step a clock value from `base`. Stages 1-4 run the
// standard steps on consecutive values:
//   bossSequence({.base = EIN_ENTRY, .boss = BOSS_EIN, .openingScene = 1, .closingScene = 3})
// (the introduction is the boss's own, from its row)
// A stage whose closing differs lists its own steps by clock offset (a gap where the clock jumps,
// steps of its own where the shared ones do not fit) and sets the flags below.
struct BossSequence;
using SequenceStep = void (*)(const BossSequence &);
constexpr int SEQUENCE_STEPS = 12; // clock offsets a sequence may use, from its base
extern const SequenceStep STANDARD_STEPS[SEQUENCE_STEPS];

struct BossSequence {
    int base;
    int boss;
    int openingScene, closingScene;             // the introduction is the row's introScene
    const SequenceStep *steps = STANDARD_STEPS; // by clock offset from base; nullptr: nothing runs
    // The set-up step, as a stage wants it.
    int clearFieldAtSetUp = 0;       // 1: the boss meets an empty field
    int zeroPatternClockAtSetUp = 0; // 1: the boss's pattern clock starts at 0
    int holdClockAtSetUp = 0;        // 1: the clock is held again (a pause may have let it go)
    int keepMusicAtSetUp = 0;        // 1: the stage's track was stopped by a step before
    int zeroBreakTimerAtSetUp = 0;   // 1: the fly-in's count starts afresh
    void (*clearStart)() = nullptr;  // the clear's first frame (nullptr: the tally panel)
    int clockAfterChange = 0;        // the clock the change step leaves for the next stage's first frame
};
// The shared steps, for a sequence that lists its own.
void pageResetStep(const BossSequence &s); // the conversation starts from its first page
void openingStep(const BossSequence &s);   // the opening conversation, clock held
void setUpStep(const BossSequence &s);     // the boss's record made ready, phase 1 next
void flyInStep(const BossSequence &s);     // glide or sink into place, then the introduction
void gaugeStep(const BossSequence &s);     // the hit point gauge fills
void fightStep(const BossSequence &s);     // the fight, until its last phase breaks
void closingStep(const BossSequence &s);   // the closing conversation
void clearStep(const BossSequence &s);     // 300 frames of clear, the witch out of play
void nextStageStep(const BossSequence &s); // the change to the next stage
constexpr int SEQUENCE_FIGHT_STEP = 5;     // the standard steps' fight offset

// A mid-boss's arrival and fight, one step a clock value from `base` (clock c): its set-up with the
// clock held, its sink into place (its row's dropIn a frame, 100 frames), its gauge filling by its
// row's gaugeStep beside the charge effect, the fight (MID_BOSS_FIGHT_STEP), and the clock let go.
// No music change and no conversation: the witch moves and fires all the while.
constexpr int MID_BOSS_FIGHT_STEP = 3;
void midBossArrival(int c, int base, int b);
void bossSequence(const BossSequence &s); // the step at the stage clock's offset from base
