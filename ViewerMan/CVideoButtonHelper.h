#pragma once
// Overlay buttons of a library session: the inner session's buttons, whose clicks come to a
// hidden window of this helper and go on to the session's sinks.

#include "ViewerMan/ViewerMan.h"
#include "vudovideo/IVideoSession.h"
#include "vudovideo/VideoWindow.h"

#include <map>
#include <memory>

namespace ViewerMan {

class CVideoSession;

class CVideoButtonHelper final : public IVideoButtonHelper, private vudovideo::IVideoWindowOwner {
public:
    // The message the inner buttons send to the hidden window.
    static constexpr UINT kClickMessage = 0x8065;

    explicit CVideoButtonHelper(CVideoSession& session);
    ~CVideoButtonHelper() override;

    HANDLE AddButton(int x, int y, HBITMAP bitmap, int cell_count, int anchor) override;
    BOOL RemoveButton(HANDLE button) override;
    int GetButtonCell(HANDLE button) override;
    int GetButtonCellCount(HANDLE button) override;
    BOOL SetButtonCell(HANDLE button, int cell) override;
    BOOL ShowButton(HANDLE button, BOOL show) override;
    BOOL IsButtonShown(HANDLE button) override;
    BOOL EnableButton(HANDLE button, BOOL enable) override;
    BOOL IsButtonEnabled(HANDLE button) override;
    IVideoSession* GetSession() override;

private:
    bool Known(HANDLE button) const { return button != nullptr && cells_.count(button) != 0; }
    LRESULT VideoWindowProc(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam) override;

    CVideoSession& session_;
    vudovideo::IVideoButtonHelper* inner_ = nullptr;
    std::unique_ptr<vudovideo::VideoWindowClass> class_;
    std::unique_ptr<vudovideo::VideoWindow> window_;
    std::map<HANDLE, int> cells_;
};

}  // namespace ViewerMan
