/*
 * Runs the chain from a camera number to a painted picture. SetCamera ends in Restart, which tears
 * down the old chain and asks for an account; OnCommandReply stores it and calls LogIn; the added
 * server's cameras arrive in OnCameraAppend, which opens the stream, and MediaData feeds the
 * frames to the session that TakeSnapshot copies from. m_server and m_openCamera are zero while
 * nothing is logged in or open, and the sink handlers use them to drop events that are not theirs.
 * Restart must run before the managers are destroyed.
 */
#include "CDlgAnalyzeVideo.h"

#include "AnalysisCodecs.h"
#include "AnalyzeAccount.h"
#include "Analysis/AnalyzePaint.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CSkinPicture.h"
#include "FontDefinitions.h"
#include "LangText.h"
#include "SkinFont.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"

#include "gdi/CDC.h"
#include "gdi/CFont.h"
#include "gdi/dc.h"
#include "gdi/regions.h"
#include "gdi/text.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"

#include <optional>

namespace {

const DialogTemplateRegistration kRegistration{{CDlgAnalyzeVideo::IDD, WS_CHILD, 0, {640, 360}, L"", {}}};

enum : UINT_PTR { kSnapshotTimer = 1024, kDragTimer = 2046 };
constexpr UINT kSnapshotPeriodMs = 1000;
constexpr UINT kDragPeriodMs = 800;
constexpr uint32_t kOpenMediaKind = 17;
constexpr uint32_t kMediaServerType = 2;
constexpr COLORREF kCountColour = RGB(255, 0, 0);
constexpr UINT kCountFormat = DT_LEFT | DT_TOP | DT_WORDBREAK;

// The session's codec number for a frame, or nothing for frames that are not video.
std::optional<int> CodecOf(const ServerMan::MediaFrame& frame)
{
    const bool variant = frame.variant != 0;
    switch (frame.kind) {
    case 2: return variant ? 2 : 1;
    // Kind 3 runs the other way round from the other kinds: the variant takes the lower number, 3
    // against 4.
    case 3: return variant ? 3 : 4;
    case 5: return variant ? 6 : 5;
    case 7: return variant ? 8 : 7;
    default: return std::nullopt;
    }
}

bool IsPeopleKind(uint32_t kind)
{
    return kind == kAnalyzePeople || kind == kAnalyzePeopleIn || kind == kAnalyzePeopleInOut;
}

// Takes the handle by reference and nulls it, so a second call does nothing and the member keeps
// no dead handle.
void DeleteBitmap(HBITMAP& bitmap)
{
    if (bitmap != nullptr)
        ::DeleteObject(bitmap);
    bitmap = nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAnalyzeVideo, CDialogChild)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CDlgAnalyzeVideo::CDlgAnalyzeVideo(CWnd* parent) : CDialogChild(IDD, parent)
{
    m_videoManage = ViewerMan::CreateVideoManage();
    m_serverMan = ServerMan::CreateServerManInstByKey();
    // m_server becomes nonzero only through LogIn, which requires m_serverMan, so code behind an
    // m_server test needs no null check of its own.
    if (m_serverMan != nullptr) {
        m_serverMan->GetServerManage()->RegisterSink(static_cast<IAnalyzeVideoServerManageSink*>(this));
        m_serverMan->GetCameraManage()->RegisterSink(static_cast<IAnalyzeVideoCameraManageSink*>(this));
        m_serverMan->GetMediaManage()->RegisterSink(static_cast<IAnalyzeVideoMediaManageSink*>(this));
    }
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

CDlgAnalyzeVideo::~CDlgAnalyzeVideo()
{
    CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this);
    // Zeroing m_cameraId first makes Restart only tear down, with no new account request. It must
    // run before DestroyVideoManage and DestroyServerManInst, because it still uses both managers
    // to close the session and the server.
    if (m_cameraId != 0) {
        m_cameraId = 0;
        m_analysisOn = false;
        Restart();
    }
    DeleteBitmap(m_snapshot);
    DeleteBitmap(m_frozen);
    ViewerMan::DestroyVideoManage(m_videoManage);
    if (m_serverMan != nullptr) {
        m_serverMan->GetServerManage()->UnregisterSink(static_cast<IAnalyzeVideoServerManageSink*>(this));
        m_serverMan->GetCameraManage()->UnregisterSink(static_cast<IAnalyzeVideoCameraManageSink*>(this));
        m_serverMan->GetMediaManage()->UnregisterSink(static_cast<IAnalyzeVideoMediaManageSink*>(this));
        ServerMan::DestroyServerManInst(m_serverMan);
    }
}

BOOL CDlgAnalyzeVideo::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    // SetCamera only stores its values until m_initialised is set; the Restart below then starts
    // the video for a camera chosen before the window existed.
    m_initialised = true;
    Restart();
    SetTimer(kDragTimer, kDragPeriodMs);
    return TRUE;
}

