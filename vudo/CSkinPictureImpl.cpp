/*
 * Holds one bitmap handle, owned or borrowed, and carries out the loading, drawing, saving and
 * turning behind the picture class. New bitmaps enter through replace, which deletes an owned
 * predecessor, so load_file and transform call it last, once the new bitmap exists. Drawing
 * selects the bitmap into a short-lived memory DC and copies from there to the caller's DC. Saving
 * and turning work on a CDib filled from the bitmap instead.
 */
#include "CSkinPictureImpl.h"

#include "CDib.h"
#include "FileOpen.h"
#include "gdi/CBitmap.h"
#include "gdi/CDC.h"
#include "gdi/pictures.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Skin picture files are small; anything larger is not read.
constexpr long kMaxPictureFileBytes = 64L * 1024 * 1024;

// A memory DC compatible with another, with a bitmap selected for the length of one draw.
class SelectedBitmap {
public:
    SelectedBitmap(HDC compatible, HBITMAP bitmap) : m_dc(CreateCompatibleDC(compatible))
    {
        // SelectObject gives null on failure, for example when the bitmap is already selected in
        // another DC; m_previous then stays null and get() reports no DC.
        if (m_dc != nullptr)
            m_previous = SelectObject(m_dc, bitmap);
    }
    ~SelectedBitmap()
    {
        // The DC's first bitmap is put back before the DC goes, which releases the picture's
        // bitmap for later selection or deletion.
        if (m_previous != nullptr)
            SelectObject(m_dc, m_previous);
        if (m_dc != nullptr)
            DeleteDC(m_dc);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;

    HDC get() const { return m_previous != nullptr ? m_dc : nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

HDC OutputOf(CDC* dc) { return dc == nullptr ? nullptr : dc->GetSafeHdc(); }

} // namespace

CSkinPictureImpl::~CSkinPictureImpl() { replace(nullptr, false); }

HBITMAP CSkinPictureImpl::detach()
{
    // A borrowed handle is not handed out, since the receiver would take it as its own to delete.
    HBITMAP bitmap = m_borrowed ? nullptr : m_bitmap;
    m_bitmap = nullptr;
    m_borrowed = false;
    return bitmap;
}

void CSkinPictureImpl::replace(HBITMAP bitmap, bool borrowed)
{
    // An owned handle is deleted before the new one is stored, so the held handle must not be
    // passed back in.
    if (m_bitmap != nullptr && !m_borrowed)
        DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    m_borrowed = borrowed;
}

bool CSkinPictureImpl::size(SIZE& size) const
{
    BITMAP description{};
    if (m_bitmap == nullptr || GetObjectW(m_bitmap, sizeof(description), &description) == 0)
        return false;
    size = SIZE{description.bmWidth, description.bmHeight};
    return true;
}

HBITMAP CSkinPictureImpl::duplicate(HBITMAP bitmap)
{
    BITMAP description{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(description), &description) == 0)
        return nullptr;
    // With a null buffer the call returns the byte count needed.
    const LONG size = GetBitmapBits(bitmap, 0, nullptr);
    if (size <= 0)
        return nullptr;
    std::vector<BYTE> bits(static_cast<std::size_t>(size) + 1);
    if (GetBitmapBits(bitmap, size, bits.data()) != size)
        return nullptr;
    return CreateBitmap(description.bmWidth, description.bmHeight, description.bmPlanes, description.bmBitsPixel,
                        bits.data());
}

int CSkinPictureImpl::load_file(const std::wstring& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(vudo::OpenFile(path, "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return 0;
    const long length = std::ftell(file.get());
    if (length > kMaxPictureFileBytes) {
        vudo::ReportBadFile(path, "larger than " + std::to_string(kMaxPictureFileBytes) + " bytes");
        return 0;
    }
    // ftell gives -1 when it fails, so that case ends here too.
    if (length <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        vudo::ReportBadFile(path, "is empty");
        return 0;
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(length));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        vudo::ReportBadFile(path, "cannot be read");
        return 0;
    }
    HBITMAP decoded = platform::DecodePicture(bytes.data(), bytes.size());
    if (decoded == nullptr) {
        vudo::ReportBadFile(path, "is not a picture that can be shown");
        return 0;
    }
    replace(decoded, false);
    return 1;
}

bool CSkinPictureImpl::cell(int cols, int col, int rows, int row, RECT& cell) const
{
    SIZE whole{};
    if (cols == 0 || rows == 0 || !size(whole))
        return false;
    // Whole-number division: 100 pixels in 3 columns gives 33 each, so column 2 spans 66 to 99 and
    // the last pixel belongs to no cell.
    const LONG width = whole.cx / cols;
    const LONG height = whole.cy / rows;
    cell = RECT{col * width, row * height, col * width + width, row * height + height};
    return true;
}

int CSkinPictureImpl::blit(CDC* dc, int x, int y, int width, int height, int x_source, int y_source) const
{
    SIZE whole{};
    HDC output = OutputOf(dc);
    if (output == nullptr || width <= 0 || height <= 0 || !size(whole))
        return 0;
    // Only the part of the source inside the bitmap is drawn, at its own place.
    const long long left = std::max<long long>(x_source, 0);
    const long long top = std::max<long long>(y_source, 0);
    // The sum is taken in 64 bits, so a large offset plus width cannot overflow.
    const long long right = std::min<long long>(static_cast<long long>(x_source) + width, whole.cx);
    const long long bottom = std::min<long long>(static_cast<long long>(y_source) + height, whole.cy);
    if (right <= left || bottom <= top)
        return 0;
    const SelectedBitmap source(output, m_bitmap);
    if (source.get() == nullptr)
        return 0;
    // The target shifts by what was cut at the left and top: x 100, x_source -5 and width 20 on a
    // bitmap 10 wide copies columns 0 to 9 to x 105.
    return BitBlt(output, static_cast<int>(x + (left - x_source)), static_cast<int>(y + (top - y_source)),
                  static_cast<int>(right - left), static_cast<int>(bottom - top), source.get(),
                  static_cast<int>(left), static_cast<int>(top), SRCCOPY);
}

int CSkinPictureImpl::stretch(CDC* dc, const RECT& dest, const RECT& source) const
{
    HDC output = OutputOf(dc);
    const long long width = static_cast<long long>(dest.right) - dest.left;
    const long long height = static_cast<long long>(dest.bottom) - dest.top;
    const long long source_width = static_cast<long long>(source.right) - source.left;
    const long long source_height = static_cast<long long>(source.bottom) - source.top;
    // Reversed or empty rectangles are refused, so no mirrored stretch happens; the differences
    // are taken in 64 bits and must fit the int arguments of StretchBlt.
    if (output == nullptr || m_bitmap == nullptr || width <= 0 || height <= 0 || source_width <= 0 ||
        source_height <= 0 || width > INT32_MAX || height > INT32_MAX || source_width > INT32_MAX ||
        source_height > INT32_MAX)
        return 0;
    const SelectedBitmap selected(output, m_bitmap);
    if (selected.get() == nullptr)
        return 0;
    // The blit reads only the part of the source inside the bitmap, scaled to its share of dest.
    return StretchBlt(output, dest.left, dest.top, static_cast<int>(width), static_cast<int>(height), selected.get(),
                      source.left, source.top, static_cast<int>(source_width), static_cast<int>(source_height),
                      SRCCOPY);
}

int CSkinPictureImpl::pixel(int x, int y, COLORREF* colour) const
{
    if (m_bitmap == nullptr || colour == nullptr)
        return 0;
    HDC screen = GetDC(nullptr);
    int done = 0;
    {
        // The inner block ends the selection and deletes the memory DC before the screen DC is
        // released.
        const SelectedBitmap selected(screen, m_bitmap);
        if (selected.get() != nullptr) {
            *colour = ::GetPixel(selected.get(), x, y);
            // This is set for a point outside the bitmap too; the colour is then CLR_INVALID.
            done = 1;
        }
    }
    ReleaseDC(nullptr, screen);
    return done;
}

int CSkinPictureImpl::save(const std::wstring& path, int format) const
{
    if (format != 0 && format != 1)
        return 0;
    vudoctstype::CDib dib;
    if (!dib.FromBitmap(m_bitmap))
        return 0;
    return (format == 0 ? dib.SaveBmp(path) : dib.SaveJpeg(path)) ? 1 : 0;
}

int CSkinPictureImpl::transform(const char* steps)
{
    vudoctstype::CDib dib;
    if (!dib.FromBitmap(m_bitmap))
        return 0;
    for (const char* step = steps; *step != '\0'; ++step) {
        // Any letter other than m or f counts as a quarter turn.
        const bool done = *step == 'm' ? dib.Mirror() : *step == 'f' ? dib.Flip() : dib.Rotate90();
        if (!done)
            return 0;
    }
    HBITMAP turned = dib.ToBitmap();
    if (turned == nullptr)
        return 0;
    // The result is owned even when the source was borrowed; a borrowed source is let go, not
    // deleted.
    replace(turned, false);
    return 1;
}
