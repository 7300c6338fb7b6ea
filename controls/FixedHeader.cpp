/*
 * Subclasses a list header and filters its messages, forwarding the rest to the procedure saved in
 * the window property.
 */
#include "FixedHeader.h"

#include "ui/commctrl.h"

void FixHeaderColumns(HWND header, const wchar_t* property, WNDPROC procedure)
{
    // A second replacement would save the new procedure as the previous one, and forwarding would
    // then recurse without end.
    if (header == nullptr || GetPropW(header, property) != nullptr)
        return;
    const LONG_PTR previous = SetWindowLongPtrW(header, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    SetPropW(header, property, reinterpret_cast<HANDLE>(previous));
}

LRESULT FixedHeaderMessage(const wchar_t* property, HWND header, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(header, property));
    if (message == WM_SETCURSOR)
        return 0;
    if (message == WM_LBUTTONDOWN) {
        HDHITTESTINFO hit{};
        // Through short, so that negative coordinates keep their sign.
        hit.pt.x = static_cast<short>(LOWORD(lParam));
        hit.pt.y = static_cast<short>(HIWORD(lParam));
        CallWindowProcW(previous, header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if ((hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0)
            return 0;
    }
    return CallWindowProcW(previous, header, message, wParam, lParam);
}