void CDlgAnalyzeVideo::OnDestroy()
{
    // The window handle still exists here, so Restart can kill the snapshot timer. With the camera
    // zeroed, the destructor finds nothing left to stop.
    if (m_cameraId != 0) {
        m_cameraId = 0;
        m_analysisOn = false;
        m_accountRequest = 0;
        Restart();
    }
    CDialogChild::OnDestroy();
}

// Tears down from the picture back to the login, forgets the account, and sends request 139 only
// if a camera is set, its analysis is on and an NVR is active. With nothing running, the teardown
// steps are skipped.
void CDlgAnalyzeVideo::Restart()
{
    if (m_session != nullptr) {
        m_videoManage->DestroySession(m_session);
        m_session = nullptr;
        m_frameSinceSnapshot = false;
        if (GetSafeHwnd() != nullptr)
            KillTimer(kSnapshotTimer);
    }
    if (m_server != 0) {
        if (m_openCamera != 0) {
            m_serverMan->GetMediaManage()->StopMedia(m_openCamera);
            m_serverMan->GetMediaManage()->CloseMedia(m_openCamera);
            m_openCamera = 0;
        }
        // m_server is zeroed before the removal, so an event raised by RemoveServer fails the
        // m_server test in the sink handlers instead of acting on a server that is half closed.
        const uint32_t server = m_server;
        m_server = 0;
        m_serverMan->GetServerManage()->RemoveServer(server);
        m_mediaCamera = 0;
        m_user.clear();
        m_password.clear();
    }
    m_accountRequest = 0;
    m_hasAccount = false;
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    if (m_cameraId != 0 && m_analysisOn && endpoint != nullptr) {
        const GetAnalyzeTmpAccountRequest request{m_cameraId};
        m_accountRequest = endpoint->SendCmd(139, &request, AUTO);
    }
}

void CDlgAnalyzeVideo::SetCamera(uint32_t cameraId, bool analysisOn)
{
    if (cameraId == m_cameraId && analysisOn == m_analysisOn)
        return;
    // A new camera drops the old picture and counts as well; otherwise GetBackground would go on
    // showing the previous camera until the first snapshot.
    if (cameraId != m_cameraId) {
        m_cameraId = cameraId;
        m_analysisOn = analysisOn;
        m_accountRequest = 0;
        if (m_initialised)
            Restart();
        DeleteBitmap(m_snapshot);
        DeleteBitmap(m_frozen);
        m_inCount = 0;
        m_outCount = 0;
        m_hasResult = false;
        if (GetSafeHwnd() != nullptr)
            Invalidate(TRUE);
        return;
    }
    // Switching analysis off for the same camera leaves the video running.
    m_analysisOn = analysisOn;
    if (analysisOn) {
        m_accountRequest = 0;
        if (m_initialised)
            Restart();
    }
}

