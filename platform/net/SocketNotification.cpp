/*
 * Turns Qt's readiness signals for one descriptor into window messages, one for each arming. A
 * notifier disables itself before it posts, because it would otherwise fire on every turn of the
 * loop until the window had handled the socket.
 */
#include "SocketNotification.h"

#include "platform/windows/window.h"
#include "winsock.h"

#include <QSocketNotifier>
#include <QThread>

namespace platform::net {

SocketNotification::SocketNotification(int fd, HWND window, UINT message, long events)
    : fd_(fd), window_(window), message_(message), events_(events)
{
    if (events_ & FD_READ) {
        read_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(read_, &QSocketNotifier::activated, this, [this] {
            read_->setEnabled(false);
            Post(FD_READ);
        });
    }
    if (events_ & FD_WRITE) {
        write_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
        // Starts disabled, since a socket is writable nearly all the time; ArmWrite enables it
        // once a send would have blocked.
        write_->setEnabled(false);
        connect(write_, &QSocketNotifier::activated, this, [this] {
            write_->setEnabled(false);
            Post(FD_WRITE);
        });
        // A fresh datagram socket can send at once.
        Post(FD_WRITE);
    }
}

SocketNotification::~SocketNotification() = default;

void SocketNotification::Post(long event)
{
    // The window gets the descriptor in wParam, and in lParam the event in the low word with error
    // 0 in the high word.
    PostMessageW(window_, message_, static_cast<WPARAM>(fd_), WSAMAKESELECTREPLY(static_cast<WORD>(event), 0));
}

void SocketNotification::Stop()
{
    for (QSocketNotifier* notifier : {read_, write_}) {
        if (notifier)
            notifier->setEnabled(false);
    }
    // The notifiers are children of this object and are deleted with it; an arming call made from
    // here on finds null and returns.
    read_ = write_ = nullptr;
}

void SocketNotification::ArmRead()
{
    if (!read_)
        return;
    if (QThread::currentThread() == thread())
        read_->setEnabled(true);
    else
        QMetaObject::invokeMethod(read_, [this] { read_->setEnabled(true); }, Qt::QueuedConnection);
}

void SocketNotification::ArmWrite()
{
    if (!write_)
        return;
    if (QThread::currentThread() == thread())
        write_->setEnabled(true);
    else
        QMetaObject::invokeMethod(write_, [this] { write_->setEnabled(true); }, Qt::QueuedConnection);
}

}  // namespace platform::net
