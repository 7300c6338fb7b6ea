#include "platform/files/runtime_folder.h"

#include "platform/files/safe_path.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// The folder's path, kept where a signal handler may read it: no allocation at its removal.
char folder[PATH_MAX];
std::atomic_flag removal_begun;
std::atomic<bool> removal_ended{false};

// Long enough for any removal of what the toolkit makes there to end, short enough that a crash
// on the removing thread itself, whose handler lands here, still ends the run soon.
constexpr int kRemovalWaitSteps = 5000;
constexpr timespec kRemovalWaitStep{0, 1000 * 1000};

// Deeper than anything the toolkit makes in a runtime folder; a deeper folder stays.
constexpr int kDeepest = 8;

// As the system call lays out each entry.
struct DirectoryEntry {
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// What the folder open at FD holds, removed with the calls a signal handler may make (getdents64
// is the system call that readdir makes, without its allocation). Entries are read anew after
// each pass: removing them moves the folder's read position.
void EmptyFolder(int fd, int depth)
{
    alignas(8) char entries[4096];
    for (bool removed_some = true; removed_some;) {
        removed_some = false;
        lseek(fd, 0, SEEK_SET);
        for (long length; (length = syscall(SYS_getdents64, fd, entries, sizeof entries)) > 0;) {
            for (long at = 0; at < length;) {
                const auto* entry = reinterpret_cast<const DirectoryEntry*>(entries + at);
                at += entry->length;
                const char* name = entry->name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                    continue;
                if (unlinkat(fd, name, 0) == 0) {
                    removed_some = true;
                    continue;
                }
                if (errno != EISDIR || depth == kDeepest)
                    continue;
                const int inner = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (inner < 0)
                    continue;
                EmptyFolder(inner, depth + 1);
                close(inner);
                if (unlinkat(fd, name, AT_REMOVEDIR) == 0)
                    removed_some = true;
            }
        }
    }
}

void RemoveAtExit() { RemovePrivateRuntimeFolder(); }

// The system's words for error, with errno left as the number.
std::string SystemProblem(int error)
{
    std::string why = std::strerror(error);
    errno = error;
    return why;
}

}  // namespace

std::optional<std::string> UsePrivateRuntimeFolder(const std::string& holder)
{
    if (folder[0] != '\0') {
        setenv("XDG_RUNTIME_DIR", folder, 1);
        return std::nullopt;
    }
    const SafePath place = ResolveSafeFolder(holder);
    if (place.problem) {
        errno = 0;
        return place.problem;
    }
    std::string pattern = place.path + (place.path == "/" ? "" : "/") + "rivozor-runtime-XXXXXX";
    if (pattern.size() >= sizeof folder)
        return SystemProblem(ENAMETOOLONG);
    // mkdtemp makes the folder with mode 0700, as the toolkit wants a runtime folder.
    if (mkdtemp(pattern.data()) == nullptr)
        return SystemProblem(errno);
    std::memcpy(folder, pattern.c_str(), pattern.size() + 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);
    std::atexit(&RemoveAtExit);
    return std::nullopt;
}

void RemovePrivateRuntimeFolder()
{
    if (folder[0] == '\0')
        return;
    if (removal_begun.test_and_set()) {
        // Two of the program's threads may meet the display's end at once, and the one that
        // comes second ends the process as this returns: the other's removal must have ended.
        for (int step = 0; step < kRemovalWaitSteps && !removal_ended.load(); ++step)
            nanosleep(&kRemovalWaitStep, nullptr);
        return;
    }
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        EmptyFolder(fd, 0);
        close(fd);
        rmdir(folder);
    }
    removal_ended.store(true);
}

}  // namespace platform
