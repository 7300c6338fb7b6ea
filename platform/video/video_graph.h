#pragma once
// What stands in for a filter graph of source, decoder and renderer: the decoder object and
// a renderer that paints its pictures in a video window of its own, a child of the owner
// window. Mouse and keyboard input on the video window goes to the message drain window, as
// if it had happened there (same message, the video window's coordinates). The renderers
// (1 default, 2 "VMR7", 3 "VMR9") all paint the same way; the graph only reports which one
// it took. UI thread only.

#include "platform/core/win32_types.h"
#include "platform/video/frame_decoder.h"

#include <memory>

namespace platform::video {

class VideoGraph {
public:
    // Null when the decoder object cannot be made.
    static std::unique_ptr<VideoGraph> Create(int renderer_preference);
    virtual ~VideoGraph() = default;

    virtual int RendererInUse() const = 0;
    virtual FrameDecoder& Decoder() = 0;

    // Makes the video window (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, visible) in the
    // owner and starts showing pictures there.
    virtual bool Run(HWND owner, HWND message_drain) = 0;
    virtual HWND VideoWindow() const = 0;
    // The video window's place in the owner.
    virtual void SetWindowPosition(int x, int y, int width, int height) = 0;
    // The part of the picture shown, in the stream's pixels.
    virtual void SetSourcePosition(int x, int y, int width, int height) = 0;
    // Where in the video window the picture goes.
    virtual void SetDestinationPosition(int x, int y, int width, int height) = 0;
    virtual RECT GetSourcePosition() const = 0;
    virtual RECT GetDestinationPosition() const = 0;
    // The stream's size: the newest picture's, or the size set on the source before it.
    virtual void GetVideoSize(int& width, int& height) const = 0;
    // Destroys the video window; the decoder stays until the graph goes.
    virtual void Stop() = 0;
};

}  // namespace platform::video
