/*
 * Works out where each drawing element sits in a record and builds comparison, change masks and
 * merging on that. The kind in word 0 picks the block, and the word functions turn a kind and an
 * element number into the first word of its points, or -1. A layout change therefore belongs in
 * the constants below, with the ranges in SameDrawing kept in step. The remaining functions
 * convert between record units and pixels and shape the area to repaint. No state is kept between
 * calls.
 */
#include "Analysis/AnalyzeDrawing.h"

#include <algorithm>
#include <cmath>

namespace analyze {

namespace {

constexpr int kPeopleQuad = 1;
constexpr int kPeopleLine0 = 9;
constexpr int kPeopleScale = 34;
constexpr int kHotQuad = 38;
constexpr int kHotScale = 46;
constexpr int kFaceScale = 50;
constexpr int kInvadeRegionBits = 55;
constexpr int kInvadeRegion0 = 56;
constexpr int kInvadeLineBits = 136;
constexpr int kInvadeLine0 = 137;
constexpr int kInvadeScale = 177;
constexpr int kLostQuad = 181;

bool WordsEqual(const AnalyzeDrawRecord& a, const AnalyzeDrawRecord& b, int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        // This word is compared through LineMask and Direction, so whatever else differs in it
        // does not count as a change.
        if (i == static_cast<int>(kAnalyzeSplitWord)) {
            if (a.LineMask != b.LineMask || a.Direction != b.Direction)
                return false;
        } else if (a.Words[i] != b.Words[i]) {
            return false;
        }
    }
    return true;
}

// Moves plain words only; MergeElement takes over Direction and the enable bits itself.
void CopyWords(AnalyzeDrawRecord& into, const AnalyzeDrawRecord& from, int first, int count)
{
    std::copy(from.Words + first, from.Words + first + count, into.Words + first);
}

}  // namespace

bool IsPeopleKind(uint32_t kind)
{
    return kind == kAnalyzePeople || kind == kAnalyzePeopleIn || kind == kAnalyzePeopleInOut;
}

bool HasQuadrilateral(uint32_t kind)
{
    return QuadrilateralWord(kind) >= 0;
}

bool HasScaleRect(uint32_t kind)
{
    return ScaleRectWord(kind) >= 0;
}

bool HasDirection(uint32_t kind)
{
    return IsPeopleKind(kind);
}

int LineCount(uint32_t kind)
{
    if (IsPeopleKind(kind))
        return kPeopleLines;
    return kind == kAnalyzeInvade ? kInvadeLines : 0;
}

int RegionCount(uint32_t kind)
{
    return kind == kAnalyzeInvade ? kRegions : 0;
}

int QuadrilateralWord(uint32_t kind)
{
    if (IsPeopleKind(kind))
        return kPeopleQuad;
    if (kind == kAnalyzeHotLine)
        return kHotQuad;
    return kind == kAnalyzeLostLine ? kLostQuad : -1;
}

int ScaleRectWord(uint32_t kind)
{
    if (IsPeopleKind(kind))
        return kPeopleScale;
    switch (kind) {
    case kAnalyzeHotLine: return kHotScale;
    case kAnalyzeFaceLine: return kFaceScale;
    case kAnalyzeInvade: return kInvadeScale;
    default: return -1;
    }
}

int LineWord(uint32_t kind, int line)
{
    if (line < 0 || line >= LineCount(kind))
        return -1;
    return (IsPeopleKind(kind) ? kPeopleLine0 : kInvadeLine0) + 4 * line;
}

int RegionWord(int region)
{
    return region >= 0 && region < kRegions ? kInvadeRegion0 + 8 * region : -1;
}

bool LineEnabled(const AnalyzeDrawRecord& record, int line)
{
    // The people kinds keep their line bits in LineMask, every other kind is read from word 136.
    // The line number is not checked here, so callers stay below LineCount.
    if (IsPeopleKind(record.Words[0]))
        return (record.LineMask >> line) & 1;
    return (record.Words[kInvadeLineBits] >> line) & 1;
}

