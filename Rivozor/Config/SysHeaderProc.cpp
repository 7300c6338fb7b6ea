#include "SysHeaderProc.h"

#include "ui/commctrl.h"

namespace {
constexpr const wchar_t* kPreviousProc = L"EthInfoHeadProc";
}

void FixHeaderColumns(HWND header)
{
    if (header == nullptr || GetPropW(header, kPreviousProc) != nullptr)
        return;
    const LONG_PTR previous = SetWindowLongPtrW(header, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SysInfoHeaderProc));
    SetPropW(header, kPreviousProc, reinterpret_cast<HANDLE>(previous));
}

LRESULT SysInfoHeaderProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(header, kPreviousProc));
    if (message == WM_SETCURSOR)
        return 0;
    if (message == WM_LBUTTONDOWN) {
        HDHITTESTINFO hit{};
        hit.pt.x = static_cast<short>(LOWORD(lParam));
        hit.pt.y = static_cast<short>(HIWORD(lParam));
        CallWindowProcW(previous, header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if ((hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0)
            return 0;
    }
    return CallWindowProcW(previous, header, message, wParam, lParam);
}
