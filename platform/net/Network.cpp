/*
 * Turns the library's free functions into calls on the calling thread's NetContext. Creation needs
 * a started context and answers null without one; destruction hands the object to the context,
 * which frees it when no callback is running. The bind address is the exception: it is one value
 * for the whole process.
 */
#include "Network.h"

#include "NetContext.h"
#include "NetTimer.h"
#include "TcpAcceptor.h"
#include "TcpConnection.h"
#include "UdpAcceptor.h"
#include "UdpConnection.h"
#include "KeepAlive.h"

#include <algorithm>
#include <atomic>

using platform::net::NetContext;
using platform::net::NetObject;

namespace {

// A TCP acceptor reads this at each Listen, so a change leaves ports already bound as they are.
std::atomic<uint32_t> bind_address{0};

template <typename T, typename... Args>
T* MakeOnThisThread(Args&&... args)
{
    NetContext* context = NetContext::Current();
    if (!context || !context->Started())
        return nullptr;
    return new T(*context, std::forward<Args>(args)...);
}

// A sink may destroy the object that is calling it, so the object is buried rather than deleted.
// On a thread with no context there is nothing to wait for and it goes at once.
void Destroy(NetObject* object)
{
    if (!object)
        return;
    if (NetContext* context = NetContext::Current())
        context->Bury(object);
    else
        delete object;
}

}  // namespace

void NetworkInit()
{
    NetContext::Init();
}

void NetworkFini()
{
    NetContext::Fini();
}

INetConnection* CreateTcpCon(INetConnectionSink* sink)
{
    return MakeOnThisThread<platform::net::TcpConnection>(sink);
}

INetConnection* CreateTcpMediaCon(INetConnectionSink* sink)
{
    return MakeOnThisThread<platform::net::TcpConnection>(sink);
}

INetConnection* CreateUdpMediaCon(INetConnectionSink* sink, INetAcceptor* udp_acceptor)
{
    // Stays null without an acceptor, and the connection then uses a socket of its own. Otherwise
    // it shares ownership of the acceptor's socket.
    std::shared_ptr<platform::net::UdpSocket> tied;
    if (udp_acceptor) {
        auto* acceptor = dynamic_cast<platform::net::UdpAcceptor*>(udp_acceptor);
        // Only a listening UDP acceptor has a port to send from.
        if (!acceptor || !acceptor->Socket())
            return nullptr;
        tied = acceptor->Socket();
    }
    return MakeOnThisThread<platform::net::UdpConnection>(sink, std::move(tied));
}

INetAcceptor* CreateTcpMediaAcceptor(INetAcceptorSink* sink)
{
    return MakeOnThisThread<platform::net::TcpAcceptor>(sink);
}

INetAcceptor* CreateUdpMediaAcceptor(INetAcceptorSink* sink)
{
    return MakeOnThisThread<platform::net::UdpAcceptor>(sink);
}

INetTimer* CreateNetTimer(INetTimerSink* sink)
{
    return MakeOnThisThread<platform::net::NetTimer>(sink);
}

void NetworkDestroyConnection(INetConnection* connection)
{
    // The interface's destructor is protected, so the object is freed through its other base,
    // NetObject. A null connection casts to null, which Destroy ignores.
    Destroy(dynamic_cast<NetObject*>(connection));
}

void NetworkDestroyAcceptor(INetAcceptor* acceptor)
{
    Destroy(dynamic_cast<NetObject*>(acceptor));
}

void NetworkDestroyTimer(INetTimer* timer)
{
    Destroy(dynamic_cast<NetObject*>(timer));
}

void NetworkSetBindAddress(uint32_t ipv4)
{
    bind_address.store(ipv4);
}

uint32_t NetworkGetBindAddress()
{
    return bind_address.load();
}

void NetworkSetKeepAlive(uint32_t idle_seconds, uint32_t interval_seconds, uint32_t count)
{
    // Zeros are raised to 1, so (0, 5, 0) becomes (1, 5, 1).
    platform::net::SetKeepAlive({std::max(idle_seconds, 1u), std::max(interval_seconds, 1u), std::max(count, 1u)});
}

NetSendTogether::NetSendTogether()
{
    if (NetContext* context = NetContext::Current())
        context->BeginSendTogether();
}

NetSendTogether::~NetSendTogether()
{
    if (NetContext* context = NetContext::Current())
        context->EndSendTogether();
}

void NetworkRunAfterCallbacks(std::function<void()> call)
{
    // Nothing can expire a call the caller has handed over for good.
    static const auto kept = std::make_shared<int>(0);
    // With no context on the thread, the call runs here, before this function returns.
    if (NetContext* context = NetContext::Current())
        context->AtCallbackEnd(kept, std::move(call));
    else
        call();
}
