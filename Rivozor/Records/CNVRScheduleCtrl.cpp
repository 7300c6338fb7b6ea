/*
 * A weekly grid, days across and hours down, whose cells hold trigger bits or the continuous value
 * and are painted by mouse or keyboard. A gesture lives in m_dragMode, m_anchor and m_end;
 * Selection turns these into a range, and the drawing methods preview it without touching m_cells.
 * EndDrag is the step that writes the range into the cells. m_keyedSelection tells a Shift
 * selection, painted by Space and dropped when focus leaves, from a pointer drag, painted on
 * button release or when focus leaves.
 */
#include "CNVRScheduleCtrl.h"

#include "FocusFrame.h"
#include "LangText.h"
#include "textkeys/LangKeys.h"
#include "ui/commctrl.h"
#include "ui/keyboard_cues.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <utility>

namespace {

// The order here is the order of the stripes in a cell, left to right, as DrawCell goes by index.
constexpr int kTriggerBits[] = {1, 2, 4, 8};

// The slot of a paint colour: values 1, 2, 4, 8 and 16; -1 for any other.
int ColourSlot(int value)
{
    // The slot indexes m_maskColours. A combination such as 3 has no colour of its own, as
    // DrawCell paints it bit by bit.
    switch (value) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case kCellContinuous: return 4;
    default: return -1;
    }
}

// Left and top edges move in by one pixel, so the grid lines stay visible.
RECT Inside(const RECT& r) { return RECT{r.left + 1, r.top + 1, r.right, r.bottom}; }

// The bars lie wholly inside r: with left 10 and right 50 the side bars cover 10..12 and 48..50.
void FrameTwoPixels(CDC* dc, const RECT& r, COLORREF colour)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    dc->FillSolidRect(r.left, r.top, width, 2, colour);
    dc->FillSolidRect(r.right - 2, r.top, 2, height, colour);
    dc->FillSolidRect(r.left, r.bottom - 2, width, 2, colour);
    dc->FillSolidRect(r.left, r.top, 2, height, colour);
}

// Where a key moves the schedule's cursor, as the grid is shown: the arrows by one day across
// or one hour down, Home and End to the first and last day of the hour, Page Up and Page Down
// to the first and last hour of the day. False for any other key.
bool ScheduleCursorStep(UINT key, int& day, int& hour)
{
    switch (key) {
    case VK_LEFT: --day; break;
    case VK_RIGHT: ++day; break;
    case VK_UP: --hour; break;
    case VK_DOWN: ++hour; break;
    case VK_HOME: day = 0; break;
    case VK_END: day = kScheduleDays - 1; break;
    case VK_PRIOR: hour = 0; break;
    case VK_NEXT: hour = kScheduleHours - 1; break;
    default: return false;
    }
    // The cursor stops at the edges instead of wrapping: Left on day 0 stays on day 0, and still
    // counts as a handled key.
    day = std::clamp(day, 0, kScheduleDays - 1);
    hour = std::clamp(hour, 0, kScheduleHours - 1);
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNVRScheduleCtrl, CTsAccel)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CNVRScheduleCtrl::CNVRScheduleCtrl()
    : m_maskColours{RGB(50, 230, 50), RGB(0, 255, 255), RGB(50, 50, 230), RGB(255, 255, 80), RGB(10, 100, 10)}
{
    SetColumnCount(kScheduleDays);
    SetRowCount(kScheduleHours);
    const std::wstring days[kScheduleDays] = {IDS_MONDAY, IDS_TUESDAY,  IDS_WEDNESDAY, IDS_THURSDAY,
                                              IDS_FRIDAY, IDS_SATURDAY, IDS_SUNDAY,    IDS_HOLIDAY};
    for (int day = 0; day < kScheduleDays; ++day)
        m_labels[static_cast<size_t>(day)] = GetLangText(days[day]);
    // One array serves both headers: the day names come first, and hour h is at kScheduleDays + h,
    // the offset DrawRowHeader uses.
    for (int hour = 0; hour < kScheduleHours; ++hour)
        m_labels[static_cast<size_t>(kScheduleDays + hour)] = std::to_wstring(hour);
}

CNVRScheduleCtrl::~CNVRScheduleCtrl() = default;

int CNVRScheduleCtrl::GetCell(int day, int hour) const
{
    // A position outside the grid reads the nearest edge cell instead of running past the array;
    // SetCell clamps in the same way.
    day = std::clamp(day, 0, kScheduleDays - 1);
    hour = std::clamp(hour, 0, kScheduleHours - 1);
    return m_cells[static_cast<size_t>(day)][static_cast<size_t>(hour)];
}

