#include "picture_manager.h"

#include "CNVRPath.h"
#include "CSkinPicture.h"
#include "IResolution.h"
#include "NamedFile.h"
#include "SkinNames.h"
#include "control_manager.h"
#include "gdi/dc.h"

namespace vudo {

namespace {

// A copy of the bitmap stretched by the resolution factors (also when both are 1).
HBITMAP scaled_copy(HBITMAP source)
{
    BITMAP description{};
    if (source == nullptr || GetObjectW(source, sizeof(description), &description) == 0)
        return nullptr;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    const IResolution& resolution = get_resolution();
    const int width = skin_scaled(description.bmWidth, resolution.get_x_scale());
    const int height = skin_scaled(description.bmHeight, resolution.get_y_scale());
    HBITMAP copy = CreateCompatibleBitmap(screen, width, height);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    if (copy == nullptr || from == nullptr || to == nullptr) {
        if (copy != nullptr)
            DeleteObject(copy);
        copy = nullptr;
    } else {
        HGDIOBJ old_from = SelectObject(from, source);
        HGDIOBJ old_to = SelectObject(to, copy);
        const int old_mode = SetStretchBltMode(to, HALFTONE);
        StretchBlt(to, 0, 0, width, height, from, 0, 0, description.bmWidth, description.bmHeight, SRCCOPY);
        SetStretchBltMode(to, old_mode);
        SelectObject(from, old_from);
        SelectObject(to, old_to);
    }
    for (HDC dc : {from, to})
        if (dc != nullptr)
            DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return copy;
}

} // namespace

picture_manager::~picture_manager() { clear(); }

void picture_manager::set_folder(const std::wstring& folder)
{
    const std::wstring resolved = get_path().resolve(folder);
    if (resolved == m_folder)
        return;
    m_folder = resolved;
    clear();
}

void picture_manager::clear()
{
    for (cache* c : {&m_scaled, &m_unscaled}) {
        for (const auto& [name, bitmap] : *c)
            DeleteObject(bitmap);
        c->clear();
    }
}

HBITMAP picture_manager::load(cache& target, const std::wstring& name, bool scaled)
{
    if (const auto found = target.find(name); found != target.end())
        return found->second;
    CSkinPicture picture;
    const std::wstring path = m_folder + CNVRPath::path_separator + name;
    if (!picture.LoadFile(path)) {
        // Every picture is asked for by the name the skin layout gives it: a missing one is the
        // layout's fault, or the installation's. A picture that is there and broken is told
        // already.
        if (const std::wstring& layout = get_control_manager().path(); !layout.empty())
            NamedFileOpens(get_path().resolve(layout), name, path, "as a picture");
        return nullptr;
    }
    HBITMAP bitmap = scaled ? scaled_copy(picture.GetBitmap()) : picture.Detach();
    // A picture that failed is not remembered: the next request tries the file again.
    if (bitmap == nullptr)
        return nullptr;
    target.emplace(name, bitmap);
    return bitmap;
}

HBITMAP picture_manager::get_picture(const std::wstring& name) { return load(m_scaled, name, true); }

HBITMAP picture_manager::get_picture_unscaled(const std::wstring& name) { return load(m_unscaled, name, false); }

picture_manager& get_picture_manager()
{
    static picture_manager manager;
    return manager;
}

} // namespace vudo
