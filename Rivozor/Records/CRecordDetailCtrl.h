#pragma once
// The record chart: the days of one camera that hold recordings as rows (15 a page), the 24
// hours as columns, recorded hours filled. A drag over the hours of one day or over whole days
// is posted to the parent as WM_USER+3 (wParam the first day yyyymmdd, lParam count << 16 |
// start; start 24 for whole days).

#include "ui/CStatic.h"

#include <cstdint>
#include <map>
#include <string>


class CRecordDetailCtrl : public CStatic {
public:
    static constexpr int RD_HCOUNT = 15;
    static constexpr int kHours = 24;
    static constexpr UINT kSelectionMessage = WM_USER + 3;
    enum Mode : uint8_t { kNone = 0, kHourRange = 1, kDayRange = 2 };

    CRecordDetailCtrl();
    ~CRecordDetailCtrl() override;

    void SetData(const std::map<uint32_t, uint32_t>& days, bool resetPage);
    int GetPageCount() const;
    void SetPage(int page);
    void PrevPage() { SetPage(m_nCurPage - 1); }
    void NextPage() { SetPage(m_nCurPage + 1); }
    void GoToDay(const std::wstring& text);

    const RECT& CellRect(int row, int hour) const { return m_cells[row][hour]; }
    const RECT& LabelRect(int row) const { return m_labels[row]; }
    const RECT& SelectionFrame() const { return m_frame; }
    Mode SelectionMode() const { return m_mode; }

    int m_nCurPage = 0;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Hit {
        int row = -1;
        int hour = -1;  // -1 on a day label
    };
    struct Selection {
        int row = 0;
        int start = 0;  // the first hour (mode 1) or 0 (mode 2)
        int count = 0;
        bool operator==(const Selection&) const = default;
    };

    void Layout(const RECT& client);
    bool HitTest(POINT point, Hit& hit) const;
    bool CurrentSelection(Selection& selection) const;
    RECT FrameOf(const Selection& selection) const;
    // The first selected day and (count << 16 | start); false when the selection names no
    // recorded hour or no day.
    bool SelectedRange(uint32_t& day, LPARAM& range) const;
    void RepaintAll();

    std::map<uint32_t, uint32_t> m_mapRecordDetail;
    RECT m_cells[RD_HCOUNT][kHours]{};
    RECT m_labels[RD_HCOUNT]{};
    RECT m_hourHeaders[kHours]{};
    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_hourSelectionColour = RGB(0, 0, 255);
    COLORREF m_daySelectionColour = RGB(0, 0, 180);
    COLORREF m_recordedColour = RGB(254, 107, 29);
    COLORREF m_backgroundColour = RGB(255, 255, 255);
    COLORREF m_gridColour = RGB(76, 86, 108);
    POINT m_press{0, 0};
    POINT m_current{0, 0};
    Mode m_mode = kNone;
    RECT m_frame{0, 0, 0, 0};
    RECT m_whole{0, 0, 0, 0};
};
