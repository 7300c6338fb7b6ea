/*
 * Declares the layer between a media server's four event interfaces and the individual cameras.
 * Events come in through the sink overrides, which find the item through RoutedCamera, the one
 * method a derived class has to supply, and forward the call. Events with an empty body are
 * accepted and ignored at this level, though a derived class may still override them.
 */
#pragma once

#include "ServerConn/IMediaServer.h"

#include <cstdint>

namespace ServerMan {

// A forward declaration is enough, as only pointers to the item appear here; the handlers' source
// includes the full type.
class CCameraItem;

// Hands every event of a media server's channels that concerns one camera to that camera's
// item; an unknown camera number drops the event. The item that holds the cameras says which
// camera a number is, and answers the server-wide events itself.
class CCameraEventRouter : public IMSCommandSink, public IMSMediaSink, public IMSOnlineCmdSink, public IMSIntraCmdSink {
public:
    void OnQuality(int32_t id, int32_t result, uint32_t camera, const MSQualityRecord* record) override;
    void OnRecordQuality(int32_t id, int32_t result, uint32_t camera, const ServerConn::MSRecordQuality* record) override;
    // A batch: the camera numbers are inside the records, so there is no camera parameter.
    // OnMSExInfo works the same way.
    void OnRecTime(int32_t id, int32_t result, uint32_t count, const ServerConn::MSRecTime* records) override;
    void OnRecDate(int32_t id, int32_t result, uint32_t camera, uint32_t dayCount, const uint32_t* days) override;
    void OnRecHour(int32_t id, int32_t result, uint32_t camera, uint32_t day, const uint8_t* hours) override;
    void OnRecMinu(int32_t id, int32_t result, uint32_t camera, uint32_t day, uint32_t hour,
                   const uint8_t* minutes) override;
    void OnMSExInfo(int32_t id, int32_t result, uint32_t count, const MSCameraFlagsRecord* records) override;
    // The camera is value1, the second of the two values, not the first.
    void OnUpdateImage(int32_t id, int32_t result, uint32_t value2, uint32_t value1, uint8_t step) override;
    // Here value is the camera number, and the result follows it.
    void OnPresetSchedule(int32_t id, uint32_t value, int32_t result, const ServerConn::MSPresetSchedule* record) override;
    void OnRedebugInfo(int32_t id, int32_t result, uint32_t camera, const char* text) override;
    // The connection and opening events forward their code even when it reports a failure.
    void OnMediaConnect(int32_t id, uint32_t camera, int32_t code) override;
    void OnMediaClose(int32_t id, uint32_t camera, int32_t reason) override;
    void OnResetBuffer(int32_t id, uint32_t camera, uint32_t value, int32_t code) override;
    void OnMediaOpen(int32_t id, uint32_t camera, int32_t code) override;
    void OnPlaybackOpen(int32_t id, uint32_t camera, int32_t code) override;
    // Ignored replies have unnamed parameters and empty bodies. To start using one, name its
    // parameters and route it like its neighbours.
    void OnReply99(int32_t, uint32_t, int32_t) override {}
    // Not to be confused with OnMediaClose above, which does reach the camera.
    void OnMediaClosed(int32_t, uint32_t, int32_t) override {}
    void OnReply55(int32_t, uint32_t, int32_t) override {}
    void OnReply57(int32_t, uint32_t, int32_t) override {}
    void OnReply67(int32_t, uint32_t, int32_t) override {}
    void OnPlaybackFinish(int32_t id, uint32_t camera) override;
    void OnReply59(int32_t, uint32_t, int32_t) override {}
    void OnReply111(int32_t, uint32_t, int32_t) override {}
    void OnReply61(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply63(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply109(int32_t, uint32_t, int32_t) override {}
    // A question rather than a notice: the server channel gets the camera's stream kind back, or 0
    // for an unknown camera.
    uint32_t GetMediaState(int32_t id, uint32_t camera) override;
    void OnMediaData(int32_t id, uint32_t camera, const MSMediaFrameRecord* frame) override;
    void OnOnline40000(int32_t, uint32_t, int32_t) override {}
    // In this group the camera precedes the result, while the command replies at the top mostly
    // have the result first. The types convert silently, so a mix-up would not stop the build.
    void OnCapability(int32_t id, uint32_t camera, int32_t result, const MSCapabilityRecord* record) override;
    void OnGetVideoMode(int32_t id, uint32_t camera, int32_t result, const MSVideoModeRecord* record) override;
    void OnOnline257(int32_t id, uint32_t camera, int32_t result, uint32_t value) override;
    void OnQueryAutoScan(int32_t id, uint32_t camera, int32_t result, uint32_t value) override;
    void OnGetControlDO(int32_t id, uint32_t camera, int32_t result, const MSControlDORecord* record) override;
    void OnGetImageVersion(int32_t id, uint32_t camera, int32_t result, const MSImageVersionRecord* record) override;
    void OnGetSDRecordStatus(int32_t id, uint32_t camera, int32_t result, const MSSDRecordStatusRecord* record) override;
    void OnGetPreset(int32_t id, uint32_t camera, int32_t result, uint32_t maximum, uint32_t count,
                     const MSPresetRecord* entries) override;
    void OnGetPTZOPos(int32_t id, uint32_t camera, int32_t result, const MSPtzPosition* record) override;
    // A failed online command is not passed on, so the camera's item gets no notice of it from
    // here.
    void OnOnlineFailed(int32_t, uint32_t, int32_t) override {}
    void OnOnlineHeaderFailed(int32_t, uint32_t, int32_t) override {}
    void OnOnlineCommand(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord* record) override;
    // For this reply and the three after it the result is not consulted; only a null record or an
    // unknown camera stops them.
    void OnGetMailInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::MailInfoRecord* record) override;
    void OnGetNTPInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::NTPInfoRecord* record) override;
    void OnCtlTMALInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::TMALInfoRecord* record) override;
    void OnGetLinuxTestCmd(int32_t id, uint32_t camera, int32_t result,
                           const ServerConn::LinuxTestCmdRecord* record) override;

protected:
    // Protected, so nobody can delete an object through a pointer to this class; its lifetime
    // belongs to the owner of the derived object.
    ~CCameraEventRouter() = default;
    // The camera with that number, null when there is none.
    virtual CCameraItem* RoutedCamera(std::uint32_t number) = 0;
};

} // namespace ServerMan
