/*
 * Exercises the Winsock calls the program uses, over loopback datagram sockets and a hidden window
 * that collects socket events. The fixture opens sockets on ports the system picks, looks those
 * ports up again when sending, and closes the sockets after each test. Events reach the window
 * only while the platform event loop runs, so the tests alternate between sending, pumping the
 * loop until a condition holds, and checking what was recorded. Later checks count on earlier
 * reads, because a read is what lets the next read event come.
 */
#include "net/winsock.h"

#include "platform/net/destination_guard.h"
#include "platform/windows/event_loop.h"
#include "loopback.h"
#include "platform/windows/window.h"
#include "traffic_wait.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <string>
#include <vector>

namespace rivozor::test {
namespace {

constexpr UINT kSocketMessage = 0x8001;

// A hidden window that records the socket events posted to it.
class EventWindow {
public:
    struct Event {
        SOCKET socket;
        WORD event;
        WORD error;
    };

    // The window keeps a raw pointer to this object, so the object must stay where it was built.
    // Messages that arrive during creation, before the pointer is stored, go to DefWindowProcW and
    // never touch it.
    EventWindow()
    {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = &EventWindow::Procedure;
        window_class.lpszClassName = L"WinsockTestWindow";
        RegisterClassExW(&window_class);
        window_ = CreateWindowExW(0, L"WinsockTestWindow", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The window goes first, because a class can't be unregistered while a window of it exists.
    ~EventWindow()
    {
        DestroyWindow(window_);
        UnregisterClassW(L"WinsockTestWindow", nullptr);
    }

    HWND handle() const { return window_; }
    std::vector<Event> events;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (message == kSocketMessage) {
            auto* self = reinterpret_cast<EventWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            self->events.push_back({static_cast<SOCKET>(wparam), WSAGETSELECTEVENT(lparam), WSAGETSELECTERROR(lparam)});
            return 0;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    HWND window_;
};

class WinsockTest : public ::testing::Test {
protected:
    // The port stays zero, so bind picks a free one and tests don't collide on a fixed number. The
    // socket is recorded for TearDown even when a check here fails, since EXPECT doesn't stop the
    // test.
    SOCKET Bound(unsigned index)
    {
        const SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, 0);
        EXPECT_NE(s, INVALID_SOCKET);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(LoopbackAddressValue(index));
        EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        sockets_.push_back(s);
        return s;
    }

    static sockaddr_in AddressOf(SOCKET s)
    {
        sockaddr_in address{};
        int length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        return address;
    }

    // Whether a datagram waits to be read; a SOCKET is its descriptor, as the events' wParam.
    static bool Waiting(SOCKET s)
    {
        pollfd readable{static_cast<int>(s), POLLIN, 0};
        // The zero timeout makes this a mere look: it neither blocks nor takes the datagram out of
        // the queue.
        return ::poll(&readable, 1, 0) == 1;
    }

    static int SendText(SOCKET from, SOCKET to, const std::string& text)
    {
        const sockaddr_in destination = AddressOf(to);
        return sendto(from, text.data(), static_cast<int>(text.size()), 0,
                      reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    }

    // An EventWindow local to a test body is already destroyed when this runs, so the sockets are
    // closed after their window.
    void TearDown() override
    {
        for (SOCKET s : sockets_)
            closesocket(s);
        platform::ProcessEvents(0);
    }

    std::vector<SOCKET> sockets_;
};

TEST_F(WinsockTest, DatagramsGoBetweenBoundSocketsWithTheSendersAddress)
{
    const SOCKET a = Bound(0);
    const SOCKET b = Bound(1);
    ASSERT_EQ(SendText(a, b, "hello"), 5);
    char buffer[64];
    sockaddr_in from{};
    int from_length = sizeof from;
    ASSERT_EQ(recvfrom(b, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(ntohl(from.sin_addr.s_addr), LoopbackAddressValue(0));
    // Both ports are in network byte order, so they compare without conversion.
    EXPECT_EQ(from.sin_port, AddressOf(a).sin_port);
}

TEST_F(WinsockTest, ReadEventsComeAsWindowMessagesAndAgainOnlyAfterARead)
{
    EventWindow window;
    const SOCKET a = Bound(0);
    const SOCKET b = Bound(1);
    // A fresh datagram socket can be written at once, so FD_WRITE is the first event. It is
    // cleared below so that later counts cover read events only.
    ASSERT_EQ(WSAAsyncSelect(b, window.handle(), kSocketMessage, FD_READ | FD_WRITE | FD_CLOSE), 0);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return !window.events.empty(); }, 2000));
    EXPECT_EQ(window.events[0].event, FD_WRITE);
    window.events.clear();

    char buffer[16];
    // WSAAsyncSelect has made the socket non-blocking; without that, this read of an empty queue
    // would hang the test.
    EXPECT_EQ(recvfrom(b, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    ASSERT_EQ(SendText(a, b, "one"), 3);
    ASSERT_EQ(SendText(a, b, "two"), 3);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return !window.events.empty(); }, 2000));
    Rest();  // the datagrams wait unread: a socket still watched would have told again
    ASSERT_EQ(window.events.size(), 1u);
    EXPECT_EQ(window.events[0].socket, b);
    EXPECT_EQ(window.events[0].event, FD_READ);
    EXPECT_EQ(window.events[0].error, 0);

    // Reading "one" arms the event again, and since "two" is still queued, a second FD_READ
    // follows without new traffic.
    EXPECT_EQ(recvfrom(b, buffer, sizeof buffer, 0, nullptr, nullptr), 3);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return window.events.size() == 2; }, 2000));
    EXPECT_EQ(window.events[1].event, FD_READ);
    EXPECT_EQ(recvfrom(b, buffer, sizeof buffer, 0, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(buffer, 3), "two");

    // An event mask of zero ends the selection. The wait below first makes sure "three" has
    // arrived, as a missing event proves nothing while the datagram is still on its way.
    ASSERT_EQ(WSAAsyncSelect(b, window.handle(), 0, 0), 0);
    ASSERT_EQ(SendText(a, b, "three"), 5);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return Waiting(b); }, 2000));
    Rest();
    EXPECT_EQ(window.events.size(), 2u);
}

