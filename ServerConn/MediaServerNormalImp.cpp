/*
 * Races candidate connections for one session and hands each winner to the base class for log-in.
 * Constructing the session starts the command race at once; its single result either becomes the
 * command connection or closes the session and reports code 1. Media races come later, since they
 * need the command connection, and run side by side, one opening per camera, on one shared timer.
 * The two sinks keep only race state, and the Race functions decide who wins. Network callbacks
 * that can end a race run inside a CallbackScope, because the event they lead to may end the
 * session.
 */
#include "MediaServerNormalImp.h"

#include "AddressHelpers.h"
#include "CandidateRace.h"
#include "IMSMedia.h"
#include "IServerConnectSink.h"
#include "RaceCandidates.h"
#include "ServerConnExceptions.h"
#include "platform/time/clock.h"

#include <vector>

using namespace ServerConn;

namespace {

// Bits tested through Allows. A mask of 0x280, for example, permits TCP to the session's port and
// to port 80 but no UDP, while 0 permits all three.
constexpr uint32_t kMaskTcp = 0x80;
constexpr uint32_t kMaskUdp = 0x100;
constexpr uint32_t kMaskPort80 = 0x200;

// One connection to try. The kind goes to the helper set with the connection; the command race has
// no use for transport, while the media race reports it with the winner.
struct CandidatePlan {
    int kind;
    bool udp;
    uint16_t port;
    uint8_t transport;  // 1 TCP, 2 UDP
};

}  // namespace

// ---- the command race ----

class CMediaServerNormalImp::CNCCommandSink : public INetConnectionSink, public INetTimerSink {
public:
    // Port 80 as the session's own port leaves one plan, TCP under the port-80 bit. With port
    // 8000, tryPort80 set and mask 0 there are three plans; with mask 0x100 only the UDP one
    // remains.
    explicit CNCCommandSink(CMediaServerNormalImp* owner) : m_pOwner(owner)
    {
        const bool port80 = owner->m_port == 80;
        std::vector<CandidatePlan> plans;
        if (owner->Allows(port80 ? kMaskPort80 : kMaskTcp))
            plans.push_back({1, false, owner->m_port, 1});
        if (!port80 && owner->Allows(kMaskUdp))
            plans.push_back({2, true, owner->m_port, 2});
        if (owner->m_tryPort80 != 0 && !port80 && owner->Allows(kMaskPort80))
            plans.push_back({3, false, 80, 1});
        for (const CandidatePlan& plan : plans)
            if (INetConnection* c = StartRaceCandidate(this, plan.udp, owner->m_host, plan.port))
                m_set.Add(c, plan.kind, true);
        // A candidate that does not start is skipped; the session's constructor fails only when
        // none did. The timer does not exist yet, so the throw leaves none behind.
        if (m_set.Count() == 0)
            throw connnull_exception();
        m_set.m_startTick = GetTickCount();
        // The timer stays stopped until a race step asks for a delay in Apply.
        m_pTimer = CreateNetTimer(this);
        if (m_pTimer != nullptr)
            m_pTimer->Stop();
    }

    ~CNCCommandSink() override { Shutdown(); }

    // Closes the losing candidates and the timer at once; the object itself may still be on
    // the stack of one of their callbacks.
    void Shutdown()
    {
        // May run twice, from OnCommandConnectResult and again from the destructor, so the timer
        // pointer is cleared once the timer is destroyed.
        m_set.DestroyAll();
        if (m_pTimer != nullptr) {
            NetworkDestroyTimer(m_pTimer);
            m_pTimer = nullptr;
        }
    }

    int OnConnect(int result, INetConnection* connection) override
    {
        CallbackScope scope(m_pOwner);
        Apply(RaceOnConnect(m_set, connection, result, GetTickCount()));
        return 0;
    }

    int OnClose(int reason, INetConnection* connection) override
    {
        CallbackScope scope(m_pOwner);
        Apply(RaceOnClose(m_set, connection, reason));
        return 0;
    }

    int OnTimer(uintptr_t, INetTimer*) override
    {
        CallbackScope scope(m_pOwner);
        Apply(RaceOnTimer(m_set));
        return 0;
    }

    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }

private:
    // A won or failed race makes the owner shut this sink down and give up its pointer to it, so
    // nothing may follow those calls here. Otherwise the race goes on, and a nonzero timerMs arms
    // the timer.
    void Apply(const RaceStep& step)
    {
        if (step.outcome == RaceStep::kWon)
            m_pOwner->OnCommandConnectResult(step.winner);
        else if (step.outcome == RaceStep::kFailed)
            m_pOwner->OnCommandConnectResult(nullptr);
        else if (step.timerMs != 0 && m_pTimer != nullptr)
            m_pTimer->Start(step.timerMs, 0);
    }

    CMediaServerNormalImp* m_pOwner;
    CServerConnHelper m_set;
    INetTimer* m_pTimer = nullptr;
};

// ---- the media races, one opening per camera ----

