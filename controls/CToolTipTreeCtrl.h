#pragma once

#include "ui/CTreeCtrl.h"

#include <map>
#include <string>

// A tree that shows a tooltip for the item under the pointer: the item's own tip when it has
// one, else its label as it reads now. The tips come from the thread's tooltip, widened so
// that long tips wrap and shown without prefix processing (an ampersand stays).
class CToolTipTreeCtrl : public CTreeCtrl {
public:
    // Replaces the item's tip; a null item fails the check "hItem".
    void SetItemTip(HTREEITEM item, const std::wstring& text);

    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

protected:
    void PreSubclassWindow() override;
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    afx_msg BOOL OnDeleteItem(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    struct TreeTipText {
        std::string narrow;
        std::wstring wide;
    };
    std::map<HTREEITEM, TreeTipText> m_tips;
    TreeTipText m_shown;  // the text the tooltip points at until it asks again
};