void CDlgAnalyzeVideo::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    if (reply.Connection == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) ||
        m_accountRequest == 0 || reply.TransactionID != m_accountRequest)
        return;
    // Cleared before the remaining tests, so one request is answered at most once, even when its
    // reply turns out unusable.
    m_accountRequest = 0;
    if (reply.RequestCommandID != 139 || reply.ReplyCommandID != 140 || reply.Reply == nullptr || m_cameraId == 0)
        return;
    // The reply must belong to the camera selected now; the kept request carries the number it was
    // asked for.
    const auto* kept = static_cast<const GetAnalyzeTmpAccountRequest*>(reply.KeptRequest);
    if (kept == nullptr || kept->CameraID != m_cameraId)
        return;
    const std::optional<AnalyzeAccount> account =
        AccountFromReply(*static_cast<const GetAnalyzeTmpAccountReply*>(reply.Reply));
    if (!account)
        return;
    m_mediaCamera = account->MediaCamera;
    m_user = account->UserName;
    m_password = account->Password;
    m_hasAccount = true;
    LogIn();
}

void CDlgAnalyzeVideo::LogIn()
{
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    // A nonzero m_server means a login already exists; adding another would lose the number needed
    // to remove the first.
    if (!m_hasAccount || m_serverMan == nullptr || m_server != 0 || endpoint == nullptr ||
        endpoint->GetRecord() == nullptr)
        return;
    ServerMan::ServerLoginParam param;
    param.host = IPToText(endpoint->GetRecord()->IP);
    param.port = CNVRCommand::Instance().NVRAbility.MediaPort;
    param.user = m_user;
    param.password = m_password;
    m_server = m_serverMan->GetServerManage()->AddServer(param, kMediaServerType, 0);
}

void CDlgAnalyzeVideo::OnCameraAppend(std::uint32_t cameraId)
{
    // cameraId is the server manager's own number, whereas m_mediaCamera is the number on the
    // media service, so the two are compared through GetCameraRemoteId. Other cameras of the same
    // server are left closed.
    ServerMan::ICameraManage* cameras = m_serverMan->GetCameraManage();
    if (m_server == 0 || cameras->GetCameraTopServer(cameraId) != m_server || m_mediaCamera == 0 ||
        cameras->GetCameraRemoteId(cameraId) != m_mediaCamera)
        return;
    ServerMan::IMediaManage* media = m_serverMan->GetMediaManage();
    media->OpenMedia(cameraId, kOpenMediaKind);
    media->GetRealTime()->OpenRealTimeStream(cameraId, 0);
    m_openCamera = cameraId;
}

void CDlgAnalyzeVideo::OnCameraPreRemove(std::uint32_t cameraId)
{
    if (m_server == 0 || m_serverMan->GetCameraManage()->GetCameraTopServer(cameraId) != m_server ||
        cameraId != m_openCamera)
        return;
    m_serverMan->GetMediaManage()->StopMedia(cameraId);
    m_serverMan->GetMediaManage()->CloseMedia(cameraId);
    m_openCamera = 0;
}

void CDlgAnalyzeVideo::MediaData(std::uint32_t cameraId, const ServerMan::MediaFrame* frame)
{
    if (frame == nullptr || m_server == 0 || cameraId != m_openCamera || m_videoManage == nullptr ||
        m_serverMan->GetCameraManage()->GetCameraTopServer(cameraId) != m_server)
        return;
    const std::optional<int> codec = CodecOf(*frame);
    if (!codec)
        return;
    const auto input = [&] {
        return m_session->InputFrame(frame->payload, frame->length, frame->frameNumber, frame->fragment,
                                     static_cast<int>(frame->width), static_cast<int>(frame->height), *codec);
    };
    if (m_session == nullptr) {
        // A session starts only on fragment 0; later fragments that arrive before one exists are
        // dropped, as is everything while there is no window to host it.
        if (frame->fragment != 0 || GetSafeHwnd() == nullptr)
            return;
        const RECT client = GetClientArea();
        m_session = m_videoManage->CreateSession(GetSafeHwnd(), client.left, client.top, client.right, client.bottom);
        if (m_session == nullptr)
            return;
        m_session->SetSessionRect(client.left, client.top, client.right, client.bottom);
        input();
        m_session->ShowVideo(FALSE);
        m_session->SetDisplayOption(1);
        SetTimer(kSnapshotTimer, kSnapshotPeriodMs);
        m_frameSinceSnapshot = false;
    } else if (Drawing() && m_snapshot != nullptr) {
        return;  // the background stays still while the operator draws
    }
    input();
    m_frameSinceSnapshot = true;
}

