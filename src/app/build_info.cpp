#include "app/build_info.h"

#include "assets/replayfile.h"

#include <cstdio>

#ifndef VESKARIA_COMMIT
#define VESKARIA_COMMIT ""
#endif

namespace {

// "1.0.0 (v1.0.0-12-g9189326)", or the version alone when the commit is not known.
void describeBuild(char *out, size_t size, const char *version, const char *commit) {
    if (!version[0])
        std::snprintf(out, size, "an unknown version");
    else if (commit[0])
        std::snprintf(out, size, "%s (%s)", version, commit);
    else
        std::snprintf(out, size, "%s", version);
}

} // namespace

const char *buildCommit() { return VESKARIA_COMMIT; }

// A replay that does not play the same is first of all a question of whether the two are the same
// build.
void describeVersions(char *out, size_t size, const ReplayHeader &recorded) {
    char made[80], playing[80];
    describeBuild(made, sizeof made, recorded.version, recorded.commit);
    describeBuild(playing, sizeof playing, VESKARIA_VERSION, VESKARIA_COMMIT);
    std::snprintf(out, size, "recorded by %s, playing %s", made, playing);
}
