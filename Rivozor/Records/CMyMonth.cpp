/*
 * Draws the month grid and turns clicks into a chosen day. Layout derives the cell size from the
 * client area, DayBox turns a day into its rectangle, and painting, clicking and hovering all use
 * that same geometry. OnPaint first stores each day's state in m_states, and the mouse handlers
 * read that array, so they answer to what is on screen rather than to dates changed since. A
 * selected day of 0 means that nothing is chosen.
 */
#include "CMyMonth.h"

#include "SolidFrame.h"
#include "ui/CPaintDC.h"
#include "ui/cursors.h"
#include "ui/window_ops.h"

#include <algorithm>

namespace {

constexpr int kBackId = 5;
constexpr int kForwardId = 6;
constexpr int kBoxWidth = 27;
constexpr int kBoxHeight = 20;

// Text centred on x with its top at y.
void TextCentredAt(CDC* dc, int x, int y, const std::wstring& text)
{
    dc->TextOut(x - dc->GetTextExtent(text).cx / 2, y, text);
}


}  // namespace

BEGIN_MESSAGE_MAP(CMyMonth, IDateTime)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMyMonth::CMyMonth() { m_states.fill(kAbsent); }

CMyMonth::~CMyMonth() = default;

// Day 0 clears the choice. The values are stored unchecked, with the month tested where it is
// used, and no repaint is asked for here.
void CMyMonth::SetDate(int day, int month, int year)
{
    m_selectedDay = day;
    m_month = month;
    m_year = year;
}

void CMyMonth::SetNavButtonPicture(int which, HBITMAP picture)
{
    if (which == 3)
        m_back.SetBitmap(picture);
    else if (which == 4)
        m_forward.SetBitmap(picture);
}

void CMyMonth::SetColor(int which, COLORREF colour)
{
    switch (which) {
    case 0: m_background = colour; break;
    case 1: m_text = colour; break;
    case 4: m_highlight = colour; break;
    case 6: m_border = colour; break;
    default: break;
    }
}

void CMyMonth::SetValue(int which, HFONT font)
{
    if (which == 1)
        m_dayFont = font;
    else if (which == 2)
        m_titleFont = font;
}

void CMyMonth::SetMonthNames(const std::wstring (&names)[12])
{
    // Names move up by one so that a month number 1..12 is the index; entry 0 stays empty. Longer
    // names are cut to 19 characters.
    for (size_t i = 0; i < 12; ++i)
        m_monthNames[i + 1] = names[i].substr(0, kNameLength);
}

void CMyMonth::SetWeekdayNames(const std::wstring (&names)[7])
{
    for (size_t i = 0; i < 7; ++i)
        m_weekdayNames[i] = names[i].substr(0, kNameLength);
}

bool CMyMonth::GetSelectedDate(int& day, int& month, int& year) const
{
    // The three outputs are left untouched when no day is chosen.
    if (m_selectedDay == 0)
        return false;
    day = m_selectedDay;
    month = m_month;
    year = m_year;
    return true;
}

bool CMyMonth::GetMonth(int& month) const
{
    month = m_month;
    return m_month != 0;
}

void CMyMonth::RemoveMarkedDate(const CalendarDate& date)
{
    // Removes only the first equal entry. AddMarkedDate does not look for duplicates, so a date
    // added twice has to be removed twice.
    const auto found = std::find(m_marked.begin(), m_marked.end(), date);
    if (found != m_marked.end())
        m_marked.erase(found);
}

int CMyMonth::DayState(int day) const
{
    // A month outside 1..12 makes every day absent, which leaves the grid empty and deaf to
    // clicks. The month is tested first, before DaysInMonth is asked about it.
    if (m_month < 1 || m_month > 12 || day > DaysInMonth(m_year, m_month))
        return kAbsent;
    // Tested before the marks, so a marked day that is chosen counts as selected.
    if (day == m_selectedDay)
        return kSelected;
    const bool marked = std::any_of(m_marked.begin(), m_marked.end(),
                                    [&](const CalendarDate& d) { return d.month == m_month && d.day == day; });
    return marked ? kMarked : kOrdinary;
}

RECT CMyMonth::DayBox(int day) const
{
    const int first = m_month >= 1 && m_month <= 12 ? WeekdayOf(m_year, m_month, 1) : 1;
    // WeekdayOf counts from 1 for Sunday. In a month that begins on Saturday (7), day 1 gets slot
    // 6, the end of row 0, and day 31 gets slot 36, column 1 of row 5; this is why Layout divides
    // the height by six rows.
    const int slot = day + first - 2;  // 0 for Sunday of the first row
    // The box is centred in its cell, past a margin of 5. In a client area 220 wide a cell is (220
    // - 10) / 7 = 30, so column 0 begins at (30 - 27) / 2 + 5 = 6 and column 6 at 186.
    const int left = m_client.left + (m_cellWidth - kBoxWidth) / 2 + m_cellWidth * (slot % 7) + 5;
    const int top = m_client.top + (m_cellHeight - kBoxHeight) / 2 + 44 + m_cellHeight * (slot / 7);
    return RECT{left, top, left + kBoxWidth, top + kBoxHeight};
}

