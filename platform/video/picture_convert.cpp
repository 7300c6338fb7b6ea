/*
 * Turns decoded frames into RGB for two outputs: a 32-bit bitmap of the view's part with the
 * overlay texts on it, or a 24-bit BMP file of the whole picture. Both outputs size their own
 * pixel memory and then have Scale fill it. Scale keeps one swscale context and a record of what
 * it was made for, and the two outputs share them. They ask for different pixel formats, so
 * switching between them on one converter rebuilds the context.
 */
#include "platform/video/picture_convert.h"

#include "platform/files/files.h"
#include "platform/files/replacing_file.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/picture_sections.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"
#include "platform/files/path_bytes.h"
#include "platform/video/frame_decoder.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::video {

namespace {

// The adjustment values, -128..127, on the scale swscale takes (16.16 fixed point around
// 0 for brightness and 1.0 for contrast and saturation).
int FixedOffset(int value)
{
    // 64 gives 32768, so contrast becomes 65536 + 32768, or 1.5; -128 gives -65536, which takes
    // contrast down to 0.
    return value * (1 << 16) / 128;
}

constexpr int kOverlayMargin = 4;

// Draws each text in white, without a background, inside a margin of kOverlayMargin pixels.
void DrawOverlay(HBITMAP bitmap, int width, int height, const std::map<int, std::wstring>& overlay)
{
    if (overlay.empty())
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return;
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    static constexpr UINT kCorner[4] = {DT_LEFT | DT_TOP, DT_RIGHT | DT_TOP, DT_RIGHT | DT_BOTTOM, DT_LEFT | DT_BOTTOM};
    for (const auto& [index, text] : overlay) {
        if (text.empty())
            continue;
        RECT area{kOverlayMargin, kOverlayMargin, width - kOverlayMargin, height - kOverlayMargin};
        // DT_CALCRECT draws nothing and overwrites the rectangle it is given, so the measuring
        // works on a copy.
        RECT measured = area;
        DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_NOPREFIX);
        const int text_height = measured.bottom - measured.top;
        // DrawTextW honours DT_BOTTOM only for single-line text, so the area's top is moved down
        // by hand: in a 480-pixel picture, text 32 high runs from 444 to 476.
        if (kCorner[index % 4] & DT_BOTTOM)
            area.top = area.bottom - text_height;
        DrawTextW(dc, text.c_str(), -1, &area, (kCorner[index % 4] & DT_RIGHT) | DT_NOPREFIX | DT_NOCLIP);
    }
    // A bitmap still selected into a DC cannot be deleted, so it is released before it goes back
    // to the caller.
    SelectObject(dc, old);
    DeleteDC(dc);
}

constexpr int kWholeView = 10000;

// The view's part in the picture's pixels, at least 1 x 1, its corner on the chroma grid so
// that every plane starts at a whole sample.
RECT SourceOf(const AVFrame& frame, const RECT& part)
{
    const auto pixels = [](LONG value, int size) {
        return static_cast<LONG>(static_cast<long long>(std::clamp<LONG>(value, 0, kWholeView)) * size / kWholeView);
    };
    RECT source{pixels(part.left, frame.width), pixels(part.top, frame.height), pixels(part.right, frame.width),
                pixels(part.bottom, frame.height)};
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (format != nullptr) {
        // For 4:2:0 the mask clears the lowest bit: a left of 3333 in a 1920-pixel picture is
        // pixel 639 and becomes 638, chroma sample 319.
        source.left &= ~((1 << format->log2_chroma_w) - 1);
        source.top &= ~((1 << format->log2_chroma_h) - 1);
    }
    // The corner is pulled inside the picture first, so that left + 1 never exceeds the width and
    // the clamps below have valid bounds. A part with no width, such as left and right both 5000,
    // comes out one pixel wide.
    source.left = std::min<LONG>(source.left, frame.width - 1);
    source.top = std::min<LONG>(source.top, frame.height - 1);
    source.right = std::clamp<LONG>(source.right, source.left + 1, frame.width);
    source.bottom = std::clamp<LONG>(source.bottom, source.top + 1, frame.height);
    return source;
}

// Hue is left out because it is not applied: a change of hue alone must not reset the colour
// tables.
bool SameAdjust(const PictureAdjust& a, const PictureAdjust& b)
{
    return a.brightness == b.brightness && a.contrast == b.contrast && a.saturation == b.saturation;
}

// Shifting bytes out makes the file's byte order independent of the machine's: 54 as a uint32_t is
// written 36 00 00 00 in hex.
template <typename T>
void AppendLittleEndian(std::vector<uint8_t>& out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

}  // namespace

PictureConverter::~PictureConverter()
{
    // Does nothing for null, as when no picture was ever converted.
    sws_freeContext(scaler_);
}

