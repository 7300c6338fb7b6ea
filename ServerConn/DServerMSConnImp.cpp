/*
 * Races several connections to one media server and reports a single outcome to the listener's
 * sink. Select picks the variant and Start creates the timer and makes the attempts; connections
 * that come up, dialled or adopted, become candidates in a map ordered by (kind, index), where a
 * lower kind is preferred. OnConnect sends the log-in, and OnReceive feeds the candidate's
 * composer, which calls OnComposedMessage to step through challenge, result and, for a camera list
 * route, the list reply. Removals, log-ins and timer ticks lead to Evaluate, which finishes when
 * the leading kind is logged in or time runs out. Finish sets m_state, which stops later
 * evaluation.
 */
#include "DServerMSConnImp.h"

#include "AddressHelpers.h"
#include "CDServerMSConnection.h"
#include "MSCommandReplies.h"
#include "MSLoginMessages.h"
#include "MSRequestHeader.h"
#include "MSSimpleRequests.h"
#include "ServerConnExceptions.h"
#include "platform/time/clock.h"

#include <algorithm>
#include <vector>

namespace ServerConn {
namespace {

// Windows and deadlines are checked on this tick, so they may be noticed up to about a second
// late.
constexpr uint32_t kTickMs = 1000;
constexpr uint32_t kMaxWindow = 90000;

// Bits of the request's method mask. A mask of 0 allows all methods; otherwise all the bits an
// attempt needs must be set.
enum MaskBit : uint32_t {
    kLan = 0x1,
    kPublic = 0x2,
    kTcp = 0x4,
    kUdp = 0x8,
    kPort80 = 0x10,
    kListenerUdpPublic = 0x40,
    kPlain = 0x400,
    kExternal = 0x800,
    kIncoming = 0x1000,
    kOwnSocket = 0x2000,
    kListenerSocket = 0x4000,
};

// Port slots of an address record.
enum Port { kExtTcp1, kExtUdp1, kTcp1, kUdp1, kExtTcp2, kExtUdp2, kTcp2, kUdp2 };

// Values index kOps, so the two must keep the same order.
enum Op { kUdpLan, kTcpLan, kUdpPublic, kUdpPublicExt, kUdpPublicL, kUdpPublicExtL, kTcpPublic, kTcpPublicExt, kTcpLan80, kTcpPublic80 };

struct OpSpec {
    bool udp;
    bool port80;
    bool lan;
    bool external;
    bool listenerSocket;
};

constexpr OpSpec kOps[] = {
    {true, false, true, false, false},   // kUdpLan
    {false, false, true, false, false},  // kTcpLan
    {true, false, false, false, false},  // kUdpPublic
    {true, false, false, true, false},   // kUdpPublicExt
    {true, false, false, false, true},   // kUdpPublicL
    {true, false, false, true, true},    // kUdpPublicExtL
    {false, false, false, false, false}, // kTcpPublic
    {false, false, false, true, false},  // kTcpPublicExt
    {false, true, true, false, false},   // kTcpLan80
    {false, true, false, false, false},  // kTcpPublic80
};

bool IsU(MSRouteClass c)
{
    return c == MSRouteClass::ULL || c == MSRouteClass::ULP || c == MSRouteClass::UPL || c == MSRouteClass::UPP;
}

// Unsigned subtraction keeps the elapsed time right when the tick counter wraps past zero.
uint32_t Since(uint32_t tick) { return GetTickCount() - tick; }

// Time allowed to a candidate still unconnected when another one connects, from the race's age e:
// 3000 gives 7000, 10000 gives 20000, 20000 gives 36000. The pieces meet at 4000 and 16000, so the
// window never jumps.
uint32_t ShortWindow(uint32_t e)
{
    uint32_t w = e < 4000 ? e + 4000 : e <= 16000 ? 2 * e : e + 16000;
    return std::min(w, kMaxWindow);
}

// Time allowed to a connected candidate, and the limit on the race after a log-in: 3000 gives
// 13000, 20000 gives 40000. From e = 45000 the result is held at kMaxWindow.
uint32_t LongWindow(uint32_t e)
{
    uint32_t w = e < 10000 ? e + 10000 : e <= 60000 ? 2 * e : e + 60000;
    return std::min(w, kMaxWindow);
}

}  // namespace

// In both flag words bit 1 means UDP and bit 0 a public address. Client 3 with server 2 gives udp,
// a public client and a server behind a router, hence UPL.
MSRouteClass RouteClassOf(uint16_t clientFlags, uint16_t serverFlags)
{
    const bool udp = (clientFlags & 2) != 0 && (serverFlags & 2) != 0;
    const bool clientPublic = (clientFlags & 1) != 0;
    const bool serverPublic = (serverFlags & 1) != 0;
    static constexpr MSRouteClass kClasses[2][2][2] = {
        {{MSRouteClass::TLL, MSRouteClass::TLP}, {MSRouteClass::TPL, MSRouteClass::TPP}},
        {{MSRouteClass::ULL, MSRouteClass::ULP}, {MSRouteClass::UPL, MSRouteClass::UPP}},
    };
    return kClasses[udp][clientPublic][serverPublic];
}

// Form 2 serves one camera, form 1 a list of them. Windows are measured from the start tick taken
// here, not from the first attempt.
CDServerMSConnImp::CDServerMSConnImp(const DServerMSConnRequest& request, MSRouteClass routeClass)
    : m_class(routeClass), m_handle(request.handle), m_form(request.single != nullptr ? 2 : 1),
      m_mask(request.methodMask), m_sink(request.listenerSink), m_listener(request.listener),
      m_startTick(GetTickCount())
{
    if (m_form == 1) {
        for (const DServerCameraRecord& camera : request.route->cameras)
            m_cameras.insert(camera.cameraNumber);
        if (m_cameras.empty())
            throw camempty_exception();
    } else {
        m_singleCamera = request.single->camera;
        if (m_singleCamera == 0)
            throw camempty_exception();
    }
}

CDServerMSConnImp::~CDServerMSConnImp()
{
    // Must come before the reset below, because dropping candidates can still park connections in
    // m_gargabe.
    DropAllCandidates();
    m_state = 0;
    m_gargabe.reset();
}

std::unique_ptr<CDServerMSConnImp> CDServerMSConnImp::Select(const DServerMSConnRequest& request)
{
    if (request.route == nullptr && request.single == nullptr)
        throw camnull_exception();
    if (request.route != nullptr && request.route->cameras.empty())
        throw camnull_exception();
    const MSAddressRecord& address = request.route != nullptr ? request.route->address : request.single->address;
    const ClientNetRecord& client = request.route != nullptr ? request.route->client : request.single->client;
    auto resolve = [&](size_t i) { return i < address.addresses.size() ? IpStringToHostLong(address.addresses[i]) : 0u; };
    // An address value of 0 counts as no address. One usable address out of the three is enough to
    // go on.
    if (resolve(0) == 0 && resolve(1) == 0 && IpStringToHostLong(address.address) == 0)
        throw connnull_exception();
    std::unique_ptr<CDServerMSConnImp> route;
    switch (RouteClassOf(client.flags, address.flags)) {
    case MSRouteClass::TLL: route = std::make_unique<CDServerMSConnTLLImp>(request); break;
    case MSRouteClass::TLP: route = std::make_unique<CDServerMSConnTLPImp>(request); break;
    case MSRouteClass::TPL: route = std::make_unique<CDServerMSConnTPLImp>(request); break;
    case MSRouteClass::TPP: route = std::make_unique<CDServerMSConnTPPImp>(request); break;
    case MSRouteClass::ULL: route = std::make_unique<CDServerMSConnULLImp>(request); break;
    case MSRouteClass::ULP: route = std::make_unique<CDServerMSConnULPImp>(request); break;
    case MSRouteClass::UPL: route = std::make_unique<CDServerMSConnUPLImp>(request); break;
    case MSRouteClass::UPP: route = std::make_unique<CDServerMSConnUPPImp>(request); break;
    }
    // If Start throws, the unique_ptr destroys the route, and its destructor stops the timer and
    // releases the attempts already made.
    route->Start(address, client);
    return route;
}

void CDServerMSConnImp::Start(const MSAddressRecord& address, const ClientNetRecord& client)
{
    m_user = address.user;
    m_password = address.password;
    m_timer = CreateNetTimer(this);
    if (m_timer == nullptr)
        throw timernull_exception();
    m_timer->Start(kTickMs, 0);
    // Has to exist before the race can end, since Finish uses it without a null check.
    m_gargabe = std::make_unique<CDServerMSConnImpGargabe>();
    StartAttempts(address, client);
}

// Makes one attempt if the address, port, mask and earlier attempts allow it. True means the
// attempt was made, even if it failed at once; false means it was skipped.
bool CDServerMSConnImp::Try(uint32_t kind, uint32_t index, int op, uint32_t address, uint16_t port)
{
    const OpSpec& spec = kOps[op];
    // Port 80 belongs to the port 80 operations alone: an address record listing 80 in an ordinary
    // slot gets no attempt from that slot.
    if (address == 0 || port == 0 || (port == 80) != spec.port80)
        return false;
    if (m_mask != 0) {
        // Collects the mask bits this operation needs. kTcpLan needs 0x2000 + 0x1 + 0x4 + 0x400 =
        // 0x2405; kTcpPublic80 needs just 0x2000 + 0x2 + 0x10 = 0x2012, with no transport or plain
        // bit.
        uint32_t needs = spec.listenerSocket ? kListenerSocket : kOwnSocket;
        needs |= spec.lan ? kLan : kPublic;
        if (spec.port80)
            needs |= kPort80;
        else
            needs |= (spec.udp ? kUdp : kTcp) | (spec.external ? kExternal : kPlain);
        if ((m_mask & needs) != needs)
            return false;
    }
    INetAcceptor* acceptor = nullptr;
    // These operations dial from the listener's own UDP socket, so without a listener or its
    // acceptor there is nothing to try.
    if (spec.listenerSocket) {
        acceptor = m_listener == nullptr ? nullptr : m_listener->GetUdpAcceptor();
        if (acceptor == nullptr)
            return false;
    }
    // Recorded after the checks above, so a skipped operation does not block a later one. When a
    // public target equals a LAN target already tried, the earlier and more preferred kind keeps
    // it.
    if (!m_tried.insert({spec.udp, spec.listenerSocket, address, port}).second)
        return false;
    INetConnection* connection = spec.udp ? CreateUdpMediaCon(this, acceptor) : CreateTcpMediaCon(this);
    if (connection == nullptr)
        return true;
    if (connection->Connect(address, port, spec.udp ? NET_MODE_UDP : NET_MODE_TCP, 0) != 0) {
        NetworkDestroyConnection(connection);
        return true;
    }
    CandidateSpec candidate;
    candidate.kind = kind;
    candidate.index = index;
    candidate.first = connection;
    // Connections on the listener's socket are parked when they lose, instead of being destroyed
    // at once.
    candidate.park = spec.listenerSocket ? 1 : 0;
    candidate.lan = spec.lan ? 1 : 0;
    AddCandidate(candidate);
    return true;
}

// Lower kinds win, so the numbers set the preference: LAN before public, and UDP before TCP within
// each. The kinds left out for TPL, ULL and UPL are used by their incoming connections.
void CDServerMSConnImp::StartAttempts(const MSAddressRecord& address, const ClientNetRecord& client)
{
    auto lan = [&](size_t i) { return i < address.addresses.size() ? IpStringToHostLong(address.addresses[i]) : 0u; };
    const uint32_t l1 = lan(0);
    const uint32_t l2 = lan(1);
    const uint32_t p = IpStringToHostLong(address.address);
    const auto& ports = address.ports;
    const bool u = IsU(m_class);

    // LAN UDP is tried in the T classes too; the class restricts public UDP only.
    Try(1, 1, kUdpLan, l1, ports[kUdp1]);
    Try(1, 2, kUdpLan, l2, ports[kUdp1]);
    Try(3, 1, kTcpLan, l1, ports[kTcp1]);
    Try(3, 2, kTcpLan, l2, ports[kTcp1]);
    if (u) {
        Try(5, 1, kUdpPublic, p, ports[kUdp1]);
        Try(5, 2, kUdpPublic, p, ports[kUdp2]);
        Try(5, 3, kUdpPublicExt, p, ports[kExtUdp1]);
        Try(5, 4, kUdpPublicExt, p, ports[kExtUdp2]);
    }
    // The mask needs this bit in addition to those Try asks for.
    if (m_class == MSRouteClass::ULL && (m_mask == 0 || (m_mask & kListenerUdpPublic) != 0)) {
        Try(7, 1, kUdpPublicL, p, ports[kUdp1]);
        Try(7, 2, kUdpPublicExtL, p, ports[kExtUdp1]);
    }
    // Public TCP ranks just after the last UDP kind: 5 without public UDP, 9 for ULL, whose
    // listener attempts use 7, and 7 for the other U classes.
    const uint32_t k = !u ? 5 : m_class == MSRouteClass::ULL ? 9 : 7;
    Try(k, 1, kTcpPublic, p, ports[kTcp1]);
    Try(k, 2, kTcpPublic, p, ports[kTcp2]);
    Try(k, 3, kTcpPublicExt, p, ports[kExtTcp1]);
    Try(k, 4, kTcpPublicExt, p, ports[kExtTcp2]);

    // Either low bit enables port 80 in the T classes, but the U classes need bit 1: a value of 1
    // gives TLL these attempts and ULL none.
    if ((client.port80Bits & (u ? 2 : 3)) != 0) {
        switch (m_class) {
        case MSRouteClass::TLL:
            Try(7, 1, kTcpLan80, l1, 80);
            Try(7, 2, kTcpLan80, l2, 80);
            Try(9, 1, kTcpPublic80, p, 80);
            break;
        // With a public server the public address goes ahead of the LAN ones, the reverse of TLL.
        case MSRouteClass::TLP:
        case MSRouteClass::TPP:
            Try(7, 1, kTcpPublic80, p, 80);
            Try(9, 1, kTcpLan80, l1, 80);
            Try(9, 2, kTcpLan80, l2, 80);
            break;
        case MSRouteClass::TPL: Try(11, 1, kTcpPublic80, p, 80); break;
        case MSRouteClass::ULL:
            Try(15, 1, kTcpLan80, l1, 80);
            Try(15, 2, kTcpLan80, l2, 80);
            Try(17, 1, kTcpPublic80, p, 80);
            break;
        case MSRouteClass::ULP:
        case MSRouteClass::UPP:
            Try(9, 1, kTcpPublic80, p, 80);
            Try(11, 1, kTcpLan80, l1, 80);
            Try(11, 2, kTcpLan80, l2, 80);
            break;
        case MSRouteClass::UPL: Try(13, 1, kTcpPublic80, p, 80); break;
        }
    }

    const bool takesIncoming =
        m_class == MSRouteClass::TPL || m_class == MSRouteClass::ULL || m_class == MSRouteClass::UPL;
    // Such a route may start with no candidates at all, because the media server may still connect
    // to the listener; hence the return before the check for emptiness.
    if (takesIncoming && (m_mask == 0 || (m_mask & kIncoming) != 0)) {
        EnableIncoming();
        return;
    }
    if (m_candidates.empty())
        throw connnull_exception();
}

// Takes over the connection. Before Start has made m_gargabe, a connection meant for parking is
// closed and destroyed as well.
void CDServerMSConnImp::Release(INetConnection* connection, bool park)
{
    if (connection == nullptr)
        return;
    if (park && m_gargabe != nullptr) {
        m_gargabe->Park(connection);
        return;
    }
    connection->Close(0);
    NetworkDestroyConnection(connection);
}

// Sends the user name; the password is used later, in the digest that answers the challenge.
void CDServerMSConnImp::SendLogin(INetConnection* connection)
{
    MSLoginRequestBody body;
    InitMSLoginRequest(body, m_user, 1, 0, 0, 1, 0);
    SendMSLoginRequest(connection, MSRequestHeader(kMSLoginRequest), body);
}

void CDServerMSConnImp::AddCandidate(const CandidateSpec& spec)
{
    // Kind 0 is how the variants refuse a connection they have no index left for. In state 2 the
    // parked connections are already destroyed, so a late arrival is destroyed too rather than
    // parked.
    if (spec.kind == 0 || m_state != 0) {
        Release(spec.first, spec.park != 0 && m_state <= 1);
        Release(spec.second, false);
        return;
    }
    Candidate candidate;
    candidate.loginAtOnce = spec.loginAtOnce;
    candidate.first = spec.first;
    candidate.park = spec.park;
    candidate.connected = spec.connected;
    candidate.lan = spec.lan;
    candidate.second = spec.second;
    candidate.secondConnected = spec.secondConnected;
    candidate.secondReady = spec.loginAtOnce != 0 && spec.second != nullptr ? 1 : 0;
    // An adopted connection is already up and gets no OnConnect, so its window and log-in start
    // here.
    if (spec.loginAtOnce != 0) {
        candidate.window = LongWindow(Since(m_startTick));
        candidate.windowStart = GetTickCount();
    }
    // One composer per candidate keeps the segments of different connections apart.
    candidate.compose = std::make_unique<CMediaServerCompose>();
    candidate.compose->SetSink(this);
    // The key must be unused: assigning over an entry would lose its connection pointers without
    // releasing them.
    m_candidates[{spec.kind, spec.index}] = std::move(candidate);
    if (spec.loginAtOnce != 0) {
        StartWindows();
        SendLogin(spec.first);
    }
}

CDServerMSConnImp::Candidate* CDServerMSConnImp::Find(INetConnection* connection, Key* key)
{
    for (auto& [k, candidate] : m_candidates) {
        if (candidate.first == connection || candidate.second == connection) {
            if (key != nullptr)
                *key = k;
            return &candidate;
        }
    }
    return nullptr;
}

// Leaves the map entry for the caller to erase. destroyNow overrides parking and is used for
// connections that failed or closed.
void CDServerMSConnImp::ReleaseCandidate(Candidate& candidate, bool destroyNow)
{
    Release(candidate.first, !destroyNow && candidate.park != 0);
    Release(candidate.second, false);
    candidate.first = nullptr;
    candidate.second = nullptr;
    if (candidate.compose != nullptr) {
        // It may be the one delivering the message being handled: freed once that returns.
        candidate.compose->SetSink(nullptr);
        m_spentComposes.push_back(std::move(candidate.compose));
    }
}

void CDServerMSConnImp::RemoveCandidate(INetConnection* connection, bool destroyNow)
{
    Key key;
    Candidate* candidate = Find(connection, &key);
    if (candidate == nullptr)
        return;
    ReleaseCandidate(*candidate, destroyNow);
    m_candidates.erase(key);
    // May finish the race and call the sink, so callers must not touch their candidate pointer
    // after RemoveCandidate.
    Evaluate();
}

// Does not evaluate, so Finish can call it without recursion. Clearing m_timer lets the destructor
// call it again after Finish.
void CDServerMSConnImp::DropAllCandidates()
{
    if (m_timer != nullptr) {
        m_timer->Stop();
        NetworkDestroyTimer(m_timer);
        m_timer = nullptr;
    }
    for (auto& [key, candidate] : m_candidates)
        ReleaseCandidate(candidate, false);
    m_candidates.clear();
}

// Starts the clock of candidates that have none yet. Until some connection comes up they wait
// without a limit of their own; if one comes up at 3000 ms, the others get 7000 ms from then.
void CDServerMSConnImp::StartWindows()
{
    const uint32_t e = Since(m_startTick);
    for (auto& [key, candidate] : m_candidates) {
        if (candidate.window == 0 && !candidate.LoggedIn()) {
            candidate.window = ShortWindow(e);
            candidate.windowStart = GetTickCount();
        }
    }
}

// Leaves the evaluation to OnTimer, so several candidates can expire before the outcome is judged.
void CDServerMSConnImp::ExpireCandidates()
{
    for (auto it = m_candidates.begin(); it != m_candidates.end();) {
        Candidate& candidate = it->second;
        if (candidate.window != 0 && !candidate.LoggedIn() && Since(candidate.windowStart) > candidate.window) {
            ReleaseCandidate(candidate, false);
            it = m_candidates.erase(it);
        } else {
            ++it;
        }
    }
}

bool CDServerMSConnImp::WindowExpired() const
{
    return Since(m_startTick) > m_raceWindow || (m_deadlineArmed && Since(m_deadlineStart) >= m_deadlineMs);
}

// Keys sort by kind first, so the leading kind is one run at the front of the map. For an empty
// map the variant decides: true lets Evaluate report failure, false keeps waiting for incoming
// connections.
bool CDServerMSConnImp::LeadingKindLoggedIn()
{
    if (m_candidates.empty())
        return MayFinishWhenEmpty();
    const uint32_t kind = m_candidates.begin()->first.first;
    for (const auto& [key, candidate] : m_candidates) {
        if (key.first != kind)
            break;
        if (candidate.LoggedIn())
            return true;
    }
    return false;
}

// A logged-in candidate waits while a more preferred kind is still trying. With kind 3 logged in
// and kind 1 pending, the race goes on until kind 1 is gone or the time is up.
void CDServerMSConnImp::Evaluate()
{
    if (m_state != 0)
        return;
    if (LeadingKindLoggedIn())
        Finish();
    else if (WindowExpired())
        TrimLeaders();
}

// Time is up, so unfinished leaders give way. With two pending candidates of kind 1 and a
// logged-in one of kind 3, both of kind 1 are dropped and kind 3 wins.
void CDServerMSConnImp::TrimLeaders()
{
    while (!m_candidates.empty() && !LeadingKindLoggedIn()) {
        ReleaseCandidate(m_candidates.begin()->second, false);
        m_candidates.erase(m_candidates.begin());
    }
    Finish();
}

void CDServerMSConnImp::Finish()
{
    // Keeps the report to the sink to a single one.
    if (m_state != 0)
        return;
    auto winner = std::find_if(m_candidates.begin(), m_candidates.end(),
                               [](const auto& entry) { return entry.second.LoggedIn(); });
    if (winner == m_candidates.end()) {
        DropAllCandidates();
        m_state = 2;
        // Comes after DropAllCandidates, which may have just parked some of the losers.
        m_gargabe->DestroyAllParked();
        m_sink->OnMSConnection(m_handle, nullptr, nullptr, 0, 0, 0, 0xFFFF, 0, 0);
        return;
    }
    Candidate& best = winner->second;
    INetConnection* first = best.first;
    INetConnection* second = best.second;
    const bool parked = best.park != 0;
    const uint32_t loginAtOnce = best.loginAtOnce;
    const uint32_t lanByte = best.lan;
    const uint32_t version = best.version;
    const uint32_t serverKind = best.serverKind;
    const uint32_t confirmTick = best.confirmTick;
    // The winner's connections are taken out of the entry, and its values copied above, because
    // DropAllCandidates releases what the entries still hold and erases them.
    best.first = nullptr;
    best.second = nullptr;
    DropAllCandidates();
    // A parked-type winner leaves the other parked connections alive in m_gargabe; otherwise they
    // are destroyed now.
    m_state = parked ? 1 : 2;
    if (!parked)
        m_gargabe->DestroyAllParked();
    // Last step, with the state already set, so calls back into the route find it finished. Events
    // on the handed-over connections match no candidate here and are ignored.
    m_sink->OnMSConnection(m_handle, first, second, loginAtOnce, lanByte, 0, version, serverKind, confirmTick);
}

std::vector<std::pair<uint32_t, uint32_t>> CDServerMSConnImp::CandidateKeys() const
{
    std::vector<std::pair<uint32_t, uint32_t>> keys;
    for (const auto& [key, candidate] : m_candidates)
        keys.push_back(key);
    return keys;
}

bool CDServerMSConnImp::AcceptsListedCamera(uint32_t camera)
{
    return m_form == 1 && IsAcceptingIncoming() && m_cameras.count(camera) != 0;
}

bool CDServerMSConnImp::AcceptsSingleCamera(uint32_t camera)
{
    return m_form == 2 && IsAcceptingIncoming() && camera == m_singleCamera;
}

// The route owns what it is given; a variant that takes no incoming connections closes and
// destroys it.
void CDServerMSConnImp::AdoptIncomingConnection(INetConnection* connection, uint32_t)
{
    Release(connection, false);
}

// A new deadline can only bring the end forward. With 10000 set and 4000 passed, 6000 remain: 5000
// replaces it, 8000 is ignored. Once a deadline has passed, later ones are ignored too.
void CDServerMSConnImp::SetDeadline(uint32_t milliseconds)
{
    if (m_deadlineArmed) {
        const uint32_t passed = Since(m_deadlineStart);
        if (passed < m_deadlineMs && milliseconds < m_deadlineMs - passed)
            m_deadlineArmed = false;
    }
    if (!m_deadlineArmed) {
        m_deadlineArmed = true;
        m_deadlineStart = GetTickCount();
        m_deadlineMs = milliseconds;
    }
}

int CDServerMSConnImp::OnConnect(int result, INetConnection* connection)
{
    if (result != 0) {
        RemoveCandidate(connection, true);
        return 0;
    }
    Candidate* candidate = Find(connection);
    if (candidate == nullptr)
        return 0;
    if (candidate->first == connection) {
        candidate->connected = 1;
        // Set before StartWindows, which would otherwise give this candidate the short window.
        candidate->window = LongWindow(Since(m_startTick));
        candidate->windowStart = GetTickCount();
        StartWindows();
        SendLogin(connection);
    } else {
        candidate->secondConnected = 1;
        candidate->secondReady = 1;
        Evaluate();
    }
    return 0;
}

int CDServerMSConnImp::OnClose(int, INetConnection* connection)
{
    // Closing either connection of a pair drops the whole candidate, partner included.
    RemoveCandidate(connection, true);
    return 0;
}

int CDServerMSConnImp::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    Candidate* candidate = Find(connection);
    // Log-in replies are read from the first connection alone, and packets after the log-in is
    // complete are dropped.
    if (candidate == nullptr || candidate->first != connection || candidate->LoggedIn() || length < 0)
        return 0;
    PacketHeaderB0 header;
    const uint32_t n = uint32_t(length);
    // Must refuse packets shorter than the header, or the length passed to Add would wrap around.
    if (!GetPacketHeaderB0(data, n, header) || header.segmentIndex > header.segmentTotal)
        return 0;
    // May deliver a message that removes this candidate, so candidate is not used afterwards.
    // Composers retired meanwhile are freed on the next line, once Add has returned.
    candidate->compose->Add(header, data + PacketHeaderB0::kSize, n - PacketHeaderB0::kSize, connection);
    m_spentComposes.clear();
    return 0;
}

