/*
 * Offers loading, drawing, copying and turning of one bitmap as thin calls onto CSkinPictureImpl,
 * which holds the handle and does the GDI work. Drawing comes down to a source rectangle, taken
 * from an offset, a grid cell or the caller, which goes to blit for unscaled copies or to stretch
 * for scaled ones. Cell methods first ask the implementation for the cell's rectangle and give 0
 * when there is none.
 */
#include "CSkinPicture.h"

#include "CNVRPath.h"
#include "picture_manager.h"

#include "CSkinPictureImpl.h"
#include "gdi/CBitmap.h"

#include <algorithm>

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

} // namespace

CSkinPicture::CSkinPicture() : m_impl(std::make_unique<CSkinPictureImpl>()) {}
CSkinPicture::~CSkinPicture() = default;

HBITMAP CSkinPicture::GetBitmap() const { return m_impl->bitmap(); }
HBITMAP CSkinPicture::Detach() { return m_impl->detach(); }
// The picture takes ownership: the handle is deleted when replaced or at destruction, so the
// caller must not delete it.
void CSkinPicture::SetBitmap(HBITMAP bitmap) { m_impl->replace(bitmap, false); }

int CSkinPicture::Attach(HBITMAP bitmap)
{
    // Borrowed: the caller keeps ownership and must keep the bitmap alive while it is held here.
    m_impl->replace(bitmap, true);
    return 1;
}

HBITMAP CSkinPicture::DuplicateBitmap() const { return CSkinPictureImpl::duplicate(m_impl->bitmap()); }

int CSkinPicture::CopyBitmap(CBitmap* bitmap)
{
    // Copied before the held bitmap is let go, so a failed copy changes nothing.
    HBITMAP copy = bitmap == nullptr ? nullptr : CSkinPictureImpl::duplicate(bitmap->GetSafeHandle());
    if (copy == nullptr)
        return 0;
    m_impl->replace(copy, false);
    return 1;
}

int CSkinPicture::CopyTo(CBitmap* bitmap) const
{
    if (bitmap == nullptr)
        return 0;
    HBITMAP copy = DuplicateBitmap();
    if (copy == nullptr)
        return 0;
    // Ownership of the copy passes to the target only if Attach succeeds; otherwise it is deleted
    // here.
    if (!bitmap->Attach(copy)) {
        DeleteObject(copy);
        return 0;
    }
    return 1;
}

int CSkinPicture::GetSize(SIZE* size) const { return size != nullptr && m_impl->size(*size) ? 1 : 0; }

int CSkinPicture::GetPixel(int x, int y, COLORREF* colour) const { return m_impl->pixel(x, y, colour); }

int CSkinPicture::GetCellPixel(int x, int y, COLORREF* colour, int cols, int col, int rows, int row) const
{
    RECT cell{};
    if (!m_impl->cell(cols, col, rows, row, cell))
        return 0;
    // x and y count from the cell's corner: in cells 16 wide, x 3 of column 2 reads bitmap column
    // 35.
    return m_impl->pixel(x + cell.left, y + cell.top, colour);
}

// The program's bitmap resources are files of the skin: res<number>.bmp in the skin folder.
int CSkinPicture::LoadBitmapResource(UINT id)
{
    const std::wstring& folder = vudo::get_picture_manager().folder();
    if (folder.empty())
        return 0;
    return LoadFile(folder + vudo::CNVRPath::path_separator + L"res" + std::to_wstring(id) + L".bmp");
}
int CSkinPicture::LoadResource(UINT, const std::wstring&) { return 0; }
int CSkinPicture::LoadFile(const std::wstring& path) { return m_impl->load_file(path); }

int CSkinPicture::Draw(CDC* dc, RECT dest, int x_source, int y_source) const
{
    return m_impl->blit(dc, dest.left, dest.top, Width(dest), Height(dest), x_source, y_source);
}

int CSkinPicture::DrawAt(CDC* dc, int x, int y, int x_source, int y_source) const
{
    SIZE size{};
    if (!m_impl->size(size))
        return 0;
    // Covers the rest of the bitmap from the offset on: 100 wide from 30 draws 70. An offset past
    // the end gives a width of 0 or less, which blit refuses.
    return m_impl->blit(dc, x, y, size.cx - x_source, size.cy - y_source, x_source, y_source);
}

int CSkinPicture::StretchPart(CDC* dc, RECT dest, RECT source) const { return m_impl->stretch(dc, dest, source); }