// The drag timer polls for a capture lost to another window: a drag still open without it is
// cancelled within about 800 ms.
void CDlgAnalyzeVideo::OnTimer(UINT_PTR id)
{
    if (id == kSnapshotTimer)
        TakeSnapshot();
    else if (id == kDragTimer && !HoldsCapture() && m_editor.Dragging())
        EndDrag();
}

void CDlgAnalyzeVideo::TakeSnapshot()
{
    // While drawing, a first snapshot is still taken if there is none, so the operator has a
    // background. Without a new frame nothing is copied or repainted.
    if (m_session != nullptr && m_frameSinceSnapshot && (!Drawing() || m_snapshot == nullptr)) {
        // Taken in memory: a round trip through a file would write 6 MB a second to the user's
        // disk for a 1080p camera, and would show nothing once that disk is full or read-only.
        if (HBITMAP picture = m_session->SnapshotBitmap()) {
            m_frameSinceSnapshot = false;
            DeleteBitmap(m_snapshot);
            m_snapshot = picture;
            Invalidate(FALSE);
        }
    }
    // GetBackground prefers m_snapshot, so the frozen picture is no longer needed.
    if (m_snapshot != nullptr)
        DeleteBitmap(m_frozen);
}

void CDlgAnalyzeVideo::EndDrag()
{
    m_editor.CancelDrag();
    Invalidate(FALSE);
}

void CDlgAnalyzeVideo::AnalyzeResult(std::uint32_t serverId, const ServerMan::AnalyzeResultRecord* result)
{
    if (serverId == 0 || serverId != m_server || result == nullptr)
        return;
    // m_hasResult lets a first result of 0 and 0 through, which would otherwise equal the initial
    // counts and not be shown.
    if (m_hasResult && result->first == m_inCount && result->second == m_outCount)
        return;
    const bool window = GetSafeHwnd() != nullptr;
    // Measured with the old counts: going from 100 to 9 shortens the text, and the second
    // rectangle alone would leave old digits on screen.
    if (window) {
        const RECT before = CountRect();
        InvalidateRect(&before, TRUE);
    }
    m_inCount = result->first;
    m_outCount = result->second;
    m_hasResult = true;
    if (window) {
        const RECT after = CountRect();
        InvalidateRect(&after, TRUE);
    }
}

std::wstring CDlgAnalyzeVideo::CountText() const
{
    return GetLangText(IDS_ANALYZE_OUTCOUNT) + L":" + std::to_wstring(m_outCount) + L"  " +
           GetLangText(IDS_ANALYZE_INCOUNT) + L":" + std::to_wstring(m_inCount);
}

// Must measure with the same font, format and text as DrawExtra paints, or the invalidated area
// misses part of the counts. Without a device context it returns the whole client area, which
// repaints too much rather than too little.
RECT CDlgAnalyzeVideo::CountRect()
{
    RECT rect = GetClientArea();
    CDC* dc = GetDC();
    if (dc == nullptr)
        return rect;
    CFont* old = dc->SelectObject(GetSkinFont(vudo::Font_Video_Text::kId));
    dc->DrawText(CountText(), &rect, kCountFormat | DT_CALCRECT);
    dc->SelectObject(old);
    ReleaseDC(dc);
    return rect;
}

