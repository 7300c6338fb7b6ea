/*
 * Serves a challenge log-in, canned command replies and a timed media stream from one shared
 * ZState. A Door hands each new connection to Accept, which refuses it, gives it to the relay or
 * wraps it in a Link. Requests then run from OnMessage through Answer and CommandReply to Queue,
 * which sends at once or after a delay. Opening media sets the Link streaming, and OnTimer sends
 * its next frames on each tick. The Links live in links_, and erasing one there closes its
 * connection once no handler still holds it.
 */
#include "ZSimServer.h"

#include "SimBytes.h"
#include "SimDial.h"
#include "ZSimMedia.h"

#include <mbedtls/md.h>

#include <algorithm>
#include <cctype>

namespace zsim {

using nvrsim::ShortPacket;
using nvrsim::SimReader;
using nvrsim::SimWriter;

// One served connection with its log-in and stream state. It owns the connection and closes it on
// destruction; the pointer is null while Dial is still opening it.
struct ZSimServer::Link : INetConnectionSink {
    Link(ZSimServer& server, INetConnection* connection) : server(server), connection(connection) {}
    ~Link() override
    {
        if (connection != nullptr) {
            connection->Close(0);
            NetworkDestroyConnection(connection);
        }
    }
    int OnConnect(int result, INetConnection*) override
    {
        server.OnDialled(*this, result);
        return 0;
    }
    int OnClose(int, INetConnection*) override
    {
        server.Close(*this);
        return 0;
    }
    // Media messages coming from the client are taken as acknowledgements only, so they skip
    // OnMessage and are not put in the request records.
    int OnReceiveMedia(const uint8_t* data, int length, INetConnection*) override
    {
        server.OnAck(*this, std::vector<uint8_t>(data, data + length));
        return 0;
    }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection*) override
    {
        server.OnMessage(*this, data, size_t(length));
        return 0;
    }

    ZSimServer& server;
    INetConnection* connection;
    uint16_t port = 0;
    bool udp = false;
    bool dialled = false;
    bool connected = true;  // a dialled one once its attempt succeeded
    bool silent = false;
    std::vector<uint8_t> greeting;
    bool media = false;
    bool loggedIn = false;
    std::string user;
    uint32_t cameraKey = 0;
    std::array<uint8_t, 16> challenge{};
    bool streaming = false;
    bool segmented = false;
    size_t nextFrame = 0;
    uint32_t nextSequence = 0;
    uint32_t listId = 0;
    std::set<uint32_t> sent;  // sequences sent
};

// One listening socket: tells the server which port and transport a connection came to.
struct ZSimServer::Door : INetAcceptorSink {
    Door(ZSimServer& server, bool udp) : server(server), udp(udp) {}
    ~Door() override
    {
        if (acceptor == nullptr)
            return;
        acceptor->Close();
        NetworkDestroyAcceptor(acceptor);
    }
    int OnAccept(INetConnection* connection) override
    {
        if (connection != nullptr)
            server.Accept(connection, port, udp);
        return 0;
    }
    ZSimServer& server;
    bool udp;
    // Filled in by Listen once the acceptor has its port, so that Accept can look up that port's
    // knob.
    uint16_t port = 0;
    INetAcceptor* acceptor = nullptr;
};

std::vector<uint8_t> Header(uint8_t command, uint16_t status, uint16_t total, uint16_t index, uint16_t version,
                            size_t)
{
    SimWriter w;
    // The fields add up to 16 bytes: two single bytes, five words and a dword. OnMessage reads the
    // same length back as 2 bytes plus 14 skipped. The index counts from 1.
    w.Byte(0xB0).Byte(command).Word(total).Word(index).Word(status).Word(version).Word(0).Dword(0);
    return w.Data();
}