int CDServerMSConnImp::OnTimer(uintptr_t, INetTimer*)
{
    m_spentComposes.clear();
    // Expiry goes first so that the same tick can let the next kind take the lead.
    ExpireCandidates();
    Evaluate();
    return 0;
}

void CDServerMSConnImp::OnLoggedIn(Candidate& candidate)
{
    candidate.confirmTick = GetTickCount();
    candidate.loggedIn = 1;
    // The first log-in shortens the race and later ones cannot extend it. A log-in at 3000 ms ends
    // the race 13000 ms after its start, which leaves more preferred kinds 10000 ms.
    m_raceWindow = std::min(m_raceWindow, LongWindow(Since(m_startTick)));
    Evaluate();
}

// Moves one candidate a step through the log-in. A non-zero status or an undecodable body drops
// it, and each removal is followed by a return because the candidate no longer exists.
void CDServerMSConnImp::OnComposedMessage(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                          INetConnection* connection)
{
    Candidate* candidate = Find(connection);
    if (candidate == nullptr || m_state != 0)
        return;
    switch (header.command) {
    case kMSLoginChallenge: {
        MSChallenge challenge{};
        if (header.status != 0 || !DecodeMSChallenge(body, length, challenge)) {
            RemoveCandidate(connection, false);
            return;
        }
        // A valid reply restarts the window at its old length, so the limit applies to each wait
        // and not to the whole log-in.
        candidate->windowStart = GetTickCount();
        MSLoginDigest digest{};
        if (ComputeMSLoginDigest(digest, m_user, m_password, challenge) == MSDigest::NotMade) {
            RemoveCandidate(connection, false);
            return;
        }
        SendMSLoginAnswer(connection, MSRequestHeader(kMSLoginAnswer), digest);
        return;
    }
    case kMSLoginResult: {
        MSLoginResult result;
        if (header.status != 0 || !DecodeMSLoginResult(body, length, result)) {
            RemoveCandidate(connection, false);
            return;
        }
        candidate->version = header.version;
        candidate->serverKind = ServerKindOf(result.value2);
        // A single-camera route needs no camera list, so the result alone completes the log-in.
        if (m_form == 2) {
            OnLoggedIn(*candidate);
            return;
        }
        candidate->windowStart = GetTickCount();
        MSEmptyRequest request;
        InitMSCameraListRequest(request);
        EncodeMSCameraListRequest(connection, MSRequestHeader(16), request);
        return;
    }
    case 17: {
        if (m_form != 1)
            return;
        MSCameraList list;
        // One wanted camera on the server's list is enough; the route does not require all of
        // them.
        const bool listed = header.status == 0 && DecodeMSCameraList(body, length, list) &&
                            std::any_of(list.cameras.begin(), list.cameras.end(), [&](const MSCameraEntry& entry) {
                                return m_cameras.count(entry.values[0]) != 0;
                            });
        if (!listed) {
            RemoveCandidate(connection, false);
            return;
        }
        OnLoggedIn(*candidate);
        return;
    }
    default:
        return;
    }
}