bool CNVRScheduleCtrl::SetCell(int day, int hour, int value)
{
    int& cell = m_cells[static_cast<size_t>(std::clamp(day, 0, kScheduleDays - 1))]
                       [static_cast<size_t>(std::clamp(hour, 0, kScheduleHours - 1))];
    // The result tells whether the cell really changed, so writing the value it already has gives
    // false.
    if (cell == value)
        return false;
    cell = value;
    return true;
}

COLORREF CNVRScheduleCtrl::GetMaskColor(int value) const
{
    const int slot = ColourSlot(value);
    // A value without a slot gives 0, which is black.
    return slot < 0 ? 0 : m_maskColours[static_cast<size_t>(slot)];
}

void CNVRScheduleCtrl::SetMaskColor(COLORREF colour, int value)
{
    const int slot = ColourSlot(value);
    if (slot >= 0)
        m_maskColours[static_cast<size_t>(slot)] = colour;
}

void CNVRScheduleCtrl::UpdateHeaderSizes()
{
    RECT client{0, 0, 0, 0};
    if (m_hWnd != nullptr)
        GetClientRect(&client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    // The row of day names is one and a half times an equal share of the height among the hours
    // and itself; the hour column is two thirds of such a share of the width. With eight days and
    // 540 pixels that is 540 * 2 / 9 / 3 = 40, against a share of 60. Multiplying first loses less
    // to rounding.
    SetHeaderHeight(h * 3 / (kScheduleHours + 1) / 2);
    SetHeaderWidth(w * 2 / (kScheduleDays + 1) / 3);
}

void CNVRScheduleCtrl::PreSubclassWindow()
{
    UpdateHeaderSizes();
    EnsureTooltip();
    CTsAccel::PreSubclassWindow();
}

void CNVRScheduleCtrl::OnSize(UINT type, int cx, int cy) { Relayout(type, cx, cy); }

void CNVRScheduleCtrl::Relayout(UINT type, int cx, int cy)
{
    CTsAccel::OnSize(type, cx, cy);
    UpdateHeaderSizes();
}

void CNVRScheduleCtrl::EnsureTooltip()
{
    // May be called again at any time: it does nothing once the tooltip exists or while there is
    // no window. OnMouseMove relies on this to make up for an earlier call that created none.
    if (IsValidWindow(&m_tooltip) || m_hWnd == nullptr)
        return;
    if (m_tooltip.Create(this, TTS_ALWAYSTIP))
        m_tooltip.Activate(FALSE);
}

CNVRScheduleCtrl::Range CNVRScheduleCtrl::Selection() const
{
    // The drag may run in any direction, so the ends are sorted. An anchor at day 5, hour 10 and
    // an end at day 2, hour 12 give days 2..5 and hours 10..12, both ends included.
    Range r{std::min(m_anchor.day, m_end.day), std::max(m_anchor.day, m_end.day), std::min(m_anchor.hour, m_end.hour),
            std::max(m_anchor.hour, m_end.hour)};
    // A drag begun on an hour header takes that hour on every day, and one begun on a day header
    // takes every hour; the other coordinate of the anchor and end is then ignored.
    if (m_dragMode == kHours) {
        r.firstDay = 0;
        r.lastDay = kScheduleDays - 1;
    } else if (m_dragMode == kDays) {
        r.firstHour = 0;
        r.lastHour = kScheduleHours - 1;
    }
    return r;
}

int CNVRScheduleCtrl::ShownValue(int day, int hour) const
{
    // Cells under the selection show the value about to be painted, so the user sees the result
    // while m_cells still holds the old one.
    return Dragging() && Selection().Holds(day, hour) ? m_paintValue : GetCell(day, hour);
}

void CNVRScheduleCtrl::DrawCell(CDC* dc, int column, int row, const RECT* cell)
{
    const int value = ShownValue(column, row);
    if (value == 0)
        return;
    const RECT r = Inside(*cell);
    if (value == kCellContinuous) {
        dc->FillSolidRect(&r, GetMaskColor(kCellContinuous));
        return;
    }
    // Each trigger bit has its own quarter, so the stripes keep their places whichever are set:
    // value 5 fills the first and third. The last one takes the rounding remainder: a width of 30
    // gives stripes of 7, 7, 7 and 9.
    const int stripe = (r.right - r.left) / 4;
    for (int i = 0; i < 4; ++i) {
        if ((value & kTriggerBits[i]) == 0)
            continue;
        const int left = r.left + i * stripe;
        const int right = i == 3 ? r.right : left + stripe;
        const RECT band{left, r.top, right, r.bottom};
        dc->FillSolidRect(&band, GetMaskColor(kTriggerBits[i]));
    }
}

void CNVRScheduleCtrl::DrawColumnHeader(CDC* dc, int column, const RECT* header)
{
    RECT r = Inside(*header);
    if (Dragging()) {
        const Range range = Selection();
        if (column >= range.firstDay && column <= range.lastDay)
            dc->FillSolidRect(&r, m_headerShade);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(GetLabel(column), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CNVRScheduleCtrl::DrawRowHeader(CDC* dc, int row, const RECT* header)
{
    RECT r = Inside(*header);
    if (Dragging()) {
        const Range range = Selection();
        if (row >= range.firstHour && row <= range.lastHour)
            dc->FillSolidRect(&r, m_headerShade);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(GetLabel(kScheduleDays + row), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CNVRScheduleCtrl::DrawOverlay(CDC* dc)
{
    if (Dragging()) {
        const Range range = Selection();
        const RECT r = Inside(GetCellRangeRect(range.firstDay, range.firstHour, range.lastDay, range.lastHour));
        FrameTwoPixels(dc, r, m_frameColour);
        // Covers the corner where the grid lines meet, one pixel outside the frame.
        dc->FillSolidRect(r.left - 1, r.top - 1, 2, 2, m_frameColour);
    }
    // Drawn last, so that neither the cells nor the selection's frame cover it.
    DrawCursor(dc);
}

void CNVRScheduleCtrl::DrawCursor(CDC* dc)
{
    if (::GetFocus() != GetSafeHwnd() || !platform::ui::ShowsFocusCues(GetSafeHwnd()))
        return;
    // Inside the cell clear of a selection's red frame; in the labels' ink, light on the dark
    // continuous fill where dark dots would vanish.
    const RECT cell = GetCellRect(m_cursor.day, m_cursor.hour);
    // The frame takes the two pixels after the grid line at left and top and the last two at right
    // and bottom, hence 3 on one side and 2 on the other.
    const RECT dots{cell.left + 3, cell.top + 3, cell.right - 2, cell.bottom - 2};
    const bool dark = ShownValue(m_cursor.day, m_cursor.hour) == kCellContinuous;
    DrawFocusFrame(dc->GetSafeHdc(), dots, dark ? RGB(255, 255, 255) : ::GetTextColor(dc->GetSafeHdc()));
}

void CNVRScheduleCtrl::InvalidateSelection()
{
    // The whole control is redrawn, not just the cells, because the shading of the headers follows
    // the selection too.
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CNVRScheduleCtrl::ApplySelection()
{
    if (!Dragging())
        return;
    const Range range = Selection();
    for (int day = range.firstDay; day <= range.lastDay; ++day)
        for (int hour = range.firstHour; hour <= range.lastHour; ++hour)
            SetCell(day, hour, m_paintValue);
}

void CNVRScheduleCtrl::EndDrag()
{
    // Must come before the mode is reset, since Dragging and Selection depend on it. With no drag
    // under way nothing is written.
    ApplySelection();
    m_dragMode = kNoDrag;
    m_keyedSelection = false;
    InvalidateSelection();
}

void CNVRScheduleCtrl::DropKeyedSelection()
{
    // A pointer drag is left as it is; only a selection made by keys is dropped, unpainted.
    if (!m_keyedSelection)
        return;
    m_keyedSelection = false;
    m_dragMode = kNoDrag;
    InvalidateSelection();
}

void CNVRScheduleCtrl::MoveCursor(Cell to, bool extend)
{
    if (!extend) {
        DropKeyedSelection();
    } else if (!m_keyedSelection) {
        m_keyedSelection = true;
        m_dragMode = kCells;
        // The first Shift step anchors at the cell the cursor is leaving: from day 2, hour 3,
        // Shift+Right selects days 2 and 3 of hour 3. Further steps move only the end.
        m_anchor = m_end = m_cursor;
    }
    m_cursor = to;
    if (m_keyedSelection) {
        m_previousEnd = m_end;
        m_end = to;
    }
    InvalidateSelection();
}

void CNVRScheduleCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // Capture keeps the moves and the release coming here when the pointer leaves the control. It
    // is taken even if the press hits nothing, and OnLButtonUp gives it back.
    SetCapture();
    SetFocus();
    // A selection made by keys gives way to the press without being painted, as the mode and
    // anchor are set anew below.
    m_keyedSelection = false;
    const int dayHeader = HitTestColumnHeader(point.x, point.y);
    const int hourHeader = HitTestRowHeader(point.x, point.y);
    const auto [day, hour] = CellFromPoint(point.x, point.y);
    if (dayHeader >= 0) {
        m_dragMode = kDays;
        m_anchor = {dayHeader, 0};
    } else if (hourHeader >= 0) {
        m_dragMode = kHours;
        m_anchor = {0, hourHeader};
    } else if (day >= 0 && hour >= 0) {
        m_dragMode = kCells;
        m_anchor = {day, hour};
        m_cursor = m_anchor;
    } else {
        m_dragMode = kNoDrag;
    }
    // The end starts at the anchor, so a click without movement still paints one cell, or a whole
    // day or hour from a header.
    m_previousEnd = m_end = m_anchor;
    InvalidateSelection();
    CTsAccel::OnLButtonDown(flags, point);
}

void CNVRScheduleCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (GetCapture() == this) {
        int day = ColumnFromX(point.x);
        // Off the grid the drag holds on to the nearest edge: beyond the header's width the
        // pointer must be past the last day, otherwise it is over the header or left of it. Hours
        // work the same way.
        if (day < 0)
            day = point.x > m_headerWidth ? kScheduleDays - 1 : 0;
        int hour = RowFromY(point.y);
        if (hour < 0)
            hour = point.y > m_headerHeight ? kScheduleHours - 1 : 0;
        m_previousEnd = m_end;
        m_end = {day, hour};
        // Only movement along the axis that matters causes a redraw: in a drag over whole days,
        // going up or down changes nothing on screen.
        const bool changed = m_dragMode == kDays    ? m_end.day != m_previousEnd.day
                             : m_dragMode == kHours ? m_end.hour != m_previousEnd.hour
                                                    : m_end != m_previousEnd;
        if (Dragging() && changed)
            InvalidateSelection();
    } else {
        const int dayHeader = HitTestColumnHeader(point.x, point.y);
        std::wstring tip;
        if (dayHeader >= 0) {
            CDC* dc = GetDC();
            if (dc != nullptr) {
                HFONT font = GetFont();
                HGDIOBJ old = font != nullptr ? dc->SelectObject(font) : nullptr;
                // The tip repeats a day's name only where its column is too narrow to show it
                // whole. The control's own font is selected first, as the width depends on it.
                if (dc->GetTextExtent(GetLabel(dayHeader)).cx > m_cellWidth)
                    tip = GetLabel(dayHeader);
                if (old != nullptr)
                    dc->SelectObject(old);
                ReleaseDC(dc);
            }
        }
        EnsureTooltip();
        if (IsValidWindow(&m_tooltip)) {
            // The control is registered as a tool once; later moves only replace the text.
            if (m_tooltip.SendMessage(TTM_GETTOOLCOUNT) == 0)
                m_tooltip.AddTool(this, tip);
            else
                m_tooltip.UpdateTipText(tip, this, static_cast<UINT>(-1));
            m_tooltip.Activate(TRUE);
        }
    }
    CTsAccel::OnMouseMove(flags, point);
}

void CNVRScheduleCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (GetCapture() == this) {
        ::ReleaseCapture();
        EndDrag();
    }
    CTsAccel::OnLButtonUp(flags, point);
}

void CNVRScheduleCtrl::OnSetFocus(CWnd* old_window)
{
    CTsAccel::OnSetFocus(old_window);
    InvalidateSelection();
}

void CNVRScheduleCtrl::OnKillFocus(CWnd* new_window)
{
    CTsAccel::OnKillFocus(new_window);
    // A selection made by keys is painted only by Space; leaving it paints nothing.
    DropKeyedSelection();
    // Any keyed selection is gone by now, so this is a pointer drag, finished as if the button had
    // been released here.
    if (Dragging()) {
        if (GetCapture() == this)
            ::ReleaseCapture();
        EndDrag();
    }
    // Redrawn even when nothing was selected, because the cursor's dotted frame shows only with
    // the focus.
    InvalidateSelection();
}

// The arrows move the cursor; Tab, Enter and Escape stay the dialog's.
UINT CNVRScheduleCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CNVRScheduleCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // While the pointer drags, the drag alone decides what is painted.
    if (Dragging() && !m_keyedSelection) {
        CTsAccel::OnKeyDown(key, repeat, flags);
        return;
    }
    if (key == VK_SPACE) {
        // Without a selection Space paints just the cursor's cell, by way of a selection one cell
        // large; otherwise EndDrag paints the one made with Shift.
        if (!Dragging()) {
            m_dragMode = kCells;
            m_anchor = m_previousEnd = m_end = m_cursor;
        }
        EndDrag();
        return;
    }
    int day = m_cursor.day;
    int hour = m_cursor.hour;
    if (ScheduleCursorStep(key, day, hour)) {
        // Called even when the step was stopped at an edge, so a plain arrow there still drops the
        // keyed selection.
        MoveCursor({day, hour}, GetKeyState(VK_SHIFT) < 0);
        return;
    }
    CTsAccel::OnKeyDown(key, repeat, flags);
}
