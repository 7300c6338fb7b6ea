/*
 * Runs a session whose connections come from the directory server's listener. A constructor asks
 * for one or two routes, OnMSConnection receives each answer, and TakeConnections installs the
 * command connection and an optional spare. With two routes the answers wait in m_direct and
 * m_relay until Decide picks one, and m_currentHandle stays 0 until then. The first camera can
 * take its media over the command connection or the spare; other cameras race through the current
 * CNCSink, which answers in OnMediaRaceResult. Connections waiting for a use have m_connectSink as
 * their sink, so their close reaches OnHeldConnectionClosed.
 */
#include "MediaServerFromDServerImp.h"

#include "IDServer.h"
#include "IMSMedia.h"
#include "IServerConnectSink.h"
#include "MSRequestHeader.h"
#include "MSSimpleRequests.h"
#include "ServerConnExceptions.h"
#include "platform/time/clock.h"

#include <algorithm>

using ServerConn::serverconn_exception;

// Held connections (a spare, a route's result before the decision) only report their close.
class CMediaServerFromDServerImp::CConnectSink final : public INetConnectionSink {
public:
    explicit CConnectSink(CMediaServerFromDServerImp* owner) : m_owner(owner) {}
    int OnConnect(int, INetConnection*) override { return 0; }
    int OnClose(int reason, INetConnection* connection) override
    {
        m_owner->OnHeldConnectionClosed(connection, reason);
        return 0;
    }
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t*, int, INetConnection*) override { return 0; }

private:
    CMediaServerFromDServerImp* m_owner;
};

int CMediaServerFromDServerImp::CTimerHook::OnTimer(uintptr_t, INetTimer*)
{
    // The action can reach the caller's sinks, which may remove this session, so the scope has to
    // cover the whole call.
    CallbackScope scope(m_owner);
    (m_owner->*m_action)();
    return 0;
}

void CMediaServerFromDServerImp::FindListener(ServerConn::IDServer* server)
{
    m_pmsconn = server;
    if (m_pmsconn == nullptr)
        throw serverconn_exception("m_pmsconn==0");
}

// Comes after the constructors' own throws: a constructor that throws never reaches the
// destructor, which is where the raw timer is destroyed.
void CMediaServerFromDServerImp::Finish(const ServerConn::MSAddressRecord&, const ServerConn::ClientNetRecord&)
{
    m_request37Timer = CreateNetTimer(&m_request37Hook);
    if (m_request37Timer != nullptr)
        m_request37Timer->Stop();
    m_connectSink = std::make_unique<CConnectSink>(this);
}

CMediaServerFromDServerImp::CMediaServerFromDServerImp(const MSConnectionContext& context,
                                                       const ServerConn::MSRouteRecord& route,
                                                       ServerConn::IDServer* server, uint32_t mask)
    : CMediaServerImp(context), m_user(route.address.user), m_password(route.address.password),
      m_mediaServerId(route.mediaServerId), m_sessionValue(route.mediaServerId)
{
    // Zero numbers are skipped and the set sorts the rest: {7, 0, 3} becomes {3, 7}, and
    // m_firstCamera is 3, the lowest number and not the first listed.
    for (const ServerConn::DServerCameraRecord& camera : route.cameras) {
        if (camera.cameraNumber != 0)
            m_cameras.insert(camera.cameraNumber);
    }
    if (m_cameras.empty())
        throw ServerConn::camnull_exception();
    m_firstCamera = *m_cameras.begin();
    FindListener(server);
    m_handleAuto = m_pmsconn->ConnectMediaServerA(route, this, mask);
    if (m_handleAuto == 0)
        throw serverconn_exception("m_ulMSConnHandleAuto==0");
    m_autoSink = std::make_shared<CNCSink>(this, route.address, route.client, mask);
    m_currentSink = m_autoSink.get();
    m_currentHandle = m_handleAuto;
    Finish(route.address, route.client);
}

