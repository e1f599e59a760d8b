// What a practice plays and how it ended: read by the stages' neighbours (the loop, the status of
// the driver, the extras screen), written by the practice starts and their end checks.
#pragma once

// A take-over is play handed to the player from a moment of a watched replay (app/take_over.h).
enum PracticeKind : int { PRACTICE_NONE = 0, PRACTICE_STAGE = 1, PRACTICE_BOSS = 2, PRACTICE_TAKE_OVER = 3 };

enum PracticeResult : int {
    PRACTICE_RUNNING = 0,
    PRACTICE_CLEARED = 1,   // the stage handed over after its tally
    PRACTICE_LOST = 2,      // the last life went
    PRACTICE_CAPTURED = 3,  // the phase broke and no life was lost
    PRACTICE_BROKEN = 4,    // the phase broke, but a life was lost on the way
    PRACTICE_TIMED_OUT = 5, // the phase's timer ran out
    PRACTICE_LEFT = 6,      // given up from the pause menu
};

extern int practiceKind;   // PracticeKind; PRACTICE_NONE during a real game
extern int practiceStage;  // the stage practised, or the practised phase's stage
extern int practiceEntry;  // the phase practised: an index into practicePhases (never saved: ids are)
extern int practiceResult; // PracticeResult of the latest practice
extern int practiceScore;  // its score, kept as it plays (an ending's reset does not lose it)
extern int practiceDeathsAtStart;

// Every boss phase of the game in the order the lists show them, as the boss list (core/bosses.h)
// gives them: its stable id, the fights' own phase numbers, a short key for the command line and a
// name for each phase.
//
// Saved files (progress.dat, a boss practice's replay) name a phase by its id, never by its place in
// this list. An id never moves to another phase and is never reused: a new phase takes the next id
// never used (NEXT_PHASE_ID, then raise it), wherever it stands in the list; a phase taken out takes
// its id with it for good. The list itself may be reordered and added to freely.
struct PracticePhase {
    int id;    // stable, 1..255 (a replay's header holds it in a byte)
    int boss;  // BossId
    int phase; // 1..
    int stage; // 1..5, 6 = the extra stage
    const char *key;
    const char *bossName;
    const char *name;
    const char *bossEnglish;
    const char *english;
};
constexpr int PRACTICE_PHASES = 29; // the phases of all the list's bosses together
extern const PracticePhase (&practicePhases)[PRACTICE_PHASES];

constexpr int NEXT_PHASE_ID = 30; // the id the next new phase takes

// Files written before phases had ids (progress.dat format 1, replays of minor 0 and 1) name a phase
// by its place in the list of 29 as it stood then. This is that list's ids, frozen: never change it.
constexpr int FIRST_LIST_PHASES = 29;
extern const int firstListPhaseIds[FIRST_LIST_PHASES];

// The table index of the phase with stable id `id`, -1 when there is none.
int practicePhaseIndexById(int id);
// The table index of a boss's phase, -1 when there is none.
int practicePhaseIndex(int boss, int phase);
// The table index of "key" and phase (1..), -1 when there is none.
int practicePhaseIndexByKey(const char *key, int phase);

void resetPracticeGlobals();
