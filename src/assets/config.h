// config.txt: starting lives and the joypad buttons.
#pragma once

extern int padShot, padStrong, padMagic, padSlow, padStop;

// Writes config.txt with the given values; returns 0 on success.
int writeConfig(int lives, int shot, int strong, int magic, int slow, int stop);
// Reads lives and buttons from config.txt into `lives` and the pad globals.
void readConfig(int* lives);
