#pragma once
// What the program sees of video display: a manager that makes video sessions bound to
// windows, sessions that take whole media frames fragment by fragment with their format, and
// overlay buttons whose clicks reach the session's sinks.

#include "platform/core/win32_types.h"
#include "platform/gdi/gdi_handles.h"

#include <cstddef>
#include <cstdint>

namespace ViewerMan {

class IVideoSession;
class IVideoButtonHelper;

class IVideoSessionSink {
public:
    virtual void Click(IVideoSession* session, HANDLE button) = 0;

protected:
    ~IVideoSessionSink() = default;
};

// The observable side of a session; the session is deleted through it.
template <typename Sink>
class IViewerManObservable {
public:
    virtual BOOL RegisterSink(Sink* sink) = 0;
    virtual BOOL UnregisterSink(Sink* sink) = 0;
    virtual ~IViewerManObservable() = default;
};

class IVideoSession : public IViewerManObservable<IVideoSessionSink> {
public:
    virtual HWND GetVideoWindow() = 0;
    virtual HWND GetSessionWindow() = 0;
    virtual HWND GetParentWindow() = 0;
    virtual BOOL SetSessionRect(int left, int top, int right, int bottom) = 0;
    virtual BOOL GetSessionRect(RECT* rect) = 0;
    virtual BOOL SetViewport(int left, int top, int right, int bottom) = 0;
    virtual BOOL GetViewport(RECT* viewport) = 0;
    virtual BOOL ShowVideo(BOOL show) = 0;
    virtual BOOL IsVideoShown() = 0;
    virtual BOOL SetCaption(const wchar_t* text) = 0;
    virtual BOOL SetCornerText(const wchar_t* text, int corner) = 0;
    virtual BOOL SetOverlayText(const wchar_t* text) = 0;
    virtual BOOL SetDecoderOption1(uint8_t value) = 0;
    virtual uint8_t GetDecoderOption1() = 0;
    virtual BOOL SetDecoderOption2(uint8_t value) = 0;
    virtual uint8_t GetDecoderOption2() = 0;
    virtual BOOL SetDisplayOption(int value) = 0;
    virtual BOOL SetPictureAdjust(int a, int b, int c, int d) = 0;
    virtual int GetPictureAdjustA() = 0;
    virtual int GetPictureAdjustB() = 0;
    virtual int GetPictureAdjustC() = 0;
    virtual int GetPictureAdjustD() = 0;
    virtual BOOL ToggleFullScreen() = 0;
    virtual BOOL EnterFullScreen(const RECT* screen) = 0;
    virtual BOOL IsFullScreen() = 0;
    virtual BOOL SnapshotToFile(const wchar_t* path, HWND window) = 0;
    virtual BOOL Snapshot(const wchar_t* path) = 0;
    // The newest picture whole, at its own size, as Snapshot would write it, in a bitmap the
    // caller owns (DeleteObject); null before the first picture. Nothing is written anywhere.
    virtual HBITMAP SnapshotBitmap() = 0;
    virtual BOOL SetRendererPreference(int preference) = 0;
    virtual int GetRendererPreference() = 0;
    // One fragment of a frame; codec 1 to 10 (see the decoder's format codes, codec - 1).
    virtual BOOL InputFrame(const void* data, size_t length, uint32_t frame_number, int fragment_index, int width,
                            int height, int codec) = 0;
    virtual IVideoButtonHelper* GetButtonHelper() = 0;
};

// Anchors: 1 top-left, 2 top-right, 4 bottom-right, anything else bottom-left.
class IVideoButtonHelper {
public:
    virtual HANDLE AddButton(int x, int y, HBITMAP bitmap, int cell_count, int anchor) = 0;
    virtual BOOL RemoveButton(HANDLE button) = 0;
    virtual int GetButtonCell(HANDLE button) = 0;
    virtual int GetButtonCellCount(HANDLE button) = 0;
    virtual BOOL SetButtonCell(HANDLE button, int cell) = 0;
    virtual BOOL ShowButton(HANDLE button, BOOL show) = 0;
    virtual BOOL IsButtonShown(HANDLE button) = 0;
    virtual BOOL EnableButton(HANDLE button, BOOL enable) = 0;
    virtual BOOL IsButtonEnabled(HANDLE button) = 0;
    virtual IVideoSession* GetSession() = 0;
    virtual ~IVideoButtonHelper() = default;
};

class IVideoManage {
public:
    virtual IVideoSession* CreateSession(HWND parent, int left, int top, int right, int bottom) = 0;
    virtual IVideoSession* CreateSessionNoDS(HWND parent, int left, int top, int right, int bottom) = 0;
    virtual BOOL DestroySession(IVideoSession* session) = 0;
    // `inner` is the session that sent the notification (the wParam of its WM_NOTIFY) and
    // `notification` its VideoNotify (the lParam).
    virtual BOOL ForwardNotify(void* inner, const void* notification, BOOL* handled) = 0;
    virtual ~IVideoManage() = default;
};

IVideoManage* CreateVideoManage();
bool DestroyVideoManage(IVideoManage* manage);

}  // namespace ViewerMan
