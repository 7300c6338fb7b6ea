/*
 * Takes one session from connection race to log-in and on to requests. The constructor starts the
 * candidates; OnConnect, OnClose and OnTimer feed the race until Win keeps one connection and
 * sends the hello. OnReceive then leads through the challenge and the log-in result to
 * ConfirmLogin, which announces the client. One timer serves first the race and then the log-in,
 * and m_pCandidates being set tells which phase is running. Reports to m_pConnectSink can make the
 * facade abandon the session, so they come last, and EntryScope puts off the deletion until the
 * outermost call returns.
 */
#include "CDServerImp.h"

#include "AddressHelpers.h"
#include "DSListRequests.h"
#include "DSLoginMessages.h"
#include "DServerReplies.h"
#include "Md5HexDigest.h"
#include "ServerConnExceptions.h"
#include "platform/time/clock.h"

#include <algorithm>

namespace ServerConn {

namespace {

constexpr uint32_t kMaskTcp = 0x80;
constexpr uint32_t kMaskUdp = 0x100;
constexpr uint32_t kMaskPort80 = 0x200;

bool Allows(uint32_t mask, uint32_t bit)
{
    // A zero mask permits every transport; 0x180, for instance, permits TCP and UDP but not port
    // 80.
    return mask == 0 || (mask & bit) != 0;
}

bool IsUdp(INetConnection* connection)
{
    const int type = connection->GetType();
    return type == NET_TYPE_UDP || type == NET_TYPE_UDP_ACCEPTED;
}

void CloseAndDestroy(INetConnection*& connection)
{
    if (connection != nullptr)
        CloseNetConnection()(connection);
    connection = nullptr;
}

PacketHeader5A RequestHeader(uint8_t command, uint32_t bodyLength)
{
    PacketHeader5A header;
    // The length is cut to 16 bits here, so callers must check it beforehand.
    InitPacketHeader5A(header, command, uint16_t(bodyLength), 1, 0, 0);
    return header;
}

}  // namespace

CDServerImp::EntryScope::~EntryScope()
{
    // Entry points nest: OnReceive can reach ConfirmLogin, making the depth 2. The scope is the
    // first local of each entry point and so is destroyed last; no member may be touched after it.
    if (--m_session.m_depth == 0 && m_session.m_abandoned)
        delete &m_session;
}

CDServerImp::CDServerImp(const DServerConnectParams& params)
    : m_pConnectSink(params.connectSink),
      m_pSink(params.sink),
      m_mask(params.mask),
      m_session(params.session),
      m_host(params.host),
      m_port(params.port),
      m_user(params.user),
      m_password(params.password),
      m_tryPort80(params.tryPort80),
      m_listenerTcpPort(params.listenerTcpPort),
      m_listenerUdpPort(params.listenerUdpPort),
      m_localAddresses(params.localAddresses),
      m_pListenerUdpAcceptor(params.listenerUdpAcceptor)
{
    // Names are not resolved here, so the host must already be a dotted address.
    m_serverAddress = IpStringToHostLong(m_host);
    if (m_serverAddress == 0)
        throw ipzero_exception();
    m_pCandidates = std::make_unique<CServerConnHelper>();
    // Port 80 is tried over TCP only. With port 9000, mask 0, an acceptor and tryPort80 set, four
    // candidates start: two UDP, TCP to 9000 and TCP to 80.
    if (m_port != 80 && Allows(m_mask, kMaskUdp)) {
        StartCandidate(CreateUdpMediaCon(this, nullptr), m_serverAddress, m_port, NET_MODE_UDP, kDSCandidateUdp);
        if (m_pListenerUdpAcceptor != nullptr)
            StartCandidate(CreateUdpMediaCon(this, m_pListenerUdpAcceptor), m_serverAddress, m_port, NET_MODE_UDP,
                           kDSCandidateListenerUdp);
    }
    // When the main port is itself 80, the port-80 bit governs this candidate instead of the TCP
    // bit, and the test below keeps a second identical one from starting.
    if (Allows(m_mask, m_port == 80 ? kMaskPort80 : kMaskTcp))
        StartCandidate(CreateTcpCon(this), m_serverAddress, m_port, NET_MODE_TCP, kDSCandidateTcp);
    if (m_tryPort80 && m_port != 80 && Allows(m_mask, kMaskPort80))
        StartCandidate(CreateTcpCon(this), m_serverAddress, 80, NET_MODE_TCP, kDSCandidatePort80);
    // Candidates that could not be created or refused to connect were not added, so zero means
    // that nothing is under way.
    if (m_pCandidates->Count() == 0)
        throw connnull_exception();
    m_pCandidates->m_startTick = GetTickCount();
    m_pCandidates->m_deadline = kDSRacePresetDeadline;
    m_pTimer = CreateNetTimer(this);
    if (m_pTimer == nullptr)
        throw timernull_exception();
    // The timer stays idle until a race step asks for a delay or Win starts the log-in limit.
    m_pTimer->Stop();
}

CDServerImp::~CDServerImp()
{
    CloseAll();
}

void CDServerImp::StartCandidate(INetConnection* connection, uint32_t address, uint16_t port, int mode, int kind)
{
    if (connection == nullptr)
        return;
    // This method owns the connection it is given: a failed start destroys it, a successful one
    // hands it to the helper.
    if (connection->Connect(address, port, mode, 0) != 0) {
        NetworkDestroyConnection(connection);
        return;
    }
    m_pCandidates->Add(connection, kind, true);
}

bool CDServerImp::AbandonInCallback()
{
    if (m_depth == 0)
        return false;
    // Both sinks are cleared so that the code still on the stack finds nobody to report to. The
    // destructor later runs CloseAll again, which then finds nothing left to close.
    CloseAll();
    m_pConnectSink = nullptr;
    m_pSink = nullptr;
    m_abandoned = true;
    return true;
}

void CDServerImp::CloseAll()
{
    // Reports nothing itself. Afterwards the timer and connection pointers are null, so requests
    // return false, and any endpoint pointer given out earlier is no longer valid.
    if (m_pTimer != nullptr) {
        m_pTimer->Stop();
        NetworkDestroyTimer(m_pTimer);
        m_pTimer = nullptr;
    }
    m_pCandidates.reset();
    CloseAndDestroy(m_pConnection);
    m_pEndpoint.reset();
    m_awaitingResult = false;
}

bool CDServerImp::OverUdp() const
{
    return m_pConnection != nullptr && IsUdp(m_pConnection);
}

int CDServerImp::OnConnect(int result, INetConnection* connection)
{
    EntryScope scope(*this);
    if (!m_pCandidates || !m_pCandidates->Contains(connection))
        return 0;
    // UDP is preferred, so a TCP success brings a floor of 15000 into the race, while a UDP
    // success or any failure brings 0.
    const uint32_t floor = result == 0 && !IsUdp(connection) ? kDSTcpGraceFloor : 0;
    ApplyRaceStep(RaceOnConnect(*m_pCandidates, connection, result, GetTickCount(), floor));
    return 0;
}

int CDServerImp::OnClose(int reason, INetConnection* connection)
{
    EntryScope scope(*this);
    // Losing the winning connection ends the session, and the reason is reported as 0 whatever the
    // network gave. A candidate's close goes to the race instead.
    if (connection != nullptr && connection == m_pConnection) {
        CloseAll();
        if (m_pConnectSink != nullptr)
            m_pConnectSink->OnServerClose(int32_t(m_session), 0);
        return 0;
    }
    if (m_pCandidates && m_pCandidates->Contains(connection))
        ApplyRaceStep(RaceOnClose(*m_pCandidates, connection, reason));
    return 0;
}

int CDServerImp::OnTimer(uintptr_t, INetTimer*)
{
    EntryScope scope(*this);
    if (m_pCandidates) {
        ApplyRaceStep(RaceOnTimer(*m_pCandidates));
        return 0;
    }
    // With the race over, a tick means the log-in limit ran out; a late tick after the result has
    // arrived does nothing.
    if (m_awaitingResult)
        FailLogin(kDSLoginFailed);
    return 0;
}

void CDServerImp::ApplyRaceStep(const RaceStep& step)
{
    switch (step.outcome) {
    case RaceStep::kWon:
        // Remembers that the connection runs to port 80, by either route: the extra candidate, or
        // the normal TCP one when the main port is 80. ClientRecord passes this on.
        m_port80 = step.winnerKind == kDSCandidatePort80 || (step.winnerKind == kDSCandidateTcp && m_port == 80);
        Win(step.winner);
        return;
    case RaceStep::kFailed:
        CloseAll();
        if (m_pConnectSink != nullptr)
            m_pConnectSink->OnServerConnect(int32_t(m_session), 1);
        return;
    case RaceStep::kWait:
        // A delay of 0 leaves the timer as it is.
        if (step.timerMs != 0)
            m_pTimer->Start(step.timerMs, 0);
        return;
    }
}

void CDServerImp::Win(INetConnection* winner)
{
    m_pTimer->Stop();
    // Clearing the helper ends the race phase: later events from losing candidates are ignored and
    // OnTimer switches to the log-in case. The winner must no longer belong to the helper at this
    // point.
    m_pCandidates.reset();
    m_pConnection = winner;
    DSHelloBody hello;
    // A user name that does not fit ends the session here, so the facade gets log-in code 2
    // without a preceding successful OnServerConnect.
    if (!InitDSHello(hello, m_user)) {
        FailLogin(kDSLoginNoAccount);
        return;
    }
    SendDSHello(m_pConnection, RequestHeader(kDSHello, DSHelloBody{}.size()), hello);
    m_awaitingResult = true;
    // The limit covers the whole exchange, since the challenge does not restart it. It is set
    // before the report because the sink may drop the session, which destroys the timer.
    m_pTimer->Start(kDSLoginTimeout, 0);
    if (m_pConnectSink != nullptr)
        m_pConnectSink->OnServerConnect(int32_t(m_session), 0);
}

void CDServerImp::FailLogin(int code)
{
    // Everything is closed before the report, and the non-zero code makes the facade drop the
    // session. Callers return straight afterwards.
    CloseAll();
    if (m_pConnectSink != nullptr)
        m_pConnectSink->OnServerLoginInfo(int32_t(m_session), code, nullptr);
}

int CDServerImp::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    EntryScope scope(*this);
    // Data from anything but the winning connection is ignored, as is a packet whose header cannot
    // be read; neither ends the session.
    if (connection == nullptr || connection != m_pConnection || data == nullptr || length < 0)
        return 0;
    PacketHeader5A header;
    if (!GetPacketHeader5A(data, uint32_t(length), header))
        return 0;
    const uint8_t* body = data + PacketHeader5A::kSize;
    switch (header.command) {
    case kDSChallenge:
        OnChallenge(body, header.bodyLength);
        break;
    case kDSLoginResult:
        OnLoginResult(header, body, header.bodyLength);
        break;
    default:
        if (IsDServerReply(header.command)) {
            // The record is built afresh for each reply and lives only for this call. Replies are
            // handled whatever the log-in state, since requests may go out before it finishes.
            const ClientNetRecord client = ClientRecord();
            HandleDServerReply(header.command, body, header.bodyLength, DServerReplyContext{m_session, m_pSink, &client});
        }
        break;
    }
    return 0;
}

