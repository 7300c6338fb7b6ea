/*
 * Performs the search on the thread that owns a hidden window. Start sends a multicast request,
 * repeats it by timer and starts the sweep thread, which only posts steps; the window procedure
 * does the sending for each step. Answers arrive as socket messages, are parsed and go to the sink
 * as records, while other datagrams go there as raw packets. Once the sweep is at 100 percent, the
 * end timer closes the search after a quiet period.
 */
#include "CNVRLocalSearchImp.h"

#include "INVRLocalSearch.h"
#include "INVRLocalSearchImpSink.h"
#include "LocalAddress.h"
#include "SearchWire.h"
#include "platform/windows/window.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>

namespace CameraSearchMan {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT_PTR kEndTimer = 3;
constexpr UINT kRepeatMs = 2000;
constexpr UINT kEndMs = 5000;
constexpr size_t kReceiveBuffer = 65536;

uint32_t GroupAddress(const char* text)
{
    // inet_addr yields network order, while the socket classes take host order and convert again
    // themselves.
    return ntohl(inet_addr(text));
}

// The window class is shared by every search of the module and unregistered with the last one.
std::mutex classLock;
int classUsers = 0;

std::wstring ClassName()
{
    // The address of a module variable makes the name unique within the process, so two loaded
    // modules with this code don't collide over one class.
    char address[32];
    std::snprintf(address, sizeof address, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&classUsers)));
    const std::string name = std::string(address) + " camerasearchman nvrlocalsearch";
    return std::wstring(name.begin(), name.end());
}

bool AcquireClass(WNDPROC procedure)
{
    std::lock_guard lock(classLock);
    if (classUsers == 0) {
        const std::wstring name = ClassName();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = name.c_str();
        // On failure the count stays 0, so the next caller tries to register again.
        if (RegisterClassExW(&windowClass) == 0)
            return false;
    }
    ++classUsers;
    return true;
}

void ReleaseClass()
{
    std::lock_guard lock(classLock);
    if (--classUsers == 0)
        UnregisterClassW(ClassName().c_str(), nullptr);
}

}  // namespace

