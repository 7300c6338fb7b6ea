/*
 * Translates tool operations into TTM_ messages. The tooltip finds a tool by the pair hwnd and
 * uId, so each per-tool call first builds that pair with Tool, and a later call must lead to the
 * same pair as AddTool did.
 */
#include "ui/CToolTipCtrl.h"

#include "ui/ui_window.h"

namespace {

// Id 0 means the window as a whole: the pair is then its parent and the window's own handle. With
// any other id the pair is the window and that id.
TOOLINFOW Tool(CWnd* window, UINT_PTR id)
{
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = window != nullptr ? window->m_hWnd : nullptr;
    info.uId = id;
    if (id == 0) {
        info.uFlags = TTF_IDISHWND;
        // A window without a parent stands as its own holder.
        info.hwnd = ::GetParent(info.hwnd) != nullptr ? ::GetParent(info.hwnd) : info.hwnd;
        info.uId = reinterpret_cast<UINT_PTR>(window != nullptr ? window->m_hWnd : nullptr);
    }
    return info;
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // Created with no size or position of its own.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, platform::ui::ClassNameOf(platform::ui::WindowKind::tooltip), L"",
                    WS_POPUP | style, 0, 0, 0, 0, parent != nullptr ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCWSTR text, LPCRECT rect, UINT_PTR id)
{
    // A rectangle tool can't have id 0, since Tool would take that for a whole window. It is
    // stored as 1, and later calls for that tool must pass 1.
    TOOLINFOW info = Tool(window, rect == nullptr ? id : (id == 0 ? 1 : id));
    if (rect != nullptr) {
        // Clears TTF_IDISHWND, so that uId is read as a number and the rectangle applies.
        info.uFlags = 0;
        info.hwnd = window != nullptr ? window->m_hWnd : nullptr;
        info.rect = *rect;
    }
    // Added to both kinds, so the tooltip watches the window itself and the caller needs no
    // RelayEvent.
    info.uFlags |= TTF_SUBCLASS;
    info.lpszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id)
{
    TOOLINFOW info = Tool(window, id);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id)
{
    TOOLINFOW info = Tool(window, id);
    info.lpszText = const_cast<LPWSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(std::wstring& text, CWnd* window, UINT_PTR id) const
{
    // Starts zeroed, so the text comes out empty if the control writes nothing. Its size is passed
    // along as the limit.
    std::wstring buffer(1024, L'\0');
    TOOLINFOW info = Tool(window, id);
    info.lpszText = buffer.data();
    ::SendMessageW(m_hWnd, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&info));
    text = buffer.c_str();
}

void CToolTipCtrl::SetToolRect(CWnd* window, UINT_PTR id, LPCRECT rect)
{
    TOOLINFOW info = Tool(window, id);
    info.uFlags = 0;
    info.hwnd = window != nullptr ? window->m_hWnd : nullptr;
    // Dereferenced unchecked, so rect must not be null.
    info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)); }

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOW& info, CWnd* window, UINT_PTR id) const
{
    // Overwrites all that the caller put in info, including a text buffer: lpszText goes out null.
    info = Tool(window, id);
    return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
void CToolTipCtrl::RelayEvent(LPMSG message) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message)); }
int CToolTipCtrl::SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
// Changes just the wait before a tip appears; the overload with `which` picks another delay.
void CToolTipCtrl::SetDelayTime(UINT delay_ms) { SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, static_cast<LPARAM>(delay_ms)); }
void CToolTipCtrl::SetDelayTime(DWORD which, int delay_ms) { SendMessage(TTM_SETDELAYTIME, which, delay_ms); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
