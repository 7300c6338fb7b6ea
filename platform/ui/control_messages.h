#pragma once
// What the control objects' operations share: sending a message to their window.

#include "ui/CWnd.h"

namespace platform::ui {

inline LRESULT Send(const CWnd* window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return ::SendMessageW(window->m_hWnd, message, wparam, lparam);
}

template <typename T>
LPARAM Ptr(T* p)
{
    return reinterpret_cast<LPARAM>(p);
}

}  // namespace platform::ui
