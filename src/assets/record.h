// system.dat: the high score and the extra-stage unlock.
#pragma once

extern int hiScore;
extern int gameCleared;
extern int storedUnlock;
extern int extraUnlocked;

void loadRecord();
void saveRecord();
