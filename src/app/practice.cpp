// Practices and the progress the practice lists are built from.
#include "app/practice.h"

#include "app/game.h"
#include "app/replay.h"
#include "assets/assets.h"
#include "assets/progress.h"
#include "assets/record.h"
#include "core/bosses.h"
#include "core/game.h"
#include "core/practice.h"
#include "core/score.h"
#include "core/stage.h"
#include "field/player.h"
#include "platform/kit.h"
#include "stages/boss.h"
#include "stages/dialogue.h"

namespace {
// A practice starts with a full gauge: it is there to learn a stage or a phase, strong shots and
// magic attacks included, and a player reaching it in a game usually carries a well-filled gauge
// from the crystals of the way there. A recording carries its own start, so older ones keep theirs.
constexpr double PRACTICE_MANA = 4000.0;

int chosenKind = PRACTICE_NONE;
int chosenWhat = 0;
bool playedLastPass = false; // a real game or practice was in play on the previous pass
bool endedUnseen = false;    // a practice has ended and the extras screen has not shown it yet
bool retryWanted = false;    // the same practice again, at once, instead of its result
int lastWeapon = 1;          // the weapon the latest practice was played with
int startFrame = 0;          // playFrame as the latest practice started
int framesTaken = 0;         // its play frames, pauses not counted
int livesLost = 0;
// The player's record as a practice found it: whatever the practice scores or clears, it goes back.
int keptRecord[4];

void holdRecord() {
    keptRecord[0] = hiScore;
    keptRecord[1] = gameCleared;
    keptRecord[2] = storedUnlock;
    keptRecord[3] = extraUnlocked;
    recordSavingHeld = 1;
}

void giveRecordBack() {
    hiScore = keptRecord[0];
    gameCleared = keptRecord[1];
    storedUnlock = keptRecord[2];
    extraUnlocked = keptRecord[3];
    // A watched replay holds the record itself until it stops.
    recordSavingHeld = replayPlaying() ? 1 : 0;
}

void beginPractice(int kind, int stage, int entry) {
    practiceKind = kind;
    practiceStage = stage;
    practiceEntry = entry;
    practiceResult = PRACTICE_RUNNING;
    practiceScore = 0;
    framesTaken = 0;
    livesLost = 0;
    holdRecord();
}

// The stage's boss (or mid-boss) whose phase is being fought right now, as a phase entry; -1 when
// no phase is running.
int phaseBeingFought() {
    for (int i = 0; i < PRACTICE_PHASES; ++i) {
        const PracticePhase &p = practicePhases[i];
        const BossRecord &b = Boss[p.boss];
        if (p.stage == stageNo && p.phase == bossPhase && b.hp > 0 && b.fightState == FIGHT_OPEN)
            return i;
    }
    return -1;
}

int stagePracticeResult() {
    if (gameState == STATE_PLAY && Player.lives == 0)
        return PRACTICE_LOST;
    if (gameState == STATE_PLAY && stageNo != practiceStage)
        return PRACTICE_CLEARED; // the hand-over to the next stage
    if (gameState == STATE_ENDING)
        return PRACTICE_CLEARED; // stage 5 hands over to the ending
    if (gameState == STATE_TITLE)
        return gameWon == 1 ? PRACTICE_CLEARED : PRACTICE_LEFT; // the extra stage ends at the title
    return PRACTICE_RUNNING;
}

int bossPracticeResult() {
    if (gameState == STATE_TITLE)
        return PRACTICE_LEFT;
    if (gameState != STATE_PLAY)
        return PRACTICE_RUNNING;
    if (Player.lives == 0)
        return PRACTICE_LOST;
    const PracticePhase &p = practicePhases[practiceEntry];
    const BossRecord &b = Boss[p.boss];
    // As bossPhaseOver tells it, but from the practice's own phase: a recorded practice played back
    // starts from its saved records, not through startBossAt.
    if (bossPhase == p.phase && b.hp > b.phaseHp[p.phase])
        return PRACTICE_RUNNING;
    // Running out of time breaks a phase as surely as running out of hit points.
    if (b.phaseTime[p.phase] < 0)
        return PRACTICE_TIMED_OUT;
    return Player.deaths == practiceDeathsAtStart ? PRACTICE_CAPTURED : PRACTICE_BROKEN;
}

void notePracticeResult() {
    if (practiceKind == PRACTICE_STAGE) {
        if (practiceScore > progress.bestScore[practiceStage]) {
            progress.bestScore[practiceStage] = practiceScore;
            progressChanged = 1;
        }
        return;
    }
    PhaseProgress &ph = progress.phase[practiceEntry];
    ph.attempts += 1;
    if (practiceResult == PRACTICE_CAPTURED)
        ph.captures += 1;
    progressChanged = 1;
}

// Back to the extras screen as leaving a game from the pause menu goes back to the title; the
// extras screen shows the result, or starts the practice again when Retry was chosen.
void endPractice() {
    framesTaken = playFrame - startFrame;
    livesLost = Player.deaths - practiceDeathsAtStart;
    giveRecordBack();
    if (!replayPlaying())
        notePracticeResult();
    newGameReset();
    leavePlay();
    gameState = STATE_EXTRAS;
    endedUnseen = true;
}

void markStart(int weapon) {
    practiceDeathsAtStart = Player.deaths;
    startFrame = playFrame;
    lastWeapon = weapon;
}

void noteRealGame() {
    noteStageReached(stageNo);
    notePhaseMet(phaseBeingFought());
}
} // namespace

