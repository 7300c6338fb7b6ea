#pragma once
// The standard static control: a text (or a filled rectangle) in the format of its SS_ style.
// With SS_NOTIFY it reports clicks (STN_CLICKED); without it the mouse passes to its parent.
// An owner-drawn static (SS_OWNERDRAW) is drawn by DrawItem.

#include "ui/CWnd.h"

class CStatic : public CWnd {
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

    virtual void DrawItem(LPDRAWITEMSTRUCT item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
};
