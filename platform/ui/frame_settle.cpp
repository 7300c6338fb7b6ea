#include "ui/frame_settle.h"

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <wayland-client.h>

#include <set>
#endif

namespace platform::ui {

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)

namespace {

// The toolkit's own wait for an answer before it takes a window for unseen; its default where
// it is told to wait for ever.
int AnswerWaitMs()
{
    constexpr int kToolkitDefaultMs = 100;
    bool set = false;
    const int ms = qEnvironmentVariableIntValue("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", &set);
    return set && ms > 0 ? ms : kToolkitDefaultMs;
}

// Takes the update requests the window gets meanwhile: the window goes, and draws nothing more.
class UpdateCatcher : public QObject {
public:
    int caught = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        ++caught;
        return true;
    }
};

}  // namespace

// An update asked of a toolkit window comes once no answer to a drawing is awaited: at once
// from the window's own queued work when none is, else from the work its frame thread queues
// once it has handled the answer, and so ended the wait. The queued work is the toolkit
// window's own (its platform object's), run here for it alone. A first update may still come
// from work queued for an answer before the last drawing; the second, asked after it, cannot.
void SettleLastFrame(QWidget& widget)
{
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    static std::set<QWindow*> settling;
    QWindow* window = widget.windowHandle();
    if (!wayland || window == nullptr || !window->isVisible() || !window->isExposed() || settling.count(window) != 0)
        return;
    auto* toolkit_window = dynamic_cast<QObject*>(window->handle());
    if (toolkit_window == nullptr)
        return;
    settling.insert(window);
    // The compositor answers only a drawing it has: what the toolkit wrote waits in its buffer
    // for the event loop, which does not run here.
    auto* display = static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
    UpdateCatcher catcher;
    window->installEventFilter(&catcher);
    const QDeadlineTimer deadline(AnswerWaitMs());
    for (int asked = 0; asked < 2 && !deadline.hasExpired() && window->isVisible(); ++asked) {
        const int before = catcher.caught;
        window->requestUpdate();
        for (;;) {
            if (display != nullptr)
                wl_display_flush(display);
            QCoreApplication::sendPostedEvents(toolkit_window, QEvent::MetaCall);
            if (catcher.caught != before || deadline.hasExpired() || !window->isVisible())
                break;
            QThread::msleep(1);
        }
    }
    window->removeEventFilter(&catcher);
    settling.erase(window);
}

#else

void SettleLastFrame(QWidget&) {}

#endif

}  // namespace platform::ui
