#pragma once
// The header control object: column titles over a list or a column tree.

#include "ui/CWnd.h"
#include "ui/commctrl.h"

class CHeaderCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const;
    int InsertItem(int index, HDITEMW* item);
    BOOL DeleteItem(int index);
    BOOL GetItem(int index, HDITEMW* item) const;
    BOOL SetItem(int index, HDITEMW* item);
    BOOL GetItemRect(int index, LPRECT rect) const;
    BOOL Layout(HDLAYOUT* layout);
    int HitTest(HDHITTESTINFO* info);
};
