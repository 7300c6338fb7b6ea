/*
 * Shows decoded pictures as bitmaps in the session window itself. StartPicture ties a decoder to
 * that window; a new-picture message then makes HandleSessionMessage fetch the frame's bitmap into
 * picture_ and repaint. Fetching and painting both go through ShowView first, which gives the
 * decoder the current viewport and client size. picture_ is separate from the decoder, so the last
 * picture outlives StopPicture.
 */
#include "vudovideo/CVideoSessionNoDS.h"

#include "platform/gdi/bitmaps.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/opaque_paint.h"
#include "platform/video/picture_paint.h"

namespace vudovideo {

CVideoSessionNoDS::CVideoSessionNoDS() : CVideoSessionCore(L"vudovideo video nods session") {}

CVideoSessionNoDS::~CVideoSessionNoDS()
{
    // Must run here: from the base destructor, virtual calls would no longer reach this class's
    // overrides. The bitmap goes afterwards, as a paint until then may read it.
    DestroySession();
    if (picture_ != nullptr)
        DeleteObject(picture_);
}

BOOL CVideoSessionNoDS::Zoom(double, double)
{
    // Accepts any factors without effect; the zoom stays at 1.
    return TRUE;
}

int CVideoSessionNoDS::GetRendererPreference()
{
    return 0;
}

int CVideoSessionNoDS::SetRendererPreference(int)
{
    return 0;
}

bool CVideoSessionNoDS::StartPicture(HWND session_window, int width, int height, int format_code)
{
    decoder_ = platform::video::CreateFrameDecoder();
    if (decoder_ == nullptr)
        return false;
    decoder_->SetWindow(session_window);
    platform::SetOpaquePaint(session_window);
    auto& source = static_cast<platform::video::ISourceControlEx&>(*decoder_);
    // With code 0 the source is told no format, only the size.
    if (format_code != 0 && !source.SetFormat(format_code))
        return false;
    if (!source.SetVideoSize(width, height))
        return false;
    video_window_ = session_window;
    return true;
}

void CVideoSessionNoDS::StopPicture()
{
    if (decoder_ != nullptr)
        decoder_->SetWindow(nullptr);
    decoder_.reset();
}

platform::video::FrameDecoder* CVideoSessionNoDS::Decoder()
{
    return decoder_.get();
}

void CVideoSessionNoDS::FitPicture(int, int)
{
    zoom_x_ = zoom_y_ = 1.0;
}

void CVideoSessionNoDS::ApplyViewport(const Viewport& squared)
{
    // The view counts as full from 90 percent of each side: 9500 by 9500 does, 8000 by 8000 does
    // not.
    if (decoder_ != nullptr)
        decoder_->SetFullView(squared.width >= 9000 && squared.height >= 9000);
    InvalidateVideo();
}

bool CVideoSessionNoDS::HandleSessionMessage(CWnd& window, UINT message, WPARAM, LPARAM, LRESULT& result)
{
    if (message == platform::video::kNewPictureMessage) {
        ShowView(window);
        HBITMAP picture = nullptr;
        // The old bitmap is deleted only once a new one is in hand, so a failed fetch leaves the
        // last picture on screen.
        if (decoder_ != nullptr && decoder_->GetFrameBitmap(&picture) == 0 && picture != nullptr) {
            if (picture_ != nullptr)
                DeleteObject(picture_);
            picture_ = picture;
            // Painted now, not at the toolkit's next frame: a picture is shown as it comes.
            window.Invalidate(FALSE);
            window.UpdateWindow();
        }
        result = 0;
        return true;
    }
    if (message == WM_ERASEBKGND) {
        // Nonzero tells Windows the background is done, which avoids a flash between pictures.
        result = 1;
        return true;
    }
    if (message == WM_PAINT) {
        Paint(window);
        result = 0;
        return true;
    }
    return false;
}

void CVideoSessionNoDS::Paint(CWnd& window)
{
    // Constructed before the visibility test, because beginning the paint validates the window;
    // otherwise WM_PAINT would keep coming.
    CPaintDC dc(&window);
    if (!window.IsWindowVisible())
        return;
    ShowView(window);
    RECT client{};
    window.GetClientRect(&client);
    platform::video::PaintPicture(dc.m_hDC, client, picture_, client);
}

void CVideoSessionNoDS::ShowView(CWnd& window)
{
    if (decoder_ == nullptr)
        return;
    RECT client{};
    window.GetClientRect(&client);
    const Viewport v = SquareViewport(viewport_);
    platform::video::PictureView view;
    // Turns position and size into edges: x 2500 with width 5000 gives 2500 to 7500.
    view.part = {v.x, v.y, v.x + v.width, v.y + v.height};
    view.shown = {client.right - client.left, client.bottom - client.top};
    decoder_->SetPictureView(view);
}

}  // namespace vudovideo
