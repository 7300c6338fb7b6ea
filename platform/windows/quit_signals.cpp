/*
 * Turns quit signals into one callback from a Qt event loop by way of a pipe: the handler writes a
 * byte, and the notifier of a QuitSignalWatch reads it. CatchQuitSignals has to run before the
 * watch is made, because the constructor looks for the pipe only once. A byte written before then
 * stays in the pipe and fires the new notifier.
 */
#include "platform/windows/quit_signals.h"

#include "platform/core/dispatch_guard.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read on the UI thread; -1 until the signals are caught.
int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls: sigaction and write.
extern "C" void OnQuitSignal(int number)
{
    // The handler may interrupt code that has yet to read errno from its own call.
    const int saved = errno;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int signal : kQuitSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == &OnQuitSignal)
            sigaction(signal, &fallback, nullptr);
    }
    const char byte = static_cast<char>(number);
    // A full pipe already holds a signal for the watch.
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void IgnoreBrokenPipes()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void CatchQuitSignals()
{
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the watch's read loop
    // ends once the pipe is empty.
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Keeps a second quit signal from interrupting the handler while it is still restoring the
    // defaults.
    for (const int signal : kQuitSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

struct QuitSignalWatch::Impl {
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void()> on_signal;
};

QuitSignalWatch::QuitSignalWatch(std::function<void()> on_signal) : impl_(std::make_unique<Impl>())
{
    if (g_pipe[0] < 0)
        return;
    impl_->on_signal = std::move(on_signal);
    impl_->notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    Impl* impl = impl_.get();
    QObject::connect(impl->notifier.get(), &QSocketNotifier::activated, impl->notifier.get(), [impl] {
        char bytes[16];
        while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        impl->notifier->setEnabled(false);
        // Emptied before the call, so a callback that runs an event loop cannot be entered twice.
        if (impl->on_signal)
            detail::RunGuarded(std::exchange(impl->on_signal, nullptr));
    });
}

QuitSignalWatch::~QuitSignalWatch() = default;

}  // namespace platform
