// The UDP connection's datagram framing on hostile datagrams, over loopback: a peer socket sends
// each input as one datagram (kind byte first) to an accepted connection, then a sentinel. Only
// data and media datagrams reach the sink, each whole and as sent; a bye closes the connection
// (and the peer connects again); nothing else is delivered, and nothing reads past a datagram.
#include "platform/net/Network.h"
#include "platform/windows/application.h"
#include "platform/windows/event_loop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Joins a plain UDP socket to an acceptor over loopback, in one Lab that lives for the whole
// process. Each input makes sure a connection is open, clears what the Receiver has recorded,
// sends the datagram and the sentinel, and processes events until the sentinel arrives or the
// connection closes. The recordings must then equal exactly what the kind byte calls for. An open
// connection is reused by the next input.
constexpr uint32_t kLoopback = 0x7F000001;
// The leading kind byte 3 makes this a data datagram, so the sink sees only the text after it.
const std::string kSentinel = "\x03sentinel";

struct Receiver : INetAcceptorSink, INetConnectionSink {
    INetConnection* connection = nullptr;
    bool closed = false;
    std::vector<std::string> data, media;

    int OnAccept(INetConnection* accepted) override
    {
        connection = accepted;
        closed = false;
        // Without this the accepted connection would have no way to report its data and its close
        // to this object.
        accepted->SetSink(this);
        return 0;
    }
    int OnConnect(int, INetConnection*) override { return 0; }
    int OnClose(int, INetConnection*) override
    {
        // Only noted here; Connect destroys the connection later, outside its own callback.
        closed = true;
        return 0;
    }
    int OnReceiveMedia(const uint8_t* bytes, int length, INetConnection*) override
    {
        media.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        return 0;
    }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* bytes, int length, INetConnection*) override
    {
        data.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        return 0;
    }
};

struct Lab {
    Receiver receiver;
    INetAcceptor* acceptor = nullptr;
    int peer = -1;
    sockaddr_in target{};

    Lab()
    {
        NetworkSetBindAddress(kLoopback);
        NetworkInit();
        acceptor = CreateUdpMediaAcceptor(&receiver);
        // Listen picks the port and returns it; 0 stands for failure, also when there is no
        // acceptor.
        const uint16_t port = acceptor != nullptr ? acceptor->Listen(0, 0) : 0;
        peer = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(kLoopback);
        if (port == 0 || peer < 0 || ::bind(peer, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            std::abort();
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = htonl(kLoopback);
    }

    void Send(const std::string& datagram)
    {
        ::sendto(peer, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    }

    // Answers and other traffic to the peer are of no interest here.
    void Drain()
    {
        char sink[65536];
        // MSG_DONTWAIT makes recv fail once the queue is empty, which ends the loop instead of
        // blocking.
        while (::recv(peer, sink, sizeof sink, MSG_DONTWAIT) > 0) {
        }
    }

    void Connect()
    {
        if (receiver.connection != nullptr && !receiver.closed)
            return;
        if (receiver.connection != nullptr)
            NetworkDestroyConnection(receiver.connection);
        // The wait below watches for a non-null pointer, so the old one must be cleared before the
        // new request goes out.
        receiver.connection = nullptr;
        Send(std::string("\x01tokn", 5));
        if (!platform::ProcessEventsUntil([&] { return receiver.connection != nullptr; }, 2000))
            std::abort();
        Drain();
    }
};

Lab* g_lab = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static platform::Application app(*argc, *argv, platform::Application::Kind::Core);
    static Lab lab;
    g_lab = &lab;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    Lab& lab = *g_lab;
    lab.Connect();
    lab.receiver.data.clear();
    lab.receiver.media.clear();
    const std::string datagram(reinterpret_cast<const char*>(bytes), size);
    lab.Send(datagram);
    lab.Send(kSentinel);
    const std::string sentinel = kSentinel.substr(1);
    const bool settled = platform::ProcessEventsUntil(
        [&] {
            // After a bye the sentinel is not delivered, so a close has to end the wait as well.
            return lab.receiver.closed ||
                   (!lab.receiver.data.empty() && lab.receiver.data.back() == sentinel);
        },
        2000);
    if (!settled)
        std::abort();  // loopback lost nothing: a datagram was neither delivered nor dropped
    lab.Drain();
    const uint8_t kind = bytes[0];
    const std::string body = datagram.substr(1);
    // Only the lone byte 5 is a bye; 5 with anything behind it must leave the connection open and
    // deliver nothing.
    const bool bye = kind == 5 && size == 1;
    if (lab.receiver.closed != bye)
        std::abort();
    std::vector<std::string> expectData, expectMedia;
    if (kind == 3)
        expectData.push_back(body);
    if (kind == 4)
        expectMedia.push_back(body);
    if (!bye)
        expectData.push_back(sentinel);
    // Comparing whole lists also catches duplicates and wrong order. For bytes 03 41 data must be
    // "A" then the sentinel; for 04 41 media holds "A" and data only the sentinel; for 09 41 just
    // the sentinel arrives.
    if (lab.receiver.data != expectData || lab.receiver.media != expectMedia)
        std::abort();
    return 0;
}
