// Media connections of a media server reached through a directory server: one race per
// camera over the candidate endpoints of the route's address record.

#include "AddressHelpers.h"
#include "MSLoginMessages.h"
#include "MSRequestHeader.h"
#include "MediaServerFromDServerImp.h"
#include "platform/time/clock.h"

#include <algorithm>
#include <tuple>

namespace {

// Period of the race timer, so an expired window or deadline is noticed up to about a second late.
constexpr uint32_t kTickMs = 1000;
// Starting limit for a whole race, counted from its start tick; the first log-in that succeeds can
// shorten it.
constexpr uint32_t kRaceDeadlineMs = 90000;
constexpr uint32_t kMaxWindow = 90000;

// Port slots of an address record.
enum Port { kExtTcp1, kExtUdp1, kTcp1, kUdp1, kExtTcp2, kExtUdp2, kTcp2, kUdp2 };

// Gives a connection that took e ms to connect its time for the log-in, growing with e: 3000 gives
// 13000, 20000 gives 40000, and from 45000 on the cap of 90000 applies.
uint32_t ConnectedWindow(uint32_t e)
{
    return std::min<uint32_t>(e <= 9999 ? e + 10000 : e < 60001 ? 2 * e : e + 60000, kMaxWindow);
}

// Gives a connection still waiting after e ms its remaining time once a rival has connected. It is
// tighter than ConnectedWindow: 500 gives 4500, 10000 gives 20000, 20000 gives 36000.
uint32_t WaitingWindow(uint32_t e)
{
    return std::min<uint32_t>(e <= 3999 ? e + 4000 : e < 16001 ? 2 * e : e + 16000, kMaxWindow);
}

}  // namespace

using Candidate = CMediaServerFromDServerImp::CNCSink::MediaCandidate;

// Builds the candidate lists once, for use by later races. The timer stays stopped until
// StartMediaRace starts the first race. It may be null, which is why each use tests it; the
// windows and deadlines then go unchecked.
CMediaServerFromDServerImp::CNCSink::CNCSink(IMediaRaceOwner* owner, const ServerConn::MSAddressRecord& address,
                                             const ServerConn::ClientNetRecord& client, uint32_t mask)
    : m_owner(owner), m_mask(mask)
{
    BuildCandidateLists(address, client);
    m_timer = CreateNetTimer(this);
    if (m_timer != nullptr)
        m_timer->Stop();
}

// Races are cancelled first because FinishMediaRace may still stop the timer. The owner gets no
// result for them.
CMediaServerFromDServerImp::CNCSink::~CNCSink()
{
    CancelAllMediaRaces();
    if (m_timer != nullptr)
        NetworkDestroyTimer(m_timer);
}

