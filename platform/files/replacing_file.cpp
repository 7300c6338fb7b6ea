#include "replacing_file.h"

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace platform {

namespace {

// Unique among this process's writes by the count and the process id, and among processes
// that share an id (other pid namespaces over one folder) by the random part; a name taken
// anyway is refused by O_EXCL and another is tried.
std::string TemporaryName(const std::string& final_name)
{
    static std::atomic<std::uint32_t> count{0};
    std::uint32_t random = 0;
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
        random = 0;
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp-%" PRIxMAX "-%" PRIx32 "-%08" PRIx32, static_cast<std::intmax_t>(getpid()),
                  count.fetch_add(1), random);
    return final_name + suffix;
}

}  // namespace

ReplacingFile::~ReplacingFile() { discard(); }

std::FILE* ReplacingFile::open(const std::string& native_path, Readers readers)
{
    discard();
    constexpr int kTries = 16;
    int descriptor = -1;
    std::string temporary;
    for (int i = 0; i < kTries && descriptor < 0; ++i) {
        temporary = TemporaryName(native_path);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, readers);
        if (descriptor < 0 && errno != EEXIST)
            return nullptr;
    }
    if (descriptor < 0)
        return nullptr;
    m_file = fdopen(descriptor, "wb");
    if (m_file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        errno = error;
        return nullptr;
    }
    m_temporary = temporary;
    m_final = native_path;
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
    // A write that failed earlier left the stream's error mark; errno may still say why.
    bool done = step(std::ferror(m_file) == 0);
    errno = 0;
    done = step(std::fflush(m_file) == 0) && done;
    // A writer given the temporary name wrote the same file: its bytes reach the disk too.
    done = step(fsync(fileno(m_file)) == 0) && done;
    done = step(std::fclose(m_file) == 0) && done;
    m_file = nullptr;
    done = done && step(std::rename(m_temporary.c_str(), m_final.c_str()) == 0);
    if (!done) {
        ::unlink(m_temporary.c_str());
        errno = error;
    }
    m_temporary.clear();
    return done;
}

void ReplacingFile::discard()
{
    const int error = errno;
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    errno = error;
}

}  // namespace platform
