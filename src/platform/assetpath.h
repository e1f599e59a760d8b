// Where the kit looks for the game's files. The development layout runs the game in the folder that
// holds its assets; an installed game runs in the player's own folder, with the assets elsewhere.
#pragma once

// The folder holding media/, se/, music/ and txt/ when it is not the current folder ("" for none).
void setAssetFolder(const char *folder);
const char *assetFolder();

// A relative name is looked for in the current folder first, then in the asset folder; anything
// else is used as it is. Writes the name to open into `out` (at most size - 1 bytes and a NUL) and
// returns `out`.
const char *assetPath(const char *file, char *out, int size);
