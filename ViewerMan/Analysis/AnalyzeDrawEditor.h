#pragma once
// Drawing and editing a camera's analysis elements with the mouse over the picture: the
// committed record, the copy being dragged, the record last loaded (for undo), what is shown
// and what is being drawn. The window that shows it supplies its client rectangle, the mouse
// capture and invalidation through the host interface, and paints the segments it is given.

#include "Analysis/AnalyzeDrawing.h"

#include <array>
#include <vector>

namespace analyze {

class IAnalyzeDrawHost {
public:
    virtual RECT DrawClientRect() = 0;
    // Invalidate (with erasing) the hexagon around a drawn segment, in pixels.
    virtual void InvalidateOutline(const std::array<POINT, 6>& outline) = 0;
    virtual void InvalidateWhole(bool erase) = 0;
    virtual bool HoldsCapture() = 0;
    virtual void TakeCapture() = 0;
    virtual void GiveUpCapture() = 0;

protected:
    ~IAnalyzeDrawHost() = default;
};

// One pen stroke in record units.
struct DrawnSegment {
    POINT from;
    POINT to;
    COLORREF colour;
};

class AnalyzeDrawEditor {
public:
    explicit AnalyzeDrawEditor(IAnalyzeDrawHost& host) : host_(host) {}

    // False when nothing changed (the same record loaded again, or unloading while unloaded).
    bool SetDrawRecord(const AnalyzeDrawRecord& record, bool enabled);
    AnalyzeDrawRecord GetDrawRecord() const { return committed_; }
    bool IsLoaded() const { return enabled_; }
    void ClearElement();
    void UndoElement();

    struct ShowChange {
        bool changed = false;
        bool drawing_started_or_ended = false;  // the mode went from 0 to another or back
        bool drawing_ended = false;              // the mode is 0 now
    };
    ShowChange SetShowFlags(uint32_t show, uint32_t mode);
    uint32_t ShowFlags() const { return show_; }
    uint32_t DrawingMode() const { return mode_; }
    bool Dragging() const { return drag_ != 0; }

    void LeftButtonDown(POINT pixel);
    void MouseMove(POINT pixel);
    void RightButtonDown() { CancelDrag(); }
    void CancelDrag();

    // Everything to paint, in order: quadrilateral, scale rectangle, direction, lines, regions.
    std::vector<DrawnSegment> Segments() const;

private:
    enum Drag { kNone = 0, kQuadFirst = 2, kQuadSecond = 3, kQuadThird = 4, kDirectionDrag = 12, kLineDrag = 22,
                kScaleDrag = 32 };

    void Commit(const AnalyzeDrawRecord& record, bool enabled);
    void Merge(const AnalyzeDrawRecord& source);
    bool ModeElementUsable() const;
    bool StateFitsMode() const;
    void InvalidateElements(uint32_t mask);
    void InvalidateSegments(const std::vector<DrawnSegment>& segments);
    // The segments of one element (an element bit or a line or region mode) as drawn now.
    std::vector<DrawnSegment> ElementSegments(uint32_t element) const;
    void QuadrilateralSegments(const AnalyzeDrawRecord& record, int word, bool dragged, COLORREF colour,
                               std::vector<DrawnSegment>& out) const;
    POINT UnitsOf(POINT pixel) const;
    void DragPoint(POINT units, bool press);

    IAnalyzeDrawHost& host_;
    bool enabled_ = false;
    AnalyzeDrawRecord committed_{};
    AnalyzeDrawRecord edit_{};
    AnalyzeDrawRecord reference_{};
    uint32_t show_ = 0;
    uint32_t mode_ = 0;
    int drag_ = kNone;
};

}  // namespace analyze
