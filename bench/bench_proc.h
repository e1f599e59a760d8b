// What the benchmarks read of their own process from /proc.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// Resident memory of this process in MB: "VmRSS", "VmHWM", "RssFile" from /proc/self/status,
// "Anonymous" from /proc/self/smaps_rollup; -1 when the field is not there.
inline double procMb(const char *file, const char *field) {
    std::ifstream in(file);
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atof(line.c_str() + key.size()) / 1024.0;
    return -1;
}