class CMediaServerNormalImp::CNCMediaSink : public INetConnectionSink, public INetTimerSink {
public:
    explicit CNCMediaSink(CMediaServerNormalImp* owner) : m_pOwner(owner)
    {
        m_pTimer = CreateNetTimer(this);
        if (m_pTimer != nullptr)
            m_pTimer->Stop();
    }

    ~CNCMediaSink() override
    {
        while (!m_openings.empty())
            Cancel(m_openings.begin()->first);
        if (m_pTimer != nullptr)
            NetworkDestroyTimer(m_pTimer);
    }

    // Expects no opening for this camera: the assignment below would replace the old set while its
    // candidates stayed in m_candidates. OpenMediaConnection cancels first for that reason. False
    // means nothing was started and no event follows.
    bool Open(uint32_t camera, uint8_t transport, uint8_t flagB)
    {
        CMediaServerNormalImp* o = m_pOwner;
        const bool port80 = o->m_port == 80;
        std::vector<CandidatePlan> plans;
        if (transport == 2 && !port80 && o->Allows(kMaskUdp))
            plans.push_back({1, true, o->m_port, 2});
        if (o->Allows(port80 ? kMaskPort80 : kMaskTcp))
            plans.push_back({2, false, o->m_port, 1});
        if (o->m_tryPort80 != 0 && !port80 && o->Allows(kMaskPort80))
            plans.push_back({3, false, 80, 1});
        auto set = std::make_unique<CServerConnHelper>();
        for (const CandidatePlan& plan : plans)
            if (INetConnection* c = StartRaceCandidate(this, plan.udp, o->m_host, plan.port)) {
                set->Add(c, plan.kind, true);
                m_candidates[c] = {camera, plan.transport};
            }
        if (set->Count() == 0)
            return false;
        // Only the first opening starts the timer; later ones share it, and Cancel stops it with
        // the last.
        if (m_openings.empty() && m_pTimer != nullptr)
            m_pTimer->Start(kMediaCheckMs, 0);
        set->m_startTick = GetTickCount();
        m_openings[camera] = Opening{std::move(set), flagB, kMediaOpenLimitMs};
        return true;
    }

    // Ends an opening without an event. The candidates leave the map before their connections are
    // destroyed, so a callback from one of them finds no opening and is ignored.
    void Cancel(uint32_t camera)
    {
        const auto it = m_openings.find(camera);
        if (it == m_openings.end())
            return;
        for (auto c = m_candidates.begin(); c != m_candidates.end();)
            c = c->second.camera == camera ? m_candidates.erase(c) : std::next(c);
        it->second.set->DestroyAll();
        m_openings.erase(it);
        if (m_openings.empty() && m_pTimer != nullptr)
            m_pTimer->Stop();
    }

    int OnConnect(int result, INetConnection* connection) override
    {
        CallbackScope scope(m_pOwner);
        uint32_t camera = 0;
        Opening* opening = Find(connection, camera);
        if (opening == nullptr)
            return 0;
        // A failed candidate is forgotten, but a connected one must stay in the map, because Apply
        // reads its transport there if it wins now or later.
        if (result != 0)
            m_candidates.erase(connection);
        const RaceStep step = RaceOnConnect(*opening->set, connection, result, GetTickCount());
        // A race that waits on after a connect may carry a deadline, taken as ms after the start
        // like the limit. A deadline of 3000 cuts the limit of 60000, so the opening is settled at
        // the first check at or after 3000 ms; a later deadline changes nothing.
        if (step.outcome == RaceStep::kWait && opening->set->m_deadline != 0 &&
            opening->set->m_deadline < opening->limit)
            opening->limit = opening->set->m_deadline;
        Apply(camera, step);
        return 0;
    }

    int OnClose(int reason, INetConnection* connection) override
    {
        CallbackScope scope(m_pOwner);
        uint32_t camera = 0;
        Opening* opening = Find(connection, camera);
        if (opening == nullptr)
            return 0;
        m_candidates.erase(connection);
        Apply(camera, RaceOnClose(*opening->set, connection, reason));
        return 0;
    }

    int OnTimer(uintptr_t, INetTimer*) override
    {
        CallbackScope scope(m_pOwner);
        const uint32_t now = GetTickCount();
        // Due cameras are collected first, because Apply erases from m_openings and would break
        // the iteration. The unsigned difference survives a wrap of the tick count: from
        // 0xFFFFFF00 to 0x100 is 512 ms.
        std::vector<uint32_t> due;
        for (const auto& [camera, opening] : m_openings)
            if (now - opening.set->m_startTick >= opening.limit)
                due.push_back(camera);
        for (uint32_t camera : due) {
            const auto it = m_openings.find(camera);
            // The event for an earlier camera may have ended the session or closed this camera, so
            // both are checked again before each step.
            if (IsReleased() || it == m_openings.end())
                break;
            Apply(camera, RaceOnTimer(*it->second.set));
        }
        return 0;
    }

    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }

