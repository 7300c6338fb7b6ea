#pragma once
// The picture of the camera selected on the video-analysis page, with the camera's analysis
// elements drawn over it. For a camera whose analysis is on it asks the NVR for a temporary
// account, logs in with it to the NVR's own media service through a server-manager instance of
// its own, opens the camera's live stream and decodes it in a hidden video session; a snapshot
// of the picture taken every second, in memory, is painted as the background. While an element
// is being drawn the background stays still. People-counting kinds also show the in and out
// counts the media service reports.

#include "Analysis/AnalyzeDrawEditor.h"
#include "CDialogChild.h"
#include "IServerManInst.h"
#include "NVRCommandSinks.h"
#include "ViewerMan.h"

#include <cstdint>
#include <memory>
#include <string>

class CDC;

// Adapters that give the server manager's sinks empty bodies, so that the child overrides only
// the events it acts on.
class IAnalyzeVideoServerManageSink : public ServerMan::IServerManageSink {
public:
    void SubLogin(std::uint32_t) override {}
    void SubPreLogout(std::uint32_t) override {}
    void SubLogout(std::uint32_t) override {}
    void SubMove(std::uint32_t) override {}
    void StateChange(std::uint32_t) override {}
    void TypeChange(std::uint32_t) override {}
    void Rename(std::uint32_t) override {}
    void CameraList(std::uint32_t) override {}
    void NeedSMSCheck(std::uint32_t) override {}
    void Reparam(std::uint32_t) override {}
    void ReUserType(std::uint32_t) override {}
    void RePrivilige(std::uint32_t) override {}
    void AnalyzeResult(std::uint32_t, const ServerMan::AnalyzeResultRecord*) override {}
    void MSDeviceInfo(std::uint32_t) override {}
    void MSServerType(std::uint32_t) override {}
    void MSDeviceAlarm(std::uint32_t, const ServerConn::MSDeviceAlarm*) override {}

protected:
    ~IAnalyzeVideoServerManageSink() = default;
};

class IAnalyzeVideoCameraManageSink : public ServerMan::ICameraManageSink {
public:
    virtual void OnCameraAppend(std::uint32_t) {}
    virtual void OnCameraPreRemove(std::uint32_t) {}

