/*
 * Registers windows with a tooltip control and changes or reads their tip text by sending it a
 * TOOLINFOW. The control finds a tool by the hwnd and uId pair that ToolOf fills in, so later
 * calls need the same window and the id matching its registration: 0 after AddWindowTool, -1 after
 * AddTool.
 */
#include "CTsWTipCtrl.h"

#include <vector>

namespace {

TOOLINFOW ToolOf(CWnd* wnd, UINT id)
{
    TOOLINFOW info{};
    info.cbSize = sizeof(TOOLINFOW);
    const HWND window = wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
    // Id 0 names the window as a tool of its parent, -1 as a tool of itself, and any other id a
    // tool inside the window.
    if (id == 0) {
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = ::GetParent(window);
        info.uId = reinterpret_cast<UINT_PTR>(window);
    } else if (id == static_cast<UINT>(-1)) {
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = window;
        info.uId = reinterpret_cast<UINT_PTR>(window);
    } else {
        info.hwnd = window;
        info.uId = id;
    }
    return info;
}

} // namespace

LRESULT CTsWTipCtrl::AddWindowTool(CWnd* ctrl, const std::wstring& text)
{
    TOOLINFOW info = ToolOf(ctrl, 0);
    info.lpszText = const_cast<LPWSTR>(text.c_str());
    return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT CTsWTipCtrl::AddTool(CWnd* wnd, const std::wstring& text)
{
    TOOLINFOW info = ToolOf(wnd, static_cast<UINT>(-1));
    info.lpszText = const_cast<LPWSTR>(text.c_str());
    return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT CTsWTipCtrl::UpdateTipText(const std::wstring& text, CWnd* wnd, UINT id)
{
    TOOLINFOW info = ToolOf(wnd, id);
    info.lpszText = const_cast<LPWSTR>(text.c_str());
    return SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

std::wstring CTsWTipCtrl::GetText(CWnd* wnd, UINT id)
{
    // Room for 299 characters and the final null.
    std::vector<wchar_t> buffer(300, L'\0');
    TOOLINFOW info = ToolOf(wnd, id);
    info.lpszText = buffer.data();
    SendMessage(TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&info));
    return std::wstring(buffer.data());
}
