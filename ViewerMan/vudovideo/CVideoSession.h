#pragma once
// The video session that builds a graph of source, decoder and renderer for its picture;
// the renderer's own window inside the session window shows it, with zoom and viewport.

#include "platform/video/video_graph.h"
#include "vudovideo/CVideoSessionCore.h"

namespace vudovideo {

class CVideoSession final : public CVideoSessionCore {
public:
    CVideoSession();
    ~CVideoSession() override;

    BOOL Zoom(double factor_x, double factor_y) override;
    int GetRendererPreference() override;
    int SetRendererPreference(int preference) override;

    // The renderer in use: 0 none, 1 default, 2 VMR7, 3 VMR9.
    int GetRendererInUse() const;
    // The running graph, null when stopped.
    platform::video::VideoGraph* GetGraph() const { return graph_.get(); }
    void GetZoom(double& factor_x, double& factor_y) const;

private:
    bool StartPicture(HWND session_window, int width, int height, int format_code) override;
    void StopPicture() override;
    platform::video::FrameDecoder* Decoder() override;
    void FitPicture(int width, int height) override;
    void ApplyViewport(const Viewport& squared) override;

    std::unique_ptr<platform::video::VideoGraph> graph_;
    int renderer_preference_ = 1;
};

}  // namespace vudovideo
