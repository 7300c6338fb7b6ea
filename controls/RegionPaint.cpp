/*
 * Builds a triangular region from one-row rectangles, and paints regions by asking PtInRegion
 * about the pixels of the given bounds. The painting works for a region of whatever shape, at a
 * cost that grows with the area of the bounds.
 */
#include "RegionPaint.h"

#include "gdi/dc.h"
#include "gdi/regions.h"

#include <algorithm>

namespace {

// Where the edge a-b crosses the horizontal line y (a.y != b.y).
double CrossingX(POINT a, POINT b, double y)
{
    // Linear interpolation: the edge (0, 0) to (10, 20) crosses y = 5.5 at x = 2.75.
    return a.x + (b.x - a.x) * (y - a.y) / static_cast<double>(b.y - a.y);
}

} // namespace

HRGN CreateTriangleRgn(const POINT points[3])
{
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    if (shape == nullptr)
        return nullptr;
    const LONG top = std::min({points[0].y, points[1].y, points[2].y});
    const LONG bottom = std::max({points[0].y, points[1].y, points[2].y});
    for (LONG y = top; y <= bottom; ++y) {
        // The bottom row is sampled at bottom itself, since its centre would lie below the
        // triangle and meet no edge.
        const double centre = y + 0.5 > bottom ? y : y + 0.5;
        // Starts inverted, so a row that no edge crosses keeps right < left and is skipped.
        double left = 1e9;
        double right = -1e9;
        for (int i = 0; i < 3; ++i) {
            const POINT a = points[i];
            const POINT b = points[(i + 1) % 3];
            if (a.y == b.y) {
                // A level edge has no single crossing and would divide by zero in CrossingX; its
                // two ends widen its row instead.
                if (a.y == y) {
                    left = std::min<double>({left, static_cast<double>(a.x), static_cast<double>(b.x)});
                    right = std::max<double>({right, static_cast<double>(a.x), static_cast<double>(b.x)});
                }
                continue;
            }
            if (centre < std::min(a.y, b.y) || centre > std::max(a.y, b.y))
                continue;
            const double x = CrossingX(a, b, centre);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (right < left)
            continue;
        // A region's right side is exclusive, hence the + 1: left 3.25 and right 7.25 give 3 to 8,
        // the pixels 3 to 7.
        HRGN row = ::CreateRectRgn(static_cast<int>(left + 0.5), y, static_cast<int>(right + 0.5) + 1, y + 1);
        if (row == nullptr)
            continue;
        ::CombineRgn(shape, shape, row, RGN_OR);
        ::DeleteObject(row);
    }
    return shape;
}

void FillRegion(HDC dc, HRGN region, const RECT& bounds, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    for (LONG y = bounds.top; y < bounds.bottom; ++y) {
        LONG run = -1;
        // Goes one column past the bounds, where inside is false, to close a run that reaches the
        // right side.
        for (LONG x = bounds.left; x <= bounds.right; ++x) {
            const bool inside = x < bounds.right && ::PtInRegion(region, x, y);
            if (inside && run < 0)
                run = x;
            if (!inside && run >= 0) {
                const RECT strip{run, y, x, y + 1};
                ::FillRect(dc, &strip, brush);
                run = -1;
            }
        }
    }
    ::DeleteObject(brush);
}

void FrameRegion(HDC dc, HRGN region, const RECT& bounds, COLORREF colour)
{
    // Neighbours are looked up in the region, not the bounds, so bounds that cut through the
    // region get no line along the cut.
    for (LONG y = bounds.top; y < bounds.bottom; ++y)
        for (LONG x = bounds.left; x < bounds.right; ++x)
            if (::PtInRegion(region, x, y) &&
                (!::PtInRegion(region, x - 1, y) || !::PtInRegion(region, x + 1, y) ||
                 !::PtInRegion(region, x, y - 1) || !::PtInRegion(region, x, y + 1)))
                ::SetPixel(dc, x, y, colour);
}