// Fills the two lists in order of preference, which matters because StartMediaRace tries and
// numbers candidates in list order. The UDP list holds everything, TCP candidates included; the
// TCP list is the same sequence without the UDP ones.
void CMediaServerFromDServerImp::CNCSink::BuildCandidateLists(const ServerConn::MSAddressRecord& address,
                                                              const ServerConn::ClientNetRecord& client)
{
    // A missing address becomes 0, which Allowed later rejects, so the list can be built without
    // special cases.
    auto lan = [&](size_t i) { return i < address.addresses.size() ? ServerConn::IpStringToHostLong(address.addresses[i]) : 0u; };
    const uint32_t l1 = lan(0);
    const uint32_t l2 = lan(1);
    const uint32_t p = ServerConn::IpStringToHostLong(address.address);
    const auto& ports = address.ports;
    // UDP to the public address is offered only if both sides have flag bit 2 set. UDP to the LAN
    // addresses does not depend on it.
    const bool u = (client.flags & 2) != 0 && (address.flags & 2) != 0;
    const bool clientPublic = (client.flags & 1) != 0;
    const bool serverPublic = (address.flags & 1) != 0;

    std::vector<std::pair<Candidate, bool>> all; // candidate, UDP list only
    auto add = [&](uint32_t a, uint16_t port, uint16_t transport, uint8_t lanByte, uint8_t plain, bool udpOnly) {
        all.push_back({{a, port, transport, lanByte, plain}, udpOnly});
    };
    add(l1, ports[kUdp1], 2, 1, 1, true);
    add(l2, ports[kUdp1], 2, 1, 1, true);
    add(l1, ports[kTcp1], 1, 1, 1, false);
    add(l2, ports[kTcp1], 1, 1, 1, false);
    if (u) {
        add(p, ports[kUdp1], 2, 0, 1, true);
        add(p, ports[kExtUdp1], 2, 0, 0, true);
        add(p, ports[kUdp2], 2, 0, 1, true);
        add(p, ports[kExtUdp2], 2, 0, 0, true);
    }
    add(p, ports[kTcp1], 1, 0, 1, false);
    add(p, ports[kExtTcp1], 1, 0, 0, false);
    add(p, ports[kTcp2], 1, 0, 1, false);
    add(p, ports[kExtTcp2], 1, 0, 0, false);
    // Port 80 is only tried as the port-80 candidates themselves.
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& c) { return c.first.port == 80; }), all.end());
    // Either of the two low bits enables port 80. With neither side public the LAN addresses lead;
    // with a public server its public address leads; with only the client public, the LAN
    // addresses are left out.
    if ((client.port80Bits & 3) != 0) {
        if (!clientPublic && !serverPublic) {
            add(l1, 80, 1, 1, 1, false);
            add(l2, 80, 1, 1, 1, false);
            add(p, 80, 1, 0, 1, false);
        } else if (serverPublic) {
            add(p, 80, 1, 0, 1, false);
            add(l1, 80, 1, 1, 1, false);
            add(l2, 80, 1, 1, 1, false);
        } else {
            add(p, 80, 1, 0, 1, false);
        }
    }
    for (const auto& [candidate, udpOnly] : all) {
        m_udpList.push_back(candidate);
        if (!udpOnly)
            m_tcpList.push_back(candidate);
    }
}

// Rejects unusable endpoints first, then applies the mask; a mask of 0 lets every usable candidate
// through. Otherwise each property needs its bit: 0x1 LAN or 0x2 not, 0x4 TCP or 0x8 UDP, 0x400
// plain or 0x800 not. Mask 0x405 thus leaves plain TCP on the LAN.
bool CMediaServerFromDServerImp::CNCSink::Allowed(const Candidate& c) const
{
    if (c.address == 0 || c.port == 0 || (c.port == 80 && c.transport != 1))
        return false;
    if (m_mask == 0)
        return true;
    if ((m_mask & (c.lan != 0 ? 0x1u : 0x2u)) == 0)
        return false;
    // Port 80 needs its own bit besides the LAN or public one; the transport and plain bits are
    // not consulted for it.
    if (c.port == 80)
        return (m_mask & 0x10) != 0;
    return (m_mask & (c.plain != 0 ? 0x400u : 0x800u)) != 0 && (m_mask & (c.transport == 1 ? 0x4u : 0x8u)) != 0;
}

// Starts connecting to the permitted candidates at once and registers the race under the camera.
// Transport 1 takes the TCP list, other values the full one. False means that nothing could be
// started, and then no result is reported later.
bool CMediaServerFromDServerImp::CNCSink::StartMediaRace(uint32_t camera, uint8_t transport, uint8_t flagB)
{
    const std::vector<Candidate>& list = transport == 1 ? m_tcpList : m_udpList;
    if (list.empty())
        return false;
    auto set = std::make_unique<ServerConn::CServerConnHelper>();
    // Two port slots may hold the same number, giving the same endpoint with a different plain
    // value. The key leaves that value out, so an endpoint already being tried is not opened
    // twice.
    std::set<std::tuple<uint16_t, uint32_t, uint16_t>> started;
    int kind = 1;
    for (const Candidate& c : list) {
        if (!Allowed(c) || started.count({c.transport, c.address, c.port}) != 0)
            continue;
        const bool udp = c.transport == 2;
        INetConnection* connection = udp ? CreateUdpMediaCon(this, nullptr) : CreateTcpMediaCon(this);
        if (connection == nullptr)
            continue;
        // A connection whose attempt did not begin is in neither the set nor m_records, so it has
        // to be destroyed here.
        if (connection->Connect(c.address, c.port, udp ? NET_MODE_UDP : NET_MODE_TCP, 0) != 0) {
            NetworkDestroyConnection(connection);
            continue;
        }
        started.insert({c.transport, c.address, c.port});
        // The number rises only for connections that really started, so it follows list order
        // without gaps.
        set->Add(connection, kind++, false);
        Record& record = m_records[connection];
        record.camera = camera;
        record.candidate = c;
        record.compose = std::make_unique<CMediaServerCompose>();
        record.compose->SetSink(this);
        record.tick = GetTickCount();
    }
    if (set->Count() == 0)
        return false;
    // Has to be tested before the race is stored below, since only the first race starts the
    // timer.
    if (m_races.empty() && m_timer != nullptr)
        m_timer->Start(kTickMs, 0);
    set->m_startTick = GetTickCount();
    set->m_deadline = kRaceDeadlineMs;
    m_races[camera] = Race{std::move(set), flagB};
    return true;
}

