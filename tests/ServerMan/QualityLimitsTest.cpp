/*
 * Checks how requested quality codes are limited to what a device model offers. The first code, 1
 * to 12, is mapped through one of eight rows, A to H, chosen by the model code; row F also looks
 * at option bits and row D at the serial number. The second code is rounded to a step on one of
 * two scales, chosen by the model, the video standard and the first code. Hand-picked cases come
 * first, and then a loop over the listed models repeats the row checks.
 */
#include "Camera/QualityLimits.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using ServerMan::LimitFirstQualityCode;
using ServerMan::LimitSecondQualityCode;

// One member of every row, compared whole or through its option bits.
constexpr std::uint32_t kRowMembers[] = {1, 0x40100001, 133, 0x8070000E, 0x44600000, 0x40000019, 0x47200002,
                                         0x40000003, 0x46100003, 0x4000001C, 0, 0x12345};

TEST(QualityLimits, FirstCodeOutsideOneToTwelveIsZeroForEveryRow)
{
    for (std::uint32_t type : kRowMembers) {
        // 0 and 13 lie just outside the range. 0x101 has the low byte 1, so it would pass as code
        // 1 if the code were cut to a byte before the check.
        for (std::uint32_t code : {0u, 13u, 255u, 0x101u}) {
            EXPECT_EQ(LimitFirstQualityCode(type, 0, 0, code, ""), 0u) << std::hex << type << " code " << code;
        }
    }
}

struct FirstCase {
    const char* label;
    std::uint32_t type;
    std::uint32_t expected[12]; // for the codes 1 to 12
};

// Some members match by the whole code, others only after the option bits are cleared. 0x80F00001
// without bits 20 to 23 is 0x80000001, so it stays in row A. 0x40100016 would become 0x40000016,
// but that member counts only as a whole code, so it falls to row H. Whole codes go first:
// 0x46000003 is in row E although clearing bits 20 to 26 gives 0x40000003, a member of row D.
TEST(QualityLimits, FirstCodeRows)
{
    const FirstCase cases[] = {
        {"A exact", 196, {1, 1, 3, 3, 5, 1, 5, 5, 5, 5, 5, 5}},
        {"A masked with option bits", 0x80F00001, {1, 1, 3, 3, 5, 1, 5, 5, 5, 5, 5, 5}},
        {"A exact code gains an option bit: H", 0x40100016, {2, 2, 4, 4, 7, 2, 7, 7, 7, 7, 7, 7}},
        {"B exact", 229, {3, 3, 3, 3, 5, 3, 5, 8, 8, 8, 8, 8}},
        {"B exact full code", 0x85500000, {3, 3, 3, 3, 5, 3, 5, 8, 8, 8, 8, 8}},
        {"B masked", 0x8030000A, {3, 3, 3, 3, 5, 3, 5, 8, 8, 8, 8, 8}},
        {"C exact", 0x45200000, {3, 3, 3, 3, 5, 3, 5, 8, 9, 8, 8, 8}},
        {"C masked", 0x40400018, {3, 3, 3, 3, 5, 3, 5, 8, 9, 8, 8, 8}},
        {"D exact", 0x46200003, {4, 4, 4, 4, 7, 4, 7, 8, 9, 8, 8, 8}},
        {"D masked", 0x40000002, {4, 4, 4, 4, 7, 4, 7, 8, 9, 8, 8, 8}},
        {"E exact wins over D masked", 0x46000003, {4, 4, 4, 4, 7, 4, 7, 8, 8, 8, 8, 8}},
        {"E exact wins over D masked 2", 0x47000002, {4, 4, 4, 4, 7, 4, 7, 8, 8, 8, 8, 8}},
        {"F no option bits", 0x4000001C, {2, 2, 4, 4, 7, 2, 7, 8, 8, 8, 8, 8}},
        {"G type 0", 0, {2, 2, 4, 4, 7, 2, 7, 8, 8, 8, 8, 8}},
        {"H other", 0x12345, {2, 2, 4, 4, 7, 2, 7, 7, 7, 7, 7, 7}},
        {"H full code of a masked family", 0x85300000, {2, 2, 4, 4, 7, 2, 7, 7, 7, 7, 7, 7}},
    };
    for (const FirstCase& c : cases) {
        for (std::uint32_t code = 1; code <= 12; ++code) {
            EXPECT_EQ(LimitFirstQualityCode(c.type, 0, 0, code, ""), c.expected[code - 1])
                << c.label << " code " << code;
        }
    }
}

