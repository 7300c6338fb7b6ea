#include "platform/windows/toolkit_start.h"

#include "platform/windows/compositor_probe.h"
#include "platform/windows/display_reach.h"
#include "platform/windows/run_end.h"
#include "platform/windows/toolkit_messages.h"

#include <QGuiApplication>
#include <QString>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
constexpr int kWaitForEndMs = 2000;

std::atomic<bool> starting{false};
std::atomic<bool> seen_there{false};
// The program's own connections to the display's server: X's (through xcb, for its handshake;
// a connection that never makes one is closed by the server) and the Wayland compositor's.
xcb_connection_t* x11_probe = nullptr;
int x11_probe_fd = -1;
detail::CompositorProbe compositor;
// The compositor's answers are asked for by one thread at a time.
std::mutex compositor_asked;
struct sigaction before[std::size(kCrashSignals)];
XIOErrorHandler xlib_before = nullptr;

void OpenProbes(const Displays& displays)
{
    if (!displays.x11.empty()) {
        x11_probe = xcb_connect(displays.x11.c_str(), nullptr);
        if (xcb_connection_has_error(x11_probe) == 0) {
            x11_probe_fd = xcb_get_file_descriptor(x11_probe);
        } else {
            xcb_disconnect(x11_probe);
            x11_probe = nullptr;
        }
    }
    compositor.Open(displays.wayland);
}

// X's: the toolkit's own connection tells its break from here on. The compositor's stays for
// the run: the toolkit shows its Wayland connection to no one.
void CloseX11Probe()
{
    if (x11_probe != nullptr)
        xcb_disconnect(x11_probe);
    x11_probe = nullptr;
    x11_probe_fd = -1;
}

long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// The X server never writes to its probe unasked but for its own end; what it may write is read
// and dropped.
bool EndedOn(const pollfd& probe)
{
    if (probe.fd == compositor.Descriptor())
        return compositor.EndedOn(probe.revents);
    if ((probe.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0)
        return true;
    if ((probe.revents & POLLIN) == 0)
        return false;
    char dropped[256];
    const ssize_t got = recv(probe.fd, dropped, sizeof dropped, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Whether a probe tells the server's end within WAIT_MS; once found there the display is taken
// to be there.
bool FoundGoneWithin(long wait_ms)
{
    pollfd watched[2];
    nfds_t count = 0;
    for (const int fd : {x11_probe_fd, compositor.Descriptor()})
        if (fd >= 0)
            watched[count++] = pollfd{fd, POLLIN | POLLRDHUP, 0};
    if (count == 0)
        return false;
    const long until = NowMs() + wait_ms;
    for (;;) {
        const long left = until - NowMs();
        const int ready = poll(watched, count, static_cast<int>(left > 0 ? left : 0));
        for (nfds_t i = 0; ready > 0 && i < count; ++i)
            if (EndedOn(watched[i]))
                return true;
        if (left <= 0 || (ready < 0 && errno != EINTR)) {
            seen_there = true;
            return false;
        }
    }
}

// Xlib's handler of a broken connection, which must not return.
int OnXlibConnectionBroken(Display*) { EndRunWhereItStands(RunEnd::kDisplayLost); }

extern "C" void OnCrashWhileStarting(int number, siginfo_t* info, void*)
{
    const int saved = errno;
    if (DisplayFoundGone())
        EndRunWhereItStands(RunEnd::kDisplayLost);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == number)
            sigaction(number, &before[i], nullptr);
    SayHeldMessages();
    // A signal sent (abort, kill) is sent again, a fault faults again as its instruction runs
    // again: either way to the handling before this one.
    if (info == nullptr || info->si_code <= 0)
        raise(number);
    errno = saved;
}

}  // namespace

ToolkitStartGuard::ToolkitStartGuard(int argc, const char* const* argv)
{
    OpenProbes(DisplaysToTry(argc, argv));
    if (x11_probe_fd < 0 && compositor.Descriptor() < 0)
        return;
    if (x11_probe != nullptr)
        xlib_before = XSetIOErrorHandler(&OnXlibConnectionBroken);
    struct sigaction action {};
    action.sa_sigaction = &OnCrashWhileStarting;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &action, &before[i]);
    seen_there = false;
    starting = true;
}

ToolkitStartGuard::~ToolkitStartGuard()
{
    if (!starting)
        return;
    // A display gone while the toolkit started may have left it half set up without its
    // noticing (on Wayland without its compositor's globals, whose first window then crashes).
    // Either server's end may show on the program's connection only after the toolkit has met it
    // and said what follows from it: an X server is gone once the toolkit's own connection has
    // broken, a compositor that does not answer on the program's.
    if (FoundGoneWithin(0) || detail::ConnectionBroken() || compositor.GoneBeforeAnswer(kWaitForEndMs))
        EndRunWhereItStands(RunEnd::kDisplayLost);
    starting = false;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        struct sigaction now {};
        if (sigaction(kCrashSignals[i], nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) != 0 &&
            now.sa_sigaction == &OnCrashWhileStarting)
            sigaction(kCrashSignals[i], &before[i], nullptr);
    }
    // The toolkit sets its own once it has its connection; that one stays.
    if (x11_probe != nullptr) {
        const XIOErrorHandler now = XSetIOErrorHandler(xlib_before);
        if (now != &OnXlibConnectionBroken)
            XSetIOErrorHandler(now);
    }
    CloseX11Probe();
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        compositor.Close();
    SayHeldMessages();
}

bool ToolkitStarting() { return starting; }

// The compositor's end may show on the program's connection only once it is asked there.
bool DisplayFoundGone()
{
    return compositor.GoneBeforeAnswer(kWaitForEndMs) || FoundGoneWithin(seen_there ? 0 : kWaitForEndMs);
}

bool CompositorFoundGone()
{
    if (starting)
        return false;
    const std::lock_guard lock(compositor_asked);
    return compositor.GoneBeforeAnswer(kWaitForEndMs);
}

}  // namespace platform