// Returns the limit in ms counted from the race's start, not a point in time; 0 means that the
// camera has no race.
uint32_t CMediaServerFromDServerImp::CNCSink::Deadline(uint32_t camera) const
{
    const auto it = m_races.find(camera);
    return it == m_races.end() ? 0 : it->second.set->m_deadline;
}

std::vector<INetConnection*> CMediaServerFromDServerImp::CNCSink::RaceConnections(uint32_t camera) const
{
    std::vector<INetConnection*> connections;
    for (const auto& [connection, record] : m_records) {
        if (record.camera == camera)
            connections.push_back(connection);
    }
    return connections;
}

// Forgets a connection without closing it; the race's set still holds it. The reassembler may be
// the caller further up the stack, so it is detached and parked in m_spentComposes rather than
// freed.
void CMediaServerFromDServerImp::CNCSink::DropRecord(INetConnection* connection)
{
    const auto it = m_records.find(connection);
    if (it == m_records.end())
        return;
    if (it->second.compose != nullptr) {
        it->second.compose->SetSink(nullptr);
        m_spentComposes.push_back(std::move(it->second.compose));
    }
    m_records.erase(it);
}

// Ends a race without reporting. DestroyAll takes every connection still in the set, so a winner
// must have been removed from it beforehand.
void CMediaServerFromDServerImp::CNCSink::FinishMediaRace(uint32_t camera)
{
    const auto it = m_races.find(camera);
    if (it == m_races.end())
        return;
    for (auto record = m_records.begin(); record != m_records.end();) {
        // Taken before DropRecord erases the current element, which would invalidate its iterator.
        auto next = std::next(record);
        if (record->second.camera == camera)
            DropRecord(record->first);
        record = next;
    }
    it->second.set->DestroyAll();
    m_races.erase(it);
    if (m_races.empty() && m_timer != nullptr)
        m_timer->Stop();
}

void CMediaServerFromDServerImp::CNCSink::CancelAllMediaRaces()
{
    while (!m_races.empty())
        FinishMediaRace(m_races.begin()->first);
}

// Hands the outcome to the owner; a null connection means that the race was lost. With a
// connection, record must not be null. Without an owner nobody can take the winner over, so it is
// closed and destroyed here.
void CMediaServerFromDServerImp::CNCSink::Report(uint32_t camera, INetConnection* connection, const Record* record,
                                                 uint8_t flagB)
{
    if (m_owner == nullptr) {
        if (connection != nullptr) {
            connection->Close(0);
            NetworkDestroyConnection(connection);
        }
        return;
    }
    if (connection == nullptr) {
        m_owner->OnMediaRaceResult(camera, nullptr, 0, 0, flagB, 0);
        return;
    }
    m_owner->OnMediaRaceResult(camera, connection, uint8_t(record->candidate.transport), record->candidate.lan, flagB,
                               record->loginValue);
}

// Settles the race if there is a winner or no connection is left; otherwise it stays open for
// later events or the deadline. The race is erased before Report, so the owner's callback no
// longer finds it.
void CMediaServerFromDServerImp::CNCSink::Decide(uint32_t camera)
{
    const auto it = m_races.find(camera);
    if (it == m_races.end())
        return;
    // Copied because FinishMediaRace erases the race that holds it.
    const uint8_t flagB = it->second.flagB;
    if (INetConnection* winner = it->second.set->GetBest()) {
        it->second.set->Remove(winner);
        // The record is moved out so that its candidate and log-in value survive until Report. Its
        // reassembler moves along, so DropRecord finds none and it is parked below instead.
        Record record = std::move(m_records[winner]);
        DropRecord(winner);
        if (record.compose != nullptr) {
            record.compose->SetSink(nullptr);
            m_spentComposes.push_back(std::move(record.compose));
        }
        FinishMediaRace(camera);
        Report(camera, winner, &record, flagB);
        return;
    }
    if (it->second.set->Count() == 0) {
        FinishMediaRace(camera);
        Report(camera, nullptr, nullptr, flagB);
    }
}

