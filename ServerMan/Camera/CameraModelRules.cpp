/*
 * Derives stream kinds, resolution codes, frame rates and bit rates from a camera's model record.
 * The device type is first matched to a family number, and the switches below choose by that
 * number, with the serial splitting family 8 and option bits describing family 9. A recommended
 * bit rate chains these rules: kind to class, class to resolution code and table row, frame rate
 * to column. Nothing is stored between calls.
 */
#include "Camera/CameraModelRules.h"

#include "Camera/DeviceTypeMatch.h"
#include "Camera/QualityLimits.h"
#include "StreamBitRates.h"

#include <array>
#include <bit>
#include <optional>

namespace ServerMan {
namespace {

constexpr DeviceTypeEntry Whole(std::uint32_t code, int family) { return {code, false, family}; }
constexpr DeviceTypeEntry Masked(std::uint32_t code, int family) { return {code, true, family}; }

// Family 0 has no case in the switches and takes their defaults, yet listing a type here still
// matters: ModelFrameRates gives any matched family the 30 series.
constexpr std::array kFamilies{
    Whole(1, 0), Whole(2, 0), Whole(128, 0), Whole(135, 0), Whole(138, 0), Whole(141, 0),
    Whole(146, 0), Whole(153, 0), Whole(168, 0), Whole(196, 0), Whole(0x80000016, 0),
    Whole(0x40000016, 0), Masked(0x80000001, 0), Masked(0x40000001, 0),

    Whole(133, 1), Whole(136, 1), Whole(139, 1), Whole(143, 1), Whole(147, 1), Whole(197, 1),
    Whole(229, 1),

    Masked(0x80000006, 2), Masked(0x40000006, 2),

    Masked(0x8000000D, 3), Masked(0x4000000D, 3),

    Masked(0x80000008, 4), Masked(0x8000000A, 4), Masked(0x40000008, 4), Masked(0x4000000A, 4),
    Whole(0x80000017, 4), Whole(0x40000017, 4), Whole(0x85100000, 4), Whole(0x85400000, 4),
    Whole(0x45100000, 4), Whole(0x45400000, 4), Whole(0x47000002, 4), Whole(0x46000003, 4),

    Masked(0x8000000C, 5), Masked(0x8000000E, 5), Masked(0x8000000F, 5), Masked(0x80000018, 5),
    Whole(0x85200000, 5), Whole(0x85500000, 5), Whole(0x84600000, 5),

    Masked(0x40000005, 6), Masked(0x40000009, 6), Masked(0x4000000C, 6), Masked(0x4000000E, 6),
    Masked(0x4000000F, 6), Masked(0x40000018, 6), Masked(0x40000019, 6), Whole(0x45200000, 6),
    Whole(0x45500000, 6), Whole(0x47200002, 6), Whole(0x46200003, 6), Whole(0x44600000, 6),

    Whole(0x47100002, 7), Whole(0x46100003, 7),

    Masked(0x40000002, 8), Masked(0x40000003, 8),

    Masked(0x8000001C, 9), Masked(0x4000001C, 9),
};

// ModelFrameRates relies on this being negative when no entry matches.
int Family(std::uint32_t deviceType)
{
    return MatchDeviceType(deviceType, kFamilies).group;
}

// Family 9 models describe their streams in the option byte (bits 20 to 27 of the type).
struct StreamFlags {
    // For type 0x8050001C the byte is 0x05: bits 0 and 2 are set, and HigherStreams gives 2.
    explicit StreamFlags(std::uint32_t deviceType) : bits((deviceType >> 20) & 0xFFu) {}
    bool Has(int bit) const { return (bits & (1u << bit)) != 0; }
    int HigherStreams() const { return std::popcount(bits & 0xFu); }
    std::uint32_t bits;
};

// Only family 8 asks this. A reduced model gets code 7 for both kind 8 and kind 9, and is not
// offered kind 9.
bool ReducedSubModel(const CameraModel& model)
{
    return IsReducedSubModel(SerialSubModel(model.serial));
}

std::uint32_t KindEightCode(const CameraModel& model, int family)
{
    switch (family) {
    case 1:
    case 2:
        return 10;
    case 3:
        return 9;
    case 4:
        return 8;
    case 5:
    case 6:
        return 11;
    case 8:
        return ReducedSubModel(model) ? 7 : 11;
    case 9: {
        const StreamFlags flags(model.deviceType);
        // Tests run from the highest code to the lowest, not in bit order. Option bits 0x05 give
        // 11.
        return flags.Has(0) ? 11 : flags.Has(2) ? 10 : flags.Has(1) ? 9 : flags.Has(3) ? 8 : 7;
    }
    default:
        return 7;
    }
}

std::uint32_t KindNineCode(const CameraModel& model, int family)
{
    switch (family) {
    case 1:
    case 2:
        return 10;
    case 3:
        return 9;
    case 4:
    case 6:
        return 8;
    case 5:
        return 11;
    case 8:
        return ReducedSubModel(model) ? 7 : 8;
    case 9: {
        const StreamFlags flags(model.deviceType);
        // The reverse order of kind 8, so the lowest code wins: bits 0x05 give 10 here. With a
        // single bit set both kinds agree, which is why kind 9 is offered only from two bits up.
        return flags.Has(3) ? 8 : flags.Has(1) ? 9 : flags.Has(2) ? 10 : flags.Has(0) ? 11 : 7;
    }
    default:
        return 7;
    }
}

// Rows 0-9 of the bit-rate tables by resolution code.
std::optional<int> BitrateRow(std::uint32_t resolutionCode)
{
    // Code 0 has no row, neighbouring codes may share one, and code 7 goes to the last row, 9. A
    // new resolution code needs an entry here or its bit rate becomes 0.
    constexpr std::array<int, 15> rows{-1, 0, 0, 1, 1, 2, 2, 9, 3, 4, 4, 5, 6, 7, 8};
    if (resolutionCode >= rows.size() || rows[resolutionCode] < 0)
        return std::nullopt;
    return rows[resolutionCode];
}

// Columns 0-12 of the bit-rate tables by frame rate.
std::optional<int> BitrateColumn(std::uint32_t frameRate)
{
    // Only exact rates match; 20, for example, has no column.
    constexpr std::array<std::uint32_t, 13> rates{30, 25, 15, 12, 10, 8, 7, 6, 5, 4, 3, 2, 1};
    for (std::size_t column = 0; column < rates.size(); ++column) {
        if (rates[column] == frameRate)
            return static_cast<int>(column);
    }
    return std::nullopt;
}

std::uint32_t RecommendedBitrate(const CameraModel& model, std::uint32_t streamKind, std::uint32_t frameRate,
                                 const StreamBitRateTable& table, bool scaleClass4)
{
    const std::uint32_t streamClass = ModelStreamClass(model, streamKind);
    const std::uint32_t rate = FrameRateScale30(LimitSecondQualityCode(
        model.deviceType, model.deviceSubType, model.videoParam1, streamClass, frameRate));
    // The row comes from the limited class, not from the kind the caller asked for.
    const std::optional<int> row = BitrateRow(ModelResolutionCode(model, streamClass));
    const std::optional<int> column = BitrateColumn(rate);
    if (!row || !column)
        return 0;
    std::uint32_t value = table[*row][*column];
    // Multiplying first keeps the integer division exact enough: 900 becomes 562, where 5 / 8 on
    // its own would be 0.
    if (scaleClass4 && IsClass4DeviceType(model.deviceType))
        value = value * 5 / 8;
    // Rounds up to a multiple of 5, after the scaling so that its result is rounded too: 562
    // becomes 565. Values below 100 stay as they are.
    if (value >= 100)
        value = (value + 4) / 5 * 5;
    // Even a table entry of 0 comes out as 5, so a result of 0 can only mean a missing row or
    // column.
    if (value <= 5)
        return 5;
    if (value >= 6000)
        return 6000;
    return value;
}

} // namespace

std::vector<std::uint32_t> ModelStreamKinds(const CameraModel& model)
{
    const int family = Family(model.deviceType);
    switch (family) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        return {8, 7, 4};
    case 6:
        return {8, 9, 7, 4};
    case 8:
        if (ReducedSubModel(model))
            return {8, 7, 4};
        return {8, 9, 7, 4};
    case 9: {
        // Option bits 0x35 give 11, 10, 8, 9, 7, 4, 2: bits 5 and 4 add the first two, and two low
        // bits add 8 and 9.
        const StreamFlags flags(model.deviceType);
        std::vector<std::uint32_t> kinds;
        if (flags.Has(6))
            kinds.push_back(12);
        if (flags.Has(5))
            kinds.push_back(11);
        if (flags.Has(4))
            kinds.push_back(10);
        if (flags.HigherStreams() >= 1)
            kinds.push_back(8);
        if (flags.HigherStreams() >= 2)
            kinds.push_back(9);
        // Must run before the common kinds are appended, or the list would never be empty and kind
        // 8 would be lost.
        if (kinds.empty())
            kinds.push_back(8);
        kinds.insert(kinds.end(), {7, 4, 2});
        return kinds;
    }
    default:
        // Type 0 is the default record of an unknown camera; it is also offered kind 8, unlike
        // family 0 and unmatched types.
        if (model.deviceType == 0)
            return {8, 7, 4, 2};
        return {7, 4, 2};
    }
}

