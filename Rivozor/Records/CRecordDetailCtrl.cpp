/*
 * Draws a paged chart of days against hours and turns a mouse drag over it into one message to the
 * parent. SetData stores the days, each with a mask whose bit n stands for hour n, and Layout
 * computes the rectangles that painting, hit testing and the selection frame share. A press
 * records the mode and the starting point, moves update the current point, and the release works
 * the selection out again from those two points. Rectangles exist only once Layout has run, from a
 * paint or from the first press.
 */
#include "CRecordDetailCtrl.h"

#include "DecimalPrefix.h"
#include "TLib/assert_error.h"
#include "font_manager.h"
#include "gdi/CFont.h"
#include "SolidFrame.h"
#include "ui/CPaintDC.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kLabelFontId = 19;  // Font_System
constexpr int kHourFontId = 20;   // Font_Small_Text
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// Leaves out the left and top pixels, where the cell's own grid lines lie; the right and bottom
// lines belong to the neighbours.
RECT Inside(const RECT& r) { return RECT{r.left + 1, r.top + 1, r.right, r.bottom}; }
RECT Union(const RECT& a, const RECT& b)
{
    // An empty rectangle such as 0,0,0,0 would otherwise stretch the union to the origin.
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

BEGIN_MESSAGE_MAP(CRecordDetailCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CRecordDetailCtrl::CRecordDetailCtrl() = default;

CRecordDetailCtrl::~CRecordDetailCtrl() = default;

int CRecordDetailCtrl::GetPageCount() const
{
    // Rounds up: 15 days give one page, 16 give (16 + 14) / 15 = 2, and none give 0.
    return static_cast<int>((m_mapRecordDetail.size() + RD_HCOUNT - 1) / RD_HCOUNT);
}

void CRecordDetailCtrl::SetData(const std::map<uint32_t, uint32_t>& days, bool resetPage)
{
    m_mapRecordDetail.clear();
    if (!m_mapRecordDetail.empty())
        AssertFail("m_mapRecordDetail.empty()", "RecordDetailCtrl", static_cast<uint32_t>(__LINE__));
    m_mapRecordDetail = days;
    const int pages = GetPageCount();
    // A chart that had no days yet (page 0) starts on the first page when days arrive.
    m_nCurPage = resetPage ? 1 : std::min(m_nCurPage, pages);
    if (pages > 0 && m_nCurPage < 1)
        m_nCurPage = 1;
    // The old selection refers to rows of the old map. With the mode at kNone, CurrentSelection
    // fails, so a drag still in progress posts nothing on release.
    m_frame = RECT{0, 0, 0, 0};
    m_mode = kNone;
    RepaintAll();
}

void CRecordDetailCtrl::SetPage(int page)
{
    // Pages outside the range are ignored, which lets PrevPage and NextPage call this at either
    // end without a check.
    if (page < 1 || page > GetPageCount())
        return;
    m_nCurPage = page;
    RepaintAll();
}

void CRecordDetailCtrl::GoToDay(const std::wstring& text)
{
    const auto day = ReadDecimalPrefix<wchar_t>(text);
    if (!day || *day == 0)
        return;
    const auto found = m_mapRecordDetail.find(*day);
    if (found == m_mapRecordDetail.end())
        return;
    // The map is sorted by day, so the distance from its start gives the 1-based position; the
    // 16th day lands on page (16 + 14) / 15 = 2.
    const int position = static_cast<int>(std::distance(m_mapRecordDetail.begin(), found)) + 1;
    SetPage((position + RD_HCOUNT - 1) / RD_HCOUNT);
}

void CRecordDetailCtrl::RepaintAll()
{
    // Data and page may be set before the window exists; there is nothing to invalidate then.
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CRecordDetailCtrl::Layout(const RECT& client)
{
    m_whole = client;
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    const RECT r{client.left + 1, client.top, client.right - 1, client.bottom};
    // One header row and 15 day rows make 16 heights. Of the 28 width units the hours take 24, and
    // the labels get the rest. Columns are placed from the right edge, so the division's remainder
    // widens the labels: a width of 570 gives U = 20, hour 0 at 569 - 480 = 89 and hour 23 ending
    // at 569.
    const int H = h / 16;
    const int U = (w - 2) / 28;
    for (int i = 0; i < RD_HCOUNT; ++i) {
        m_labels[i] = RECT{0, H * (i + 1), r.right - kHours * U, H * (i + 2)};
        for (int j = 0; j < kHours; ++j) {
            const int x = r.right - (kHours - j) * U;
            m_cells[i][j] = RECT{x, H * (i + 1), x + U, H * (i + 2)};
        }
    }
    for (int k = 1; k <= kHours; ++k) {
        const int x = r.right - k * U;
        m_hourHeaders[kHours - k] = RECT{x, 0, x + U, H};
    }
}

void CRecordDetailCtrl::OnPaint()
{
    CPaintDC dc(this);
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    Layout(client);
    dc.FillSolidRect(&client, m_backgroundColour);
    DrawSolidFrame(&dc, client, m_gridColour);
    const RECT r{client.left + 1, client.top, client.right - 1, client.bottom};
    // Repeats the arithmetic of Layout; the two must change together or the grid lines no longer
    // meet the cells.
    const int H = (client.bottom - client.top) / 16;
    const int U = (client.right - client.left - 2) / 28;
    for (int i = 0; i < RD_HCOUNT; ++i)
        dc.FillSolidRect(r.left, H * (i + 1), r.right - r.left, 1, m_gridColour);
    for (int k = 1; k <= kHours; ++k)
        dc.FillSolidRect(r.right - k * U, r.top, 1, r.bottom - r.top, m_gridColour);

    // The font manager drops its fonts when the skin or language is loaded again, so the fonts
    // are looked up at each paint rather than kept.
    CFont* labelFont = vudo::get_font_manager().get_font(kLabelFontId);
    CFont* hourFont = vudo::get_font_manager().get_font(kHourFontId);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColour);
    if (!m_mapRecordDetail.empty()) {
        // Days on earlier pages: page 3 skips 30. Page 0 counts as the first page.
        const size_t skipped = static_cast<size_t>(std::max(m_nCurPage - 1, 0)) * RD_HCOUNT;
        if (m_mapRecordDetail.size() <= skipped)
            AssertFail("m_mapRecordDetail.size() > (m_nCurPage-1)*RD_HCOUNT", "RecordDetailCtrl",
                       static_cast<uint32_t>(__LINE__));
        CFont* old = labelFont != nullptr ? dc.SelectObject(labelFont) : nullptr;
        auto day = std::next(m_mapRecordDetail.begin(), static_cast<std::ptrdiff_t>(skipped));
        for (int i = 0; i < RD_HCOUNT && day != m_mapRecordDetail.end(); ++i, ++day) {
            RECT label = Inside(m_labels[i]);
            dc.DrawText(std::to_wstring(day->first), &label, kCentred);
            for (int hour = 0; hour < kHours; ++hour)
                if ((day->second >> hour) & 1u) {
                    const RECT cell = Inside(m_cells[i][hour]);
                    dc.FillSolidRect(&cell, m_recordedColour);
                }
        }
        if (old != nullptr)
            dc.SelectObject(old);
    }
    CFont* old = hourFont != nullptr ? dc.SelectObject(hourFont) : nullptr;
    for (int hour = 0; hour < kHours; ++hour) {
        RECT header = Inside(m_hourHeaders[hour]);
        dc.DrawText(std::to_wstring(hour), &header, kCentred);
    }
    if (old != nullptr)
        dc.SelectObject(old);

    // Drawn last so that it lies over the filled cells. The second frame, one pixel further in,
    // makes the line two pixels thick.
    if (!IsEmpty(m_frame)) {
        const COLORREF colour = m_mode == kHourRange ? m_hourSelectionColour : m_daySelectionColour;
        DrawSolidFrame(&dc, m_frame, colour);
        DrawSolidFrame(&dc, RECT{m_frame.left + 1, m_frame.top + 1, m_frame.right - 1, m_frame.bottom - 1}, colour);
    }
}

bool CRecordDetailCtrl::HitTest(POINT point, Hit& hit) const
{
    for (int i = 0; i < RD_HCOUNT; ++i) {
        for (int j = 0; j < kHours; ++j)
            if (::PtInRect(&m_cells[i][j], point)) {
                hit = {i, j};
                return true;
            }
        if (::PtInRect(&m_labels[i], point)) {
            hit = {i, -1};
            return true;
        }
    }
    return false;
}

bool CRecordDetailCtrl::CurrentSelection(Selection& selection) const
{
    Hit press;
    Hit current;
    // The selection is derived from the two points each time, so it depends on the rectangles of
    // the latest Layout.
    if (m_mode == kNone || !HitTest(m_press, press) || !HitTest(m_current, current))
        return false;
    if (m_mode == kHourRange) {
        if (press.hour < 0 || current.hour < 0)
            return false;
        // Works in both directions: a press on hour 9 dragged back to hour 5 gives start 5 and
        // count 5. The row stays that of the press.
        selection = {press.row, std::min(press.hour, current.hour), std::abs(press.hour - current.hour) + 1};
    } else {
        selection = {std::min(press.row, current.row), 0, std::abs(press.row - current.row) + 1};
    }
    return true;
}

RECT CRecordDetailCtrl::FrameOf(const Selection& s) const
{
    if (m_mode == kHourRange) {
        const RECT& first = m_cells[s.row][s.start];
        const RECT& last = m_cells[s.row][s.start + s.count - 1];
        return RECT{first.left, first.top, last.right, first.bottom};
    }
    // A selection of whole days frames the label column only, from the first row's top to the last
    // row's bottom.
    const RECT& first = m_labels[s.row];
    const RECT& last = m_labels[s.row + s.count - 1];
    return RECT{first.left, first.top, first.right, last.bottom};
}

bool CRecordDetailCtrl::SelectedRange(uint32_t& day, LPARAM& range) const
{
    Selection s;
    if (m_mapRecordDetail.empty() || !CurrentSelection(s))
        return false;
    const size_t index = static_cast<size_t>(std::max(m_nCurPage - 1, 0)) * RD_HCOUNT + static_cast<size_t>(s.row);
    // A short last page has rows without a day, and these can be pressed as well.
    if (index >= m_mapRecordDetail.size())
        return false;
    const auto found = std::next(m_mapRecordDetail.begin(), static_cast<std::ptrdiff_t>(index));
    day = found->first;
    int start = 0;
    int count = 0;
    if (m_mode == kHourRange) {
        // Trims the selection to its first and last recorded hours but keeps gaps between them:
        // with hours 3 and 5 recorded, a drag over 1 to 8 gives start 3 and count 3.
        int first = -1;
        int last = -1;
        for (int hour = s.start; hour < s.start + s.count; ++hour)
            if ((found->second >> hour) & 1u) {
                if (first < 0)
                    first = hour;
                last = hour;
            }
        if (first < 0)
            return false;
        start = first;
        count = last - first + 1;
    } else {
        // Rows past the last day hold nothing to delete: the range stops at the last day.
        start = kHours;
        // With 20 days, rows 3 to 7 of page 2 start at index 18, so the count is min(5, 2) = 2.
        count = std::min(s.count, static_cast<int>(m_mapRecordDetail.size() - index));
    }
    // Count 3 from hour 5 packs as 0x00030005.
    range = static_cast<LPARAM>((static_cast<uint32_t>(count) << 16) | (static_cast<uint32_t>(start) & 0xFFFFu));
    return true;
}

void CRecordDetailCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // A press can arrive before the first paint, when all rectangles are still empty and nothing
    // could be hit.
    if (IsEmpty(m_whole)) {
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        Layout(client);
    }
    Hit hit;
    if (m_mapRecordDetail.empty() || !HitTest(point, hit))
        return;
    // Capture keeps the moves and the release coming when the pointer leaves the window; the other
    // two handlers also use it to tell that a drag is on.
    SetCapture();
    m_press = m_current = point;
    m_mode = hit.hour < 0 ? kDayRange : kHourRange;
    m_frame = hit.hour < 0 ? m_labels[hit.row] : m_cells[hit.row][hit.hour];
    RepaintAll();
    CStatic::OnLButtonDown(flags, point);
}

void CRecordDetailCtrl::OnMouseMove(UINT flags, CPoint point)
{
    Selection before;
    if (GetCapture() == this && CurrentSelection(before)) {
        // Only the axis of the mode moves, so an hour drag stays in its row and a day drag in the
        // label column. The clamp keeps the point on the chart, with 1 subtracted because PtInRect
        // excludes the far edge; outside it, HitTest would fail and the selection would be lost.
        if (m_mode == kHourRange)
            m_current.x = std::clamp(static_cast<int>(point.x), static_cast<int>(m_cells[0][0].left),
                                     static_cast<int>(m_cells[0][kHours - 1].right - 1));
        else
            m_current.y = std::clamp(static_cast<int>(point.y), static_cast<int>(m_labels[0].top),
                                     static_cast<int>(m_labels[RD_HCOUNT - 1].bottom - 1));
        Selection after;
        if (CurrentSelection(after) && !(after == before)) {
            const RECT old = m_frame;
            m_frame = FrameOf(after);
            // Covers the old frame too, so that a shrinking selection leaves no lines behind.
            const RECT area = Union(old, m_frame);
            InvalidateRect(&area, FALSE);
        }
    }
    CStatic::OnMouseMove(flags, point);
}

void CRecordDetailCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (GetCapture() == this) {
        ::ReleaseCapture();
        // The range comes from the last move's point, not from the release point. Mode and frame
        // are kept, so the selection stays visible afterwards.
        uint32_t day = 0;
        LPARAM range = 0;
        CWnd* parent = GetParent();
        if (parent != nullptr && SelectedRange(day, range))
            parent->PostMessage(kSelectionMessage, day, range);
    }
    CStatic::OnLButtonUp(flags, point);
}
