/*
 * Holds a device-independent bitmap in one memory block, the header followed directly by the
 * pixels, and converts, saves, mirrors and turns it. Each operation that produces an image builds
 * a complete new block and hands it to Assign, so a conversion that fails leaves the former image
 * in place. An object without an image answers false or null.
 */
#include "CDib.h"

#include "BmpFile.h"
#include "DibFunctions.h"
#include "JpegFile.h"

#include <cstring>

namespace vudoctstype {

CDib::~CDib() { Free(); }

void CDib::Free()
{
    m_block.clear();
    m_block.shrink_to_fit();
    m_header = nullptr;
}

void CDib::Assign(std::vector<BYTE> block)
{
    m_block = std::move(block);
    // The header points into the block, so it has to be set anew whenever the block changes; a
    // block too short for a header counts as no image.
    m_header = m_block.size() < sizeof(BITMAPINFOHEADER) ? nullptr : reinterpret_cast<BITMAPINFOHEADER*>(m_block.data());
}

bool CDib::FromBitmap(HBITMAP bitmap)
{
    BITMAPINFOHEADER header{};
    if (bitmap == nullptr || !MakeDib24Header(bitmap, &header))
        return false;
    std::vector<BYTE> block(sizeof(header) + DibImageSize(&header));
    std::memcpy(block.data(), &header, sizeof(header));
    if (!ReadBitmapBits(bitmap, reinterpret_cast<BITMAPINFOHEADER*>(block.data())))
        return false;
    Assign(std::move(block));
    return true;
}

HBITMAP CDib::ToBitmap() const { return m_header == nullptr ? nullptr : CreateBitmapFromDib(m_header); }

bool CDib::SaveBmp(const std::wstring& path) const { return m_header != nullptr && WriteBmpFile(m_header, path); }

bool CDib::SaveJpeg(const std::wstring& path) const { return m_header != nullptr && WriteDibAsJpeg(m_header, path); }

template <typename Place>
bool CDib::Transform(LONG width, LONG height, bool turned, Place place)
{
    if (m_header == nullptr)
        return false;
    BITMAPINFOHEADER header = *m_header;
    header.biWidth = width;
    header.biHeight = height;
    // Turning swaps the sides and so changes the padded row length; the stored image size must
    // follow.
    if (turned)
        header.biSizeImage = DibImageSize(&header);
    std::vector<BYTE> block(sizeof(header) + DibImageSize(&header));
    auto* target = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    *target = header;
    for (LONG y = 0; y < m_header->biHeight; ++y)
        for (LONG x = 0; x < m_header->biWidth; ++x) {
            // The source is read while a separate block is written, so no pixel is overwritten
            // before it is read.
            const auto [nx, ny] = place(x, y);
            DibSetPixel(target, nx, ny, DibGetPixel(m_header, x, y));
        }
    Assign(std::move(block));
    return true;
}

bool CDib::Mirror()
{
    if (m_header == nullptr)
        return false;
    const LONG w = m_header->biWidth;
    return Transform(w, m_header->biHeight, false, [w](LONG x, LONG y) { return std::pair{w - 1 - x, y}; });
}

bool CDib::Flip()
{
    if (m_header == nullptr)
        return false;
    const LONG h = m_header->biHeight;
    return Transform(m_header->biWidth, h, false, [h](LONG x, LONG y) { return std::pair{x, h - 1 - y}; });
}

bool CDib::Rotate90()
{
    if (m_header == nullptr)
        return false;
    const LONG w = m_header->biWidth;
    // With w 3 and a height of 2, (0, 0) goes to (0, 2) and (2, 1) to (1, 0), inside the new 2 by
    // 3 image.
    return Transform(m_header->biHeight, w, true, [w](LONG x, LONG y) { return std::pair{y, w - 1 - x}; });
}

} // namespace vudoctstype
