// Stand-ins for screens that are not written yet, so the programs link and no state can strand the
// player. Each is weak: the real definition overrides it. Remove an entry when its screen lands.
#include "app/game.h"

// The ending is reached only from the end of stage 5; until it exists, go back to the title.
__attribute__((weak)) void endingFrame() { gameState = STATE_TITLE; }