int CSkinPicture::StretchDraw(CDC* dc, RECT dest, int x_source, int y_source) const
{
    SIZE size{};
    if (!m_impl->size(size) || size.cx - x_source <= 0 || size.cy - y_source <= 0)
        return 0;
    return m_impl->stretch(dc, dest, RECT{x_source, y_source, size.cx, size.cy});
}

int CSkinPicture::DrawCellAt(CDC* dc, int x, int y, int cols, int col, int rows, int row) const
{
    RECT cell{};
    if (!m_impl->cell(cols, col, rows, row, cell))
        return 0;
    return m_impl->blit(dc, x, y, Width(cell), Height(cell), cell.left, cell.top);
}

int CSkinPicture::DrawCell(CDC* dc, RECT rect, int cols, int col, int rows, int row) const
{
    RECT cell{};
    if (!m_impl->cell(cols, col, rows, row, cell))
        return 0;
    // Takes the smaller of cell and rect, so nothing spills past the rect or into the next cell: a
    // cell 32 wide in a rect 20 wide draws 20.
    return m_impl->blit(dc, rect.left, rect.top, std::min(Width(cell), Width(rect)), std::min(Height(cell), Height(rect)),
                        cell.left, cell.top);
}

int CSkinPicture::StretchCell(CDC* dc, RECT dest, int cols, int col, int rows, int row) const
{
    RECT cell{};
    if (!m_impl->cell(cols, col, rows, row, cell))
        return 0;
    return m_impl->stretch(dc, dest, cell);
}

int CSkinPicture::DrawCellPartAt(CDC* dc, int x, int y, int x_offset, int y_offset, int cols, int col, int rows,
                                 int row) const
{
    RECT cell{};
    if (!m_impl->cell(cols, col, rows, row, cell))
        return 0;
    // The width shrinks by the offset so that the copy ends at the cell's edge: offset 5 in a cell
    // 32 wide leaves 27.
    return m_impl->blit(dc, x, y, Width(cell) - x_offset, Height(cell) - y_offset, cell.left + x_offset,
                        cell.top + y_offset);
}

int CSkinPicture::DrawCellPart(CDC* dc, RECT rect, int x_offset, int y_offset, int cols, int col, int rows,
                               int row) const
{
    RECT cell{};
    if (!m_impl->cell(cols, col, rows, row, cell))
        return 0;
    return m_impl->blit(dc, rect.left, rect.top, std::min(Width(cell) - x_offset, Width(rect)),
                        std::min(Height(cell) - y_offset, Height(rect)), cell.left + x_offset, cell.top + y_offset);
}

int CSkinPicture::StretchCellPart(CDC* dc, RECT dest, RECT part, int cols, int col, int rows, int row) const
{
    RECT cell{};
    if (!m_impl->cell(cols, col, rows, row, cell))
        return 0;
    // The part is cut at the cell's far edge: in a cell 32 wide, a part from 20 to 40 keeps 12
    // columns, which then fill the whole of dest.
    const LONG width = std::min(Width(cell) - part.left, Width(part));
    const LONG height = std::min(Height(cell) - part.top, Height(part));
    if (width <= 0 || height <= 0)
        return 0;
    const LONG left = cell.left + part.left;
    const LONG top = cell.top + part.top;
    return m_impl->stretch(dc, dest, RECT{left, top, left + width, top + height});
}

int CSkinPicture::StretchCellFrom(CDC* dc, RECT dest, int x_offset, int y_offset, int cols, int col, int rows,
                                  int row) const
{
    RECT cell{};
    // The size check stops a negative offset from making a source out of an empty cell, as when
    // the bitmap has fewer pixels than columns.
    if (!m_impl->cell(cols, col, rows, row, cell) || Width(cell) <= 0 || Height(cell) <= 0)
        return 0;
    return m_impl->stretch(dc, dest, RECT{cell.left + x_offset, cell.top + y_offset, cell.right, cell.bottom});
}

int CSkinPicture::Save(const std::wstring& path, int format) const { return m_impl->save(path, format); }
int CSkinPicture::Mirror() { return m_impl->transform("m"); }
int CSkinPicture::Flip() { return m_impl->transform("f"); }
int CSkinPicture::Rotate90() { return m_impl->transform("r"); }
int CSkinPicture::Rotate180() { return m_impl->transform("fm"); }
// A flip and a mirror make a half turn, and the quarter turn clockwise brings it to 270.
int CSkinPicture::Rotate270() { return m_impl->transform("fmr"); }
