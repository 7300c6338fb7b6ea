/*
 * Computes month lengths and weekdays in the Gregorian calendar.
 */
#include "CalendarDate.h"

#include <chrono>

int DaysInMonth(int year, int month)
{
    switch (month) {
    // Century years need a multiple of 400: 2000 has 29 days, 1900 has 28.
    case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

int WeekdayOf(int year, int month, int day)
{
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // c_encoding counts from Sunday as 0, hence the added 1.
    return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()) + 1;
}