// The bits are added to a family code of row F, and expected[0] belongs to code 9.
struct OptionCase {
    const char* label;
    std::uint32_t optionBits;
    std::uint32_t expected[4]; // for the codes 9 to 12
};

// Code 9 needs at least two of the bits 20 to 23, while bits 24, 25 and 26 open codes 10, 11 and
// 12. A code that is not open moves to another one: with bits 24 and 26, code 11 rises to 12; with
// bits 24 and 25, code 12 drops to 11. A single bit of 20 to 23 matters as well: with bit 25 alone
// code 9 becomes 11, but with bits 20 and 25 it becomes 8.
TEST(QualityLimits, FirstCodeRowFReadsOptionBits)
{
    const OptionCase cases[] = {
        {"none", 0, {8, 8, 8, 8}},
        {"one of bits 20-23", 1u << 22, {8, 8, 8, 8}},
        {"two of bits 20-23", (1u << 20) | (1u << 23), {9, 8, 8, 8}},
        {"bit 24 only", 1u << 24, {10, 10, 10, 10}},
        {"bit 25 only", 1u << 25, {11, 11, 11, 11}},
        {"bit 26 only", 1u << 26, {12, 12, 12, 12}},
        {"bits 24 and 26", (1u << 24) | (1u << 26), {10, 10, 12, 12}},
        {"bits 24 and 25", (1u << 24) | (1u << 25), {10, 10, 11, 11}},
        {"bit 20 and bit 25", (1u << 20) | (1u << 25), {8, 11, 11, 11}},
        {"all", 0x07F00000, {9, 10, 11, 12}},
    };
    for (std::uint32_t family : {0x4000001Cu, 0x8000001Cu}) {
        for (const OptionCase& c : cases) {
            for (std::uint32_t code = 9; code <= 12; ++code) {
                EXPECT_EQ(LimitFirstQualityCode(family | c.optionBits, 0, 0, code, ""), c.expected[code - 9])
                    << std::hex << family << " " << c.label << " code " << std::dec << code;
            }
            // Code 8 does not depend on the option bits, so it must come back as 8 in each case.
            EXPECT_EQ(LimitFirstQualityCode(family | c.optionBits, 0, 0, 8, ""), 8u) << c.label;
        }
    }
}

// Builds a serial of zeros with chosen fourth and sixth characters, at indexes 3 and 5. Lengths up
// to 5 have no index 5, so they stay all zeros.
std::string Serial(std::size_t length, char fourth, char sixth)
{
    std::string serial(length, '0');
    if (length > 5) {
        serial[3] = fourth;
        serial[5] = sixth;
    }
    return serial;
}