// Leaves m_cameras empty and m_firstCamera at 0, so OpenMediaConnection checks no camera list and
// takes every camera to a media race, not to the command connection or the spare.
CMediaServerFromDServerImp::CMediaServerFromDServerImp(const MSConnectionContext& context,
                                                       const ServerConn::MSRouteRecordSingle& route,
                                                       ServerConn::IDServer* server, uint32_t mask)
    : CMediaServerImp(context), m_user(route.address.user), m_password(route.address.password),
      m_mediaServerId(route.mediaServerId), m_sessionValue(route.camera)
{
    if (route.camera == 0)
        throw ServerConn::camnull_exception();
    FindListener(server);
    m_handleAuto = m_pmsconn->ConnectMediaServerB(route, this, mask);
    if (m_handleAuto == 0)
        throw serverconn_exception("m_ulMSConnHandleAuto==0");
    m_autoSink = std::make_shared<CNCSink>(this, route.address, route.client, mask);
    m_currentSink = m_autoSink.get();
    m_currentHandle = m_handleAuto;
    Finish(route.address, route.client);
}

// Asks for both routes at once and tolerates one refusal. m_routeKind starts at 0 and becomes 2
// for direct or 3 for relay once a route is settled.
CMediaServerFromDServerImp::CMediaServerFromDServerImp(const MSConnectionContext& context,
                                                       const ServerConn::MSRouteRecordDirectRelay& route,
                                                       ServerConn::IDServer* server, uint32_t mask)
    : CMediaServerImp(context), m_routeKind(0), m_mediaServerId(route.mediaServerId),
      m_sessionValue(route.mediaServerId)
{
    if (route.camera.cameraNumber == 0)
        throw ServerConn::camnull_exception();
    m_cameras.insert(route.camera.cameraNumber);
    m_firstCamera = route.camera.cameraNumber;
    FindListener(server);
    ServerConn::MSRouteRecord asked;
    asked.mediaServerId = route.mediaServerId;
    asked.address = route.direct;
    asked.client = route.client;
    asked.cameras = {route.camera};
    m_handleDirect = m_pmsconn->ConnectMediaServerA(asked, this, mask);
    asked.address = route.relay;
    // The relay takes no incoming connections while the direct route runs.
    const uint32_t relayMask = m_handleDirect == 0 ? mask : ((mask == 0 ? 0xFFFFFFFFu : mask) & ~0x1000u) | 0x80000000u;
    // A mask of 0 is read as all bits here, so the relay then gets 0xFFFFEFFF. Bit 31 also keeps
    // the result from becoming 0: a mask of just 0x1000 turns into 0x80000000.
    m_handleRelay = m_pmsconn->ConnectMediaServerA(asked, this, relayMask);
    if (m_handleDirect == 0 && m_handleRelay == 0)
        throw serverconn_exception("m_ulMSConnHandleDirect==0 && m_ulMSConnHandleRelay==0");
    // With one route left there is nothing to decide, so its handle becomes the automatic one and
    // OnMSConnection takes the answer directly. The other two handles are zeroed so that the
    // destructor releases this handle once.
    if (m_handleRelay == 0 || m_handleDirect == 0) {
        const bool direct = m_handleDirect != 0;
        m_handleAuto = direct ? m_handleDirect : m_handleRelay;
        m_handleDirect = 0;
        m_handleRelay = 0;
        m_currentHandle = m_handleAuto;
        const ServerConn::MSAddressRecord& address = direct ? route.direct : route.relay;
        m_autoSink = std::make_shared<CNCSink>(this, address, route.client, mask);
        m_currentSink = m_autoSink.get();
        m_routeKind = direct ? 2 : 3;
        m_user = address.user;
        m_password = address.password;
    } else {
        // m_currentHandle and m_currentSink stay empty here; Take fills them, along with the
        // account of the chosen route, which is why each block carries its own user and password.
        m_directSink = std::make_shared<CNCSink>(this, route.direct, route.client, mask);
        m_relaySink = std::make_shared<CNCSink>(this, route.relay, route.client, mask);
        const uint32_t now = GetTickCount();
        m_direct.active = true;
        m_direct.startTick = now;
        m_direct.routeKind = 2;
        m_direct.user = route.direct.user;
        m_direct.password = route.direct.password;
        m_relay.active = true;
        m_relay.startTick = now;
        m_relay.routeKind = 3;
        m_relay.user = route.relay.user;
        m_relay.password = route.relay.password;
    }
    Finish(route.direct, route.client);
}

