/*
 * Converts between seconds since 1970, broken-down calendar fields, the packed playback record and
 * text, leaving calendar and time zone rules to the C library. Seconds pass a range check before
 * they become a time_t, then gmtime_r or localtime_r fills a std::tm that is turned into
 * TimeFields; the way back goes through timegm or mktime. Conversions that return seconds report
 * failure as kTimeFailure, while those that return bool leave their output unwritten. Turning a
 * moment into text builds on the field conversions.
 */
#include "Media/TimeConversion.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace ServerMan {
namespace {

// Keeps the later cast lossless where time_t is narrower than 64 bits. Negative input is refused
// too, so a kTimeFailure handed on from an earlier conversion fails again.
bool FitsTimeT(TimeSeconds seconds)
{
    return seconds >= 0 && seconds <= std::numeric_limits<std::time_t>::max();
}

bool FieldsFromTm(const std::tm& tm, TimeFields& fields)
{
    // Tested before 1900 is added, because the sum would overflow a 32-bit int.
    if (tm.tm_year > std::numeric_limits<std::int32_t>::max() - 1900)
        return false;
    // The values are positional and must follow the declaration order of TimeFields. Only month
    // and year are shifted: tm_mon 2 and tm_year 124 become 3 and 2024, while weekday and yearDay
    // keep the C library's counting from 0.
    fields = {tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
              tm.tm_wday, tm.tm_yday, tm.tm_isdst};
    return true;
}

bool TmFromFields(const TimeFields& fields, std::tm& tm)
{
    // These lower bounds keep the two subtractions below from overflowing; ordinary calendar
    // ranges are not checked here.
    if (fields.year < std::numeric_limits<int>::min() + 1900 || fields.month < std::numeric_limits<int>::min() + 1)
        return false;
    // Clears the members that TimeFields has no counterpart for, such as the zone offset.
    tm = {};
    tm.tm_sec = fields.second;
    tm.tm_min = fields.minute;
    tm.tm_hour = fields.hour;
    tm.tm_mday = fields.day;
    tm.tm_mon = fields.month - 1;
    tm.tm_year = fields.year - 1900;
    tm.tm_wday = fields.weekday;
    tm.tm_yday = fields.yearDay;
    tm.tm_isdst = fields.isDst;
    return true;
}

// Times before 1970 count as failures, like the -1 that reports one.
TimeSeconds ValidOrFailure(TimeSeconds seconds)
{
    return seconds < 0 ? kTimeFailure : seconds;
}

// The wire keeps seconds in 32 unsigned bits; wider values are refused, never cut.
bool ToWireSeconds(TimeSeconds seconds, std::uint32_t& wire)
{
    if (seconds < 0 || seconds > std::numeric_limits<std::uint32_t>::max())
        return false;
    wire = static_cast<std::uint32_t>(seconds);
    return true;
}

// Each char becomes one wchar_t with no decoding, which is enough for the digits, dashes, colons
// and spaces passed in here.
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

bool PackedTimeToSeconds(TimeSeconds& seconds, const PackedTime& time)
{
    TimeSeconds result = time.seconds;
    // With no seconds given, the moment is read from the date and clock fields as UTC. A date of
    // 20240315 splits into 20240315 / 10000 = 2024, 315 / 100 = 3 and 20240315 % 100 = 15.
    if (result == 0) {
        TimeFields fields;
        fields.year = static_cast<std::int32_t>(time.date % 100000000u / 10000u);
        fields.month = static_cast<std::int32_t>(time.date % 10000u / 100u);
        fields.day = static_cast<std::int32_t>(time.date % 100u);
        fields.hour = time.hour;
        fields.minute = time.minute;
        fields.second = time.second;
        result = UtcFieldsToSeconds(fields);
    }
    // Catches kTimeFailure from the field conversion as well as moment 0; seconds is not written
    // in either case.
    if (result <= 0)
        return false;
    seconds = result;
    return true;
}

bool SecondsToPackedTime(PackedTime& time, TimeSeconds seconds)
{
    TimeFields fields;
    std::uint32_t wire = 0;
    // Both conversions finish before the first write to time, which is what leaves the record
    // untouched on failure. The 32-bit limit also keeps the year at 2106 or below, so yyyymmdd
    // fits its field.
    if (!ToWireSeconds(seconds, wire) || !SecondsToUtcFields(seconds, fields))
        return false;
    time.date = static_cast<std::uint32_t>(fields.day) + static_cast<std::uint32_t>(fields.month) * 100u +
                static_cast<std::uint32_t>(fields.year) * 10000u;
    time.hour = static_cast<std::uint8_t>(fields.hour);
    time.minute = static_cast<std::uint8_t>(fields.minute);
    time.second = static_cast<std::uint8_t>(fields.second);
    time.seconds = wire;
    time.microseconds = 0;
    return true;
}

TimeSeconds NowSeconds()
{
    return static_cast<TimeSeconds>(std::time(nullptr));
}

TimeSeconds LocalNowSeconds()
{
    return UtcToLocalSeconds(NowSeconds());
}

// The offset is the one in force at that instant, daylight saving included.
TimeSeconds UtcToLocalSeconds(TimeSeconds utc)
{
    if (!FitsTimeT(utc))
        return kTimeFailure;
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return kTimeFailure;
    // tm_gmtoff is the zone's offset east of UTC in seconds. The sum is a local clock reading
    // counted like a moment: 1000000 at one hour east gives 1003600. West of UTC an early moment
    // can fall below 0 and is then a failure.
    return ValidOrFailure(utc + local.tm_gmtoff);
}

// The local clock reading is taken apart and read back as local time, letting the C library
// decide whether daylight saving was in force.
TimeSeconds LocalToUtcSeconds(TimeSeconds local)
{
    if (!FitsTimeT(local))
        return kTimeFailure;
    const std::time_t t = static_cast<std::time_t>(local);
    std::tm fields{};
    if (gmtime_r(&t, &fields) == nullptr)
        return kTimeFailure;
    // gmtime_r has set this to 0, which would make mktime take a summer reading as standard time.
    fields.tm_isdst = -1;
    const std::time_t utc = std::mktime(&fields);
    if (utc == static_cast<std::time_t>(-1))
        return kTimeFailure;
    return ValidOrFailure(utc);
}

bool SecondsToUtcFields(TimeSeconds seconds, TimeFields& fields)
{
    if (!FitsTimeT(seconds))
        return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    return gmtime_r(&t, &tm) != nullptr && FieldsFromTm(tm, fields);
}

bool SecondsToLocalFields(TimeSeconds seconds, TimeFields& fields)
{
    if (!FitsTimeT(seconds))
        return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    return localtime_r(&t, &tm) != nullptr && FieldsFromTm(tm, fields);
}

TimeSeconds LocalFieldsToSeconds(const TimeFields& fields)
{
    std::tm tm{};
    if (!TmFromFields(fields, tm))
        return kTimeFailure;
    // mktime normalises the record it is given, so it works on a copy and tm keeps the caller's
    // reading for a second pass.
    std::tm first = tm;
    std::time_t result = std::mktime(&first);
    // A wrong daylight flag makes mktime shift the clock. With isDst 0, noon on a summer day is
    // taken as standard time and comes back as 13:00 with the flag 1; repeating with flag 1 gives
    // the moment of noon itself.
    if (result != static_cast<std::time_t>(-1) && first.tm_isdst != tm.tm_isdst) {
        std::tm again = tm;
        again.tm_isdst = first.tm_isdst;
        result = std::mktime(&again);
    }
    if (result == static_cast<std::time_t>(-1))
        return kTimeFailure;
    return ValidOrFailure(result);
}

TimeSeconds UtcFieldsToSeconds(const TimeFields& fields)
{
    std::tm tm{};
    if (!TmFromFields(fields, tm))
        return kTimeFailure;
    // UTC has no daylight saving, so the caller's isDst is dropped.
    tm.tm_isdst = 0;
    const std::time_t result = timegm(&tm);
    if (result == static_cast<std::time_t>(-1))
        return kTimeFailure;
    return ValidOrFailure(result);
}

std::string FormatTimeFields(const TimeFields& fields)
{
    // Six 32-bit numbers of up to 11 characters, five separators and the terminator need 72 bytes
    // at most, so even odd field values are not cut.
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.year, fields.month, fields.day,
                  fields.hour, fields.minute, fields.second);
    return text;
}

std::wstring FormatTimeFieldsW(const TimeFields& fields)
{
    return Widen(FormatTimeFields(fields));
}

std::string FormatLocalTime(TimeSeconds seconds)
{
    TimeFields fields;
    return SecondsToLocalFields(seconds, fields) ? FormatTimeFields(fields) : std::string();
}

std::wstring FormatLocalTimeW(TimeSeconds seconds)
{
    return Widen(FormatLocalTime(seconds));
}

std::string FormatUtcTime(TimeSeconds seconds)
{
    TimeFields fields;
    return SecondsToUtcFields(seconds, fields) ? FormatTimeFields(fields) : std::string();
}

std::wstring FormatUtcTimeW(TimeSeconds seconds)
{
    return Widen(FormatUtcTime(seconds));
}

} // namespace ServerMan
