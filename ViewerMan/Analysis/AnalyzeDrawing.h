#pragma once
// The rules of a camera's analysis drawing (AnalyzeDrawRecord, shared with the NVR codecs):
// which elements each kind has and where they live in the record, when two records draw the
// same, which elements differ between two, taking elements from another record, and the
// conversion between record units (1/10000 of the picture) and pixels.

#include "nvrlink/AnalysisCodecs.h"
#include "platform/core/win32_types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace analyze {

// Element bits: show flags, drawing modes and change masks.
constexpr uint32_t kQuadrilateral = 1;
constexpr uint32_t kScaleRect = 2;
constexpr uint32_t kDirection = 4;
constexpr uint32_t kAllLines = 8;     // show flag
constexpr uint32_t kAllRegions = 0x10;  // show flag
constexpr uint32_t kCountText = 8;    // change mask of the count text
constexpr uint32_t kEveryElement = 0xFFFFF007;
constexpr int kPeopleLines = 6;
constexpr int kInvadeLines = 10;
constexpr int kRegions = 10;

constexpr uint32_t LineMode(int line) { return 0x1000u << line; }
constexpr uint32_t RegionMode(int region) { return 1u << (22 + region); }

bool IsPeopleKind(uint32_t kind);
bool HasQuadrilateral(uint32_t kind);
bool HasScaleRect(uint32_t kind);
bool HasDirection(uint32_t kind);
int LineCount(uint32_t kind);
int RegionCount(uint32_t kind);

// First word of the element's points in the record, -1 when the kind has none.
int QuadrilateralWord(uint32_t kind);
int ScaleRectWord(uint32_t kind);
int LineWord(uint32_t kind, int line);
int RegionWord(int region);
bool LineEnabled(const AnalyzeDrawRecord& record, int line);
void SetLineEnabled(AnalyzeDrawRecord& record, int line, bool enabled);
bool RegionEnabled(const AnalyzeDrawRecord& record, int region);
void SetRegionEnabled(AnalyzeDrawRecord& record, int region, bool enabled);

// Equal kinds, and equal words of that kind's own block (all words for another kind).
bool SameDrawing(const AnalyzeDrawRecord& a, const AnalyzeDrawRecord& b);
// The elements that differ; kEveryElement for records of different or unknown kinds.
uint32_t ChangeMask(const AnalyzeDrawRecord& before, const AnalyzeDrawRecord& after);
// `into` with the element that `mode` selects and `show` shows taken from `source`.
AnalyzeDrawRecord MergeElement(const AnalyzeDrawRecord& into, const AnalyzeDrawRecord& source, uint32_t show,
                               uint32_t mode);

// Units to a pixel of [low, high] (values above 10000, negative ones too, at the far edge),
// and a pixel (clamped to [low, high]) to units.
int UnitsToPixel(int32_t units, int low, int high);
int32_t PixelToUnits(int pixel, int low, int high);

// The hexagon around a segment (pixels) that covers its 2-pixel pen; false for a point.
bool SegmentOutline(POINT a, POINT b, std::array<POINT, 6>& outline);

// The pen colour of an element's show flag (1 and 0x10 green, 2 yellow, 4 blue, 8 cyan,
// others white); the element being drawn is red.
COLORREF ElementColour(uint32_t show_flag);
constexpr COLORREF kDrawingColour = RGB(255, 0, 0);

}  // namespace analyze