// The timers go first because their hooks are members of this object. Held connections are closed
// in the body, while m_connectSink, which they point to, still exists.
CMediaServerFromDServerImp::~CMediaServerFromDServerImp()
{
    for (INetTimer** timer : {&m_request37Timer, &m_decisionTimer}) {
        if (*timer != nullptr) {
            (*timer)->Stop();
            NetworkDestroyTimer(*timer);
            *timer = nullptr;
        }
    }
    for (uint32_t handle : {m_handleAuto, m_handleDirect, m_handleRelay}) {
        if (handle != 0 && m_pmsconn != nullptr)
            m_pmsconn->ReleaseMediaConnection(handle);
    }
    m_currentHandle = 0;
    CloseRouteConnections();
    OnCloseAll();
    // Shutdown comes before the cancel, so ending the races reports nothing to a session that is
    // being destroyed.
    for (std::shared_ptr<CNCSink>* sink : {&m_autoSink, &m_directSink, &m_relaySink}) {
        if (*sink != nullptr) {
            (*sink)->Shutdown();
            (*sink)->CancelAllMediaRaces();
            sink->reset();
        }
    }
    m_currentSink = nullptr;
    CloseAll();
}

void CMediaServerFromDServerImp::CloseRouteConnections()
{
    for (RouteBlock* block : {&m_direct, &m_relay}) {
        for (INetConnection** c : {&block->first, &block->second}) {
            if (*c != nullptr) {
                (*c)->Close(0);
                NetworkDestroyConnection(*c);
                *c = nullptr;
            }
        }
        block->ok = false;
    }
}

void CMediaServerFromDServerImp::OnMSConnection(uint32_t handle, INetConnection* first, INetConnection* second,
                                                uint32_t, uint32_t lanByte, uint32_t reportByte, uint32_t version,
                                                uint32_t serverKind, uint32_t confirmTick)
{
    CallbackScope scope(this);
    // A single-route session has no choice to make and uses the answer at once. The zero test
    // matters because m_handleAuto is 0 while two routes are running.
    if (handle == m_handleAuto && handle != 0) {
        TakeConnections(first, second, uint8_t(lanByte), uint8_t(reportByte), uint16_t(version), serverKind);
        return;
    }
    if (handle == 0 || (handle != m_handleDirect && handle != m_handleRelay))
        return;
    RouteBlock& block = handle == m_handleDirect ? m_direct : m_relay;
    block.answered = true;
    // A route that brings only a second connection counts as failed, since commands need the
    // first.
    block.ok = first != nullptr;
    block.confirmTick = confirmTick;
    block.answerTick = GetTickCount();
    block.first = first;
    block.second = second;
    block.lanByte = uint8_t(lanByte);
    block.reportByte = uint8_t(reportByte);
    block.version = uint16_t(version);
    block.serverKind = serverKind;
    // Until the decision, a close must reach OnHeldConnectionClosed, which clears the pointer and
    // marks the route as failed.
    for (INetConnection* c : {first, second}) {
        if (c != nullptr)
            c->SetSink(m_connectSink.get());
    }
    Decide();
}

