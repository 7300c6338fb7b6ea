#pragma once
// A session of the video library: one inner session (with or without a graph), its settings
// kept here, whole frames turned into format changes and fragment input, and button clicks
// told to the registered sinks.

#include "ViewerMan/ViewerMan.h"
#include "vudovideo/IVideoSession.h"

#include <map>
#include <memory>

namespace ViewerMan {

class CVideoButtonHelper;

class CVideoSession final : public IVideoSession {
public:
    // Throws std::bad_alloc or std::runtime_error when the inner session cannot be made.
    CVideoSession(HWND parent, const RECT& rect, bool with_graph);
    ~CVideoSession() override;

    BOOL RegisterSink(IVideoSessionSink* sink) override;
    BOOL UnregisterSink(IVideoSessionSink* sink) override;
    HWND GetVideoWindow() override;
    HWND GetSessionWindow() override;
    HWND GetParentWindow() override;
    BOOL SetSessionRect(int left, int top, int right, int bottom) override;
    BOOL GetSessionRect(RECT* rect) override;
    BOOL SetViewport(int left, int top, int right, int bottom) override;
    BOOL GetViewport(RECT* viewport) override;
    BOOL ShowVideo(BOOL show) override;
    BOOL IsVideoShown() override;
    BOOL SetCaption(const wchar_t* text) override;
    BOOL SetCornerText(const wchar_t* text, int corner) override;
    BOOL SetOverlayText(const wchar_t* text) override;
    BOOL SetDecoderOption1(uint8_t value) override;
    uint8_t GetDecoderOption1() override;
    BOOL SetDecoderOption2(uint8_t value) override;
    uint8_t GetDecoderOption2() override;
    BOOL SetDisplayOption(int value) override;
    BOOL SetPictureAdjust(int a, int b, int c, int d) override;
    int GetPictureAdjustA() override;
    int GetPictureAdjustB() override;
    int GetPictureAdjustC() override;
    int GetPictureAdjustD() override;
    BOOL ToggleFullScreen() override;
    BOOL EnterFullScreen(const RECT* screen) override;
    BOOL IsFullScreen() override;
    BOOL SnapshotToFile(const wchar_t* path, HWND window) override;
    BOOL Snapshot(const wchar_t* path) override;
    HBITMAP SnapshotBitmap() override;
    BOOL SetRendererPreference(int preference) override;
    int GetRendererPreference() override;
    BOOL InputFrame(const void* data, size_t length, uint32_t frame_number, int fragment_index, int width,
                    int height, int codec) override;
    IVideoButtonHelper* GetButtonHelper() override;

    vudovideo::IVideoSession* Inner() const { return inner_.get(); }
    // Calls Click on every attached sink; a sink may detach itself from inside its call.
    void BroadcastClick(HANDLE button);

private:
    bool ApplyFormat(int width, int height, int codec);

    std::unique_ptr<vudovideo::IVideoSession> inner_;
    vudovideo::IVideoSessionEX* inner_ex_ = nullptr;
    bool with_graph_;
    HWND parent_;
    uint8_t option1_ = 0;
    uint8_t option2_ = 0;
    int adjust_[4] = {0, 0, 0, 0};
    RECT viewport_{0, 0, 10000, 10000};
    int renderer_preference_ = 1;
    int renderer_in_force_ = 1;
    int width_ = 0;
    int height_ = 0;
    int codec_ = 0;
    bool started_ = false;
    uint32_t last_frame_ = 0;
    int last_fragment_ = -1;
    std::map<IVideoSessionSink*, bool> sinks_;
    std::unique_ptr<CVideoButtonHelper> buttons_;
};

}  // namespace ViewerMan
