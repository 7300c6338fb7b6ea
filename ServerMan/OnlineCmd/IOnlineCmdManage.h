/*
 * Declares the on-line command channel of a camera as a pair: a manager that takes requests by
 * camera id and a sink that receives the replies. Some names occur on both sides with different
 * parameters, so the parameter list tells a request from its reply. The position calculation and
 * the model test return their results directly and have no reply in the sink.
 */
#pragma once

#include "Camera/CameraRecords.h"
#include "OnlineCmd/PTZ3DPosition.h"

#include <cstdint>

namespace ServerMan {

// Replies on a camera's on-line command channel; records live only for the call.
class IOnlineCmdManageSink {
public:
    virtual void GetPreset(std::uint32_t cameraId, std::uint32_t maximum, std::uint32_t kept,
                           const PresetInfoRecord* presets) = 0;
    virtual void GetPTZOPos(std::uint32_t cameraId, const PTZPositionRecord* position) = 0;
    virtual void GetSDRecordStatus(std::uint32_t cameraId, const SDRecordStatusRecord* status) = 0;
    virtual void GetControlDO(std::uint32_t cameraId, const ControlDORecord* output) = 0;
    // The reply to the manager's QueryAutoScan, told apart by the extra flag.
    virtual void QueryAutoScan(std::uint32_t cameraId, bool on) = 0;
    virtual void GetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule) = 0;
    // Carries no record: it only names the camera, unlike the manager's request of the same name,
    // which brings the schedule.
    virtual void SetPresetSchedule(std::uint32_t cameraId) = 0;
    virtual void OnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* reply) = 0;

protected:
    // Protected and not virtual, so the manager side cannot delete a sink through this type.
    ~IOnlineCmdManageSink() = default;
};

class IOnlineCmdManage {
public:
    virtual void RegisterSink(IOnlineCmdManageSink* sink) = 0;
    virtual bool UnregisterSink(IOnlineCmdManageSink* sink) = 0;
    virtual bool PresetControl(std::uint32_t cameraId, std::uint32_t operation, std::uint32_t preset,
                               std::uint32_t parameter) = 0;
    virtual bool SetPresetInfo(std::uint32_t cameraId, std::uint32_t preset, const PresetInfoRecord* record) = 0;
    virtual bool PTZPositionControl(std::uint32_t cameraId, std::uint32_t kind, const PTZPositionRecord* position) = 0;
    // The record is both input and output: it brings the current pan, tilt and zoom and, when the
    // call returns true, holds the new ones with the result bits. The rectangle is given in the
    // coordinates of a picture of width by height.
    virtual bool PTZ3DPosition(std::uint32_t cameraId, std::uint32_t width, std::uint32_t height, PTZ3DRect rectangle,
                               PTZ3DPositionRecord* record) = 0;
    virtual bool IsPTZ3DModel(std::uint32_t cameraId) const = 0;
    virtual bool QueryOnlineState(std::uint32_t cameraId) = 0;
    virtual bool QuerySDRecordStatus(std::uint32_t cameraId) = 0;
    virtual bool SDRecordCommand(std::uint32_t cameraId) = 0;
    virtual bool QueryImageVersion(std::uint32_t cameraId) = 0;
    virtual bool QueryControlDO(std::uint32_t cameraId) = 0;
    virtual bool SetControlDO(std::uint32_t cameraId, const ControlDORecord* record) = 0;
    virtual bool QueryAutoScan(std::uint32_t cameraId) = 0;
    virtual bool QueryPresetSchedule(std::uint32_t cameraId) = 0;
    virtual bool SetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule) = 0;
    virtual bool QueryOnlineSwitch(std::uint32_t cameraId) = 0;
    virtual bool SetOnlineSwitch(std::uint32_t cameraId, std::uint32_t value) = 0;
    virtual bool SendOnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* record) = 0;
    virtual ~IOnlineCmdManage() = default;
};

// Adds no members; the concrete manager derives from this type.
class IOnlineCmdManageEx : public IOnlineCmdManage {};

} // namespace ServerMan
