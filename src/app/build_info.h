// Which build this program is, as recordings carry it and as a replay's messages name it.
#pragma once

#include <cstddef>

struct ReplayHeader;

// The commit this program was built from, as recordings carry it ("" when the build did not know).
const char *buildCommit();
// "recorded by <version (commit)>, playing <version (commit)>": which game made a recording and
// which is playing it.
void describeVersions(char *out, size_t size, const ReplayHeader &recorded);
