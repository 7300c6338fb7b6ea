/*
 * Finds out what kind of server answers at an address and whether it accepts a log-in. Each probe
 * races up to three connection attempts, keeps the winner and sends it the openings of both
 * protocols, then follows whichever protocol the reply belongs to through challenge and answer. A
 * probe ends in End, which frees its network objects and reports to CServerType; that deletes the
 * probe and passes the result on. One timer serves first the race, then the wait for each answer.
 */
#include "CServerType.h"

#include "AddressHelpers.h"
#include "DSLoginMessages.h"
#include "Md5HexDigest.h"
#include "MSLoginMessages.h"
#include "MSRequestHeader.h"
#include "NetworkStartup.h"
#include "RaceCandidates.h"
#include "ServerConnExceptions.h"
#include "platform/time/clock.h"

#include <vector>

namespace ServerConn {

namespace {

constexpr uint32_t kMaskTcp = 0x80;
constexpr uint32_t kMaskUdp = 0x100;
constexpr uint32_t kMaskPort80 = 0x200;

PacketHeader5A DSHeader(uint8_t command, uint16_t length)
{
    PacketHeader5A header;
    InitPacketHeader5A(header, command, length, 1, 0, 0);
    return header;
}

// What a directory server's log-in result says about the account.
int32_t DirectoryResult(uint32_t value)
{
    // A raw 0 becomes 19, while a media server's accepted log-in gives 17, so the result also
    // tells which protocol answered. Values not listed here fall to 4.
    switch (value) {
    case 0:
        return 19;
    case 1:
        return 3;
    case 2:
        return 2;
    case 26:
        return 5;
    case 27:
        return 6;
    default:
        return 4;
    }
}

}  // namespace

CServerTypeImp::CServerTypeImp(IServerTypeImpSink* sink, const std::string& host, uint16_t port,
                               const std::string& user, const std::string& password, uint8_t tryPort80, uint32_t mask)
    : m_mask(mask), m_pSink(sink), m_host(host), m_port(port), m_user(user), m_password(password),
      m_tryPort80(tryPort80)
{
    m_address = IpStringToHostLong(host);
    if (m_address == 0)
        throw ipzero_exception();
    // A mask of 0 allows every transport. For port 8000 with tryPort80 set, mask 0 plans TCP 8000,
    // UDP 8000 and TCP 80, in that order of preference, while mask 0x180 leaves out the last.
    auto allows = [&](uint32_t bit) { return mask == 0 || (mask & bit) != 0; };
    struct Plan {
        int kind;
        bool udp;
        uint16_t port;
    };
    std::vector<Plan> plans;
    const bool port80 = port == 80;
    // Port 80 itself is tried over TCP alone and is governed by the port-80 bit: a mask of just
    // 0x80 then plans nothing, and the constructor throws.
    if (allows(port80 ? kMaskPort80 : kMaskTcp))
        plans.push_back({1, false, port});
    if (!port80 && allows(kMaskUdp))
        plans.push_back({2, true, port});
    if (!port80 && tryPort80 != 0 && allows(kMaskPort80))
        plans.push_back({3, false, 80});
    m_pCandidates = std::make_unique<CServerConnHelper>();
    // An attempt that cannot start is skipped; a single started one is enough for the race.
    for (const Plan& plan : plans)
        if (INetConnection* c = StartRaceCandidate(this, plan.udp, m_address, plan.port))
            m_pCandidates->Add(c, plan.kind, true);
    if (m_pCandidates->Count() == 0)
        throw connnull_exception();
    m_pCandidates->m_startTick = GetTickCount();
    m_pTimer = CreateNetTimer(this);
    // The timer stays idle until Apply or SendOpenings starts it.
    if (m_pTimer != nullptr)
        m_pTimer->Stop();
}

CServerTypeImp::~CServerTypeImp()
{
    if (m_pChosen != nullptr) {
        m_pChosen->Close(0);
        NetworkDestroyConnection(m_pChosen);
    }
    if (m_pTimer != nullptr)
        NetworkDestroyTimer(m_pTimer);
    m_pCandidates.reset();
}

int CServerTypeImp::OnConnect(int result, INetConnection* connection)
{
    // The candidate set exists only while the race runs, so its presence tells the phases apart
    // here and in OnTimer.
    if (m_pCandidates)
        Apply(RaceOnConnect(*m_pCandidates, connection, result, GetTickCount()));
    return 0;
}

int CServerTypeImp::OnClose(int reason, INetConnection* connection)
{
    // Losing the winner before a final answer ends the probe with 1, the same result as a race
    // that nobody won.
    if (connection == m_pChosen)
        End(1);
    else if (m_pCandidates)
        Apply(RaceOnClose(*m_pCandidates, connection, reason));
    return 0;
}

int CServerTypeImp::OnTimer(uintptr_t, INetTimer*)
{
    if (m_pCandidates)
        Apply(RaceOnTimer(*m_pCandidates));
    else
        End(4);
    return 0;
}

void CServerTypeImp::Apply(const RaceStep& step)
{
    if (step.outcome == RaceStep::kFailed) {
        End(1);
    } else if (step.outcome == RaceStep::kWon) {
        // Resetting the set closes the losers. The winner must be out of the set by now, since the
        // set closes and frees whatever it still holds.
        m_pCandidates.reset();
        m_pChosen = step.winner;
        SendOpenings();
    } else if (step.timerMs != 0 && m_pTimer != nullptr) {
        m_pTimer->Start(step.timerMs, 0);
    }
}

void CServerTypeImp::SendOpenings()
{
    // The server's kind is unknown at this point, so both openings go out on the same connection.
    // A user name that does not fit is noted rather than stopping the send: the reply then still
    // shows which protocol is spoken, and the probe ends with 2.
    MSLoginRequestBody request;
    m_bMediaNameCut = !InitMSLoginRequest(request, m_user, 1, 0, 0, 2, 0);
    SendMSLoginRequest(m_pChosen, MSRequestHeader(kMSLoginRequest), request);
    DSHelloBody hello;
    m_bDirectoryNameCut = !InitDSHello(hello, m_user);
    SendDSHello(m_pChosen, DSHeader(kDSHello, 20), hello);
    if (m_pTimer != nullptr)
        m_pTimer->Start(kAnswerMs, 0);
}

int CServerTypeImp::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    if (connection != m_pChosen || m_pChosen == nullptr)
        return 0;
    // A negative length is treated as 0, so the unsigned conversion cannot turn it into a huge
    // one.
    const uint32_t n = length < 0 ? 0u : uint32_t(length);
    PacketHeaderB0 b0;
    PacketHeader5A a5;
    if (GetPacketHeaderB0(data, n, b0))
        OnMediaServerReply(data, n);
    else if (GetPacketHeader5A(data, n, a5))
        OnDirectoryReply(data, n);
    return 0;
}

