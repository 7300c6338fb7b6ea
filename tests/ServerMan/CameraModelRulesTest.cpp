/*
 * Pins the rules that derive a camera's stream kinds, resolution codes, frame rates and
 * recommended bitrates from its device type, param1 and serial. The tests build models through
 * Model() and compare the rule functions with hand-written tables. The early tests sample a few
 * models per rule, while the last one drives ExpectFamily over the codes in kFamilies and so ties
 * several rules to the same device. A bitrate rests on the stream class, the snapped rate and the
 * resolution code, so a change to one of those can show up in the bitrate tests too.
 */
#include "Camera/CameraModelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ServerMan::CameraModel;
using Kinds = std::vector<std::uint32_t>;

// Leaves the second member at 0, so no test here depends on it. With the defaults a type stands
// alone: param1 is not 1, which keeps the 30 series, and the empty serial counts as shorter than
// 20 characters.
CameraModel Model(std::uint32_t type, std::uint32_t param1 = 0, std::string serial = {})
{
    return CameraModel{type, 0, param1, std::move(serial)};
}

// A serial whose sub-model number is 2 (fourth character "M", sixth "O").
const std::string kReducedSerial = "000M0O00000000000000";

// The unsigned operand keeps the shift defined up to bit 31; n must stay below 32.
constexpr std::uint32_t Bit(int n) { return 1u << n; }

