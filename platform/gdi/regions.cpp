/*
 * Builds regions from rectangles, polygons, rounded boxes and rectangle lists, then combines and
 * queries them. Each region is a QRegion held in the shared handle table, and a result goes either
 * into a new handle or, with CombineRgn, into an existing one. Callers give edges with right and
 * bottom excluded, whereas QRect includes its last pixel, so coordinates shift by one on the way
 * in and out.
 */
#include "regions.h"

#include "gdi_objects.h"
#include "qt_gdi.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

using platform::detail::RegionObject;

namespace {

HRGN Insert(QRegion region)
{
    auto object = std::make_unique<RegionObject>();
    object->region = std::move(region);
    return static_cast<HRGN>(platform::detail::InsertObject(std::move(object)));
}

RegionObject* FindRegion(HRGN region) { return platform::detail::Find<RegionObject>(region); }

// Counts the rectangles QRegion holds: none is null, one is simple, more is complex.
int KindOf(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Swapped edges are put in order, and the far edges drop by one because QRect includes them. Left
// 10 and right 0 cover pixels 0 to 9; equal edges give an empty rectangle.
QRect Normalised(int left, int top, int right, int bottom)
{
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return Insert(QRegion(Normalised(left, top, right, bottom)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode)
{
    if (points == nullptr || count < 2 || (fill_mode != ALTERNATE && fill_mode != WINDING))
        return nullptr;
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    return Insert(QRegion(polygon, fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height)
{
    const QRect box = Normalised(left, top, right, bottom);
    // An empty box still yields a valid handle, to an empty region.
    if (box.isEmpty())
        return Insert(QRegion());
    // Each row keeps the pixels whose centres lie inside the rounded outline.
    const double a = std::min(std::abs(ellipse_width), box.width()) / 2.0;
    // The radii are clamped to half the box, so opposite corners cannot overlap, and a negative
    // ellipse size counts by its magnitude.
    const double b = std::min(std::abs(ellipse_height), box.height()) / 2.0;
    std::vector<QRect> rows;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // dy is how far the row's centre lies inside the top or bottom corner band; it stays 0 for
        // the straight rows between them.
        const double centre = y + 0.5;
        double dy = 0;
        if (centre < box.top() + b)
            dy = box.top() + b - centre;
        else if (centre > box.bottom() + 1 - b)
            dy = centre - (box.bottom() + 1 - b);
        double inset = 0;
        // For a 10 by 10 box at 0 with a 4 by 4 ellipse, a and b are 2. Row 0 has dy 1.5 and an
        // inset of about 0.68, so it keeps pixels 1 to 8; row 1 has an inset of about 0.06 and
        // keeps all ten. A zero radius skips the division and leaves square corners, and the clamp
        // at 0 keeps rounding from giving sqrt a negative number.
        if (dy > 0 && a > 0 && b > 0)
            inset = a - a * std::sqrt(std::max(0.0, 1.0 - (dy / b) * (dy / b)));
        const int first = static_cast<int>(std::ceil(box.left() + inset - 0.5));
        const int last = static_cast<int>(std::floor(box.right() + 1 - inset - 0.5));
        if (last >= first)
            rows.emplace_back(QPoint(first, y), QPoint(last, y));
    }
    QRegion region;
    for (const QRect& row : rows)
        region += row;
    return Insert(region);
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode)
{
    RegionObject* target = FindRegion(dest);
    const RegionObject* first = FindRegion(source1);
    // RGN_COPY ignores source2, so the first source takes its place and the null check below still
    // works.
    const RegionObject* second = mode == RGN_COPY ? first : FindRegion(source2);
    if (target == nullptr || first == nullptr || second == nullptr)
        return ERROR;
    switch (mode) {
    case RGN_AND:
        // The destination may also be a source: the result is a new region, complete before it is
        // assigned.
        target->region = first->region.intersected(second->region);
        break;
    case RGN_OR:
        target->region = first->region.united(second->region);
        break;
    case RGN_XOR:
        target->region = first->region.xored(second->region);
        break;
    case RGN_DIFF:
        target->region = first->region.subtracted(second->region);
        break;
    case RGN_COPY:
        target->region = first->region;
        break;
    default:
        // An unknown mode leaves the destination as it was.
        return ERROR;
    }
    return KindOf(target->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    const RegionObject* object = FindRegion(region);
    return object != nullptr && object->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    const RegionObject* object = FindRegion(region);
    if (object == nullptr || rect == nullptr)
        return ERROR;
    // The bounding rectangle includes its last pixel, so 1 is added to give excluded edges: pixels
    // 0 to 9 come back as 0 and 10.
    const QRect box = object->region.boundingRect();
    *rect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return KindOf(object->region);
}

namespace platform {

QRegion QtRegionOf(HRGN region)
{
    const RegionObject* object = FindRegion(region);
    // The caller gets its own value, which later changes to the handle's region do not affect.
    return object == nullptr ? QRegion() : object->region;
}

}  // namespace platform

HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data)
{
    // The size is checked before the header is read. Transforms are not supported, so passing one
    // gives null.
    if (transform != nullptr || data == nullptr || size < sizeof(RGNDATAHEADER))
        return nullptr;
    const RGNDATAHEADER& header = data->rdh;
    // Dividing the remaining bytes, rather than multiplying the count, keeps a huge nCount from
    // overflowing past the check. With room for two rectangles, a count of 3 is refused.
    if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES ||
        header.nCount > (size - sizeof(RGNDATAHEADER)) / sizeof(RECT))
        return nullptr;
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    std::vector<QRegion> parts;
    parts.reserve(header.nCount);
    for (DWORD i = 0; i < header.nCount; ++i) {
        const RECT& r = rects[i];
        // Empty or inverted rectangles are skipped here; Normalised would otherwise swap inverted
        // edges into a real area.
        if (r.right > r.left && r.bottom > r.top)
            parts.emplace_back(Normalised(r.left, r.top, r.right, r.bottom));
    }
    // United pairwise, so many rectangles do not cost quadratic time.
    while (parts.size() > 1) {
        std::vector<QRegion> merged;
        merged.reserve(parts.size() / 2 + 1);
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            merged.push_back(parts[i].united(parts[i + 1]));
        // An odd part out is carried to the next round, so five parts shrink to three, then two,
        // then one.
        if (parts.size() % 2 != 0)
            merged.push_back(parts.back());
        parts = std::move(merged);
    }
    // With no usable rectangles the result is a valid handle to an empty region, not null.
    return Insert(parts.empty() ? QRegion() : parts.front());
}