void CServerTypeImp::OnMediaServerReply(const uint8_t* data, uint32_t length)
{
    PacketHeaderB0 header;
    GetPacketHeaderB0(data, length, header);
    const uint8_t* body = data + PacketHeaderB0::kSize;
    // OnReceive has already read this header successfully, which the unchecked read above and this
    // subtraction rely on.
    const uint32_t n = length - PacketHeaderB0::kSize;
    if (m_bMediaNameCut) {
        End(2);
        return;
    }
    if (header.command == kMSLoginChallenge) {
        MSChallenge challenge{};
        MSLoginDigest digest{};
        if (header.status != 0)
            End(header.status == 1 ? 2 : 4);
        else if (!DecodeMSChallenge(body, n, challenge))
            End(4);
        else if (const MSDigest made = ComputeMSLoginDigest(digest, m_user, m_password, challenge); made != MSDigest::Made)
            End(made == MSDigest::TextCut ? 3 : 4);
        else {
            SendMSLoginAnswer(m_pChosen, MSRequestHeader(kMSLoginAnswer), digest);
            // Each answer sent restarts the full wait for the next reply.
            if (m_pTimer != nullptr)
                m_pTimer->Start(kAnswerMs, 0);
        }
    } else if (header.command == kMSLoginResult) {
        MSLoginResult result;
        // Here it is status 2 that has its own result, 3. With status 0 the body must still decode
        // to earn 17.
        if (header.status != 0)
            End(header.status == 2 ? 3 : 4);
        else
            End(DecodeMSLoginResult(body, n, result) ? 17 : 4);
    }
}

