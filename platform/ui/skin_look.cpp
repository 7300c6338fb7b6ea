/*
 * Draws the skin's button face and chevron with Qt's painter on the image that backs a device
 * context. Both functions fetch that image from the handle, return without drawing when there is
 * none, and take their colours from one table by state, so a chevron matches the face under it.
 * The rectangles go to the painter unchanged, in the image's own coordinates.
 */
#include "ui/skin_look.h"

#include "gdi/gdi_objects.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace platform::ui {

namespace {

struct StateColours {
    QColor top;
    QColor bottom;
    QColor border;
    QColor glyph;
};

// The skin generator's palette, state by state.
const StateColours& ColoursOf(SkinState state)
{
    // The enum's value is the index, so the rows must stay in the order normal, hover, pressed,
    // disabled. A new state needs a new row and a larger array.
    static const std::array<StateColours, 4> colours{{
        {QColor(248, 249, 251), QColor(222, 227, 234), QColor(138, 153, 171), QColor(44, 52, 64)},
        {QColor(255, 255, 255), QColor(226, 237, 250), QColor(58, 123, 213), QColor(30, 80, 160)},
        {QColor(196, 211, 230), QColor(220, 229, 240), QColor(44, 95, 168), QColor(20, 50, 110)},
        {QColor(236, 236, 236), QColor(236, 236, 236), QColor(196, 196, 196), QColor(160, 160, 160)},
    }};
    return colours[static_cast<size_t>(state)];
}

QRectF ToRectF(const RECT& r) { return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

COLORREF SkinTrackColour() { return RGB(226, 231, 238); }

void PaintSkinFace(HDC dc, const RECT& rect, SkinState state)
{
    QImage* surface = detail::SurfaceOf(dc);
    // The inset below takes a pixel off each dimension, so a face narrower or lower than two
    // pixels would have no area left.
    if (surface == nullptr || rect.right - rect.left < 2 || rect.bottom - rect.top < 2)
        return;
    const StateColours& c = ColoursOf(state);
    QPainter painter(surface);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = ToRectF(rect);
    QLinearGradient gradient(outer.topLeft(), outer.bottomLeft());
    gradient.setColorAt(0, c.top);
    gradient.setColorAt(1, c.bottom);
    painter.setPen(QPen(c.border, 1));
    painter.setBrush(gradient);
    // The half-pixel inset centres the one-pixel pen on pixel centres: for a rectangle from 0 to
    // 20 the edges run at 0.5 and 19.5 and fill columns 0 and 19. Without it the antialiased
    // border would blur over two columns.
    painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void PaintSkinChevron(HDC dc, const RECT& rect, SkinChevron direction, SkinState state)
{
    QImage* surface = detail::SurfaceOf(dc);
    if (surface == nullptr)
        return;
    const QRectF box = ToRectF(rect);
    // Half the span of the chevron's open side: a 20 by 16 box gives 16 * 0.22 = 3.52, so a down
    // chevron is 7.04 wide and 3.52 high.
    const qreal w = std::min(box.width(), box.height()) * 0.22;
    const QPointF c = box.center();
    QPainterPath path;
    switch (direction) {
    case SkinChevron::down:
        path.moveTo(c.x() - w, c.y() - w / 2), path.lineTo(c.x(), c.y() + w / 2), path.lineTo(c.x() + w, c.y() - w / 2);
        break;
    case SkinChevron::up:
        path.moveTo(c.x() - w, c.y() + w / 2), path.lineTo(c.x(), c.y() - w / 2), path.lineTo(c.x() + w, c.y() + w / 2);
        break;
    case SkinChevron::right:
        path.moveTo(c.x() - w / 2, c.y() - w), path.lineTo(c.x() + w / 2, c.y()), path.lineTo(c.x() - w / 2, c.y() + w);
        break;
    case SkinChevron::left:
        path.moveTo(c.x() + w / 2, c.y() - w), path.lineTo(c.x() - w / 2, c.y()), path.lineTo(c.x() + w / 2, c.y() + w);
        break;
    }
    QPainter painter(surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ColoursOf(state).glyph, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

}  // namespace platform::ui