// Takes a UDP connection opened by the media server. The adopted ones share one kind and so rank
// equally; the index records the order of arrival.
void CDServerMSConnUdpInImp::AdoptIncomingConnection(INetConnection* connection, uint32_t greetingValue)
{
    const int type = connection->GetType();
    if (!m_accepting || (type != 2 && type != 3) || (greetingValue & 3) == 0) {
        Release(connection, false);
        return;
    }
    connection->SetSink(this);
    // Set even when no index is left, and from then on an empty map may end the race early.
    m_arrived = true;
    CandidateSpec spec;
    // Indexes run from the kind up to but excluding m_last: ULL takes 11 to 14, and a fifth
    // connection gets kind 0, which AddCandidate releases.
    spec.kind = m_next < m_last ? m_kind : 0;
    spec.index = m_next;
    spec.loginAtOnce = 1;
    spec.first = connection;
    spec.park = 1;
    spec.connected = 1;
    if (m_next < m_last)
        ++m_next;
    AddCandidate(spec);
}

CDServerMSConnTPLImp::CDServerMSConnTPLImp(const DServerMSConnRequest& r)
    : CDServerMSConnImp(r, MSRouteClass::TPL), m_singleForm(r.single != nullptr)
{
}

CDServerMSConnTPLImp::~CDServerMSConnTPLImp()
{
    // A held half belongs to no candidate, so the base destructor would not release it.
    Release(m_held, false);
    m_held = nullptr;
}