// Common path for a failed connect, a close and a refused log-in. A connection without a record is
// ignored, so a second event for the same one does no harm. The camera is copied before the record
// goes.
void CMediaServerFromDServerImp::CNCSink::OnCandidateFailed(INetConnection* connection)
{
    const auto record = m_records.find(connection);
    if (record == m_records.end())
        return;
    const uint32_t camera = record->second.camera;
    DropRecord(connection);
    const auto race = m_races.find(camera);
    if (race != m_races.end())
        race->second.set->OnClosed(connection, 0);
    Decide(camera);
}

// On success the log-in request goes out and the clocks change. If a connection succeeds after 800
// ms, it gets 10800 ms for its log-in, and a rival begun at the same moment gets 4800 ms more.
int CMediaServerFromDServerImp::CNCSink::OnConnect(int result, INetConnection* connection)
{
    if (result != 0) {
        OnCandidateFailed(connection);
        return 0;
    }
    const auto found = m_records.find(connection);
    if (found == m_records.end())
        return 0;
    Record& record = found->second;
    const auto race = m_races.find(record.camera);
    if (race == m_races.end())
        return 0;
    ServerConn::CServerConnHelper& set = *race->second.set;
    set.OnConnectResult(connection, 0);
    const uint32_t now = GetTickCount();
    record.window = ConnectedWindow(now - record.tick);
    record.tick = now;
    for (auto& [other, otherRecord] : m_records) {
        // A window already set is left alone, so later successes do not give slow rivals more
        // time.
        if (other == connection || otherRecord.camera != record.camera || otherRecord.window != 0)
            continue;
        if (set.IsConnected(other) && set.IsReady(other))
            continue;
        otherRecord.window = WaitingWindow(now - otherRecord.tick);
        otherRecord.tick = now;
    }
    if (m_owner == nullptr)
        return 0;
    ServerConn::MSLoginRequestBody body;
    // The 2 is what StartLogin also passes for a media connection, where the command connection
    // passes 1.
    ServerConn::InitMSLoginRequest(body, m_owner->GetUser(), 2, record.camera, 0, 1, 0);
    ServerConn::SendMSLoginRequest(connection, ServerConn::MSRequestHeader(ServerConn::kMSLoginRequest), body);
    return 0;
}

int CMediaServerFromDServerImp::CNCSink::OnClose(int, INetConnection* connection)
{
    OnCandidateFailed(connection);
    return 0;
}

int CMediaServerFromDServerImp::CNCSink::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    const auto found = m_records.find(connection);
    if (found == m_records.end() || length < 0)
        return 0;
    const auto race = m_races.find(found->second.camera);
    if (race == m_races.end() || race->second.set->IsReady(connection))
        return 0;
    ServerConn::PacketHeaderB0 header;
    const uint32_t n = uint32_t(length);
    if (!ServerConn::GetPacketHeaderB0(data, n, header) || header.segmentIndex > header.segmentTotal)
        return 0;
    // Add may come back through OnComposedMessage and drop this very record, so found must not be
    // used after it.
    found->second.compose->Add(header, data + ServerConn::PacketHeaderB0::kSize, n - ServerConn::PacketHeaderB0::kSize,
                               connection);
    // Add has returned, so the reassemblers parked during it can be freed.
    m_spentComposes.clear();
    return 0;
}

