/*
 * Strokes the given segments in order, so later ones cover earlier ones, converting both ends from
 * record units to client pixels and sharing one pen per colour within a call.
 */
#include "Analysis/AnalyzePaint.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pens.h"

#include <map>

namespace analyze {

void PaintSegments(HDC dc, const RECT& client, const std::vector<DrawnSegment>& segments)
{
    std::map<COLORREF, HPEN> pens;
    HGDIOBJ old = nullptr;
    for (const DrawnSegment& segment : segments) {
        HPEN& pen = pens[segment.colour];
        if (pen == nullptr)
            pen = CreatePen(PS_SOLID, 2, segment.colour);
        HGDIOBJ previous = SelectObject(dc, pen);
        // Only the first selection returns the caller's pen; later ones return pens made here.
        if (old == nullptr)
            old = previous;
        MoveToEx(dc, UnitsToPixel(segment.from.x, client.left, client.right),
                 UnitsToPixel(segment.from.y, client.top, client.bottom), nullptr);
        LineTo(dc, UnitsToPixel(segment.to.x, client.left, client.right),
               UnitsToPixel(segment.to.y, client.top, client.bottom));
    }
    // The caller's pen goes back first, because a pen must not be deleted while it is selected
    // into a DC.
    if (old != nullptr)
        SelectObject(dc, old);
    for (const auto& [colour, pen] : pens)
        DeleteObject(pen);
}

}  // namespace analyze
