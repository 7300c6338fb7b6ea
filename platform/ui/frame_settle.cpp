#include "ui/frame_settle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <wayland-client.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <set>
#include <string>

namespace platform::ui {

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

// The version of the toolkit's Wayland client library as loaded, read from the name of the file
// its soname leads to ("libQt6WaylandClient.so.6.4.2"); 0 where none is loaded or the name
// does not tell. The platform plugin is built apart from the toolkit's core and may be older or
// newer than it: the fault is the plugin's.
int LoadedWaylandClientVersion()
{
    std::string loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "libQt6WaylandClient") == nullptr)
                return 0;
            *static_cast<std::string*>(found) = info->dlpi_name;
            return 1;
        },
        &loaded);
    char file[PATH_MAX];
    if (loaded.empty() || realpath(loaded.c_str(), file) == nullptr)
        return 0;
    const char* numbers = std::strstr(std::strrchr(file, '/') != nullptr ? std::strrchr(file, '/') : file, ".so.");
    int major = 0;
    int minor = 0;
    int patch = 0;
    if (numbers == nullptr || std::sscanf(numbers, ".so.%d.%d.%d", &major, &minor, &patch) != 3)
        return 0;
    return QT_VERSION_CHECK(major, minor, patch);
}

// Whether the platform that runs ends a frame wait twice: Wayland, with a client library before
// the one that locks both ends, or one whose version cannot be read.
bool EndsFrameWaitTwice()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    const int version = LoadedWaylandClientVersion();
    return version == 0 || version < QT_VERSION_CHECK(6, 5, 0);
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

// An update asked of the toolkit's window (its platform object) comes only once no answer to a
// drawing is awaited: its request, queued on that object, looks under the frame thread's lock
// when it runs, and the frame thread has ended the wait, callback and all, before it clears it
// there. Asked again until it comes: while an answer is awaited the request is dropped, and
// once the window is no longer visible the toolkit delivers none on the answer itself. So this
// also covers an answer that came later than the toolkit's own wait: the window, taken for
// unseen then, still has the callback, which the frame thread ends whenever the answer comes.
// The queued work is the toolkit window's own, run here for it alone.
void Settle(QWindow& window, const QDeadlineTimer& deadline, wl_display* display)
{
    QPointer<QObject> toolkit_window = dynamic_cast<QObject*>(window.handle());
    if (toolkit_window == nullptr)
        return;
    UpdateCatcher catcher;
    window.installEventFilter(&catcher);
    window.requestUpdate();
    for (;;) {
        if (QPlatformWindow* platform_window = window.handle())
            platform_window->requestUpdate();
        // The compositor answers only a drawing it has: what the toolkit wrote waits in its
        // buffer for the event loop, which does not run here.
        if (display != nullptr)
            wl_display_flush(display);
        if (toolkit_window == nullptr)
            break;
        QCoreApplication::sendPostedEvents(toolkit_window, QEvent::MetaCall);
        // A broken connection brings no answer.
        if (catcher.caught != 0 || deadline.hasExpired() || (display != nullptr && wl_display_get_error(display) != 0))
            break;
        QThread::msleep(1);
    }
    window.removeEventFilter(&catcher);
}

bool LiesOver(const QWindow* window, const QWindow* ancestor)
{
    for (; window != nullptr; window = window->transientParent()) {
        if (window == ancestor)
            return true;
    }
    return false;
}

// Watches every window the toolkit shows, ours or its own, from its first show on; settles one
// as it stops being visible, before the platform ends it: the toolkit says so first
// (visibleChanged) and then hides the platform's window, whether the window is hidden, closed
// or destroyed. The popups over it go with it on the platform's side, unhidden: they first.
class FrameSettle : public QObject {
public:
    explicit FrameSettle(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWindowType())
            connect(static_cast<QWindow*>(object), &QWindow::visibleChanged, this, &FrameSettle::VisibleChanged,
                    Qt::UniqueConnection);
        return false;
    }

private:
    void VisibleChanged(bool visible)
    {
        auto* window = qobject_cast<QWindow*>(sender());
        if (visible || window == nullptr || settling_.count(window) != 0)
            return;
        static auto* display = static_cast<wl_display*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
        settling_.insert(window);
        const QDeadlineTimer deadline(AnswerWaitMs());
        for (QWindow* other : QGuiApplication::topLevelWindows()) {
            if (other != window && other->isVisible() && settling_.count(other) == 0 && LiesOver(other, window))
                Settle(*other, deadline, display);
        }
        Settle(*window, deadline, display);
        settling_.erase(window);
    }

    std::set<QWindow*> settling_;
};

}  // namespace

void SettleFramesOnHide()
{
    if (!EndsFrameWaitTwice())
        return;
    qApp->installEventFilter(new FrameSettle(qApp));
}

}  // namespace platform::ui
