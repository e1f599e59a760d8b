// The ways a save can be refused, put on a test's game folder: a full disk, a read-only filesystem,
// the folder gone, the folder someone else's. The test mounts a small tmpfs of its own (in a mount
// namespace of its own) at `disk` and plays in `game` on it.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

enum class Pressure { FullDisk, ReadOnly, FolderGone, SomeoneElses };

constexpr uid_t pressureNobody = 65534; // the ordinary user the game runs as for SomeoneElses

// Fills the filesystem holding the current folder until it refuses another byte.
inline void fillDisk() {
    FILE *f = std::fopen("filler", "wb");
    ASSERT_NE(f, nullptr);
    static char block[4096];
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    std::fflush(f);
    std::fclose(f);
}

// The folder and its files stay root's for SomeoneElses; the game then runs as an ordinary user.
inline void applyPressure(Pressure p, const std::string &disk, const std::filesystem::path &game) {
    switch (p) {
    case Pressure::FullDisk:
        fillDisk();
        break;
    case Pressure::ReadOnly:
        ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
        break;
    case Pressure::FolderGone:
        std::filesystem::remove_all(game);
        break;
    case Pressure::SomeoneElses:
        ASSERT_EQ(seteuid(pressureNobody), 0) << std::strerror(errno);
        break;
    }
}

// Takes back what can be taken back: root, a writable filesystem, the filler's space.
inline void liftPressure(Pressure p, const std::string &disk) {
    if (p == Pressure::SomeoneElses) {
        ASSERT_EQ(seteuid(0), 0);
    }
    if (p == Pressure::ReadOnly) {
        ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, nullptr), 0) << std::strerror(errno);
    }
    if (p == Pressure::FullDisk)
        std::remove("filler");
}
