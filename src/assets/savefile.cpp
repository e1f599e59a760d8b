#include "assets/savefile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <glob.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::vector<std::string> heldFiles;    // left alone for the run
std::vector<std::string> damagedFiles; // kept aside before their first replacement
bool folderTaken = false;              // another game has the folder: nothing is saved
int lockFd = -1;

bool listed(const std::vector<std::string> &list, const std::string &path) {
    for (const std::string &p : list)
        if (p == path)
            return true;
    return false;
}

// Why something is not being saved, for the title's foot line: files left alone and the folder
// taken stay for the run; a failed write stays until a save of that file succeeds.
struct Trouble {
    std::string path, english, japanese;
    bool passing;
};
std::vector<Trouble> troubles;
std::string noticeEnglish, noticeJapanese;

void composeNotice() {
    noticeEnglish.clear();
    noticeJapanese.clear();
    if (troubles.empty())
        return;
    // The first reason stays on the line; the terminal has every one of them.
    noticeEnglish = "Records are not being saved:\n" + troubles[0].english;
    noticeJapanese = "記録は保存されていません：\n" + troubles[0].japanese;
    if (troubles.size() > 1) {
        noticeEnglish += " (and more)";
        noticeJapanese += "（ほかにも）";
    }
}

void addNotice(const std::string &path, const std::string &english, const std::string &japanese,
               bool passing = false) {
    for (const Trouble &t : troubles)
        if (t.path == path)
            return;
    troubles.push_back({path, english, japanese, passing});
    composeNotice();
}

void saveWorked(const std::string &path) {
    for (size_t i = 0; i < troubles.size(); ++i)
        if (troubles[i].path == path && troubles[i].passing) {
            troubles.erase(troubles.begin() + static_cast<long>(i));
            composeNotice();
            return;
        }
}

void saveFailed(const char *path) {
    addNotice(path, std::string(path) + ": the last save could not be written",
              std::string(path) + "：最後の保存ができませんでした", true);
}

const char *notAFile(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a plain file";
}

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

// The file a save's name stands for: a link is followed to the file it names. Empty, with errno
// set, when it cannot be followed.
std::string fileBehind(const char *path) {
    struct stat st;
    if (::lstat(path, &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char real[PATH_MAX];
    if (::realpath(path, real) == nullptr)
        return "";
    return real;
}

// Copies the plain file `from` to the new file `to` (which must not exist yet).
bool copyInto(const std::string &from, const std::string &to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    char block[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out, block, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

std::string setAsideName(const char *path, int n) {
    return std::string(path) + (n == 0 ? ".bad" : ".bad." + std::to_string(n));
}

// Keeps the file behind `path` under the first free set-aside name beside `path`, leaving `path` as
// it is. A hard link when the filesystem allows one, else a copy. The name, or "" on failure.
std::string keepCopy(const char *path) {
    const std::string real = fileBehind(path);
    if (real.empty())
        return "";
    for (int n = 0; n < 1000; ++n) {
        const std::string name = setAsideName(path, n);
        if (::link(real.c_str(), name.c_str()) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (copyInto(real, name))
            return name;
        if (errno != EEXIST)
            return "";
    }
    errno = EEXIST;
    return "";
}
} // namespace

void holdSave(const char *path, const std::string &why) {
    if (listed(heldFiles, path))
        return;
    heldFiles.push_back(path);
    std::fprintf(stderr,
                 "veskaria: %s: %s; it is left as it is, and nothing is saved to it while the game runs\n",
                 path, why.c_str());
    addNotice(path, std::string(path) + ": " + why, std::string(path) + "：" + why);
}

bool saveHeld(const char *path) { return folderTaken || listed(heldFiles, path); }

void keepBeforeReplacing(const char *path) {
    if (!listed(damagedFiles, path))
        damagedFiles.push_back(path);
}

std::string setAside(const char *path) {
    const std::string name = keepCopy(path);
    if (name.empty())
        return "";
    // The damaged file itself goes; behind a link it stays, for the next save to write through.
    struct stat st;
    if (::lstat(path, &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path) != 0)
        return "";
    return name;
}

int saveThere(const char *path) {
    struct stat st;
    return ::lstat(path, &st) == 0 || errno != ENOENT ? 1 : 0;
}

SaveRead readSave(const char *path, std::string *bytes, size_t limit) {
    bytes->clear();
    struct stat st;
    if (::stat(path, &st) != 0) {
        const int e = errno;
        struct stat link;
        if (e == ENOENT && ::lstat(path, &link) != 0)
            return SaveRead::Missing;
        holdSave(path, e == ENOENT ? "it is a link to a file that does not exist" : std::strerror(e));
        return SaveRead::Refused;
    }
    // Never opened unless it is a plain file: a pipe would hang the start-up, a device could do
    // anything.
    if (!S_ISREG(st.st_mode)) {
        holdSave(path, notAFile(st.st_mode));
        return SaveRead::Refused;
    }
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        holdSave(path, std::strerror(errno));
        return SaveRead::Refused;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        holdSave(path, notAFile(st.st_mode));
        return SaveRead::Refused;
    }
    bytes->resize(limit + 1);
    size_t got = 0;
    while (got < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            bytes->clear();
            holdSave(path, std::strerror(e));
            return SaveRead::Refused;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes->resize(got);
    return SaveRead::Read;
}

namespace {
int writeOver(const char *path, const char *bytes, size_t size) {
    // A link is written through: the player's own arrangement of files stays as it is.
    const std::string target = fileBehind(path);
    if (target.empty()) {
        std::fprintf(stderr, "veskaria: cannot write %s: it is a link that cannot be followed (%s)\n", path,
                     std::strerror(errno));
        return -1;
    }
    struct stat st;
    const bool existing = ::stat(target.c_str(), &st) == 0;
    if (existing && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "veskaria: cannot write %s: %s\n", path, notAFile(st.st_mode));
        return -1;
    }
    if (existing && listed(damagedFiles, path)) {
        const std::string kept = keepCopy(path);
        if (kept.empty()) {
            std::fprintf(
                stderr,
                "veskaria: %s could not be kept aside before saving (%s), so it is not written over\n", path,
                std::strerror(errno));
            return -1;
        }
        std::fprintf(stderr, "veskaria: the damaged %s is kept as %s\n", path, kept.c_str());
        for (size_t i = 0; i < damagedFiles.size(); ++i)
            if (damagedFiles[i] == path)
                damagedFiles.erase(damagedFiles.begin() + static_cast<long>(i));
    }
    // A name of its own, so two saves (or two games) never write the same temporary file.
    std::string temporary = target + ".XXXXXX.tmp";
    const int fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "veskaria: cannot write %s: %s; the old one is kept as it was\n", path,
                     std::strerror(errno));
        return -1;
    }
    ::fchmod(fd, existing ? (st.st_mode & 07777) : 0644);
    // The new bytes reach the disk before the name points at them: after a crash the name holds
    // either the old file or the whole new one, never an empty or partial one.
    const bool written = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (::close(fd) != 0 || !written) {
        std::fprintf(stderr, "veskaria: cannot write %s (%s); the old one is kept as it was\n", path,
                     std::strerror(written ? errno : savedErrno));
        ::unlink(temporary.c_str());
        return -1;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "veskaria: cannot replace %s: %s\n", path, std::strerror(errno));
        ::unlink(temporary.c_str());
        return -1;
    }
    if (syncFolder(target) != 0)
        std::fprintf(stderr, "veskaria: %s was replaced, but its folder could not be flushed: %s\n", path,
                     std::strerror(errno));
    return 0;
}
} // namespace

