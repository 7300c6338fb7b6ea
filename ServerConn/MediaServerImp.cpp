/*
 * Runs the client side of a media server session: one command connection and one media connection
 * per camera, each logged in by challenge and digest. Packets enter at OnReceive, are reassembled
 * per connection and return through OnComposedMessage to the handler for their command code; media
 * data takes its own path through OnReceiveMedia to the media sink. A connection must be
 * registered before StartLogin, and m_media and m_connections have to stay in step. Sink calls may
 * release the object or close a camera, so event methods hold a CallbackScope and state is looked
 * up again after such calls.
 */
#include "MediaServerImp.h"

#include "ConnectionEndpoint.h"
#include "IMSIntraCmd.h"
#include "IMSOnlineCmd.h"
#include "IServerConnectSink.h"
#include "MediaFrameInfo.h"
#include "MSLoginMessages.h"
#include "MSMediaPackets.h"
#include "MSMediaRequests.h"
#include "MSRequestHeader.h"
#include "MSSimpleRequests.h"
#include "TextFunctions.h"
#include "platform/time/clock.h"

using namespace ServerConn;

namespace {

constexpr uint8_t kMediaAck = 65;
// Interval between checks of running log-ins, so a timeout can be noticed up to about a second
// late.
constexpr uint32_t kLoginCheckMs = 1000;

}  // namespace

// Counts nested events. Declared first in an event method, it is destroyed last, after the
// method's final use of the object.
CMediaServerImp::CallbackScope::CallbackScope(CMediaServerImp* owner) : m_pOwner(owner)
{
    ++m_pOwner->m_callbackDepth;
}

// Only the outermost scope cleans up: it frees the buried objects and then deletes an owner
// released in the meantime. Nothing may touch the owner after that.
CMediaServerImp::CallbackScope::~CallbackScope()
{
    if (--m_pOwner->m_callbackDepth != 0)
        return;
    m_pOwner->m_buried.clear();
    if (m_pOwner->m_bReleased)
        delete m_pOwner;
}

CMediaServerImp::CMediaServerImp(const MSConnectionContext& context) : m_context(context)
{
    FillHandlers();
    m_compose.SetSink(this);
}

// CloseAll still uses the login timer, so the timer is destroyed after it.
CMediaServerImp::~CMediaServerImp()
{
    CloseAll();
    if (m_pLoginTimer != nullptr)
        NetworkDestroyTimer(m_pLoginTimer);
}

// Maps command codes to handlers; a code without an entry is dropped in OnComposedMessage. The
// codes in the loop share one handler, which can tell them apart by the header it receives.
void CMediaServerImp::FillHandlers()
{
    m_handlers = {
        {2, &CMediaServerImp::OnChallenge},
        {4, &CMediaServerImp::OnLoginResult},
        {113, &CMediaServerImp::OnServerOption},
        {17, &CMediaServerImp::OnCameraList},
        {123, &CMediaServerImp::OnDeviceInfo},
        {124, &CMediaServerImp::OnDeviceAlarm},
        {25, &CMediaServerImp::OnQuality},
        {129, &CMediaServerImp::OnRedebugInfo},
        {101, &CMediaServerImp::OnRecordQuality},
        {19, &CMediaServerImp::OnRecTime},
        {34, &CMediaServerImp::OnRecDate},
        {21, &CMediaServerImp::OnRecHour},
        {23, &CMediaServerImp::OnRecMinu},
        {35, &CMediaServerImp::OnNotice35},
        {179, &CMediaServerImp::OnLogAlarm},
        {38, &CMediaServerImp::OnRelayCheck},
        {32, &CMediaServerImp::OnCameraCommandReply},
        {121, &CMediaServerImp::OnIntraCommandReply},
        {42, &CMediaServerImp::OnPresetSchedule},
        {103, &CMediaServerImp::OnReply103},
        {44, &CMediaServerImp::OnReply44},
        {45, &CMediaServerImp::OnLogItems},
        {105, &CMediaServerImp::OnExInfo},
        {107, &CMediaServerImp::OnReply107},
        {40, &CMediaServerImp::OnUpdateImage},
        {118, &CMediaServerImp::OnAnalyzeResult},
        {49, &CMediaServerImp::OnResetBuffer},
    };
    for (uint8_t code : {51, 97, 99, 53, 55, 57, 67, 59, 111, 61, 63, 109, 64})
        m_handlers[code] = &CMediaServerImp::OnMediaReply;
}

