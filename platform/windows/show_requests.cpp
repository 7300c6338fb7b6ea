#include "platform/windows/show_requests.h"

#include "platform/core/dispatch_guard.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr std::string_view kRequest = "show\n";
constexpr std::string_view kAnswer = "shown\n";
constexpr auto kPeerTime = std::chrono::seconds(1);
// Connections waiting for their request at once; more are closed at once.
constexpr std::size_t kMostWaiting = 4;

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// The user of the connected peer, as the kernel tells it.
std::optional<uid_t> PeerUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return std::nullopt;
    return peer.uid;
}

bool PeerIsThisUser(int socket) { return PeerUser(socket) == ::geteuid(); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

// What is left of the time until deadline, for poll.
int Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, Remaining(deadline));
        if (ready > 0)
            return (entry.revents & events) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// What found at a path is in a socket's place: anything but a socket of this user's.
std::optional<InTheWay> InTheWayOf(const struct stat& found)
{
    using Kind = InTheWay::Kind;
    if (found.st_uid != ::geteuid())
        return InTheWay{Kind::OtherUsersFile, found.st_uid};
    if (S_ISSOCK(found.st_mode))
        return std::nullopt;
    if (S_ISDIR(found.st_mode))
        return InTheWay{Kind::Folder};
    if (S_ISLNK(found.st_mode))
        return InTheWay{Kind::SymbolicLink};
    if (S_ISFIFO(found.st_mode))
        return InTheWay{Kind::NamedPipe};
    return InTheWay{Kind::NotASocket};
}

// A socket or a regular file of this user's at path is what a copy that crashed left, or
// what went wrong with it since: removed. Anything else is not the listener's to remove: what
// it is, for the listener's problem.
std::optional<std::string> ClearStaleFile(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<std::string>(std::strerror(errno));
    const std::optional<InTheWay> in_the_way = InTheWayOf(status);
    const bool stale = !in_the_way || (in_the_way->kind == InTheWay::Kind::NotASocket && S_ISREG(status.st_mode));
    if (stale)
        return ::unlink(path.c_str()) == 0 ? std::nullopt : std::optional<std::string>(std::strerror(errno));
    return Describe(*in_the_way) + " is in its place";
}

// The request sent and the answer read on a connected socket, before the deadline.
bool Exchange(int socket, Clock::time_point deadline)
{
    if (::send(socket, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(kRequest.size()))
        return false;
    std::string answer;
    while (answer.size() < kAnswer.size()) {
        if (!WaitFor(socket, POLLIN, deadline))
            return false;
        char bytes[16];
        const ssize_t got = ::recv(socket, bytes, sizeof bytes, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
            return false;
        answer.append(bytes, static_cast<std::size_t>(got));
    }
    return answer == kAnswer;
}

// How long a second copy waits before it tries again to reach a copy that does not listen yet.
constexpr int kRetryMs = 10;

}  // namespace

struct ShowRequestListener::Impl {
    struct Connection {
        int socket = -1;
        std::string received;
        std::unique_ptr<QSocketNotifier> notifier;
        std::unique_ptr<QTimer> deadline;
    };

    std::string path;
    std::string problem;
    int socket = -1;
    std::function<void()> on_request;
    std::unique_ptr<QSocketNotifier> notifier;
    std::list<Connection> waiting;

    void Accept();
    void Read(std::list<Connection>::iterator connection);
    void Close(std::list<Connection>::iterator connection);
};

ShowRequestListener::ShowRequestListener(const std::string& path, std::function<void()> on_request)
    : impl_(std::make_unique<Impl>())
{
    sockaddr_un address{};
    if (!MakeAddress(path, address)) {
        impl_->problem = path.empty() ? "no path" : "the path is too long for a socket";
        return;
    }
    if (const std::optional<std::string> in_the_way = ClearStaleFile(path)) {
        impl_->problem = *in_the_way;
        return;
    }
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        impl_->problem = std::strerror(errno);
        return;
    }
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        impl_->problem = std::strerror(errno);
        ::close(socket);
        return;
    }
    impl_->path = path;
    impl_->socket = socket;
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(socket, static_cast<int>(kMostWaiting)) != 0) {
        impl_->problem = std::strerror(errno);
        ::close(std::exchange(impl_->socket, -1));
        ::unlink(path.c_str());
        return;
    }
    impl_->on_request = std::move(on_request);
    impl_->notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    Impl* impl = impl_.get();
    QObject::connect(impl->notifier.get(), &QSocketNotifier::activated, impl->notifier.get(),
                     [impl] { impl->Accept(); });
}

