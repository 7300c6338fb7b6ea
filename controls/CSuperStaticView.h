#pragma once

#include "ui/CStatic.h"

#include <string>
#include <vector>

// A skinned panel on a static: a background picture, an icon, a title and a few clickable text
// links laid out in a fixed pattern. It highlights the panel and the link under the pointer and
// remembers which link was pressed; the parent asks for it when the static reports its click.
// With the focus, the arrows choose a link and Enter or Space presses it.
class CSuperStaticView : public CStatic {
public:
    static constexpr UINT kSkinSetup = 0x2AAC;

    struct Item {
        int id;
        std::wstring text;
        bool enabled;
        RECT rect;
        bool hovered;
        bool pressed;
    };

    // layout 0: two links per row, 1: one row, 2: one column; a colour of -1 keeps the current.
    void SetItemStyle(int layout, COLORREF item_colour, COLORREF hover_colour, BOOL redraw);
    void AddItem(const std::wstring& text, bool enabled);
    void ClearItems();
    // The first pressed link, once; -1 when none.
    int GetClickedItem();
    const std::vector<Item>& GetItems() const { return m_items; }
    bool IsPanelHovered() const { return m_panelHovered; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnSkinSetup(WPARAM module_id, LPARAM cells);
    afx_msg LRESULT OnDialogCode(WPARAM key, LPARAM message);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* old_window);
    afx_msg void OnKillFocus(CWnd* new_window);

    DECLARE_MESSAGE_MAP()

private:
    void DrawPicture(HDC dc, HBITMAP picture, int cells, const RECT& rect) const;
    void ChooseByKey(int item);

    HBITMAP m_icon = nullptr;
    HBITMAP m_background = nullptr;
    int m_iconCells = 1;
    int m_backgroundCells = 1;
    std::wstring m_title;
    HFONT m_titleFont = nullptr;
    COLORREF m_titleColour = 0;
    std::vector<Item> m_items;
    int m_layout = 0;
    HFONT m_itemFont = nullptr;
    COLORREF m_itemColour = 0x6C564C;
    COLORREF m_hoverColour = 0xE66E00;
    bool m_panelHovered = false;
    int m_hoveredItem = -1;
    bool m_trackingArmed = true;
    int m_keyItem = -1;  // the link the keys chose
};
