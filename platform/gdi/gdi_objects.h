#pragma once
// The table of drawing objects behind bitmap, brush, region and DC handles. Handle values are
// never reused, so a handle kept after DeleteObject or DeleteDC is refused, not misread.
// Drawing objects belong to the UI thread.

#include "gdi_handles.h"

#include <QImage>
#include <QRegion>

#include <memory>

namespace platform::detail {

struct GdiObject {
    virtual ~GdiObject() = default;
};

struct BitmapObject : GdiObject {
    QImage image;
    bool section = false;
    bool top_down = true;
    bool stock = false;
    bool monochrome = false;  // 1 bit per pixel: the image holds only black and white
    HDC selected_in = nullptr;
};

struct BrushObject : GdiObject {
    COLORREF colour = 0;
    bool hollow = false;  // the stock NULL_BRUSH: fills nothing
};

struct PenObject : GdiObject {
    int style = 0;  // PS_SOLID
    int width = 1;
    COLORREF colour = 0;
};

struct RegionObject : GdiObject {
    QRegion region;
};

struct DcObject : GdiObject {
    enum class Kind { screen, memory, image };
    Kind kind = Kind::screen;
    HBITMAP bitmap = nullptr;        // memory DC: the selected bitmap
    HBITMAP stock_bitmap = nullptr;  // memory DC: its 1 x 1 bitmap of creation
    QImage* image = nullptr;         // image DC: the caller's image
    HFONT font = nullptr;
    int stretch_mode = 1;
    COLORREF text_colour = 0x000000;
    COLORREF bk_colour = 0xFFFFFF;
    int bk_mode = 2;  // OPAQUE
    HPEN pen = nullptr;  // null: the stock black pen of creation
    POINT position{0, 0};
    // Image DC of a window's opaque paint: a copy of a whole picture onto the whole image, at
    // its size, keeps the picture (shared, not copied) as what the window shows.
    bool presents = false;
    QImage presented;
    ~DcObject() override;
};

HGDIOBJ InsertObject(std::unique_ptr<GdiObject> object);
GdiObject* FindObject(HGDIOBJ handle);
bool EraseObject(HGDIOBJ handle);

template <typename T>
T* Find(HGDIOBJ handle)
{
    return dynamic_cast<T*>(FindObject(handle));
}

inline BitmapObject* FindBitmap(HBITMAP bitmap) { return Find<BitmapObject>(bitmap); }
inline DcObject* FindDc(HDC dc) { return Find<DcObject>(dc); }

// The image a DC draws on: the selected bitmap's or the caller's; null for the screen.
QImage* SurfaceOf(HDC dc);

// Keeps `picture` as what a presenting DC shows. Until it is taken back, anything that reaches
// the DC's image, or the picture's pixels through another DC or handle (SurfaceOf, QtImageOf, the
// DIB and bitmap bits), first copies it into the DC's image, as drawing it would have done.
void Present(DcObject& dc, const QImage& picture);
void SettlePresented(const QImage* surface);
// The picture the DC keeps, no longer kept; null when it keeps none.
QImage TakePresented(DcObject& dc);

// The image format of a DIB depth (8, 16, 24, 32); QImage::Format_Invalid for any other.
QImage::Format FormatOfDepth(int bits_per_pixel);

// Row stride of a DIB: rows padded to 4 bytes.
constexpr long long DibStride(long long width, int bits_per_pixel) { return ((width * bits_per_pixel + 31) / 32) * 4; }

}  // namespace platform::detail
