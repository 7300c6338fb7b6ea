/*
 * Creates pens, tracks each DC's current position and draws straight lines from it. MoveToEx sets
 * the start, and each LineTo starts where the last one ended, so an outline is a chain of calls.
 * Lines one pixel wide are stepped directly into the image, while wider ones go through QPainter.
 */
#include "pens.h"

#include "platform/core/color.h"
#include "gdi_objects.h"

#include <QPainter>

#include <cstdlib>
#include <memory>

HPEN CreatePen(int style, int width, COLORREF colour)
{
    if ((style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) || width < 0)
        return nullptr;
    auto pen = std::make_unique<platform::detail::PenObject>();
    pen->style = style;
    pen->width = width == 0 ? 1 : width;
    pen->colour = colour;
    return static_cast<HPEN>(platform::detail::InsertObject(std::move(pen)));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    platform::detail::DcObject* context = platform::detail::FindDc(dc);
    if (context == nullptr)
        return FALSE;
    if (previous != nullptr)
        *previous = context->position;
    context->position = POINT{x, y};
    return TRUE;
}

namespace {

Qt::PenStyle QtStyle(int style)
{
    switch (style) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_NULL: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Thin lines pixel by pixel, so that the end point is left out whatever the direction: the next
// segment of an outline starts on it. Dashes and dots follow the steps along the line.
void StepLine(QImage& surface, POINT from, POINT to, const platform::detail::PenObject& pen)
{
    // Integer error stepping, with dy held negative. From (0, 0) to (3, 1) the error starts at 2
    // and the pixels set are (0, 0), (1, 0) and (2, 1); the loop stops on reaching (3, 1) without
    // setting it.
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    // A dash is 18 steps on and 6 off, a dot 3 on and 3 off. Period 0 marks a solid line and must
    // be tested before the modulo.
    const int period = pen.style == PS_DASH ? 24 : pen.style == PS_DOT ? 6 : 0;
    const int on = pen.style == PS_DASH ? 18 : 3;
    const QRgb colour = platform::ToQColor(pen.colour).rgb();
    int error = dx + dy;
    POINT p = from;
    for (int step = 0; p.x != to.x || p.y != to.y; ++step) {
        // Steps outside the image still count, so clipping does not shift the dash pattern.
        if ((period == 0 || step % period < on) && surface.rect().contains(p.x, p.y))
            surface.setPixel(p.x, p.y, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
}

}  // namespace

BOOL LineTo(HDC dc, int x, int y)
{
    platform::detail::DcObject* context = platform::detail::FindDc(dc);
    if (context == nullptr)
        return FALSE;
    const POINT from = context->position;
    // Moved before the surface is looked at, so the position advances even when nothing can be
    // drawn.
    context->position = POINT{x, y};
    QImage* surface = platform::detail::SurfaceOf(dc);
    // On an indexed image setPixel expects a palette index, not a colour, and QPainter cannot
    // paint there.
    if (surface == nullptr || surface->format() == QImage::Format_Indexed8 || (from.x == x && from.y == y))
        return TRUE;
    const auto* pen = platform::detail::Find<platform::detail::PenObject>(context->pen);
    // The default PenObject is solid, one pixel wide and black, which serves a DC with no pen
    // selected.
    const platform::detail::PenObject black;
    const platform::detail::PenObject& use = pen != nullptr ? *pen : black;
    if (use.style == PS_NULL)
        return TRUE;
    if (use.width == 1) {
        StepLine(*surface, from, POINT{x, y}, use);
        return TRUE;
    }
    QPainter painter(surface);
    // A flat cap keeps a thick line from extending beyond its end points.
    painter.setPen(QPen(platform::ToQColor(use.colour), use.width, QtStyle(use.style), Qt::FlatCap, Qt::MiterJoin));
    painter.drawLine(QPoint(from.x, from.y), QPoint(x, y));
    return TRUE;
}