void CDServerMSConnTPLImp::EnableIncoming()
{
    m_accepting = true;
    // Made together with m_accepting, so the sink exists whenever a connection can be held.
    m_inSink = std::make_unique<CInNetSink>(*this);
}

// For a camera list, the first arrival is held and the next completes the pair, the held one
// becoming the log-in connection. A single-camera route makes a candidate of each arrival.
void CDServerMSConnTPLImp::AdoptIncomingConnection(INetConnection* connection, uint32_t greetingValue)
{
    const int type = connection->GetType();
    // A finished route holds no first half of a pair that can never become a candidate.
    if (!m_accepting || FinishState() != 0 || (type != 130 && type != 131) || (greetingValue & 3) == 0) {
        Release(connection, false);
        return;
    }
    if (!m_singleForm && m_held == nullptr) {
        m_held = connection;
        // m_arrived stays unset for half a pair, so an empty route keeps waiting for the other
        // half.
        connection->SetSink(m_inSink.get());
        return;
    }
    connection->SetSink(this);
    m_arrived = true;
    CandidateSpec spec;
    // Indexes 7 to 10 allow four candidates; after that kind 0 has AddCandidate release the
    // connections.
    spec.kind = m_next < 11 ? 7 : 0;
    spec.index = m_next;
    spec.loginAtOnce = 1;
    spec.connected = 1;
    if (m_next < 11)
        ++m_next;
    if (m_singleForm) {
        spec.first = connection;
    } else {
        // The route has to become the sink before AddCandidate sends the log-in, since CInNetSink
        // ignores received data.
        m_held->SetSink(this);
        spec.first = m_held;
        spec.second = connection;
        spec.secondConnected = 1;
        m_held = nullptr;
    }
    AddCandidate(spec);
}

int CDServerMSConnTPLImp::CInNetSink::OnClose(int, INetConnection* connection)
{
    // Forgetting the held connection lets the next arrival start a new pair instead of joining a
    // closed one.
    if (m_owner.m_held == connection)
        m_owner.m_held = nullptr;
    connection->Close(0);
    NetworkDestroyConnection(connection);
    return 0;
}

}  // namespace ServerConn