void CMyMonth::Layout()
{
    GetClientRect(&m_client);
    const RECT& c = m_client;
    const RECT back{c.left + 5, c.top + 5, c.left + 20, c.top + 20};
    const RECT forward{c.right - 20, c.top + 5, c.right - 5, c.top + 20};
    // The first call, from OnCreate, makes the buttons; later ones, from OnSize, only move them.
    if (m_back.m_hWnd == nullptr) {
        m_back.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, back, this, kBackId);
        m_forward.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, forward, this, kForwardId);
    } else {
        m_back.MoveWindow(&back);
        m_forward.MoveWindow(&forward);
    }
    m_back.ShowWindow(SW_HIDE);
    m_forward.ShowWindow(SW_HIDE);
    m_cellWidth = (c.right - c.left - 10) / 7;
    // The 49 pixels are the 44 above the grid that DayBox adds, for the title and weekday names,
    // and 5 below it.
    m_cellHeight = (c.bottom - c.top - 49) / 6;
}

int CMyMonth::OnCreate(LPCREATESTRUCTW create)
{
    const int result = IDateTime::OnCreate(create);
    if (result != -1)
        Layout();
    return result;
}

void CMyMonth::OnSize(UINT type, int cx, int cy)
{
    IDateTime::OnSize(type, cx, cy);
    // A minimized window has no useful client area, so the last layout is kept.
    if (m_hWnd != nullptr && type != SIZE_MINIMIZED)
        Layout();
}

void CMyMonth::ComputeStates()
{
    for (int day = 1; day <= kBoxes; ++day)
        m_states[static_cast<size_t>(day)] = DayState(day);
}

void CMyMonth::OnPaint()
{
    CPaintDC dc(this);
    ComputeStates();
    const RECT& c = m_client;
    HGDIOBJ old = m_titleFont != nullptr ? dc.SelectObject(m_titleFont) : nullptr;
    dc.FillSolidRect(&c, m_background);
    DrawSolidFrame(&dc, c, m_border);
    dc.FillSolidRect(c.left + 5, c.top + 24, c.right - c.left - 10, 1, m_border);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_text);
    if (m_month >= 1 && m_month <= 12)
        TextCentredAt(&dc, ((c.left + 20) + (c.right - 20)) / 2, c.top + 5, m_monthNames[static_cast<size_t>(m_month)]);
    for (int k = 0; k < 7; ++k)
        TextCentredAt(&dc, c.left + 20 + k * m_cellWidth, c.top + 29, m_weekdayNames[static_cast<size_t>(k)]);

    if (m_dayFont != nullptr) {
        // The first font goes back before the next is selected, so that old is the DC's own font
        // again when it is restored at the end. Without a day font the days are drawn in the
        // title's.
        if (old != nullptr)
            dc.SelectObject(old);
        old = dc.SelectObject(m_dayFont);
    }
    for (int day = 1; day <= kBoxes; ++day) {
        const int state = m_states[static_cast<size_t>(day)];
        if (state == kAbsent)
            continue;
        const RECT box = DayBox(day);
        if (state == kSelected || state == kMarked) {
            dc.FillSolidRect(&box, state == kSelected ? RGB(255, 255, 255) : m_background);
            DrawSolidFrame(&dc, box, m_highlight);
        }
        dc.SetTextColor(state == kOrdinary ? m_text : m_highlight);
        TextCentredAt(&dc, (box.left + box.right) / 2, box.top + 3, std::to_wstring(day));
    }
    if (old != nullptr)
        dc.SelectObject(old);
}

void CMyMonth::OnLButtonDown(UINT flags, CPoint point)
{
    for (int day = 1; day <= kBoxes; ++day) {
        // Only ordinary days can be picked; marked and selected ones ignore the click.
        if (m_states[static_cast<size_t>(day)] == kOrdinary && CRect(DayBox(day)).PtInRect(point)) {
            m_selectedDay = day;
            // SendMessage returns only after the parent has handled the pick, and m_selectedDay is
            // set before it, so the parent can call GetSelectedDate from its handler.
            if (CWnd* parent = GetParent())
                parent->SendMessage(kDayPicked, 0, 0);
            break;
        }
    }
    Invalidate();
    IDateTime::OnLButtonDown(flags, point);
}

void CMyMonth::OnMouseMove(UINT flags, CPoint point)
{
    IDateTime::OnMouseMove(flags, point);
    if (GetCapture() != this)
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    for (int day = 1; day <= kBoxes; ++day) {
        if (!CRect(DayBox(day)).PtInRect(point))
            continue;
        const bool ordinary = m_states[static_cast<size_t>(day)] == kOrdinary;
        ::SetCursor(::LoadCursorW(nullptr, ordinary ? IDC_HAND : IDC_ARROW));
        // A hit on another kind of day does not end the search: in cells smaller than a box the
        // boxes overlap, and a later ordinary day may still give the hand.
        if (ordinary)
            break;
    }
}

void CMyMonth::StepMonth(int step)
{
    // Adding 12 keeps the remainder from going negative: January back gives (0 - 1 + 12) % 12 + 1
    // = 12, and December forward gives (11 + 1 + 12) % 12 + 1 = 1. The chosen day is cleared with
    // it, as it belonged to the month left.
    m_month = (m_month - 1 + step + 12) % 12 + 1;
    m_selectedDay = 0;
}

BOOL CMyMonth::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_LBUTTONDOWN) {
        if (m_back.m_hWnd != nullptr && message->hwnd == m_back.m_hWnd)
            StepMonth(-1);
        else if (m_forward.m_hWnd != nullptr && message->hwnd == m_forward.m_hWnd)
            StepMonth(1);
        Invalidate();
    }
    return IDateTime::PreTranslateMessage(message);
}