private:
    struct Candidate {
        uint32_t camera;
        uint8_t transport;
    };
    struct Opening {
        std::unique_ptr<CServerConnHelper> set;
        uint8_t flagB = 0;
        uint32_t limit = 0;  // ms after the start
    };

    bool IsReleased() const { return m_pOwner->IsReleased(); }

    Opening* Find(INetConnection* connection, uint32_t& camera)
    {
        const auto c = m_candidates.find(connection);
        if (c == m_candidates.end())
            return nullptr;
        camera = c->second.camera;
        const auto it = m_openings.find(camera);
        return it == m_openings.end() ? nullptr : &it->second;
    }

    void Apply(uint32_t camera, const RaceStep& step)
    {
        if (step.outcome == RaceStep::kWait)
            return;
        // What the result needs is copied before Cancel destroys the opening. The owner is told
        // last, when the maps no longer know this race, so its sink can open the same camera again
        // inside the event.
        const uint8_t flagB = m_openings[camera].flagB;
        uint8_t transport = 0;
        if (step.winner != nullptr) {
            transport = m_candidates[step.winner].transport;
            m_candidates.erase(step.winner);
        }
        Cancel(camera);
        m_pOwner->OnMediaConnectResult(camera, step.winner, transport, flagB);
    }

    CMediaServerNormalImp* m_pOwner;
    std::map<INetConnection*, Candidate> m_candidates;
    std::map<uint32_t, Opening> m_openings;
    INetTimer* m_pTimer = nullptr;
};

// ---- the session ----

CMediaServerNormalImp::CMediaServerNormalImp(const MSConnectionContext& context, const MSLoginParam& login,
                                             uint8_t tryPort80, uint8_t flagA, uint32_t mask)
    : CMediaServerImp(context),
      m_user(login.user),
      m_password(login.password),
      m_host(IpStringToHostLong(login.host)),
      m_port(login.port),
      m_tryPort80(tryPort80),
      m_flagA(flagA),
      m_mask(mask)
{
    if (m_host == 0)
        throw ipzero_exception();
    // The command sink's constructor already connects, using the host, port and mask, so it must
    // come after those members are set; its connnull_exception passes through to the caller.
    m_commandSink = std::make_shared<CNCCommandSink>(this);
    m_mediaSink = std::make_shared<CNCMediaSink>(this);
}

CMediaServerNormalImp::~CMediaServerNormalImp()
{
    // The races stop while this object is still whole, as their callbacks call its methods.
    m_commandSink.reset();
    m_mediaSink.reset();
}

bool CMediaServerNormalImp::SetPassword(const char* password)
{
    m_password = password != nullptr ? password : "";
    return true;
}

void CMediaServerNormalImp::OnCommandConnectResult(INetConnection* connection)
{
    // The race is over, but its sink is still running the callback that led here. Shutdown closes
    // the losers now, and Bury keeps the sink itself until the outermost callback returns.
    m_commandSink->Shutdown();
    Bury(std::move(m_commandSink));
    if (connection != nullptr) {
        SetCommandConnection(connection);
        StartLogin(connection, false, 0xFFFF, 0);
        return;
    }
    // Everything is closed before the event, since the sink may delete the session inside it and
    // nothing may be touched afterwards.
    CloseAll();
    if (Context().connectSink != nullptr)
        Context().connectSink->OnServerConnect(Context().id, 1);
}

bool CMediaServerNormalImp::OpenMediaConnection(uint32_t camera, uint8_t transport, uint8_t flag)
{
    // A transport other than 1 counts as 2, UDP preferred. An earlier opening or connection of the
    // camera is dropped first. True says only that a race has begun; if it fails, OnMediaConnect
    // reports code 1.
    if (camera == 0 || !HasCommandConnection())
        return false;
    CloseMediaConnection(camera);
    return m_mediaSink->Open(camera, transport == 1 ? 1 : 2, flag);
}

bool CMediaServerNormalImp::CloseMediaConnection(uint32_t camera)
{
    if (camera == 0)
        return false;
    // An opening still racing is cancelled silently and yields false; true means an established
    // connection was closed. The close request goes out first because it needs that connection.
    m_mediaSink->Cancel(camera);
    if (!HasMediaConnection(camera))
        return false;
    RequestMediaClose(camera);
    CloseMedia(camera);
    return true;
}

void CMediaServerNormalImp::OnMediaConnectResult(uint32_t camera, INetConnection* connection, uint8_t transport,
                                                 uint8_t flagB)
{
    if (connection != nullptr) {
        // The connection is registered under its camera before the log-in starts, so that the
        // session can already tell which camera it serves.
        AddMediaConnection(camera, transport, connection, 0, m_flagA, flagB);
        StartLogin(connection, false, 0xFFFF, 0);
        return;
    }
    if (Context().mediaSink != nullptr)
        Context().mediaSink->OnMediaConnect(Context().id, camera, 1);
}
