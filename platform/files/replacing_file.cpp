#include "replacing_file.h"

#include "platform/files/link_text.h"
#include "platform/files/path_names.h"

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> unnamed_files{true};

constexpr int kTries = 16;

// Unique among this process's writes by the count and the process id, and among processes
// that share an id (other pid namespaces over one folder) by the random part; a name taken
// anyway is refused and another is tried. It begins with the final name, which tells a user
// who finds one left after a kill what it was, cut where the whole would pass the longest name
// the folder's file system takes; never inside a UTF-8 character.
std::string TemporaryName(const std::string& final_path)
{
    static std::atomic<std::uint32_t> count{0};
    std::uint32_t random = 0;
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
        random = 0;
    char suffix[48];
    const int suffix_size =
        std::snprintf(suffix, sizeof suffix, ".tmp-%" PRIxMAX "-%" PRIx32 "-%08" PRIx32,
                      static_cast<std::intmax_t>(getpid()), count.fetch_add(1), random);
    const std::size_t name_at = LastNameAt(final_path);
    const long longest = ::pathconf(HolderOf(final_path).c_str(), _PC_NAME_MAX);
    const std::size_t room = static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX) - static_cast<std::size_t>(suffix_size);
    std::size_t kept = final_path.size() - name_at;
    if (kept > room) {
        kept = room;
        while (kept > 0 && (static_cast<unsigned char>(final_path[name_at + kept]) & 0xC0) == 0x80)
            --kept;
    }
    return final_path.substr(0, name_at + kept) + suffix;
}

// What the kernel answers O_TMPFILE with where the file system makes no unnamed file (or the
// kernel knows no O_TMPFILE): the file is then written under a name.
bool MakesNoUnnamedFile(int error) { return error == EOPNOTSUPP || error == EISDIR; }

std::string ProcName(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// Where writing through the name would write: the name itself, or the file that the symbolic
// link there leads to, through any further links, each relative one read from its own folder.
// A link that leads nowhere leads to the file a write would make. False, errno telling why,
// when a link cannot be read or the links lead round.
bool FollowLinks(std::string& path)
{
    std::string next;
    for (int links = 0; links <= kMostLinks; ++links) {
        if (!ReadLinkText(path, next))
            return errno == EINVAL || errno == ENOENT;  // no link, or nothing there
        path = next.starts_with('/') ? next : path.substr(0, LastNameAt(path)) + next;
    }
    errno = ELOOP;
    return false;
}

// The earlier file's permission bits on its successor, with its owner and group where this user
// may set them: root keeps both, another user the group of which it is a member. Read by a group
// other than the earlier file's, what that group could do is not handed to another one.
bool KeepAccess(int descriptor, const struct stat& earlier)
{
    mode_t mode = earlier.st_mode & 0777;
    if (::fchown(descriptor, earlier.st_uid, earlier.st_gid) != 0 &&
        ::fchown(descriptor, static_cast<uid_t>(-1), earlier.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_IRWXG);
    return ::fchmod(descriptor, mode) == 0;
}

}  // namespace

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::SetUnnamedFiles(bool made) { unnamed_files = made; }

ssize_t ReplacingFile::Write(void* self, const char* bytes, size_t size)
{
    auto& file = *static_cast<ReplacingFile*>(self);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(file.m_descriptor, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (file.m_write_error == 0)
                file.m_write_error = written < 0 ? errno : EIO;
            // Less than asked marks the stream failed.
            return 0;
        }
        done += static_cast<size_t>(written);
    }
    return static_cast<ssize_t>(size);
}

std::FILE* ReplacingFile::open(const std::string& native_path, Readers readers)
{
    discard();
    std::string target = native_path;
    if (!FollowLinks(target))
        return nullptr;
    struct stat earlier {};
    const bool replacing = ::stat(target.c_str(), &earlier) == 0;
    if (!replacing && errno != ENOENT)
        return nullptr;
    if (replacing && S_ISDIR(earlier.st_mode)) {
        errno = EISDIR;
        return nullptr;
    }
    // What a writer through the name meets: another user's file, one of mode 0444, a read-only
    // disk. Root writes any file of a disk it may write, and so replaces it.
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return nullptr;
    // Its owner's alone until it has the earlier file's bits.
    const mode_t mode = replacing ? kOwner : readers;
    int descriptor = -1;
    std::string temporary;
    if (unnamed_files) {
        descriptor = ::open(HolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (descriptor < 0 && !MakesNoUnnamedFile(errno))
            return nullptr;
        // Without /proc, and without root's right to link a descriptor itself, it could be
        // written but never named.
        if (descriptor >= 0 && ::access(ProcName(descriptor).c_str(), F_OK) != 0 && geteuid() != 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    const bool unnamed = descriptor >= 0;
    for (int i = 0; i < kTries && descriptor < 0; ++i) {
        temporary = TemporaryName(target);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST)
            return nullptr;
    }
    if (descriptor < 0)
        return nullptr;
    if (!unnamed)
        m_part.Note(temporary.c_str());
    // The stream writes forward only, through Write, which keeps the first failure's reason:
    // errno has long changed by the time the file is committed.
    const cookie_io_functions_t sink{nullptr, &ReplacingFile::Write, nullptr, nullptr};
    std::FILE* file = nullptr;
    if (!replacing || KeepAccess(descriptor, earlier))
        file = fopencookie(this, "w", sink);
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        if (!unnamed)
            ::unlink(temporary.c_str());
        m_part.Forget();
        errno = error;
        return nullptr;
    }
    m_file = file;
    m_descriptor = descriptor;
    m_write_error = 0;
    m_unnamed = unnamed;
    m_temporary = temporary;
    m_final = target;
    return m_file;
}

bool ReplacingFile::commit()
{
    if (m_file == nullptr) {
        errno = EBADF;
        return false;
    }
    int error = 0;
    const auto step = [&error](bool done) {
        if (!done && error == 0)
            error = errno != 0 ? errno : EIO;
        return done;
    };
    // What is still buffered goes through the sink; a write that failed, now or before, has its
    // reason there.
    bool done = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
    if (!done)
        error = m_write_error != 0 ? m_write_error : EIO;
    std::fclose(m_file);
    m_file = nullptr;
    errno = 0;
    done = step(fsync(m_descriptor) == 0) && done;
    // Named only now, whole, and only for the moment until the rename.
    if (m_unnamed)
        done = done && step(NameUnnamed());
    done = step(::close(m_descriptor) == 0) && done;
    m_descriptor = -1;
    done = done && step(std::rename(m_temporary.c_str(), m_final.c_str()) == 0);
    if (!done) {
        if (!m_temporary.empty())
            ::unlink(m_temporary.c_str());
        errno = error;
    }
    m_part.Forget();
    m_temporary.clear();
    return done;
}

bool ReplacingFile::NameUnnamed()
{
    for (int i = 0; i < kTries; ++i) {
        m_temporary = TemporaryName(m_final);
        // The descriptor itself where this process may link it, through /proc otherwise.
        if (::linkat(m_descriptor, "", AT_FDCWD, m_temporary.c_str(), AT_EMPTY_PATH) == 0 ||
            (errno != EEXIST && ::linkat(AT_FDCWD, ProcName(m_descriptor).c_str(), AT_FDCWD, m_temporary.c_str(),
                                         AT_SYMLINK_FOLLOW) == 0)) {
            m_part.Note(m_temporary.c_str());
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    m_temporary.clear();
    return false;
}

void ReplacingFile::discard()
{
    const int error = errno;
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_part.Forget();
        m_temporary.clear();
    }
    errno = error;
}

}  // namespace platform