// In row D, code 9 drops to 8 when the serial has at least 20 characters, a fourth letter from M
// to U and a sixth letter O, in either case. The cases sit on both sides of each limit: 19 and 20
// characters, L and M, V and U. The rule applies to the masked members only, so 0x46200003 keeps 9
// with a matching serial.
TEST(QualityLimits, FirstCodeSerialRuleOfRowD)
{
    struct Case {
        const char* label;
        std::uint32_t type;
        std::string serial;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"M and O, 24 characters", 0x40000002, Serial(24, 'M', 'O'), 8},
        {"V is past U", 0x40000002, Serial(24, 'V', 'O'), 9},
        {"6 characters", 0x40000002, Serial(6, 'M', 'O'), 9},
        {"19 characters", 0x40000003, Serial(19, 'P', 'O'), 9},
        {"20 characters", 0x40000003, Serial(20, 'P', 'O'), 8},
        {"lower case", 0x40500002, Serial(20, 'u', 'o'), 8},
        {"L is before M", 0x40000002, Serial(20, 'L', 'O'), 9},
        {"sixth not O", 0x40000002, Serial(20, 'M', 'P'), 9},
        {"fourth no digit", 0x40000002, Serial(20, '#', 'O'), 9},
        {"exact member ignores the serial", 0x46200003, Serial(20, 'M', 'O'), 9},
        {"row C ignores the serial", 0x40000005, Serial(20, 'M', 'O'), 9},
        {"empty", 0x40000002, "", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitFirstQualityCode(c.type, 0, 0, 9, c.serial), c.expected) << c.label;
}

// M gives 2 and U, eight letters later, gives 10; the digit 0 gives 16. A wrong sixth character or
// a serial under 20 characters gives 0.
TEST(QualityLimits, SerialSubModel)
{
    EXPECT_EQ(ServerMan::SerialSubModel(Serial(20, 'M', 'O')), 2u);
    EXPECT_EQ(ServerMan::SerialSubModel(Serial(20, 'U', 'o')), 10u);
    EXPECT_EQ(ServerMan::SerialSubModel(Serial(20, '0', 'O')), 16u);
    EXPECT_EQ(ServerMan::SerialSubModel(Serial(20, 'M', 'N')), 0u);
    EXPECT_EQ(ServerMan::SerialSubModel(Serial(19, 'M', 'O')), 0u);
}

TEST(QualityLimits, SecondCodeScales)
{
    // Requested code -> scale 30, scale 25.
    const std::uint32_t table[][3] = {{0, 1, 1},   {1, 1, 1},   {7, 7, 7},   {8, 10, 8},  {11, 10, 8},
                                      {12, 15, 12}, {19, 15, 12}, {20, 30, 25}, {30, 30, 25}, {255, 30, 25}};
    for (const auto& row : table) {
        // 0x12345 is in none of the listed rows, so the third argument alone picks the scale: 2
        // for the scale 30, 1 for the scale 25. Code 11, for example, becomes 10 on the first and
        // 8 on the second.
        EXPECT_EQ(LimitSecondQualityCode(0x12345, 0, 2, 3, row[0]), row[1]) << row[0];
        EXPECT_EQ(LimitSecondQualityCode(0x12345, 0, 1, 3, row[0]), row[2]) << row[0];
    }
}

TEST(QualityLimits, SecondCodeScaleChoice)
{
    struct Case {
        const char* label;
        std::uint32_t type;
        std::uint32_t param1;
        std::uint32_t firstCode;
        std::uint32_t code;
        std::uint32_t expected;
    };
    // Standard 1 brings the scale 25 only for models outside the rows and outside class 4. The
    // families 0x8000000C, 0x8000000E and 0x8000000F are special when the first code is 8: their
    // top step is 25 instead of 30, but the lower steps stay those of the scale 30, so 19 gives 15
    // and 9 gives 10.
    const Case cases[] = {
        {"other model, standard 1", 0x12345, 1, 3, 30, 25},
        {"other model, standard 2", 0x12345, 2, 3, 30, 30},
        {"other model, standard 0", 0x12345, 0, 3, 30, 30},
        {"type 0, standard 1", 0, 1, 8, 12, 12},
        {"row A, standard 1", 0x80000001, 1, 1, 30, 30},
        {"row F, standard 1", 0x8000001C, 1, 8, 9, 10},
        {"class 4 outside the rows, standard 1", 0x40000099, 1, 3, 25, 30},
        {"first case family, code 8", 0x8000000C, 2, 8, 30, 25},
        {"first case family, code 8, below 20", 0x8000000E, 2, 8, 19, 15},
        {"first case family, code 8, low", 0x8000000F, 1, 8, 9, 10},
        {"first case family with option bits", 0x8050000C, 2, 8, 255, 25},
        {"first case family, code 7", 0x8000000C, 2, 7, 30, 30},
        {"first case needs the 0x8 class", 0x4000000C, 2, 8, 30, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitSecondQualityCode(c.type, 0, c.param1, c.firstCode, c.code), c.expected) << c.label;
}

} // namespace