void CDServerImp::OnChallenge(const uint8_t* body, uint32_t length)
{
    DSChallenge challenge{};
    if (!DecodeDSChallenge(body, length, challenge)) {
        FailLogin(kDSLoginFailed);
        return;
    }
    // The answer is computed from the hex text of the password's MD5 digest together with the
    // challenge, so the password itself is not put into the message. Failure at any step gives
    // code 4.
    const Md5HexDigest digest(m_password.data(), m_password.size());
    DSLoginAnswer answer{};
    if (!digest.made || !ComputeDSLoginAnswer(answer, Md5HexDigestText(digest), challenge)) {
        FailLogin(kDSLoginFailed);
        return;
    }
    SendDSLoginAnswer(m_pConnection, RequestHeader(kDSLoginAnswer, answer.size()), answer);
}

void CDServerImp::OnLoginResult(const PacketHeader5A& header, const uint8_t* body, uint32_t length)
{
    // Both header bytes are taken from the first log-in result and then kept, unless one of them
    // is itself 255, which counts as not yet set.
    if (m_headerVersion == 255 || m_headerValue == 255) {
        m_headerVersion = header.version;
        m_headerValue = header.mark;
    }
    // The limit ends with the result, good or bad, so a caller asked to verify has no time limit
    // for its ConfirmLogin.
    m_awaitingResult = false;
    if (m_pTimer != nullptr)
        m_pTimer->Stop();
    DSLoginResult result;
    if (!DecodeDSLoginResult(body, length, result)) {
        FailLogin(kDSLoginFailed);
        return;
    }
    // Server results are translated, not passed through: 1 becomes code 3, 2 stays 2, 26 becomes
    // 9, 27 becomes 10 and any other non-zero value becomes 4.
    switch (result.result) {
    case 0:
        break;
    case 1:
        FailLogin(kDSLoginWrongPassword);
        return;
    case 2:
        FailLogin(kDSLoginNoAccount);
        return;
    case 26:
        FailLogin(kDSLoginResult26);
        return;
    case 27:
        FailLogin(kDSLoginResult27);
        return;
    default:
        FailLogin(kDSLoginFailed);
        return;
    }
    m_sessionKey = result.sessionId;
    m_reportedAddress = result.address;
    m_reportedPort = result.port;
    m_loginInfo = DServerLoginInfo{};
    m_loginInfo.flags = kLoginInfoAddress | kLoginInfoFlag0 | kLoginInfoFlag15;
    m_loginInfo.reportedAddress = result.address;
    m_loginInfo.reportedPort = result.port;
    m_loginInfo.flagBit0 = result.flagWord & 1u;
    // A flag word of 0x8001 sets both bits, while 0x8000 sets only flagBit15.
    m_loginInfo.flagBit15 = (result.flagWord >> 15) & 1u;
    // Verification is asked for only when both fields are non-zero. The kind passed on is the
    // fixed kDServerVerifyKind, not the server's value.
    m_verifyPending = result.hasVerification != 0 && result.verificationKind != 0;
    if (m_verifyPending) {
        m_loginInfo.flags |= kLoginInfoVerify;
        m_loginInfo.verifyValue = result.verificationValue;
        m_loginInfo.verifyKind = kDServerVerifyKind;
        const auto& text = result.verificationText;
        // The text ends at its first zero byte, or fills the whole field when there is none.
        const auto end = std::find(text.begin(), text.end(), uint8_t(0));
        m_loginInfo.verifyText.assign(text.begin(), end);
    }
    if (result.hasText) {
        m_loginInfo.flags |= kLoginInfoText;
        m_loginInfo.serverText = FieldText(result.text);
    }
    if (result.hasTail) {
        m_loginInfo.flags |= kLoginInfoExtra1;
        m_loginInfo.extra1 = result.valueA;
        // The first extra value is marked present even when it is 0, the second only when it is
        // not.
        if (result.valueB != 0) {
            m_loginInfo.flags |= kLoginInfoExtra2;
            m_loginInfo.extra2 = result.valueB;
        }
    }
    if (m_verifyPending) {
        if (m_pConnectSink != nullptr)
            m_pConnectSink->OnServerVerify(int32_t(m_session), m_loginInfo.verifyValue, kDServerVerifyKind,
                                           m_loginInfo.verifyText.c_str());
        return;
    }
    // ConfirmLogin refuses to run unless an answer is pending, so the flag is set to let the
    // automatic acceptance through.
    m_verifyPending = true;
    ConfirmLogin(true);
}