namespace {

std::vector<uint8_t> Message(uint8_t command, uint16_t status, const std::vector<uint8_t>& body,
                             uint16_t version = 5)
{
    std::vector<uint8_t> out = Header(command, status, 1, 1, version, body.size());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::array<uint8_t, 16> Digest(const std::string& user, const std::string& password,
                               const std::array<uint8_t, 16>& challenge)
{
    // The user name is lowercased but the password keeps its case. Each is cut to 32 bytes, so
    // with the 16 challenge bytes the hashed input is at most 80 bytes.
    std::string input = Lower(user).substr(0, 32) + password.substr(0, 32);
    input.append(reinterpret_cast<const char*>(challenge.data()), challenge.size());
    std::array<uint8_t, 16> digest{};
    mbedtls_md(mbedtls_md_info_from_type(MBEDTLS_MD_MD5),
               reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest.data());
    return digest;
}

// The reply size of each intra request: its reply command and the record's length.
struct IntraShape {
    uint8_t request;
    uint8_t reply;
    size_t record;
};

// The reply code needs a table because its distance from the request varies: 25 to 153 and 28 to
// 156 add 128, while 116 to 228 and 107 to 219 add 112.
constexpr IntraShape kIntraShapes[] = {{25, 153, 1064}, {28, 156, 60}, {116, 228, 28}, {107, 219, 4}};

}  // namespace

ZSimServer::ZSimServer(ZState& state) : state_(state) {}

ZSimServer::~ZSimServer()
{
    // The delayed replies capture this, so they are cancelled before anything they use goes away.
    for (platform::TimerId id : pending_)
        platform::CancelTimer(id);
    links_.clear();
    relay_.DropPipes();
    doors_.clear();
    if (timer_ != nullptr)
        NetworkDestroyTimer(timer_);
}

uint16_t ZSimServer::Start(uint16_t port)
{
    timer_ = CreateNetTimer(this);
    if (timer_ == nullptr)
        return 0;
    // The timer stays stopped until StartStream has a first streaming link.
    timer_->Stop();
    if ((port_ = Listen(port)) == 0)
        return 0;
    // A dial that cannot be opened does not fail the start: its result is not looked at.
    for (const ZDial& dial : state_.knobs.dials)
        Dial(dial);
    return port_;
}

uint16_t ZSimServer::Listen(uint16_t port)
{
    // A refused transport still reserves the port, so that nothing else answers on it.
    auto tcp = std::make_unique<Door>(*this, false);
    tcp->acceptor = CreateTcpMediaAcceptor(tcp.get());
    // TCP goes first because port 0 lets it pick a free port, which UDP must then get as well. If
    // UDP fails, returning 0 destroys the local doors and so closes their acceptors.
    if (tcp->acceptor == nullptr || (tcp->port = tcp->acceptor->Listen(port, 0)) == 0)
        return 0;
    port = tcp->port;
    if (!state_.knobs.refuseUdp) {
        auto udp = std::make_unique<Door>(*this, true);
        udp->acceptor = CreateUdpMediaAcceptor(udp.get());
        if (udp->acceptor == nullptr || (udp->port = udp->acceptor->Listen(port, 0)) != port)
            return 0;
        doors_.push_back(std::move(udp));
    }
    if (!state_.knobs.refuseTcp)
        doors_.push_back(std::move(tcp));
    return port;
}

bool ZSimServer::Dial(const ZDial& dial)
{
    // The link comes before its connection because DialOut needs it as the sink. It joins links_
    // only when the dial could be opened; otherwise the shared pointer frees it here.
    auto link = std::make_shared<Link>(*this, nullptr);
    link->port = dial.port;
    link->udp = dial.udp;
    link->dialled = true;
    link->connected = false;
    link->greeting = simdial::ListenerGreeting(dial.value, dial.camera);
    link->connection = simdial::DialOut(link.get(), dial.udp, dial.address, dial.port);
    if (link->connection == nullptr)
        return false;
    links_.push_back(link);
    state_.attempts.push_back({dial.port, dial.udp, true});
    return true;
}

void ZSimServer::OnDialled(Link& link, int result)
{
    // Accepted links start out connected, so this lets through only the first result of a dialled
    // link and the greeting goes out once.
    if (!link.dialled || link.connected)
        return;
    if (result != 0) {
        Close(link);
        return;
    }
    link.connected = true;
    // Sent directly and not through Queue, so neither the silent knob nor the delay holds back the
    // greeting.
    link.connection->Send(link.greeting.data(), int(link.greeting.size()));
}

void ZSimServer::Accept(INetConnection* connection, uint16_t port, bool udp)
{
    // Recorded before the port's mode is looked at, so refused and relayed connections count as
    // attempts too.
    state_.attempts.push_back({port, udp, false});
    const auto mode = state_.knobs.ports.find(port);
    if (mode != state_.knobs.ports.end() && mode->second == ZPortMode::Refuse) {
        connection->Close(0);
        NetworkDestroyConnection(connection);
        return;
    }
    // The relay owns the connection from here on. It gets no Link, so it shows up in RelayedCount
    // and not in Links.
    if (state_.knobs.relayAddress != 0) {
        relay_.Take(connection, udp);
        return;
    }
    auto link = std::make_shared<Link>(*this, connection);
    link->port = port;
    link->udp = udp;
    link->silent = mode != state_.knobs.ports.end() && mode->second == ZPortMode::Silent;
    links_.push_back(link);
    // The link is already in links_ when its callbacks can begin, because OnMessage drops messages
    // from a link that Find does not know.
    connection->SetSink(link.get());
}

std::vector<ZSimServer::LinkInfo> ZSimServer::Links() const
{
    std::vector<LinkInfo> out;
    for (const auto& l : links_)
        out.push_back({l->port, l->udp, l->dialled, l->connected, l->media, l->loggedIn, l->cameraKey});
    return out;
}

void ZSimServer::CloseLink(size_t index)
{
    if (index < links_.size())
        Close(*links_[index]);
}

// Turns the reference a callback works with into shared ownership. Null means the link has already
// left links_.
std::shared_ptr<ZSimServer::Link> ZSimServer::Find(Link* link)
{
    for (const auto& l : links_)
        if (l.get() == link)
            return l;
    return nullptr;
}

// The link may be destroyed by the erase, so it must not be used after this call unless the caller
// holds a shared pointer to it, as OnMessage and OnTimer do. A link that is no longer listed is
// left alone.
void ZSimServer::Close(Link& link)
{
    const auto it = std::find_if(links_.begin(), links_.end(), [&](const auto& l) { return l.get() == &link; });
    if (it != links_.end())
        links_.erase(it);
    // Checked after the erase, so the closed link no longer counts as streaming.
    if (StreamingCount() == 0 && timer_ != nullptr)
        timer_->Stop();
}

void ZSimServer::DropLinks()
{
    // Delayed replies may still be scheduled, but they hold weak pointers and send nothing once
    // their link is gone.
    links_.clear();
    if (timer_ != nullptr)
        timer_->Stop();
}

void ZSimServer::CloseTcpListener()
{
    // Erasing a Door closes its acceptor. This covers the TCP doors of all ports, including those
    // added by later Listen calls, and leaves the UDP ones.
    doors_.erase(std::remove_if(doors_.begin(), doors_.end(), [](const auto& door) { return !door->udp; }),
                 doors_.end());
}

size_t ZSimServer::StreamingCount() const
{
    return size_t(std::count_if(links_.begin(), links_.end(), [](const auto& l) { return l->streaming; }));
}

void ZSimServer::Push(uint8_t command, const std::vector<uint8_t>& body, uint16_t status)
{
    // Goes through Queue, so a push is silenced or delayed just like a reply.
    for (const auto& link : links_)
        if (!link->media && link->loggedIn)
            Queue(link, {{false, Message(command, status, body)}});
}

void ZSimServer::Send(Link& link, const std::vector<Out>& out)
{
    for (const Out& o : out) {
        if (link.connection == nullptr)
            return;
        if (o.media)
            link.connection->SendMedia(o.bytes.data(), int(o.bytes.size()));
        else
            link.connection->Send(o.bytes.data(), int(o.bytes.size()));
    }
}

// Replies pass through here so that the server-wide and per-port silence and the delay apply to
// them. Stream data calls Send directly and is not affected.
void ZSimServer::Queue(const std::shared_ptr<Link>& link, std::vector<Out> out)
{
    if (state_.knobs.silent || link->silent || out.empty())
        return;
    if (state_.knobs.delayMs == 0) {
        Send(*link, out);
        return;
    }
    // The link may close during the delay, and a weak pointer lets the callback notice that
    // without keeping the connection open.
    std::weak_ptr<Link> weak = link;
    // The callback must remove its own id from pending_, but the id is known only after scheduling
    // returns. Both sides therefore share this box, which is filled in afterwards.
    auto id = std::make_shared<platform::TimerId>(0);
    *id = platform::ScheduleTimerAfter(state_.knobs.delayMs, [this, weak, out, id] {
        pending_.erase(*id);
        if (auto l = weak.lock())
            Send(*l, out);
    });
    pending_.insert(*id);
}

void ZSimServer::OnMessage(Link& link, const uint8_t* data, size_t length)
{
    // Held until the handler returns, so the link outlives a Close that happens while it is being
    // answered.
    std::shared_ptr<Link> self = Find(&link);
    if (!self)
        return;
    try {
        SimReader r(data, length);
        if (r.Byte() != 0xB0)
            return;
        const uint8_t command = r.Byte();
        r.Take(14);
        std::vector<uint8_t> body = r.Take(r.Left());
        // Recorded before answering, so a request whose body proves too short, or that comes
        // before the log-in, is still on record.
        state_.records.push_back({link.media, command, body, link.cameraKey});
        Answer(link, command, body);
        state_.records.back().media = link.media;  // a log-in names its kind
        state_.records.back().cameraKey = link.cameraKey;
        // The answer has been sent or queued by now. With a delay set, a queued answer finds its
        // link gone and is not sent.
        if (state_.knobs.closeAfterCommand == command && (link.media || !state_.knobs.closeMediaOnly))
            Close(link);  // frees the link: nothing of it is touched after this
    } catch (const ShortPacket&) {
        // A short request gets no answer.
    }
}

void ZSimServer::Answer(Link& link, uint8_t command, const std::vector<uint8_t>& body)
{
    std::shared_ptr<Link> self = Find(&link);
    const auto forced = state_.knobs.statuses.find(command);
    // A forced 29 replaces the whole handling: the reply has no body, no log-in or stream state
    // changes, and it works before the log-in too. Other forced statuses are applied further down,
    // and the log-in commands 1 and 3 do not use them.
    if (forced != state_.knobs.statuses.end() && forced->second == 29) {
        Queue(self, {{false, Message(uint8_t(command + 1), 29, {})}});
        return;
    }
    switch (command) {
    case 1: {
        SimReader r(body);
        link.user = r.Fixed(32);
        link.media = r.Dword() == 2;
        link.cameraKey = r.Dword();
        // The challenge depends only on the camera key, so tests can repeat it. Key 1 gives 0x31,
        // 0x38, 0x3F and so on in steps of 7, cut to a byte.
        for (size_t i = 0; i < link.challenge.size(); ++i)
            link.challenge[i] = uint8_t(0x30 + i * 7 + link.cameraKey);
        uint16_t status = state_.knobs.challengeStatus;
        // The received name is compared as it stands with the lowercased expected one, so a client
        // must send it in lower case. A status set by the knob wins over this check.
        if (status == 0 && link.user != Lower(state_.user))
            status = 1;
        std::vector<uint8_t> challenge(link.challenge.begin(), link.challenge.end());
        Queue(self, {{false, Message(2, status, status == 0 ? challenge : std::vector<uint8_t>{})}});
        return;
    }
    case 3: {
        const std::array<uint8_t, 16> expected = Digest(state_.user, state_.password, link.challenge);
        uint16_t status = state_.knobs.resultStatus;
        // The length is checked first, since std::equal reads 16 bytes of the body.
        if (status == 0 && (body.size() != 16 || !std::equal(expected.begin(), expected.end(), body.begin())))
            status = 2;
        SimWriter w;
        w.Dword(link.media ? state_.mediaLoginValue : 1).Dword(state_.kindWord);
        link.loggedIn = status == 0;
        // This reply carries the state's version in its header; the others carry the default of 5.
        // A failed log-in gets the status and no body.
        Queue(self, {{false, Message(4, status, status == 0 ? w.Data() : std::vector<uint8_t>{}, state_.version)}});
        return;
    }
    // These get no reply, whether logged in or not.
    case 65:
    case 68:
    case 69:
        return;
    default:
        break;
    }
    if (!link.loggedIn)
        return;
    uint16_t status = 0;
    // A body too short for the command throws out of here to OnMessage, so no reply is sent and no
    // stream starts.
    std::vector<uint8_t> reply = CommandReply(link, command, body, status);
    if (command == 16 && state_.cameraListSegments > 1) {
        std::vector<Out> out;
        const uint16_t total = state_.cameraListSegments;
        // Rounded up so that the pieces cover the whole reply. With 5 bytes in 4 segments a piece
        // is 2, giving 2, 2, 1 and 0 bytes; the min calls below keep the late segments within the
        // reply.
        const size_t piece = (reply.size() + total - 1) / total;
        for (uint16_t i = 0; i < total; ++i) {
            const size_t at = std::min(reply.size(), size_t(i) * piece);
            const size_t n = std::min(piece, reply.size() - at);
            std::vector<uint8_t> bytes = Header(17, 0, total, uint16_t(i + 1), 5, n);
            bytes.insert(bytes.end(), reply.begin() + long(at), reply.begin() + long(at + n));
            out.push_back({false, bytes});
        }
        Queue(self, out);
        return;
    }
    // CommandReply has already queued message 113 for this command, so no second one may follow.
    if (command == 112)
        return;
    if (forced != state_.knobs.statuses.end())
        status = forced->second;
    // Commands 32 and 121 are answered under their own code, the others under the next one.
    const uint8_t replyCode = command == 32 || command == 121 ? command : uint8_t(command + 1);
    Queue(self, {{false, Message(replyCode, status, reply)}});
    // The first dword of the body is the stream kind. A shorter body still gets its reply but
    // starts no stream.
    if ((command == 50 || command == 96) && state_.openStatus == 0 && body.size() >= 4) {
        SimReader r(body);
        StartStream(link, r.Dword());
    }
    if (command == 52)
        link.streaming = false;
}

// Builds the body of the reply; Answer adds the header. Only the open commands 50 and 96 set the
// status, and a command not listed gets an empty body.
std::vector<uint8_t> ZSimServer::CommandReply(Link& link, uint8_t command, const std::vector<uint8_t>& body,
                                              uint16_t& status)
{
    SimReader r(body);
    SimWriter w;
    switch (command) {
    case 112:
        // The log-in is done: the server tells its options unasked.
        Queue(Find(&link), {{false, Message(113, 0, SimWriter().Dword(state_.option).Data())}});
        return {};
    case 16:
        w.Dword(uint32_t(state_.groups.size()));
        for (const ZGroup& g : state_.groups)
            w.ByteLengthText(g.name).Dword(g.number).Dword(g.parent).Dword(g.value);
        w.Dword(uint32_t(state_.cameras.size()));
        for (const ZCamera& c : state_.cameras) {
            w.Dword(c.group).ByteLengthText(c.name).Fixed(c.serial, 20).Dword(c.number).Dword(c.value);
            w.Word(c.short1).Word(c.short2).Byte(c.bytes[0]).Byte(c.bytes[1]).Byte(c.bytes[2]);
        }
        return w.Data();
    case 18: {
        const uint32_t count = r.Dword();
        w.Dword(count);
        // Each id is echoed with two fixed values, so ids 7 and 9 give 7, 1000, 2000, 9, 1000,
        // 2000. A count larger than the body holds ends in ShortPacket.
        for (uint32_t i = 0; i < count; ++i)
            w.Dword(r.Dword()).Dword(1000).Dword(2000);
        return w.Data();
    }
    case 20: {
        const uint32_t camera = r.Dword(), day = r.Dword();
        w.Dword(camera).Dword(day);
        // One byte for each hour, set for the odd ones.
        for (int h = 0; h < 24; ++h)
            w.Byte(h % 2);
        return w.Data();
    }
    case 22: {
        const uint32_t camera = r.Dword();
        // The second dword is read only to step over it and is not echoed.
        r.Dword();
        const uint32_t day = r.Dword(), hour = r.Dword();
        w.Dword(camera).Dword(day).Dword(hour);
        // One byte for each minute, set for 0, 3, 6 and so on, which makes 20 of the 60.
        for (int m = 0; m < 60; ++m)
            w.Byte(m % 3 == 0);
        return w.Data();
    }
    case 24:
        return w.Dword(r.Dword()).Word(3).Byte(1).Byte(2).Byte(3).Data();
    case 33:
        return w.Dword(r.Dword()).Dword(2).Dword(20261201).Dword(20261202).Data();
    case 100:
        return w.Dword(r.Dword()).Word(4).Byte(5).Byte(6).Data();
    case 104: {
        const uint32_t count = r.Dword();
        w.Dword(count);
        for (uint32_t i = 0; i < count; ++i)
            w.Dword(r.Dword()).Dword(0x000C0019);
        return w.Data();
    }
    case 43:
        return body;
    case 39:
        return w.Dword(7).Dword(8).Data();
    case 41: {
        const uint32_t camera = r.Dword();
        return w.Dword(camera).Byte(1).Data();
    }
    case 122:
        return w.Dword(1).Word(2).Word(1).Dword(1).Dword(9).Dword(10).Data();
    case 128:
        return w.Dword(r.Dword()).DwordLengthText("debug").Data();
    case 32: {
        const uint32_t camera = r.Dword();
        const uint32_t length = r.Dword();
        // The inner request is cut out by its own length field, and the inner answer is wrapped
        // again with the camera and its new length.
        const std::vector<uint8_t> answer = OnlineReply(r.Take(length));
        return w.Dword(camera).Dword(uint32_t(answer.size())).Bytes(answer).Data();
    }
    case 121: {
        const uint32_t target = r.Dword();
        // The inner length is a 16-bit word here, unlike the dword of command 32.
        const uint16_t length = r.Word();
        const std::vector<uint8_t> answer = IntraReply(r.Take(length));
        return w.Dword(target).Word(uint16_t(answer.size())).Bytes(answer).Data();
    }
    case 48:
        return state_.version >= 3 ? w.Dword(r.Dword()).Data() : std::vector<uint8_t>{};
    case 50:
    case 96:
        status = state_.openStatus;
        return {};
    default:
        return {};
    }
}

// A result frame (0x50, code 2) echoing the command's six words, unless the state has an answer.
std::vector<uint8_t> ZSimServer::OnlineReply(const std::vector<uint8_t>& request)
{
    SimReader r(request);
    const uint32_t code = r.Dword();
    // A prepared answer is returned before the remaining words are read, so such a request needs
    // only its code.
    const auto it = state_.onlineAnswers.find(code);
    if (it != state_.onlineAnswers.end())
        return it->second;
    SimWriter w;
    // The 24 matches the size of the six words that follow: the code and five more of 4 bytes
    // each.
    w.Byte(0x50).Byte(2).Byte(24).Byte(0).Dword(code);
    for (int i = 0; i < 5; ++i)
        w.Dword(r.Dword());
    return w.Data();
}

std::vector<uint8_t> ZSimServer::IntraReply(const std::vector<uint8_t>& request)
{
    SimReader r(request);
    r.Byte();
    const uint8_t command = r.Byte();
    r.Take(10);
    // Kept as raw bytes and written back unchanged, so the byte order does not matter here.
    const std::vector<uint8_t> target = r.Take(4);  // least significant byte first
    const auto it = state_.intraAnswers.find(command);
    if (it != state_.intraAnswers.end())
        return it->second;
    for (const IntraShape& shape : kIntraShapes) {
        if (shape.request != command)
            continue;
        SimWriter w;
        // The length covers the 16 bytes of this header and the record: request 116 gets 16 + 28 =
        // 44. The record itself is all zeros.
        w.Byte(0x90).Byte(shape.reply).Word(0).Dword(uint32_t(16 + shape.record)).Bytes(target).Dword(0);
        w.Bytes(std::vector<uint8_t>(shape.record, 0));
        return w.Data();
    }
    return {};
}

void ZSimServer::StartStream(Link& link, uint32_t streamKind)
{
    // StreamNext takes the frame index modulo the number of frames, so an empty list must never
    // start streaming.
    if (state_.frames.empty())
        return;
    link.streaming = true;
    link.segmented = streamKind == 4 || streamKind == 5 || streamKind == 6;
    if (link.segmented && state_.knobs.floodSegments != 0) {
        const std::vector<uint8_t> filler(state_.knobs.floodPayload, 0xEE);
        for (uint32_t i = 0; i < state_.knobs.floodSegments; ++i) {
            // The filler is exactly one payload long, so the first segment is all of it. The
            // sequences go 1000000, 1000002, 1000004, so no two of them adjoin.
            const auto segment = Segments(filler, 0xF100D, 1000000 + 2 * i, state_.knobs.floodPayload);
            // Noted as sent, so that OnAck does not count an acknowledgement of it as a fault.
            link.sent.insert(1000000 + 2 * i);
            Send(link, {{true, segment[0]}});
        }
    }
    // Only the first streaming link starts the timer; later ones join the ticks already running.
    if (timer_ != nullptr && StreamingCount() == 1)
        timer_->Start(state_.streamPeriodMs, 0);
}

int ZSimServer::OnTimer(uintptr_t, INetTimer*)
{
    // Works on a copy, so that a link leaving links_ during a send neither breaks the loop nor
    // frees the link being served.
    const std::vector<std::shared_ptr<Link>> links = links_;
    for (const auto& link : links)
        if (link->streaming && link->connection != nullptr)
            StreamNext(*link);
    return 0;
}

void ZSimServer::StreamNext(Link& link)
{
    const uint32_t time = 1000 + link.nextSequence;
    if (!link.segmented) {
        const uint16_t number = static_cast<uint16_t>(link.nextFrame);
        // The counter keeps growing and the modulo makes the frames repeat: with 7 frames, frame 6
        // is followed by frame 0.
        const ZFrame& frame = state_.frames[link.nextFrame++ % state_.frames.size()];
        ++state_.mediaSent;
        Send(link, {{true, FramePacket(frame, link.cameraKey, time, number)}});
        return;
    }
    // Taken before the loop moves the counter on, so it numbers the first frame of the list.
    const uint16_t first = static_cast<uint16_t>(link.nextFrame);
    std::vector<ZFrame> frames;
    for (uint32_t i = 0; i < state_.framesPerList; ++i)
        frames.push_back(state_.frames[link.nextFrame++ % state_.frames.size()]);
    const auto segments = Segments(FrameList(frames, link.cameraKey, time, first), ++link.listId, link.nextSequence,
                                   state_.segmentPayload);
    // The next list carries on where this one ended, which keeps the sequences unbroken from 0, as
    // the run check in OnAck needs.
    link.nextSequence += uint32_t(segments.size());
    std::vector<size_t> order;
    for (size_t i = 0; i < segments.size(); i += 2) {
        // Shuffling swaps each pair and sends its lower segment twice: five segments go out as 1,
        // 0, 0, 3, 2, 2, 4. A last one without a partner goes once, and without shuffling the
        // order is 0 to 4.
        if (state_.knobs.shuffleSegments && i + 1 < segments.size())
            order.insert(order.end(), {i + 1, i, i});
        else
            order.push_back(i);
        if (!state_.knobs.shuffleSegments && i + 1 < segments.size())
            order.push_back(i + 1);
    }
    for (size_t i : order) {
        SimReader r(segments[i]);
        // A segment begins with its sequence. The set holds a repeated one once, while mediaSent
        // counts each sending.
        link.sent.insert(r.Dword());
        ++state_.mediaSent;
        Send(link, {{true, segments[i]}});
    }
}

void ZSimServer::OnAck(Link& link, const std::vector<uint8_t>& message)
{
    try {
        SimReader r(message);
        // Other media messages are ignored and do not count as faults.
        if (r.Byte() != 0xB0 || r.Byte() != 65)
            return;
        r.Take(14);
        ZAck ack;
        ack.cameraKey = link.cameraKey;
        const uint32_t count = r.Dword();
        for (uint32_t i = 0; i < count; ++i)
            ack.sequences.push_back(r.Dword());
        ack.acknowledged = r.Dword();
        // Every acknowledged sequence was sent, and so was the unbroken run up to the value.
        bool fault = false;
        for (uint32_t s : ack.sequences)
            fault |= link.sent.count(s) == 0;
        // The value 0xFFFFFFFF stands for no run and skips the check. Otherwise a value of 2 needs
        // 0, 1 and 2 to have been sent, and the loop ends at the first one missing.
        if (ack.acknowledged != 0xFFFFFFFF)
            for (uint32_t s = 0; s <= ack.acknowledged && !fault; ++s)
                fault |= link.sent.count(s) == 0;
        // A message adds at most one fault, however many of its sequences are wrong, and is
        // recorded either way.
        state_.ackFaults += fault ? 1 : 0;
        state_.acks.push_back(ack);
    } catch (const ShortPacket&) {
        // An acknowledgement cut short counts as a fault but is not added to acks.
        ++state_.ackFaults;
    }
}

}  // namespace zsim
