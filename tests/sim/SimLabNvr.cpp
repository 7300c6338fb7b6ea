/*
 * Runs one lab NVR on its own address: two UDP sockets answer the device search, and a
 * SimNvrServer serves the command port. Socket messages reach a hidden window, whose procedure has
 * OnReadable drain the socket and OnDatagram sort each datagram into echo, search or command.
 * Search sockets and server work on the same nvr_. Start must come first, since the sockets report
 * to the window it creates. Delayed answers hold a weak reference to alive_, which drops them once
 * the NVR has vanished or been destroyed.
 */
#include "SimLabNvr.h"

#include "SimFirmwareCommands.h"

#include "SimBytes.h"
#include "SimLabEcho.h"
#include "SimPasswordSlot.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

#include <ctime>

#include <sys/socket.h>
#include <unistd.h>

namespace nvrsim {

namespace {

// Lies in the range from WM_APP (0x8000) up, which Windows leaves to applications, so it cannot be
// taken for a system message.
constexpr UINT kSocketMessage = 0x8001;
constexpr uint16_t kGroupPort = 8150;
constexpr uint16_t kSweepPort = 8151;
constexpr uint16_t kSearch = 4097;
constexpr uint16_t kSearchAnswer = 4098;
const wchar_t kClassName[] = L"nvrsim lab nvr";

// One stream's setting as commands 60 and 62 carry it: resolution code in bits 2-7, frame rate
// in bits 9-13, bit rate in bits 16-29.
constexpr uint32_t StreamSetting(uint32_t resolution, uint32_t frameRate, uint32_t bitRate)
{
    // Nothing is masked, so each value must fit its field. StreamSetting(7, 15, 1000) is 0x1C +
    // 0x1E00 + 0x03E80000 = 0x03E81E1C.
    return resolution << 2 | frameRate << 9 | bitRate << 16;
}

// A camera of the lab offers resolutions and streams within them as a real one does, so that
// its quality page has something to choose from; an ONVIF camera names them in its stream
// capability words.
SimCameraConfig LabCameraConfig(bool onvif)
{
    SimCameraConfig config;
    config.option2 = 2;
    if (onvif) {
        config.video = {StreamSetting(24, 15, 1000), StreamSetting(20, 10, 300), StreamSetting(26, 25, 2000)};
        config.split = 0x03;
        config.value16 = 0xFFFF;
        config.valueA = 0x1E000000 | 1u << 6 | 1u << 4;
        config.valueB = 0x0F000000 | 1u << 4 | 1u;
    } else {
        config.video = {StreamSetting(7, 15, 1000), StreamSetting(4, 10, 300), StreamSetting(8, 30, 2000)};
        config.split = 0;
        config.value16 = 0x000F;
        config.valueA = 0;
        config.valueB = 0;
    }
    return config;
}

uint32_t Group(const char* text)
{
    // Gives host order, because Address and the membership code turn it back into network order
    // themselves.
    return ntohl(inet_addr(text));
}

sockaddr_in Address(uint32_t ip, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(ip);
    return address;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The pointer is null for the messages that arrive while the window is being created, as Start
    // stores it afterwards; those take the default path.
    auto* nvr = reinterpret_cast<SimLabNvr*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (nvr != nullptr && message == kSocketMessage && WSAGETSELECTEVENT(lparam) == FD_READ) {
        nvr->OnReadable(static_cast<SOCKET>(wparam));
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND MakeWindow()
{
    // The class is registered once per process, whatever the number of NVRs, since a second
    // registration of the same name would fail. A failure is remembered too.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

SOCKET OpenSocket(HWND window, uint32_t ip, uint16_t port)
{
    SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, 0);
    if (s == INVALID_SOCKET)
        return s;
    // Binding to the NVR's own address instead of the wildcard lets several NVRs in one process
    // use the same two ports.
    const sockaddr_in local = Address(ip, port);
    // WSAAsyncSelect also makes the socket non-blocking, which OnReadable relies on to end its
    // loop.
    if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        WSAAsyncSelect(s, window, kSocketMessage, FD_READ) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

}  // namespace

SimLabNvr::SimLabNvr(const Identity& identity, const SimLabKnobs& knobs)
    : identity_(identity), knobs_(knobs),
      state_(LabState(identity.address, identity.variant, identity.size, std::time(nullptr))), nvr_(state_),
      address_(identity.address)
{
    state_.adminPassword = identity.password;
    state_.system.name = identity.name;
    state_.system.serial = identity.serial;
    nvr_.deviceId = identity.deviceId;
    nvr_.variant = identity.variant;
    // Depends on the camera kinds LabState has set, so it runs after the state is built; it covers
    // cameras of the sample and of the lab alike.
    for (const auto& [id, camera] : state_.cameras)
        state_.settings.cameraConfig[id] = LabCameraConfig(camera.kind == 16 || camera.kind == 32);
    // Runs last, so that the settings of the NVR description win over everything filled in before.
    if (knobs.shape)
        knobs.shape(state_);
}

void SimLabNvr::ReportWriteProgress(uint16_t progress)
{
    // Without a command server, as when the NVR is silent or has vanished, there is nobody to tell
    // and the call does nothing.
    if (server_)
        server_->Push(SimWriteProgress(progress));
}

void SimLabNvr::FinishWrite()
{
    if (server_)
        server_->Push(SimFinishWrite(state_));
}

void SimLabNvr::HoldReplies(bool on)
{
    if (!server_)
        return;
    // The hold belongs to this server object; a server that SetTcp or SetSilent creates later does
    // not inherit it. It is lifted before the kept answers go out.
    server_->holdReplies = on;
    if (!on)
        server_->ReleaseHeld(false);
}

SimLabNvr::~SimLabNvr()
{
    *alive_ = false;
    // Everything that uses the window is closed before the window itself goes. Timers still
    // pending find alive_ expired once the members are destroyed, so they do not touch the closed
    // sockets.
    StopCommandPort();
    CloseSearchSockets();
    if (vanished_)
        address_.Restore();  // the lab gets back what it lent
    if (window_ != nullptr)
        DestroyWindow(window_);
}

bool SimLabNvr::Start()
{
    window_ = MakeWindow();
    if (window_ == nullptr)
        return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A silent NVR still opens its search sockets, which OnDatagram then ignores, but leaves the
    // command port closed until SetSilent(false).
    return OpenSearchSockets() && (knobs_.silent || StartCommandPort());
}

bool SimLabNvr::OpenSearchSockets()
{
    group_ = OpenSocket(window_, identity_.address, kGroupPort);
    sweep_ = OpenSocket(window_, identity_.address, kSweepPort);
    if (group_ == INVALID_SOCKET || sweep_ == INVALID_SOCKET)
        return false;
    // Joins the search group on the interface that owns this address. Closing the socket ends the
    // membership, so it has to be joined again on each opening.
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = htonl(Group("236.5.7.30"));
    membership.imr_interface.s_addr = htonl(identity_.address);
    return setsockopt(group_, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&membership),
                      sizeof membership) == 0;
}

void SimLabNvr::CloseSearchSockets()
{
    // Resetting each handle makes a second call harmless, as when the destructor runs after
    // Vanish. With the sessions cleared, an NVR that returns knows none of its former peers.
    for (SOCKET* s : {&group_, &sweep_}) {
        if (*s != INVALID_SOCKET)
            closesocket(*s);
        *s = INVALID_SOCKET;
    }
    groupSessions_.clear();
}

bool SimLabNvr::Vanish()
{
    // Until the address is off its interface nothing has changed, so a failure here leaves the NVR
    // running as before.
    if (vanished_ || !address_.Remove())
        return false;
    vanished_ = true;
    // Answers still waiting for their delay are lost with the power.
    alive_ = std::make_shared<bool>(true);
    StopCommandPort();
    CloseSearchSockets();
    return true;
}

bool SimLabNvr::Return()
{
    // The address has to be back first, because the sockets opened below bind to it.
    if (!vanished_ || !address_.Restore())
        return false;
    vanished_ = false;
    return OpenSearchSockets() && (knobs_.silent || StartCommandPort());
}

bool SimLabNvr::StartCommandPort()
{
    // The bind address is one setting for the whole process, so each NVR sets its own right before
    // its server starts listening.
    NetworkSetBindAddress(identity_.address);
    server_ = std::make_unique<SimNvrServer>(nvr_);
    bool ok = true;
    switch (knobs_.tcp) {
    case SimLabKnobs::Tcp::Open:
        ok = server_->StartTcp(kCommandPort) != 0;
        break;
    case SimLabKnobs::Tcp::Refuse:
        break;
    case SimLabKnobs::Tcp::Silent: {
        // A listener whose queue is full: new connection attempts get no answer at all.
        silentTcp_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(silentTcp_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in local = Address(identity_.address, kCommandPort);
        ok = ::bind(silentTcp_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
             ::listen(silentTcp_, 0) == 0;
        for (int i = 0; ok && i < 3; ++i) {
            // These connections fill the listener's queue and must stay open as long as the port
            // is to be silent. They are non-blocking because a connect that finds the queue full
            // would otherwise wait here.
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<const sockaddr*>(&local), sizeof local);
            silentFillers_.push_back(filler);
        }
        break;
    }
    }
    // StartUdp stands first in the condition so that UDP is tried even when TCP failed; the result
    // still reports either failure.
    if (knobs_.udp)
        ok = server_->StartUdp(kCommandPort) != 0 && ok;
    return ok;
}

void SimLabNvr::StopCommandPort()
{
    // May be called when nothing is running. A null server_ is also what turns Drop, HoldReplies
    // and the firmware commands into no-ops.
    server_.reset();
    for (int fd : silentFillers_)
        ::close(fd);
    silentFillers_.clear();
    if (silentTcp_ >= 0)
        ::close(silentTcp_);
    silentTcp_ = -1;
}

void SimLabNvr::Drop()
{
    if (server_)
        server_->DropLinks();
}

void SimLabNvr::SetSilent(bool silent)
{
    // Repeating the current setting must not restart the port, which would cut its links. Answers
    // already waiting for their delay are still sent after the NVR falls silent, since the flag is
    // checked on receipt.
    if (silent == knobs_.silent)
        return;
    knobs_.silent = silent;
    if (silent) {
        Drop();
        StopCommandPort();
    }
    else
        StartCommandPort();
}

void SimLabNvr::SetTcp(SimLabKnobs::Tcp tcp)
{
    knobs_.tcp = tcp;
    // While silent the mode is just remembered; it takes effect when SetSilent(false) starts the
    // port.
    if (knobs_.silent)
        return;
    Drop();
    StopCommandPort();
    StartCommandPort();
}

void SimLabNvr::OnReadable(SOCKET s)
{
    uint8_t buffer[65536];
    for (;;) {
        sockaddr_in from{};
        int fromLength = sizeof from;
        const int got = recvfrom(s, reinterpret_cast<char*>(buffer), sizeof buffer, 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Reads until nothing is waiting. An empty datagram gives 0 and does not end the loop.
        if (got < 0)
            return;
        OnDatagram(s, buffer, static_cast<size_t>(got), ntohl(from.sin_addr.s_addr), ntohs(from.sin_port));
    }
}

void SimLabNvr::OnDatagram(SOCKET s, const uint8_t* data, size_t size, uint32_t ip, uint16_t port)
{
    if (knobs_.silent)
        return;
    uint16_t command = 0;
    uint16_t transaction = 0;
    uint32_t deviceId = 0;
    try {
        // The header takes twelve bytes: marker, a skipped byte, command, a skipped word,
        // transaction and device id. A datagram too short for it is dropped without an answer.
        SimReader r(data, size);
        if (r.Byte() != 0xB2)
            return;
        r.Byte();
        command = r.Word();
        r.Word();
        transaction = r.Word();
        deviceId = r.Dword();
    } catch (const ShortPacket&) {
        return;
    }
    if (command == kLabEchoCommand) {
        std::vector<uint8_t> echo(data, data + size);
        // The echo goes through SendLater and not Answer, so it takes the same delay but is not
        // counted itself. A count of 300 is written as the bytes 0, 0, 1, 44; in a datagram too
        // short for all four, those that fit are written.
        const uint32_t answers = s == sweep_ ? sweepAnswers_ : groupAnswers_;
        for (size_t i = 0; i < 4 && kLabEchoCountAt + i < echo.size(); ++i)
            echo[kLabEchoCountAt + i] = static_cast<uint8_t>(answers >> (24 - 8 * i));
        if (s == sweep_)
            SendLater(sweep_, std::move(echo), ip, port);
        else
            SendLater(group_, std::move(echo), Group("236.5.7.31"), kGroupPort);
        return;
    }
    if (command == kSearch) {
        // The sweep is answered to the sender, the multicast search to the answer group.
        for (const bool twin : {false, true}) {
            if (twin && identity_.twinName.empty())
                break;
            if (s == sweep_)
                Answer(sweep_, SearchAnswer(transaction, twin), ip, port);
            else
                Answer(group_, SearchAnswer(transaction, twin), Group("236.5.7.31"), kGroupPort);
        }
        return;
    }
    // Commands are taken from the group socket alone and must name this NVR's id. The twin has a
    // different id, so it shows up in the search but gets no commands.
    if (s != group_ || deviceId != identity_.deviceId)
        return;
    // Each sender's address and port has a session of its own, created by its first packet.
    SimSession& session = groupSessions_[{ip, port}];
    for (Packet& packet : nvr_.OnPacket(session, data, size))
        Answer(group_, std::move(packet), Group("236.5.7.31"), kGroupPort);
}

std::vector<uint8_t> SimLabNvr::SearchAnswer(uint16_t transaction, bool twin) const
{
    // The twin differs in device id and in a character of its serial that counts in the
    // serial's number, so the search takes it for another NVR.
    const uint32_t deviceId = twin ? identity_.deviceId ^ 0x00800000u : identity_.deviceId;
    // With the default id 0x00C0FF00 the twin reports 0x0040FF00. Choosing between 'T' and 'U'
    // makes sure the character really changes, even when it is already a 'T'.
    std::string serial = identity_.serial;
    if (twin && serial.size() > 7)
        serial[7] = serial[7] == 'T' ? 'U' : 'T';
    SimWriter w;
    // Follows the header layout that OnDatagram reads and returns the request's transaction, so
    // that the searcher can match the answer to its question.
    w.Byte(0xB2).Byte(nvr_.headerByte1).Word(kSearchAnswer).Byte(1).Byte(1).Word(transaction);
    w.Dword(deviceId).Dword(nvr_.clientId).Byte(nvr_.variant).Fixed("", 3);
    w.Dword(0).Fixed(twin ? identity_.twinName : identity_.name, 60).Fixed(serial, 20);
    w.Fixed(SimPasswordSlot(state_.adminPassword), 60);
    w.Word(0x0102).Word(0x0304);
    return w.Data();
}

void SimLabNvr::Answer(SOCKET s, std::vector<uint8_t> bytes, uint32_t ip, uint16_t port)
{
    // Counts the answer when it is decided, not when its delay has passed, so an echo request that
    // arrives in between already includes it.
    ++(s == sweep_ ? sweepAnswers_ : groupAnswers_);
    SendLater(s, std::move(bytes), ip, port);
}

void SimLabNvr::SendLater(SOCKET s, std::vector<uint8_t> bytes, uint32_t ip, uint16_t port)
{
    // Owns its bytes, because with a delay it runs long after the caller has returned.
    const auto send = [s, bytes = std::move(bytes), ip, port] {
        const sockaddr_in to = Address(ip, port);
        sendto(s, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    if (knobs_.delayMs == 0) {
        send();
        return;
    }
    // Each answer keeps the delay in force when it was made. The check matters because the socket
    // handle may be closed by then; Vanish replaces alive_ for that very purpose.
    platform::ScheduleTimerAfter(knobs_.delayMs, [send, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            send();
    });
}

}  // namespace nvrsim
