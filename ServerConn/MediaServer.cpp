/*
 * Ties together the four parts of the media-server interface and the table of connections they
 * share. MakeContext gives a connection its id and the sinks it reports to; connect, login and
 * close events come back to this class, which updates the table and then informs the command sink.
 * Connections in the table are released through RemoveConnection. Destruction from outside goes
 * through DestroyMediaServer, which silences the object first and deletes it later.
 */
#include "MediaServer.h"

#include "MSCommand.h"
#include "MSIntraCmd.h"
#include "MSMedia.h"
#include "MSOnlineCmd.h"
#include "MediaServerImp.h"
#include "NetworkStartup.h"
#include "platform/net/Network.h"

CMediaServer::CMediaServer(IMSCommandSink* command, IMSMediaSink* media, IMSOnlineCmdSink* online,
                           IMSIntraCmdSink* intra)
{
    ServerConn::NetworkAddRef();
    m_pCommand = std::make_unique<CMSCommand>(this, command);
    m_pMedia = std::make_unique<CMSMedia>(this, media);
    m_pOnlineCmd = std::make_unique<CMSOnlineCmd>(this, online);
    m_pIntraCmd = std::make_unique<CMSIntraCmd>(this, intra);
}

CMediaServer::~CMediaServer()
{
    // The parts go before the connections, so an event raised while a connection is being removed
    // finds m_pCommand null and is not passed on. The network reference is given back last.
    m_pCommand.reset();
    m_pMedia.reset();
    m_pOnlineCmd.reset();
    m_pIntraCmd.reset();
    while (!m_connections.empty())
        RemoveConnection(m_connections.begin()->first);
    ServerConn::NetworkRelease();
}

// Drops connections and sinks but keeps the four parts alive, because one of their methods may
// still be running further up the stack.
void CMediaServer::Retire()
{
    // RemoveConnection erases the entry, which would invalidate a held iterator, so begin() is
    // fetched anew on each pass.
    while (!m_connections.empty())
        RemoveConnection(m_connections.begin()->first);
    m_pCommand->ForgetSink();
    m_pMedia->ForgetSink();
    m_pOnlineCmd->ForgetSink();
    m_pIntraCmd->ForgetSink();
}

IMSCommand* CMediaServer::GetCommand()
{
    return m_pCommand.get();
}

const IMSCommand* CMediaServer::GetCommand() const
{
    return m_pCommand.get();
}

IMSMedia* CMediaServer::GetMedia()
{
    return m_pMedia.get();
}

const IMSMedia* CMediaServer::GetMedia() const
{
    return m_pMedia.get();
}

IMSOnlineCmd* CMediaServer::GetOnlineCmd()
{
    return m_pOnlineCmd.get();
}

const IMSOnlineCmd* CMediaServer::GetOnlineCmd() const
{
    return m_pOnlineCmd.get();
}

IMSIntraCmd* CMediaServer::GetIntraCmd()
{
    return m_pIntraCmd.get();
}

const IMSIntraCmd* CMediaServer::GetIntraCmd() const
{
    return m_pIntraCmd.get();
}

CMediaServerImp* CMediaServer::FindConnection(int32_t id) const
{
    const auto it = m_connections.find(id);
    return it == m_connections.end() ? nullptr : it->second;
}

// The table takes over the connection, which RemoveConnection may delete. The id should be free,
// as an entry already there is replaced without being released.
void CMediaServer::AddConnection(int32_t id, CMediaServerImp* connection)
{
    m_connections[id] = connection;
}

void CMediaServer::RemoveConnection(int32_t id)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    CMediaServerImp* connection = it->second;
    // Erased before the release, so a nested call for the same id finds nothing and cannot delete
    // the connection twice. The delete happens here only if ReleaseInCallback returns false.
    m_connections.erase(it);
    if (!connection->ReleaseInCallback())
        delete connection;
}

MSConnectionContext CMediaServer::MakeContext(int32_t id)
{
    MSConnectionContext context;
    context.id = id;
    context.server = this;
    context.connectSink = this;
    // Command and media events go straight to the caller's sinks, whereas the camera and intra
    // sinks are this object's own parts.
    context.commandSink = m_pCommand ? m_pCommand->GetSink() : nullptr;
    context.mediaSink = m_pMedia ? m_pMedia->GetSink() : nullptr;
    context.cameraSink = m_pOnlineCmd.get();
    context.intraSink = m_pIntraCmd.get();
    return context;
}

void CMediaServer::OnServerClose(int32_t id, int32_t reason)
{
    // The connection leaves the table before the sink hears of it, so a lookup of this id from
    // OnClose returns null.
    RemoveConnection(id);
    if (m_pCommand && m_pCommand->GetSink() != nullptr)
        m_pCommand->GetSink()->OnClose(id, reason);
}

void CMediaServer::OnServerConnect(int32_t id, int32_t result)
{
    // Zero means success and keeps the connection; the sink is told the result either way.
    if (result != 0)
        RemoveConnection(id);
    if (m_pCommand && m_pCommand->GetSink() != nullptr)
        m_pCommand->GetSink()->OnConnect(id, result);
}

void CMediaServer::OnServerLogin(int32_t id, int32_t result)
{
    if (result != 0)
        RemoveConnection(id);
    if (m_pCommand && m_pCommand->GetSink() != nullptr)
        m_pCommand->GetSink()->OnLogin(id, result);
}

IMediaServer* CreateMediaServer(IMSCommandSink* command, IMSMediaSink* media, IMSOnlineCmdSink* online,
                                IMSIntraCmdSink* intra)
{
    return new CMediaServer(command, media, online, intra);
}

bool DestroyMediaServer(IMediaServer* server)
{
    // A null pointer or another implementation of IMediaServer gives null here, and the call
    // returns false without touching anything.
    auto* facade = dynamic_cast<CMediaServer*>(server);
    if (facade == nullptr)
        return false;
    // Called from one of the facade's own events, its code is still on the stack: it falls
    // silent now and is freed once the network callback that runs it has returned.
    facade->Retire();
    NetworkRunAfterCallbacks([facade] { delete facade; });
    return true;
}
