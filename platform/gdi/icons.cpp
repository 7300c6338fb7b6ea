/*
 * Loads numbered icon files into the shared handle table and draws them with transparency. The
 * folder must be set before the first load, because LoadIconW refuses everything while it is
 * empty. Loading turns the key colour into zero alpha once, so drawing is a plain blend onto the
 * surface SurfaceOf gives.
 */
#include "icons.h"

#include "gdi_objects.h"
#include "qt_gdi.h"

#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/files/regular_file.h"
#include "platform/files/path_bytes.h"

#include <QPainter>
#include <QString>

#include <limits>
#include <string>

namespace {

struct IconObject : platform::detail::GdiObject {
    QImage image;
};

// A function-local static is built on first use, so the folder can be set even during static
// initialisation.
std::wstring& IconFolder()
{
    static std::wstring folder;
    return folder;
}

// Icons share the table with bitmaps, pens and DCs; the typed lookup gives null for a handle of
// another kind.
IconObject* FindIcon(HICON icon)
{
    return platform::detail::Find<IconObject>(reinterpret_cast<HGDIOBJ>(icon));
}

}  // namespace

HICON LoadIconW(HINSTANCE, LPCWSTR name)
{
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    // A resource number travels in the pointer itself, so a value above 0xFFFF is a real string
    // and is refused unread. Number 7 leads to "/icon7.bmp" under the folder.
    if (id == 0 || id > 0xFFFF || IconFolder().empty())
        return nullptr;
    const std::string path =
        platform::NativePath(platform::PathBytes(IconFolder())) + "/icon" + std::to_string(id) + ".bmp";
    const platform::RegularFileText file = platform::ReadRegularFile(path);
    if (!file.bytes) {
        // A missing file fails quietly; other read failures are reported.
        if (!file.missing)
            platform::ReportFileProblem(path, file.why);
        return nullptr;
    }
    QImage picture;
    if (file.bytes->size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !picture.loadFromData(reinterpret_cast<const uchar*>(file.bytes->data()), static_cast<int>(file.bytes->size()),
                              "BMP")) {
        platform::ReportFileProblem(path, "is not a BMP picture");
        return nullptr;
    }
    // With 32 bits per pixel each row can be walked as QRgb, and there is an alpha byte to clear.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The mask ignores alpha, so magenta matches whatever alpha it was loaded with.
            if ((row[x] & 0xFFFFFF) == 0xFF00FF)
                row[x] = 0;
        }
    }
    auto object = std::make_unique<IconObject>();
    object->image = std::move(picture);
    return reinterpret_cast<HICON>(platform::detail::InsertObject(std::move(object)));
}

BOOL DestroyIcon(HICON icon)
{
    // The type check comes first, so a bitmap or DC handle passed here is not erased.
    return FindIcon(icon) != nullptr && platform::detail::EraseObject(reinterpret_cast<HGDIOBJ>(icon)) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    const IconObject* object = FindIcon(icon);
    QImage* surface = platform::detail::SurfaceOf(dc);
    if (object == nullptr || surface == nullptr)
        return FALSE;
    QPainter painter(surface);
    painter.drawImage(x, y, object->image);
    return TRUE;
}

namespace platform {

void SetIconFolder(const std::wstring& folder) { IconFolder() = folder; }

bool IconSize(HICON icon, int& width, int& height)
{
    const IconObject* object = FindIcon(icon);
    if (object == nullptr)
        return false;
    width = object->image.width();
    height = object->image.height();
    return true;
}

const QImage* QtImageOfIcon(HICON icon)
{
    const IconObject* object = FindIcon(icon);
    return object != nullptr ? &object->image : nullptr;
}

}  // namespace platform
