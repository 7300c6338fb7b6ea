/*
 * Wraps one inner session, keeps the settings a caller may read back, and turns frames with a
 * format into start, stop and fragment calls on the inner session. InputFrame is the data path: a
 * first fragment with a new size, codec or renderer goes through ApplyFormat, which restarts the
 * picture, and then the fragment is passed on. The other setters check or adjust their values and
 * forward them. Clicks go the other way, through BroadcastClick to the sinks, whose entries are
 * only flagged when they detach.
 */
#include "ViewerMan/CVideoSession.h"

#include "ViewerMan/CVideoButtonHelper.h"
#include "vudovideo/CVideoSession.h"
#include "vudovideo/CVideoSessionNoDS.h"

#include <algorithm>
#include <stdexcept>

namespace ViewerMan {

namespace {

constexpr int kMaxCodec = 10;

int ClampAdjust(int value)
{
    return std::clamp(value, -128, 127);
}

}  // namespace

// The parent and rectangle are set before any picture exists, because the inner session needs a
// parent window when it starts. The throw leaves nothing behind: inner_ is already a complete
// member and is released with its unique_ptr.
CVideoSession::CVideoSession(HWND parent, const RECT& rect, bool with_graph)
    : with_graph_(with_graph), parent_(parent)
{
    if (with_graph)
        inner_ = std::make_unique<vudovideo::CVideoSession>();
    else
        inner_ = std::make_unique<vudovideo::CVideoSessionNoDS>();
    inner_ex_ = inner_->GetSessionEx();
    if (inner_ex_ == nullptr)
        throw std::runtime_error("video session without input");
    inner_->SetParentWindow(parent);
    inner_->SetSessionRect(rect);
}

CVideoSession::~CVideoSession()
{
    // The button helper was built on this session, so it goes while the inner session still
    // exists. Stop has to come before inner_.reset(), since inner_ex_ was obtained from the inner
    // session and dangles afterwards.
    buttons_.reset();
    if (started_)
        inner_ex_->Stop();
    inner_.reset();
    sinks_.clear();
}

BOOL CVideoSession::RegisterSink(IVideoSessionSink* sink)
{
    if (sink == nullptr)
        return FALSE;
    // Registering a sink again keeps a single entry, and it revives one that was detached but not
    // yet erased.
    sinks_[sink] = true;
    return TRUE;
}

// Clears the flag and leaves the entry for the next BroadcastClick to erase. Erasing here would
// invalidate the iterator of a broadcast that is running when a sink detaches itself from inside
// Click.
BOOL CVideoSession::UnregisterSink(IVideoSessionSink* sink)
{
    const auto it = sinks_.find(sink);
    if (sink == nullptr || it == sinks_.end())
        return FALSE;
    it->second = false;
    return TRUE;
}

void CVideoSession::BroadcastClick(HANDLE button)
{
    // Sinks are called in the order of their addresses in the map, not in the order of
    // registration. The flag is read again after Click, so a sink that detached during its own
    // call is dropped at once.
    for (auto it = sinks_.begin(); it != sinks_.end();) {
        if (it->second)
            it->first->Click(this, button);
        // The map is not changed by a call other than this erase: UnregisterSink only clears.
        if (!it->second)
            it = sinks_.erase(it);
        else
            ++it;
    }
}

HWND CVideoSession::GetVideoWindow()
{
    return inner_->GetVideoWindow();
}

HWND CVideoSession::GetSessionWindow()
{
    return inner_->GetSessionWindow();
}

HWND CVideoSession::GetParentWindow()
{
    return parent_;
}

// Equal edges are accepted, so an empty rectangle passes; only reversed edges are refused.
BOOL CVideoSession::SetSessionRect(int left, int top, int right, int bottom)
{
    if (right < left || bottom < top)
        return FALSE;
    inner_->SetSessionRect(RECT{left, top, right, bottom});
    return TRUE;
}

BOOL CVideoSession::GetSessionRect(RECT* rect)
{
    return inner_->GetSessionRect(rect);
}

// Takes edges in units of 1/10000 of the picture, while the inner session takes a position and a
// size: 2500, 2500, 7500, 7500 is passed as 2500, 2500, 5000, 5000. An empty width or height
// passes the check here but is refused by the inner session, and viewport_ then keeps its old
// value.
BOOL CVideoSession::SetViewport(int left, int top, int right, int bottom)
{
    if (left == viewport_.left && top == viewport_.top && right == viewport_.right && bottom == viewport_.bottom)
        return TRUE;
    if (left < 0 || left > right || right > 10000 || top < 0 || top > bottom || bottom > 10000)
        return FALSE;
    const BOOL applied = inner_->SetViewport(left, top, right - left, bottom - top);
    if (applied)
        viewport_ = {left, top, right, bottom};
    return applied;
}

BOOL CVideoSession::GetViewport(RECT* viewport)
{
    if (viewport == nullptr)
        return FALSE;
    *viewport = viewport_;
    return TRUE;
}

BOOL CVideoSession::ShowVideo(BOOL show)
{
    return inner_->ShowVideo(show);
}

BOOL CVideoSession::IsVideoShown()
{
    return inner_->IsVideoShown();
}

BOOL CVideoSession::SetCaption(const wchar_t* text)
{
    return inner_->SetCaption(text);
}

BOOL CVideoSession::SetCornerText(const wchar_t* text, int corner)
{
    // Corners 1 to 3 become overlay slots 0 to 2 and any other number becomes slot 3, so corner 2
    // writes slot 1 while 0 and 7 both write slot 3.
    const int index = corner >= 1 && corner <= 3 ? corner - 1 : 3;
    const wchar_t* line = text != nullptr ? text : L"";
    return inner_->SetOverlayLines(&line, 1, index);
}

BOOL CVideoSession::SetOverlayText(const wchar_t* text)
{
    return inner_->SetOverlayText(text != nullptr ? text : L"");
}

BOOL CVideoSession::SetDecoderOption1(uint8_t value)
{
    option1_ = value;
    return inner_->SetDecoderOption1(value);
}

uint8_t CVideoSession::GetDecoderOption1()
{
    return option1_;
}

BOOL CVideoSession::SetDecoderOption2(uint8_t value)
{
    option2_ = value;
    return inner_->SetDecoderOption2(value);
}

uint8_t CVideoSession::GetDecoderOption2()
{
    return option2_;
}

BOOL CVideoSession::SetDisplayOption(int value)
{
    return inner_->SetDisplayOption(value);
}

BOOL CVideoSession::SetPictureAdjust(int a, int b, int c, int d)
{
    // The clamped values are what the getters return: after a call with 200 the getter gives 127.
    adjust_[0] = ClampAdjust(a);
    adjust_[1] = ClampAdjust(b);
    adjust_[2] = ClampAdjust(c);
    adjust_[3] = ClampAdjust(d);
    return inner_->SetPictureAdjust(adjust_[0], adjust_[1], adjust_[2], adjust_[3]);
}

int CVideoSession::GetPictureAdjustA()
{
    return adjust_[0];
}

int CVideoSession::GetPictureAdjustB()
{
    return adjust_[1];
}

int CVideoSession::GetPictureAdjustC()
{
    return adjust_[2];
}

int CVideoSession::GetPictureAdjustD()
{
    return adjust_[3];
}

BOOL CVideoSession::ToggleFullScreen()
{
    return inner_->ToggleFullScreen();
}

BOOL CVideoSession::EnterFullScreen(const RECT* screen)
{
    return inner_->EnterFullScreen(screen);
}

BOOL CVideoSession::IsFullScreen()
{
    return inner_->IsFullScreen();
}

BOOL CVideoSession::SnapshotToFile(const wchar_t* path, HWND window)
{
    if (path == nullptr)
        return FALSE;
    return inner_->SnapshotToFile(path, window);
}

BOOL CVideoSession::Snapshot(const wchar_t* path)
{
    return SnapshotToFile(path, nullptr);
}

HBITMAP CVideoSession::SnapshotBitmap()
{
    return inner_->SnapshotBitmap();
}

// Only stores the choice. For a session with a graph, InputFrame sees the difference from
// renderer_in_force_ at the next first fragment that carries a size, and restarts the picture
// then.
BOOL CVideoSession::SetRendererPreference(int preference)
{
    if (preference < 1 || preference > 3)
        return FALSE;
    renderer_preference_ = preference;
    return TRUE;
}

int CVideoSession::GetRendererPreference()
{
    return renderer_preference_;
}

// False means only that the codec is out of range, in which case the running picture is left
// alone. A start that failed still returns true, and callers must look at started_.
bool CVideoSession::ApplyFormat(int width, int height, int codec)
{
    if (codec < 1 || codec > kMaxCodec)
        return false;
    width_ = width;
    height_ = height;
    codec_ = codec;
    if (started_)
        inner_ex_->Stop();
    // The preference must be set before SetVideoFormat, because the graph is created from it
    // during that call.
    inner_->SetRendererPreference(renderer_preference_);
    renderer_in_force_ = renderer_preference_;
    // Codecs count from 1 here and format codes from 0, so codec 10 is passed as 9.
    started_ = inner_ex_->SetVideoFormat(width, height, codec - 1) != FALSE;
    return true;
}

BOOL CVideoSession::InputFrame(const void* data, size_t length, uint32_t frame_number, int fragment_index, int width,
                               int height, int codec)
{
    // Fragments must follow each other within a frame. After fragments 0 and 1 of frame 7,
    // fragment 3 is refused, but the counters stay at 1 and fragment 2 is still accepted. Fragment
    // 0 may open a new frame at any time.
    if (fragment_index != 0 && (frame_number != last_frame_ || fragment_index != last_fragment_ + 1))
        return FALSE;
    // A zero width or height carries no format, so the running picture is kept. While nothing is
    // started, each first fragment with a size tries to start again.
    if (fragment_index == 0 && width != 0 && height != 0) {
        const bool changed = width != width_ || height != height_ || codec != codec_;
        const bool renderer_changed = with_graph_ && renderer_preference_ != renderer_in_force_;
        if (!started_ || changed || renderer_changed) {
            if (!ApplyFormat(width, height, codec))
                return FALSE;
            // The result is ignored because the same fragment is handed in again below. The core
            // session takes a repeat as success without decoding it twice, and after a refusal the
            // second call is a real retry.
            if (started_)
                inner_ex_->InputData(data, length, frame_number, 0);
        }
    }
    if (!started_)
        return FALSE;
    if (!inner_ex_->InputData(data, length, frame_number, fragment_index))
        return FALSE;
    last_frame_ = frame_number;
    last_fragment_ = fragment_index;
    return TRUE;
}

IVideoButtonHelper* CVideoSession::GetButtonHelper()
{
    // Made at the first request and owned by the session, so the returned pointer must not outlive
    // it.
    if (buttons_ == nullptr)
        buttons_ = std::make_unique<CVideoButtonHelper>(*this);
    return buttons_.get();
}

}  // namespace ViewerMan