void SetLineEnabled(AnalyzeDrawRecord& record, int line, bool enabled)
{
    if (IsPeopleKind(record.Words[0])) {
        const auto bit = static_cast<uint8_t>(1u << line);
        record.LineMask = static_cast<uint8_t>(enabled ? record.LineMask | bit : record.LineMask & ~bit);
    } else {
        const uint32_t bit = 1u << line;
        record.Words[kInvadeLineBits] = enabled ? record.Words[kInvadeLineBits] | bit : record.Words[kInvadeLineBits] & ~bit;
    }
}

bool RegionEnabled(const AnalyzeDrawRecord& record, int region)
{
    return (record.Words[kInvadeRegionBits] >> region) & 1;
}

void SetRegionEnabled(AnalyzeDrawRecord& record, int region, bool enabled)
{
    const uint32_t bit = 1u << region;
    record.Words[kInvadeRegionBits] =
        enabled ? record.Words[kInvadeRegionBits] | bit : record.Words[kInvadeRegionBits] & ~bit;
}

bool SameDrawing(const AnalyzeDrawRecord& a, const AnalyzeDrawRecord& b)
{
    const uint32_t kind = a.Words[0];
    if (kind != b.Words[0])
        return false;
    // The counts span whole blocks: 1-37 for people, 38-49, 50-53, 54-180 and 181-188 for the
    // others. Points of disabled lines and regions are included, so two records can differ here
    // while ChangeMask returns 0.
    if (IsPeopleKind(kind))
        return WordsEqual(a, b, 1, 37);
    switch (kind) {
    case kAnalyzeHotLine: return WordsEqual(a, b, 38, 12);
    case kAnalyzeFaceLine: return WordsEqual(a, b, 50, 4);
    case kAnalyzeInvade: return WordsEqual(a, b, 54, 127);
    case kAnalyzeLostLine: return WordsEqual(a, b, 181, 8);
    default: return WordsEqual(a, b, 0, static_cast<int>(kAnalyzeWords));
    }
}

uint32_t ChangeMask(const AnalyzeDrawRecord& before, const AnalyzeDrawRecord& after)
{
    const uint32_t kind = before.Words[0];
    const bool known = IsPeopleKind(kind) || (kind >= kAnalyzeHotLine && kind <= kAnalyzeLostLine);
    // Without a common, known kind there is no shared layout to compare element by element, so
    // everything is reported.
    if (kind != after.Words[0] || !known)
        return kEveryElement;
    uint32_t mask = 0;
    if (HasQuadrilateral(kind) && !WordsEqual(before, after, QuadrilateralWord(kind), 8))
        mask |= kQuadrilateral;
    if (HasScaleRect(kind) && !WordsEqual(before, after, ScaleRectWord(kind), 4))
        mask |= kScaleRect;
    if (HasDirection(kind) && before.Direction != after.Direction)
        mask |= kDirection;
    for (int line = 0; line < LineCount(kind); ++line) {
        const bool on_before = LineEnabled(before, line);
        const bool on_after = LineEnabled(after, line);
        // A line that is off in both records shows nothing, so its points are ignored; switching
        // it on or off counts even if the points are equal. Regions follow the same rule.
        if (on_before != on_after || (on_before && !WordsEqual(before, after, LineWord(kind, line), 4)))
            mask |= LineMode(line);
    }
    for (int region = 0; region < RegionCount(kind); ++region) {
        const bool on_before = RegionEnabled(before, region);
        const bool on_after = RegionEnabled(after, region);
        if (on_before != on_after || (on_before && !WordsEqual(before, after, RegionWord(region), 8)))
            mask |= RegionMode(region);
    }
    return mask;
}