namespace {

// Codes in whole must match completely, while those in masked also match with option bits set. A
// code put in the wrong list would pass or fail for the wrong models.
struct RowMembers {
    const char* row;
    std::vector<std::uint32_t> whole;
    std::vector<std::uint32_t> masked;
    std::array<std::uint32_t, 12> codes; // first codes 1 to 12, without serial or option bits
};

// Every device code the model table lists, written out again from the list of models.
const RowMembers kRows[] = {
    {"A",
     {1, 2, 128, 135, 138, 141, 146, 153, 168, 196, 0x40000016, 0x80000016},
     {0x40000001, 0x80000001},
     {1, 1, 3, 3, 5, 1, 5, 5, 5, 5, 5, 5}},
    {"B",
     {133, 136, 139, 143, 147, 197, 229, 0x40000017, 0x80000017, 0x45100000, 0x45400000, 0x84600000, 0x85100000,
      0x85200000, 0x85400000, 0x85500000},
     {0x40000006, 0x40000008, 0x4000000A, 0x4000000D, 0x80000006, 0x80000008, 0x8000000A, 0x8000000C, 0x8000000D,
      0x8000000E, 0x8000000F, 0x80000018},
     {3, 3, 3, 3, 5, 3, 5, 8, 8, 8, 8, 8}},
    {"C",
     {0x44600000, 0x45200000, 0x45500000},
     {0x40000005, 0x40000009, 0x4000000C, 0x4000000E, 0x4000000F, 0x40000018, 0x40000019},
     {3, 3, 3, 3, 5, 3, 5, 8, 9, 8, 8, 8}},
    {"D", {0x46200003, 0x47200002}, {0x40000002, 0x40000003}, {4, 4, 4, 4, 7, 4, 7, 8, 9, 8, 8, 8}},
    {"E", {0x46000003, 0x46100003, 0x47000002, 0x47100002}, {}, {4, 4, 4, 4, 7, 4, 7, 8, 8, 8, 8, 8}},
    {"F", {}, {0x4000001C, 0x8000001C}, {2, 2, 4, 4, 7, 2, 7, 8, 8, 8, 8, 8}},
};

// Checks the codes 1 to lastCode against one row. The serial is empty, so row D keeps 9 for code
// 9. The last check uses first code 3, which stays clear of the families that stop at 25 for first
// code 8.
void ExpectRow(const RowMembers& row, std::uint32_t type, std::uint32_t lastCode)
{
    for (std::uint32_t code = 1; code <= lastCode; ++code) {
        EXPECT_EQ(LimitFirstQualityCode(type, 0, 1, code, ""), row.codes[code - 1])
            << "row " << row.row << " type " << std::hex << type << std::dec << " code " << code;
    }
    // Listed models keep the scale 30 whatever their video standard.
    EXPECT_EQ(LimitSecondQualityCode(type, 0, 1, 3, 25), 30u) << std::hex << type;
}

TEST(QualityLimits, EveryListedModel)
{
    for (const RowMembers& row : kRows) {
        for (std::uint32_t type : row.whole)
            ExpectRow(row, type, 12);
        for (std::uint32_t type : row.masked) {
            // The two patterns used below set bits 20 and 22, then 21 and 23, so together they
            // cover all four bits. Those checks end at code 8 because two such bits open code 9 in
            // row F, where the table holds 8.
            ExpectRow(row, type, 12);
            // Option bits do not move a family; they only add streams to row F.
            ExpectRow(row, type | 0x00500000, 8);
            ExpectRow(row, type | 0x00A00000, 8);
        }
    }
}

} // namespace
