// Stage dispatch and what every stage script shares.
//
// Every place a new stage or boss touches (the tests at the end hold the lists to each other).
//
// A boss (say a two-phase mid-boss for stage 2):
//  1. patterns: stages/stageN/<boss>.cpp, declared in stages/stageN/stageN.h;
//  2. its row in the boss table, stages/bosses.cpp (numbers, phases, break, where its fight stands);
//  3. its record: a free BossId in core/bosses.h (6, 9, 12-14; BOSS_COUNT stays, replays hold it),
//     and SIDE_BOSSES there when it is fought beside the stage's own boss;
//  4. its practice rows, core/practice.cpp: one a phase, ids from NEXT_PHASE_ID (then raise it; an
//     id is never moved or reused), and PRACTICE_PHASES in core/practice.h;
//  5. pictures: loadBossFrames in assets/catalogue.cpp, the sprite made by tools/assetgen;
//  6. its window in the stage script: bossSequence (stages/boss.h) for the stage's boss (its
//     introduction comes from its row), midBossArrival for a mid-boss;
//  7. for a side boss, the gauge's choice in render/statusbar.cpp (shownBossIndex) and, if it
//     shields the stage's boss, the rule in field/collide.cpp;
//  8. conversations, if it speaks: stages/dialogue.cpp and the English texts in tools/assetgen;
//  9. tests: rows in tests/test_stage_N.cpp; tests/test_practice.cpp holds the practice list and
//     SIDE_BOSSES to the boss table.
// A stage: its script stages/stageN/stageN.cpp (`stageNFrame()`, the clock advance first, waves
// under their clock windows, the boss last; spawns and bullets through stages/patterns.h) and header;
// its entry in the stage table (stages/dispatch.cpp); scenery in assets/scenery.cpp (models),
// stages/duties.cpp (scroll) and render/scenery.cpp (drawing, fog); its banner and track in
// assets/catalogue.cpp and startStageMusic; a whole-stage test through veskaria-sim --stage N.
// Logic never draws: what a step wants shown it notes with addOverlay (core/visuals.h), and
// render/overlays.cpp draws it (scripts/check-layers.sh refuses drawing calls outside render/, app/).
#pragma once

#include "core/stage.h"

void runStage(); // the current stage's script, once per frame of play

// Everything a fresh game at stage 1 starts from (high score, unlocks, weapon, boss phase, music
// and scenery survive). Reads config.txt.
void newGameReset();

void playShotSound(); // the enemy fire sound, once, from its start

// The change to stage n, as the end of a stage's boss sequence makes it: music released, clock and
// boss phase back to their start, the banner ready to slide in, the field cleared and the stage's
// scenery loaded.
void beginStage(int n);

// The stage music every script starts at clock 10: streamed, looped from the start.
void startStageMusic(int track);