// Runs the log-in in two steps: a challenge is answered with a digest, and a good result makes the
// connection ready. A bad status or body drops the candidate; other commands are ignored.
void CMediaServerFromDServerImp::CNCSink::OnComposedMessage(const ServerConn::PacketHeaderB0& header, const uint8_t* body,
                                                            uint32_t length, INetConnection* connection)
{
    const auto found = m_records.find(connection);
    if (found == m_records.end() || m_owner == nullptr)
        return;
    Record& record = found->second;
    if (header.command == ServerConn::kMSLoginChallenge) {
        ServerConn::MSChallenge challenge{};
        if (header.status != 0 || !ServerConn::DecodeMSChallenge(body, length, challenge)) {
            OnCandidateFailed(connection);
            return;
        }
        // Each good answer restarts the connection's window at its present length.
        record.tick = GetTickCount();
        ServerConn::MSLoginDigest digest{};
        if (ServerConn::ComputeMSLoginDigest(digest, m_owner->GetUser(), m_owner->GetPassword(), challenge) ==
            ServerConn::MSDigest::NotMade) {
            OnCandidateFailed(connection);
            return;
        }
        ServerConn::SendMSLoginAnswer(connection, ServerConn::MSRequestHeader(ServerConn::kMSLoginAnswer), digest);
        return;
    }
    if (header.command != ServerConn::kMSLoginResult)
        return;
    ServerConn::MSLoginResult result;
    if (header.status != 0 || !ServerConn::DecodeMSLoginResult(body, length, result)) {
        OnCandidateFailed(connection);
        return;
    }
    record.tick = GetTickCount();
    record.loginValue = result.value1;
    // Copied because Decide may erase the record.
    const uint32_t camera = record.camera;
    const auto race = m_races.find(camera);
    if (race == m_races.end())
        return;
    ServerConn::CServerConnHelper& set = *race->second.set;
    set.SetReady(connection);
    const uint32_t d = GetTickCount() - set.m_startTick;
    // The first success limits how long the rest may go on. Counted from the race's start, 1500
    // gives 5500, 10000 gives 20000 and 20000 gives 36000, so rivals get 4 to 16 seconds more.
    const uint32_t shortened = d < 4000 ? d + 4000 : d < 16001 ? 2 * d : d + 16000;
    if (set.m_deadline == 0 || shortened < set.m_deadline)
        set.m_deadline = shortened;
    Decide(camera);
}

int CMediaServerFromDServerImp::CNCSink::OnTimer(uintptr_t, INetTimer*)
{
    m_spentComposes.clear();
    const uint32_t now = GetTickCount();
    // The cameras are copied first, because finishing a race erases it from m_races and the
    // owner's callback may change the map too.
    std::vector<uint32_t> cameras;
    for (const auto& [camera, race] : m_races)
        cameras.push_back(camera);
    for (uint32_t camera : cameras) {
        auto race = m_races.find(camera);
        if (race == m_races.end())
            continue;
        ServerConn::CServerConnHelper& set = *race->second.set;
        std::vector<INetConnection*> expired;
        for (const auto& [connection, record] : m_records) {
            // The unsigned difference stays right when the tick count wraps. A window of 0 means
            // that no limit has been set for this connection yet.
            if (record.camera == camera && record.window != 0 && now - record.tick > record.window &&
                !(set.IsConnected(connection) && set.IsReady(connection)))
                expired.push_back(connection);
        }
        for (INetConnection* connection : expired) {
            DropRecord(connection);
            set.OnClosed(connection, 0);
        }
        if (now - set.m_startTick < set.m_deadline)
            continue;
        std::vector<INetConnection*> remaining;
        for (const auto& [connection, record] : m_records) {
            if (record.camera == camera)
                remaining.push_back(connection);
        }
        // Records are moved aside so that the winner's candidate and log-in value outlive
        // FinishMediaRace. The reassemblers move with them and are parked after the report.
        std::map<INetConnection*, Record> kept;
        for (INetConnection* connection : remaining) {
            kept[connection] = std::move(m_records[connection]);
            DropRecord(connection);
        }
        set.DropUnconnected();
        const uint8_t flagB = race->second.flagB;
        INetConnection* winner = set.GetBest();
        // Without this, DestroyAll would destroy the connection about to be handed over.
        if (winner != nullptr)
            set.Remove(winner);
        set.DestroyAll();
        FinishMediaRace(camera);
        Report(camera, winner, winner == nullptr ? nullptr : &kept[winner], flagB);
        for (auto& [connection, record] : kept) {
            if (record.compose != nullptr) {
                record.compose->SetSink(nullptr);
                m_spentComposes.push_back(std::move(record.compose));
            }
        }
    }
    return 0;
}
