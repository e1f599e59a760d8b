// Puts every game global back to its program-start value, so each test starts from a clean world.
#pragma once

void resetWorld();
