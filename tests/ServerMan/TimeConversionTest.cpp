/*
 * Exercises conversions between seconds since 1970, broken-down fields, packed date records and
 * text, in both UTC and local time. The TEST_P cases run once per zone: the fixture sets TZ before
 * the body, and the body derives its local expectations from Offset(). That single fixed offset is
 * enough because neither zone has daylight saving at the instants used there. Two plain tests
 * cover year width and a summer instant, and the latter switches TZ by itself. TZ belongs to the
 * whole process, so these tests cannot share it with other threads that read local time.
 */
#include "Media/TimeConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace ServerMan;

constexpr TimeSeconds kMarch2024 = 1709622489; // 2024-03-05 07:08:09 UTC
// The edges of 32-bit counts: 2147483648, one second later, would turn negative in a signed 32-bit
// value, and 4294967296 no longer fits an unsigned one.
constexpr TimeSeconds kLast32BitSigned = 2147483647;
constexpr TimeSeconds kFirstAfter2038 = 2147483648;
constexpr TimeSeconds kLast32BitUnsigned = 4294967295;

struct Zone {
    const char* name;
    TimeSeconds offset; // standard offset from UTC
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Zone.
// Failure messages then show the zone name instead of raw bytes.
void PrintTo(const Zone& zone, std::ostream* out)
{
    *out << zone.name;
}

// Runs each test under a given TZ and puts the previous one back afterwards.
class TimeConversionInZone : public testing::TestWithParam<Zone> {
protected:
    void SetUp() override
    {
        // The text is copied because the setenv below may invalidate the pointer from getenv. An
        // empty optional records that TZ was not set at all.
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", GetParam().name, 1);
        // Makes the C library read the new TZ now; localtime_r, for one, is not required to look
        // at it again.
        tzset();
    }

