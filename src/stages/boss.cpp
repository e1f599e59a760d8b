// What every boss fight shares: the starting records, the fight runner, the phase bookkeeping, the
// break between phases, the explosion after the last one, and a fight started at any phase.
#include "stages/boss.h"
#include "assets/assets.h"
#include "core/game.h"
#include "core/score.h"
#include "core/visuals.h"
#include "field/helpers.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "stages/dialogue.h"
#include "stages/stage.h"

#include <cstdio>

namespace {
// The phase startBossAt began, for bossPhaseOver.
int phaseStarted = 0;
} // namespace

// Refills what a fight uses up: bossBookkeeping counts phaseTime and phaseBonus down in the record
// itself, so a second game would otherwise start with what the first one left.
void setBossStartValues() {
    for (int r = 0; r < bossListCount; ++r) {
        const BossRow &s = bossList[r]->row;
        BossRecord &b = Boss[s.record];
        b.x = s.x;
        b.y = s.y;
        b.drawX = s.drawX;
        b.drawY = s.drawY;
        b.width = s.width;
        b.maxHp = s.maxHp;
        // Phases count from 1 in the record and from 0 in the row, so phase 1 takes phaseHp[0];
        // slot 0 of the record is not written.
        for (int p = 1; p <= s.phases; ++p) {
            b.phaseHp[p] = s.phaseHp[p - 1];
            b.phaseTime[p] = s.phaseTime[p - 1];
            b.phaseBonus[p] = s.phaseBonus[p - 1];
        }
        b.fightState = FIGHT_WAITING;
        b.hp = 0;
        b.clock = 0;
    }
    // Covers the whole Boss array, so a record that no list row names loses its old glide too.
    for (BossRecord &b : Boss) {
        b.clock = 0;
        b.moveStep = 0;
        b.moveAnchorX = 0;
        b.moveAnchorY = 0;
        for (double &c : b.moveCoef)
            c = 0;
    }
}

void bossFight(int b) {
    const BossRow *row = bossRow(b);
    const int p = bossPhase;
    if (row == nullptr || p < 1)
        return;
    BossRecord &boss = Boss[b];
    // The phase count is tested first because after the last break bossPhase is phases + 1, past
    // the row's patterns. Thresholds have to fall from phase to phase: a break leaves the hit
    // points at or under the old one, and the next pattern runs only while they are above the new
    // one.
    if (p <= row->phases && boss.hp > boss.phaseHp[p]) {
        if (row->beforePattern)
            row->beforePattern(b);
        row->pattern[p - 1]();
        // Comes after the pattern, so a phase that times out here has still played this frame and
        // breaks on the next.
        bossBookkeeping(b);
        return;
    }
    // A row's own breakStep replaces the shared break entirely, so it has to move bossPhase on
    // itself or the runner comes back here every frame.
    if (row->breakStep)
        row->breakStep(b);
    else
        bossBreak(b, row->breakRule, row->phases);
}

void bossBookkeeping(int b) {
    BossRecord &boss = Boss[b];
    const int p = bossPhase;
    boss.phaseBonus[p] -= 10;
    // Seconds fall on multiples of 60 of the shared playFrame, not of the phase's own age, so the
    // first can be short. The phase ends below 0, not at it: a time of 30 takes 31 ticks to run
    // out.
    if (playFrame % 60 == 0)
        boss.phaseTime[p] -= 1;
    // One under the threshold fails bossFight's test, so a timeout goes through the same break as
    // damage does.
    if (boss.phaseTime[p] < 0)
        boss.hp = boss.phaseHp[p] - 1;
}

