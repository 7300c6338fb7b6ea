/*
 * Wraps a SysHeader32 window: after Create, each call becomes one HDM_ message, with the index in
 * WPARAM and the caller's struct in LPARAM. The object holds no item data of its own, so the
 * results are the control's answers cast to the declared type.
 */
#include "ui/CHeaderCtrl.h"

#include "ui/control_messages.h"

using platform::ui::Ptr;
using platform::ui::Send;

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"SysHeader32", L"", style, rect, parent, id);
}

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(Send(this, HDM_GETITEMCOUNT, 0, 0)); }
int CHeaderCtrl::InsertItem(int index, HDITEMW* item) { return static_cast<int>(Send(this, HDM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
BOOL CHeaderCtrl::DeleteItem(int index) { return static_cast<BOOL>(Send(this, HDM_DELETEITEM, static_cast<WPARAM>(index), 0)); }
// The caller sets item->mask first; it picks the fields the control fills in.
BOOL CHeaderCtrl::GetItem(int index, HDITEMW* item) const { return static_cast<BOOL>(Send(this, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
BOOL CHeaderCtrl::SetItem(int index, HDITEMW* item) { return static_cast<BOOL>(Send(this, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const { return static_cast<BOOL>(Send(this, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect))); }
// Moves no window: the control reads the rectangle behind layout->prc and fills in layout->pwpos,
// which the caller then applies.
BOOL CHeaderCtrl::Layout(HDLAYOUT* layout) { return static_cast<BOOL>(Send(this, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout))); }
int CHeaderCtrl::HitTest(HDHITTESTINFO* info) { return static_cast<int>(Send(this, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
