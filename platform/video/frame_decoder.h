#pragma once
// The decoder object of the video sessions: it takes a camera's compressed frames fragment by
// fragment (the source controls), decodes them with libavcodec on a thread of its own and
// tells a window by posting kNewPictureMessage when a new picture is ready (the frame
// decoder). The picture stays in the decoder's own format until the window asks for it as a
// bitmap (to paint) or a snapshot is taken (a file or a bitmap); only then is it converted to RGB.
//
// Format codes: 0 MPEG-4 Visual, 1 MPEG-4 Visual after an extension block, 2 H.264 after an
// extension block, 3 H.264 (the extension block's length, counting its own first byte, is the
// frame's first byte); 4 to 7 are streams without a decoder here: setting them fails.
//
// A frame is handed to the decoding thread whole, when the next frame's fragment 0 arrives;
// its fragments are copied once, into the packet libavcodec reads. The thread, once woken,
// decodes every frame waiting before it sleeps again.
// The queue to that thread holds at most kMaxQueuedFrames frames; when it is full, frames are
// dropped up to the next key frame, which replaces what is queued. Pictures larger than
// kMaxPictureSide on either side are refused, and so is a frame larger than kMaxFrameBytes.
// Damaged input gives no picture; it never stops the decoder.
//
// Every call but the decoding itself is made on the UI thread.

#include "platform/core/win32_types.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/video/picture_convert.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::video {

constexpr UINT kNewPictureMessage = 0x8001;
constexpr int kMaxPictureSide = 8192;
constexpr size_t kMaxQueuedFrames = 16;
constexpr size_t kMaxFrameBytes = 16u << 20;

class ISourceControl {
public:
    virtual bool SetVideoSize(int width, int height) = 0;
    virtual bool PushData(const void* data, size_t length, bool first_fragment) = 0;
    virtual bool SetFormat(int code) = 0;

protected:
    ~ISourceControl() = default;
};

class ISourceControlEx {
public:
    virtual bool SetVideoSize(int width, int height) = 0;
    virtual bool SetFormat(int code) = 0;
    virtual bool PushData(const void* data, size_t length, int fragment_index) = 0;

protected:
    ~ISourceControlEx() = default;
};

class IDecoderControl {
public:
    virtual void SetPictureAdjust(int brightness, int contrast, int saturation, int hue) = 0;
    virtual void SetOption2(int value) = 0;
    virtual void SetOption1(int value) = 0;
    virtual bool SaveSnapshot(const char* native_path) = 0;
    virtual void SetOverlayText(const wchar_t* text, int index) = 0;

protected:
    ~IDecoderControl() = default;
};

class IDecoderSnapshot {
public:
    virtual bool SaveSnapshot(const wchar_t* path) = 0;
    // The newest picture whole, at its own size and adjusted as a snapshot file holds it, in a
    // bitmap the caller owns; null before the first picture. Nothing touches the disk.
    virtual HBITMAP SnapshotBitmap() = 0;

protected:
    ~IDecoderSnapshot() = default;
};

class IDecoderDisplay {
public:
    virtual void SetDisplayOption(int value) = 0;
    virtual void SetFullView(bool full) = 0;
    virtual bool SaveSnapshot(const wchar_t* path, int flags) = 0;
    virtual bool SaveSnapshotScaled(const wchar_t* path, int flags, int window_width, int window_height,
                                    int screen_width, int screen_height) = 0;
    virtual void SetWindowSize(int width, int height) = 0;
    virtual void SetScreenSize(int width, int height) = 0;

protected:
    ~IDecoderDisplay() = default;
};

class IFrameDecoder {
public:
    // The window that gets kNewPictureMessage (posted; null: nobody).
    virtual void SetWindow(HWND window) = 0;
    // What of the picture the window shows and at what size (default: all of it, at its own
    // size): the bitmaps come converted to that, so that the window paints them unscaled. A
    // change hands the newest picture out again in the new view (kNewPictureMessage).
    virtual void SetPictureView(const PictureView& view) = 0;
    // 0 with a bitmap of the newest picture, which the caller then owns; non-zero when there
    // is no picture newer than the last one handed out (or shown since in another view).
    virtual int GetFrameBitmap(HBITMAP* bitmap) = 0;

protected:
    ~IFrameDecoder() = default;
};

class FrameDecoder : public ISourceControl,
                     public ISourceControlEx,
                     public IDecoderControl,
                     public IDecoderSnapshot,
                     public IDecoderDisplay,
                     public IFrameDecoder {
public:
    virtual ~FrameDecoder() = default;
    // The size of the newest picture; before the first, the size set on the source.
    virtual void GetPictureSize(int& width, int& height) const = 0;
    // What the display was last told of the viewport.
    virtual bool GetFullView() const = 0;
    // Waits (up to timeout_ms) until every frame handed to the decoding thread is decoded;
    // false on time-out. A frame still being assembled is not waited for.
    virtual bool WaitIdle(DWORD timeout_ms) = 0;
};

std::unique_ptr<FrameDecoder> CreateFrameDecoder();

// Tests: called on the decoding thread with the bytes of each packet handed to libavcodec.
void SetDecodeHook(std::function<void(const uint8_t* data, size_t length)> hook);

}  // namespace platform::video
