// system.dat: the high score and the extra-stage unlock.
#pragma once

extern int hiScore;
extern int gameCleared;
extern int storedUnlock;
extern int extraUnlocked;

// Set while a replay plays: a watched game never touches the player's record.
extern int recordSavingHeld;

void loadRecord();  // a missing or short file leaves what it cannot supply unchanged
void saveRecord();  // replaces the file whole; a failed save keeps the previous record
int recordExists(); // 1 when system.dat can be opened for reading
