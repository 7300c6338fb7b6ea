/*
 * Listens on one TCP and one UDP port and matches each incoming connection to the request that
 * accepts the camera value in its greeting. The two may come in either order: OnReceive offers a
 * greeted connection to the existing requests, and AddRequest offers the connections waiting in
 * m_accepted to a new request. A request sits in m_pending until it reports through
 * OnMSConnection, then in m_finished until ReleaseMediaConnection takes it out. A timer closes
 * connections that waited too long and frees requests that were released during a report.
 */
#include "CDServerMSConnection.h"

#include "DServerMSConnImp.h"

#include "CServerConnHelper.h"
#include "MediaConnHello.h"
#include "platform/time/clock.h"

#include <ctime>
#include <random>
#include <vector>

namespace ServerConn {

namespace {

IDServerMSConnImp* MakeRouteVariant(const DServerMSConnRequest& request)
{
    // Ownership leaves the unique_ptr here because the factory type returns a raw pointer;
    // AddRequest wraps it again at once.
    return CDServerMSConnImp::Select(request).release();
}

DServerMSConnFactory& Factory()
{
    static DServerMSConnFactory factory = MakeRouteVariant;
    return factory;
}

bool AcceptableType(int type)
{
    return type == NET_TYPE_TCP || type == NET_TYPE_TCP_ACCEPTED || type == NET_TYPE_UDP ||
           type == NET_TYPE_UDP_ACCEPTED;
}

}  // namespace

void SetDServerMSConnFactory(DServerMSConnFactory factory)
{
    Factory() = factory ? std::move(factory) : DServerMSConnFactory(MakeRouteVariant);
}

CDServerMSConnection::CDServerMSConnection()
{
    m_pTcpAcceptor = CreateTcpMediaAcceptor(this);
    m_pUdpAcceptor = CreateUdpMediaAcceptor(this);
    m_tcpPort = BindRandomPort(m_pTcpAcceptor);
    m_udpPort = BindRandomPort(m_pUdpAcceptor);
    // The pairs carry the address of each acceptor member, so that clearing through them clears
    // the member. Either transport may fail alone: its port is then 0 and its acceptor null, while
    // the other keeps listening.
    for (auto [acceptor, port] : {std::pair{&m_pTcpAcceptor, m_tcpPort}, std::pair{&m_pUdpAcceptor, m_udpPort}}) {
        if (*acceptor != nullptr && port == 0) {
            (*acceptor)->Close();
            NetworkDestroyAcceptor(*acceptor);
            *acceptor = nullptr;
        }
    }
    m_pTimer = CreateNetTimer(this);
    if (m_pTimer != nullptr)
        m_pTimer->Start(kListenerSweepMs, 0);
}

CDServerMSConnection::~CDServerMSConnection()
{
    // The acceptors go first, so that nothing new arrives during the teardown. The requests hold
    // this object as listener and sink, so they are destroyed while its members still exist. The
    // connections that no request took are closed last.
    for (INetAcceptor* acceptor : {m_pTcpAcceptor, m_pUdpAcceptor}) {
        if (acceptor != nullptr) {
            acceptor->Close();
            NetworkDestroyAcceptor(acceptor);
        }
    }
    if (m_pTimer != nullptr) {
        m_pTimer->Stop();
        NetworkDestroyTimer(m_pTimer);
    }
    m_finished.clear();
    m_pending.clear();
    m_doomed.clear();
    for (const auto& [connection, waiting] : m_accepted)
        CloseAndDestroy(connection);
}

// Returns the port bound, or 0 for a null acceptor or when all tries fail. A draw of 23456 gives
// 5000 + 23456 % 10000 = 8456. Only a Listen that returns the very port asked for counts as
// success.
uint16_t CDServerMSConnection::BindRandomPort(INetAcceptor* acceptor)
{
    if (acceptor == nullptr)
        return 0;
    // Seeded by the second, so that both acceptors made together try the same ports.
    std::minstd_rand random(static_cast<unsigned>(std::time(nullptr)));
    for (int attempt = 0; attempt < kListenerBindTries; ++attempt) {
        const uint16_t port = uint16_t(kListenerFirstPort + random() % kListenerPortRange);
        if (acceptor->Listen(port, 0) == port)
            return port;
    }
    return 0;
}

void CDServerMSConnection::CloseAndDestroy(INetConnection* connection)
{
    CloseNetConnection()(connection);
}

IDServerMSConnImp* CDServerMSConnection::Find(uint32_t handle) const
{
    if (const auto found = m_pending.find(handle); found != m_pending.end())
        return found->second.get();
    if (const auto found = m_finished.find(handle); found != m_finished.end())
        return found->second.get();
    return nullptr;
}

// Outside a report the parameter's destructor frees the request on return. Inside one, the request
// may be the caller further up the stack, so it is parked in m_doomed until OnTimer finds no
// report running.
void CDServerMSConnection::Drop(std::unique_ptr<IDServerMSConnImp> request)
{
    if (m_reportDepth > 0)
        m_doomed.push_back(std::move(request));
}

// Returns 0 for a null sink or a refused route. A handle number is used up even when the factory
// refuses, so handles can have gaps.
uint32_t CDServerMSConnection::AddRequest(const DServerMSConnRequest& request, IDServerMSConnSink* sink)
{
    if (sink == nullptr)
        return 0;
    const DServerMSConnFactory& factory = Factory();
    const uint32_t handle = ++m_lastHandle;
    if (!factory)
        return 0;
    std::unique_ptr<IDServerMSConnImp> imp;
    try {
        DServerMSConnRequest made = request;
        // The copy gets the handle it must report under and this object as both sink and listener,
        // so its result passes through OnMSConnection before it reaches the caller's sink.
        made.handle = handle;
        made.listenerSink = this;
        made.listener = this;
        imp.reset(factory(made));
    } catch (...) {
        return 0;
    }
    if (!imp)
        return 0;
    // Both maps are filled before any connection is offered, because adopting one may report at
    // once, and OnMSConnection needs the requester entry to pass the report on.
    m_pending[handle] = std::move(imp);
    m_requesters.emplace(handle, sink);
    // The loop walks a snapshot, since adopting a connection erases from m_accepted and may call
    // back into this object.
    std::vector<std::pair<INetConnection*, Waiting>> waiting(m_accepted.begin(), m_accepted.end());
    for (const auto& [connection, entry] : waiting) {
        // Looked up again on each turn: a report during the previous adoption may have led the
        // caller to release the request. A request that has merely finished is still found.
        IDServerMSConnImp* current = Find(handle);
        if (current == nullptr)
            break;
        // A camera value of 0 marks a connection that has not greeted or that greeted with 0. The
        // count check skips connections that left m_accepted since the snapshot.
        if (entry.cameraValue == 0 || m_accepted.count(connection) == 0)
            continue;
        if (current->AcceptsListedCamera(entry.cameraValue)) {
            // The entry goes before the hand-over, or Sweep could later close a connection the
            // request now holds.
            m_accepted.erase(connection);
            current->AdoptIncomingConnection(connection, entry.greetingValue);
        }
    }
    // The sink may already have been called for this handle when the caller receives it.
    return handle;
}

uint32_t CDServerMSConnection::ConnectMediaServerB(const MSRouteRecordSingle& route, IDServerMSConnSink* sink,
                                                   uint32_t methodMask)
{
    DServerMSConnRequest request;
    // Only the single-record pointer is set here, and only the route pointer in
    // ConnectMediaServerA; the request is otherwise handled the same way.
    request.single = &route;
    request.methodMask = methodMask;
    return AddRequest(request, sink);
}

uint32_t CDServerMSConnection::ConnectMediaServerA(const MSRouteRecord& route, IDServerMSConnSink* sink,
                                                   uint32_t methodMask)
{
    DServerMSConnRequest request;
    request.route = &route;
    request.methodMask = methodMask;
    return AddRequest(request, sink);
}

// Works before and after the report, and returns false for an unknown handle. The request is moved
// out and its entry erased before Drop, so its destructor never runs while a map still lists it.
bool CDServerMSConnection::ReleaseMediaConnection(uint32_t handle)
{
    if (const auto found = m_finished.find(handle); found != m_finished.end()) {
        auto request = std::move(found->second);
        m_finished.erase(found);
        Drop(std::move(request));
        return true;
    }
    if (const auto found = m_pending.find(handle); found != m_pending.end()) {
        auto request = std::move(found->second);
        m_pending.erase(found);
        // Without its requester entry, a late report of this request reaches no sink. A finished
        // request needs no such step, as OnMSConnection has removed its entry already.
        m_requesters.erase(handle);
        Drop(std::move(request));
        return true;
    }
    return false;
}

bool CDServerMSConnection::SetMediaConnectionValue(uint32_t handle, uint32_t milliseconds)
{
    // Only a pending request has a deadline to move; for a finished one the answer is false.
    const auto found = m_pending.find(handle);
    if (found == m_pending.end())
        return false;
    found->second->SetDeadline(milliseconds);
    return true;
}

int CDServerMSConnection::OnAccept(INetConnection* connection)
{
    if (connection == nullptr)
        return 0;
    // With 64 connections already waiting, the next one is closed at once, whatever its type.
    if (!AcceptableType(connection->GetType()) || m_accepted.size() >= kListenerMaxWaiting) {
        CloseAndDestroy(connection);
        return 0;
    }
    Waiting waiting;
    // Waiting time counts from the accept, so a connection that never greets is swept too.
    waiting.lastTick = GetTickCount();
    m_accepted[connection] = waiting;
    // The sink is set once the entry exists, because OnReceive ignores connections that are not in
    // m_accepted.
    connection->SetSink(this);
    return 0;
}

bool CDServerMSConnection::Offer(INetConnection* connection, Waiting waiting)
{
    for (auto* requests : {&m_pending, &m_finished}) {
        for (auto& [handle, request] : *requests) {
            if (request->AcceptsListedCamera(waiting.cameraValue)) {
                m_accepted.erase(connection);
                request->AdoptIncomingConnection(connection, waiting.greetingValue);
                // Adopting may change the maps being walked, so the loops are left at once.
                return true;
            }
        }
    }
    return false;
}

int CDServerMSConnection::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    const auto found = m_accepted.find(connection);
    if (found == m_accepted.end() || data == nullptr || length < 0)
        return 0;
    MediaConnHello hello;
    if (!DecodeMediaConnHello(data, uint32_t(length), hello))
        return 0;
    Waiting& waiting = found->second;
    waiting.greetingValue = hello.values[0];
    waiting.cameraValue = hello.values[2];
    // After a successful offer the entry is erased and the reference is dead, so it is touched
    // only on failure. A valid greeting that nobody takes yet starts the idle time afresh;
    // undecodable data does not.
    if (!Offer(connection, waiting))
        waiting.lastTick = GetTickCount();
    return 0;
}

