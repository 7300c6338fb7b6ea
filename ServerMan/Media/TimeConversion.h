#pragma once

#include <cstdint>
#include <string>

namespace ServerMan {

// Seconds since 1970-01-01 00:00 UTC. Held in 64 bits so that times after 2038 survive; only
// times from 1970 on are valid, and -1 reports a failure.
using TimeSeconds = std::int64_t;
inline constexpr TimeSeconds kTimeFailure = -1;

// A broken-down time; unlike the C library's record, month counts from 1 and year is the full year.
struct TimeFields {
    std::int32_t second = 0;
    std::int32_t minute = 0;
    std::int32_t hour = 0;
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    std::int32_t weekday = 0;
    std::int32_t yearDay = 0;
    std::int32_t isDst = 0;
};

// The date-time record of the playback interface. Its seconds field is 32 bits wide (unsigned,
// so it reaches 2106); 0 there means the date and time fields hold the moment instead.
struct PackedTime {
    std::uint32_t date = 0; // yyyymmdd
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint32_t seconds = 0;
    std::uint32_t microseconds = 0;
};

// True, with the moment stored in seconds, only when it is not 0.
bool PackedTimeToSeconds(TimeSeconds& seconds, const PackedTime& time);
// False, with the record untouched, when the moment has no UTC fields or does not fit the
// record's 32-bit seconds field.
bool SecondsToPackedTime(PackedTime& time, TimeSeconds seconds);

TimeSeconds NowSeconds();
TimeSeconds LocalNowSeconds();
TimeSeconds UtcToLocalSeconds(TimeSeconds utc);
TimeSeconds LocalToUtcSeconds(TimeSeconds local);

bool SecondsToUtcFields(TimeSeconds seconds, TimeFields& fields);
bool SecondsToLocalFields(TimeSeconds seconds, TimeFields& fields);
TimeSeconds LocalFieldsToSeconds(const TimeFields& fields);
TimeSeconds UtcFieldsToSeconds(const TimeFields& fields);

// "yyyy-mm-dd hh:mm:ss", the year in at least four digits.
std::string FormatTimeFields(const TimeFields& fields);
std::wstring FormatTimeFieldsW(const TimeFields& fields);
// Empty when the moment cannot be converted.
std::string FormatLocalTime(TimeSeconds seconds);
std::wstring FormatLocalTimeW(TimeSeconds seconds);
std::string FormatUtcTime(TimeSeconds seconds);
std::wstring FormatUtcTimeW(TimeSeconds seconds);

} // namespace ServerMan
