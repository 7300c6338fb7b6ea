#pragma once
// The video session whose decoder object hands it a bitmap of each new picture, which it
// paints into its own window: the session window is the video window.

#include "vudovideo/CVideoSessionCore.h"

namespace vudovideo {

class CVideoSessionNoDS final : public CVideoSessionCore {
public:
    CVideoSessionNoDS();
    ~CVideoSessionNoDS() override;

    BOOL Zoom(double factor_x, double factor_y) override;
    int GetRendererPreference() override;
    int SetRendererPreference(int preference) override;

private:
    bool StartPicture(HWND session_window, int width, int height, int format_code) override;
    void StopPicture() override;
    platform::video::FrameDecoder* Decoder() override;
    void FitPicture(int width, int height) override;
    void ApplyViewport(const Viewport& squared) override;
    bool HandleSessionMessage(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
    void Paint(CWnd& window);
    // The viewport's part of the picture at the window's size: the decoder converts to that.
    void ShowView(CWnd& window);

    std::unique_ptr<platform::video::FrameDecoder> decoder_;
    HBITMAP picture_ = nullptr;
};

}  // namespace vudovideo
