/*
 * Shows the picture through a graph of source, decoder and renderer. The core session drives it:
 * StartPicture builds and runs the graph, FitPicture and ApplyViewport place the picture, and
 * StopPicture releases the graph. The viewport selects the part of the video that is read, while
 * zoom changes the size of the area it is drawn to, so the two work independently. A null graph_
 * means stopped, and methods that use the graph test for it first.
 */
#include "vudovideo/CVideoSession.h"

#include "vudovideo/VideoTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vudovideo {

namespace {

constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 20.0;
constexpr double kZoomEpsilon = 0.00001;
constexpr int kSnapPixels = 10;

const char* RendererName(int renderer)
{
    switch (renderer) {
    case 3: return "Sample:VMR9";
    case 2: return "Sample:VMR7";
    default: return "Sample:VMR";
    }
}

}  // namespace

CVideoSession::CVideoSession() : CVideoSessionCore(L"vudovideo video ds session") {}

// The teardown is called here and not left to the base destructor, where the virtual call to
// StopPicture would no longer reach this class and graph_ would already be gone.
CVideoSession::~CVideoSession()
{
    DestroySession();
}

int CVideoSession::GetRendererPreference()
{
    return renderer_preference_;
}

// Returns the previous preference, or 0 if the new one is refused. A running graph is not touched;
// the value is read at the next StartPicture.
int CVideoSession::SetRendererPreference(int preference)
{
    if (preference < 1 || preference > 3)
        return 0;
    return std::exchange(renderer_preference_, preference);
}

int CVideoSession::GetRendererInUse() const
{
    return graph_ != nullptr ? graph_->RendererInUse() : 0;
}

void CVideoSession::GetZoom(double& factor_x, double& factor_y) const
{
    factor_x = zoom_x_;
    factor_y = zoom_y_;
}

// The format and size must be set before the graph runs. A failure after creation leaves graph_ in
// place, and the caller has to stop the session to release it, as SetVideoFormat does. Format code
// 0 skips SetFormat.
bool CVideoSession::StartPicture(HWND session_window, int width, int height, int format_code)
{
    graph_ = platform::video::VideoGraph::Create(renderer_preference_);
    if (graph_ == nullptr)
        return false;
    VideoTrace(RendererName(graph_->RendererInUse()));
    platform::video::FrameDecoder& decoder = graph_->Decoder();
    auto& source = static_cast<platform::video::ISourceControlEx&>(decoder);
    if (format_code != 0 && !source.SetFormat(format_code))
        return false;
    if (!source.SetVideoSize(width, height))
        return false;
    if (!graph_->Run(session_window, session_window))
        return false;
    video_window_ = graph_->VideoWindow();
    return video_window_ != nullptr;
}

void CVideoSession::StopPicture()
{
    graph_.reset();
}

platform::video::FrameDecoder* CVideoSession::Decoder()
{
    return graph_ != nullptr ? &graph_->Decoder() : nullptr;
}

void CVideoSession::FitPicture(int width, int height)
{
    // Every refit drops the zoom, so resizing the window shows the picture at window size again.
    zoom_x_ = zoom_y_ = 1.0;
    if (graph_ == nullptr)
        return;
    graph_->SetWindowPosition(0, 0, width, height);
    graph_->SetDestinationPosition(0, 0, width, height);
}

void CVideoSession::ApplyViewport(const Viewport& squared)
{
    if (graph_ == nullptr)
        return;
    graph_->Decoder().SetFullView(squared.width >= 9000 && squared.height >= 9000);
    int video_width = 0;
    int video_height = 0;
    graph_->GetVideoSize(video_width, video_height);
    // Converts 1/10000 units to pixels: 2500 of a width of 1920 gives 480. The product is made in
    // 64 bits so that it cannot overflow before the division.
    const auto part = [](int value, int size) { return static_cast<int>(static_cast<long long>(value) * size / 10000); };
    graph_->SetSourcePosition(part(squared.x, video_width), part(squared.y, video_height),
                              std::max(1, part(squared.width, video_width)),
                              std::max(1, part(squared.height, video_height)));
}

BOOL CVideoSession::Zoom(double factor_x, double factor_y)
{
    if (graph_ == nullptr || GetVideoWindow() == nullptr)
        return FALSE;
    // The factors multiply the present zoom and do not replace it: two calls with 2.0 give 4.0. At
    // a limit nothing changes and the call still succeeds.
    const double x = std::clamp(factor_x * zoom_x_, kMinZoom, kMaxZoom);
    const double y = std::clamp(factor_y * zoom_y_, kMinZoom, kMaxZoom);
    if (std::fabs(x - zoom_x_) < kZoomEpsilon && std::fabs(y - zoom_y_) < kZoomEpsilon)
        return TRUE;
    zoom_x_ = x;
    zoom_y_ = y;
    RECT client{};
    ::GetClientRect(GetVideoWindow(), &client);
    const int window_width = client.right;
    const int window_height = client.bottom;
    // A size within 10 pixels of the window snaps to it. In a window 640 wide, zoom 1.01 gives 646
    // and is drawn as 640. The exact factor is kept, so a second step of 1.01 gives 652, which is
    // drawn as it is.
    const auto snapped = [](double factor, int size) {
        const int scaled = static_cast<int>(std::trunc(size * factor));
        return std::abs(scaled - size) < kSnapPixels ? size : scaled;
    };
    const int width = snapped(x, window_width);
    const int height = snapped(y, window_height);
    // Centres the picture; an enlarged one gets a negative origin, such as -320 for a width of
    // 1280 in a window of 640.
    graph_->SetDestinationPosition((window_width - width) / 2, (window_height - height) / 2, width, height);
    return TRUE;
}

}  // namespace vudovideo
