/*
 * Holds a descriptor on a socket file, so that its questions concern that file and not whatever
 * has its name now. Removed() reads the link count, and Listens() connects through the
 * descriptor's entry in /proc/self/fd.
 */
#include "watched_socket.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testharness {

// O_PATH, since a socket file cannot be opened for reading or writing.
WatchedSocket::WatchedSocket(const std::string& path) : file_(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}

WatchedSocket::~WatchedSocket()
{
    if (file_ >= 0)
        ::close(file_);
}

bool WatchedSocket::Removed() const
{
    struct stat file {};
    return ::fstat(file_, &file) != 0 || file.st_nlink == 0;
}

bool WatchedSocket::Listens() const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d", file_);
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A stale socket refuses with ECONNREFUSED instead. errno is read here, before close can
    // change it.
    const bool listens =
        ::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    ::close(peer);
    return listens;
}

}  // namespace testharness
