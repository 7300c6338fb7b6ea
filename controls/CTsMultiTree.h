#pragma once

#include "CToolTipTreeCtrl.h"

#include <list>

// A tooltip tree in which several items can be selected at once, as in a file explorer: a
// click selects one item, Ctrl+click toggles one, Shift+click selects the range from an
// anchor, dragging in empty space draws a rubber band that selects the items it touches, and
// Shift or Ctrl with Up and Down extend the selection. The selection is the items' own
// TVIS_SELECTED state; the tree's caret is the focus item. Changes reach the parent as the
// tree's own selection-change notifications. Only visible items (not under a collapsed
// parent) are ever selected, counted or listed.
class CTsMultiTree : public CToolTipTreeCtrl {
public:
    BOOL EnableMultiSelect(BOOL on);
    // TVIS_FOCUSED in `state` and `mask` stands for being the caret.
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL MoveFocusTo(HTREEITEM item);
    void SelectCaret(HTREEITEM item);
    HTREEITEM GetFirstSelectedItem() const;
    HTREEITEM GetNextSelectedItem(HTREEITEM item) const;
    int GetSelectedCount() const;
    void GetSelectedList(std::list<HTREEITEM>& out) const;
    void SelectAllVisible(BOOL select);
    void SelectAllVisibleExcept(BOOL select, HTREEITEM except);
    void SelectBetween(HTREEITEM first, HTREEITEM last, BOOL only);
    BOOL SelectDescendants(HTREEITEM parent, BOOL select, BOOL recurse);

    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* old_window);
    afx_msg void OnKillFocus(CWnd* new_window);
    afx_msg BOOL OnItemExpanding(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    enum class Loop { none, press, band };
    enum class Outcome { none, click, drag };

    void ButtonDown(UINT button, UINT flags, CPoint point);
    void PreSelect(UINT button, UINT flags, HTREEITEM item);
    void TrackPress(UINT button, UINT flags, CPoint point, HTREEITEM item);
    void RubberBand(UINT button, UINT flags, CPoint point);
    bool LoopMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void BandMove(CPoint point);
    void ApplyBand(const CRect& band);
    LRESULT PaintWithBand();
    int LineHeight() const;
    CPoint ScrollOffset() const;
    void InvalidateSelected();
    TVITEMW ItemRecord(HTREEITEM item) const;
    void NotifyItem(UINT code, HTREEITEM item, const POINT* drag);
    bool Selected(HTREEITEM item) const;
    template <typename Visit>
    void ForEachVisible(Visit visit) const;

    BOOL m_multiSelect = TRUE;
    HTREEITEM m_rangeAnchor = nullptr;
    BOOL m_bandTextOnly = FALSE;

    // The nested loops' state.
    Loop m_loop = Loop::none;
    bool m_loopDone = false;
    Outcome m_outcome = Outcome::none;
    CPoint m_pressPoint;
    MSG m_endMessage{};
    UINT m_bandKeys = 0;
    CPoint m_bandAnchor;  // content coordinates
    bool m_bandStarted = false;
    CRect m_dragRect;
    std::list<HTREEITEM> m_preBand;
};
