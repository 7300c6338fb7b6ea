/*
 * Declares the manager of the on-line command channel, which implements the request interface and
 * the reply sink at once. Requests go to the camera's item, while replies are handed to a separate
 * observable that holds the registered sinks. The two base interfaces share the names
 * QueryAutoScan and SetPresetSchedule, which become overloads here.
 */
#pragma once

#include "Camera/ICameraItem.h"
#include "OnlineCmd/IOnlineCmdManage.h"
#include "OnlineCmd/OnlineCmdManageObservable.h"

#include <cstdint>
#include <memory>

namespace ServerMan {

class CServerManInst;

// Carries a camera's on-line commands to its item and their answers to the observers, while
// the camera still exists.
class COnlineCmdManage final : public IOnlineCmdManageEx, public IOnlineCmdManageSink {
public:
    // Creates the observable at once, so sinks can be registered as soon as the object exists.
    explicit COnlineCmdManage(CServerManInst* instance);
    ~COnlineCmdManage() override;

    // Sinks are attached to the observable, not to this object, so a reply reaches them only after
    // the camera test in the overrides below.
    void RegisterSink(IOnlineCmdManageSink* sink) override { observable_->Attach(sink); }
    bool UnregisterSink(IOnlineCmdManageSink* sink) override { return observable_->Detach(sink); }
    bool PresetControl(std::uint32_t cameraId, std::uint32_t operation, std::uint32_t preset,
                       std::uint32_t parameter) override;
    bool SetPresetInfo(std::uint32_t cameraId, std::uint32_t preset, const PresetInfoRecord* record) override;
    bool PTZPositionControl(std::uint32_t cameraId, std::uint32_t kind, const PTZPositionRecord* position) override;
    bool PTZ3DPosition(std::uint32_t cameraId, std::uint32_t width, std::uint32_t height, PTZ3DRect rectangle,
                       PTZ3DPositionRecord* record) override;
    bool IsPTZ3DModel(std::uint32_t cameraId) const override;
    bool QueryOnlineState(std::uint32_t cameraId) override;
    bool QuerySDRecordStatus(std::uint32_t cameraId) override;
    bool SDRecordCommand(std::uint32_t cameraId) override;
    bool QueryImageVersion(std::uint32_t cameraId) override;
    bool QueryControlDO(std::uint32_t cameraId) override;
    bool SetControlDO(std::uint32_t cameraId, const ControlDORecord* record) override;
    // The request half of the pair; the two-parameter overload below overrides the sink's method
    // of the same name.
    bool QueryAutoScan(std::uint32_t cameraId) override;
    bool QueryPresetSchedule(std::uint32_t cameraId) override;
    bool SetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule) override;
    bool QueryOnlineSwitch(std::uint32_t cameraId) override;
    bool SetOnlineSwitch(std::uint32_t cameraId, std::uint32_t value) override;
    bool SendOnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* record) override;

    // From here on the overrides belong to the sink interface and are called with replies, not by
    // users of the manager.
    void GetPreset(std::uint32_t cameraId, std::uint32_t maximum, std::uint32_t kept, const PresetInfoRecord* presets) override;
    void GetPTZOPos(std::uint32_t cameraId, const PTZPositionRecord* position) override;
    void GetSDRecordStatus(std::uint32_t cameraId, const SDRecordStatusRecord* status) override;
    void GetControlDO(std::uint32_t cameraId, const ControlDORecord* output) override;
    void QueryAutoScan(std::uint32_t cameraId, bool on) override;
    void GetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule) override;
    void SetPresetSchedule(std::uint32_t cameraId) override;
    void OnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* reply) override;

private:
    bool Exists(std::uint32_t cameraId) const;
    // Defined in the source file, so it can be instantiated only there, which suffices for a
    // private helper.
    template <class... Params, class... Args>
    bool Ask(std::uint32_t cameraId, bool (ICameraItem::*op)(Params...), Args... args);

    // Not owned and dereferenced without a test, so it must be valid for as long as this object is
    // used.
    CServerManInst* instance_;
    // Set in the constructor and not replaced afterwards; the methods rely on this and use it
    // without a null test.
    std::unique_ptr<COnlineCmdManageObservable> observable_;
};

} // namespace ServerMan
