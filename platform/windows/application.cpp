#include "platform/windows/application.h"

#include "platform/time/timer_scheduler.h"
#include "platform/windows/toolkit_start.h"
#include "platform/windows/window_registry.h"
#include "ui/frame_settle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <clocale>
#include <cstdio>

namespace platform {

struct Application::Impl {
    std::unique_ptr<QCoreApplication> app;
};

namespace {

QtMessageHandler toolkit_handler = nullptr;
int exec_depth = 0;

// Without a screen (headless runs: tests, the lab driver) the toolkit's offscreen platform
// says of each window that it cannot do what only a real screen does; those notices are
// expected and would bury every warning that means something.
void QuietOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (toolkit_handler != nullptr)
        toolkit_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

Application::Application(int& argc, char** argv, Kind kind) : impl_(std::make_unique<Impl>())
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        toolkit_handler = qInstallMessageHandler(&QuietOffscreenNotices);
    if (kind == Kind::Windows) {
        const ToolkitStartGuard start(argc, argv);
        impl_->app = std::make_unique<QApplication>(argc, argv);
        ui::SettleFramesOnHide();
    } else {
        impl_->app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The toolkit switches the C library to the environment's locale; the program keeps the
    // C locale until it chooses otherwise (case folding and number formats depend on it).
    std::setlocale(LC_ALL, "C");
}

Application::~Application()
{
    // The UI thread's timer and message machinery goes with the toolkit's event loop.
    detail::TimerScheduler::Instance().ReleaseThread(QThread::currentThread());
    detail::WindowRegistry::Instance().ReleaseQueue(QThread::currentThread());
}

int Application::Exec()
{
    ++exec_depth;
    const int code = QCoreApplication::exec();
    --exec_depth;
    return code;
}

void Application::Quit(int code)
{
    if (exec_depth > 0)
        QCoreApplication::exit(code);
}

}  // namespace platform