// Setting m_currentHandle is what ends the contest: later Decide calls see it and change nothing.
// The other route's block is left alone, and CloseRouteConnections frees what it still holds.
void CMediaServerFromDServerImp::Take(RouteBlock& block, uint32_t handle, CNCSink* sink)
{
    m_currentHandle = handle;
    m_currentSink = sink;
    m_routeKind = block.routeKind;
    m_user = block.user;
    m_password = block.password;
    if (m_decisionTimer != nullptr) {
        m_decisionTimer->Stop();
        NetworkDestroyTimer(m_decisionTimer);
        m_decisionTimer = nullptr;
    }
    INetConnection* first = nullptr;
    INetConnection* second = nullptr;
    // Ownership moves out of the block, so CloseRouteConnections cannot close these again. A
    // failed route passes two nulls, which TakeConnections reports as a failed connect.
    if (block.ok) {
        first = block.first;
        second = block.second;
        block.first = nullptr;
        block.second = nullptr;
    }
    TakeConnections(first, second, block.lanByte, block.reportByte, block.version, block.serverKind);
}

// The relay's login time, held between 3000 and 15000 ms, is the allowance, and the time since the
// relay became ready is taken off it. With took 2000 and elapsed 2500, 500 has passed of 3000, so
// 2500 remains. The result is at least 1000.
uint32_t CMediaServerFromDServerImp::DirectRouteGrace(uint32_t took, uint32_t elapsed)
{
    const uint32_t sinceReady = elapsed > took ? elapsed - took : 0;
    const uint32_t g = std::clamp<uint32_t>(took, 3000, 15000);
    const uint32_t grace = sinceReady < g && g - sinceReady >= 1000 ? g - sinceReady : 1000;
    // A grace that would end at 16000 ms or later falls to 1000 and is not trimmed to fit: took
    // 9000 and elapsed 9000 give 9000, the sum is 18000, and the result is 1000.
    return elapsed + grace >= 16000 ? 1000 : grace;
}

// Called on each route answer, by the decision timer and after a held route connection closes, so
// every pass works from the blocks' current state.
void CMediaServerFromDServerImp::Decide()
{
    if (m_currentHandle != 0) {
        if (m_decisionTimer != nullptr) {
            m_decisionTimer->Stop();
            NetworkDestroyTimer(m_decisionTimer);
            m_decisionTimer = nullptr;
        }
        return;
    }
    RouteBlock& d = m_direct;
    RouteBlock& r = m_relay;
    if (d.answered && r.answered) {
        // The direct route wins a tie, and it is also taken when both failed, so that the failure
        // is reported once through TakeConnections.
        if (d.ok || !r.ok)
            Take(d, m_handleDirect, m_directSink.get());
        else
            Take(r, m_handleRelay, m_relaySink.get());
        return;
    }
    // A ready direct route does not wait for the relay; a ready relay does wait for the direct
    // route's answer.
    if (d.answered && d.ok) {
        Take(d, m_handleDirect, m_directSink.get());
        return;
    }
    // The tick differences are unsigned, so they stay right when the tick counter wraps.
    if (!d.answered && r.answered && r.ok) {
        // The relay is ready: the direct route gets a grace of about the relay's own time.
        m_pmsconn->SetMediaConnectionValue(
            m_handleDirect, DirectRouteGrace(r.confirmTick - r.startTick, GetTickCount() - r.startTick));
    }
    if (m_decisionTimer == nullptr) {
        m_decisionTimer = CreateNetTimer(&m_decisionHook);
        if (m_decisionTimer != nullptr)
            m_decisionTimer->Start(kDecideMs, 0);
    }
}

void CMediaServerFromDServerImp::TakeConnections(INetConnection* first, INetConnection* second, uint8_t lanByte,
                                                 uint8_t reportByte, uint16_t version, uint32_t serverKind)
{
    if (first == nullptr && second == nullptr) {
        m_commandFlagA = 0;
        m_spareFlagA = 0;
        if (Context().connectSink != nullptr)
            Context().connectSink->OnServerConnect(Context().id, 1);
        return;
    }
    // The spare is closed here because it has not been stored yet and nothing else would free it.
    if (first == nullptr) {
        // Only a spare: nothing can carry the commands.
        second->Close(0);
        NetworkDestroyConnection(second);
        if (Context().connectSink != nullptr)
            Context().connectSink->OnServerConnect(Context().id, 1);
        return;
    }
    m_commandFlagA = lanByte;
    m_spareFlagA = second != nullptr ? reportByte : 0;
    SetCommandConnection(first);
    if (second != nullptr) {
        // m_spare is set only while the spare is unused, whereas m_spareIdentity keeps pointing to
        // it during media use, so KeepMediaConnection can recognize it when it comes back.
        m_spare = second;
        m_spareIdentity = second;
        m_spareLoggedIn = false;
        m_spareLoginValue = 0;
        second->SetSink(m_connectSink.get());
    }
    StartLogin(first, true, version, serverKind);
}

