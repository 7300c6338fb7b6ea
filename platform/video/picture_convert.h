#pragma once
// Decoded pictures to RGB: a bitmap for painting (with the overlay texts drawn on it) and a
// 24-bit BMP file for snapshots. UI thread only; each converter keeps its scaler between
// pictures of the same size.

#include "platform/core/win32_types.h"
#include "platform/gdi/gdi_handles.h"

#include <map>
#include <string>

struct AVFrame;
struct SwsContext;

namespace platform::video {

// Brightness, contrast, saturation and hue, each -128..127 around 0 (no change); hue is kept
// but not applied.
struct PictureAdjust {
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    int hue = 0;
};

class PictureConverter {
public:
    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // A 32-bit bitmap of the picture's size; null on failure. Overlay text i goes to corner
    // i % 4 (top-left, top-right, bottom-right, bottom-left), its lines stacked.
    HBITMAP ToBitmap(const AVFrame& frame, const PictureAdjust& adjust, const std::map<int, std::wstring>& overlay);
    // The picture (scaled to width x height unless either is 0) as a 24-bit bottom-up BMP,
    // written to a new file beside `path` and renamed over it.
    bool WriteBmp(const AVFrame& frame, const PictureAdjust& adjust, int width, int height, const std::wstring& path);

private:
    // Rows of `width` x `height` pixels in `format` at `rows` with `stride` bytes apart.
    bool Scale(const AVFrame& frame, const PictureAdjust& adjust, int width, int height, int format, uint8_t* rows,
               int stride);

    SwsContext* scaler_ = nullptr;
};

}  // namespace platform::video
