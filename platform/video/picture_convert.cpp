#include "platform/video/picture_convert.h"

#include "platform/files/files.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text.h"
#include "platform/text/codepage.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace platform::video {

namespace {

// The adjustment values, -128..127, on the scale swscale takes (16.16 fixed point around
// 0 for brightness and 1.0 for contrast and saturation).
int FixedOffset(int value)
{
    return value * (1 << 16) / 128;
}

constexpr int kOverlayMargin = 4;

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
        RECT measured = area;
        DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_NOPREFIX);
        const int text_height = measured.bottom - measured.top;
        if (kCorner[index % 4] & DT_BOTTOM)
            area.top = area.bottom - text_height;
        DrawTextW(dc, text.c_str(), -1, &area, (kCorner[index % 4] & DT_RIGHT) | DT_NOPREFIX | DT_NOCLIP);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

template <typename T>
void AppendLittleEndian(std::vector<uint8_t>& out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

}  // namespace

PictureConverter::~PictureConverter()
{
    sws_freeContext(scaler_);
}

bool PictureConverter::Scale(const AVFrame& frame, const PictureAdjust& adjust, int width, int height, int format,
                             uint8_t* rows, int stride)
{
    scaler_ = sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                   width, height, static_cast<AVPixelFormat>(format), SWS_BICUBIC, nullptr, nullptr,
                                   nullptr);
    if (scaler_ == nullptr)
        return false;
    int* inverse = nullptr;
    int* table = nullptr;
    int source_range = 0;
    int target_range = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    if (sws_getColorspaceDetails(scaler_, &inverse, &source_range, &table, &target_range, &brightness, &contrast,
                                 &saturation) >= 0) {
        sws_setColorspaceDetails(scaler_, inverse, source_range, table, target_range, FixedOffset(adjust.brightness),
                                 (1 << 16) + FixedOffset(adjust.contrast), (1 << 16) + FixedOffset(adjust.saturation));
    }
    uint8_t* planes[4] = {rows, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    return sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, planes, strides) == height;
}

HBITMAP PictureConverter::ToBitmap(const AVFrame& frame, const PictureAdjust& adjust,
                                   const std::map<int, std::wstring>& overlay)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = frame.width;
    info.bmiHeader.biHeight = -frame.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    if (!Scale(frame, adjust, frame.width, frame.height, AV_PIX_FMT_BGR0, static_cast<uint8_t*>(bits),
               frame.width * 4)) {
        DeleteObject(bitmap);
        return nullptr;
    }
    DrawOverlay(bitmap, frame.width, frame.height, overlay);
    return bitmap;
}

bool PictureConverter::WriteBmp(const AVFrame& frame, const PictureAdjust& adjust, int width, int height,
                                const std::wstring& path)
{
    if (width <= 0 || height <= 0) {
        width = frame.width;
        height = frame.height;
    }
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
    for (int i = 0; i < 6; ++i)
        AppendLittleEndian<uint32_t>(file, i == 1 ? static_cast<uint32_t>(image_bytes) : 0);
    std::vector<uint8_t> rows(image_bytes);
    if (!Scale(frame, adjust, width, height, AV_PIX_FMT_BGR24, rows.data(), stride))
        return false;
    // A BMP holds its rows bottom-up.
    for (int row = height - 1; row >= 0; --row) {
        const auto* start = rows.data() + static_cast<size_t>(stride) * static_cast<size_t>(row);
        file.insert(file.end(), start, start + stride);
    }

    const std::string target = NativePath(EncodeCodePage(CP_UTF8, path));
    // A name of its own: other processes may snapshot to the same file at the same time.
    std::string temporary = target + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    std::FILE* out = ::fdopen(descriptor, "wb");
    if (out == nullptr) {
        ::close(descriptor);
        std::remove(temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform::video
