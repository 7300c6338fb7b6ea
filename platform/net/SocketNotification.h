#pragma once

// WSAAsyncSelect's notification for one socket: Qt socket notifiers on the selecting thread
// that post FD_READ and FD_WRITE to a window, each disarmed once posted and armed again by the
// socket call that Winsock re-enables it with.

#include "platform/core/win32_types.h"

#include <QObject>

class QSocketNotifier;

namespace platform::net {

class SocketNotification : public QObject {
public:
    SocketNotification(int fd, HWND window, UINT message, long events);
    ~SocketNotification() override;

    // From any thread: read again after a recvfrom, write after a sendto that would block.
    void ArmRead();
    void ArmWrite();
    // On the selecting thread: nothing more is posted.
    void Stop();

private:
    void Post(long event);

    int fd_;
    HWND window_;
    UINT message_;
    long events_;
    QSocketNotifier* read_ = nullptr;
    QSocketNotifier* write_ = nullptr;
};

}  // namespace platform::net