// Asked by CloseMedia before it closes a connection. True leaves the connection open and
// undestroyed, so whoever answers true has to look after it.
bool CMediaServerImp::KeepMediaConnection(uint32_t, INetConnection*, bool, uint32_t)
{
    return false;
}

// True makes OnClose treat the loss of this connection like that of the command connection, ending
// the whole session.
bool CMediaServerImp::IsSessionConnection(INetConnection*)
{
    return false;
}

// Returns false outside a callback, where nothing has been done and the object can be deleted
// directly. Inside one it closes everything, resets the context except for its id, and leaves the
// deletion to the outermost CallbackScope.
bool CMediaServerImp::ReleaseInCallback()
{
    if (m_callbackDepth == 0)
        return false;
    CloseAll();
    m_context = MSConnectionContext{m_context.id};
    m_bReleased = true;
    return true;
}

// Keeps an object alive until the outermost callback ends, for cases where its own code may still
// be on the stack. The shared_ptr<void> lets objects of different types share one list.
void CMediaServerImp::Bury(std::shared_ptr<void> object)
{
    if (m_callbackDepth == 0)
        return;  // the last owner frees it now
    m_buried.push_back(std::move(object));
}

INetConnection* CMediaServerImp::MediaConnection(uint32_t camera) const
{
    const auto it = m_media.find(camera);
    return it == m_media.end() ? nullptr : it->second->connection;
}

void CMediaServerImp::SetMediaLoggedIn(uint32_t camera)
{
    if (MediaConnRecord* record = FindMedia(camera))
        record->loggedIn = 1;
}

// The connection must not be null. From here on CloseAll closes and destroys it.
void CMediaServerImp::SetCommandConnection(INetConnection* connection)
{
    m_pCommand = connection;
    connection->SetSink(this);
}

// Registers the connection in both directions, camera to record and connection to camera, with a
// reassembler of its own. The log-in value is kept for StartLogin, which sends it with the media
// log-in request.
void CMediaServerImp::AddMediaConnection(uint32_t camera, uint8_t transport, INetConnection* connection,
                                         uint32_t loginValue, uint8_t flagA, uint8_t flagB)
{
    auto record = std::make_unique<MediaConnRecord>();
    record->transport = transport;
    record->connection = connection;
    record->flagA = flagA;
    record->flagB = flagB;
    record->loginValue = loginValue;
    record->compose = std::make_unique<CMediaServerCompose>();
    record->compose->SetSink(this);
    connection->SetSink(this);
    m_connections[connection] = camera;
    m_media[camera] = std::move(record);
}

CMediaServerImp::MediaConnRecord* CMediaServerImp::FindMedia(uint32_t camera)
{
    const auto it = m_media.find(camera);
    return it == m_media.end() ? nullptr : it->second.get();
}

// Leaves camera unchanged when the connection is not a media connection.
bool CMediaServerImp::CameraOf(INetConnection* connection, uint32_t& camera) const
{
    const auto it = m_connections.find(connection);
    if (it == m_connections.end())
        return false;
    camera = it->second;
    return true;
}

void CMediaServerImp::CloseMedia(uint32_t camera)
{
    const auto it = m_media.find(camera);
    if (it == m_media.end())
        return;
    // The record is taken out of the map before anything is closed, so calls made during the
    // closing no longer find the camera. The shared_ptr is what Bury needs.
    std::shared_ptr<MediaConnRecord> record(std::move(it->second));
    m_media.erase(it);
    record->segments.Clear();
    INetConnection* connection = record->connection;
    StopLoginTimer(connection);
    m_connections.erase(connection);
    // A camera may run over the command connection, which must survive the camera; CloseAll closes
    // that one. Otherwise KeepMediaConnection has the last word.
    if (connection != m_pCommand && !KeepMediaConnection(camera, connection, record->loggedIn != 0, record->loginValue)) {
        connection->Close(0);
        NetworkDestroyConnection(connection);
    }
    record->compose->SetSink(nullptr);
    // Its reassembler may be the caller of the event that closes it.
    Bury(std::move(record));
}