bool startStagePractice(int stage, int weapon) {
    if (stage < 1 || stage > EXTRA_STAGE || weapon < 1 || weapon > 3)
        return false;
    beginPractice(PRACTICE_STAGE, stage, -1);
    startAtStage(stage, weapon);
    Player.mana = PRACTICE_MANA;
    Player.continuesLeft = 0; // no continue offer: the last life ends it
    markStart(weapon);
    replayGameStarts(); // recorded from here, as it will play back
    return true;
}

bool startBossPractice(int entry, int weapon) {
    if (entry < 0 || entry >= PRACTICE_PHASES || weapon < 1 || weapon > 3)
        return false;
    const PracticePhase &p = practicePhases[entry];
    beginPractice(PRACTICE_BOSS, p.stage, entry);
    // A new game's witch, in the boss's stage; then the boss alone at its phase.
    startAtStage(p.stage, weapon);
    startBossAt(p.boss, p.phase);
    Player.mana = PRACTICE_MANA;
    Player.continuesLeft = 0;
    markStart(weapon);
    // The recording starts from here, with the boss in place.
    replayGameStarts();
    return true;
}

void choosePractice(int kind, int what) {
    chosenKind = kind;
    chosenWhat = what;
}
bool practiceChosen() { return chosenKind != PRACTICE_NONE; }
int practiceChosenKind() { return chosenKind; }
int practiceChosenWhat() { return chosenWhat; }
void forgetPracticeChoice() { chosenKind = PRACTICE_NONE; }

bool startChosenPractice(int weapon) {
    const int kind = chosenKind;
    chosenKind = PRACTICE_NONE;
    if (kind == PRACTICE_STAGE)
        return startStagePractice(chosenWhat, weapon);
    if (kind == PRACTICE_BOSS)
        return startBossPractice(chosenWhat, weapon);
    practiceKind = PRACTICE_NONE;
    return false;
}

void askPracticeRetry() { retryWanted = practiceKind != PRACTICE_NONE && !replayPlaying(); }

bool retryPractice() {
    if (!retryWanted)
        return false;
    retryWanted = false;
    endedUnseen = false;
    const int kind = practiceKind;
    const int what = kind == PRACTICE_BOSS ? practiceEntry : practiceStage;
    if (kind == PRACTICE_STAGE)
        return startStagePractice(what, lastWeapon);
    if (kind == PRACTICE_BOSS)
        return startBossPractice(what, lastWeapon);
    return false;
}

bool takePracticeRetry() {
    const bool wanted = retryWanted;
    retryWanted = false;
    return wanted;
}

bool takePracticeEnded() {
    const bool ended = endedUnseen && !retryWanted;
    endedUnseen = false;
    return ended;
}

int practiceFramesTaken() { return framesTaken; }
int practiceLivesLost() { return livesLost; }

void practicePassEnds() {
    // A take-over ends by its own rules (app/take_over.cpp) and notes nothing: play that started
    // from someone's replay says nothing of how far the player has come.
    if (practiceKind == PRACTICE_TAKE_OVER) {
        playedLastPass = false;
        return;
    }
    if (practiceKind != PRACTICE_NONE && practiceResult == PRACTICE_RUNNING) {
        // Played back, a recorded practice ends where it ended (and notes nothing).
        const int result = practiceKind == PRACTICE_STAGE ? stagePracticeResult() : bossPracticeResult();
        if (gameState == STATE_PLAY)
            practiceScore = score;
        if (result != PRACTICE_RUNNING) {
            practiceResult = result;
            endPractice();
        }
    } else if (practiceKind == PRACTICE_NONE && gameState == STATE_PLAY && !replayPlaying()) {
        noteRealGame();
    }
    if (replayPlaying())
        return;
    // Written between frames of play, never inside one: once play is back at a menu.
    if (playedLastPass && (gameState == STATE_TITLE || gameState == STATE_EXTRAS))
        saveProgress();
    playedLastPass = gameState == STATE_PLAY || gameState == STATE_ENDING;
}

void practiceFromReplay(int kind, int what) {
    practiceKind = PRACTICE_NONE;
    if (kind == PRACTICE_STAGE)
        beginPractice(PRACTICE_STAGE, what, -1);
    if (kind == PRACTICE_BOSS && what >= 0 && what < PRACTICE_PHASES) {
        beginPractice(PRACTICE_BOSS, practicePhases[what].stage, what);
        // The fight's music, which the saved records cannot start: the track its introduction plays.
        const BossRow *row = bossRow(practicePhases[what].boss);
        setSoundLoadMode(3);
        selectTrack(row->introScene > 0 ? dialogueScene[row->introScene].track : row->track);
        playSound(musicSlot, PLAY_LOOP, 1);
    }
    markStart(Player.weapon);
}

void resetPracticeChoice() {
    chosenKind = PRACTICE_NONE;
    chosenWhat = 0;
    playedLastPass = false;
    endedUnseen = false;
    retryWanted = false;
    lastWeapon = 1;
    startFrame = 0;
    framesTaken = 0;
    livesLost = 0;
}