bool CDServerImp::ConfirmLogin(bool accept)
{
    EntryScope scope(*this);
    if (!m_verifyPending || m_pConnection == nullptr)
        return false;
    // Cleared before anything is reported, so each result can be answered once and a repeated call
    // returns false.
    m_verifyPending = false;
    // A refusal closes nothing here; code 8 makes the facade drop the session.
    if (!accept) {
        if (m_pConnectSink != nullptr)
            m_pConnectSink->OnServerLoginInfo(int32_t(m_session), kDSLoginRefusedByCaller, nullptr);
        return true;
    }
    const bool udp = OverUdp();
    m_announceFlags = 0;
    // The server saw one of this machine's own interface addresses as the client's address.
    if (std::find(m_localAddresses.begin(), m_localAddresses.end(), m_reportedAddress) != m_localAddresses.end())
        m_announceFlags |= kClientSameAddress;
    if (udp)
        m_announceFlags |= kClientOverUdp;
    // The first port is for UDP and the second for TCP; the port the server reported replaces the
    // listener's for the transport in use. With listener ports TCP 5001 and UDP 5002 and reported
    // port 6000, UDP gives 6000 and 5001, TCP gives 5002 and 6000.
    m_mediaPortFirst = udp ? m_reportedPort : m_listenerUdpPort;
    m_mediaPortSecond = udp ? m_listenerTcpPort : m_reportedPort;
    m_announcedTcpPort = m_listenerTcpPort;
    const uint16_t count = uint16_t(std::min<size_t>(m_localAddresses.size(), 0x3FFF));
    DSLoginConfirmBody body;
    InitDSLoginConfirm(body, m_announcedTcpPort, m_reportedPort, m_listenerUdpPort, count, m_localAddresses.data(),
                       m_announceFlags);
    try {
        SendDSLoginConfirm(m_pConnection, RequestHeader(kDSLoginConfirm, 4u * count + 10u), body);
    } catch (const serverconn_exception&) {
        // The pending answer has been used up, so this still returns true; the failure reaches the
        // caller as code 4.
        FailLogin(kDSLoginFailed);
        return true;
    }
    if (m_pConnectSink != nullptr)
        m_pConnectSink->OnServerLoginInfo(int32_t(m_session), kDSLoginOk, &m_loginInfo);
    return true;
}