void bossBreak(int b, const BossBreakRule &rule, int phases) {
    BossRecord &boss = Boss[b];
    const int p = bossPhase;
    // First frame of the break only. openNextPhase puts breakTimer back to 0, which readies this
    // block for the next break.
    if (breakTimer == 0) {
        boss.bonusShown = boss.phaseBonus[p];
        boss.clock = 1;
        if (boss.hp <= boss.phaseHp[p])
            dropItems(b, lastHitShot);
    }
    boss.fightState = FIGHT_BREAK;
    clearForPhase();
    if (rule.clockEveryFrame)
        boss.clock = 1;
    moveBossDecelerated(rule.goalX, rule.goalY, 200);
    if (rule.zeroPatternAlways)
        PatternClock[b].frame = 0;
    // Goes before the explosion test: a floored boss has exactly 1 and still explodes on every
    // frame of the break, while one that broke at 499 does not.
    if (rule.hpFloor && boss.hp <= 0)
        boss.hp = 1;
    if (boss.hp <= 1)
        bossExplosion(b);
    // Counted after the explosion, so the overlay's t runs from 0 to 199 and the 200th call opens
    // the next phase.
    breakTimer += 1;
    if (breakTimer == 200) {
        if (rule.sweepAtEnd)
            clearPlayfield();
        openNextPhase(b, phases, rule.clockAtEnd != 0);
    }
}

void openNextPhase(int b, int phases, bool restartGlide) {
    BossRecord &boss = Boss[b];
    breakTimer = 0;
    bossPhase += 1;
    boss.fightState = FIGHT_OPEN;
    PatternClock[b].frame = 0;
    if (restartGlide)
        boss.clock = 1;
    // With 4 phases, the break of phase 4 makes bossPhase 5 and the clock leaves the fight step;
    // after earlier breaks the clock stays and bossFight runs the next pattern.
    if (bossPhase == phases + 1) {
        stageClock += 1;
        boss.hp = 0;
    }
}

void bossExplosion(int b) {
    const BossRecord &boss = Boss[b];
    // This is called on frame after frame of a break, so the sound starts again only once it has
    // run out.
    if (!isSoundPlaying(se.bossExplosion))
        playSound(se.bossExplosion, PLAY_BACK, 1);
    addOverlay({.kind = OVERLAY_BOSS_EXPLOSION, .t = breakTimer, .x = boss.x, .y = boss.y});
}

// ---------------------------------------------------------------- the closing sequence

void pageResetStep(const BossDefinition &) { dialoguePage = 0; }

void openingStep(const BossDefinition &d) {
    showSpeechWindow();
    stageClockFrozen = 1;
    inDialogue = 1;
    runDialogue(d.sequence.openingScene);
}

void setUpStep(const BossDefinition &d) {
    BossRecord &boss = Boss[d.row.record];
    if (d.sequence.clearFieldAtSetUp)
        clearPlayfield();
    // Moving the clock here makes the set-up last a single frame.
    stageClock += 1;
    boss.hp = 1;
    boss.clock = 1;
    bossPhase = 1;
    boss.fightState = FIGHT_WAITING;
    if (d.sequence.zeroPatternClockAtSetUp)
        PatternClock[d.row.record].frame = 0;
    if (d.sequence.holdClockAtSetUp)
        stageClockFrozen = 1;
    if (!d.sequence.keepMusicAtSetUp) {
        setSoundLoadMode(3);
        selectTrack(0);
    }
    if (d.sequence.zeroBreakTimerAtSetUp)
        breakTimer = 0;
}

void flyInStep(const BossDefinition &d) {
    // The timer stays at 100 while the introduction runs, until a boss-music end action zeroes it
    // and moves the clock on. Before that, 100 calls move the boss: a dropIn of 1.5 sinks it 150
    // pixels.
    if (breakTimer == 100) {
        showSpeechWindow();
        runDialogue(d.row.introScene);
        return;
    }
    const double drop = d.row.dropIn;
    if (drop == 0) {
        moveBossDecelerated(200, 100, 100);
    } else {
        // The corner and the centre sink together.
        BossRecord &boss = Boss[d.row.record];
        boss.drawY += drop;
        boss.y += drop;
    }
    breakTimer += 1;
}

