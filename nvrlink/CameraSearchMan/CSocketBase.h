#pragma once

#include "platform/net/winsock.h"

namespace CameraSearchMan {

// Holds the handle of one search socket: invalid when made and after every close.
class CSocketBase {
public:
    SOCKET GetHandle() const { return socket_; }

protected:
    SOCKET socket_ = INVALID_SOCKET;
};

}  // namespace CameraSearchMan
