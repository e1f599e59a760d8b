// The kits' side of the key binding (kit.h has the game's side): both kits read the physical keys
// and hand the game what the binding makes of them.
#pragma once

// The physical key that drives game key `gameKey` (-1: none).
int gameKeySource(int gameKey);
// The game keys of a physical key state.
void bindKeys(const char physical[256], char game[256]);
// Both back to the defaults (a fresh headless kit).
void resetKeyBinding();
