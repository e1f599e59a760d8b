// config.txt: starting lives and the joypad buttons.
#pragma once

// Joypad bit numbers (0..27) of the five game functions; defaults 4, 5, 6, 9, 13.
extern int padShot, padStrong, padMagic, padSlow, padStop;

// Writes config.txt with the given values (Shift-JIS, CR LF); returns 0 on success. The file is
// replaced whole: a failed write keeps the previous one.
int writeConfig(int lives, int shot, int strong, int magic, int slow, int stop);
int createDefaultConfig(); // writeConfig with the defaults: lives 2, buttons 4, 5, 6, 9, 13
int configExists();        // 1 when something is at config.txt, readable or not
// Start-up's look at an existing config.txt: one that cannot be read is left alone for the run, and
// damage the reader can see (values missing or out of range) is said on stderr.
void checkConfig();
// The default lives into `lives`, the default buttons into the pad globals.
void useDefaultConfig(int *lives);
// Reads lives and buttons from config.txt by their fixed offsets: lives outside 1..5 give 2, a
// button outside 0..27 or past the end of the file gives that button's default, a missing file
// gives all the defaults, and so does one left alone or not a plain file.
void readConfig(int *lives);
// After a failed writeConfig, readConfig answers with the values it could not write, until a save
// succeeds: a full disk never takes back what the player chose.
void resetConfigGlobals();
// While a replay plays, readConfig answers with the values its game was played with.
void holdConfig(int lives, const int buttons[5]);
void releaseConfig();
