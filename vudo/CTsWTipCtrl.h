#pragma once

#include "ui/CToolTipCtrl.h"

#include <string>

// A tooltip control with wide-text tools. A tool is a window: either a child of the tooltip's
// owner (AddWindowTool, identified by the child within its parent) or a window that owns its
// own tooltip (AddTool).
class CTsWTipCtrl : public CToolTipCtrl {
public:
    LRESULT AddWindowTool(CWnd* ctrl, const std::wstring& text);
    LRESULT AddTool(CWnd* wnd, const std::wstring& text);
    // id 0: a tool of AddWindowTool; id (UINT)-1: a tool of AddTool; else the tool of that id.
    LRESULT UpdateTipText(const std::wstring& text, CWnd* wnd, UINT id);
    std::wstring GetText(CWnd* wnd, UINT id);
};
