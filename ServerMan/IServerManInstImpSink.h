/*
 * Declares the callback interface through which server, group and camera items hand their changes
 * and received data to the instance. Plain change events carry just an id, so a receiver reads the
 * new value back from the item. Data events add a pointer to a record or array. The methods fall
 * into blocks by the manager they concern: servers, groups, cameras, media and playback, online
 * commands, intra commands and alarms.
 */
#pragma once

// How the items report to their instance: each operation names the reporting item's id and
// raises the matching event on the manager concerned.

#include "Camera/CameraRecords.h"
#include "Media/MediaRecords.h"
#include "Server/ServerRecords.h"

#include <cstdint>

namespace ServerConn {
// Declarations suffice because the interface only passes pointers to these records; code that
// reads their fields must include the full definitions.
struct MSDeviceAlarm;
struct MSLogAlarm;
struct MSLogItem;
struct MailInfoRecord;
struct NTPInfoRecord;
struct TMALInfoRecord;
struct LinuxTestCmdRecord;
} // namespace ServerConn

namespace ServerMan {

class IServerItem;
class IGroupItem;
class ICameraItem;

// Implemented by the instance and called by the items, so a call can run sink code before it
// returns. An item should have its own state in order before it reports.
class IServerManInstImpSink {
public:
    virtual void RegisterServerItem(IServerItem* item) = 0;
    virtual void ServerSubPreLogout(std::uint32_t serverId) = 0;
    virtual void ServerSubLogout(std::uint32_t serverId) = 0;
    virtual void ServerSubMove(std::uint32_t serverId) = 0;
    virtual void ServerStateChange(std::uint32_t serverId) = 0;
    virtual void ServerTypeChange(std::uint32_t serverId) = 0;
    virtual void ServerRename(std::uint32_t serverId) = 0;
    virtual void ServerCameraList(std::uint32_t serverId) = 0;
    virtual void ServerNeedSMSCheck(std::uint32_t serverId) = 0;
    virtual void ServerReparam(std::uint32_t serverId) = 0;
    virtual void ServerReUserType(std::uint32_t serverId) = 0;
    virtual void ServerRePrivilige(std::uint32_t serverId) = 0;
    virtual void ServerMSServerType(std::uint32_t serverId) = 0;
    virtual void ServerAnalyzeResult(std::uint32_t serverId, const AnalyzeResultRecord* result) = 0;
    virtual void ServerMSDeviceInfo(std::uint32_t serverId) = 0;
    virtual void ServerMSDeviceAlarm(std::uint32_t serverId, const ServerConn::MSDeviceAlarm* alarm) = 0;

    virtual void RegisterGroupItem(IGroupItem* item) = 0;
    virtual void GroupPreRemove(std::uint32_t groupId) = 0;
    virtual void GroupRemove(std::uint32_t groupId) = 0;
    virtual void GroupRename(std::uint32_t groupId) = 0;
    virtual void GroupMove(std::uint32_t groupId) = 0;
    virtual void GroupType(std::uint32_t groupId) = 0;

    virtual void RegisterCameraItem(ICameraItem* item) = 0;
    virtual void CameraPreRemove(std::uint32_t cameraId) = 0;
    virtual void CameraRemove(std::uint32_t cameraId) = 0;
    virtual void CameraRename(std::uint32_t cameraId) = 0;
    virtual void CameraRedebugInfo(std::uint32_t cameraId) = 0;
    virtual void CameraMove(std::uint32_t cameraId) = 0;
    virtual void CameraStateChange(std::uint32_t cameraId) = 0;
    // Raised after the camera has stored the new media state, and only when it differs from the
    // old one.
    virtual void CameraMediaStateChange(std::uint32_t cameraId) = 0;
    virtual void CameraQualityChange(std::uint32_t cameraId) = 0;
    virtual void CameraRecordQualityChange(std::uint32_t cameraId) = 0;
    virtual void CameraDSExInfoChange(std::uint32_t cameraId) = 0;
    // The camera raises this after it has reopened a stream whose kind the new value changed.
    virtual void CameraMSExinfoChange(std::uint32_t cameraId) = 0;
    virtual void CameraPriExInfoChange(std::uint32_t cameraId) = 0;
    virtual void CameraGetType(std::uint32_t cameraId) = 0;
    virtual void CameraGetVideoMode(std::uint32_t cameraId) = 0;
    virtual void CameraGetCapInfo(std::uint32_t cameraId) = 0;
    virtual void CameraGetImageVersion(std::uint32_t cameraId) = 0;
    virtual void CameraUpdateImage(std::uint32_t cameraId, std::uint32_t value, std::uint32_t code) = 0;
    virtual void CameraCommandConn(std::uint32_t cameraId) = 0;
    virtual void CameraMediaConn(std::uint32_t cameraId) = 0;
    virtual void CameraConnServerParam(std::uint32_t cameraId) = 0;
    virtual void CameraReMSType(std::uint32_t cameraId) = 0;
    virtual void CameraMSDeviceAlarm(std::uint32_t cameraId, const ServerConn::MSDeviceAlarm* alarm) = 0;

