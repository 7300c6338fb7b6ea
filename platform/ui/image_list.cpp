/*
 * Keeps rows of small images in heap objects whose address is the handle, and draws one of them,
 * with its overlay if asked, onto a DC's picture. Each call looks its handle up in the one set of
 * live lists first, so null or a handle outside the set is refused without being read. Adding cuts
 * a bitmap up and settles there and then whether a pixel is opaque or fully transparent; drawing
 * just paints the result. The set has no lock, so all calls must come from one thread.
 */
#include "ui/image_list.h"

#include "gdi/gdi_objects.h"
#include "gdi/qt_gdi.h"

#include <QPainter>

#include <array>
#include <set>
#include <vector>

struct ImageListObject {
    int cx = 0;
    int cy = 0;
    std::vector<QImage> images;        // ARGB32, cx by cy
    std::array<int, 16> overlays{};    // overlay n -> image index, -1 when unset
};

namespace {

std::set<HIMAGELIST>& Lists()
{
    // Never freed, so it is still there for lists destroyed while the program's other statics go.
    static auto* lists = new std::set<HIMAGELIST>();
    return *lists;
}

ImageListObject* Find(HIMAGELIST list)
{
    return list != nullptr && Lists().count(list) != 0 ? list : nullptr;
}

int AddImages(ImageListObject& list, const QImage& source, const QImage* mask_bits, QRgb mask_colour, bool masked)
{
    if (source.width() < list.cx || source.height() < list.cy)
        return -1;
    const int first = static_cast<int>(list.images.size());
    // A bitmap 50 wide cut for cx 16 gives images at x = 0, 16 and 32; the last 2 columns, and
    // rows below cy, are left out.
    for (int x = 0; x + list.cx <= source.width(); x += list.cx) {
        QImage image = source.copy(x, 0, list.cx, list.cy).convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < list.cy; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int column = 0; column < list.cx; ++column) {
                bool clear = masked && (line[column] & 0xFFFFFF) == (mask_colour & 0xFFFFFF);
                if (mask_bits != nullptr && (mask_bits->pixel(x + column, row) & 0xFFFFFF) != 0)
                    clear = true;
                // A cleared pixel loses its colour too; a kept one gets full alpha, whatever the
                // bitmap had there.
                line[column] = clear ? 0 : (line[column] | 0xFF000000u);
            }
        }
        list.images.push_back(std::move(image));
    }
    return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto* list = new ImageListObject;
    list->cx = cx;
    list->cy = cy;
    // 0 would name the first image, so unset overlays need -1.
    list->overlays.fill(-1);
    Lists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    if (Find(list) == nullptr)
        return FALSE;
    Lists().erase(list);
    delete list;
    return TRUE;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask)
{
    ImageListObject* object = Find(list);
    const QImage* image = platform::QtImageOf(bitmap);
    if (object == nullptr || image == nullptr)
        return -1;
    // COLORREF keeps red in the lowest byte and QRgb in the third, so the colour is rebuilt from
    // its parts: 0x0000FF becomes 0xFFFF0000.
    const QRgb colour = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    return AddImages(*object, *image, nullptr, colour, true);
}

int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask)
{
    ImageListObject* object = Find(list);
    const QImage* image = platform::QtImageOf(bitmap);
    if (object == nullptr || image == nullptr)
        return -1;
    const QImage* mask_image = mask != nullptr ? platform::QtImageOf(mask) : nullptr;
    // AddImages reads the mask at the bitmap's own coordinates, so a mask of another size is
    // dropped and all pixels stay opaque.
    if (mask_image != nullptr && mask_image->size() != image->size())
        mask_image = nullptr;
    return AddImages(*object, *image, mask_image, 0, false);
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    const ImageListObject* object = Find(list);
    return object == nullptr ? 0 : static_cast<int>(object->images.size());
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    const ImageListObject* object = Find(list);
    if (object == nullptr || cx == nullptr || cy == nullptr)
        return FALSE;
    *cx = object->cx;
    *cy = object->cy;
    return TRUE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay)
{
    ImageListObject* object = Find(list);
    if (object == nullptr || overlay < 1 || overlay > 15 || image < 0 ||
        image >= static_cast<int>(object->images.size()))
        return FALSE;
    object->overlays[static_cast<size_t>(overlay)] = image;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    const ImageListObject* object = Find(list);
    QImage* surface = platform::detail::SurfaceOf(dc);
    if (object == nullptr || index < 0 || index >= static_cast<int>(object->images.size()))
        return FALSE;
    if (surface == nullptr)
        return TRUE;  // the screen DC shows nothing
    QPainter painter(surface);
    painter.drawImage(x, y, object->images[static_cast<size_t>(index)]);
    // INDEXTOOVERLAYMASK(3) is 0x300 and gives 3; the mask leaves four bits, so the number fits
    // the 16 entries.
    const UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
    if (overlay != 0) {
        const int image = object->overlays[overlay];
        if (image >= 0)
            painter.drawImage(x, y, object->images[static_cast<size_t>(image)]);
    }
    return TRUE;
}

namespace platform::ui {

bool IsImageList(HIMAGELIST list)
{
    return Find(list) != nullptr;
}

}  // namespace platform::ui
