#pragma once

#include <cstdint>

#include "CSocketBase.h"
#include "platform/core/win32_types.h"

namespace CameraSearchMan {

// A non-blocking UDP socket of the search that reports its events as a message to a window.
// Closing it only queues the handle for the socket closer, so the UI thread never blocks.
class CTsSocket : public CSocketBase {
public:
    CTsSocket() = default;
    virtual ~CTsSocket();
    CTsSocket(const CTsSocket&) = delete;
    CTsSocket& operator=(const CTsSocket&) = delete;

    void SetNotify(HWND window, UINT message)
    {
        window_ = window;
        message_ = message;
    }
    // Host-order address and port; false when already opened or the bind fails.
    bool Open(uint32_t address, uint16_t port);
    void Attach();
    void Detach();
    // Opens on (interface, port) and joins the group there; false when either fails (a
    // failed membership leaves the socket open and bound).
    bool JoinGroup(uint32_t group, uint16_t port, uint32_t interfaceAddress);
    int SendTo(const uint8_t* bytes, int length, uint32_t address, uint16_t port);
    bool Close();

    bool IsOpened() const { return opened_; }
    bool IsMember() const { return member_; }

private:
    bool opened_ = false;
    bool member_ = false;
    HWND window_ = nullptr;
    UINT message_ = 0;
};

}  // namespace CameraSearchMan