// Cameras go first, while m_pCommand is still set, so that CloseMedia can recognise a shared
// connection. A repeated call finds the maps empty and the pointer null.
void CMediaServerImp::CloseAll()
{
    while (!m_media.empty())
        CloseMedia(m_media.begin()->first);
    OnCloseAll();
    if (m_pCommand != nullptr) {
        StopLoginTimer(m_pCommand);
        m_pCommand->Close(0);
        NetworkDestroyConnection(m_pCommand);
        m_pCommand = nullptr;
    }
    m_compose.Clear();
    m_compose.SetSink(nullptr);
    m_loginStarted.clear();
    m_commandEndpoint.reset();
    m_mediaEndpoint.reset();
}

// Returns a pointer into the cache, not a copy: the next query overwrites it and CloseAll frees
// it. Null means that there is no connection or that the query failed.
const ConnectionEndpoint* CMediaServerImp::FillEndpoint(std::unique_ptr<ConnectionEndpoint>& cache,
                                                        INetConnection* connection, bool ex)
{
    if (connection == nullptr)
        return nullptr;
    if (!cache)
        cache = std::make_unique<ConnectionEndpoint>();
    const bool filled = ex ? GetConnectionEndpointEx(connection, *cache) : GetConnectionEndpoint(connection, *cache);
    return filled ? cache.get() : nullptr;
}

const ConnectionEndpoint* CMediaServerImp::GetCommandEndpoint(bool ex)
{
    return FillEndpoint(m_commandEndpoint, m_pCommand, ex);
}

// The cameras share one cache, so asking for camera 2 overwrites what was returned for camera 1.
const ConnectionEndpoint* CMediaServerImp::GetMediaEndpoint(uint32_t camera, bool ex)
{
    const MediaConnRecord* record = FindMedia(camera);
    return FillEndpoint(m_mediaEndpoint, record != nullptr ? record->connection : nullptr, ex);
}

// Everything is closed before the sink hears of it, so the callback finds no half-open session.
// The caller must not use its connection afterwards.
void CMediaServerImp::FailLogin(int32_t result)
{
    CloseAll();
    if (m_context.connectSink != nullptr)
        m_context.connectSink->OnServerLogin(m_context.id, result);
}

// Ends one camera only; the command connection and the other cameras go on.
void CMediaServerImp::FailMediaConnection(uint32_t camera, int32_t result)
{
    CloseMedia(camera);
    if (m_context.mediaSink != nullptr)
        m_context.mediaSink->OnMediaConnect(m_context.id, camera, result);
}

// ---- log-in ----

void CMediaServerImp::StartLoginTimer(INetConnection* connection)
{
    // Created at the first log-in. If that fails, the log-in goes on without a timeout.
    if (m_pLoginTimer == nullptr) {
        m_pLoginTimer = CreateNetTimer(this);
        if (m_pLoginTimer == nullptr)
            return;
    }
    // Tested before the entry is added, so only the first pending log-in starts the timer. A later
    // one for the same connection just renews its start time.
    if (m_loginStarted.empty())
        m_pLoginTimer->Start(kLoginCheckMs, 0);
    m_loginStarted[connection] = platform::NowMs();
}

// Also called for connections with no log-in pending; erase then does nothing. The timer stops
// with the last entry.
void CMediaServerImp::StopLoginTimer(INetConnection* connection)
{
    m_loginStarted.erase(connection);
    if (m_loginStarted.empty() && m_pLoginTimer != nullptr)
        m_pLoginTimer->Stop();
}

int CMediaServerImp::OnTimer(uintptr_t, INetTimer*)
{
    CallbackScope scope(this);
    const uint64_t now = platform::NowMs();
    // Collected first, because failing a log-in erases entries from m_loginStarted.
    std::vector<INetConnection*> expired;
    for (const auto& [connection, started] : m_loginStarted)
        if (now - started >= kLoginTimeoutMs)
            expired.push_back(connection);
    for (INetConnection* connection : expired) {
        if (m_bReleased)
            break;
        uint32_t camera = 0;
        // FailLogin closes the cameras too, so later pointers in the list match neither test and
        // are skipped. They are only compared here, not dereferenced.
        if (connection == m_pCommand)
            FailLogin(4);
        else if (CameraOf(connection, camera))
            FailMediaConnection(camera, 4);
    }
    return 0;
}