bool PictureConverter::Scale(const AVFrame& frame, const RECT& source, const PictureAdjust& adjust, int width,
                             int height, int format, uint8_t* rows, int stride)
{
    const int source_width = source.right - source.left;
    const int source_height = source.bottom - source.top;
    // Returns the old context if every parameter matches; otherwise it frees that one and makes
    // another, so the old pointer must not be used after this call.
    SwsContext* scaler = sws_getCachedContext(scaler_, source_width, source_height,
                                              static_cast<AVPixelFormat>(frame.format), width, height,
                                              static_cast<AVPixelFormat>(format), SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (scaler == nullptr) {
        // The old context is already freed here; keeping its pointer would make the destructor
        // free it again.
        scaler_ = nullptr;
        made_ = {};
        return false;
    }
    // The pointer alone proves nothing, since a new context may be allocated at the address of the
    // freed one; the parameters are compared as well.
    const bool same_scaler = scaler == scaler_ && made_.source_width == source_width &&
                             made_.source_height == source_height && made_.source_format == frame.format &&
                             made_.width == width && made_.height == height && made_.format == format;
    scaler_ = scaler;
    // Setting the colour details rebuilds the scaler's tables: only for a new scaler or a new
    // adjustment.
    if (!same_scaler || !SameAdjust(made_.adjust, adjust)) {
        int* inverse = nullptr;
        int* table = nullptr;
        int source_range = 0;
        int target_range = 0;
        int brightness = 0;
        int contrast = 0;
        int saturation = 0;
        // Reads the current tables and ranges so that they go back unchanged, with only the three
        // adjustments replaced.
        if (sws_getColorspaceDetails(scaler_, &inverse, &source_range, &table, &target_range, &brightness, &contrast,
                                     &saturation) >= 0) {
            sws_setColorspaceDetails(scaler_, inverse, source_range, table, target_range,
                                     FixedOffset(adjust.brightness), (1 << 16) + FixedOffset(adjust.contrast),
                                     (1 << 16) + FixedOffset(adjust.saturation));
        }
        made_ = {source_width, source_height, frame.format, width, height, format, adjust};
    }
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (described == nullptr)
        return false;
    int steps[4] = {};
    av_image_fill_max_pixsteps(steps, nullptr, described);
    const uint8_t* planes_in[4] = {};
    // Cropping is done by moving each plane's start to the source corner. For corner (638, 540) in
    // 4:2:0, luma starts at column 638 of row 540 and planes 1 and 2 at sample 319 of row 270. The
    // step is the bytes per sample in that plane, 2 for NV12's interleaved chroma.
    for (int plane = 0; plane < 4 && frame.data[plane] != nullptr; ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        const int x = chroma ? source.left >> described->log2_chroma_w : source.left;
        const int y = chroma ? source.top >> described->log2_chroma_h : source.top;
        planes_in[plane] = frame.data[plane] + static_cast<ptrdiff_t>(y) * frame.linesize[plane] +
                           static_cast<ptrdiff_t>(x) * steps[plane];
    }
    uint8_t* planes[4] = {rows, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    // The slice starts at row 0 because the plane pointers already stand at the corner; fewer rows
    // out than asked for counts as failure.
    return sws_scale(scaler_, planes_in, frame.linesize, 0, source_height, planes, strides) == height;
}

HBITMAP PictureConverter::ToBitmap(const AVFrame& frame, const PictureAdjust& adjust, const PictureView& view,
                                   const std::map<int, std::wstring>& overlay)
{
    const RECT source = SourceOf(frame, view.part);
    int width = view.shown.cx;
    int height = view.shown.cy;
    // One bad side discards both, so the part's own proportions are kept.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        width = source.right - source.left;
        height = source.bottom - source.top;
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreatePictureSection(width, height, &bits);
    if (bitmap == nullptr)
        return nullptr;
    // BGRA rather than BGR0: swscale turns a BGR0 target into BGRA inside its scaler, so a
    // cached scaler asked for BGR0 never matches and would be rebuilt for every picture.
    if (!Scale(frame, source, adjust, width, height, AV_PIX_FMT_BGRA, static_cast<uint8_t*>(bits), width * 4)) {
        DeleteObject(bitmap);
        return nullptr;
    }
    // Drawn last, as the conversion overwrites the whole bitmap.
    DrawOverlay(bitmap, width, height, overlay);
    return bitmap;
}

bool PictureConverter::WriteBmp(const AVFrame& frame, const PictureAdjust& adjust, int width, int height,
                                const std::wstring& path)
{
    // If either side is missing, both come from the frame.
    if (width <= 0 || height <= 0) {
        width = frame.width;
        height = frame.height;
    }
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const int stride = (width * 3 + 3) & ~3;
    const size_t image_bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    constexpr size_t kHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    std::vector<uint8_t> file;
    file.reserve(kHeaders + image_bytes);
    file.push_back('B');
    file.push_back('M');
    AppendLittleEndian<uint32_t>(file, static_cast<uint32_t>(kHeaders + image_bytes));
    AppendLittleEndian<uint32_t>(file, 0);
    AppendLittleEndian<uint32_t>(file, static_cast<uint32_t>(kHeaders));
    AppendLittleEndian<uint32_t>(file, sizeof(BITMAPINFOHEADER));
    AppendLittleEndian<int32_t>(file, width);
    AppendLittleEndian<int32_t>(file, height);
    AppendLittleEndian<uint16_t>(file, 1);
    AppendLittleEndian<uint16_t>(file, 24);
    // The last six header fields: only the second, the image size, is not zero.
    for (int i = 0; i < 6; ++i)
        AppendLittleEndian<uint32_t>(file, i == 1 ? static_cast<uint32_t>(image_bytes) : 0);
    // The conversion runs before the output is opened, so its failure leaves an existing snapshot
    // alone.
    std::vector<uint8_t> rows(image_bytes);
    if (!Scale(frame, RECT{0, 0, frame.width, frame.height}, adjust, width, height, AV_PIX_FMT_BGR24, rows.data(),
               stride))
        return false;
    // A BMP holds its rows bottom-up.
    for (int row = height - 1; row >= 0; --row) {
        const auto* start = rows.data() + static_cast<size_t>(stride) * static_cast<size_t>(row);
        file.insert(file.end(), start, start + stride);
    }

    // Other processes may snapshot to the same file at the same time.
    ReplacingFile out;
    if (out.open(NativePath(PathBytes(path)), ReplacingFile::kOwner) == nullptr)
        return false;
    // The commit is reached only after every byte was written, so a short write never replaces the
    // old file.
    return std::fwrite(file.data(), 1, file.size(), out.get()) == file.size() && out.commit();
}

}  // namespace platform::video
