// Temporary stand-ins for screens that have not landed yet, so the programs link. Each is weak:
// the real definition overrides it. Remove an entry when its screen lands.
#include "app/game.h"

__attribute__((weak)) void endingFrame() {}
