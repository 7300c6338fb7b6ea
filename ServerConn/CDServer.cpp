/*
 * Keeps a map from session number to CDServerImp and passes each session request to the session it
 * names; an unknown number gives false, null or 255. Media calls bypass the map and go to the one
 * listener, whose ports and UDP acceptor are also handed to each new session. Events come back
 * through the OnServer methods, which look the session up again, drop it if it has ended and call
 * m_pSink as their last step, because the sink may call back into the facade. Sessions are removed
 * through DropSession, since the one being removed may still be running further up the stack.
 */
#include "CDServer.h"

#include "AddressHelpers.h"
#include "NetworkStartup.h"
#include "platform/net/Network.h"

namespace ServerConn {

IDServer* CreateDServer(IDServerSink* sink)
{
    return new CDServer(sink);
}

bool DestroyDServer(IDServer* server)
{
    // A null pointer or an IDServer of another class fails the cast, so nothing is freed and the
    // caller gets false.
    auto* facade = dynamic_cast<CDServer*>(server);
    if (facade == nullptr)
        return false;
    // Called from one of the facade's own events (a session's or the listener's), its code is
    // still on the stack: it falls silent now and is freed once that network callback returns.
    facade->Retire();
    NetworkRunAfterCallbacks([facade] { delete facade; });
    return true;
}

CDServer::CDServer(IDServerSink* sink) : m_pSink(sink)
{
    // The network reference is taken before the listener is made, and the destructor gives it back
    // after the listener is gone. If the interface look-up fails, m_localAddresses stays empty and
    // the sessions have no local address to announce.
    NetworkAddRef();
    m_pListener = std::make_unique<CDServerMSConnection>();
    std::vector<std::string> local;
    if (GetLocalIpList(local))
        for (const std::string& text : local)
            if (const uint32_t address = IpStringToHostLong(text); address != 0)
                m_localAddresses.push_back(address);
}

CDServer::~CDServer()
{
    // Sessions go before the listener because they hold its UDP acceptor as a plain pointer.
    while (!m_sessions.empty())
        DropSession(m_sessions.begin()->first);
    m_pListener.reset();
    NetworkRelease();
}

void CDServer::Retire()
{
    // The sink is cleared first, so an event raised while the sessions close has nobody to reach.
    // The listener object itself stays until the destructor.
    m_pSink = nullptr;
    while (!m_sessions.empty())
        DropSession(m_sessions.begin()->first);
    if (m_pListener)
        m_pListener->ForgetRequesters();
}

CDServerImp* CDServer::Find(uint32_t session) const
{
    const auto found = m_sessions.find(session);
    return found == m_sessions.end() ? nullptr : found->second.get();
}

void CDServer::DropSession(uint32_t session)
{
    const auto found = m_sessions.find(session);
    if (found == m_sessions.end())
        return;
    // The session leaves the map before it is torn down, so an event it raises while closing fails
    // the Find test and is ignored. If no entry point of the session is running, imp deletes it at
    // the end of this function.
    std::unique_ptr<CDServerImp> imp = std::move(found->second);
    m_sessions.erase(found);
    if (imp->AbandonInCallback())
        imp.release();  // frees itself when its running entry point returns
}

uint8_t CDServer::GetServerHeaderVersion(uint32_t session)
{
    const CDServerImp* imp = Find(session);
    // 255 stands for an unknown session and also for one that has had no log-in result yet;
    // callers cannot tell the two apart.
    return imp == nullptr ? 255 : imp->GetServerHeaderVersion();
}

uint8_t CDServer::GetServerHeaderValue(uint32_t session)
{
    const CDServerImp* imp = Find(session);
    return imp == nullptr ? 255 : imp->GetServerHeaderValue();
}

const ConnectionEndpoint* CDServer::GetEndpoint(uint32_t session)
{
    CDServerImp* imp = Find(session);
    // The result points into the session: a later GetEndpoint or GetEndpointEx for the same
    // session overwrites it, and dropping the session frees it.
    return imp == nullptr ? nullptr : imp->GetEndpoint();
}

const ConnectionEndpoint* CDServer::GetEndpointEx(uint32_t session)
{
    CDServerImp* imp = Find(session);
    return imp == nullptr ? nullptr : imp->GetEndpointEx();
}

uint32_t CDServer::Connect(const std::string& host, uint16_t port, const std::string& user,
                           const std::string& password, bool tryPort80, uint32_t mask)
{
    // The number is used up even when the attempt fails: if session 4 cannot start, the caller
    // gets 0 and the next attempt is session 5.
    const uint32_t session = ++m_lastSession;
    DServerConnectParams params;
    params.session = session;
    params.host = host;
    params.port = port;
    params.user = user;
    params.password = password;
    params.tryPort80 = tryPort80;
    params.listenerTcpPort = m_pListener->GetTcpPort();
    params.listenerUdpPort = m_pListener->GetUdpPort();
    params.listenerUdpAcceptor = m_pListener->GetUdpAcceptor();
    params.localAddresses = m_localAddresses;
    params.connectSink = this;
    params.sink = m_pSink;
    params.mask = mask;
    try {
        // The right side is evaluated before the map is indexed, so a constructor that throws
        // leaves no empty entry behind. A bad address, no startable candidate and a missing timer
        // all end as 0.
        m_sessions[session] = std::make_unique<CDServerImp>(params);
    } catch (...) {
        return 0;
    }
    return session;
}

bool CDServer::ConfirmLogin(uint32_t session, bool accept)
{
    CDServerImp* imp = Find(session);
    return imp != nullptr && imp->ConfirmLogin(accept);
}

bool CDServer::RequestDeviceList(uint32_t session)
{
    CDServerImp* imp = Find(session);
    return imp != nullptr && imp->RequestDeviceList();
}

bool CDServer::Request66(uint32_t session)
{
    CDServerImp* imp = Find(session);
    return imp != nullptr && imp->Request66();
}

bool CDServer::Request32(uint32_t session, uint32_t type, const std::vector<std::string>& deviceIds)
{
    CDServerImp* imp = Find(session);
    return imp != nullptr && imp->Request32(type, deviceIds);
}

bool CDServer::Request109(uint32_t session, const std::vector<uint32_t>& values)
{
    CDServerImp* imp = Find(session);
    return imp != nullptr && imp->Request109(values);
}

bool CDServer::Request87(uint32_t session, const std::vector<std::string>& deviceIds)
{
    CDServerImp* imp = Find(session);
    return imp != nullptr && imp->Request87(deviceIds);
}

bool CDServer::Request99(uint32_t session)
{
    CDServerImp* imp = Find(session);
    return imp != nullptr && imp->Request99();
}

bool CDServer::Request101(uint32_t session)
{
    CDServerImp* imp = Find(session);
    return imp != nullptr && imp->Request101();
}

bool CDServer::Disconnect(uint32_t session)
{
    if (Find(session) == nullptr)
        return false;
    // With the session out of the map no OnClose follows, so a caller that disconnects hears
    // nothing more about it. A second call with the same number gives false.
    DropSession(session);
    return true;
}

uint32_t CDServer::ConnectMediaServerB(const MSRouteRecordSingle& route, IDServerMSConnSink* sink,
                                       uint32_t methodMask)
{
    // The listener pointer is null once the destructor has reset it; this and the calls below then
    // answer 0, false or null.
    return m_pListener ? m_pListener->ConnectMediaServerB(route, sink, methodMask) : 0;
}

uint32_t CDServer::ConnectMediaServerA(const MSRouteRecord& route, IDServerMSConnSink* sink, uint32_t methodMask)
{
    return m_pListener ? m_pListener->ConnectMediaServerA(route, sink, methodMask) : 0;
}

bool CDServer::ReleaseMediaConnection(uint32_t handle)
{
    return m_pListener && m_pListener->ReleaseMediaConnection(handle);
}

bool CDServer::SetMediaConnectionValue(uint32_t handle, uint32_t milliseconds)
{
    return m_pListener && m_pListener->SetMediaConnectionValue(handle, milliseconds);
}

uint16_t CDServer::GetTcpPort()
{
    return m_pListener ? m_pListener->GetTcpPort() : 0;
}

uint16_t CDServer::GetUdpPort()
{
    return m_pListener ? m_pListener->GetUdpPort() : 0;
}

INetAcceptor* CDServer::GetUdpAcceptor()
{
    return m_pListener ? m_pListener->GetUdpAcceptor() : nullptr;
}

INetAcceptor* CDServer::GetTcpAcceptor()
{
    return m_pListener ? m_pListener->GetTcpAcceptor() : nullptr;
}

void CDServer::OnServerConnect(int32_t id, int32_t result)
{
    const uint32_t session = uint32_t(id);
    // An event of a session already dropped stops here. Otherwise a failed one is dropped first,
    // so inside OnConnect its number is already unknown to the facade.
    if (Find(session) == nullptr)
        return;
    if (result != 0)
        DropSession(session);
    if (m_pSink != nullptr)
        m_pSink->OnConnect(session, result);
}

void CDServer::OnServerClose(int32_t id, int32_t reason)
{
    const uint32_t session = uint32_t(id);
    if (Find(session) == nullptr)
        return;
    DropSession(session);
    if (m_pSink != nullptr)
        m_pSink->OnClose(session, reason);
}

void CDServer::OnServerLoginInfo(int32_t id, int32_t code, const DServerLoginInfo* record)
{
    const uint32_t session = uint32_t(id);
    if (Find(session) == nullptr)
        return;
    // The record lies inside the session, which may be freed once dropped, so the sink is given a
    // copy owned by the facade. The next log-in record of any session overwrites that copy.
    if (record != nullptr)
        m_loginCopy = *record;
    if (code != 0)
        DropSession(session);
    if (m_pSink != nullptr)
        m_pSink->OnLogin(session, code, record != nullptr ? &m_loginCopy : nullptr);
}

void CDServer::OnServerVerify(int32_t id, uint32_t value, uint32_t kind, const char* text)
{
    const uint32_t session = uint32_t(id);
    if (Find(session) == nullptr || m_pSink == nullptr)
        return;
    // The session stays in the map, since the sink is expected to answer with ConfirmLogin,
    // possibly from inside this call.
    m_pSink->OnVerify(session, value, uint16_t(kind), text != nullptr ? std::string(text) : std::string());
}

}  // namespace ServerConn
