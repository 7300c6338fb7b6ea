#pragma once
// Overlay buttons on a session's picture: small child windows of the video window, each
// showing one cell of a bitmap strip and reporting a left click to a notification window.

#include "vudovideo/IVideoSession.h"
#include "platform/ui/CRect.h"
#include "vudovideo/VideoWindow.h"

#include <memory>
#include <set>
#include <string>

namespace vudovideo {

class CVideoButtonHelper final : public IVideoButtonHelper, private IVideoWindowOwner {
public:
    explicit CVideoButtonHelper(IVideoSession& session);
    ~CVideoButtonHelper() override;

    HANDLE AddButton(int x, int y, HBITMAP bitmap, int cell_count, int first_cell, UINT message, HWND notify_window,
                     int anchor) override;
    BOOL RemoveButton(HANDLE button) override;
    BOOL SetButtonCell(HANDLE button, int cell) override;
    int GetButtonCell(HANDLE button) override;
    int GetButtonCellCount(HANDLE button) override;
    BOOL ShowButton(HANDLE button, BOOL show) override;
    BOOL IsButtonShown(HANDLE button) override;
    BOOL EnableButton(HANDLE button, BOOL enable) override;
    BOOL IsButtonEnabled(HANDLE button) override;
    BOOL SetButtonText(HANDLE button, const wchar_t* text) override;
    HWND GetButtonWindow(HANDLE button) override;

    // For the sessions: when the picture stops, starts, and when the video window is resized.
    void DestroyButtonWindows();
    void CreateButtonWindows();
    void FitButtons(int width, int height);

private:
    struct Button {
        HBITMAP bitmap = nullptr;
        int cell_count = 1;
        int cell = 0;
        CRect rect;
        SIZE reference{};
        UINT message = 0;
        HWND notify_window = nullptr;
        std::unique_ptr<VideoWindow> window;
        std::wstring text;
        bool shown = true;
        bool enabled = false;
        int anchor = 0;
    };

    Button* Find(HANDLE button) const;
    Button* FindByWindow(HWND window) const;
    void CreateWindowOf(Button& button, bool enabled);
    void Fit(Button& button, int width, int height);
    LRESULT VideoWindowProc(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam) override;

    IVideoSession& session_;
    VideoWindowClass class_{L"vudovideo video buttonhelper"};
    std::set<std::unique_ptr<Button>> buttons_;
};

}  // namespace vudovideo