int CDServerMSConnection::OnClose(int, INetConnection* connection)
{
    // A connection that is not in m_accepted belongs to someone else and is left alone.
    if (m_accepted.erase(connection) != 0)
        CloseAndDestroy(connection);
    Sweep();
    return 0;
}

int CDServerMSConnection::OnTimer(uintptr_t, INetTimer*)
{
    // Requests released inside their own report are freed here, long after it returned.
    if (m_reportDepth == 0)
        m_doomed.clear();
    Sweep();
    return 0;
}

size_t CDServerMSConnection::GreetedCount() const
{
    size_t n = 0;
    for (const auto& [connection, waiting] : m_accepted)
        n += waiting.cameraValue != 0 ? 1 : 0;
    return n;
}

void CDServerMSConnection::Sweep()
{
    const uint32_t now = GetTickCount();
    for (auto it = m_accepted.begin(); it != m_accepted.end();) {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFF000 to 0x1000
        // gives 0x2000, or 8192 ms.
        if (now - it->second.lastTick >= kListenerIdleMs) {
            CloseAndDestroy(it->first);
            it = m_accepted.erase(it);
        } else {
            ++it;
        }
    }
}

void CDServerMSConnection::OnMSConnection(uint32_t handle, INetConnection* first, INetConnection* second,
                                          uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4, uint32_t v5,
                                          uint32_t v6)
{
    // While this is above 0, Drop postpones freeing, since the reporting request is still on the
    // call stack.
    ++m_reportDepth;
    const auto requester = m_requesters.find(handle);
    if (requester == m_requesters.end()) {
        // The request was released or its requester forgotten, so nobody will take the connections
        // and they are closed here.
        ReleaseMediaConnection(handle);
        for (INetConnection* connection : {first, second})
            if (connection != nullptr)
                CloseAndDestroy(connection);
    } else {
        IDServerMSConnSink* sink = requester->second;
        // Removing the requester first limits each handle to one report.
        m_requesters.erase(requester);
        if (auto found = m_pending.find(handle); found != m_pending.end()) {
            // Moved before the sink is called, so that the sink can release the handle from inside
            // its callback and new greetings still find the request.
            m_finished[handle] = std::move(found->second);
            m_pending.erase(found);
        }
        sink->OnMSConnection(handle, first, second, v1, v2, v3, v4, v5, v6);
    }
    --m_reportDepth;
}

}  // namespace ServerConn
