#pragma once
// What both video sessions share: the session window in the parent, its rectangle, showing,
// full screen, caption and overlay texts, the viewport, picture adjustment and options that
// survive restarts, the input position of the fragments, the overlay buttons, and the input
// notifications to the parent. How the picture is made and shown is the sessions' own.

#include "platform/video/frame_decoder.h"
#include "vudovideo/CVideoButtonHelper.h"
#include "vudovideo/IVideoSession.h"
#include "vudovideo/VideoWindow.h"

#include <map>
#include <memory>
#include <string>

namespace vudovideo {

// A viewport in 1/10000 of the picture; a width or height of -1 reaches the far edge.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = -1;
    int height = -1;
};

// The viewport cut to the picture and made square in its units by growing the smaller side.
Viewport SquareViewport(Viewport viewport);

class CVideoSessionCore : public IVideoSession, public IVideoSessionEX, protected IVideoWindowOwner {
public:
    ~CVideoSessionCore() override;

    BOOL SetCaption(const wchar_t* text) override;
    BOOL SetOverlayText(const wchar_t* text) override;
    BOOL SetOverlayLines(const wchar_t* const* lines, int count, int index) override;
    HWND GetVideoWindow() override;
    HWND GetSessionWindow() override;
    BOOL SetParentWindow(HWND parent) override;
    BOOL SetSessionRect(const RECT& rect) override;
    BOOL GetSessionRect(RECT* rect) override;
    BOOL ShowVideo(BOOL show) override;
    BOOL IsVideoShown() override;
    BOOL IsFullScreen() override;
    BOOL ToggleFullScreen() override;
    BOOL EnterFullScreen(const RECT* screen) override;
    BOOL SetViewport(int x, int y, int width, int height) override;
    BOOL SetPictureAdjust(int a, int b, int c, int d) override;
    BOOL SetDecoderOption1(int value) override;
    BOOL SetDecoderOption2(int value) override;
    BOOL SetDisplayOption(int value) override;
    BOOL SnapshotToFile(const wchar_t* path, HWND window) override;
    BOOL Snapshot(const wchar_t* path) override;
    HBITMAP SnapshotBitmap() override;
    IVideoButtonHelper* GetButtonHelper() override;
    IVideoSessionEX* GetSessionEx() override;

    BOOL SetVideoFormat(int width, int height, int format_code) override;
    BOOL Stop() override;
    BOOL InputData(const void* data, size_t length, uint32_t frame_number, int fragment_index) override;

protected:
    explicit CVideoSessionCore(const wchar_t* class_text);
    // The end of every session, called by the most derived destructor while its picture
    // side still exists.
    void DestroySession();

    // Builds the picture side for the session window (format and size given to the source)
    // and names the video window; false leaves what was made for StopPicture.
    virtual bool StartPicture(HWND session_window, int width, int height, int format_code) = 0;
    virtual void StopPicture() = 0;
    // The decoder while the picture side exists.
    virtual platform::video::FrameDecoder* Decoder() = 0;
    // The picture over a video window of this size; the zoom goes back to 1.
    virtual void FitPicture(int width, int height) = 0;
    virtual void ApplyViewport(const Viewport& squared) = 0;
    // Messages of the session window that the session handles before the shared ones.
    virtual bool HandleSessionMessage(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

    void ApplyViewport();
    void InvalidateVideo();
    SIZE MonitorSize() const;

    HWND video_window_ = nullptr;
    double zoom_x_ = 1.0;
    double zoom_y_ = 1.0;
    Viewport viewport_;

private:
    LRESULT VideoWindowProc(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool Start();
    void Layout(const RECT& rect);
    void LeaveFullScreen();
    bool LiveSessionWindow() const;

    VideoWindowClass class_;
    std::unique_ptr<VideoWindow> window_;
    HWND parent_ = nullptr;
    RECT rect_{};
    bool visible_ = true;
    bool full_screen_ = false;
    HWND parent_before_full_screen_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int format_code_ = 0;
    int adjust_[4] = {0, 0, 0, 0};
    int option1_ = 0;
    int option2_ = 0;
    int display_option_ = 0;
    std::map<int, std::wstring> overlay_;
    std::wstring caption_;
    uint32_t frame_number_ = 0;
    int last_index_ = -1;
    std::unique_ptr<CVideoButtonHelper> buttons_;
};

}  // namespace vudovideo
