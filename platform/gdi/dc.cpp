/*
 * Resolves DC handles to the images behind them and copies, fills and reads pixels there. Both
 * blits go through Draw, which picks one of three ways: a pixel loop for raster operations and
 * monochrome bitmaps, handing over a whole picture to a presenting DC, or a QPainter copy that may
 * scale. DCs live in the shared object table under their handles. Selection is recorded on both
 * sides, in the DC's bitmap and in the bitmap's selected_in, so CreateCompatibleDC, SelectObject
 * and DeleteDC must change the two together.
 */
#include "dc.h"

#include "platform/core/color.h"
#include "gdi_objects.h"
#include "qt_fonts.h"
#include "qt_gdi.h"
#include "text.h"
#include "platform/windows/window.h"

#include <QPainter>

#include <algorithm>

using platform::detail::BitmapObject;
using platform::detail::DcObject;

namespace {

// The table takes ownership, so the DC lives until ReleaseDC or DeleteDC erases its handle.
HDC InsertDc(std::unique_ptr<DcObject> object)
{
    return static_cast<HDC>(platform::detail::InsertObject(std::move(object)));
}

// The source rectangle clipped to its image, and the destination shrunk by the same share.
struct Blit {
    // In floating point, because the shrunk destination can begin or end inside a pixel.
    QRectF target;
    QRect source;
};

// Expects a source with a width and height above 0, since it divides by them. Example: a source
// from x -10, 40 wide, on an image 20 wide, drawn to x 0, 80 wide, has a scale of 2; columns 0 to
// 19 remain, and the target becomes x 20, 40 wide. Returns false, leaving blit untouched, when
// nothing of the source lies inside the image.
bool ClipSource(const QImage& image, QRectF target, QRect source, Blit& blit)
{
    const QRect inside = source.intersected(image.rect());
    if (inside.isEmpty())
        return false;
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    blit.source = inside;
    blit.target = QRectF(target.left() + (inside.left() - source.left()) * sx,
                         target.top() + (inside.top() - source.top()) * sy, inside.width() * sx, inside.height() * sy);
    return true;
}

// A DC without a live bitmap, such as one on a toolkit image, counts as colour.
bool IsMonochrome(HDC dc)
{
    const DcObject* context = platform::detail::FindDc(dc);
    const BitmapObject* bitmap = context != nullptr ? platform::detail::FindBitmap(context->bitmap) : nullptr;
    return bitmap != nullptr && bitmap->monochrome;
}

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so 0x0000FF becomes 0xFFFF0000.
// The top byte is opaque alpha, which callers mask off before comparing or combining.
QRgb Rgb(COLORREF colour) { return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// Pixel by pixel, unscaled: the raster operations and the conversions between colour and
// monochrome.
BOOL RasterBlit(HDC dest, QRect target, HDC source, QPoint source_origin, DWORD rop)
{
    QImage* to = platform::detail::SurfaceOf(dest);
    const QImage* from = platform::detail::SurfaceOf(source);
    const DcObject* to_dc = platform::detail::FindDc(dest);
    const DcObject* from_dc = platform::detail::FindDc(source);
    // The loop below reads and writes rows as QRgb words, so any other depth is refused.
    // Monochrome pixels are held in such words too, as 0xFFFFFF for white and 0 for black.
    if (to == nullptr || from == nullptr || to->depth() != 32 || from->depth() != 32)
        return FALSE;
    const bool to_mono = IsMonochrome(dest);
    const bool from_mono = IsMonochrome(source);
    // Reading from a copy keeps a blit onto itself right.
    const QImage input = from == to ? from->copy() : QImage();
    const QImage& pixels = from == to ? input : *from;
    const QRgb source_key = Rgb(from_dc->bk_colour) & 0xFFFFFF;
    for (int y = 0; y < target.height(); ++y) {
        const int dy = target.top() + y;
        const int sy = source_origin.y() + y;
        // Skipping single rows and columns clips against both surfaces without shifting which
        // source pixel belongs to which destination pixel.
        if (dy < 0 || dy >= to->height() || sy < 0 || sy >= pixels.height())
            continue;
        auto* row = reinterpret_cast<QRgb*>(to->scanLine(dy));
        const auto* source_row = reinterpret_cast<const QRgb*>(pixels.constScanLine(sy));
        for (int x = 0; x < target.width(); ++x) {
            const int dx = target.left() + x;
            const int sx = source_origin.x() + x;
            if (dx < 0 || dx >= to->width() || sx < 0 || sx >= pixels.width())
                continue;
            QRgb s = source_row[sx] & 0xFFFFFF;
            // The conversion comes before the raster operation. With black text on a white
            // background, SRCAND with a monochrome mask keeps the destination where the mask is
            // white (0xFFFFFF & d is d) and clears it to 0 where the mask is black.
            if (from_mono && !to_mono)
                s = (s == 0xFFFFFF ? Rgb(to_dc->bk_colour) : Rgb(to_dc->text_colour)) & 0xFFFFFF;
            else if (to_mono && !from_mono)
                s = s == source_key ? 0xFFFFFF : 0;
            const QRgb d = row[dx] & 0xFFFFFF;
            QRgb result = s;
            switch (rop) {
            case SRCAND: result = s & d; break;
            case SRCPAINT: result = s | d; break;
            case SRCINVERT: result = s ^ d; break;
            default: break;
            }
            // The operands had their top byte masked off, so it is put back as 255 to keep the
            // pixel opaque.
            row[dx] = 0xFF000000u | result;
        }
    }
    return TRUE;
}

// The one path for both blits. Returns FALSE for a missing surface, an unsupported operation or
// unsuitable sizes, and TRUE when clipping leaves nothing to draw.
BOOL Draw(HDC dest, QRect target, HDC source, QRect source_rect, DWORD rop, bool smooth)
{
    QImage* to = platform::detail::SurfaceOf(dest);
    QImage* from = platform::detail::SurfaceOf(source);
    // QPainter cannot draw on an indexed image, so 8-bit surfaces serve only as sources.
    if (to == nullptr || from == nullptr || to->format() == QImage::Format_Indexed8)
        return FALSE;
    if (rop != SRCCOPY && rop != SRCAND && rop != SRCPAINT && rop != SRCINVERT)
        return FALSE;
    // The pixel loop cannot scale, so the sizes must match before it is entered.
    if (rop != SRCCOPY || IsMonochrome(dest) || IsMonochrome(source)) {
        if (target.size() != source_rect.size() || target.isEmpty())
            return FALSE;
        return RasterBlit(dest, target, source, source_rect.topLeft(), rop);
    }
    if (target.width() <= 0 || target.height() <= 0 || source_rect.width() <= 0 || source_rect.height() <= 0)
        return FALSE;
    // A whole picture onto the whole of a window's opaque paint, at its size: the window shows
    // the picture itself, and the copy is made only if anything else draws there.
    DcObject* to_dc = platform::detail::FindDc(dest);
    // Position, size and pixel format must all agree, because the picture replaces the surface as
    // it is; any difference needs the painter below to place, scale or convert it.
    if (to_dc->presents && from != to && target == to->rect() && source_rect == from->rect() &&
        from->size() == to->size() && from->format() == to->format()) {
        platform::detail::Present(*to_dc, *from);
        return TRUE;
    }
    Blit blit;
    if (!ClipSource(*from, QRectF(target), source_rect, blit))
        return TRUE;
    // Drawing an image onto itself reads from a copy.
    const QImage copy = from == to ? from->copy(blit.source) : QImage();
    // The self-copy has to be taken before painting starts. It holds only the clipped source, so
    // it is drawn from its own origin and not from blit.source.
    QPainter painter(to);
    // Replaces destination pixels outright, where the default mode would blend by the source's
    // alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (from == to)
        painter.drawImage(blit.target, copy, copy.rect());
    else
        painter.drawImage(blit.target, *from, QRectF(blit.source));
    return TRUE;
}

}  // namespace

// Each call inserts a new DC, so each needs its own ReleaseDC.
HDC GetDC(HWND window)
{
    if (window != nullptr && !IsWindow(window))
        return nullptr;
    return InsertDc(std::make_unique<DcObject>());
}

// Ignores the window. Memory and image DCs are refused with 0 and stay alive for DeleteDC, which
// also undoes their bitmap selection.
int ReleaseDC(HWND, HDC dc)
{
    DcObject* object = platform::detail::FindDc(dc);
    if (object == nullptr || object->kind != DcObject::Kind::screen)
        return 0;
    platform::detail::EraseObject(dc);
    return 1;
}

// The given DC is only checked for being live; nothing is copied from it.
HDC CreateCompatibleDC(HDC dc)
{
    if (dc != nullptr && platform::detail::FindDc(dc) == nullptr)
        return nullptr;
    HBITMAP stock = CreateCompatibleBitmap(nullptr, 1, 1);
    if (stock == nullptr)
        return nullptr;
    auto object = std::make_unique<DcObject>();
    object->kind = DcObject::Kind::memory;
    object->bitmap = stock;
    object->stock_bitmap = stock;
    HDC memory = InsertDc(std::move(object));
    // This link waits until after the insertion, because selected_in needs the new DC's handle.
    BitmapObject* bitmap = platform::detail::FindBitmap(stock);
    bitmap->stock = true;
    bitmap->selected_in = memory;
    return memory;
}

BOOL DeleteDC(HDC dc)
{
    DcObject* object = platform::detail::FindDc(dc);
    if (object == nullptr)
        return FALSE;
    // Frees the selected bitmap for use in another DC; unless it is the stock one, it outlives
    // this DC. This comes before the erasures so that no bitmap is left naming a dead DC.
    if (BitmapObject* selected = platform::detail::FindBitmap(object->bitmap))
        selected->selected_in = nullptr;
    if (object->stock_bitmap != nullptr)
        platform::detail::EraseObject(object->stock_bitmap);
    platform::detail::EraseObject(dc);
    return TRUE;
}

// Finds out what the handle is by trying it as a bitmap, then a pen, then a font; a handle of no
// such kind gives null and changes nothing.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DcObject* context = platform::detail::FindDc(dc);
    if (context == nullptr || object == nullptr)
        return nullptr;
    if (BitmapObject* bitmap = platform::detail::FindBitmap(static_cast<HBITMAP>(object))) {
        if (context->kind != DcObject::Kind::memory)
            return nullptr;
        // Selecting the current bitmap again succeeds and returns that same bitmap, as it is also
        // the one replaced.
        if (bitmap->selected_in == dc)
            return object;
        if (bitmap->selected_in != nullptr)
            return nullptr;
        HBITMAP previous = context->bitmap;
        // The old bitmap is released here, so the caller may select it elsewhere or delete it
        // afterwards.
        if (BitmapObject* old = platform::detail::FindBitmap(previous))
            old->selected_in = nullptr;
        bitmap->selected_in = dc;
        context->bitmap = static_cast<HBITMAP>(object);
        return previous;
    }
    if (platform::detail::Find<platform::detail::PenObject>(object) != nullptr) {
        // A DC with no pen set reports the stock black pen, so the caller has a handle to select
        // back later.
        HGDIOBJ previous = context->pen != nullptr ? context->pen : GetStockObject(BLACK_PEN);
        context->pen = static_cast<HPEN>(object);
        return previous;
    }
    // Fonts have their own table in fonts.cpp, hence the different lookup.
    if (platform::QtFontOf(static_cast<HFONT>(object)) != nullptr) {
        HFONT previous = context->font;
        context->font = static_cast<HFONT>(object);
        return previous;
    }
    return nullptr;
}