ClientNetRecord CDServerImp::ClientRecord() const
{
    ClientNetRecord record;
    record.reportedAddress = HostLongToIpString(m_reportedAddress);
    for (const uint32_t address : m_localAddresses)
        record.localAddresses.push_back(HostLongToIpString(address));
    // The order is reversed: mediaPort1 is the TCP port and mediaPort2 the UDP one. Until
    // ConfirmLogin has run with acceptance, these, the announced TCP port and the flags are 0.
    record.mediaPort1 = m_mediaPortSecond;
    record.mediaPort2 = m_mediaPortFirst;
    record.listenerTcpPort = m_announcedTcpPort;
    record.listenerUdpPort = m_listenerUdpPort;
    record.flags = m_announceFlags;
    // Bit 0 says port 80 is in use, bit 1 that it was allowed as an extra try; both together give
    // 3.
    record.port80Bits = uint16_t((m_port80 ? 1 : 0) | (m_tryPort80 ? 2 : 0));
    return record;
}

const ConnectionEndpoint* CDServerImp::GetEndpoint()
{
    // GetEndpoint and GetEndpointEx share this one buffer, so each overwrites what the other
    // returned. It lasts until CloseAll.
    if (!m_pEndpoint)
        m_pEndpoint = std::make_unique<ConnectionEndpoint>();
    return GetConnectionEndpoint(m_pConnection, *m_pEndpoint) ? m_pEndpoint.get() : nullptr;
}