std::uint32_t ModelStreamClass(const CameraModel& model, std::uint32_t streamKind)
{
    return LimitFirstQualityCode(model.deviceType, model.deviceSubType, model.videoParam1, streamKind,
                                 model.serial) & 0xFFu;
}

std::uint32_t ModelResolutionCode(const CameraModel& model, std::uint32_t streamKind)
{
    // Index: the kind's low byte; 0 marks the two kinds that depend on the model.
    constexpr std::array<std::uint32_t, 13> fixed{0, 1, 2, 3, 4, 5, 2, 6, 0, 0, 12, 13, 14};
    // Higher bits are ignored, so 0x10A counts as kind 10 and gives 12. Kinds 8 and 9 must be
    // handled before the table, which holds 0 for them.
    const std::uint32_t kind = streamKind & 0xFFu;
    if (kind == 8)
        return KindEightCode(model, Family(model.deviceType));
    if (kind == 9)
        return KindNineCode(model, Family(model.deviceType));
    return kind < fixed.size() ? fixed[kind] : 0;
}

std::vector<std::uint32_t> ModelFrameRates(const CameraModel& model)
{
    // The 25 series needs all three: no family, not class 4, and video standard 1.
    const bool series30 = Family(model.deviceType) >= 0 || IsClass4DeviceType(model.deviceType) ||
                          model.videoParam1 != 1;
    if (series30)
        return {30, 15, 10, 7, 6, 5, 4, 3, 2, 1};
    return {25, 12, 8, 7, 6, 5, 4, 3, 2, 1};
}

std::uint32_t ModelSnapFrameRate(const CameraModel& model, std::uint32_t frameRate)
{
    // Passes 0 where the bit-rate path passes the stream class, so the snap is not tied to a
    // stream.
    return LimitSecondQualityCode(model.deviceType, model.deviceSubType, model.videoParam1, 0, frameRate);
}

std::uint32_t ModelRecommendedBitrate(const CameraModel& model, std::uint32_t streamKind, std::uint32_t frameRate)
{
    return RecommendedBitrate(model, streamKind, frameRate, kUpperStreamBitRates, true);
}

std::uint32_t ModelRecommendedBitrateEx(const CameraModel& model, std::uint32_t streamKind, std::uint32_t frameRate)
{
    // The rounding and the limits of 5 and 6000 apply here too.
    return RecommendedBitrate(model, streamKind, frameRate, kLowerStreamBitRates, false);
}

} // namespace ServerMan
