/*
 * Checks the window, then its capture, then `done` before each round of Qt events, and sleeps
 * while none wait.
 */
#include "ui/capture_loop.h"

#include "ui/window_ops.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform::ui {

void RunCaptureLoop(HWND window, const std::function<bool()>& done)
{
    while (IsWindow(window) && GetCapture() == window && !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace platform::ui
