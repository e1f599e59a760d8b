// system.dat: the high score and the extra-stage unlock.
#pragma once

extern int hiScore;
extern int gameCleared;
extern int storedUnlock;
extern int extraUnlocked;

// Set while a replay plays: a watched game never touches the player's record.
extern int recordSavingHeld;

// 1 when the record in memory is newer than the file, because a save failed or was not allowed:
// reading the file back then would forget a high score, so it is not read until a save succeeds.
extern int recordUnsaved;

// A missing or short file leaves what it cannot supply unchanged; a file that cannot be read is left
// alone (the default high score in memory); after a failed save the newer record in memory stays.
void loadRecord();
void saveRecord();  // replaces the file whole; a failed save keeps the previous record
int recordExists(); // 1 when something is at system.dat, readable or not