// Begins the log-in on a registered connection; one found in neither role is ignored. With already
// set, the handshake is skipped and success is reported at once.
void CMediaServerImp::StartLogin(INetConnection* connection, bool already, uint16_t version, uint32_t kind)
{
    const std::string user = LowerCaseString(GetUser());
    if (connection == m_pCommand) {
        if (already) {
            if (m_context.connectSink != nullptr)
                m_context.connectSink->OnServerConnect(m_context.id, 0);
            // The sink may have released the object in the call above, and m_pCommand would then
            // be null.
            if (m_bReleased)
                return;
            // 0xFFFF stands for a version not yet known, as 0 does for the server kind below; a
            // value once learned is kept.
            if (m_protocolVersion == 0xFFFF)
                m_protocolVersion = version;
            if (m_serverKind == 0)
                m_serverKind = kind;
            FinishCommandLogin();
            return;
        }
        MSLoginRequestBody body;
        if (!InitMSLoginRequest(body, user, 1, 0, 0, GetClientType(), 0)) {
            FailLogin(2);
            return;
        }
        StartLoginTimer(connection);
        SendMSLoginRequest(connection, MSRequestHeader(1), body);
        // Reports the connection only. The outcome of the log-in follows through OnServerLogin.
        if (m_context.connectSink != nullptr)
            m_context.connectSink->OnServerConnect(m_context.id, 0);
        return;
    }
    uint32_t camera = 0;
    if (!CameraOf(connection, camera))
        return;
    MediaConnRecord* record = FindMedia(camera);
    if (already) {
        record->loggedIn = 1;
        if (m_context.mediaSink != nullptr)
            m_context.mediaSink->OnMediaConnect(m_context.id, camera, 0);
        return;
    }
    MSLoginRequestBody body;
    InitMSLoginRequest(body, user, 2, camera, record->loginValue, GetClientType(), 0);
    StartLoginTimer(connection);
    SendMSLoginRequest(connection, MSRequestHeader(1), body);
}

// Command 112 tells the server the log-in is done; the session is logged in.
void CMediaServerImp::FinishCommandLogin()
{
    MSEmptyRequest done;
    InitMSLoginDone(done);
    // Sent before the sink is told, since the callback may close the session and with it
    // m_pCommand.
    EncodeMSLoginDone(m_pCommand, MSRequestHeader(112), done);
    if (m_context.connectSink != nullptr)
        m_context.connectSink->OnServerLogin(m_context.id, 0);
}

void CMediaServerImp::OnChallenge(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                  INetConnection* connection)
{
    MSChallenge challenge{};
    const bool decoded = header.status == 0 && DecodeMSChallenge(body, length, challenge);
    // Status 1 is reported as 2, other failures as 4. A challenge that decodes but yields no
    // digest also ends as 4.
    const int32_t failure = header.status == 1 ? 2 : 4;
    MSLoginDigest digest{};
    const MSDigest made = decoded ? ComputeMSLoginDigest(digest, GetUser(), GetPassword(), challenge) : MSDigest::NotMade;
    if (connection == m_pCommand) {
        if (!decoded || made == MSDigest::NotMade)
            FailLogin(decoded ? 4 : failure);
        else if (made == MSDigest::TextCut)
            FailLogin(3);
        else
            SendMSLoginAnswer(connection, MSRequestHeader(3), digest);
        return;
    }
    uint32_t camera = 0;
    if (!CameraOf(connection, camera))
        return;
    if (!decoded || made == MSDigest::NotMade)
        FailMediaConnection(camera, decoded ? 4 : failure);
    else
        SendMSLoginAnswer(connection, MSRequestHeader(3), digest);  // the texts are cut to 32 bytes here
}

