#include "platform/windows/display_loss.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

void (*loss_report)() = nullptr;
QtMessageHandler handler_before_watch = nullptr;
std::function<void()>* current_on_lost = nullptr;
std::atomic_flag loss_reported;
std::atomic_flag loss_ending;
std::atomic_flag loss_exiting;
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

// What the toolkit says once its X connection has broken comes of the break (a drawing's
// shared memory refused, a request unanswered) and is not for the user: the toolkit tells the
// break itself next, and the one line that ends the run says it all.
bool SaidAfterTheBreak(const QMessageLogContext& context)
{
    if (context.category == nullptr || std::strncmp(context.category, "qt.", 3) != 0)
        return false;
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && xcb_connection_has_error(x11->connection()) != 0;
}

bool OnUiThreadNow()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->thread() == QThread::currentThread();
}

[[noreturn]] void ExitForLoss()
{
    if (!loss_reported.test_and_set() && loss_report != nullptr)
        loss_report();
    // Told again while the process's exit runs: exit may not be entered twice.
    if (loss_exiting.test_and_set())
        std::_Exit(1);
    std::exit(1);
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
        if (SaidAfterTheBreak(context))
            return;
        if (handler_before_watch != nullptr)
            handler_before_watch(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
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

void EndWhenDisplayLost(void (*report)())
{
    if (loss_report == nullptr)
        handler_before_watch = qInstallMessageHandler(&WatchForLoss);
    loss_report = report;
}

DisplayLossWatch::DisplayLossWatch(std::function<void()> on_lost)
    : on_lost_(std::move(on_lost)), previous_(std::exchange(current_on_lost, &on_lost_))
{
}

DisplayLossWatch::~DisplayLossWatch() { current_on_lost = previous_; }

}  // namespace platform
