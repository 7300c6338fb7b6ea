// A Wayland compositor's end as a program meets it, at a chosen point of the program's start: a
// relay on a socket of its own passes each connection on to a running compositor, both ways,
// with the descriptors the messages carry, and counts the compositor's messages to the
// toolkit's connection (the one that asks for the registry). After the CUT-th it closes that
// connection, as the compositor's end closes it, and relays nothing more: each other connection
// (the program's own to the compositor) stays open and silent until its client writes to it or
// closes it, and closes then. An ending compositor's connections close one by one; this is the
// order in which the program meets them latest, the toolkit's first.
//
//   desktop_wayland_cut LISTEN COMPOSITOR CUT COUNT-FILE
//
// CUT 0 cuts nothing. COUNT-FILE holds the number of the compositor's messages relayed to the
// toolkit so far. The relay ends once the connections it took are all closed, or when the
// compositor closes one, and removes its socket.
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kMostDescriptors = 28;  // as many as a Wayland message carries at most
constexpr std::uint32_t kDisplayObject = 1;
constexpr std::uint16_t kGetRegistry = 1;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "desktop_wayland_cut: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        Fail("path too long: " + path);
    path.copy(address.sun_path, path.size());
    return address;
}

// The whole messages of one direction of a connection, read as they come in pieces.
class Messages {
public:
    // Takes COUNT more bytes: the offset after each message they end goes to ENDS, and
    // ASKED_REGISTRY is set once a message asks for the registry.
    void Take(const char* bytes, std::size_t count, std::vector<std::size_t>& ends, bool& asked_registry)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (have_ < sizeof header_)
                header_[have_] = bytes[i];
            if (++have_ == sizeof header_) {
                std::uint32_t object = 0;
                std::uint32_t size_opcode = 0;
                std::memcpy(&object, header_, 4);
                std::memcpy(&size_opcode, header_ + 4, 4);
                size_ = size_opcode >> 16;
                asked_registry = asked_registry || (object == kDisplayObject && (size_opcode & 0xFFFF) == kGetRegistry);
            }
            if (have_ >= sizeof header_ && have_ >= size_) {
                ends.push_back(i + 1);
                have_ = 0;
            }
        }
    }

private:
    char header_[8] = {};
    std::size_t have_ = 0;
    std::size_t size_ = 0;
};

struct Link {
    int client = -1;
    int compositor = -1;
    bool toolkit = false;
    Messages requests;
    Messages events;
};

// Reads what one end sent, with its descriptors; false once it has closed.
bool Receive(int from, std::vector<char>& bytes, std::vector<int>& descriptors)
{
    bytes.resize(65536);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostDescriptors)];
    iovec part{bytes.data(), bytes.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = recvmsg(from, &message, MSG_CMSG_CLOEXEC);
    if (got <= 0)
        return false;
    bytes.resize(static_cast<std::size_t>(got));
    descriptors.clear();
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            descriptors.push_back(fd);
        }
    }
    return true;
}

// Sends COUNT bytes, the descriptors with the first of them; false when the other end has closed.
bool Send(int to, const char* bytes, std::size_t count, std::vector<int>& descriptors)
{
    while (count > 0) {
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostDescriptors)];
        iovec part{const_cast<char*>(bytes), count};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        if (!descriptors.empty()) {
            message.msg_control = control;
            message.msg_controllen = CMSG_SPACE(sizeof(int) * descriptors.size());
            cmsghdr* c = CMSG_FIRSTHDR(&message);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof(int) * descriptors.size());
            std::memcpy(CMSG_DATA(c), descriptors.data(), sizeof(int) * descriptors.size());
        }
        const ssize_t sent = sendmsg(to, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        for (const int fd : descriptors)
            close(fd);
        descriptors.clear();
        bytes += sent;
        count -= static_cast<std::size_t>(sent);
    }
    return true;
}

void CloseAll(std::vector<int>& descriptors)
{
    for (const int fd : descriptors)
        close(fd);
    descriptors.clear();
}

void WriteCount(const std::string& file, unsigned count)
{
    const std::string partial = file + ".partial";
    std::ofstream(partial) << count << '\n';
    if (std::rename(partial.c_str(), file.c_str()) != 0)
        Fail("cannot write " + file);
}

