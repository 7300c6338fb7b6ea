#include "gdi_objects.h"

#include <cstdint>
#include <map>

namespace platform::detail {

namespace {

std::uintptr_t g_next = 0x10000;

std::map<HGDIOBJ, std::unique_ptr<GdiObject>>& Objects()
{
    // Never destroyed: objects of static lifetime may delete their handles at exit.
    static auto* objects = new std::map<HGDIOBJ, std::unique_ptr<GdiObject>>();
    return *objects;
}

}  // namespace

HGDIOBJ InsertObject(std::unique_ptr<GdiObject> object)
{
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

QImage* SurfaceOf(HDC dc)
{
    DcObject* object = FindDc(dc);
    if (object == nullptr)
        return nullptr;
    switch (object->kind) {
    case DcObject::Kind::memory: {
        BitmapObject* bitmap = FindBitmap(object->bitmap);
        return bitmap == nullptr ? nullptr : &bitmap->image;
    }
    case DcObject::Kind::image:
        return object->image;
    case DcObject::Kind::screen:
        break;
    }
    return nullptr;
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
