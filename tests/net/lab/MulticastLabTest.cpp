// Runs inside scripts/netlab with two links: the client namespace holds one address per link,
// the lab namespace the far ends, from which a thread of this test sends as the peers.

#include "net/LocalAddresses.h"
#include "net/winsock.h"

#include "platform/windows/event_loop.h"
#include "platform/threads/threads.h"
#include "platform/windows/window.h"
#include "traffic_wait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <net/if.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace rivozor::test {
namespace {

constexpr UINT kSocketMessage = 0x8001;
constexpr uint16_t kPort = 8150;
const char* const kGroup = "236.5.7.31";

std::vector<uint32_t> AddressesFrom(const char* variable)
{
    std::vector<uint32_t> addresses;
    const char* text = std::getenv(variable);
    std::istringstream words(text ? text : "");
    for (std::string word; words >> word;)
        addresses.push_back(ntohl(inet_addr(word.c_str())));
    return addresses;
}

sockaddr_in Address(uint32_t ipv4, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(ipv4);
    return address;
}

// Every datagram read from the search sockets, by the window procedure on the UI thread.
struct Received {
    SOCKET socket;
    std::string text;
    DWORD thread;
};
std::vector<Received> received;

LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != kSocketMessage)
        return DefWindowProcW(window, message, wparam, lparam);
    if (WSAGETSELECTEVENT(lparam) == FD_READ) {
        const auto s = static_cast<SOCKET>(wparam);
        char buffer[256];
        int got;
        while ((got = recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr)) >= 0)
            received.push_back({s, std::string(buffer, static_cast<size_t>(got)), GetCurrentThreadId()});
    }
    return 0;
}

// Moves the calling thread into the lab namespace, where the simulated peers live.
void EnterLabNamespace()
{
    const std::string path = std::string("/var/run/netns/") + std::getenv("RIVOZOR_LAB_PEER_NS");
    const int ns = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(ns, 0);
    ASSERT_EQ(::setns(ns, CLONE_NEWNET), 0);
    ::close(ns);
}

// Sends, from inside the lab namespace, per link i: the group datagram "group i" out of the
// link's lab end, the unicast datagram "unicast i" to the client's address on that link, and
// after them, on each link, the group datagram "end i".
void SendAsPeers(const std::vector<uint32_t>& link_ends, const std::vector<uint32_t>& clients)
{
    EnterLabNamespace();
    std::vector<int> fds;
    const sockaddr_in group = Address(ntohl(inet_addr(kGroup)), kPort);
    const auto send = [](int fd, const std::string& text, const sockaddr_in& to) {
        ASSERT_GT(::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    };
    for (size_t i = 0; i < link_ends.size(); ++i) {
        const int fd = fds.emplace_back(::socket(AF_INET, SOCK_DGRAM, 0));
        sockaddr_in local = Address(link_ends[i], 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        in_addr out{};
        out.s_addr = htonl(link_ends[i]);
        ASSERT_EQ(::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &out, sizeof out), 0);
        send(fd, "group " + std::to_string(i), group);
        send(fd, "unicast " + std::to_string(i), Address(clients[i], kPort));
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        send(fds[i], "end " + std::to_string(i), group);
        ::close(fds[i]);
    }
}

class MulticastLab : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("RIVOZOR_LAB_PEER_NS"))
            GTEST_SKIP() << "runs only inside scripts/netlab";
        clients_ = AddressesFrom("RIVOZOR_LAB_CLIENT_ADDRS");
        link_ends_ = AddressesFrom("RIVOZOR_LAB_LINK_ADDRS");
        ASSERT_EQ(clients_.size(), 2u) << "needs scripts/netlab run --interfaces 2";
        ASSERT_EQ(link_ends_.size(), 2u);
    }

    void TearDown() override
    {
        for (SOCKET s : sockets_) {
            WSAAsyncSelect(s, window_, 0, 0);
            closesocket(s);
        }
        if (window_) {
            DestroyWindow(window_);
            UnregisterClassW(L"MulticastLabWindow", nullptr);
        }
    }

    // Opens one socket per client address as the search does: bind to the interface's address
    // and the port, select the events to the window, join the group on that interface.
    void OpenSearchSockets()
    {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = &SocketWindowProc;
        window_class.lpszClassName = L"MulticastLabWindow";
        ASSERT_NE(RegisterClassExW(&window_class), 0);
        window_ = CreateWindowExW(0, L"MulticastLabWindow", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        for (uint32_t client : clients_) {
            const SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, 0);
            ASSERT_NE(s, INVALID_SOCKET);
            sockets_.push_back(s);
            const sockaddr_in local = Address(client, kPort);
            ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0) << WSAGetLastError();
            ASSERT_EQ(WSAAsyncSelect(s, window_, kSocketMessage, FD_READ | FD_WRITE | FD_CLOSE), 0);
            const int size = 0xFFFFF;
            ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size), 0);
            ip_mreq membership{};
            membership.imr_multiaddr.s_addr = inet_addr(kGroup);
            membership.imr_interface.s_addr = htonl(client);
            ASSERT_EQ(setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&membership),
                                 sizeof membership),
                      0)
                << WSAGetLastError();
        }
    }

    std::vector<uint32_t> clients_;
    std::vector<uint32_t> link_ends_;
    HWND window_ = nullptr;
    std::vector<SOCKET> sockets_;
};

