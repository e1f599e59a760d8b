// Practices: one stage, or one boss phase, on its own. They play like a game and are recorded like
// one, but leave the high score, the unlock and system.dat as they were, and end back on the extras
// screen.
#pragma once

// A fresh game's values at the stage's first frame (the extra stage with its own 3 lives), as the
// driver's --stage starts one. False for a stage that does not exist.
bool startStagePractice(int stage, int weapon);
// The boss of practicePhases[entry] alone at its place on an empty field, at that phase with the
// hit points and timer the fight gives it, the witch with full mana. False for an unknown entry.
bool startBossPractice(int entry, int weapon);

// The extras screen chooses what to practise and hands over to the weapon select; confirming a
// weapon there starts the choice instead of a game.
void choosePractice(int kind, int what); // kind: PracticeKind; what: a stage or a phase entry
bool practiceChosen();
int practiceChosenKind();
int practiceChosenWhat();
void forgetPracticeChoice();
// From the weapon select's confirm: starts the chosen practice (true), or, with nothing chosen,
// makes sure the game about to start is not taken for a practice (false).
bool startChosenPractice(int weapon);

// After the play step of every pass: a practice's end; a real game's progress noted in memory, and
// written once play has returned to the title or the extras screen.
void practicePassEnds();

// Retry, from a practice's pause or its result: the practice that is ending is played again at once,
// with the same weapon, instead of its result being shown. Nothing while a replay plays.
void askPracticeRetry();
// At the start of a pass, on the extras screen: starts the practice again when Retry was chosen.
bool retryPractice();
// True once after Retry was chosen (and forgets it): for a take-over, which starts again itself.
bool takePracticeRetry();
// True once after a practice has ended (it is back on the extras screen): its result is to be shown.
bool takePracticeEnded();
// The ended practice's play frames (pauses not counted) and the lives it lost.
int practiceFramesTaken();
int practiceLivesLost();

// A recorded practice about to be played back: the practice it was, so it ends where it ended.
void practiceFromReplay(int kind, int what);

void resetPracticeChoice(); // nothing chosen, nothing played yet