const ConnectionEndpoint* CDServerImp::GetEndpointEx()
{
    if (!m_pEndpoint)
        m_pEndpoint = std::make_unique<ConnectionEndpoint>();
    return GetConnectionEndpointEx(m_pConnection, *m_pEndpoint) ? m_pEndpoint.get() : nullptr;
}

template <class Encode>
bool CDServerImp::SendRequest(uint8_t command, uint32_t bodyLength, Encode&& encode)
{
    // The header holds a 16-bit length, so a body of 65546 bytes would be announced as 10; such a
    // request is refused instead. True means the encoder did not throw, not that the server has
    // answered.
    if (m_pConnection == nullptr || bodyLength > 0xFFFF)
        return false;
    try {
        encode(RequestHeader(command, bodyLength));
    } catch (const serverconn_exception&) {
        return false;
    }
    return true;
}

bool CDServerImp::RequestDeviceList()
{
    return SendRequest(kDSRequestDeviceList, 0, [&](const PacketHeader5A& h) { EncodeDSRequest112(m_pConnection, h); });
}

bool CDServerImp::Request66()
{
    DSRequest66 request;
    // The key comes from a successful log-in result and is 0 before that.
    InitDSRequest66(request, m_sessionKey);
    return SendRequest(kDSRequest66, 4, [&](const PacketHeader5A& h) { EncodeDSRequest66(m_pConnection, h, request); });
}

