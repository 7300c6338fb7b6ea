// Edges, focus and drag frames, and the clip box: drawing that the controls need beyond the
// device context's own operations.

#include "ui/commctrl.h"

#include "gdi/dc.h"
#include "gdi/gdi_objects.h"
#include "ui/window_ops.h"

namespace {

void Invert(QImage& image, int x, int y)
{
    // A frame may reach past the surface; each pixel outside is skipped, so the part inside is
    // still drawn.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    const QRgb p = image.pixel(x, y);
    // Alpha 0 becomes 255, or the inverted colour would not show. Inverting an opaque pixel twice
    // restores it, 255 - (255 - 40) = 40, so drawing the same frame again removes it.
    image.setPixel(x, y, qRgba(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p), qAlpha(p) == 0 ? 255 : qAlpha(p)));
}

BOOL InvertFrame(HDC dc, const RECT* rect, int step)
{
    if (rect == nullptr)
        return FALSE;
    QImage* image = platform::detail::SurfaceOf(dc);
    if (image == nullptr)
        return TRUE;  // the screen DC shows nothing
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    const int right = rect->right - 1;
    const int bottom = rect->bottom - 1;
    for (int x = rect->left; x <= right; x += step) {
        Invert(*image, x, rect->top);
        // In a rectangle one pixel high both rows are the same, and a second inversion would undo
        // the first.
        if (bottom != rect->top)
            Invert(*image, x, bottom);
    }
    // The corners are done with the rows. {0, 0, 4, 3} at step 1 inverts x 0 to 3 in rows 0 and 2,
    // then x 0 and 3 in row 1.
    for (int y = rect->top + 1; y < bottom; y += step) {
        Invert(*image, rect->left, y);
        if (right != rect->left)
            Invert(*image, right, y);
    }
    return TRUE;
}

}  // namespace

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    return InvertFrame(dc, rect, 2);
}

BOOL DrawDragFrame(HDC dc, const RECT* rect)
{
    return InvertFrame(dc, rect, 1);
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    if (rect == nullptr)
        return FALSE;
    // A sunken inner edge: shadow on the top and left, highlight on the bottom and right.
    const COLORREF top_left = (edge & BDR_SUNKENINNER) ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF bottom_right = (edge & BDR_SUNKENINNER) ? GetSysColor(COLOR_BTNHIGHLIGHT) : GetSysColor(COLOR_BTNSHADOW);
    // FillRect leaves out the right and bottom edges, so each strip is one pixel thick. Later
    // strips take the shared corners: with all four flags the top right and bottom left pixels get
    // bottom_right.
    auto fill = [&](int l, int t, int r, int b, COLORREF c) {
        HBRUSH brush = CreateSolidBrush(c);
        const RECT side{l, t, r, b};
        FillRect(dc, &side, brush);
        DeleteObject(brush);
    };
    const RECT& r = *rect;
    if (flags & BF_LEFT)
        fill(r.left, r.top, r.left + 1, r.bottom, top_left);
    if (flags & BF_TOP)
        fill(r.left, r.top, r.right, r.top + 1, top_left);
    if (flags & BF_RIGHT)
        fill(r.right - 1, r.top, r.right, r.bottom, bottom_right);
    if (flags & BF_BOTTOM)
        fill(r.left, r.bottom - 1, r.right, r.bottom, bottom_right);
    return TRUE;
}

int GetClipBox(HDC dc, LPRECT rect)
{
    if (rect == nullptr || platform::detail::FindDc(dc) == nullptr)
        return 0;
    // A known DC without a surface gives an empty box and 1; an unknown one gives 0 and leaves the
    // rectangle untouched.
    const QImage* image = platform::detail::SurfaceOf(dc);
    *rect = image == nullptr ? RECT{0, 0, 0, 0} : RECT{0, 0, image->width(), image->height()};
    return image == nullptr ? 1 : 2;  // NULLREGION, SIMPLEREGION
}