CNVRLocalSearchImp::CNVRLocalSearchImp(INVRLocalSearchImpSink* sink) : sink_(sink)
{
    if (!AcquireClass(&WindowProc))
        throw std::runtime_error("search window class");
    // Without WS_VISIBLE the popup is never shown; it exists to receive messages.
    window_ = CreateWindowExW(0, ClassName().c_str(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (window_ == nullptr) {
        // Release() gives up the class only when window_ is set, so this path has to do it
        // directly.
        ReleaseClass();
        throw std::runtime_error("search window");
    }
    const std::vector<uint32_t> addresses = GetLocalAddressList();
    addressCount_ = static_cast<uint32_t>(addresses.size());
    clientID_ = addresses.empty() ? 0 : addresses.front();
    if (addressCount_ == 0 || clientID_ == 0) {
        // A throwing constructor gets no destructor call, so what was acquired so far is released
        // by hand here and below.
        Release();
        throw std::runtime_error("no local address");
    }
    sweep_ = std::make_unique<CUdpScan>();
    for (uint32_t address : addresses) {
        sockets_.push_back(std::make_unique<CTsSocket>());
        // The window must be known before JoinGroup, because opening the socket is what subscribes
        // it to events.
        sockets_.back()->SetNotify(window_, kSocketMessage);
        // JoinGroup stands left of the || so that it runs for every address; one success is enough
        // for multicast.
        multicastReady_ = sockets_.back()->JoinGroup(GroupAddress(kReplyGroup), kGroupPort, address) || multicastReady_;
    }
    // Has to precede Open, which hands the window and message on to each socket it makes.
    sweep_->SetNotify(window_, kSocketMessage, kSweepMessage);
    sweepReady_ = sweep_->Open(kSweepPort);
    if (!multicastReady_ && !sweepReady_) {
        Release();
        throw std::runtime_error("no search socket");
    }
    // Set last: until then WindowProc finds no object and leaves messages to the default handler.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CNVRLocalSearchImp::~CNVRLocalSearchImp()
{
    Stop();
    Release();
}

void CNVRLocalSearchImp::Release()
{
    sweep_.reset();  // stops the thread before the window goes
    sockets_.clear();
    if (window_ != nullptr) {
        // Cleared first, so that messages sent during DestroyWindow don't reach an object being
        // torn down. The class can be unregistered only after its window is gone.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
        ReleaseClass();
    }
}

void CNVRLocalSearchImp::Start(uint32_t mode)
{
    mode_ = mode;
    progress_ = 0;
    KillTimer(window_, kRepeatTimer);
    // An end timer left from an earlier run would cut the new search short.
    KillTimer(window_, kEndTimer);
    SendRequest();
    StartSweep();
    SetTimer(window_, kRepeatTimer, kRepeatMs, nullptr);
}

void CNVRLocalSearchImp::Stop()
{
    // With mode_ at 0, sweep steps still in the message queue are ignored, and late answers are no
    // longer parsed but passed on as raw packets.
    mode_ = 0;
    if (sweep_)
        sweep_->StopThread();
    if (window_ != nullptr) {
        KillTimer(window_, kRepeatTimer);
        KillTimer(window_, kEndTimer);
    }
}

void CNVRLocalSearchImp::SendRequest()
{
    if (!multicastReady_ || (mode_ & kSearchMulticast) == 0)
        return;
    uint8_t request[kRequestLength];
    BuildSearchRequest(request, clientID_);
    for (auto& socket : sockets_)
        socket->SendTo(request, kRequestLength, GroupAddress(kRequestGroup), kGroupPort);
}

void CNVRLocalSearchImp::StartSweep()
{
    sweep_->StopThread();
    if (sweepReady_ && (mode_ & kSearchSweep) != 0) {
        uint8_t request[kRequestLength];
        BuildSearchRequest(request, clientID_);
        // The request can be replaced only while no sweep thread exists, hence the StopThread
        // above.
        sweep_->SetRequest(request, kRequestLength);
    } else {
        sweep_->SetRequest(nullptr, 0);
    }
    // The steps drive progress and the end even when nothing is swept.
    sweep_->StartThread();
}

// Bit 0 of flags sends to the multicast group, bit 1 to ip through the sweep sockets; the ports
// are fixed. With both set (3), a successful direct send decides the result. Returns the byte
// count of the last send that worked, or -1 if none did.
int32_t CNVRLocalSearchImp::Send(const uint8_t* data, int32_t length, uint32_t ip, int32_t, uint32_t flags)
{
    if (data == nullptr || length < 1)
        return -1;
    int32_t result = -1;
    if ((flags & 1) != 0 && multicastReady_)
        for (auto& socket : sockets_) {
            const int sent = socket->SendTo(data, length, GroupAddress(kRequestGroup), kGroupPort);
            if (sent >= 0)
                result = sent;
        }
    if ((flags & 2) != 0 && sweepReady_) {
        const int sent = sweep_->Send(data, static_cast<uint32_t>(length), ip, kSweepPort);
        if (sent >= 0)
            result = sent;
    }
    return result;
}

LRESULT CALLBACK CNVRLocalSearchImp::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = reinterpret_cast<CNVRLocalSearchImp*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
    case WM_TIMER:
        if (wparam != kRepeatTimer && wparam != kEndTimer)
            break;
        self->OnTimer(wparam);
        return 1;
    case kSocketMessage:
        self->OnSocketEvent(static_cast<SOCKET>(wparam), WSAGETSELECTEVENT(lparam));
        return 1;
    case kSweepMessage:
        self->OnSweepStep(static_cast<uint32_t>(wparam), static_cast<uint32_t>(lparam));
        return 1;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void CNVRLocalSearchImp::OnTimer(UINT_PTR id)
{
    if (id == kRepeatTimer) {
        SendRequest();
        return;
    }
    // Ends the timers and the sweep before the sink is told, so that a search started from OnDone
    // isn't stopped again here.
    Stop();
    sink_->OnDone();
}

void CNVRLocalSearchImp::OnSweepStep(uint32_t percent, uint32_t host)
{
    if (mode_ == 0)
        return;
    progress_ = std::min<uint32_t>(percent, 100);
    // The sweep thread only sets the pace; the datagrams of a step leave from this thread.
    sweep_->ScanStep(host);
    sink_->OnProgress(progress_);
    EndCheck();
}

void CNVRLocalSearchImp::EndCheck()
{
    if (window_ == nullptr)
        return;
    // SetTimer with an existing id restarts it. At 100 percent, each further answer therefore
    // moves the end to 5 seconds after itself: answers at 1 s and 4 s end the search at 9 s.
    if (progress_ >= 100)
        SetTimer(window_, kEndTimer, kEndMs, nullptr);
    else
        KillTimer(window_, kEndTimer);
}

void CNVRLocalSearchImp::OnSocketEvent(SOCKET s, WORD event)
{
    if (event != FD_READ)
        return;
    // Allocated on first use and larger than any UDP payload, so no datagram is cut. Sinks get
    // pointers into it that hold only during the call.
    if (buffer_.empty())
        buffer_.resize(kReceiveBuffer);
    for (;;) {
        sockaddr_in from{};
        int fromLength = sizeof from;
        const int got = recvfrom(s, reinterpret_cast<char*>(buffer_.data()), static_cast<int>(buffer_.size()), 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
        // The sockets are non-blocking, so an empty queue shows up as an error and ends the loop.
        // A datagram of length 0 is still handed on.
        if (got < 0)
            return;
        OnDatagram(buffer_.data(), static_cast<uint32_t>(got), ntohl(from.sin_addr.s_addr), ntohs(from.sin_port), s);
    }
}

bool CNVRLocalSearchImp::IsMulticastSocket(SOCKET s) const
{
    for (const auto& socket : sockets_)
        if (socket->GetHandle() == s)
            return true;
    return false;
}

void CNVRLocalSearchImp::OnDatagram(const uint8_t* data, uint32_t length, uint32_t ip, uint16_t port, SOCKET s)
{
    // The kind doubles as a bit mask: ParseReply tests it against mode_, so an answer counts only
    // if its way of searching is switched on.
    int32_t kind = kSocketOther;
    if (multicastReady_ && IsMulticastSocket(s))
        kind = kSocketMulticast;
    else if (sweepReady_ && sweep_->OwnsSocket(s))
        kind = kSocketSweep;
    if (!ParseReply(data, length, ip, port, kind))
        sink_->OnPacket(data, static_cast<int32_t>(length), ip, port, kind);
}

bool CNVRLocalSearchImp::ParseReply(const uint8_t* data, uint32_t length, uint32_t ip, uint16_t port, int32_t kind)
{
    if ((static_cast<uint32_t>(kind) & mode_) == 0)
        return false;
    const std::optional<NVRRecord> record = ParseSearchReply(data, length, ip, port);
    if (!record)
        return false;
    // The record is a local of this call; a sink that wants to keep it must copy it.
    sink_->OnRecord(&*record);
    EndCheck();
    return true;
}

}  // namespace CameraSearchMan
