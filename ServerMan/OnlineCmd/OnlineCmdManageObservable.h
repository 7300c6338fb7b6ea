/*
 * Repeats each on-line reply to the attached sinks through Broadcast, given a pointer to the sink
 * method and its arguments. Before that, a camera id of 0 is refused and, for most replies that
 * carry a record, a null record too. Whether the camera still exists is not tested here; the
 * manager does that before it calls.
 */
#pragma once

#include "OnlineCmd/IOnlineCmdManage.h"
#include "IServerManObservable.h"

namespace ServerMan {

class COnlineCmdManageObservable final : public IServerManObservable<IOnlineCmdManageSink> {
public:
    void GetPreset(std::uint32_t cameraId, std::uint32_t maximum, std::uint32_t kept, const PresetInfoRecord* presets) override
    {
        if (cameraId == 0)
            return;
        // Unlike the other records, presets is not tested, so a sink may receive null and should
        // look at it before reading entries.
        Broadcast(&IOnlineCmdManageSink::GetPreset, cameraId, maximum, kept, presets);
    }
    void GetPTZOPos(std::uint32_t cameraId, const PTZPositionRecord* position) override
    {
        if (cameraId == 0 || position == nullptr)
            return;
        Broadcast(&IOnlineCmdManageSink::GetPTZOPos, cameraId, position);
    }
    void GetSDRecordStatus(std::uint32_t cameraId, const SDRecordStatusRecord* status) override
    {
        if (cameraId == 0 || status == nullptr)
            return;
        Broadcast(&IOnlineCmdManageSink::GetSDRecordStatus, cameraId, status);
    }
    void GetControlDO(std::uint32_t cameraId, const ControlDORecord* output) override
    {
        if (cameraId == 0 || output == nullptr)
            return;
        Broadcast(&IOnlineCmdManageSink::GetControlDO, cameraId, output);
    }
    void QueryAutoScan(std::uint32_t cameraId, bool on) override
    {
        if (cameraId == 0)
            return;
        // There is no record to test: on carries the whole answer, and false is delivered as well.
        Broadcast(&IOnlineCmdManageSink::QueryAutoScan, cameraId, on);
    }
    void GetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule) override
    {
        if (cameraId == 0 || schedule == nullptr)
            return;
        Broadcast(&IOnlineCmdManageSink::GetPresetSchedule, cameraId, schedule);
    }
    void SetPresetSchedule(std::uint32_t cameraId) override
    {
        if (cameraId == 0)
            return;
        // The reply consists of the camera id alone, so a non-zero id is the only condition.
        Broadcast(&IOnlineCmdManageSink::SetPresetSchedule, cameraId);
    }
    void OnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* reply) override
    {
        if (cameraId == 0 || reply == nullptr)
            return;
        Broadcast(&IOnlineCmdManageSink::OnlineCommand, cameraId, reply);
    }
};

} // namespace ServerMan