TEST_F(MulticastLab, TheLocalAddressListIsTheLabInterfacesInOrder)
{
    EXPECT_EQ(platform::LocalIPv4Addresses(), clients_);
}

TEST_F(MulticastLab, EachSocketReceivesItsOwnInterfacesGroupAndUnicastTraffic)
{
    ASSERT_NO_FATAL_FAILURE(OpenSearchSockets());
    received.clear();
    std::thread peers([&] { SendAsPeers(link_ends_, clients_); });
    peers.join();
    // The system hands a group datagram to every socket that takes it at once: when each socket
    // has its link's last one, a socket taking another link's group traffic has that link's
    // datagrams too, and the event loop reads them in its next passes.
    const auto ended = [&](size_t i) {
        return std::any_of(received.begin(), received.end(), [&](const Received& r) {
            return r.socket == sockets_[i] && r.text == "end " + std::to_string(i);
        });
    };
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return ended(0) && ended(1); }, 5000));
    Rest();

    std::set<std::string> per_socket[2];
    for (const Received& r : received) {
        // Read in the window procedure, on this, the UI thread.
        EXPECT_EQ(r.thread, GetCurrentThreadId());
        ASSERT_TRUE(r.socket == sockets_[0] || r.socket == sockets_[1]);
        per_socket[r.socket == sockets_[0] ? 0 : 1].insert(r.text);
    }
    EXPECT_EQ(received.size(), 6u);
    EXPECT_EQ(per_socket[0], (std::set<std::string>{"group 0", "unicast 0", "end 0"}));
    EXPECT_EQ(per_socket[1], (std::set<std::string>{"group 1", "unicast 1", "end 1"}));
}

TEST_F(MulticastLab, EachSocketSendsToTheGroupOutOfItsOwnInterface)
{
    ASSERT_NO_FATAL_FAILURE(OpenSearchSockets());
    const char* const request_group = "236.5.7.30";
    struct Heard {
        uint32_t source;
        std::string interface_name;
    };
    std::vector<Heard> heard;
    std::atomic<bool> listening{false};
    std::thread lab([&] {
        EnterLabNamespace();
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &one, sizeof one);
        const timeval wait{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        const sockaddr_in any = Address(0, kPort);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any), 0);
        for (uint32_t end : link_ends_) {
            ip_mreq membership{};
            membership.imr_multiaddr.s_addr = inet_addr(request_group);
            membership.imr_interface.s_addr = htonl(end);
            ASSERT_EQ(::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership), 0);
        }
        listening = true;
        while (heard.size() < 2) {
            char buffer[64];
            sockaddr_in from{};
            iovec part{buffer, sizeof buffer};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
            msghdr message{};
            message.msg_name = &from;
            message.msg_namelen = sizeof from;
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            if (::recvmsg(fd, &message, 0) < 0)
                break;
            char name[IF_NAMESIZE] = {};
            for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h)) {
                if (h->cmsg_level == IPPROTO_IP && h->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(h), sizeof info);
                    if_indextoname(static_cast<unsigned>(info.ipi_ifindex), name);
                }
            }
            heard.push_back({ntohl(from.sin_addr.s_addr), name});
        }
        ::close(fd);
    });
    while (!listening)
        std::this_thread::yield();
    const sockaddr_in group = Address(ntohl(inet_addr(request_group)), kPort);
    for (SOCKET s : sockets_)
        ASSERT_EQ(sendto(s, "search", 6, 0, reinterpret_cast<const sockaddr*>(&group), sizeof group), 6);
    lab.join();

    ASSERT_EQ(heard.size(), 2u);
    for (const Heard& h : heard) {
        const size_t link = h.source == clients_[0] ? 0 : 1;
        EXPECT_EQ(h.source, clients_[link]);
        EXPECT_EQ(h.interface_name, "peer" + std::to_string(link));
    }
}

}  // namespace
}  // namespace rivozor::test
