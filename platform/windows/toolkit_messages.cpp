#include "platform/windows/toolkit_messages.h"

#include "platform/windows/display_loss.h"
#include "platform/windows/display_reach.h"
#include "platform/windows/run_end.h"
#include "platform/windows/toolkit_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

QtMessageHandler next_handler = nullptr;
bool watching = false;

// What the toolkit said while it started, each message on a line, as the default handler says
// it. Filled under held_lock; a signal handler reads it up to held_length.
char held[16384];
std::atomic<std::size_t> held_length{0};
std::mutex held_lock;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    const std::lock_guard lock(held_lock);
    if (held_length + line.size() > sizeof held)
        SayHeldMessages();
    if (static_cast<std::size_t>(line.size()) > sizeof held) {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
        return;
    }
    std::memcpy(held + held_length, line.data(), line.size());
    held_length += line.size();
}

void Pass(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (next_handler != nullptr)
        next_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (detail::TakenAsUnreachable(type, context, message))
        return;
    if (detail::TellsDisplayLost(message))
        detail::EndRunForLostDisplay();
    if (ToolkitStarting()) {
        if (type != QtFatalMsg) {
            Hold(type, context, message);
            return;
        }
        // The toolkit ends the process after this, whatever its cause.
        if (DisplayFoundGone())
            EndRunWhereItStands(RunEnd::kDisplayLost);
        SayHeldMessages();
    } else if (detail::ConnectionBroken()) {
        // What the toolkit says once its connection has broken comes of the break (a drawing's
        // shared memory refused, a request unanswered, a window's icon longer than a dead
        // connection's longest request, EGL not set up), whatever its category; a fatal one
        // would end the process next.
        if (type == QtFatalMsg)
            detail::EndRunForLostDisplay();
        return;
    }
    Pass(type, context, message);
}

}  // namespace

void SayHeldMessages()
{
    const std::size_t length = held_length.exchange(0);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, held, length);
}

namespace detail {

void WatchToolkitMessages()
{
    if (!std::exchange(watching, true))
        next_handler = qInstallMessageHandler(&Watch);
}

}  // namespace detail

}  // namespace platform