// The mode must equal one element's bit exactly, so at most one element is taken and a mode of 0
// returns `into` unchanged. Both records should be of the same kind: word positions come from
// `into`, while LineEnabled looks up the source's bits by the source's own kind.
AnalyzeDrawRecord MergeElement(const AnalyzeDrawRecord& into, const AnalyzeDrawRecord& source, uint32_t show,
                               uint32_t mode)
{
    AnalyzeDrawRecord merged = into;
    const uint32_t kind = into.Words[0];
    if ((show & kQuadrilateral) && mode == kQuadrilateral && HasQuadrilateral(kind))
        CopyWords(merged, source, QuadrilateralWord(kind), 8);
    if ((show & kScaleRect) && mode == kScaleRect && HasScaleRect(kind))
        CopyWords(merged, source, ScaleRectWord(kind), 4);
    if ((show & kDirection) && mode == kDirection && HasDirection(kind))
        merged.Direction = source.Direction;
    for (int line = 0; line < LineCount(kind); ++line) {
        if ((show & kAllLines) && mode == LineMode(line)) {
            CopyWords(merged, source, LineWord(kind, line), 4);
            // The enable bit goes along with the points, so a line that is off in the source is
            // also switched off in the result.
            SetLineEnabled(merged, line, LineEnabled(source, line));
        }
    }
    for (int region = 0; region < RegionCount(kind); ++region) {
        if ((show & kAllRegions) && mode == RegionMode(region)) {
            CopyWords(merged, source, RegionWord(region), 8);
            SetRegionEnabled(merged, region, RegionEnabled(source, region));
        }
    }
    return merged;
}

int UnitsToPixel(int32_t units, int low, int high)
{
    if (high <= low)
        return low;
    // The unsigned cast turns a negative value into a huge one, which the limit then brings to the
    // far edge. In [0, 640], 5000 units give pixel 320.
    const uint32_t value = std::min<uint32_t>(static_cast<uint32_t>(units), kAnalyzeScale);
    return low + static_cast<int>(std::trunc(value * static_cast<double>(high - low) * 0.0001));
}

int32_t PixelToUnits(int pixel, int low, int high)
{
    if (high <= low)
        return 0;
    const int x = std::clamp(pixel, low, high);
    // The early return keeps the divisor above zero. Both conversions truncate, so a round trip
    // may land a pixel lower: pixel 1 of [0, 3] gives 3333 units, which convert back to pixel 0.
    return static_cast<int32_t>(std::trunc(static_cast<double>(x - low) / (high - low) * kAnalyzeScale));
}

bool SegmentOutline(POINT a, POINT b, std::array<POINT, 6>& outline)
{
    if (a.x == b.x && a.y == b.y)
        return false;
    // From here on `a` is the left end, so the outline only has to tell a rising segment from a
    // falling one.
    if (b.x < a.x)
        std::swap(a, b);
    const bool up = b.y < a.y;
    // f lies 5 pixels past a's height and g 5 pixels past b's, both pointing away from the other
    // end.
    const LONG f = up ? a.y + 5 : a.y - 5;
    const LONG g = up ? b.y - 5 : b.y + 5;
    // A mostly horizontal segment gets its width above and below, a steep or exactly diagonal one
    // to the left and right. From (10,10) to (110,40) the corners are (10,5), (5,5), (5,15),
    // (110,45), (115,45), (115,35).
    if (std::abs(a.y - b.y) < std::abs(a.x - b.x)) {
        const LONG a_other = up ? a.y - 5 : a.y + 5;
        const LONG b_other = up ? b.y + 5 : b.y - 5;
        outline = {{{a.x, f}, {a.x - 5, f}, {a.x - 5, a_other}, {b.x, g}, {b.x + 5, g}, {b.x + 5, b_other}}};
    } else {
        outline = {{{a.x - 5, a.y}, {a.x - 5, f}, {a.x + 5, f}, {b.x + 5, b.y}, {b.x + 5, g}, {b.x - 5, g}}};
    }
    return true;
}

COLORREF ElementColour(uint32_t show_flag)
{
    switch (show_flag) {
    case kQuadrilateral:
    case kAllRegions: return RGB(0, 255, 0);
    case kScaleRect: return RGB(255, 255, 0);
    case kDirection: return RGB(0, 0, 255);
    case kAllLines: return RGB(0, 255, 255);
    default: return RGB(255, 255, 255);
    }
}

}  // namespace analyze
