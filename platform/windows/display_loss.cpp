#include "platform/windows/display_loss.h"

#include "platform/windows/toolkit_start.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The line with its newline, written at once by one write.
char loss_line[512];
std::size_t loss_line_length = 0;
QtMessageHandler handler_before_watch = nullptr;
std::function<void()>* current_on_lost = nullptr;
std::atomic_flag loss_reported;
std::atomic_flag loss_ending;
std::atomic_flag loss_handed_over;

// The toolkit's words for a broken connection, said just before it ends the process: the X11
// platform's (from its event loop, or from the X library's fatal-error hook) and the Wayland
// platform's (from its event loop or its event thread, both may tell it).
bool TellsDisplayLost(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

// What the toolkit says once its connection has broken comes of the break (a drawing's shared
// memory refused, a request unanswered, EGL not set up) and is not for the user: the toolkit
// tells the break itself next, and the one line that ends the run says it all. On Wayland the
// program's own connection to the compositor tells the break.
bool SaidAfterTheBreak(const QMessageLogContext& context)
{
    if (context.category == nullptr || std::strncmp(context.category, "qt.", 3) != 0)
        return false;
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 != nullptr)
        return xcb_connection_has_error(x11->connection()) != 0;
    return CompositorFoundGone();
}

bool OnUiThreadNow()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->thread() == QThread::currentThread();
}

// The process's exit handlers do not run: the toolkit's would tear down what it made for the
// display it has lost and crash there (the UI thread's storage ends an OpenGL context already
// gone). Of the program's own, what outlives the process is done as at the toolkit's start.
[[noreturn]] void ExitForLoss()
{
    std::fflush(nullptr);
    EndToolkitStartForLoss();
}

// On the UI thread. The end may lead the toolkit back here (a window's end that reads the
// display); the run then ends where it stands.
[[noreturn]] void EndRunForLoss()
{
    if (!loss_ending.test_and_set() && current_on_lost != nullptr)
        (*current_on_lost)();
    ExitForLoss();
}

void WatchForLoss(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!TellsDisplayLost(message)) {
        // While the toolkit starts, its application is not whole enough to ask; what it says
        // then is held until the start ends (EndWhenDisplayUnreachable).
        if (!ToolkitStarting() && SaidAfterTheBreak(context))
            return;
        if (handler_before_watch != nullptr)
            handler_before_watch(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    // While the toolkit starts, from whichever of its threads: there is no loop yet to end the
    // run from, and its objects are not whole enough to go.
    if (ToolkitStarting())
        EndToolkitStartForLoss();
    if (OnUiThreadNow())
        EndRunForLoss();
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        ExitForLoss();
    // Another thread of the toolkit's: the UI thread ends the run, woken for it should it not
    // hear of the loss itself. This thread may not return, the toolkit would end the process
    // at once.
    if (!loss_handed_over.test_and_set())
        QMetaObject::invokeMethod(app, &EndRunForLoss, Qt::QueuedConnection);
    for (;;)
        ::pause();
}

}  // namespace

void EndWhenDisplayLost(const char* line)
{
    if (loss_line_length == 0)
        handler_before_watch = qInstallMessageHandler(&WatchForLoss);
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