class Relay {
public:
    Relay(const std::string& listen_path, std::string compositor, unsigned cut, std::string count_file)
        : listen_path_(listen_path), compositor_(std::move(compositor)), cut_(cut), count_file_(std::move(count_file))
    {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(listen_path);
        unlink(listen_path.c_str());
        if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0)
            Fail("cannot listen at " + listen_path);
        WriteCount(count_file_, 0);
    }

    int Run()
    {
        for (;;) {
            std::vector<pollfd> watched;
            if (listener_ >= 0)
                watched.push_back({listener_, POLLIN, 0});
            for (const Link& link : links_) {
                watched.push_back({link.client, POLLIN, 0});
                if (link.compositor >= 0)
                    watched.push_back({link.compositor, POLLIN, 0});
            }
            // Every connection closed: the program has gone.
            if (links_.empty() && (taken_ || listener_ < 0))
                return 0;
            if (poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                Fail("poll");
            }
            for (const pollfd& ready : watched) {
                if (ready.revents == 0)
                    continue;
                if (ready.fd == listener_)
                    Accept();
                else if (!Pass(ready.fd))
                    return 0;
            }
        }
    }

private:
    void Accept()
    {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int compositor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(compositor_);
        if (compositor < 0 || connect(compositor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            Fail("cannot reach the compositor at " + compositor_);
        Link link;
        link.client = client;
        link.compositor = compositor;
        links_.push_back(link);
        taken_ = true;
    }

    Link* LinkOf(int fd)
    {
        for (Link& link : links_)
            if (link.client == fd || link.compositor == fd)
                return &link;
        return nullptr;
    }

    void Drop(int fd)
    {
        for (auto link = links_.begin(); link != links_.end(); ++link) {
            if (link->client != fd && link->compositor != fd)
                continue;
            close(link->client);
            if (link->compositor >= 0)
                close(link->compositor);
            links_.erase(link);
            return;
        }
    }

    // What one end of a link sent, passed on; false when the relay ends.
    bool Pass(int from)
    {
        Link* link = LinkOf(from);
        if (link == nullptr)
            return true;  // dropped by an earlier event of this round
        std::vector<char> bytes;
        std::vector<int> descriptors;
        const bool got = Receive(from, bytes, descriptors);
        if (from == link->compositor) {
            if (!got)
                return false;  // the compositor itself ended
            return PassEvents(*link, bytes, descriptors);
        }
        if (!got || cut_done_) {
            // A client gone, or one that speaks to a compositor that has ended.
            CloseAll(descriptors);
            Drop(from);
            return true;
        }
        std::vector<std::size_t> ends;
        link->requests.Take(bytes.data(), bytes.size(), ends, link->toolkit);
        if (!Send(link->compositor, bytes.data(), bytes.size(), descriptors)) {
            CloseAll(descriptors);
            return false;
        }
        return true;
    }

    bool PassEvents(Link& link, const std::vector<char>& bytes, std::vector<int>& descriptors)
    {
        std::vector<std::size_t> ends;
        bool unused = false;
        link.events.Take(bytes.data(), bytes.size(), ends, unused);
        std::size_t sent = 0;
        if (link.toolkit) {
            for (const std::size_t end : ends) {
                if (!Send(link.client, bytes.data() + sent, end - sent, descriptors)) {
                    CloseAll(descriptors);
                    Drop(link.client);
                    return true;
                }
                sent = end;
                WriteCount(count_file_, ++relayed_);
                if (relayed_ == cut_) {
                    Cut(link.client);
                    CloseAll(descriptors);
                    return true;
                }
            }
        }
        if (!Send(link.client, bytes.data() + sent, bytes.size() - sent, descriptors)) {
            CloseAll(descriptors);
            Drop(link.client);
        }
        return true;
    }

    // The compositor's end as the program meets it: the toolkit's connection closed, the others
    // held without a word, no connection taken any more.
    void Cut(int toolkit)
    {
        cut_done_ = true;
        Drop(toolkit);
        for (Link& link : links_) {
            close(link.compositor);
            link.compositor = -1;
        }
        close(listener_);
        listener_ = -1;
        unlink(listen_path_.c_str());
    }

    std::string listen_path_;
    std::string compositor_;
    unsigned cut_;
    std::string count_file_;
    int listener_ = -1;
    std::vector<Link> links_;
    unsigned relayed_ = 0;
    bool cut_done_ = false;
    bool taken_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: desktop_wayland_cut LISTEN COMPOSITOR CUT COUNT-FILE\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long cut = std::strtoul(argv[3], &end, 10);
    if (*argv[3] == '\0' || *end != '\0' || cut > 1000000) {
        std::fprintf(stderr, "desktop_wayland_cut: not a count: %s\n", argv[3]);
        return 2;
    }
    Relay relay(argv[1], argv[2], static_cast<unsigned>(cut), argv[4]);
    const int status = relay.Run();
    unlink(argv[1]);
    return status;
}
