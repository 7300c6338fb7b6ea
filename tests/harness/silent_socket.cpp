/*
 * Binds and listens on a Unix-domain stream socket and returns it without accepting, so clients
 * can connect but get no answer.
 */
#include "silent_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace rivozor::test {

int ListenSilently(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves the last byte of the zeroed sun_path as terminator; a longer path is cut.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 4) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

}  // namespace rivozor::test
