#pragma once
// What a video session tells its parent window about input on the picture: sent with
// WM_NOTIFY, wParam the session.

#include "platform/core/win32_types.h"

#include <cstdint>

namespace vudovideo {

struct VideoNotify {
    HWND sender;    // the session's video window
    void* session;  // the inner session, as an identifier
    UINT code;      // the window message that caused it
    int32_t value1;
    int32_t value2;
};

}  // namespace vudovideo
