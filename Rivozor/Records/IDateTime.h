/*
 * Declares the abstract setters through which a caller adjusts a calendar window's date, pictures,
 * colours, fonts and names.
 */
#pragma once
// A calendar window reached without knowing its kind.

#include "ui/CWnd.h"

#include <cstdint>
#include <string>

class IDateTime : public CWnd {
public:
    // Day comes first here, unlike in CalendarDate; swapped integers would still compile.
    virtual void SetDate(int day, int month, int year) = 0;
    virtual void SetNavButtonPicture(int which, HBITMAP picture) = 0;
    virtual void SetColor(int which, COLORREF colour) = 0;
    virtual void SetValue(int which, HFONT font) = 0;
    virtual void SetMonthNames(const std::wstring (&names)[12]) = 0;
    virtual void SetWeekdayNames(const std::wstring (&names)[7]) = 0;
    virtual void SetOption1(uint32_t value) = 0;
    virtual void SetOption2(uint32_t value) = 0;
};
