#include "platform/windows/show_requests.h"

#include "platform/core/dispatch_guard.h"
#include "platform/files/path_names.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/random.h>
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
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_ = -1;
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

// Beside path, a name of its own: a dot and random letters, as long as path's last name (six
// at least), so that it fits a socket's address wherever path does.
std::string NameBeside(const std::string& path)
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t name_at = LastNameAt(path);
    std::string beside = path.substr(0, name_at) + ".";
    unsigned char random[64] = {};
    const std::size_t count = std::clamp<std::size_t>(path.size() - name_at, 7, sizeof random) - 1;
    // Never short for so few bytes once the kernel's pool is ready, which it is long before a desktop.
    [[maybe_unused]] const ssize_t got = ::getrandom(random, count, 0);
    for (std::size_t i = 0; i < count; ++i)
        beside += kLetters[random[i] % kLetters.size()];
    return beside;
}

// What is at a socket's path, told from the file itself: a copy listens there only as long as
// its socket is open, so a socket file of this user's that refuses a connection is one a copy
// that ended left, and stays so. The file is held open while it is known by its device and
// inode: a file removed meanwhile keeps its inode, which no other file takes until it is closed.
struct AtSocketPath {
    enum class Kind {
        Nothing,
        Stale,     // a socket nobody listens at, or a regular file, of this user's: removed
        Live,      // a socket of this user's that takes connections: a copy listens there
        InTheWay,  // anything else: problem says what
        Unknown,   // it cannot be told whether a copy listens there: problem says why
    };
    Kind kind = Kind::Nothing;
    struct stat status {};
    std::string problem;
    FileDescriptor file;
};

AtSocketPath LookAtSocketPath(const std::string& path)
{
    using Kind = AtSocketPath::Kind;
    AtSocketPath at;
    const auto unknown = [&at](std::string why) {
        at.kind = Kind::Unknown;
        at.problem = std::move(why);
        return std::move(at);
    };
    // The file opened as itself, not its name: connected to through it, the socket asked is the
    // one looked at, whatever takes the name meanwhile.
    at.file = FileDescriptor(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (at.file.get() < 0 || ::fstat(at.file.get(), &at.status) != 0)
        return errno != ENOENT ? unknown(std::strerror(errno)) : AtSocketPath{};
    if (const std::optional<InTheWay> in_the_way = InTheWayOf(at.status)) {
        const bool stale = in_the_way->kind == InTheWay::Kind::NotASocket && S_ISREG(at.status.st_mode);
        at.kind = stale ? Kind::Stale : Kind::InTheWay;
        if (!stale)
            at.problem = Describe(*in_the_way) + " is in its place";
        return at;
    }
    sockaddr_un address{};
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0 || !MakeAddress("/proc/self/fd/" + std::to_string(at.file.get()), address))
        return unknown(std::strerror(errno));
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN)
        at.kind = Kind::Live;
    else if (errno == ECONNREFUSED)
        at.kind = Kind::Stale;
    else
        return unknown("cannot tell whether a copy listens there: " + std::string(std::strerror(errno)));
    return at;
}

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Removes the file found at path, and nothing else: moved aside to a name of its own first, it
// is removed only when it is still that file; another that took path meanwhile goes back. The
// caller holds found's file open (a descriptor, or the socket bound to it) until this returns, so
// that no other file has its inode meanwhile.
void RemoveIfStill(const std::string& path, const struct stat& found)
{
    const std::string aside = NameBeside(path);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return;
    struct stat moved {};
    if (::lstat(aside.c_str(), &moved) == 0 && SameFile(moved, found)) {
        ::unlink(aside.c_str());
        return;
    }
    // Put back without replacing a name taken once more, where it then stays aside (a folder,
    // which cannot be linked, is moved back).
    if (S_ISDIR(moved.st_mode))
        ::rename(aside.c_str(), path.c_str());
    else if (::link(aside.c_str(), path.c_str()) == 0)
        ::unlink(aside.c_str());
}

// How often a name that changes under the listener is looked at again before it gives up.
constexpr int kNameTries = 4;

// Gives the socket listening at fresh the name path, where only a stale file of this user's may
// be before it (removed); why anything else there is left, when it is.
std::optional<std::string> TakeName(const std::string& fresh, const std::string& path, bool& copy_listens)
{
    using Kind = AtSocketPath::Kind;
    for (int tries = 0; tries < kNameTries; ++tries) {
        // A link, unlike a rename, never replaces what took the name meanwhile.
        if (::link(fresh.c_str(), path.c_str()) == 0)
            return std::nullopt;
        if (errno != EEXIST)
            return std::string(std::strerror(errno));
        const AtSocketPath at = LookAtSocketPath(path);
        switch (at.kind) {
        case Kind::Nothing:
            break;
        case Kind::Stale:
            RemoveIfStill(path, at.status);
            break;
        case Kind::Live:
            copy_listens = true;
            return std::string("a copy listens there");
        case Kind::InTheWay:
        case Kind::Unknown:
            return at.problem;
        }
    }
    return std::string("what is at its name keeps changing");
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
    bool copy_listens = false;
    int socket = -1;
    struct stat own {};  // the socket's file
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
    // Listening before it takes its name, so that a socket found at the name that refuses a
    // connection is one whose copy has gone.
    const std::string fresh = NameBeside(path);
    MakeAddress(fresh, address);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0 || ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        impl_->problem = std::strerror(errno);
        if (socket >= 0)
            ::close(socket);
        return;
    }
    std::optional<std::string> problem;
    if (::chmod(fresh.c_str(), 0600) != 0 || ::lstat(fresh.c_str(), &impl_->own) != 0 ||
        ::listen(socket, static_cast<int>(kMostWaiting)) != 0)
        problem = std::strerror(errno);
    else
        problem = TakeName(fresh, path, impl_->copy_listens);
    ::unlink(fresh.c_str());
    if (problem) {
        impl_->problem = std::move(*problem);
        ::close(socket);
        return;
    }
    impl_->path = path;
    impl_->socket = socket;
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
        // While it still listens, so that no start takes it for a stale one meanwhile; bound to its
        // file, the socket keeps that file's inode from any other.
        RemoveIfStill(impl_->path, impl_->own);
        ::close(impl_->socket);
    }
}

bool ShowRequestListener::Listening() const { return impl_->socket >= 0; }

bool ShowRequestListener::CopyListens() const { return impl_->copy_listens; }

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
