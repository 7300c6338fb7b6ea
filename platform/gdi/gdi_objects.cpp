/*
 * Keeps the drawing objects in one table keyed by handle and works out which image a DC draws on.
 * Inserting hands ownership to the table, and erasing a handle destroys its object. One pointer
 * remembers the DC whose presented picture is still only kept; SurfaceOf settles that picture
 * before it returns an image, so drawing starts from the pixels the DC shows. Neither the table
 * nor that pointer is locked.
 */
#include "gdi_objects.h"

#include <QPainter>

#include <cstdint>
#include <map>
#include <utility>

namespace platform::detail {

namespace {

std::uintptr_t g_next = 0x10000;
// The one DC whose shown picture is kept rather than copied (a paint is not nested in another).
DcObject* g_presenting = nullptr;

std::map<HGDIOBJ, std::unique_ptr<GdiObject>>& Objects()
{
    // Never destroyed: objects of static lifetime may delete their handles at exit.
    static auto* objects = new std::map<HGDIOBJ, std::unique_ptr<GdiObject>>();
    return *objects;
}

}  // namespace

HGDIOBJ InsertObject(std::unique_ptr<GdiObject> object)
{
    // The handle is a counter value, not an address: 0x10000 first, then 0x10004. An unknown
    // handle therefore just misses in the map.
    auto handle = reinterpret_cast<HGDIOBJ>(g_next);
    g_next += 4;
    Objects().emplace(handle, std::move(object));
    return handle;
}

GdiObject* FindObject(HGDIOBJ handle)
{
    const auto found = Objects().find(handle);
    return found == Objects().end() ? nullptr : found->second.get();
}

bool EraseObject(HGDIOBJ handle) { return Objects().erase(handle) == 1; }

DcObject::~DcObject()
{
    // Without this, the next SettlePresented would reach a destroyed DC. A picture still kept is
    // dropped undrawn.
    if (g_presenting == this)
        g_presenting = nullptr;
}

QImage* SurfaceOf(HDC dc)
{
    DcObject* object = FindDc(dc);
    if (object == nullptr)
        return nullptr;
    QImage* surface = nullptr;
    switch (object->kind) {
    case DcObject::Kind::memory:
        if (BitmapObject* bitmap = FindBitmap(object->bitmap))
            surface = &bitmap->image;
        break;
    case DcObject::Kind::image:
        surface = object->image;
        break;
    case DcObject::Kind::screen:
        break;
    }
    if (surface != nullptr)
        SettlePresented(surface);
    return surface;
}

void Present(DcObject& dc, const QImage& picture)
{
    // Draws any earlier kept picture into its own DC's image first, since the pointer can name
    // only one DC.
    SettlePresented(nullptr);
    dc.presented = picture;
    g_presenting = &dc;
}

QImage TakePresented(DcObject& dc)
{
    if (g_presenting == &dc)
        g_presenting = nullptr;
    return std::exchange(dc.presented, QImage());
}

// A null surface settles whatever is kept.
void SettlePresented(const QImage* surface)
{
    DcObject* dc = g_presenting;
    // Copies of a QImage share pixels, so equal constBits means the surface is the kept picture's
    // source.
    if (dc == nullptr ||
        (surface != nullptr && surface != dc->image && surface->constBits() != dc->presented.constBits()))
        return;
    g_presenting = nullptr;
    const QImage picture = std::exchange(dc->presented, QImage());
    if (dc->image == nullptr || picture.isNull())
        return;
    QPainter painter(dc->image);
    // Source mode replaces the destination pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture);
}

QImage::Format FormatOfDepth(int bits_per_pixel)
{
    switch (bits_per_pixel) {
    case 32:
        return QImage::Format_RGB32;
    case 24:
        return QImage::Format_BGR888;
    case 16:
        return QImage::Format_RGB555;
    case 8:
        return QImage::Format_Indexed8;
    default:
        return QImage::Format_Invalid;
    }
}

}  // namespace platform::detail
