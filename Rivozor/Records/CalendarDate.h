#pragma once

#include <cstdint>

struct CalendarDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    bool operator==(const CalendarDate&) const = default;
};

// 28 to 31: the Gregorian calendar's length of the month (1..12) of the year.
int DaysInMonth(int year, int month);
// 1 Sunday .. 7 Saturday.
int WeekdayOf(int year, int month, int day);
