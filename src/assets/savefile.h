// Writing the game's own data files so that a failed write never costs the previous file.
#pragma once

#include <cstddef>

// Writes `size` bytes to a temporary file beside `path` and renames it over `path`. Returns 0 on
// success; on any failure the old file is left as it was and a message goes to stderr.
int replaceFile(const char *path, const char *bytes, size_t size);