bool CDServerImp::Request32(uint32_t type, const std::vector<std::string>& deviceIds)
{
    if (m_pConnection == nullptr)
        return false;
    DSRequest32 request;
    InitDSRequest32(request, m_sessionKey, DSKindToWire(type), deviceIds, 2);
    // Each device takes 20 bytes after a 10-byte start, so 3276 devices (65530 bytes) fit and 3277
    // are refused. Capping the count at 0x10000 keeps the product within 32 bits while still
    // exceeding the limit.
    return SendRequest(kDSRequest32, uint32_t(std::min<size_t>(deviceIds.size(), 0x10000)) * 20 + 10,
                       [&](const PacketHeader5A& h) { EncodeDSRequest32(m_pConnection, h, request); });
}

bool CDServerImp::Request109(const std::vector<uint32_t>& values)
{
    if (m_pConnection == nullptr)
        return false;
    DSRequest109 request;
    InitDSRequest109(request, values);
    // At 4 bytes a value plus 4, the largest list that fits is 16382 values, or 65532 bytes.
    return SendRequest(kDSRequest109, uint32_t(std::min<size_t>(values.size(), 0x10000)) * 4 + 4,
                       [&](const PacketHeader5A& h) { EncodeDSRequest109(m_pConnection, h, request); });
}

bool CDServerImp::Request87(const std::vector<std::string>& deviceIds)
{
    if (m_pConnection == nullptr)
        return false;
    DSRequest87 request;
    InitDSRequest87(request, deviceIds);
    // The start is 4 bytes here, which still leaves room for 3276 devices, or 65524 bytes.
    return SendRequest(kDSRequest87, uint32_t(std::min<size_t>(deviceIds.size(), 0x10000)) * 20 + 4,
                       [&](const PacketHeader5A& h) { EncodeDSRequest87(m_pConnection, h, request); });
}

bool CDServerImp::Request99()
{
    return SendRequest(kDSRequest99, 0, [&](const PacketHeader5A& h) { EncodeDSRequest99(m_pConnection, h); });
}

bool CDServerImp::Request101()
{
    return SendRequest(kDSRequest101, 0, [&](const PacketHeader5A& h) { EncodeDSRequest101(m_pConnection, h); });
}

}  // namespace ServerConn
