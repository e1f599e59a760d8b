// Stage dispatch and what every stage script shares.
//
// Adding a stage, in order:
//  1. script: stages/stageN/stageN.cpp with `stageNFrame()`, reading top to bottom like the
//     timeline: the clock advance first, then each wave under its clock window, the boss last;
//     spawns and bullets through the stage kit (stages/patterns.h) with designated initialisers;
//  2. header: stages/stageN/stageN.h declaring the script, its patterns and the boss fight;
//  3. dispatch: a row in the stage table of stages/dispatch.cpp;
//  4. boss: one row in the boss table (stages/bosses.cpp: numbers, phase patterns, break rule or
//     hooks, where its fight stands) and its pattern functions in stages/stageN/<boss>.cpp; the
//     stage script ends with bossSequence (stages/boss.h): the standard steps, or its own list of
//     shared and own steps where its closing differs;
//  5. dialogue scenes: stages/dialogue.cpp holds all twenty; the boss sequence names them;
//  6. scenery: assets/scenery.cpp (models), stages/duties.cpp (scroll), render/scenery.cpp (drawing);
//  7. banner and tracks: the stage banner is drawn by the play frame from `stageNo`; the track
//     numbers come from the music table (startStageMusic at clock 10, the boss track from the
//     introduction's end action);
//  8. tests: rows in the stage tables of tests/ (tests/support/ has the pattern fixture), a
//     whole-stage run through veskaria-sim --stage N, and the stage's scenes in the play-frame
//     benchmark.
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
