// Stage dispatch and what every stage script shares.
//
// Every place a new stage or boss touches (tests/test_practice.cpp holds what is read from the boss
// list to the definitions).
//
// A boss (say a two-phase mid-boss for stage 2):
//  1. its definition (core/bosses.h has the fields), in its own file beside its patterns,
//     stages/stageN/<boss>.cpp, declared in stages/stageN/stageN.h: its row, key and names (those its
//     conversations use), a free record (6, 9, 12-14: records never move), side/shields flags, its
//     entry clock and closing sequence (none for a mid-boss), its pictures, and one entry a phase
//     with a new stable id: ids from NEXT_PHASE_ID in core/practice.h, then raise it and
//     PRACTICE_PHASES by the phase count (an id in a saved file never moves and is never reused);
//  2. its line in the boss list, stages/bosses.cpp (the order the practice lists show);
//  3. its sprite, made by tools/assetgen;
//  4. its window in the stage script: bossWindow(c, itsDefinition);
//  5. tests: rows in tests/test_stage_N.cpp.
// The practice list, picture loading, the hit tests, the homing shots, the gauge and the driver's boss
// names follow from the list. If it speaks: its scenes in stages/dialogue.cpp and their English in
// tools/assetgen. A new boss changes play (its record's new-game values are in every recording's
// state), so the committed replays are recorded again: scripts/record-replays.sh.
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
