#pragma once

#include "gdi/bitmaps.h"

#include <string>
#include <vector>

namespace vudoctstype {

// One 24-bit DIB in a single block: the 40-byte header followed by bottom-up rows.
class CDib {
public:
    CDib() = default;
    virtual ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    void Free();
    // Takes the block (header and rows) in place of the held one.
    void Assign(std::vector<BYTE> block);
    bool FromBitmap(HBITMAP bitmap);
    // A new bitmap in the screen's format; null when empty.
    HBITMAP ToBitmap() const;
    bool SaveBmp(const std::wstring& path) const;
    bool SaveJpeg(const std::wstring& path) const;
    bool Mirror();
    bool Flip();
    // A quarter turn clockwise.
    bool Rotate90();

    const BITMAPINFOHEADER* Header() const { return m_header; }

private:
    template <typename Place>
    bool Transform(LONG width, LONG height, bool turned, Place place);

    std::vector<BYTE> m_block;
    BITMAPINFOHEADER* m_header = nullptr;
};

} // namespace vudoctstype
