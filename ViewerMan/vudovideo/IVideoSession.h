/*
 * The calls through which a program drives a video session. IVideoSession governs the window, its
 * texts, the look of the picture and snapshots. GetSessionEx leads to the interface that takes the
 * picture format and the stream data, and GetButtonHelper to the one that manages buttons over the
 * picture.
 */
#pragma once
// The two interfaces of a video session, whichever way it shows its picture, and of the
// overlay-button helper each session owns.

#include "platform/core/win32_types.h"
#include "platform/gdi/gdi_handles.h"

#include <cstddef>
#include <cstdint>

namespace vudovideo {

class IVideoButtonHelper;
class IVideoSessionEX;

class IVideoSession {
public:
    virtual BOOL SetCaption(const wchar_t* text) = 0;
    virtual BOOL SetOverlayText(const wchar_t* text) = 0;
    virtual BOOL SetOverlayLines(const wchar_t* const* lines, int count, int index) = 0;
    virtual HWND GetVideoWindow() = 0;
    virtual HWND GetSessionWindow() = 0;
    virtual BOOL SetParentWindow(HWND parent) = 0;
    virtual BOOL SetSessionRect(const RECT& rect) = 0;
    virtual BOOL GetSessionRect(RECT* rect) = 0;
    virtual BOOL ShowVideo(BOOL show) = 0;
    virtual BOOL IsVideoShown() = 0;
    virtual BOOL IsFullScreen() = 0;
    virtual BOOL ToggleFullScreen() = 0;
    virtual BOOL EnterFullScreen(const RECT* screen) = 0;
    // A session that cannot zoom may still return TRUE, as CVideoSessionNoDS does, so success does
    // not prove that the picture changed.
    virtual BOOL Zoom(double factor_x, double factor_y) = 0;
    // In 1/10000 of the picture, not pixels: 2500, 2500, 5000, 5000 is the middle half each way,
    // and a width or height of -1 reaches the far edge.
    virtual BOOL SetViewport(int x, int y, int width, int height) = 0;
    virtual BOOL SetPictureAdjust(int a, int b, int c, int d) = 0;
    virtual BOOL SetDecoderOption1(int value) = 0;
    virtual BOOL SetDecoderOption2(int value) = 0;
    virtual BOOL SetDisplayOption(int value) = 0;
    virtual BOOL SnapshotToFile(const wchar_t* path, HWND window) = 0;
    virtual BOOL Snapshot(const wchar_t* path) = 0;
    // The picture Snapshot writes, in a bitmap the caller owns; null before the first picture.
    virtual HBITMAP SnapshotBitmap() = 0;
    virtual int GetRendererPreference() = 0;
    // CVideoSessionNoDS has no choice of renderer: it ignores the preference and returns 0 from
    // both calls.
    virtual int SetRendererPreference(int preference) = 0;
    // The helper stays the session's property, so the caller must not delete it.
    virtual IVideoButtonHelper* GetButtonHelper() = 0;
    virtual IVideoSessionEX* GetSessionEx() = 0;
    virtual ~IVideoSession() = default;
};

class IVideoSessionEX {
public:
    virtual BOOL SetVideoFormat(int width, int height, int format_code) = 0;
    virtual BOOL Stop() = 0;
    virtual BOOL InputData(const void* data, size_t length, uint32_t frame_number, int fragment_index) = 0;

protected:
    // Protected, so nobody can delete a session through this interface; IVideoSession has the
    // public virtual destructor for that.
    ~IVideoSessionEX() = default;
};

// Anchors: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
class IVideoButtonHelper {
public:
    // The returned handle names the button in all the other calls.
    virtual HANDLE AddButton(int x, int y, HBITMAP bitmap, int cell_count, int first_cell, UINT message,
                             HWND notify_window, int anchor) = 0;
    virtual BOOL RemoveButton(HANDLE button) = 0;
    virtual BOOL SetButtonCell(HANDLE button, int cell) = 0;
    virtual int GetButtonCell(HANDLE button) = 0;
    virtual int GetButtonCellCount(HANDLE button) = 0;
    virtual BOOL ShowButton(HANDLE button, BOOL show) = 0;
    virtual BOOL IsButtonShown(HANDLE button) = 0;
    virtual BOOL EnableButton(HANDLE button, BOOL enable) = 0;
    virtual BOOL IsButtonEnabled(HANDLE button) = 0;
    virtual BOOL SetButtonText(HANDLE button, const wchar_t* text) = 0;
    virtual HWND GetButtonWindow(HANDLE button) = 0;
    virtual ~IVideoButtonHelper() = default;
};

}  // namespace vudovideo
