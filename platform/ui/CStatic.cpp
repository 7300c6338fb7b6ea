/*
 * Creates the control and routes its owner-draw request from the parent's notification to
 * DrawItem.
 */
#include "ui/CStatic.h"

#include "ui/dialog_template.h"

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_STATICW, text, style, rect, parent, id);
}

// Draws nothing by default; a derived class overrides it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wparam, lparam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lparam));
    // TRUE marks the message as handled; result is left unwritten.
    return TRUE;
}