// True means that an attempt has started; the outcome comes later through the media sink. An empty
// camera list, marked by m_firstCamera being 0, skips the membership test.
bool CMediaServerFromDServerImp::OpenMediaConnection(uint32_t camera, uint8_t transport, uint8_t flag)
{
    if (camera == 0 || !HasCommandConnection() || (m_firstCamera != 0 && m_cameras.count(camera) == 0))
        return false;
    // Ends an earlier race, request or connection of this camera, so a repeated open starts
    // afresh.
    CloseMediaConnection(camera);
    const uint8_t t = transport == 1 ? 1 : 2;
    if (camera != m_firstCamera || m_firstCamera == 0)
        return m_currentSink != nullptr && m_currentSink->StartMediaRace(camera, t, flag);
    INetConnection* command = CommandConnection();
    const int type = command->GetType();
    // The media shares the command connection here, so no new connection is made. The wait ends in
    // OnReply38 or, after 60 seconds, in OnRequest37Timeout.
    if (t == 2 && (type == 2 || type == 3)) {
        AddMediaConnection(camera, 2, command, 0, m_commandFlagA, flag);
        m_waiting38 = true;
        if (m_request37Timer != nullptr)
            m_request37Timer->Start(kRequest37Ms, 0);
        ServerConn::MSValueRequest request;
        ServerConn::InitMSRequest37(request, camera);
        ServerConn::EncodeMSRequest37(command, ServerConn::MSRequestHeader(37), request);
        return true;
    }
    // The spare is used whichever transport was asked for, and UseSpare registers it as transport
    // 1.
    if (m_spare != nullptr) {
        UseSpare();
        return true;
    }
    return m_currentSink != nullptr && m_currentSink->StartMediaRace(camera, t, flag);
}

void CMediaServerFromDServerImp::UseSpare()
{
    INetConnection* spare = m_spare;
    // Cleared first because the connection now belongs to the media connections; left set,
    // OnCloseAll would close it as well.
    m_spare = nullptr;
    AddMediaConnection(m_firstCamera, 1, spare, m_spareLoginValue, m_spareFlagA, 0);
    StartLogin(spare, m_spareLoggedIn, 0xFFFF, 0);
}

// The result tells whether a media connection existed; a race that was merely cancelled gives
// false.
bool CMediaServerFromDServerImp::CloseMediaConnection(uint32_t camera)
{
    if (camera == 0)
        return false;
    if (m_currentSink != nullptr)
        m_currentSink->FinishMediaRace(camera);
    const bool had = HasMediaConnection(camera);
    if (had) {
        RequestMediaClose(camera);
        CloseMedia(camera);
    }
    // Clearing the flag makes OnReply38 ignore a reply that is still on its way.
    if (camera == m_firstCamera) {
        m_waiting38 = false;
        if (m_request37Timer != nullptr)
            m_request37Timer->Stop();
    }
    return had;
}

// Takes back only the session's own spare, so that a later open of the first camera can use it
// again; for other connections it returns false and changes nothing.
bool CMediaServerFromDServerImp::KeepMediaConnection(uint32_t, INetConnection* connection, bool loggedIn,
                                                     uint32_t value)
{
    if (connection == nullptr || connection != m_spareIdentity)
        return false;
    m_spare = connection;
    // Once a login is recorded, its value is kept, and later calls do not overwrite it.
    if (!m_spareLoggedIn) {
        m_spareLoggedIn = loggedIn;
        m_spareLoginValue = value;
    }
    connection->SetSink(m_connectSink.get());
    return true;
}

