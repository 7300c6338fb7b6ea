/*
 * Builds the entries of the analysis page's type box and element boxes as pairs of a value and a
 * text key. For the type box, the record type picks an ordered candidate list and the capability
 * bits then filter it through the kind table; for an element box, the control ID alone picks the
 * drawing modes. Entry order matters, because the page selects index 0 when it resets a box.
 */
#include "AnalyzeChoices.h"

#include "Analysis/AnalyzeDrawing.h"
#include "textkeys/LangKeys.h"

#include <array>

namespace {

struct KindBit {
    uint32_t Kind;
    uint32_t Capability;
    const std::wstring* Key;
};

constexpr uint32_t kSeparateCounts = 0x10;

// Looks the kind up by linear search and hands out a reference into the static table, so it stays
// valid after the call. A kind missing from the table gets the people entry; each kind that
// Candidates returns has a row.
const KindBit& KindOf(uint32_t kind)
{
    static const std::array<KindBit, 7> kinds{{
        {kAnalyzePeople, 0x20, &IDS_ANALYZE_PEOPLE},
        {kAnalyzePeopleIn, 0x20, &IDS_ANALYZE_PEOPLEIN},
        {kAnalyzePeopleInOut, 0x20, &IDS_ANALYZE_PEOPLEINOUT},
        {kAnalyzeHotLine, 0x40, &IDS_ANALYZE_HOTLINE},
        {kAnalyzeFaceLine, 0x80, &IDS_ANALYZE_FACELINE},
        {kAnalyzeInvade, 0x100, &IDS_ANALYZE_INVADE},
        {kAnalyzeLostLine, 0x200, &IDS_ANALYZE_LOSTLINE},
    }};
    for (const KindBit& entry : kinds)
        if (entry.Kind == kind)
            return entry;
    return kinds[0];
}

std::vector<uint32_t> Candidates(uint8_t record_type, uint32_t capabilities)
{
    switch (record_type) {
    case 0:
        return {kAnalyzePeople};
    case 1:
        return {kAnalyzePeople, kAnalyzeHotLine, kAnalyzeFaceLine, kAnalyzeInvade};
    case 2:
        return {kAnalyzePeople, kAnalyzeHotLine, kAnalyzeFaceLine, kAnalyzeInvade, kAnalyzeLostLine};
    case 3:
        // With bit 0x10 set, the single people kind gives way to the in and in-out kinds.
        if ((capabilities & kSeparateCounts) != 0)
            return {kAnalyzePeopleIn, kAnalyzePeopleInOut, kAnalyzeHotLine, kAnalyzeFaceLine, kAnalyzeInvade,
                    kAnalyzeLostLine};
        return {kAnalyzePeople, kAnalyzeHotLine, kAnalyzeFaceLine, kAnalyzeInvade, kAnalyzeLostLine};
    default:
        return {kAnalyzePeople};
    }
}

// count must not exceed analyze::kInvadeLines, the size of the key table, or the index runs past
// its end.
void AddLines(std::vector<AnalyzeChoice>& choices, int count)
{
    static const std::array<const std::wstring*, analyze::kInvadeLines> keys{
        &IDS_ANALYZE_LINE1_DRAW, &IDS_ANALYZE_LINE2_DRAW, &IDS_ANALYZE_LINE3_DRAW, &IDS_ANALYZE_LINE4_DRAW,
        &IDS_ANALYZE_LINE5_DRAW, &IDS_ANALYZE_LINE6_DRAW, &IDS_ANALYZE_LINE7_DRAW, &IDS_ANALYZE_LINE8_DRAW,
        &IDS_ANALYZE_LINE9_DRAW, &IDS_ANALYZE_LINE10_DRAW};
    for (int line = 0; line < count; ++line)
        choices.push_back({analyze::LineMode(line), keys[static_cast<size_t>(line)]});
}

void AddRegions(std::vector<AnalyzeChoice>& choices)
{
    static const std::array<const std::wstring*, analyze::kRegions> keys{
        &IDS_ANALYZE_RECT1_DRAW, &IDS_ANALYZE_RECT2_DRAW, &IDS_ANALYZE_RECT3_DRAW, &IDS_ANALYZE_RECT4_DRAW,
        &IDS_ANALYZE_RECT5_DRAW, &IDS_ANALYZE_RECT6_DRAW, &IDS_ANALYZE_RECT7_DRAW, &IDS_ANALYZE_RECT8_DRAW,
        &IDS_ANALYZE_RECT9_DRAW, &IDS_ANALYZE_RECT10_DRAW};
    for (int region = 0; region < analyze::kRegions; ++region)
        choices.push_back({analyze::RegionMode(region), keys[static_cast<size_t>(region)]});
}

}  // namespace

std::vector<AnalyzeChoice> AnalyzeKindChoices(uint8_t record_type, uint32_t capabilities)
{
    std::vector<AnalyzeChoice> choices;
    for (uint32_t kind : Candidates(record_type, capabilities)) {
        const KindBit& entry = KindOf(kind);
        // For record type 1 and capabilities 0x60, people (0x20) and hot line (0x40) pass, while
        // face line (0x80) and invade (0x100) drop out.
        if ((capabilities & entry.Capability) != 0)
            choices.push_back({kind, entry.Key});
    }
    // Keeps the box from being empty: type 0 with capabilities 0x40 has people as its sole
    // candidate, which needs 0x20 and was dropped above.
    if (choices.empty())
        choices.push_back({kAnalyzePeople, &IDS_ANALYZE_PEOPLE});
    return choices;
}

std::vector<AnalyzeChoice> AnalyzeElementChoices(int combo_id)
{
    const AnalyzeChoice quadrilateral{analyze::kQuadrilateral, &IDS_ANALYZE_RECT_DRAW};
    const AnalyzeChoice scale{analyze::kScaleRect, &IDS_ANALYZE_SCALE_DRAW};
    std::vector<AnalyzeChoice> choices;
    switch (combo_id) {
    case 1462:
        choices = {quadrilateral, scale, {analyze::kDirection, &IDS_ANALYZE_DIRECT_DRAW}};
        AddLines(choices, analyze::kPeopleLines);
        break;
    case 1474:
        choices = {quadrilateral, scale};
        break;
    case 1475:
        choices = {scale};
        break;
    case 1476:
        choices = {scale};
        AddLines(choices, analyze::kInvadeLines);
        break;
    case 1477:
        choices = {scale};
        AddRegions(choices);
        break;
    case 1479:
        choices = {quadrilateral};
        break;
    default:
        break;
    }
    return choices;
}