// The lists are compared as vectors, so the order of the kinds is part of the rule, not just which
// ones are present.
TEST(CameraModelRules, StreamKinds)
{
    struct Case {
        const char* label;
        CameraModel model;
        Kinds expected;
    };
    // For family 9, flag n is bit 20 + n. Flags 4, 5 and 6 put kinds 10, 11 and 12 at the front,
    // highest first. Kind 9 needs more than one of flags 0-3: bits 20 and 21 give 8 and 9, while
    // bit 23 alone gives only 8. With flags 4 and 6 but none of 0-3, kind 8 drops out, although it
    // is there when no flag is set.
    const Case cases[] = {
        {"unknown camera", CameraModel{}, {8, 7, 4, 2}},
        {"outside every family", Model(0x12345), {7, 4, 2}},
        {"family 0", Model(0x80300001), {7, 4, 2}},
        {"family 1", Model(147), {8, 7, 4}},
        {"family 2", Model(0x40000006), {8, 7, 4}},
        {"family 3", Model(0x8000000D), {8, 7, 4}},
        {"family 4 full code", Model(0x47000002), {8, 7, 4}},
        {"family 5", Model(0x84600000), {8, 7, 4}},
        {"family 6", Model(0x40000009), {8, 9, 7, 4}},
        {"family 7", Model(0x46100003), {8, 7, 4}},
        {"family 8, serial shorter than 20", Model(0x40000002, 0, "000M0O"), {8, 9, 7, 4}},
        {"family 8, reduced sub-model", Model(0x40000003, 0, kReducedSerial), {8, 7, 4}},
        {"family 9, no flags", Model(0x4000001C), {8, 7, 4, 2}},
        {"family 9, flags 0, 1 and 5", Model(0x4000001C | Bit(20) | Bit(21) | Bit(25)), {11, 8, 9, 7, 4, 2}},
        {"family 9, flags 4 and 6", Model(0x8000001C | Bit(24) | Bit(26)), {12, 10, 7, 4, 2}},
        {"family 9, one flag of 0-3", Model(0x8000001C | Bit(23)), {8, 7, 4, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerMan::ModelStreamKinds(c.model), c.expected) << c.label;
}

TEST(CameraModelRules, ResolutionCodeOfFixedKinds)
{
    // Pairs of kind and expected code. Kinds without a code give 0. Only the low byte of the kind
    // counts: 0x107 has the low byte 7 and so gets code 6, the same as kind 7.
    const std::uint32_t fixed[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 2}, {7, 6},
                                      {10, 12}, {11, 13}, {12, 14}, {0, 0}, {13, 0}, {255, 0}, {0x107, 6}};
    // These models come from different families, or from none, and one carries an option bit, yet
    // they share one table: for the kinds listed the code does not depend on the model. Kinds 8
    // and 9 do depend on it and have their own test.
    for (const CameraModel& model : {CameraModel{}, Model(133), Model(0x4000001C | Bit(20)), Model(0x12345)}) {
        for (const auto& kind : fixed) {
            EXPECT_EQ(ServerMan::ModelResolutionCode(model, kind[0]), kind[1])
                << std::hex << model.deviceType << " kind " << kind[0];
        }
    }
}

TEST(CameraModelRules, ResolutionCodeOfKindsEightAndNine)
{
    struct Case {
        const char* label;
        CameraModel model;
        std::uint32_t kind8;
        std::uint32_t kind9;
    };
    // Flags 0, 2, 1 and 3 of family 9 stand for codes 11, 10, 9 and 8. Kind 8 takes the highest
    // code among the flags set and kind 9 the lowest, so 0x00F00000 (bits 20-23) gives 11 and 8,
    // flags 1 and 2 give 10 and 9, and a single flag gives the same code twice. Without flags both
    // fall back to 7.
    const Case cases[] = {
        {"family 1", Model(133), 10, 10},
        {"family 2", Model(0x80000006), 10, 10},
        {"family 3", Model(0x4000000D), 9, 9},
        {"family 4", Model(0x8000000A), 8, 8},
        {"family 5", Model(0x80000018), 11, 11},
        {"family 6", Model(0x45500000), 11, 8},
        {"family 7", Model(0x47100002), 7, 7},
        {"family 8", Model(0x40000002), 11, 8},
        {"family 8 reduced", Model(0x40000002, 0, kReducedSerial), 7, 7},
        {"family 9 no flags", Model(0x4000001C), 7, 7},
        {"family 9 all four flags", Model(0x4000001C | 0x00F00000), 11, 8},
        {"family 9 flags 1 and 2", Model(0x4000001C | Bit(21) | Bit(22)), 10, 9},
        {"family 9 flag 1", Model(0x4000001C | Bit(21)), 9, 9},
        {"family 9 flag 2", Model(0x4000001C | Bit(22)), 10, 10},
        {"family 9 flag 0", Model(0x4000001C | Bit(20)), 11, 11},
        {"family 9 flag 3", Model(0x4000001C | Bit(23)), 8, 8},
        {"family 0", Model(1), 7, 7},
        {"unknown", CameraModel{}, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerMan::ModelResolutionCode(c.model, 8), c.kind8) << c.label;
        EXPECT_EQ(ServerMan::ModelResolutionCode(c.model, 9), c.kind9) << c.label;
    }
}

// The 25 series needs two things at once: param1 equal to 1 and a type that is not a known model.
// Type 0 with param1 1 qualifies, but 133 with param1 1 does not, and param1 values 2 and 7 leave
// an unlisted type on the 30 series.
TEST(CameraModelRules, FrameRates)
{
    const Kinds series30{30, 15, 10, 7, 6, 5, 4, 3, 2, 1};
    const Kinds series25{25, 12, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(ServerMan::ModelFrameRates(Model(0x12345, 1)), series25);
    EXPECT_EQ(ServerMan::ModelFrameRates(Model(0, 1)), series25);
    EXPECT_EQ(ServerMan::ModelFrameRates(Model(0x12345, 2)), series30);
    EXPECT_EQ(ServerMan::ModelFrameRates(Model(0x12345, 7)), series30);
    EXPECT_EQ(ServerMan::ModelFrameRates(CameraModel{}), series30);
    EXPECT_EQ(ServerMan::ModelFrameRates(Model(133, 1)), series30);
    EXPECT_EQ(ServerMan::ModelFrameRates(Model(0x8000001C, 1)), series30);
    // This code does not appear in kFamilies, yet it keeps the 30 series with param1 at 1. The set
    // of types exempt from the 25 series is therefore wider than that table.
    EXPECT_EQ(ServerMan::ModelFrameRates(Model(0x40000099, 1)), series30);
}

TEST(CameraModelRules, SnapFrameRate)
{
    // Pairs of requested and snapped rate on the 30 scale. A request of 0 is lifted to 1, and a
    // rate already in the series, such as 7, is kept.
    const std::uint32_t unknown[][2] = {{0, 1}, {9, 10}, {25, 30}, {12, 15}, {7, 7}};
    for (const auto& rate : unknown)
        EXPECT_EQ(ServerMan::ModelSnapFrameRate(CameraModel{}, rate[0]), rate[1]) << rate[0];
    // The same requests land elsewhere on the 25 scale: 30 is capped at 25, and 9 goes to 8
    // instead of 10.
    EXPECT_EQ(ServerMan::ModelSnapFrameRate(Model(0x12345, 1), 30), 25u);
    EXPECT_EQ(ServerMan::ModelSnapFrameRate(Model(0x12345, 1), 9), 8u);
    // Without a stream class the 25-at-the-top family keeps the scale 30.
    EXPECT_EQ(ServerMan::ModelSnapFrameRate(Model(0x8000000C, 1), 30), 30u);
}

// A request for kind 9 comes down to 8 on models that do not offer 9, namely the unknown camera
// and the reduced sub-model, and stays 9 on the full family 8. Kind 13 is not pulled down to a
// limit but gives 0, meaning no class.
TEST(CameraModelRules, StreamClassIsTheLimitedFirstCode)
{
    EXPECT_EQ(ServerMan::ModelStreamClass(CameraModel{}, 9), 8u);
    EXPECT_EQ(ServerMan::ModelStreamClass(Model(0x40000002, 0, kReducedSerial), 9), 8u);
    EXPECT_EQ(ServerMan::ModelStreamClass(Model(0x40000002), 9), 9u);
    EXPECT_EQ(ServerMan::ModelStreamClass(Model(0x12345), 13), 0u);
}

// Worked by hand: class from the first-code limit, rate through the model's scale and then the
// scale 30, resolution code of the class, table cell, class-4 scaling, rounding and clamps.
TEST(CameraModelRules, RecommendedBitrate)
{
    struct Case {
        const char* label;
        CameraModel model;
        std::uint32_t kind;
        std::uint32_t rate;
        std::uint32_t first;
        std::uint32_t second;
    };
    // The 5 / 8 scaling of the first result goes with device types whose top hex digit is 4, not
    // with stream class 4: type 0x12345 at kind 4 keeps its 320, while 0x40000001 at kind 1 is
    // scaled. Rounding up to a multiple of five starts at 100, so 37 and 7 stay as they are but
    // 1687 becomes 1690.
    const Case cases[] = {
        // class 8, rate 30, code 7 -> row 9 column 0
        {"unknown camera", CameraModel{}, 8, 25, 3200, 800},
        // class 4, rate 3 -> row 1 column 10: 60 * 5 / 8 = 37; second table 5
        {"class 4 scaled", Model(0x40000002), 4, 3, 37, 5},
        // class 1, row 0 column 10: 12 * 5 / 8 = 7 (7.5 truncated); second table 1 -> 5
        {"class 4 small value", Model(0x40000001), 1, 3, 7, 5},
        // class 12 (bit 26), code 14 -> row 8 column 0: 6000 stays 6000
        {"top of the table", Model(0x8400001C), 12, 30, 6000, 2000},
        // class 10 (bit 24), code 12 -> row 6, rate 6 column 7: 1125 * 5 / 8 = 703 -> 705
        {"rounded up to five", Model(0x4100001C), 10, 6, 705, 250},
        // scale 25: 25 -> 25 -> 30; class 4 -> row 1 column 0
        {"25 becomes 30", Model(0x12345, 1), 4, 25, 320, 60},
        // 12 -> 12 -> 15, column 2
        {"12 becomes 15", Model(0x12345, 1), 4, 12, 200, 30},
        // 9 -> 8 -> 10, column 4
        {"8 becomes 10", Model(0x12345, 1), 4, 9, 160, 20},
        // class 8 (reduced), family 8 reduced -> code 7 -> row 9: 3200 * 5 / 8 = 2000
        {"family 8 reduced", Model(0x40000002, 0, kReducedSerial), 9, 30, 2000, 800},
        // class 9, code 8 -> row 3: 2700 * 5 / 8 = 1687 -> 1690
        {"family 8 full", Model(0x40000002), 9, 30, 1690, 660},
        // class 5, row 2 column 12: 60; rate 0 -> 1
        {"rate 0", Model(133), 5, 0, 60, 8},
        {"kind outside the table", Model(133), 13, 30, 0, 0},
        {"kind 0", CameraModel{}, 0, 30, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerMan::ModelRecommendedBitrate(c.model, c.kind, c.rate), c.first) << c.label;
        EXPECT_EQ(ServerMan::ModelRecommendedBitrateEx(c.model, c.kind, c.rate), c.second) << c.label;
    }
}

// Sweeps past both ends of the valid input: kinds 0 and 13 lie outside the table, and rates 0 and
// 31 lie outside the 1-30 scale. The models cover scaled and unscaled types, both frame rate
// scales and the reduced serial.
TEST(CameraModelRules, BitrateNeverBetweenOneAndFourNorAbove6000)
{
    const CameraModel models[] = {CameraModel{}, Model(0x40000001), Model(0x4700001C), Model(0x12345, 1),
                                  Model(0x8000000C), Model(0x40000002, 0, kReducedSerial)};
    for (const CameraModel& model : models) {
        for (std::uint32_t kind = 0; kind <= 13; ++kind) {
            for (std::uint32_t rate = 0; rate <= 31; ++rate) {
                for (std::uint32_t value : {ServerMan::ModelRecommendedBitrate(model, kind, rate),
                                            ServerMan::ModelRecommendedBitrateEx(model, kind, rate)}) {
                    EXPECT_TRUE(value == 0 || (value >= 5 && value <= 6000)) << kind << " " << rate;
                    // Below 100 the multiple-of-five rule does not hold; a scaled 60 gives 37, for
                    // instance.
                    EXPECT_TRUE(value < 100 || value % 5 == 0) << kind << " " << rate;
                }
            }
        }
    }
}

} // namespace

namespace {

struct FamilyMembers {
    // Used only in failure messages, so that a mismatch names its family.
    int family;
    // Codes checked exactly as written, with no extra bits set.
    std::vector<std::uint32_t> whole;
    // Codes that must keep their family when an option bit is added, such as 0x4800001C for
    // 0x4000001C.
    std::vector<std::uint32_t> masked;
    Kinds kinds;            // stream kinds without serial or option bits
    std::uint32_t kind8;    // resolution code of kind 8
    std::uint32_t kind9;    // resolution code of kind 9
};

// Every device code of the model families, written out again from the list of families.
const FamilyMembers kFamilies[] = {
    {0, {1, 2, 128, 135, 138, 141, 146, 153, 168, 196, 0x80000016, 0x40000016}, {0x80000001, 0x40000001},
     {7, 4, 2}, 7, 7},
    {1, {133, 136, 139, 143, 147, 197, 229}, {}, {8, 7, 4}, 10, 10},
    {2, {}, {0x80000006, 0x40000006}, {8, 7, 4}, 10, 10},
    {3, {}, {0x8000000D, 0x4000000D}, {8, 7, 4}, 9, 9},
    {4,
     {0x80000017, 0x40000017, 0x85100000, 0x85400000, 0x45100000, 0x45400000, 0x47000002, 0x46000003},
     {0x80000008, 0x8000000A, 0x40000008, 0x4000000A},
     {8, 7, 4}, 8, 8},
    {5, {0x85200000, 0x85500000, 0x84600000}, {0x8000000C, 0x8000000E, 0x8000000F, 0x80000018}, {8, 7, 4}, 11, 11},
    {6,
     {0x45200000, 0x45500000, 0x47200002, 0x46200003, 0x44600000},
     {0x40000005, 0x40000009, 0x4000000C, 0x4000000E, 0x4000000F, 0x40000018, 0x40000019},
     {8, 9, 7, 4}, 11, 8},
    {7, {0x47100002, 0x46100003}, {}, {8, 7, 4}, 7, 7},
    {8, {}, {0x40000002, 0x40000003}, {8, 9, 7, 4}, 11, 8},
    {9, {}, {0x8000001C, 0x4000001C}, {8, 7, 4, 2}, 7, 7},
};

void ExpectFamily(const FamilyMembers& family, std::uint32_t type)
{
    // param1 is 1 on purpose: an unlisted type would then get the 25 series, so the frame rate
    // check below fails if a code drops out of the known models. The empty serial means family 8
    // is checked in its full form, with kind 9.
    const CameraModel model = Model(type, 1);
    EXPECT_EQ(ServerMan::ModelStreamKinds(model), family.kinds) << family.family << " " << std::hex << type;
    EXPECT_EQ(ServerMan::ModelResolutionCode(model, 8), family.kind8) << family.family << " " << std::hex << type;
    EXPECT_EQ(ServerMan::ModelResolutionCode(model, 9), family.kind9) << family.family << " " << std::hex << type;
    // Known models use the 30 frames-per-second series whatever their video standard.
    EXPECT_EQ(ServerMan::ModelFrameRates(model).front(), 30u) << std::hex << type;
}

TEST(CameraModelRules, EveryListedModel)
{
    for (const FamilyMembers& family : kFamilies) {
        for (std::uint32_t type : family.whole)
            ExpectFamily(family, type);
        for (std::uint32_t type : family.masked) {
            ExpectFamily(family, type);
            // Option bit 27 is read by no rule.
            ExpectFamily(family, type | (1u << 27));
        }
    }
}

} // namespace
