#pragma once

#include "ui/CTreeCtrl.h"

// A tree with check boxes (TVS_CHECKBOXES) in which checking or unchecking an item does the
// same to all its descendants, collapsed or not. It keeps the click to itself: the parent
// does not hear NM_CLICK from it.
class CMyTreeCtrl : public CTreeCtrl {
protected:
    afx_msg void OnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void CheckDescendants(HTREEITEM item, BOOL check);
};
