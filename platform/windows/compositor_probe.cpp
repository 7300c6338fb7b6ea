#include "platform/windows/compositor_probe.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::detail {

namespace {

// The one request the probe makes, wl_display.sync, and its answer: the callback's done event
// (the callback's only event, opcode 0), then the display's delete_id for it.
constexpr std::uint32_t kDisplayObject = 1;
constexpr std::uint32_t kSyncOpcode = 0;
constexpr std::uint32_t kDoneOpcode = 0;
constexpr std::uint32_t kHeaderSize = 8;
constexpr std::uint32_t kSyncSize = kHeaderSize + 4;

long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

void CompositorProbe::Open(const std::string& path)
{
    Close();
    *this = CompositorProbe();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        fd_ = fd;
    else if (fd >= 0)
        close(fd);
}

void CompositorProbe::Close()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

// The compositor writes here only its answers, and an error before it closes the connection.
void CompositorProbe::Take(const unsigned char* bytes, std::size_t count)
{
    while (count > 0) {
        const std::size_t skipped = std::min(skip_, count);
        skip_ -= skipped;
        bytes += skipped;
        count -= skipped;
        const std::size_t taken = std::min(kHeaderSize - have_, count);
        std::memcpy(header_ + have_, bytes, taken);
        have_ += taken;
        bytes += taken;
        count -= taken;
        if (have_ < kHeaderSize)
            continue;
        have_ = 0;
        std::uint32_t object = 0;
        std::uint32_t size_opcode = 0;
        std::memcpy(&object, header_, sizeof object);
        std::memcpy(&size_opcode, header_ + sizeof object, sizeof size_opcode);
        if (object != kDisplayObject && (size_opcode & 0xFFFF) == kDoneOpcode)
            answered_ = std::max(answered_, object);
        skip_ = std::max(size_opcode >> 16, kHeaderSize) - kHeaderSize;
    }
}

// Bytes read are taken before the end is told: the end comes after them.
bool CompositorProbe::EndedOn(short revents)
{
    if ((revents & POLLIN) != 0) {
        unsigned char bytes[256];
        const ssize_t got = recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got > 0) {
            Take(bytes, static_cast<std::size_t>(got));
            return false;
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return true;
    }
    return (revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0;
}

bool CompositorProbe::GoneBeforeAnswer(long wait_ms)
{
    if (fd_ < 0)
        return false;
    // Callbacks take the client's object numbers in turn, none left out.
    const std::uint32_t callback = next_callback_;
    const std::uint32_t sync[] = {kDisplayObject, (kSyncSize << 16) | kSyncOpcode, callback};
    ssize_t sent = 0;
    do
        sent = send(fd_, sync, sizeof sync, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (sent < 0 && errno == EINTR);
    if (sent < 0)
        return errno != EAGAIN && errno != EWOULDBLOCK;  // else a compositor that reads nothing more
    if (sent != static_cast<ssize_t>(sizeof sync)) {
        // Half a request: the connection tells nothing from here on.
        Close();
        return false;
    }
    ++next_callback_;
    const long until = NowMs() + wait_ms;
    for (;;) {
        if (answered_ >= callback)
            return false;
        const long left = until - NowMs();
        pollfd watched{fd_, POLLIN | POLLRDHUP, 0};
        const int ready = poll(&watched, 1, static_cast<int>(std::max(left, 0L)));
        // What came before the end is read first: an answer then the end is an answer.
        if (ready > 0 && EndedOn(watched.revents))
            return true;
        if (left <= 0 || (ready < 0 && errno != EINTR))
            return false;
    }
}

}  // namespace platform::detail
