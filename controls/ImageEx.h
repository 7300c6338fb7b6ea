#pragma once

#include "ui/CRect.h"
#include "ui/messages.h"

#include <memory>
#include <string>

namespace platform {
class PictureFrames;
}
class CAnimationView;

// A picture that can play an animated GIF at a place of a window: each frame in order for its
// own delay, looping until the object is deleted. It plays on the UI thread, on a window timer
// of a small child window it places there; a still picture or a file that did not load plays
// nothing.
class ImageEx {
public:
    // Pictures in the program's resources; there are no resource modules here, so it never
    // loads.
    ImageEx(const wchar_t* resourceType, const wchar_t* resourceName);
    ImageEx(const wchar_t* path, BOOL useEmbeddedColorManagement);
    virtual ~ImageEx();
    ImageEx(const ImageEx&) = delete;
    ImageEx& operator=(const ImageEx&) = delete;

    // Starts playing at (x, y) of the window; while playing, only moves it there.
    bool InitAnimation(HWND hwnd, int x, int y);
    void SetPause(BOOL pause);
    BOOL IsPaused() const { return m_paused; }
    CSize GetSize() const;
    UINT GetWidth() const;
    UINT GetHeight() const;

    BOOL IsLoaded() const { return m_loaded; }
    UINT GetFrameCount() const { return m_frameCount; }
    // The frame on show.
    UINT GetFrameIndex() const { return m_frameIndex; }
    bool IsPlaying() const;

private:
    friend class CAnimationView;
    void SetUpFrames();
    UINT FrameDelayMs(UINT index) const;
    void ShowNextFrame();

    std::unique_ptr<platform::PictureFrames> m_picture;
    std::unique_ptr<CAnimationView> m_view;
    HWND m_hwnd = nullptr;
    UINT m_frameCount = 0;
    UINT m_frameIndex = 0;
    BOOL m_loaded = FALSE;
    BOOL m_paused = FALSE;
    int m_x = 0;
    int m_y = 0;
};