TEST_F(WinsockTest, RefusesWhatTheSearchMustNeverDo)
{
    const SOCKET a = Bound(0);
    const BOOL on = 1;
    EXPECT_EQ(setsockopt(a, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);

    // 192.0.2.1 is off this machine: the guard refuses it and nothing is sent.
    std::string refused;
    platform::EnableDestinationGuard([&](const std::string& message) { refused = message; });
    sockaddr_in outside{};
    outside.sin_family = AF_INET;
    outside.sin_port = htons(8151);
    outside.sin_addr.s_addr = inet_addr("192.0.2.1");
    EXPECT_EQ(sendto(a, "x", 1, 0, reinterpret_cast<sockaddr*>(&outside), sizeof outside), SOCKET_ERROR);
    // The first handler holds a reference to the local string, so it must be replaced before the
    // test returns. From here on, a refusal counts as a test failure again.
    platform::EnableDestinationGuard([](const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_EQ(WSAGetLastError(), WSAEACCES);
    EXPECT_FALSE(refused.empty());
}

TEST_F(WinsockTest, ASocketIsGoneAfterClosesocket)
{
    // This socket isn't put in sockets_, since the test closes it itself and TearDown would close
    // it again.
    const SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, 0, nullptr, 0, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(closesocket(s), 0);
    // Nothing may open a descriptor between the two closes: the number could be given out again,
    // and this call would then close the newcomer.
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    char buffer[4];
    EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, 0), INVALID_SOCKET);
}

}  // namespace
}  // namespace rivozor::test
