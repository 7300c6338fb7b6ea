/*
 * Works out where a camera should point and zoom for a rectangle drawn on its picture. The input
 * is checked first, then reduced to a Geometry and the entry Pose, and the device type selects the
 * rule that computes the new pose. A rule reports through its result bits, or stops with
 * PTZ3DFault; no bits, a fault or an unusable pose all end in 0. The caller's record is written
 * only after the last check, so it changes completely or not at all.
 */
#include "OnlineCmd/PTZ3DPosition.h"

#include "OnlineCmd/PTZ3DRules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace ServerMan {
namespace {

using namespace ptz3d;

struct FieldOfViewType {
    std::uint32_t deviceType;
    FieldOfViewModel model;
};

constexpr FieldOfViewModel kWideDome{9200, 13200, 0, 50000, 0, 109012, 100, true, true};
constexpr FieldOfViewModel kLongZoom{2450, 16600, 0, 12596, 0, 130938, 110, true, false};
constexpr FieldOfViewModel kFixedZoom{2050, 15500, 0, 12596, 0, 130773, 110, false, false};
constexpr FieldOfViewModel kNarrow{390, 2600, 0, 2000, 0, 21000, 110, false, false};
constexpr FieldOfViewModel kWideDome2{11300, 14100, 0, 50000, 0, 109175, 100, true, true};

// Types come in pairs that share a model and differ only in the leading digit, 4 or 8. The array
// size must equal the number of entries: a larger one would add zeroed entries that match device
// type 0.
constexpr std::array<FieldOfViewType, 12> kFieldOfViewTypes{{
    {0x44000012, kWideDome},  {0x84000012, kWideDome},  {0x44100012, kLongZoom},  {0x84100012, kLongZoom},
    {0x44200012, kFixedZoom}, {0x84200012, kFixedZoom}, {0x46100012, kNarrow},    {0x86100012, kNarrow},
    {0x47000012, kWideDome2}, {0x87000012, kWideDome2}, {0x44500012, kWideDome2}, {0x84500012, kWideDome2},
}};

// Here too the size must match the list, or type 0 would be found.
constexpr std::array<std::uint32_t, 4> kCentidegreeTypes{0x45100000, 0x85100000, 0x45200000, 0x85200000};
constexpr std::uint32_t kDecidegreeType = 0x45500000;

std::optional<FieldOfViewModel> FieldOfView(std::uint32_t deviceType)
{
    for (const FieldOfViewType& entry : kFieldOfViewTypes) {
        if (entry.deviceType == deviceType)
            return entry.model;
    }
    return std::nullopt;
}

bool IsCentidegree(std::uint32_t deviceType)
{
    return std::find(kCentidegreeTypes.begin(), kCentidegreeTypes.end(), deviceType) != kCentidegreeTypes.end();
}

// 100 times the extra word, in the 32 bits the cameras use.
std::uint32_t DegreeZoomWord(std::uint32_t typeExtra)
{
    // Unsigned arithmetic wraps instead of overflowing: 30 gives 3000, while 42949673 gives
    // 4294967300 - 4294967296 = 4.
    return typeExtra * 100u;
}

// Must cover the same device types as IsPTZ3DModel. A type accepted there but missing here would
// reach the last line, whose zero bits mean that nothing is to be done.
RuleOutcome RunRule(std::uint32_t deviceType, std::uint32_t subType, std::uint32_t typeExtra,
                    std::uint8_t qualityCode, const Geometry& g, const Pose& entry)
{
    if (deviceType == 17 || deviceType == 145) {
        if (subType == 4 || subType == 5 || subType == 7)
            return Rule17B(g, entry);
        // Codes 1 to 7 are used as they are; 0 and anything above 7 fall back to 4, so 6 stays 6
        // and 9 becomes 4.
        const std::uint8_t quality = (qualityCode == 0 || qualityCode > 7) ? 4 : qualityCode;
        return Rule17A(quality, g, entry);
    }
    if (deviceType == 18 || deviceType == 19)
        return Rule18(g, entry);
    if (deviceType == 160)
        return Rule160(g, entry);
    if (deviceType >= 162 && deviceType <= 167)
        return Rule162(g, entry);
    if (deviceType == 168)
        return Rule168(g, entry);
    // The extra word goes into the zoom limit unscaled here, whereas the two degree rules below
    // take it a hundredfold.
    if (const std::optional<FieldOfViewModel> model = FieldOfView(deviceType))
        return FieldOfViewRule(*model, ZoomLimit(typeExtra, entry.zoom), g, entry);
    if (IsCentidegree(deviceType))
        return CentidegreeRule(ZoomLimit(DegreeZoomWord(typeExtra), entry.zoom), g, entry);
    if (deviceType == kDecidegreeType)
        return DecidegreeRule(ZoomLimit(DegreeZoomWord(typeExtra), entry.zoom), g, entry);
    return {entry, 0};
}

// Negative values are refused as well as large ones, matching the test on entry, so a stored pose
// can serve as the next starting pose.
bool FitsRecord(Int value)
{
    return value >= 0 && value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// Type 161 is left out between 160 and the range from 162, just as in RunRule.
bool IsPTZ3DModel(std::uint32_t deviceType)
{
    if (deviceType == 17 || deviceType == 18 || deviceType == 19 || deviceType == 145 || deviceType == 160 ||
        (deviceType >= 162 && deviceType <= 168))
        return true;
    return FieldOfView(deviceType).has_value() || IsCentidegree(deviceType) || deviceType == kDecidegreeType;
}

std::uint32_t CalcPTZ3DPosition(std::uint32_t deviceType, std::uint32_t subType, std::uint32_t typeExtra,
                                std::uint8_t qualityCode, std::int32_t width, std::int32_t height,
                                PTZ3DRect rect, PTZ3DPositionRecord* record)
{
    if (!IsPTZ3DModel(deviceType) || record == nullptr)
        return 0;
    if (record->pan < 0 || record->tilt < 0 || record->zoom < 0)
        return 0;
    // Every rule divides by the picture's size; an empty picture has no position to aim at.
    if (width <= 0 || height <= 0)
        return 0;

    const Int left = rect.left;
    const Int top = rect.top;
    const Int right = rect.right;
    const Int bottom = rect.bottom;
    // The shifts halve and round down. A rectangle from 100,200 to 301,400 on a 1920 by 1080
    // picture gives the centre 200,300, the half picture 960,540 and the size 201,200. The size is
    // signed, so a rectangle whose right edge lies left of its left edge has a negative width.
    const Geometry g{width, height, (left + right) >> 1, (top + bottom) >> 1, Int{width} >> 1, Int{height} >> 1,
                     right - left, bottom - top};
    const Pose entry{record->pan, record->tilt, record->zoom};

    RuleOutcome outcome{};
    try {
        outcome = RunRule(deviceType, subType, typeExtra, qualityCode, g, entry);
    } catch (const PTZ3DFault&) {
        // A zero divisor or a value out of range inside a rule ends here, with the record still as
        // the caller passed it.
        return 0;
    }
    if (outcome.bits == 0)
        return 0;
    // All three values are tested before the first one is stored, so a pose is never written in
    // part.
    if (!FitsRecord(outcome.pose.pan) || !FitsRecord(outcome.pose.tilt) || !FitsRecord(outcome.pose.zoom))
        return 0;
    record->pan = static_cast<std::int32_t>(outcome.pose.pan);
    record->tilt = static_cast<std::int32_t>(outcome.pose.tilt);
    record->zoom = static_cast<std::int32_t>(outcome.pose.zoom);
    record->result = static_cast<std::int32_t>(outcome.bits);
    return outcome.bits;
}

} // namespace ServerMan
