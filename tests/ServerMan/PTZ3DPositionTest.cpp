/*
 * Checks the calculation that turns a rectangle drawn on a picture into a pan, tilt and zoom
 * position for a given camera model. A table of worked cases tests exact results, and two lists
 * test which model codes are accepted. The remaining tests cover a null record and extreme
 * numbers, where only the ranges of the results are checked.
 */
#include "OnlineCmd/PTZ3DPosition.h"

#include <gtest/gtest.h>

namespace {

using ServerMan::CalcPTZ3DPosition;
using ServerMan::PTZ3DPositionRecord;
using ServerMan::PTZ3DRect;

struct Position {
    std::int32_t pan;
    std::int32_t tilt;
    std::int32_t zoom;
};

// One row of the included table, filled by position, so the field order here must match the rows.
// The entry is the position before the call; bits is the expected return value and result the
// expected position after it.
struct ExpectedCase {
    const char* label;
    std::uint32_t deviceType;
    std::uint32_t subType;
    std::uint32_t typeExtra;
    std::uint8_t quality;
    std::int32_t width;
    std::int32_t height;
    PTZ3DRect rect;
    Position entry;
    std::uint32_t bits;
    Position result;
};

// Worked out from the formulas by ptz3d_expected.py, not by this code.
const ExpectedCase kExpected[] = {
#include "PTZ3DExpected.inc"
};

TEST(PTZ3DPosition, EveryRuleMatchesTheWorkedTable)
{
    // A marker preset in record.result. When the call returns 0 the marker must still be there;
    // otherwise the field must equal the returned bits.
    constexpr std::int32_t kUntouched = 0x5A5A;
    for (const ExpectedCase& c : kExpected) {
        PTZ3DPositionRecord record{c.entry.pan, c.entry.tilt, c.entry.zoom, kUntouched};
        const std::uint32_t bits =
            CalcPTZ3DPosition(c.deviceType, c.subType, c.typeExtra, c.quality, c.width, c.height, c.rect, &record);
        EXPECT_EQ(bits, c.bits) << c.label;
        EXPECT_EQ(record.pan, c.result.pan) << c.label;
        EXPECT_EQ(record.tilt, c.result.tilt) << c.label;
        EXPECT_EQ(record.zoom, c.result.zoom) << c.label;
        EXPECT_EQ(record.result, bits == 0 ? kUntouched : static_cast<std::int32_t>(bits)) << c.label;
    }
}

TEST(PTZ3DPosition, Models)
{
    const std::uint32_t models[] = {17, 18, 19, 145, 160, 162, 163, 164, 165, 166, 167, 168,
                                    0x44000012, 0x44100012, 0x44200012, 0x44500012, 0x46100012, 0x47000012,
                                    0x84000012, 0x84100012, 0x84200012, 0x84500012, 0x86100012, 0x87000012,
                                    0x45100000, 0x45200000, 0x45500000, 0x85100000, 0x85200000};
    for (std::uint32_t type : models)
        EXPECT_TRUE(ServerMan::IsPTZ3DModel(type)) << std::hex << type;
    // Several of these sit right beside accepted codes, such as 144 and 146 around 145, or 161
    // between 160 and 162. 0x85500000 is refused although 0x45500000 is accepted.
    const std::uint32_t others[] = {0, 1, 16, 20, 144, 146, 159, 161, 169, 0x44300012, 0x85500000, 0x45400000,
                                    0x44000013, 0xFFFFFFFF};
    for (std::uint32_t type : others)
        EXPECT_FALSE(ServerMan::IsPTZ3DModel(type)) << std::hex << type;
}

TEST(PTZ3DPosition, NullRecordIsNothingToDo)
{
    EXPECT_EQ(CalcPTZ3DPosition(168, 0, 0, 0, 640, 480, {0, 0, 100, 100}, nullptr), 0u);
}

// Whatever the picture and rectangle, a result is either refused or lies in the model's ranges.
TEST(PTZ3DPosition, HostileInputsStayInRange)
{
    // The smallest value is written as a subtraction because 2147483648 does not fit a 32-bit int,
    // so it cannot simply be negated as an int literal.
    const std::int32_t extremes[] = {-2147483647 - 1, -1, 0, 1, 3, 320, 2147483647};
    const std::uint32_t types[] = {17, 18, 145, 160, 162, 168, 0x44000012, 0x45100000, 0x45500000};
    for (std::uint32_t type : types) {
        for (std::uint32_t sub : {0u, 4u}) {
            for (std::int32_t a : extremes) {
                for (std::int32_t b : extremes) {
                    // The start position is not negative, so the checks below also hold when the
                    // call refuses and leaves the record alone.
                    PTZ3DPositionRecord record{1000, 1000, 200, 0};
                    const std::uint32_t bits =
                        CalcPTZ3DPosition(type, sub, 0xFFFFFFFF, 255, 640, 480, {a, b, b, a}, &record);
                    EXPECT_LE(bits, 7u);
                    EXPECT_GE(record.pan, 0);
                    EXPECT_GE(record.tilt, 0);
                    EXPECT_GE(record.zoom, 0);
                    // Here the extremes go into the start position instead of the rectangle.
                    // Negative ones become 0, so pan, tilt and zoom start between 0 and
                    // 2147483647.
                    PTZ3DPositionRecord big{a < 0 ? 0 : a, b < 0 ? 0 : b, a < 0 ? 0 : a, 0};
                    EXPECT_LE(CalcPTZ3DPosition(type, sub, 7, 2, 1, 1, {0, 0, 1, 1}, &big), 7u);
                }
            }
        }
    }
}

} // namespace