void gaugeStep(const BossDefinition &d) {
    BossRecord &boss = Boss[d.row.record];
    // Not clamped: the gauge stops on the first step past 1 that reaches maxHp.
    boss.hp += d.row.gaugeStep;
    // With a maxHp of 1000 and a step of 10 the gauge goes 1, 11, up to 991, then 1001 on the
    // hundredth frame, and the fight starts from 1001.
    if (boss.hp >= boss.maxHp) {
        stageClock += 1;
        inDialogue = 0;
        boss.fightState = FIGHT_OPEN;
    }
}

void fightStep(const BossDefinition &d) {
    inDialogue = 0;
    bossFight(d.row.record);
}

void closingStep(const BossDefinition &d) {
    showSpeechWindow();
    runDialogue(d.sequence.closingScene);
}

void clearStep(const BossDefinition &d) {
    Player.state = PLAYER_CLEARED;
    // Relies on openNextPhase having left breakTimer at 0; any other value would skip the tally
    // and shorten the 300 frames.
    if (breakTimer == 0) {
        if (d.sequence.clearStart) {
            d.sequence.clearStart();
        } else {
            tallyShown = 1;
            prefetchStageScenery(stageNo + 1);
        }
    }
    breakTimer += 1;
    if (breakTimer == 300) {
        stageClock += 1;
        Player.state = PLAYER_RESPAWNING;
        breakTimer = 0;
        Player.invincible = 0;
    }
}

void nextStageStep(const BossDefinition &d) {
    beginStage(stageNo + 1);
    stageClock = d.sequence.clockAfterChange;
}

const SequenceStep STANDARD_STEPS[SEQUENCE_STEPS] = {
    pageResetStep, openingStep, setUpStep, flyInStep,     gaugeStep,
    fightStep,     closingStep, clearStep, nextStageStep,
};

void bossSequence(const BossDefinition &d) {
    // Worked out once before the call, so a step that moves stageClock hands over on the next
    // frame, not within this one.
    const int step = stageClock - d.entry;
    if (d.sequence.steps != nullptr && step >= 0 && step < SEQUENCE_STEPS &&
        d.sequence.steps[step] != nullptr)
        d.sequence.steps[step](d);
}

void midBossArrival(int c, const BossDefinition &d) {
    const BossRow &row = d.row;
    const int b = row.record;
    BossRecord &boss = Boss[b];
    switch (c - d.entry) {
    case 0:
        stageClock += 1;
        PatternClock[b].frame = 0;
        stageClockFrozen = 1;
        bossPhase = 1;
        boss.clock = 1;
        boss.fightState = FIGHT_WAITING;
        boss.hp = 1;
        break;
    case 1:
        // 100 frames of sinking, then one more that only clears the timer and moves on.
        if (breakTimer != 100) {
            breakTimer += 1;
            boss.drawY += row.dropIn;
            boss.y += row.dropIn;
        } else {
            breakTimer = 0;
            stageClock += 1;
        }
        break;
    case 2:
        spawnChargeEffect(b);
        boss.hp += row.gaugeStep;
        if (boss.hp >= boss.maxHp) {
            stageClock += 1;
            boss.fightState = FIGHT_OPEN;
        }
        break;
    case MID_BOSS_FIGHT_STEP:
        bossFight(b); // it moves the clock on once the mid-boss is gone
        break;
    case 4:
        stageClockFrozen = 0;
        breakTimer = 0;
        bossPhase = 1;
        boss.fightState = FIGHT_BREAK;
        break;
    default:
        break;
    }
}

void bossWindow(int c, const BossDefinition &d) {
    if (d.sequence.steps != nullptr) {
        // Here c only opens the window; bossSequence picks the step from stageClock, so the two
        // must agree.
        if (c >= d.entry && c < d.entry + SEQUENCE_STEPS)
            bossSequence(d);
    } else if (c >= d.entry && c < d.entry + MID_BOSS_STEPS) {
        midBossArrival(c, d);
    }
}

// ---------------------------------------------------------------- a fight started at any phase