void CMediaServerImp::OnLoginResult(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                    INetConnection* connection)
{
    MSLoginResult result;
    const bool decoded = header.status == 0 && DecodeMSLoginResult(body, length, result);
    // Status 2 is reported as 3; another bad status or an undecodable body as 4.
    const int32_t failure = header.status == 2 ? 3 : 4;
    if (connection == m_pCommand) {
        // Taken from the header even if the log-in is then refused.
        if (m_protocolVersion == 0xFFFF)
            m_protocolVersion = header.version;
        if (!decoded) {
            FailLogin(failure);
            return;
        }
        // Stopped before success is reported, or the next timer check could still fail a finished
        // log-in.
        StopLoginTimer(connection);
        if (m_serverKind == 0)
            m_serverKind = ServerKindOf(result.value2);
        FinishCommandLogin();
        return;
    }
    uint32_t camera = 0;
    if (!CameraOf(connection, camera))
        return;
    if (!decoded) {
        FailMediaConnection(camera, failure);
        return;
    }
    StopLoginTimer(connection);
    MediaConnRecord* record = FindMedia(camera);
    // Replaces the value given at registration; CloseMedia later passes it to KeepMediaConnection.
    // The record is complete before the sink is called and is not used afterwards, as the callback
    // may close the camera.
    record->loginValue = result.value1;
    record->loggedIn = 1;
    if (m_context.mediaSink != nullptr)
        m_context.mediaSink->OnMediaConnect(m_context.id, camera, 0);
}

// ---- receiving ----

int CMediaServerImp::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    // Keeps the object and closed reassemblers alive until Add has returned, even if a handler
    // releases or closes them.
    CallbackScope scope(this);
    if (m_bReleased)
        return 0;
    CMediaServerCompose* compose = nullptr;
    if (connection == m_pCommand) {
        compose = &m_compose;
    } else {
        uint32_t camera = 0;
        if (!CameraOf(connection, camera))
            return 0;
        // Needs no null test as long as each entry in m_connections has its record in m_media.
        compose = FindMedia(camera)->compose.get();
    }
    // A negative length counts as empty, so the header check sees 0 bytes rather than a huge
    // unsigned number.
    const uint32_t n = length < 0 ? 0u : uint32_t(length);
    PacketHeaderB0 header;
    if (!GetPacketHeaderB0(data, n, header) || header.segmentIndex > header.segmentTotal)
        return 0;
    compose->Add(header, data + PacketHeaderB0::kSize, n - PacketHeaderB0::kSize, connection);
    return 0;
}

void CMediaServerImp::OnComposedMessage(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                        INetConnection* connection)
{
    const auto it = m_handlers.find(header.command);
    if (it != m_handlers.end() && !m_bReleased)
        (this->*(it->second))(header, body, length, connection);
}

int CMediaServerImp::OnClose(int, INetConnection* connection)
{
    CallbackScope scope(this);
    if (m_bReleased)
        return 0;
    // Losing one of these ends the session and is reported once, with no separate call for each
    // camera.
    if (connection == m_pCommand || IsSessionConnection(connection)) {
        CloseAll();
        if (m_context.connectSink != nullptr)
            m_context.connectSink->OnServerClose(m_context.id, 0);
        return 0;
    }
    uint32_t camera = 0;
    if (!CameraOf(connection, camera))
        return 0;
    // Read before CloseMedia, which takes the record away. It decides the report: a close after
    // log-in, or a failed connect with code 7 before it.
    const bool loggedIn = FindMedia(camera)->loggedIn != 0;
    CloseMedia(camera);
    if (m_context.mediaSink == nullptr)
        return 0;
    if (loggedIn)
        m_context.mediaSink->OnMediaClose(m_context.id, camera, 0);
    else
        m_context.mediaSink->OnMediaConnect(m_context.id, camera, 7);
    return 0;
}

