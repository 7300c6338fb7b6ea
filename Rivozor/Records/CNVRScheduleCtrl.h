#pragma once
// The week schedule grid: days Monday to Sunday and the holiday across, hours 0 to 23 down.
// Dragging over day headers, hour headers or cells paints the paint value into the days, hours
// or rectangle covered when the button is released (or the focus is lost). By keys, a cell
// cursor moves and Shift extends a rectangle from where it began; Space paints the rectangle,
// or the cursor's cell alone, as a release does.

#include "CTsAccel.h"
#include "CTsWTipCtrl.h"
#include "RecordSchedule.h"

#include <array>
#include <string>

class CNVRScheduleCtrl : public CTsAccel {
public:
    enum DragMode { kNoDrag = 0, kHours = 1, kDays = 2, kCells = 3 };

    CNVRScheduleCtrl();
    ~CNVRScheduleCtrl() override;

    int GetCell(int day, int hour) const;
    bool SetCell(int day, int hour, int value);
    COLORREF GetMaskColor(int value) const;
    void SetMaskColor(COLORREF colour, int value);

    int GetDragMode() const { return m_dragMode; }
    const std::wstring& GetLabel(int index) const { return m_labels[static_cast<size_t>(index)]; }
    CTsWTipCtrl& Tooltip() { return m_tooltip; }

    // The value a drag writes; the owner sets it before the operator drags.
    int m_paintValue = 0;

protected:
    void DrawCell(CDC* dc, int column, int row, const RECT* cell) override;
    void DrawColumnHeader(CDC* dc, int column, const RECT* header) override;
    void DrawRowHeader(CDC* dc, int row, const RECT* header) override;
    void DrawOverlay(CDC* dc) override;
    virtual void Relayout(UINT type, int cx, int cy);

    void PreSubclassWindow() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* old_window);
    afx_msg void OnKillFocus(CWnd* new_window);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    struct Cell {
        int day = 0;
        int hour = 0;
        bool operator==(const Cell&) const = default;
    };
    // The days and hours a drag covers, both ends inclusive, first <= last.
    struct Range {
        int firstDay, lastDay, firstHour, lastHour;
        bool Holds(int day, int hour) const
        {
            return day >= firstDay && day <= lastDay && hour >= firstHour && hour <= lastHour;
        }
    };

    void UpdateHeaderSizes();
    void EnsureTooltip();
    void InvalidateSelection();
    void ApplySelection();
    void EndDrag();
    void DropKeyedSelection();
    void MoveCursor(Cell to, bool extend);
    void DrawCursor(CDC* dc);
    Range Selection() const;
    // The cell's value as drawn: the paint value inside a selection not yet painted.
    int ShownValue(int day, int hour) const;
    bool Dragging() const { return m_dragMode != kNoDrag; }

    std::array<std::array<int, kScheduleHours>, kScheduleDays> m_cells{};
    std::array<std::wstring, kScheduleDays + kScheduleHours> m_labels;
    int m_dragMode = kNoDrag;
    Cell m_anchor;
    Cell m_previousEnd;
    Cell m_end;
    // The keys' cell; while Shift extends a selection it is the selection's end.
    Cell m_cursor;
    // The selection was made by keys: Space paints it, other moves and the focus leaving drop it.
    bool m_keyedSelection = false;
    CTsWTipCtrl m_tooltip;
    COLORREF m_frameColour = RGB(255, 0, 0);
    COLORREF m_headerShade = RGB(230, 230, 230);
    std::array<COLORREF, 5> m_maskColours;  // values 1, 2, 4, 8, 16
};
