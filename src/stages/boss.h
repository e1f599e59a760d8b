// What every boss fight shares: the fight runner that plays any boss from its row (each boss's
// definition, core/bosses.h), the break between phases, the explosion after the last one, and the sequence
// that closes a stage.
#pragma once

#include "core/bosses.h"

// The row of boss record `boss` in the boss list (core/bosses.h), nullptr for a record that is no boss.
const BossRow *bossRow(int boss);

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
// The stage clock boss d's window runs its fight at: its sequence's fight step, or a mid-boss's
// (MID_BOSS_FIGHT_STEP); -1 for a sequence with no fight step.
int bossFightClock(const BossDefinition &d);
// True from the first frame of the break that ends the phase startBossAt began (captured or timed
// out), and after the fight has moved past it.
bool bossPhaseOver(int boss);
// The phase startBossAt began (0: none), for a snapshot of play to keep and put back.
int bossPhaseStarted();
void setBossPhaseStarted(int phase);

// The closing sequence of a boss (its definition's sequence; core/bosses.h): stages 1-4 run the
// standard steps on consecutive values from the boss's entry clock.
extern const SequenceStep STANDARD_STEPS[SEQUENCE_STEPS];

// The shared steps, for a sequence that lists its own.
void pageResetStep(const BossDefinition &d); // the conversation starts from its first page
void openingStep(const BossDefinition &d);   // the opening conversation, clock held
void setUpStep(const BossDefinition &d);     // the boss's record made ready, phase 1 next
void flyInStep(const BossDefinition &d);     // glide or sink into place, then the introduction
void gaugeStep(const BossDefinition &d);     // the hit point gauge fills
void fightStep(const BossDefinition &d);     // the fight, until its last phase breaks
void closingStep(const BossDefinition &d);   // the closing conversation
void clearStep(const BossDefinition &d);     // 300 frames of clear, the witch out of play
void nextStageStep(const BossDefinition &d); // the change to the next stage

// A mid-boss's arrival and fight, one step a clock value from its entry (clock c): its set-up with the
// clock held, its sink into place (its row's dropIn a frame, 100 frames), its gauge filling by its
// row's gaugeStep beside the charge effect, the fight (MID_BOSS_FIGHT_STEP), and the clock let go.
// No music change and no conversation: the witch moves and fires all the while.
constexpr int MID_BOSS_FIGHT_STEP = 3;
constexpr int MID_BOSS_STEPS = 5; // its window: the clock values from its entry the arrival uses
void midBossArrival(int c, const BossDefinition &d);
// The step at the stage clock's offset from boss d's entry, of its closing sequence.
void bossSequence(const BossDefinition &d);
// Boss d's window in its stage script, while clock c runs through it: its closing sequence, or a
// mid-boss's arrival when it has none.
void bossWindow(int c, const BossDefinition &d);