ShowRequestListener::~ShowRequestListener()
{
    while (!impl_->waiting.empty())
        impl_->Close(impl_->waiting.begin());
    impl_->notifier.reset();
    if (impl_->socket >= 0) {
        ::close(impl_->socket);
        ::unlink(impl_->path.c_str());
    }
}

bool ShowRequestListener::Listening() const { return impl_->socket >= 0; }

const std::string& ShowRequestListener::Problem() const { return impl_->problem; }

void ShowRequestListener::Impl::Accept()
{
    for (;;) {
        const int peer = ::accept4(socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0)
            return;
        if (!PeerIsThisUser(peer) || waiting.size() >= kMostWaiting) {
            ::close(peer);
            continue;
        }
        waiting.push_back(Connection{peer, {}, nullptr, nullptr});
        const auto connection = std::prev(waiting.end());
        connection->notifier = std::make_unique<QSocketNotifier>(peer, QSocketNotifier::Read);
        QObject::connect(connection->notifier.get(), &QSocketNotifier::activated, connection->notifier.get(),
                         [this, connection] { Read(connection); });
        connection->deadline = std::make_unique<QTimer>();
        connection->deadline->setSingleShot(true);
        QObject::connect(connection->deadline.get(), &QTimer::timeout, connection->deadline.get(),
                         [this, connection] { Close(connection); });
        connection->deadline->start(kPeerTime);
    }
}

void ShowRequestListener::Impl::Read(std::list<Connection>::iterator connection)
{
    char bytes[16];
    const ssize_t got = ::recv(connection->socket, bytes, sizeof bytes, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        Close(connection);
        return;
    }
    connection->received.append(bytes, static_cast<std::size_t>(got));
    if (!kRequest.starts_with(connection->received)) {
        Close(connection);
        return;
    }
    if (connection->received.size() < kRequest.size())
        return;
    // The answer goes first: the asking copy ends at it, while the windows come up.
    [[maybe_unused]] const ssize_t sent = ::send(connection->socket, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
    Close(connection);
    detail::RunGuarded(on_request);
}

void ShowRequestListener::Impl::Close(std::list<Connection>::iterator connection)
{
    const int peer = connection->socket;
    // A notifier or timer may be the one whose signal is running: they go once it returns.
    connection->notifier->setEnabled(false);
    connection->deadline->stop();
    connection->notifier.release()->deleteLater();
    connection->deadline.release()->deleteLater();
    waiting.erase(connection);
    ::close(peer);
}

std::string Describe(const InTheWay& in_the_way)
{
    switch (in_the_way.kind) {
    case InTheWay::Kind::OtherUsersFile:
        return "a file of user " + std::to_string(in_the_way.owner);
    case InTheWay::Kind::Folder:
        return "a folder";
    case InTheWay::Kind::SymbolicLink:
        return "a symbolic link";
    case InTheWay::Kind::NamedPipe:
        return "a named pipe";
    case InTheWay::Kind::NotASocket:
        break;
    }
    return "a file that is no socket";
}

ShowAnswer AskToShow(const std::string& path, int timeout_ms)
{
    using Kind = ShowAnswer::Kind;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    sockaddr_un address{};
    if (!MakeAddress(path, address))
        return {path.empty() ? Kind::NotListening : Kind::PathTooLong, std::nullopt};
    for (;;) {
        const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket.get() < 0)
            return {Kind::NotListening, std::nullopt};
        // A Unix-domain socket connects at once or not at all (nobody listens, or too many wait).
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const std::optional<uid_t> peer = PeerUser(socket.get());
            if (peer && *peer != ::geteuid())
                return {Kind::InTheWay, InTheWay{InTheWay::Kind::OtherUsersFile, *peer}};
            return {peer && Exchange(socket.get(), deadline) ? Kind::Shown : Kind::Silent, std::nullopt};
        }
        const bool queue_full = errno == EAGAIN;
        struct stat found {};
        if (::lstat(path.c_str(), &found) == 0) {
            if (const std::optional<InTheWay> in_the_way = InTheWayOf(found))
                return {Kind::InTheWay, in_the_way};
        }
        const int left = Remaining(deadline);
        if (left == 0)
            return {queue_full ? Kind::Silent : Kind::NotListening, std::nullopt};
        ::poll(nullptr, 0, std::min(left, kRetryMs));
    }
}

}  // namespace platform
