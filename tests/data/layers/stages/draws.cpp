// A planted drawing call in the logic: a stage must note what it wants shown, not draw it.
#include "platform/kit.h"

void plantedFlash() {
    // drawRect(0, 0, 640, 480, 0, 1); a comment is no call
    drawRect(0, 0, 640, 480, makeColor(255, 255, 255), 1);
}