void CDlgAnalyzeVideo::DrawBackground(CDC* dc)
{
    HBITMAP background = GetBackground();
    if (background == nullptr) {
        CDialogChild::DrawBackground(dc);
        return;
    }
    CSkinPicture picture;
    picture.Attach(background);
    const int old = ::SetStretchBltMode(dc->GetSafeHdc(), HALFTONE);
    if (picture.StretchDraw(dc, GetClientArea(), 0, 0) == 0)
        CDialogChild::DrawBackground(dc);
    ::SetStretchBltMode(dc->GetSafeHdc(), old);
}

void CDlgAnalyzeVideo::DrawExtra(CDC* dc)
{
    const RECT client = GetClientArea();
    analyze::PaintSegments(dc->GetSafeHdc(), client, m_editor.Segments());
    // Words[0] of the record is the analysis kind; kinds other than people counting show no counts
    // even when a result has arrived.
    if (!m_hasResult || !IsPeopleKind(m_editor.GetDrawRecord().Words[0]))
        return;
    RECT rect = client;
    CFont* old = dc->SelectObject(GetSkinFont(vudo::Font_Video_Text::kId));
    const COLORREF oldColour = dc->SetTextColor(kCountColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(CountText(), &rect, kCountFormat);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    dc->SelectObject(old);
}

void CDlgAnalyzeVideo::SetDrawRecord(const AnalyzeDrawRecord& record, bool enabled)
{
    m_editor.SetDrawRecord(record, enabled);
}

AnalyzeDrawRecord CDlgAnalyzeVideo::GetDrawRecord() const { return m_editor.GetDrawRecord(); }

void CDlgAnalyzeVideo::ClearElement() { m_editor.ClearElement(); }

void CDlgAnalyzeVideo::UndoElement() { m_editor.UndoElement(); }

void CDlgAnalyzeVideo::SetShowFlags(uint32_t show, uint32_t mode)
{
    const bool hadSnapshot = m_snapshot != nullptr;
    const analyze::AnalyzeDrawEditor::ShowChange change = m_editor.SetShowFlags(show, mode);
    if (!change.changed)
        return;
    // Handing the bitmap to m_frozen keeps a background on screen while m_snapshot is empty, so
    // that TakeSnapshot can replace it with the next live picture. Ownership moves with it, so
    // m_snapshot must be nulled or the bitmap would be deleted twice.
    if (change.drawing_ended && hadSnapshot) {
        DeleteBitmap(m_frozen);
        m_frozen = m_snapshot;
        m_snapshot = nullptr;
    }
    if (change.drawing_started_or_ended && m_session != nullptr)
        m_session->ShowVideo(FALSE);
}

void CDlgAnalyzeVideo::OnLButtonDown(UINT, CPoint point) { m_editor.LeftButtonDown(point); }

void CDlgAnalyzeVideo::OnMouseMove(UINT, CPoint point) { m_editor.MouseMove(point); }

void CDlgAnalyzeVideo::OnRButtonDown(UINT, CPoint)
{
    if (HoldsCapture())
        EndDrag();
}

RECT CDlgAnalyzeVideo::DrawClientRect() { return GetClientArea(); }

void CDlgAnalyzeVideo::InvalidateOutline(const std::array<POINT, 6>& outline)
{
    // InvalidateRgn does not take the region over, so it is deleted here. If none can be created,
    // the whole window is repainted instead.
    HRGN region = CreatePolygonRgn(outline.data(), static_cast<int>(outline.size()), ALTERNATE);
    if (region == nullptr) {
        Invalidate(TRUE);
        return;
    }
    ::InvalidateRgn(GetSafeHwnd(), region, TRUE);
    ::DeleteObject(region);
}

void CDlgAnalyzeVideo::InvalidateWhole(bool erase)
{
    if (GetSafeHwnd() != nullptr)
        Invalidate(erase ? TRUE : FALSE);
}

bool CDlgAnalyzeVideo::HoldsCapture() { return GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd(); }

void CDlgAnalyzeVideo::TakeCapture() { SetCapture(); }

void CDlgAnalyzeVideo::GiveUpCapture() { ::ReleaseCapture(); }
