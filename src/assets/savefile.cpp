#include "assets/savefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
// Flushes the folder holding `path`, so that a rename in it survives a power cut.
int syncFolder(const std::string &path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int result = ::fsync(fd);
    ::close(fd);
    return result;
}

bool writeAll(int fd, const char *bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

int replaceFile(const char *path, const char *bytes, size_t size) {
    const std::string temporary = std::string(path) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "veskaria: cannot write %s: %s\n", temporary.c_str(), std::strerror(errno));
        return -1;
    }
    // The new bytes reach the disk before the name points at them: after a crash the name holds
    // either the old file or the whole new one, never an empty or partial one.
    const bool written = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (::close(fd) != 0 || !written) {
        std::fprintf(stderr, "veskaria: cannot write %s (%s); %s is kept as it was\n", temporary.c_str(),
                     std::strerror(written ? errno : savedErrno), path);
        std::remove(temporary.c_str());
        return -1;
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        std::fprintf(stderr, "veskaria: cannot replace %s: %s\n", path, std::strerror(errno));
        std::remove(temporary.c_str());
        return -1;
    }
    if (syncFolder(path) != 0)
        std::fprintf(stderr, "veskaria: %s was replaced, but its folder could not be flushed: %s\n", path,
                     std::strerror(errno));
    return 0;
}
