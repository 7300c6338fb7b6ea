#include "platform/windows/display_loss.h"

#include "platform/windows/run_end.h"
#include "platform/windows/toolkit_messages.h"
#include "platform/windows/toolkit_start.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The line with its newline, written at once by one write.
char loss_line[512];
std::size_t loss_line_length = 0;
std::function<void()>* current_on_lost = nullptr;
std::atomic_flag loss_reported;
std::atomic_flag loss_ending;
std::atomic_flag loss_handed_over;

bool OnUiThreadNow()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->thread() == QThread::currentThread();
}

// On the UI thread. The end may lead the toolkit back here (a window's end that reads the
// display); the run then ends where it stands.
[[noreturn]] void EndRunOnUiThread()
{
    if (!loss_ending.test_and_set() && current_on_lost != nullptr)
        (*current_on_lost)();
    EndRunWhereItStands(RunEnd::kDisplayLost);
}

}  // namespace

namespace detail {

// The toolkit's words for a broken connection, said just before it ends the process: the X11
// platform's (from its event loop, or from the X library's fatal-error hook) and the Wayland
// platform's (from its event loop or its event thread, both may tell it).
bool TellsDisplayLost(const QString& message)
{
    return loss_line_length != 0 && (message.startsWith(QLatin1String("The X11 connection broke")) ||
                                      message.startsWith(QLatin1String("The Wayland connection broke")) ||
                                      message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

// On X the toolkit's connection keeps its error for good once it has met the break. On Wayland
// the program's own connection to the compositor tells it.
bool ConnectionBroken()
{
    if (loss_line_length == 0)
        return false;
    // A program without windows has a core application alone.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui != nullptr ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers as X11 too, with no connection where no X server is.
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr)
        return xcb_connection_has_error(connection) != 0;
    return CompositorFoundGone();
}

void EndRunForLostDisplay()
{
    // While the toolkit starts, from whichever of its threads: there is no loop yet to end the
    // run from, and its objects are not whole enough to go.
    if (ToolkitStarting())
        EndRunWhereItStands(RunEnd::kDisplayLost);
    if (OnUiThreadNow())
        EndRunOnUiThread();
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        EndRunWhereItStands(RunEnd::kDisplayLost);
    // Another thread of the toolkit's: the UI thread ends the run, woken for it should it not
    // hear of the loss itself. This thread may not return, the toolkit would end the process
    // at once.
    if (!loss_handed_over.test_and_set())
        QMetaObject::invokeMethod(app, &EndRunOnUiThread, Qt::QueuedConnection);
    for (;;)
        ::pause();
}

}  // namespace detail

void EndWhenDisplayLost(const char* line)
{
    detail::WatchToolkitMessages();
    const std::size_t length = std::min(std::strlen(line), sizeof loss_line - 1);
    std::memcpy(loss_line, line, length);
    loss_line[length] = '\n';
    loss_line_length = length + 1;
}

void TellDisplayLost()
{
    if (loss_line_length == 0 || loss_reported.test_and_set())
        return;
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, loss_line, loss_line_length);
}

DisplayLossWatch::DisplayLossWatch(std::function<void()> on_lost)
    : on_lost_(std::move(on_lost)), previous_(std::exchange(current_on_lost, &on_lost_))
{
}

DisplayLossWatch::~DisplayLossWatch() { current_on_lost = previous_; }

}  // namespace platform
