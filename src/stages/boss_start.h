// Starting a boss fight at any of its phases, for practice: the boss alone on an empty field of its
// stage, where its fight stands as that phase opens.
#pragma once

// Puts boss `boss` (a BossId) on an empty field of its stage (scenery loaded, the stage clock on the
// fight's step and held there, its music playing) at its place after its entrance, with the hit
// points the previous phase broke at (the full gauge for phase 1), that phase's full time and bonus
// and its pattern clock at 0. Call it on a game in play (startAtStage): the witch is the caller's.
// A boss or phase out of range is refused with a message on stderr and changes nothing.
void startBossAt(int boss, int phase);
int bossPhaseCount(int boss); // 0 for a record that is no boss
// True from the first frame of the break that ends the phase startBossAt began (broken or timed
// out), and after the fight has moved past it.
bool bossPhaseOver(int boss);