// Source and destination share one size, so this never scales.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int x_source, int y_source, DWORD rop)
{
    return Draw(dest, QRect(x, y, width, height), source, QRect(x_source, y_source, width, height), rop, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int x_source, int y_source,
                int width_source, int height_source, DWORD rop)
{
    // The stretch mode is read here, so an unknown DC must be refused before Draw gets to check
    // it.
    const DcObject* context = platform::detail::FindDc(dest);
    if (context == nullptr)
        return FALSE;
    return Draw(dest, QRect(x, y, width, height), source, QRect(x_source, y_source, width_source, height_source), rop,
                context->stretch_mode == HALFTONE);
}

// Modes run from 1 to 4; a mode of 5 returns 0 and leaves the current one in place.
int SetStretchBltMode(HDC dc, int mode)
{
    DcObject* context = platform::detail::FindDc(dc);
    if (context == nullptr || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(context->stretch_mode, mode);
}

int GetStretchBltMode(HDC dc)
{
    const DcObject* context = platform::detail::FindDc(dc);
    return context == nullptr ? 0 : context->stretch_mode;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    const QImage* surface = platform::detail::SurfaceOf(dc);
    if (surface == nullptr || !surface->rect().contains(x, y))
        return CLR_INVALID;
    return platform::ToColorRef(QColor(surface->pixel(x, y)));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour)
{
    QImage* surface = platform::detail::SurfaceOf(dc);
    // On an indexed image setPixel takes a table index, not a colour, so such surfaces are refused
    // here though GetPixel reads them.
    if (surface == nullptr || !surface->rect().contains(x, y) || surface->format() == QImage::Format_Indexed8)
        return CLR_INVALID;
    surface->setPixel(x, y, platform::ToQColor(colour).rgb());
    // Reads the pixel back because the format may hold fewer bits: a 5-5-5 surface cannot keep a
    // red of exactly 100.
    return platform::ToColorRef(QColor(surface->pixel(x, y)));
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto brush = std::make_unique<platform::detail::BrushObject>();
    brush->colour = colour;
    return static_cast<HBRUSH>(platform::detail::InsertObject(std::move(brush)));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    QImage* surface = platform::detail::SurfaceOf(dc);
    const auto* fill = platform::detail::Find<platform::detail::BrushObject>(brush);
    if (surface == nullptr || rect == nullptr || fill == nullptr || surface->format() == QImage::Format_Indexed8)
        return 0;
    // A hollow brush paints nothing but still counts as success, as does an empty or inverted
    // rectangle below.
    if (fill->hollow)
        return 1;
    if (rect->right > rect->left && rect->bottom > rect->top) {
        QPainter painter(surface);
        // The right and bottom edges are excluded: left 10 and right 30 fill columns 10 to 29.
        painter.fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                         platform::ToQColor(fill->colour));
    }
    return 1;
}

namespace platform {

// The pointer belongs to the bitmap and is good only while the bitmap lives. Any presentation of
// this image is settled first, since the caller can write through the pointer.
QImage* QtImageOf(HBITMAP bitmap)
{
    BitmapObject* object = detail::FindBitmap(bitmap);
    if (object == nullptr)
        return nullptr;
    detail::SettlePresented(&object->image);
    return &object->image;
}

// The DC borrows the image, which must stay alive until the DC is deleted.
HDC CreateImageDC(QImage* image)
{
    if (image == nullptr || image->isNull())
        return nullptr;
    auto object = std::make_unique<DcObject>();
    object->kind = DcObject::Kind::image;
    object->image = image;
    return InsertDc(std::move(object));
}

// Setting presents is what opens the whole-picture shortcut in Draw; in all else this is an
// ordinary image DC.
HDC CreatePresentingDC(QImage* image)
{
    HDC dc = CreateImageDC(image);
    if (dc != nullptr)
        detail::FindDc(dc)->presents = true;
    return dc;
}

// Gives a null image for an unknown DC.
QImage TakePresentedPicture(HDC dc)
{
    DcObject* object = detail::FindDc(dc);
    return object == nullptr ? QImage() : detail::TakePresented(*object);
}

}  // namespace platform
