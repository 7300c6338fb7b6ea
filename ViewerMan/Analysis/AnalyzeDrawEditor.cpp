/*
 * Lets the user draw the elements of an analysis record with the mouse and lists the line segments
 * that show them. Three records are kept: `reference_` as last loaded, `committed_` as it now
 * stands, and `edit_`, where a drag builds its points until the last press commits the result.
 * SetShowFlags picks the element being drawn, and mouse events then drive the `drag_` state
 * through DragPoint. A drag step or a commit invalidates the affected segments before and after
 * the change, so old and new outlines are both repainted. Coordinates are stored in units and
 * turned into pixels only for invalidation.
 */
#include "Analysis/AnalyzeDrawEditor.h"

#include <algorithm>

namespace analyze {

namespace {

// A point of the record: x at `word`, y after it.
POINT PointAt(const AnalyzeDrawRecord& record, int word)
{
    return {static_cast<int32_t>(record.Words[word]), static_cast<int32_t>(record.Words[word + 1])};
}

void SetPoint(AnalyzeDrawRecord& record, int word, POINT point)
{
    record.Words[word] = static_cast<uint32_t>(point.x);
    record.Words[word + 1] = static_cast<uint32_t>(point.y);
}

// Points of a quadrilateral block: P0, P1, P2, P3 at words +0, +2, +4, +6.
constexpr int kP0 = 0;
// The numbering is not the drawing order: the outline runs P0, P1, P3, P2 and back to P0.
constexpr int kP1 = 2;
constexpr int kP2 = 4;
constexpr int kP3 = 6;

int LineOfMode(uint32_t mode)
{
    for (int line = 0; line < kInvadeLines; ++line)
        if (mode == LineMode(line))
            return line;
    return -1;
}

int RegionOfMode(uint32_t mode)
{
    for (int region = 0; region < kRegions; ++region)
        if (mode == RegionMode(region))
            return region;
    return -1;
}

DrawnSegment Segment(POINT from, POINT to, COLORREF colour)
{
    return {from, to, colour};
}

}  // namespace

bool AnalyzeDrawEditor::SetDrawRecord(const AnalyzeDrawRecord& record, bool enabled)
{
    // The comparison is with the record last loaded, not the committed one, so loading the same
    // record again keeps what the user has drawn since.
    if (enabled && enabled_ && SameDrawing(record, reference_))
        return false;
    if (!enabled && !enabled_)
        return false;
    const AnalyzeDrawRecord loaded = enabled ? record : AnalyzeDrawRecord{};
    reference_ = loaded;
    CancelDrag();
    Commit(loaded, enabled);
    host_.InvalidateWhole(true);
    return true;
}

void AnalyzeDrawEditor::Commit(const AnalyzeDrawRecord& record, bool enabled)
{
    const AnalyzeDrawRecord before = enabled_ ? committed_ : AnalyzeDrawRecord{};
    // Turning the drawing on or off touches every element; otherwise only those that differ are
    // repainted, and none when both states are off or look the same.
    uint32_t mask = kEveryElement;
    if (enabled == enabled_)
        mask = !enabled || SameDrawing(before, record) ? 0 : ChangeMask(before, record);
    // Segments come from the current state, so the old shapes must be invalidated before the
    // assignments and the new ones after them; while disabled there are no segments and the call
    // does nothing.
    InvalidateElements(mask);
    enabled_ = enabled;
    committed_ = record;
    edit_ = record;
    InvalidateElements(mask);
}

void AnalyzeDrawEditor::ClearElement()
{
    Merge(AnalyzeDrawRecord{});
}

void AnalyzeDrawEditor::UndoElement()
{
    // This goes back to the last loaded record, however many times the element was redrawn since.
    Merge(reference_);
}

void AnalyzeDrawEditor::Merge(const AnalyzeDrawRecord& source)
{
    if (!enabled_)
        return;
    const AnalyzeDrawRecord merged = MergeElement(committed_, source, show_, mode_);
    if (SameDrawing(merged, committed_))
        return;
    CancelDrag();
    Commit(merged, enabled_);
}

AnalyzeDrawEditor::ShowChange AnalyzeDrawEditor::SetShowFlags(uint32_t show, uint32_t mode)
{
    ShowChange change;
    if (show == show_ && mode == mode_)
        return change;
    // This must precede the assignment of mode_: CancelDrag resets drag_ only while mode_ is
    // non-zero, so a new mode of 0 would leave the drag state set.
    CancelDrag();
    change.changed = true;
    change.drawing_started_or_ended = (mode_ == 0) != (mode == 0);
    change.drawing_ended = mode == 0;
    show_ = show;
    mode_ = mode;
    host_.InvalidateWhole(true);
    return change;
}

void AnalyzeDrawEditor::CancelDrag()
{
    if (host_.HoldsCapture())
        host_.GiveUpCapture();
    // edit_ keeps its half-drawn points, which are not shown again: a new drag writes each point
    // before its segment is drawn.
    if (mode_ != 0 && drag_ != kNone) {
        drag_ = kNone;
        host_.InvalidateWhole(false);
    }
}

// The mode's element can be drawn only if it is shown and the record's kind, in word 0, has it; a
// kind with two lines refuses line index 2.
bool AnalyzeDrawEditor::ModeElementUsable() const
{
    if (!enabled_)
        return false;
    const uint32_t kind = committed_.Words[0];
    if (mode_ == kQuadrilateral)
        return (show_ & kQuadrilateral) && HasQuadrilateral(kind);
    if (mode_ == kScaleRect)
        return (show_ & kScaleRect) && HasScaleRect(kind);
    if (mode_ == kDirection)
        return (show_ & kDirection) && HasDirection(kind);
    if (const int line = LineOfMode(mode_); line >= 0)
        return (show_ & kAllLines) && line < LineCount(kind);
    if (const int region = RegionOfMode(mode_); region >= 0)
        return (show_ & kAllRegions) && region < RegionCount(kind);
    return false;
}

bool AnalyzeDrawEditor::StateFitsMode() const
{
    switch (drag_) {
    case kNone: return true;
    case kQuadFirst:
    case kQuadSecond:
    case kQuadThird: return mode_ == kQuadrilateral || RegionOfMode(mode_) >= 0;
    case kScaleDrag: return mode_ == kScaleRect;
    case kDirectionDrag: return mode_ == kDirection;
    case kLineDrag: return LineOfMode(mode_) >= 0;
    default: return false;
    }
}

POINT AnalyzeDrawEditor::UnitsOf(POINT pixel) const
{
    const RECT client = host_.DrawClientRect();
    return {PixelToUnits(pixel.x, client.left, client.right), PixelToUnits(pixel.y, client.top, client.bottom)};
}

void AnalyzeDrawEditor::LeftButtonDown(POINT pixel)
{
    if (!ModeElementUsable())
        return;
    const RECT client = host_.DrawClientRect();
    const bool inside =
        pixel.x >= client.left && pixel.x < client.right && pixel.y >= client.top && pixel.y < client.bottom;
    // A press outside never moves or ends a drag.
    if (drag_ != kNone && !inside)
        return;
    // A drag state that belongs to another sort of element than the mode could write its points
    // into the wrong words, so the drag is dropped.
    if (host_.HoldsCapture() && !StateFitsMode()) {
        host_.GiveUpCapture();
        drag_ = kNone;
        return;
    }
    if (drag_ == kNone && !inside)
        return;
    DragPoint(UnitsOf(pixel), true);
}

void AnalyzeDrawEditor::MouseMove(POINT pixel)
{
    if (!ModeElementUsable() || drag_ == kNone)
        return;
    if (host_.HoldsCapture() && !StateFitsMode()) {
        host_.GiveUpCapture();
        drag_ = kNone;
        return;
    }
    DragPoint(UnitsOf(pixel), false);
}

// A gesture is a series of presses: the first starts it, moves drag the newest point, and a later
// press fixes it; releasing the button plays no part. A quadrilateral takes four: (1000,1000),
// (5000,1000), (5000,6000), (1000,6000) become P0, P1, P3, P2, so its eight words are 1000, 1000,
// 5000, 1000, 1000, 6000, 5000, 6000. The other elements take two.
void AnalyzeDrawEditor::DragPoint(POINT units, bool press)
{
    const uint32_t kind = committed_.Words[0];
    const int line = LineOfMode(mode_);
    const int region = RegionOfMode(mode_);
    // The old shape has to be read here, before the points or drag_ change.
    InvalidateSegments(ElementSegments(mode_));
    if (mode_ == kQuadrilateral || region >= 0) {
        const int word = region >= 0 ? RegionWord(region) : QuadrilateralWord(kind);
        if (drag_ == kNone) {
            host_.TakeCapture();
            SetPoint(edit_, word + kP0, units);
            SetPoint(edit_, word + kP1, units);
            drag_ = kQuadFirst;
        } else if (drag_ == kQuadFirst) {
            SetPoint(edit_, word + kP1, units);
            if (press) {
                // The next corner starts at the fixed one, so the side now being shown has no
                // stale end point.
                SetPoint(edit_, word + kP3, units);
                drag_ = kQuadSecond;
            }
        } else if (drag_ == kQuadSecond) {
            SetPoint(edit_, word + kP3, units);
            if (press) {
                SetPoint(edit_, word + kP2, units);
                drag_ = kQuadThird;
            }
        } else if (drag_ == kQuadThird) {
            SetPoint(edit_, word + kP2, units);
            if (press) {
                host_.GiveUpCapture();
                std::copy(edit_.Words + word, edit_.Words + word + 8, committed_.Words + word);
                if (region >= 0) {
                    SetRegionEnabled(committed_, region, true);
                    SetRegionEnabled(edit_, region, true);
                }
                drag_ = kNone;
            }
        }
    } else if (mode_ == kScaleRect || mode_ == kDirection) {
        // The direction stroke borrows the scale rectangle's words in edit_ only; its result is
        // the Direction value, and the committed rectangle stays untouched.
        const int word = ScaleRectWord(kind);
        if (drag_ == kNone) {
            host_.TakeCapture();
            SetPoint(edit_, word, units);
            SetPoint(edit_, word + 2, units);
            drag_ = mode_ == kScaleRect ? kScaleDrag : kDirectionDrag;
        } else {
            SetPoint(edit_, word + 2, units);
            if (press) {
                host_.GiveUpCapture();
                const POINT first = PointAt(edit_, word);
                // Corners are sorted, so (6000,2000) then (3000,4000) is stored as (3000,2000) and
                // (6000,4000). A direction stroke must span more than 100 units vertically: from y
                // 5000, ending at 4899 gives 0 and 5101 gives 1, while 4900 to 5100 keeps the old
                // direction.
                if (mode_ == kScaleRect) {
                    SetPoint(committed_, word, {std::min(first.x, units.x), std::min(first.y, units.y)});
                    SetPoint(committed_, word + 2, {std::max(first.x, units.x), std::max(first.y, units.y)});
                } else if (units.y + 100 < first.y) {
                    committed_.Direction = 0;
                } else if (first.y + 100 < units.y) {
                    committed_.Direction = 1;
                }
                drag_ = kNone;
            }
        }
    } else if (line >= 0) {
        const int word = LineWord(kind, line);
        if (drag_ == kNone) {
            host_.TakeCapture();
            SetPoint(edit_, word, units);
            SetPoint(edit_, word + 2, units);
            drag_ = kLineDrag;
        } else {
            SetPoint(edit_, word + 2, units);
            if (press) {
                host_.GiveUpCapture();
                std::copy(edit_.Words + word, edit_.Words + word + 4, committed_.Words + word);
                SetLineEnabled(committed_, line, true);
                SetLineEnabled(edit_, line, true);
                drag_ = kNone;
            }
        }
    }
    InvalidateSegments(ElementSegments(mode_));
}

void AnalyzeDrawEditor::InvalidateElements(uint32_t mask)
{
    for (const uint32_t element : {kQuadrilateral, kScaleRect, kDirection})
        if (mask & element)
            InvalidateSegments(ElementSegments(element));
    for (int line = 0; line < kInvadeLines; ++line)
        if (mask & LineMode(line))
            InvalidateSegments(ElementSegments(LineMode(line)));
    for (int region = 0; region < kRegions; ++region)
        if (mask & RegionMode(region))
            InvalidateSegments(ElementSegments(RegionMode(region)));
}

void AnalyzeDrawEditor::InvalidateSegments(const std::vector<DrawnSegment>& segments)
{
    const RECT client = host_.DrawClientRect();
    for (const DrawnSegment& segment : segments) {
        const POINT a{UnitsToPixel(segment.from.x, client.left, client.right),
                      UnitsToPixel(segment.from.y, client.top, client.bottom)};
        const POINT b{UnitsToPixel(segment.to.x, client.left, client.right),
                      UnitsToPixel(segment.to.y, client.top, client.bottom)};
        std::array<POINT, 6> outline{};
        if (SegmentOutline(a, b, outline))
            host_.InvalidateOutline(outline);
    }
}

void AnalyzeDrawEditor::QuadrilateralSegments(const AnalyzeDrawRecord& record, int word, bool dragged,
                                              COLORREF colour, std::vector<DrawnSegment>& out) const
{
    const POINT p0 = PointAt(record, word + kP0);
    const POINT p1 = PointAt(record, word + kP1);
    const POINT p2 = PointAt(record, word + kP2);
    const POINT p3 = PointAt(record, word + kP3);
    // While dragging, only sides whose ends have been set are drawn: one in kQuadFirst, two in
    // kQuadSecond, all four after that.
    out.push_back(Segment(p0, p1, colour));
    if (dragged && drag_ == kQuadFirst)
        return;
    out.push_back(Segment(p1, p3, colour));
    if (dragged && drag_ == kQuadSecond)
        return;
    out.push_back(Segment(p3, p2, colour));
    out.push_back(Segment(p2, p0, colour));
}

std::vector<DrawnSegment> AnalyzeDrawEditor::ElementSegments(uint32_t element) const
{
    std::vector<DrawnSegment> out;
    if (!enabled_ || element == 0)
        return out;
    const uint32_t kind = committed_.Words[0];
    // Only the element being dragged comes from edit_; the others, and this one between drags,
    // show the committed record.
    const bool dragged = drag_ != kNone && element == mode_;
    const AnalyzeDrawRecord& record = dragged ? edit_ : committed_;
    const auto colour = [&](uint32_t show_flag) { return element == mode_ ? kDrawingColour : ElementColour(show_flag); };
    if (element == kQuadrilateral) {
        if ((show_ & kQuadrilateral) && HasQuadrilateral(kind))
            QuadrilateralSegments(record, QuadrilateralWord(kind), dragged, colour(kQuadrilateral), out);
    } else if (element == kScaleRect) {
        if ((show_ & kScaleRect) && HasScaleRect(kind)) {
            const POINT a = PointAt(record, ScaleRectWord(kind));
            const POINT b = PointAt(record, ScaleRectWord(kind) + 2);
            // During a drag the corners are still unsorted.
            const LONG l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), d = std::max(a.y, b.y);
            const COLORREF c = colour(kScaleRect);
            out = {Segment({l, t}, {r, t}, c), Segment({r, t}, {r, d}, c), Segment({r, d}, {l, d}, c),
                   Segment({l, d}, {l, t}, c)};
        }
    } else if (element == kDirection) {
        if ((show_ & kDirection) && HasDirection(kind)) {
            const COLORREF c = colour(kDirection);
            if (dragged && drag_ == kDirectionDrag) {
                out.push_back(Segment(PointAt(edit_, ScaleRectWord(kind)), PointAt(edit_, ScaleRectWord(kind) + 2), c));
            } else {
                // The arrow sits at a fixed place and takes only its head from the record: at y
                // 7500 for 1, at y 2500 for 0, and none for other values.
                out.push_back(Segment({1500, 2500}, {1500, 7500}, c));
                if (record.Direction == 1) {
                    out.push_back(Segment({1250, 7250}, {1500, 7500}, c));
                    out.push_back(Segment({1750, 7250}, {1500, 7500}, c));
                } else if (record.Direction == 0) {
                    out.push_back(Segment({1500, 2500}, {1250, 2750}, c));
                    out.push_back(Segment({1500, 2500}, {1750, 2750}, c));
                }
            }
        }
    } else if (const int line = LineOfMode(element); line >= 0) {
        // The enabled flag is set at the last press, so a line being dragged must be shown without
        // it.
        if ((show_ & kAllLines) && line < LineCount(kind) && (dragged || LineEnabled(record, line))) {
            const int word = LineWord(kind, line);
            out.push_back(Segment(PointAt(record, word), PointAt(record, word + 2), colour(kAllLines)));
        }
    } else if (const int region = RegionOfMode(element); region >= 0) {
        if ((show_ & kAllRegions) && region < RegionCount(kind) && (dragged || RegionEnabled(record, region)))
            QuadrilateralSegments(record, RegionWord(region), dragged, colour(kAllRegions), out);
    }
    return out;
}

std::vector<DrawnSegment> AnalyzeDrawEditor::Segments() const
{
    std::vector<DrawnSegment> all;
    // Elements that are hidden, disabled or not part of the kind add nothing, so the list holds
    // just what is to be drawn.
    const auto add = [&](uint32_t element) {
        const auto part = ElementSegments(element);
        all.insert(all.end(), part.begin(), part.end());
    };
    add(kQuadrilateral);
    add(kScaleRect);
    add(kDirection);
    for (int line = 0; line < kInvadeLines; ++line)
        add(LineMode(line));
    for (int region = 0; region < kRegions; ++region)
        add(RegionMode(region));
    return all;
}

}  // namespace analyze
