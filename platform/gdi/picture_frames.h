#pragma once
// A picture file decoded whole, as the OLE picture loader and GDI+ images give it: BMP, JPEG,
// GIF (every frame, with the delays the file gives), PNG and ICO, from a file or from memory,
// with its size in HIMETRIC units. Drawing blends the picture over what is there, so its
// transparent parts leave the destination as it was.

#include "gdi_handles.h"

#include <QImage>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PictureFrames {
public:
    // Null for bytes of another format, damaged data, or pictures over the decoder's cap (all
    // frames counted together).
    static std::unique_ptr<PictureFrames> FromMemory(const void* bytes, std::size_t size);
    static std::unique_ptr<PictureFrames> FromFile(const std::wstring& path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Hundredths of a millimetre at the screen's resolution.
    SIZE HimetricSize() const;
    unsigned FrameCount() const { return static_cast<unsigned>(frames_.size()); }
    // Hundredths of a second per frame; a GIF frame whose time is missing or 0 gets 10, still
    // pictures 0.
    const std::vector<unsigned>& FrameDelays() const { return delays_; }
    // Frame `index` scaled onto the rectangle; FALSE for an unknown DC or index.
    BOOL DrawFrame(HDC dc, unsigned index, int x, int y, int width, int height) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<QImage> frames_;
    std::vector<unsigned> delays_;
};

}  // namespace platform
