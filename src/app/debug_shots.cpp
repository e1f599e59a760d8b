/*
 * Reads the pass list from the environment once, then rescans its text per call and requests a
 * screenshot on a match.
 */
#include "app/debug_shots.h"

#include "platform/kit.h"

#include <cstdlib>

namespace {

bool shotWanted(long pass) {
    static const char *list = std::getenv("VESKARIA_SHOT_PASSES");
    if (!list)
        return false;
    for (const char *p = list; *p;) {
        char *end = nullptr;
        const long wanted = std::strtol(p, &end, 10);
        // Without this a non-number would loop forever; in "5,x,9" the 9 is not reached.
        if (end == p)
            return false;
        if (wanted == pass)
            return true;
        p = *end == ',' ? end + 1 : end;
    }
    return false;
}

} // namespace

void screenshotAtGamePass(long pass) {
    if (shotWanted(pass))
        requestScreenshot();
}