void CServerTypeImp::OnDirectoryReply(const uint8_t* data, uint32_t length)
{
    PacketHeader5A header;
    GetPacketHeader5A(data, length, header);
    const uint8_t* body = data + PacketHeader5A::kSize;
    const uint32_t n = length - PacketHeader5A::kSize;
    if (m_bDirectoryNameCut) {
        End(2);
        return;
    }
    if (header.command == kDSChallenge) {
        DSChallenge challenge{};
        if (!DecodeDSChallenge(body, n, challenge)) {
            End(4);
            return;
        }
        // The answer is computed from the hex text of the password's MD5 digest and the challenge,
        // not from the password itself.
        const Md5HexDigest key(m_password.data(), m_password.size());
        DSLoginAnswer answer{};
        if (!key.made || !ComputeDSLoginAnswer(answer, Md5HexDigestText(key), challenge)) {
            End(4);
            return;
        }
        SendDSLoginAnswer(m_pChosen, DSHeader(kDSLoginAnswer, 16), answer);
        if (m_pTimer != nullptr)
            m_pTimer->Start(kAnswerMs, 0);
    } else if (header.command == kDSLoginResult) {
        DSLoginResult result;
        End(DecodeDSLoginResult(body, n, result) ? DirectoryResult(result.result) : 4);
    }
}

void CServerTypeImp::End(int32_t result)
{
    // The transport is read before the connection is destroyed: 2 for UDP, 1 for TCP, and 0 when
    // the result is 1 or no connection was chosen.
    uint32_t transport = 0;
    if (result != 1 && m_pChosen != nullptr) {
        const int type = m_pChosen->GetType();
        transport = type == NET_TYPE_UDP || type == NET_TYPE_UDP_ACCEPTED ? 2 : 1;
    }
    if (m_pChosen != nullptr) {
        m_pChosen->Close(0);
        NetworkDestroyConnection(m_pChosen);
        m_pChosen = nullptr;
    }
    if (m_pTimer != nullptr) {
        NetworkDestroyTimer(m_pTimer);
        m_pTimer = nullptr;
    }
    m_pCandidates.reset();
    m_pSink->OnProbeDone(this, result, transport);  // may delete this object
}

CServerType::CServerType(IServerTypeSink* sink) : m_pSink(sink)
{
    NetworkAddRef();
}

CServerType::~CServerType()
{
    // Probes still running are deleted without a report. The network reference is given back only
    // after their connections and timers are gone.
    for (CServerTypeImp* probe : m_probes)
        delete probe;
    NetworkRelease();
}

void CServerType::Probe(const char* host, uint16_t port, const char* user, const char* password, uint8_t tryPort80,
                        uint32_t mask)
{
    // Null texts become empty strings, which the failure report below hands back as well.
    const std::string h = host != nullptr ? host : "";
    const std::string u = user != nullptr ? user : "";
    const std::string p = password != nullptr ? password : "";
    try {
        // The set is keyed by pointer, so several probes of the same host can run side by side.
        m_probes.insert(new CServerTypeImp(this, h, port, u, p, tryPort80, mask));
    } catch (const std::exception&) {
        // A probe that cannot start reports 1 from inside this call, before Probe returns.
        if (m_pSink != nullptr)
            m_pSink->OnServerType(h.c_str(), port, u.c_str(), p.c_str(), 1, 0);
    }
}

void CServerType::OnProbeDone(CServerTypeImp* probe, int32_t result, uint32_t transport)
{
    // Copied first, because the accessors return references into the probe that is deleted below.
    // Probe gives out no handle, so these values are how the caller recognises the answer.
    const std::string host = probe->Host();
    const uint16_t port = probe->Port();
    const std::string user = probe->User();
    const std::string password = probe->Password();
    // The probe leaves the set before the sink is called, so a sink that destroys this object does
    // not delete it twice.
    m_probes.erase(probe);
    delete probe;
    if (m_pSink != nullptr)
        m_pSink->OnServerType(host.c_str(), port, user.c_str(), password.c_str(), result, transport);
}

}  // namespace ServerConn

IServerType* CreateServerType(IServerTypeSink* sink)
{
    return new ServerConn::CServerType(sink);
}

bool DestroyServerType(IServerType* probe)
{
    // The cast yields null for a null pointer or another implementation of the interface, and both
    // return false.
    auto* serverType = dynamic_cast<ServerConn::CServerType*>(probe);
    if (serverType == nullptr)
        return false;
    delete serverType;
    return true;
}
