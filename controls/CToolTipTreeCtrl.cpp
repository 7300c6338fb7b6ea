/*
 * Supplies tooltip text for single tree items. OnToolHitTest names the item under the pointer as a
 * tool and defers its text; the tooltip then asks OnToolTipText, which looks in m_tips and falls
 * back to the label. Entries live in m_tips from SetItemTip until the tree reports the item
 * deleted.
 */
#include "CToolTipTreeCtrl.h"

#include "CodePages.h"
#include "assert_error.h"

#include "ui/thread_tooltip.h"

#include <algorithm>

namespace {

constexpr int kMaxTipWidth = 800;

}  // namespace

BEGIN_MESSAGE_MAP(CToolTipTreeCtrl, CTreeCtrl)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFFFFFFu, &CToolTipTreeCtrl::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFFFFFFu, &CToolTipTreeCtrl::OnToolTipText)
    ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMW, &CToolTipTreeCtrl::OnDeleteItem)
END_MESSAGE_MAP()

void CToolTipTreeCtrl::PreSubclassWindow()
{
    CTreeCtrl::PreSubclassWindow();
    EnableToolTips(TRUE);
}

void CToolTipTreeCtrl::SetItemTip(HTREEITEM item, const std::wstring& text)
{
    if (item == nullptr)
        AssertFail("hItem", "ToolTipTreeCtrl", 148);
    // Both encodings are kept, since the tooltip may ask with the narrow or the wide notification.
    m_tips[item] = TreeTipText{ToString(text), ToWString(text)};
}

INT_PTR CToolTipTreeCtrl::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    if (item == nullptr || (flags & TVHT_ONITEM) == 0 || info == nullptr)
        return -1;
    CRect line;
    GetItemRect(item, &line, FALSE);
    info->hwnd = m_hWnd;
    // The item handle serves as the tool id, so moving to another item counts as another tool and
    // brings a fresh tip.
    info->uId = reinterpret_cast<UINT_PTR>(item);
    info->lpszText = LPSTR_TEXTCALLBACKW;
    info->hinst = nullptr;
    info->uFlags = TTF_TRANSPARENT;
    info->rect = line;
    return static_cast<INT_PTR>(reinterpret_cast<UINT_PTR>(item));
}

BOOL CToolTipTreeCtrl::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    const bool wide = header->code == TTN_NEEDTEXTW;
    const UINT tool_flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(header)->uFlags : reinterpret_cast<NMTTDISPINFOA*>(header)->uFlags;
    // Here the tool is the tree window itself, not one of its items.
    if ((tool_flags & TTF_IDISHWND) && header->idFrom == reinterpret_cast<UINT_PTR>(m_hWnd))
        return FALSE;
    const DWORD pos = GetMessagePos();
    // The casts keep the sign: on a monitor left of the primary one, 0xFFF6 means -10, not 65526.
    CPoint point(static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos)));
    ScreenToClient(&point);
    const HTREEITEM item = HitTest(point);
    if (item == nullptr)
        return FALSE;
    // An item without a tip of its own shows its label as it reads now.
    const auto tip = m_tips.find(item);
    // Copied into a member because the tooltip keeps the pointer after this handler returns.
    m_shown = tip != m_tips.end() ? tip->second : TreeTipText{ToString(GetItemText(item)), GetItemText(item)};
    if (wide)
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = m_shown.wide.data();
    else
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = m_shown.narrow.data();
    *result = 0;
    if (HWND tooltip = platform::ui::ThreadToolTip()) {
        const LONG_PTR style = GetWindowLongW(tooltip, GWL_STYLE);
        SetWindowLongW(tooltip, GWL_STYLE, style | TTS_NOPREFIX);
        ::SetWindowPos(tooltip, nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    }
    return TRUE;
}

BOOL CToolTipTreeCtrl::OnDeleteItem(NMHDR* header, LRESULT*)
{
    // Handles can be reused, and a new item would otherwise inherit the old tip.
    m_tips.erase(reinterpret_cast<NMTREEVIEWW*>(header)->itemOld.hItem);
    return FALSE;  // the parent hears of it too
}
