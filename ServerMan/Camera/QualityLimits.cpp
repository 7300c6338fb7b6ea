/*
 * Maps a requested stream quality to what a camera model supports. FindRow turns the device type
 * into a table row, and that row gives the stream kind directly, except for row F, which reads its
 * higher kinds from option bits, and for some row D models, where the serial decides. The frame
 * rate is limited second, because for one family it depends on the limited stream kind. The
 * functions keep no state, so the same input gives the same result.
 */
#include "Camera/QualityLimits.h"

#include "Camera/DeviceTypeMatch.h"
#include "Base36.h"

#include <array>
#include <bit>
#include <optional>

namespace ServerMan {
namespace {

// The order matters twice: the values index kFirstCodes, and rows up to RowF are those reached
// through kQualityTypes, which LimitSecondQualityCode tests with <=.
enum QualityRow { RowA, RowB, RowC, RowD, RowE, RowF, RowG, RowH };

constexpr DeviceTypeEntry Whole(std::uint32_t code, QualityRow row) { return {code, false, row}; }
constexpr DeviceTypeEntry Masked(std::uint32_t code, QualityRow row) { return {code, true, row}; }

// Whole entries separate models that masking would merge: 0x46000003 belongs to row E, though its
// masked form 0x40000003 is in row D. 0x47200002 would reach row D either way, but as a whole
// entry it skips the serial check made for masked hits.
constexpr std::array kQualityTypes{
    Whole(1, RowA), Whole(2, RowA), Whole(128, RowA), Whole(135, RowA), Whole(138, RowA),
    Whole(141, RowA), Whole(146, RowA), Whole(153, RowA), Whole(168, RowA), Whole(196, RowA),
    Whole(0x40000016, RowA), Whole(0x80000016, RowA),
    Masked(0x40000001, RowA), Masked(0x80000001, RowA),

    Whole(133, RowB), Whole(136, RowB), Whole(139, RowB), Whole(143, RowB), Whole(147, RowB),
    Whole(197, RowB), Whole(229, RowB), Whole(0x40000017, RowB), Whole(0x80000017, RowB),
    Whole(0x45100000, RowB), Whole(0x45400000, RowB), Whole(0x84600000, RowB),
    Whole(0x85100000, RowB), Whole(0x85200000, RowB), Whole(0x85400000, RowB),
    Whole(0x85500000, RowB),
    Masked(0x40000006, RowB), Masked(0x40000008, RowB), Masked(0x4000000A, RowB),
    Masked(0x4000000D, RowB), Masked(0x80000006, RowB), Masked(0x80000008, RowB),
    Masked(0x8000000A, RowB), Masked(0x8000000C, RowB), Masked(0x8000000D, RowB),
    Masked(0x8000000E, RowB), Masked(0x8000000F, RowB), Masked(0x80000018, RowB),

    Whole(0x44600000, RowC), Whole(0x45200000, RowC), Whole(0x45500000, RowC),
    Masked(0x40000005, RowC), Masked(0x40000009, RowC), Masked(0x4000000C, RowC),
    Masked(0x4000000E, RowC), Masked(0x4000000F, RowC), Masked(0x40000018, RowC),
    Masked(0x40000019, RowC),

    Whole(0x46200003, RowD), Whole(0x47200002, RowD),
    Masked(0x40000002, RowD), Masked(0x40000003, RowD),

    Whole(0x46000003, RowE), Whole(0x46100003, RowE), Whole(0x47000002, RowE),
    Whole(0x47100002, RowE),

    Masked(0x4000001C, RowF), Masked(0x8000001C, RowF),
};

// Columns are the requested codes 1 to 12; row F's codes 9 to 12 come from the option bits.
constexpr std::uint8_t kFirstCodes[8][12] = {
    {1, 1, 3, 3, 5, 1, 5, 5, 5, 5, 5, 5},
    {3, 3, 3, 3, 5, 3, 5, 8, 8, 8, 8, 8},
    {3, 3, 3, 3, 5, 3, 5, 8, 9, 8, 8, 8},
    {4, 4, 4, 4, 7, 4, 7, 8, 9, 8, 8, 8},
    {4, 4, 4, 4, 7, 4, 7, 8, 8, 8, 8, 8},
    {2, 2, 4, 4, 7, 2, 7, 8, 0, 0, 0, 0},
    {2, 2, 4, 4, 7, 2, 7, 8, 8, 8, 8, 8},
    {2, 2, 4, 4, 7, 2, 7, 7, 7, 7, 7, 7},
};

struct RowMatch {
    QualityRow row;
    bool viaMask;
};

RowMatch FindRow(std::uint32_t deviceType)
{
    const DeviceTypeMatch match = MatchDeviceType(deviceType, kQualityTypes);
    if (match.group >= 0)
        return {static_cast<QualityRow>(match.group), match.viaMask};
    // Types without an entry still get a row: G for type 0, H for the rest.
    return {deviceType == 0 ? RowG : RowH, false};
}

// Row F models list their higher streams in the option bits 20 to 26.
std::uint32_t OptionBitsCode(std::uint32_t deviceType, std::uint32_t code)
{
    // Bits 20 to 23 count by how many are set, not by which.
    const int n = std::popcount((deviceType >> 20) & 0xFu);
    const bool b24 = (deviceType & (1u << 24)) != 0;
    const bool b25 = (deviceType & (1u << 25)) != 0;
    const bool b26 = (deviceType & (1u << 26)) != 0;
    // Example: 0x4100001C has n = 0 and bit 24 set, so a request for 9 becomes 10.
    const std::uint32_t fallback = n >= 1 ? 8 : b24 ? 10 : b25 ? 11 : b26 ? 12 : 8;
    switch (code) {
    case 9:
        return n >= 2 ? 9 : fallback;
    case 10:
        return b24 ? 10 : b25 ? 11 : b26 ? 12 : fallback;
    case 11:
        return b25 ? 11 : b26 ? 12 : b24 ? 10 : fallback;
    default:
        // Reached with code 12. For 0x4260001C, where n = 2 and bit 25 is set, 9 stays 9 while 10,
        // 11 and 12 all give 11.
        return b26 ? 12 : b25 ? 11 : b24 ? 10 : fallback;
    }
}

bool IsFrameRateFamily(std::uint32_t deviceType)
{
    const std::uint32_t masked = deviceType & kDeviceTypeOptionMask;
    return masked == 0x8000000C || masked == 0x8000000E || masked == 0x8000000F;
}

} // namespace

std::uint32_t SerialSubModel(std::string_view serial)
{
    // The length check also keeps the reads at positions 3 and 5 in range.
    if (serial.size() < 20)
        return 0;
    const std::optional<std::uint32_t> sixth = Base36Digit(serial[5]);
    const std::optional<std::uint32_t> fourth = Base36Digit(serial[3]);
    // Digit value 24 is the one that passes: (24 + 15) % 36 = 3.
    if (!sixth || (*sixth + 15) % 36 != 3 || !fourth)
        return 0;
    // A fourth digit of 22 gives 38 % 36 = 2, the lowest reduced sub-model.
    return (*fourth + 16) % 36;
}

std::uint32_t LimitFirstQualityCode(std::uint32_t deviceType, std::uint32_t /*deviceSubType*/,
                                    std::uint32_t /*videoParam1*/, std::uint32_t code, std::string_view serial)
{
    // Keeps code - 1 within the 12 columns of the table.
    if (code < 1 || code > 12)
        return 0;
    const RowMatch match = FindRow(deviceType);
    // Must come before the table lookup, as row F holds 0 for these codes.
    if (match.row == RowF && code >= 9)
        return OptionBitsCode(deviceType, code);
    if (match.row == RowD && match.viaMask && code == 9 && IsReducedSubModel(SerialSubModel(serial)))
        return 8;
    return kFirstCodes[match.row][code - 1];
}

// Codes 8 to 11 give 10, 12 to 19 give 15, and 20 or more give 30.
std::uint32_t FrameRateScale30(std::uint32_t code)
{
    if (code == 0)
        return 1;
    if (code <= 7)
        return code;
    if (code <= 11)
        return 10;
    if (code <= 19)
        return 15;
    return 30;
}

// Same ranges as the 30 scale, so 9 gives 8, 15 gives 12 and 30 gives 25.
std::uint32_t FrameRateScale25(std::uint32_t code)
{
    if (code == 0)
        return 1;
    if (code <= 7)
        return code;
    if (code <= 11)
        return 8;
    if (code <= 19)
        return 12;
    return 25;
}

std::uint32_t LimitSecondQualityCode(std::uint32_t deviceType, std::uint32_t /*deviceSubType*/,
                                     std::uint32_t videoParam1, std::uint32_t limitedFirstCode,
                                     std::uint32_t code)
{
    // At stream kind 8 this family tops out at 25 but keeps the lower steps of the 30 scale: 30
    // gives 25, 15 stays 15.
    if (IsFrameRateFamily(deviceType) && limitedFirstCode == 8)
        return code >= 20 ? 25 : FrameRateScale30(code);
    const QualityRow row = FindRow(deviceType).row;
    // The video parameter counts only for models outside the table that are not class 4: type 0
    // with videoParam1 1 turns 15 into 12.
    if (row <= RowF || IsClass4DeviceType(deviceType))
        return FrameRateScale30(code);
    return videoParam1 == 1 ? FrameRateScale25(code) : FrameRateScale30(code);
}

} // namespace ServerMan
