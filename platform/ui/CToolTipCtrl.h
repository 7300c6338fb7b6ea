#pragma once
// The standard tooltip control: a pop-up that shows the text of a tool when the pointer rests
// on it. A tool is a window (TTF_IDISHWND, uId the window) or a rectangle of a window's client
// area (uId an id of the caller's). The tooltip learns of the pointer from messages relayed to
// it (RelayEvent) or, with TTF_SUBCLASS, by watching the tool's window itself. A tool whose
// text is LPSTR_TEXTCALLBACKW is asked for it with WM_NOTIFY TTN_GETDISPINFOW, sent to the
// window that holds the tool, each time the tip is shown. Delays run on the window timers.

#include "ui/CWnd.h"

#include <string>

class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);

    // A window tool when rect is null and id 0, else a rectangle tool of `window`.
    BOOL AddTool(CWnd* window, LPCWSTR text = LPSTR_TEXTCALLBACKW, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* window, UINT_PTR id = 0);
    void UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id = 0);
    void GetText(std::wstring& text, CWnd* window, UINT_PTR id = 0) const;
    void SetToolRect(CWnd* window, UINT_PTR id, LPCRECT rect);
    int GetToolCount() const;
    BOOL GetToolInfo(TOOLINFOW& info, CWnd* window, UINT_PTR id = 0) const;
    void Activate(BOOL activate);
    void RelayEvent(LPMSG message);
    int SetMaxTipWidth(int width);
    void SetDelayTime(UINT delay_ms);
    void SetDelayTime(DWORD which, int delay_ms);
    void Pop();
};