    // Announces a buffer size taken from a server reply, after limiting it; a reply that leaves
    // the size as it was raises nothing.
    virtual void MediaResetBuffer(std::uint32_t cameraId) = 0;
    // The frame record is a local of the reporting camera, so the pointer must not be kept after
    // the call.
    virtual void MediaData(std::uint32_t cameraId, const MediaFrame* frame) = 0;
    // Both times are present and converted; they are locals of the caller and valid only during
    // the call.
    virtual void PlaybackGetRecTime(std::uint32_t cameraId, const PackedTime* first, const PackedTime* last) = 0;
    // An empty calendar arrives as a null array with count 0, so check the count before reading
    // days.
    virtual void PlaybackGetRecDate(std::uint32_t cameraId, const std::uint32_t* days, std::uint32_t count) = 0;
    // The day is never 0 here, because the camera drops such replies.
    virtual void PlaybackGetRecHour(std::uint32_t cameraId, std::uint32_t day, const std::uint8_t* hours) = 0;
    // The day is not 0 and the hour lies in 0 to 23; other replies are dropped by the camera.
    virtual void PlaybackGetRecMinu(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour,
                                    const std::uint8_t* minutes) = 0;
    // Raised once the camera has reset its playback and closed the media connection, so a receiver
    // may start a new stream from inside the event.
    virtual void PlaybackFinish(std::uint32_t cameraId) = 0;

    virtual void OnlineCmdGetPreset(std::uint32_t cameraId, std::uint32_t maximum, std::uint32_t kept,
                                    const PresetInfoRecord* presets) = 0;
    virtual void OnlineCmdGetPTZOPos(std::uint32_t cameraId, const PTZPositionRecord* position) = 0;
    virtual void OnlineCmdGetSDRecordStatus(std::uint32_t cameraId, const SDRecordStatusRecord* status) = 0;
    virtual void OnlineCmdGetControlDO(std::uint32_t cameraId, const ControlDORecord* output) = 0;
    virtual void OnlineCmdQueryAutoScan(std::uint32_t cameraId, bool on) = 0;
    virtual void OnlineCmdGetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule) = 0;
    virtual void OnlineCmdSetPresetSchedule(std::uint32_t cameraId) = 0;
    virtual void OnlineCmdOnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* reply) = 0;

    virtual void IntraCmdGetMailInfo(std::uint32_t cameraId, const ServerConn::MailInfoRecord* reply) = 0;
    virtual void IntraCmdGetNTPInfo(std::uint32_t cameraId, const ServerConn::NTPInfoRecord* reply) = 0;
    virtual void IntraCmdCtlTMALInfo(std::uint32_t cameraId, const ServerConn::TMALInfoRecord* reply) = 0;
    virtual void IntraCmdGetLinuxTestCmd(std::uint32_t cameraId, const ServerConn::LinuxTestCmdRecord* reply) = 0;

    virtual void AlarmEvent(std::uint32_t serverId, const ServerConn::MSLogAlarm* alarm) = 0;
    virtual void AlarmLogItem(std::uint32_t serverId, const ServerConn::MSLogItem* item) = 0;

protected:
    // Keeps items from deleting the instance through this interface.
    ~IServerManInstImpSink() = default;
};

} // namespace ServerMan
