#pragma once
// Dresses a calendar with the skin pictures of its navigation buttons, the font of the window it
// sits in and the names of the months and weekdays in the program's language.

class CMyMonth;

class calender_setting {
public:
    explicit calender_setting(CMyMonth* calendar) : m_calendar(calendar) {}
    virtual ~calender_setting() = default;

    bool ApplyPictures();
    bool ApplyColours() { return true; }
    bool ApplyFonts();
    bool ApplyMonthNames();
    bool ApplyWeekdayNames();

private:
    CMyMonth* m_calendar;
};
