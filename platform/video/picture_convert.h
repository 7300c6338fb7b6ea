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

// What of the picture a window shows and at what size: `part` in 1/10000 of the picture's
// width and height (the viewport), `shown` in pixels (0 x 0: the part's own size).
struct PictureView {
    RECT part{0, 0, 10000, 10000};
    SIZE shown{0, 0};

    bool operator==(const PictureView& other) const
    {
        return part.left == other.part.left && part.top == other.part.top && part.right == other.part.right &&
               part.bottom == other.part.bottom && shown.cx == other.shown.cx && shown.cy == other.shown.cy;
    }
};

class PictureConverter {
public:
    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // A 32-bit bitmap of the view's part of the picture, scaled once to the size shown (a size
    // beyond kMaxPictureSide keeps the part's own); null on failure. Overlay text i goes to
    // corner i % 4 (top-left, top-right, bottom-right, bottom-left), its lines stacked, at the
    // font's own size whatever the scale.
    HBITMAP ToBitmap(const AVFrame& frame, const PictureAdjust& adjust, const PictureView& view,
                     const std::map<int, std::wstring>& overlay);
    // The picture (scaled to width x height unless either is 0) as a 24-bit bottom-up BMP,
    // written to a new file beside `path` and renamed over it.
    bool WriteBmp(const AVFrame& frame, const PictureAdjust& adjust, int width, int height, const std::wstring& path);

private:
    // The pixels of `source` scaled to rows of `width` x `height` pixels in `format` at `rows`
    // with `stride` bytes apart.
    bool Scale(const AVFrame& frame, const RECT& source, const PictureAdjust& adjust, int width, int height,
               int format, uint8_t* rows, int stride);

    SwsContext* scaler_ = nullptr;
    // What the scaler was made for, so that its colour tables are set only when it is new.
    struct {
        int source_width = 0;
        int source_height = 0;
        int source_format = -1;
        int width = 0;
        int height = 0;
        int format = -1;
        PictureAdjust adjust;
    } made_;
};

}  // namespace platform::video
