/*
 * Forks a child that exchanges names in a folder in an endless loop, while the parent asks after
 * it, pauses it and finally kills it. Both use the folder descriptor opened before the fork, and
 * one shared counter through which the child reports its exchanges.
 */
#include "name_swapper.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testharness {

namespace {

// Only system calls from here: it runs in the child of a threaded process.
void MakeStaleSocket(const sockaddr_un& address)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return;
    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(socket);
}

}  // namespace

NameSwapper::NameSwapper(const std::string& folder, std::vector<Pair> pairs, std::optional<uid_t> user,
                         const std::string& stale_socket)
    : holder_(::open(folder.c_str(), O_DIRECTORY | O_CLOEXEC))
{
    // Mapped before the fork and MAP_SHARED, so the child's increments show in the parent; an
    // anonymous page starts at zero. If the mapping fails, the names are still exchanged, but
    // Swaps() stays 0.
    void* shared = ::mmap(nullptr, sizeof *swaps_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    swaps_ = shared != MAP_FAILED ? static_cast<unsigned long*>(shared) : nullptr;
    sockaddr_un stale{};
    stale.sun_family = AF_UNIX;
    std::snprintf(stale.sun_path, sizeof stale.sun_path, "%s/%s", folder.c_str(), stale_socket.c_str());
    if (!stale_socket.empty())
        MakeStaleSocket(stale);
    pid_ = ::fork();
    if (pid_ != 0)
        return;
    // The group changes first, since a process that has given up root may no longer set it. _exit
    // skips the exit handlers inherited from the test process.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)))
        ::_exit(3);
    for (;;) {
        // Each exchange is atomic, so neither name is missing at any moment; a second round puts
        // the pair back as it was.
        for (const auto& [first, second] : pairs)
            if (::renameat2(holder_, first.c_str(), holder_, second.c_str(), RENAME_EXCHANGE) == 0 && swaps_ != nullptr)
                std::atomic_ref<unsigned long>(*swaps_).fetch_add(1, std::memory_order_relaxed);
        struct stat found {};
        if (!stale_socket.empty() && ::fstatat(holder_, stale_socket.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0)
            MakeStaleSocket(stale);
    }
}

NameSwapper::~NameSwapper()
{
    int status = 0;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    ::close(holder_);
    if (swaps_ != nullptr)
        ::munmap(swaps_, sizeof *swaps_);
}

bool NameSwapper::Swapping() const
{
    int status = 0;
    // With WNOHANG, 0 means the child has not ended. The first call after its end reaps it and
    // gets its pid, later ones get -1, and both read as false.
    return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
}

bool NameSwapper::Still(const std::function<bool()>& look) const
{
    int status = 0;
    ::kill(pid_, SIGSTOP);
    ::waitpid(pid_, &status, WUNTRACED);
    // The wait with WUNTRACED returned only once the child had really stopped, so no exchange runs
    // during look().
    const bool found = look();
    ::kill(pid_, SIGCONT);
    return found;
}

unsigned long NameSwapper::Swaps() const
{
    return swaps_ != nullptr ? std::atomic_ref<unsigned long>(*swaps_).load(std::memory_order_relaxed) : 0;
}

}  // namespace testharness