bool CMediaServerFromDServerImp::IsSessionConnection(INetConnection* connection)
{
    return connection != nullptr && connection == m_spareIdentity;
}

// A spare in media use has m_spare null, so only its identity is forgotten here and the connection
// is left to the media side.
void CMediaServerFromDServerImp::OnCloseAll()
{
    if (m_spare != nullptr) {
        m_spare->Close(0);
        NetworkDestroyConnection(m_spare);
    }
    m_spare = nullptr;
    m_spareIdentity = nullptr;
}

void CMediaServerFromDServerImp::OnHeldConnectionClosed(INetConnection* connection, int reason)
{
    CallbackScope scope(this);
    // Losing the unused spare is handled as a close of the command connection. OnCloseAll has
    // destroyed the connection by then, so it must not be touched afterwards.
    if (connection == m_spare) {
        OnCloseAll();
        if (INetConnection* command = CommandConnection())
            CMediaServerImp::OnClose(reason, command);
        return;
    }
    // Losing either connection of an undecided route marks that route as failed, even if the other
    // is still open.
    bool routes = false;
    for (RouteBlock* block : {&m_direct, &m_relay}) {
        for (INetConnection** c : {&block->first, &block->second}) {
            if (*c == connection) {
                *c = nullptr;
                block->ok = false;
                routes = true;
            }
        }
    }
    connection->Close(0);
    NetworkDestroyConnection(connection);
    // Decides again only after the pointer is cleared and the connection destroyed, so Take cannot
    // pick it up.
    if (routes)
        Decide();
}

void CMediaServerFromDServerImp::OnReply38(uint32_t value, int32_t result)
{
    // Accepts a reply only while the first camera still waits and its media still runs over the
    // command connection; late or repeated replies are dropped.
    if (value != m_firstCamera || !m_waiting38 || !HasMediaConnection(m_firstCamera) ||
        MediaConnection(m_firstCamera) != CommandConnection())
        return;
    if (m_request37Timer != nullptr)
        m_request37Timer->Stop();
    m_waiting38 = false;
    if (result == 0)
        SetMediaLoggedIn(m_firstCamera);
    if (Context().mediaSink != nullptr)
        Context().mediaSink->OnMediaConnect(Context().id, m_firstCamera, result == 0 ? 0 : 1);
}

void CMediaServerFromDServerImp::OnRequest37Timeout()
{
    if (m_request37Timer != nullptr)
        m_request37Timer->Stop();
    if (!HasMediaConnection(m_firstCamera) || MediaConnection(m_firstCamera) != CommandConnection())
        return;
    // Cleared before the report, so a reply arriving after the timeout cannot produce a second
    // result.
    m_waiting38 = false;
    if (Context().mediaSink != nullptr)
        Context().mediaSink->OnMediaConnect(Context().id, m_firstCamera, 1);
}

// Ends a race started by OpenMediaConnection. A winner is registered before its login starts; only
// the low byte of flags, the LAN byte, is kept.
void CMediaServerFromDServerImp::OnMediaRaceResult(uint32_t camera, INetConnection* connection, uint8_t transport,
                                                   uint32_t flags, uint8_t flagB, uint32_t loginValue)
{
    CallbackScope scope(this);
    if (connection != nullptr) {
        AddMediaConnection(camera, transport, connection, loginValue, uint8_t(flags & 0xFF), flagB);
        StartLogin(connection, true, 0xFFFF, 0);
        return;
    }
    // The first camera races only when no spare was free at the open, so a spare found here has
    // become free since and is tried before failure is reported.
    if (camera == m_firstCamera && m_firstCamera != 0 && m_spare != nullptr) {
        UseSpare();
        return;
    }
    if (Context().mediaSink != nullptr)
        Context().mediaSink->OnMediaConnect(Context().id, camera, 1);
}
