#include "platform/windows/application.h"

#include "platform/time/timer_scheduler.h"
#include "platform/windows/window_registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <clocale>

namespace platform {

struct Application::Impl {
    std::unique_ptr<QCoreApplication> app;
};

Application::Application(int& argc, char** argv, Kind kind) : impl_(std::make_unique<Impl>())
{
    if (kind == Kind::Windows)
        impl_->app = std::make_unique<QApplication>(argc, argv);
    else
        impl_->app = std::make_unique<QCoreApplication>(argc, argv);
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
    return QCoreApplication::exec();
}

void Application::Quit(int code)
{
    QCoreApplication::exit(code);
}

}  // namespace platform