    void TearDown() override
    {
        // A variable that was unset has to be removed again, since an empty TZ selects UTC rather
        // than the system's default zone.
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    TimeSeconds Offset() const { return GetParam().offset; }

private:
    std::optional<std::string> m_previous;
};

INSTANTIATE_TEST_SUITE_P(Zones, TimeConversionInZone,
                         testing::Values(Zone{"UTC", 0}, Zone{"Asia/Shanghai", 8 * 3600}),
                         [](const testing::TestParamInfo<Zone>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, so the slash in "Asia/Shanghai" rules out using the zone
                             // name itself.
                             return info.param.offset == 0 ? std::string("Utc") : std::string("Shanghai");
                         });

TEST_P(TimeConversionInZone, FormatUtcAndLocal)
{
    struct Case {
        TimeSeconds seconds;
        const char* utc;
        const char* shanghai;
    };
    const Case cases[] = {
        {0, "1970-01-01 00:00:00", "1970-01-01 08:00:00"},
        {kMarch2024, "2024-03-05 07:08:09", "2024-03-05 15:08:09"},
        {kLast32BitSigned, "2038-01-19 03:14:07", "2038-01-19 11:14:07"},
        {kFirstAfter2038, "2038-01-19 03:14:08", "2038-01-19 11:14:08"},
        {kLast32BitUnsigned, "2106-02-07 06:28:15", "2106-02-07 14:28:15"},
        {-1, "", ""},
        {-86400, "", ""},
    };
    for (const Case& c : cases) {
        // Negative seconds have an empty text in both columns, so they must format as empty in
        // either zone, even though -1 is already 07:59:59 on 1 January 1970 in Shanghai.
        const std::string local = Offset() == 0 ? c.utc : c.shanghai;
        EXPECT_EQ(FormatUtcTime(c.seconds), c.utc) << c.seconds;
        // Widens character by character, which is correct because the expected texts are plain
        // ASCII.
        EXPECT_EQ(FormatUtcTimeW(c.seconds), std::wstring(c.utc, c.utc + std::char_traits<char>::length(c.utc)));
        EXPECT_EQ(FormatLocalTime(c.seconds), local) << c.seconds;
        EXPECT_EQ(FormatLocalTimeW(c.seconds), std::wstring(local.begin(), local.end())) << c.seconds;
    }
}

TEST_P(TimeConversionInZone, UtcAndLocalSeconds)
{
    // In Shanghai the epoch reads as 28800 seconds, and the next line takes 28800 back to 0.
    EXPECT_EQ(UtcToLocalSeconds(0), Offset());
    EXPECT_EQ(LocalToUtcSeconds(Offset()), 0);
    EXPECT_EQ(UtcToLocalSeconds(kFirstAfter2038), kFirstAfter2038 + Offset());
    EXPECT_EQ(LocalToUtcSeconds(kFirstAfter2038 + Offset()), kFirstAfter2038);
    EXPECT_EQ(UtcToLocalSeconds(-1), kTimeFailure);
    EXPECT_EQ(LocalToUtcSeconds(-1), kTimeFailure);
    // A local reading before 1970 in UTC is no valid time.
    EXPECT_EQ(LocalToUtcSeconds(0), Offset() == 0 ? 0 : kTimeFailure);
    const TimeSeconds now = NowSeconds();
    // The two clock readings happen at different moments, so up to five seconds of difference is
    // accepted. Present-day values are far below 2^53, so the casts to double lose nothing.
    EXPECT_NEAR(static_cast<double>(LocalNowSeconds()), static_cast<double>(now + Offset()), 5.0);
}

TEST_P(TimeConversionInZone, FieldsBothWays)
{
    TimeFields utc;
    ASSERT_TRUE(SecondsToUtcFields(kMarch2024, utc));
    EXPECT_EQ(utc.year, 2024);
    EXPECT_EQ(utc.month, 3);
    EXPECT_EQ(utc.day, 5);
    EXPECT_EQ(utc.hour, 7);
    EXPECT_EQ(utc.minute, 8);
    EXPECT_EQ(utc.second, 9);
    // Weekdays count from Sunday as 0, so this Tuesday is 2.
    EXPECT_EQ(utc.weekday, 2);
    // Days of the year count from 0: 31 in January, 29 in February of a leap year and 4 before 5
    // March make 64.
    EXPECT_EQ(utc.yearDay, 64);
    EXPECT_EQ(utc.isDst, 0);
    EXPECT_EQ(FormatTimeFields(utc), "2024-03-05 07:08:09");
    EXPECT_EQ(FormatTimeFieldsW(utc), L"2024-03-05 07:08:09");
    EXPECT_EQ(UtcFieldsToSeconds(utc), kMarch2024);

    TimeFields local;
    ASSERT_TRUE(SecondsToLocalFields(kMarch2024, local));
    EXPECT_EQ(local.hour, Offset() == 0 ? 7 : 15);
    EXPECT_EQ(LocalFieldsToSeconds(local), kMarch2024);

    // The record's daylight-saving flag is corrected by the C library's own answer.
    local.isDst = 1;
    EXPECT_EQ(LocalFieldsToSeconds(local), kMarch2024);
    // In the convention of mktime a negative flag means unknown. With 0, 1 or -1 the same clock
    // reading must give the same instant here.
    local.isDst = -1;
    EXPECT_EQ(LocalFieldsToSeconds(local), kMarch2024);

    // Fields read as UTC the same way in every zone; before 1970 is a failure.
    TimeFields before1970 = utc;
    // Only the year changes; weekday and yearDay keep their 2024 values.
    before1970.year = 1969;
    EXPECT_EQ(UtcFieldsToSeconds(before1970), kTimeFailure);
    EXPECT_EQ(LocalFieldsToSeconds(before1970), kTimeFailure);
    EXPECT_FALSE(SecondsToUtcFields(-1, utc));
    EXPECT_FALSE(SecondsToLocalFields(-1, local));
}

// A packed record holds the date as decimal YYYYMMDD, then hour, minute, second, a seconds count
// and microseconds. A nonzero count overrides the date fields; with a zero count the date fields
// are read as UTC in both zones. A result of 0 is reported as failure, so the first second of 1970
// cannot be read back. A ninth digit drops out: 120240305 reads as 20240305.
TEST_P(TimeConversionInZone, PackedTimeToSeconds)
{
    struct Case {
        const char* label;
        PackedTime time;
        bool ok;
        TimeSeconds seconds;
    };
    const Case cases[] = {
        {"date fields read as UTC", {20240305, 7, 8, 9, 0, 0}, true, kMarch2024},
        {"seconds field wins", {20240305, 7, 8, 9, 12345, 0}, true, 12345},
        {"first second of 1970 fails", {19700101, 0, 0, 0, 0, 0}, false, 0},
        {"before 1970 fails", {19691231, 23, 0, 0, 0, 0}, false, 0},
        {"last signed 32-bit second", {0, 0, 0, 0, 0x7FFFFFFF, 0}, true, kLast32BitSigned},
        {"seconds field past 2038 stays positive", {0, 0, 0, 0, 0x80000000, 0}, true, kFirstAfter2038},
        {"date past 2038", {20380119, 3, 14, 8, 0, 0}, true, kFirstAfter2038},
        {"last unsigned 32-bit second", {0, 0, 0, 0, 0xFFFFFFFF, 0}, true, kLast32BitUnsigned},
        {"date in 2106", {21060207, 6, 28, 15, 0, 0}, true, kLast32BitUnsigned},
        {"digits above the eighth are ignored", {120240305, 7, 8, 9, 0, 0}, true, kMarch2024},
    };
    for (const Case& c : cases) {
        // 77 is a marker: a failed conversion must leave the output as it was.
        TimeSeconds seconds = 77;
        EXPECT_EQ(PackedTimeToSeconds(seconds, c.time), c.ok) << c.label;
        EXPECT_EQ(seconds, c.ok ? c.seconds : 77) << c.label;
    }
}

// The record's count is an unsigned 32-bit value, so 4294967295 is the last instant accepted and
// one second more is refused, as is a negative time. Unlike the reverse direction, 0 succeeds
// here.
TEST_P(TimeConversionInZone, SecondsToPackedTime)
{
    struct Case {
        TimeSeconds seconds;
        bool ok;
        std::uint32_t date;
        int hour, minute, second;
    };
    const Case cases[] = {
        {0, true, 19700101, 0, 0, 0},
        {kMarch2024, true, 20240305, 7, 8, 9},
        {kLast32BitSigned, true, 20380119, 3, 14, 7},
        {kFirstAfter2038, true, 20380119, 3, 14, 8},
        {kLast32BitUnsigned, true, 21060207, 6, 28, 15},
        {kLast32BitUnsigned + 1, false, 0, 0, 0, 0},
        {-1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Distinct nonzero values, so that a refused conversion that wrote to the record would
        // show up below.
        const PackedTime untouched{1, 2, 3, 4, 5, 6};
        PackedTime time = untouched;
        ASSERT_EQ(SecondsToPackedTime(time, c.seconds), c.ok) << c.seconds;
        if (!c.ok) {
            EXPECT_EQ(time.date, untouched.date);
            EXPECT_EQ(time.seconds, untouched.seconds);
            EXPECT_EQ(time.microseconds, untouched.microseconds);
            continue;
        }
        EXPECT_EQ(time.date, c.date) << c.seconds;
        EXPECT_EQ(time.hour, c.hour) << c.seconds;
        EXPECT_EQ(time.minute, c.minute) << c.seconds;
        EXPECT_EQ(time.second, c.second) << c.seconds;
        EXPECT_EQ(time.seconds, static_cast<std::uint32_t>(c.seconds)) << c.seconds;
        EXPECT_EQ(time.microseconds, 0u);
        TimeSeconds back = 0;
        // The record made from 0 has a zero count and the date 19700101, which PackedTimeToSeconds
        // refuses; the other accepted instants must survive the round trip.
        EXPECT_EQ(PackedTimeToSeconds(back, time), c.seconds != 0);
        if (c.seconds != 0) {
            EXPECT_EQ(back, c.seconds);
        }
    }
}

// Four digits is a minimum width: 99 is padded to 0099, while 12345 keeps its five digits.
TEST(TimeConversion, YearKeepsAtLeastFourDigits)
{
    TimeFields fields;
    fields.year = 99;
    fields.month = 1;
    fields.day = 2;
    fields.hour = 3;
    fields.minute = 4;
    fields.second = 5;
    EXPECT_EQ(FormatTimeFields(fields), "0099-01-02 03:04:05");
    fields.year = 12345;
    EXPECT_EQ(FormatTimeFields(fields), "12345-01-02 03:04:05");
}

// Shanghai kept daylight saving in 1986-1991: the offset of a summer instant is 9 hours.
TEST(TimeConversion, DaylightSavingOffsetIsThatOfTheInstant)
{
    const char* previous = std::getenv("TZ");
    // The value is copied before setenv; afterwards the old pointer serves only to tell whether TZ
    // was set.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    const TimeSeconds july1988 = 583718400; // 1988-07-01 00:00:00 UTC
    EXPECT_EQ(UtcToLocalSeconds(july1988), july1988 + 9 * 3600);
    EXPECT_EQ(LocalToUtcSeconds(july1988 + 9 * 3600), july1988);
    EXPECT_EQ(FormatLocalTime(july1988), "1988-07-01 09:00:00");
    TimeFields local;
    ASSERT_TRUE(SecondsToLocalFields(july1988, local));
    EXPECT_EQ(local.isDst, 1);
    // Read literally as standard time, 09:00 would be 01:00 UTC, one hour late. The expected
    // result shows that the flag passed in does not decide the offset.
    local.isDst = 0;
    EXPECT_EQ(LocalFieldsToSeconds(local), july1988);
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
