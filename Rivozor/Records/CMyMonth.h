#pragma once
// An owner-drawn calendar of one month: its name, the weekday names (Sunday first) and the days
// in a 7-column grid. The operator picks one ordinary day; marked dates (compared by month and
// day only) are framed. The parent hears of a pick by message 2024.

#include "CSkinButton.h"
#include "CalendarDate.h"
#include "IDateTime.h"

#include <array>
#include <list>
#include <string>

class CMyMonth : public IDateTime {
public:
    static constexpr UINT kDayPicked = 2024;
    static constexpr int kBoxes = 35;
    static constexpr size_t kNameLength = 19;
    enum DayState { kMarked = 0, kSelected = 1, kOrdinary = 2, kAbsent = 3 };

    CMyMonth();
    ~CMyMonth() override;

    void SetDate(int day, int month, int year) override;
    void SetNavButtonPicture(int which, HBITMAP picture) override;
    void SetColor(int which, COLORREF colour) override;
    void SetValue(int which, HFONT font) override;
    void SetMonthNames(const std::wstring (&names)[12]) override;
    void SetWeekdayNames(const std::wstring (&names)[7]) override;
    void SetOption1(uint32_t) override {}
    void SetOption2(uint32_t) override {}

    bool GetSelectedDate(int& day, int& month, int& year) const;
    bool GetMonth(int& month) const;
    void SetMarkedDates(const std::list<CalendarDate>& dates) { m_marked = dates; }
    void AddMarkedDate(const CalendarDate& date) { m_marked.push_back(date); }
    void RemoveMarkedDate(const CalendarDate& date);
    void GetMarkedDates(std::list<CalendarDate>& dates) const { dates = m_marked; }
    void ClearMarkedDates() { m_marked.clear(); }

    int DayState(int day) const;
    // The box of day 1..35 in client coordinates (right and bottom edges outside it).
    RECT DayBox(int day) const;
    const std::wstring& MonthName(int month) const { return m_monthNames[static_cast<size_t>(month)]; }
    const std::wstring& WeekdayName(int column) const { return m_weekdayNames[static_cast<size_t>(column)]; }

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTW create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void ComputeStates();
    void StepMonth(int step);

    HFONT m_titleFont = nullptr;
    HFONT m_dayFont = nullptr;
    int m_selectedDay = 0;
    int m_month = 1;
    int m_year = 2000;
    std::list<CalendarDate> m_marked;
    std::array<int, kBoxes + 1> m_states{};  // by day 1..35, from the last paint
    RECT m_client{0, 0, 0, 0};
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    COLORREF m_background = RGB(202, 217, 248);
    COLORREF m_text = RGB(50, 50, 50);
    COLORREF m_highlight = RGB(3, 81, 251);
    COLORREF m_border = RGB(3, 81, 251);
    std::array<std::wstring, 13> m_monthNames;  // 1..12
    std::array<std::wstring, 7> m_weekdayNames;
    CSkinButton m_back;
    CSkinButton m_forward;
};