int CMediaServerImp::OnReceiveMedia(const uint8_t* data, int length, INetConnection* connection)
{
    CallbackScope scope(this);
    uint32_t camera = 0;
    if (m_bReleased || !CameraOf(connection, camera))
        return 0;
    const uint32_t n = length < 0 ? 0u : uint32_t(length);
    uint8_t kind = 0;
    if (!GetMSMediaPacketKind(data, n, kind))
        return 0;
    const uint32_t state =
        m_context.mediaSink != nullptr ? m_context.mediaSink->GetMediaState(m_context.id, camera) : 0;
    // GetMediaState ran foreign code, which may have released the object or given the camera
    // another connection.
    if (m_bReleased || FindMedia(camera) == nullptr || FindMedia(camera)->connection != connection)
        return 0;
    // In states 4, 5 and 6 only segment packets are accepted, in other states only whole frames. A
    // packet of the wrong sort is dropped: a segment arriving in state 0 goes nowhere.
    const bool segmented = state == 4 || state == 5 || state == 6;
    if (!segmented && kind != kMSMediaSegmentKind)
        ReceiveFrame(camera, data, n);
    else if (segmented && kind == kMSMediaSegmentKind)
        ReceiveSegment(camera, connection, data, n);
    return 0;
}

// Drops frames meant for another camera. The record is checked for each frame because the sink may
// have closed the camera during the previous one. The info is a local, so the sink may use the
// pointer only during the call.
void CMediaServerImp::DeliverFrame(uint32_t camera, INetConnection* connection, const MSMediaFrame& frame)
{
    if (frame.streamHandle != camera)
        return;
    MediaFrameInfo info;
    if (!GetMediaFrameInfo(frame, info))
        return;
    const MediaConnRecord* record = FindMedia(camera);
    if (m_context.mediaSink != nullptr && record != nullptr && record->connection == connection)
        m_context.mediaSink->OnMediaData(m_context.id, camera, &info);
}

void CMediaServerImp::ReceiveFrame(uint32_t camera, const uint8_t* data, uint32_t length)
{
    // The frame classification rewrites a few fields in place: work on a copy.
    std::vector<uint8_t> frameBytes(data, data + length);
    MSMediaFrame frame;
    if (DecodeMSMediaFrameHeader(frameBytes.data(), length, frame))
        DeliverFrame(camera, FindMedia(camera)->connection, frame);
}

// Stores the segment, delivers what has become complete, then acknowledges. A packet with an
// undecodable header is not acknowledged.
void CMediaServerImp::ReceiveSegment(uint32_t camera, INetConnection* connection, const uint8_t* data,
                                     uint32_t length)
{
    MSMediaSegment segment;
    if (!DecodeMSMediaSegmentHeader(data, length, segment))
        return;
    MediaConnRecord* record = FindMedia(camera);
    if (record->segments.Add(segment))
        DeliverSegmentedMedia(camera, connection);
    // Delivery calls the sink, which may have closed the camera, so the old pointer may be dead.
    record = FindMedia(camera);
    if (m_bReleased || record == nullptr || record->connection != connection)
        return;
    SendMediaAck(connection, segment.sequence, record->segments.UpdateAck());
}

// Takes complete runs out one by one until none is left. The record is looked up anew each time,
// since delivering the previous run may have closed the camera.
void CMediaServerImp::DeliverSegmentedMedia(uint32_t camera, INetConnection* connection)
{
    std::vector<uint8_t> list;
    for (;;) {
        MediaConnRecord* record = FindMedia(camera);
        if (m_bReleased || record == nullptr || record->connection != connection)
            return;
        if (!record->segments.TakeCompleteRun(list))
            return;
        MSMediaFrameList frames;
        // An unknown version is passed to the decoder as 0.
        const uint16_t version = m_protocolVersion == 0xFFFF ? 0 : m_protocolVersion;
        // The run has already been taken out, so skipping an undecodable one moves on to the next
        // instead of looping on it.
        if (!DecodeMSMediaFrameList(list.data(), uint32_t(list.size()), frames, version))
            continue;
        for (const MSMediaFrame& frame : frames.frames)
            DeliverFrame(camera, connection, frame);
    }
}

// Acknowledges one packet by its sequence, together with the ack value of the segment store. A
// negative ack is sent as its unsigned equivalent: -1 becomes 0xFFFFFFFF.
void CMediaServerImp::SendMediaAck(INetConnection* connection, uint32_t sequence, int32_t ack)
{
    const uint32_t sequences[] = {sequence};
    MSMediaAckParam param;
    InitMSMediaAck(param, sequences, uint32_t(ack));
    EncodeMSMediaAck(connection, MSRequestHeader(kMediaAck), param);
}