int replaceFile(const char *path, const char *bytes, size_t size) {
    if (folderTaken)
        return -1; // said at start-up, and on the title
    if (listed(heldFiles, path))
        return -1; // said when it was found
    const int result = writeOver(path, bytes, size);
    if (result == 0)
        saveWorked(path);
    else
        saveFailed(path); // said on stderr; the title says so until a save of it succeeds
    return result;
}

int lockSaveFolder() {
    if (lockFd >= 0)
        ::close(lockFd);
    lockFd = -1;
    folderTaken = false;
    const int fd = ::open("veskaria.lock", O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0; // a folder that takes no lock file takes no saves either, and each save says so
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd = fd; // held until the program ends
        // Only the folder's one game writes in it, so a temporary file here now is one a killed save
        // left behind: the file it was meant for still holds the previous save.
        for (const char *pattern :
             {"system.dat.??????.tmp", "progress.dat.??????.tmp", "config.txt.??????.tmp",
              "settings.txt.??????.tmp", "replays/*.vkr.??????.tmp"}) {
            glob_t found;
            if (::glob(pattern, 0, nullptr, &found) == 0)
                for (size_t i = 0; i < found.gl_pathc; ++i)
                    ::unlink(found.gl_pathv[i]);
            ::globfree(&found);
        }
        return 0;
    }
    ::close(fd);
    folderTaken = true;
    std::fprintf(stderr, "veskaria: another copy of the game is running in this folder; this one plays on, "
                         "but saves nothing (no records, progress, settings or replays)\n");
    addNotice("", "another copy of the game is using this folder",
              "このフォルダは別に起動したゲームが使っています");
    return 1;
}

bool savingOff() { return folderTaken; }

const std::string &saveNoticeEnglish() { return noticeEnglish; }
const std::string &saveNoticeJapanese() { return noticeJapanese; }

void resetSaveGuards() {
    heldFiles.clear();
    damagedFiles.clear();
    if (lockFd >= 0)
        ::close(lockFd);
    lockFd = -1;
    folderTaken = false;
    troubles.clear();
    composeNotice();
}