namespace {
// Where the boss's set-up and fly-in leave it, with its gauge filled as the fill step fills it.
void flyIn(const BossRow &row, BossRecord &b) {
    // Expects the record fresh from setBossStartValues: the sink adds to the present position, so
    // a second run would sink the boss twice.
    b.clock = 1;
    for (int t = 0; t < 100; ++t) {
        if (row.dropIn == 0) {
            moveBossDecelerated(200, 100, 100);
        } else {
            b.drawY += row.dropIn;
            b.y += row.dropIn;
        }
    }
    // From 1 in steps: the fill stops on the first value that reaches maxHp.
    b.hp = 1;
    // gaugeStep has to be above 0, or this loop never ends.
    while (b.hp < b.maxHp)
        b.hp += row.gaugeStep;
}

// Where a break leaves the boss: the shared break's home glide played through, or its own place.
void goHome(const BossRow &row, BossRecord &b) {
    if (row.breakStep) {
        if (row.home)
            row.home();
        b.clock = 1;
        return;
    }
    const BossBreakRule &rule = row.breakRule;
    b.clock = 1;
    // Plays one break's 200 frames whatever the phase, since every shared break heads for the same
    // goal.
    for (int t = 0; t < 200; ++t) {
        if (rule.clockEveryFrame)
            b.clock = 1;
        moveBossDecelerated(rule.goalX, rule.goalY, 200);
    }
    if (rule.clockAtEnd)
        b.clock = 1;
}

void startFightMusic(const BossRow &row) {
    int track = row.track;
    if (row.introScene > 0) {
        // As the introduction's last page leaves it: its track playing, the page turned past it.
        const DialogueScene &intro = dialogueScene[row.introScene];
        track = intro.track;
        // For introduction scene 2, whose endPage is 9, this gives 10, the page its closing scene
        // opens on.
        dialoguePage = intro.endPage + 1;
    }
    setSoundLoadMode(3);
    selectTrack(track);
    playSound(musicSlot, PLAY_LOOP, 1);
}
} // namespace

int bossPhaseCount(int boss) {
    const BossRow *row = bossRow(boss);
    return row ? row->phases : 0;
}

int bossFightClock(const BossDefinition &d) {
    if (d.sequence.steps == nullptr)
        return d.entry + MID_BOSS_FIGHT_STEP;
    for (int k = 0; k < SEQUENCE_STEPS; ++k)
        if (d.sequence.steps[k] == fightStep)
            return d.entry + k;
    return -1;
}

void startBossAt(int boss, int phase) {
    const BossDefinition *d = bossDefinition(boss);
    const BossRow *row = d ? &d->row : nullptr;
    if (row == nullptr || phase < 1 || phase > row->phases || bossFightClock(*d) < 0) {
        std::fprintf(stderr, "veskaria: boss %d has no phase %d to start at\n", boss, phase);
        return;
    }
    beginStage(row->stage); // the field emptied and the stage's scenery loaded
    setBossStartValues();
    BossRecord &b = Boss[boss];
    flyIn(*row, b);
    if (phase > 1) {
        goHome(*row, b);
        // Phase 3 starts with phaseHp[2], exactly where phase 2 counts as broken.
        b.hp = b.phaseHp[phase - 1];
    }
    startFightMusic(*row);
    stageClock = bossFightClock(*d);
    stageClockFrozen = 1;
    bossPhase = phase;
    breakTimer = 0;
    inDialogue = 0;
    b.fightState = FIGHT_OPEN;
    PatternClock[boss].frame = 0;
    phaseStarted = phase;
}

int bossPhaseStarted() { return phaseStarted; }
void setBossPhaseStarted(int phase) { phaseStarted = phase; }

bool bossPhaseOver(int boss) {
    // True for a bad record or when no phase was started, so a loop waiting on this ends.
    if (!isBossRecord(boss) || phaseStarted < 1)
        return true;
    const BossRecord &b = Boss[boss];
    // The hit point test is the exact opposite of the one in bossFight, so both agree on the frame
    // a phase ends.
    return bossPhase != phaseStarted || !(b.hp > b.phaseHp[phaseStarted]);
}