    void Append(std::uint32_t cameraId) override { OnCameraAppend(cameraId); }
    void PreRemove(std::uint32_t cameraId) override { OnCameraPreRemove(cameraId); }
    void Remove(std::uint32_t) override {}
    void Rename(std::uint32_t) override {}
    void RedebugInfo(std::uint32_t) override {}
    void Move(std::uint32_t) override {}
    void StateChange(std::uint32_t) override {}
    void MediaStateChange(std::uint32_t) override {}
    void QualityChange(std::uint32_t) override {}
    void RecordQualityChange(std::uint32_t) override {}
    void DSExInfoChange(std::uint32_t) override {}
    void MSExinfoChange(std::uint32_t) override {}
    void PriExInfoChange(std::uint32_t) override {}
    void GetType(std::uint32_t) override {}
    void GetVideoMode(std::uint32_t) override {}
    void GetCapInfo(std::uint32_t) override {}
    void GetImageVersion(std::uint32_t) override {}
    void UpdateImage(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void CommandConn(std::uint32_t) override {}
    void MediaConn(std::uint32_t) override {}
    void ConnServerParam(std::uint32_t) override {}
    void ReMSType(std::uint32_t) override {}
    void MSDeviceAlarm(std::uint32_t, const ServerConn::MSDeviceAlarm*) override {}

protected:
    ~IAnalyzeVideoCameraManageSink() = default;
};

class IAnalyzeVideoMediaManageSink : public ServerMan::IMediaManageSink {
public:
    void ResetBuffer(std::uint32_t) override {}
    void MediaData(std::uint32_t, const ServerMan::MediaFrame*) override {}

protected:
    ~IAnalyzeVideoMediaManageSink() = default;
};

class CDlgAnalyzeVideo : public CDialogChild,
                         public CNVRCommandSink,
                         public IAnalyzeVideoServerManageSink,
                         public IAnalyzeVideoCameraManageSink,
                         public IAnalyzeVideoMediaManageSink,
                         private analyze::IAnalyzeDrawHost {
public:
    enum { IDD = 203 };

    explicit CDlgAnalyzeVideo(CWnd* parent = nullptr);
    ~CDlgAnalyzeVideo() override;
    CDlgAnalyzeVideo(const CDlgAnalyzeVideo&) = delete;
    CDlgAnalyzeVideo& operator=(const CDlgAnalyzeVideo&) = delete;

    // The NVR's camera id (0: none) and whether analysis is on for it; the video runs only
    // while both hold.
    void SetCamera(uint32_t cameraId, bool analysisOn);

    // The drawing operations over the picture. `enabled` false shows the record unloaded.
    void SetDrawRecord(const AnalyzeDrawRecord& record, bool enabled);
    AnalyzeDrawRecord GetDrawRecord() const;
    void ClearElement();
    void UndoElement();
    // show: element bits to draw; mode: the element being drawn (0: drawing off).
    void SetShowFlags(uint32_t show, uint32_t mode);

    // What the window shows now, for the page and its tests.
    uint32_t GetCamera() const { return m_cameraId; }
    // The picture painted as the background: the latest snapshot, else the one frozen when
    // drawing ended; null before the first picture.
    HBITMAP GetBackground() const { return m_snapshot != nullptr ? m_snapshot : m_frozen; }
    bool HasResult() const { return m_hasResult; }
    uint32_t GetInCount() const { return m_inCount; }
    uint32_t GetOutCount() const { return m_outCount; }
    ViewerMan::IVideoSession* GetVideoSession() const { return m_session; }
    // The server-manager instance that reaches the NVR's media service.
    ServerMan::IServerManInst* GetServerManInst() const { return m_serverMan; }

    // CNVRCommandSink.
    void OnCommandReply() override;
    // Server-manager events.
    void AnalyzeResult(std::uint32_t serverId, const ServerMan::AnalyzeResultRecord* result) override;
    void OnCameraAppend(std::uint32_t cameraId) override;
    void OnCameraPreRemove(std::uint32_t cameraId) override;
    void MediaData(std::uint32_t cameraId, const ServerMan::MediaFrame* frame) override;

    BOOL OnInitDialog() override;

protected:
    void DrawBackground(CDC* dc) override;
    void DrawExtra(CDC* dc) override;

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // IAnalyzeDrawHost.
    RECT DrawClientRect() override;
    void InvalidateOutline(const std::array<POINT, 6>& outline) override;
    void InvalidateWhole(bool erase) override;
    bool HoldsCapture() override;
    void TakeCapture() override;
    void GiveUpCapture() override;

    void Restart();
    void LogIn();
    void TakeSnapshot();
    void EndDrag();
    std::wstring CountText() const;
    RECT CountRect();
    bool Drawing() const { return m_editor.DrawingMode() != 0; }

    uint32_t m_cameraId = 0;
    bool m_analysisOn = false;
    bool m_initialised = false;

    uint16_t m_accountRequest = 0;
    bool m_hasAccount = false;
    uint32_t m_mediaCamera = 0;
    std::wstring m_user;
    std::wstring m_password;

    ServerMan::IServerManInst* m_serverMan = nullptr;
    uint32_t m_server = 0;
    uint32_t m_openCamera = 0;

    ViewerMan::IVideoManage* m_videoManage = nullptr;
    ViewerMan::IVideoSession* m_session = nullptr;
    bool m_frameSinceSnapshot = false;

    HBITMAP m_snapshot = nullptr;
    HBITMAP m_frozen = nullptr;

    uint32_t m_inCount = 0;
    uint32_t m_outCount = 0;
    bool m_hasResult = false;

    analyze::AnalyzeDrawEditor m_editor{*this};
};
