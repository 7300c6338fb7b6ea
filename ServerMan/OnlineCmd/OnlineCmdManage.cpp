/*
 * Routes on-line commands to camera items and their replies to the observers, with a fresh camera
 * lookup on each call. Requests mostly go through Ask, which returns false when the camera is
 * unknown and otherwise the item's own answer. The position calculation instead reads the item's
 * type data and computes locally. Replies are checked against the camera list here, and the
 * observable then applies its own tests on id and record before it broadcasts.
 */
#include "OnlineCmd/OnlineCmdManage.h"

#include "ServerManInst.h"

namespace ServerMan {

COnlineCmdManage::COnlineCmdManage(CServerManInst* instance)
    : instance_(instance), observable_(std::make_unique<COnlineCmdManageObservable>())
{
}

COnlineCmdManage::~COnlineCmdManage() = default;

// Guards the reply side: an answer that arrives after its camera has gone is dropped without
// notice to the observers.
bool COnlineCmdManage::Exists(std::uint32_t cameraId) const { return instance_->GetCameraItem(cameraId) != nullptr; }

// Params is deduced from the member pointer and Args from the call, so the two may differ as long
// as each argument converts. A member passed as op must return bool and must not be const. Without
// an item, op is not called and the result is false.
template <class... Params, class... Args>
bool COnlineCmdManage::Ask(std::uint32_t cameraId, bool (ICameraItem::*op)(Params...), Args... args)
{
    ICameraItem* item = instance_->GetCameraItem(cameraId);
    return item != nullptr && (item->*op)(args...);
}

bool COnlineCmdManage::PresetControl(std::uint32_t cameraId, std::uint32_t operation, std::uint32_t preset,
                                     std::uint32_t parameter)
{
    return Ask(cameraId, &ICameraItem::PresetControl, operation, preset, parameter);
}

bool COnlineCmdManage::SetPresetInfo(std::uint32_t cameraId, std::uint32_t preset, const PresetInfoRecord* record)
{
    return Ask(cameraId, &ICameraItem::SetPresetInfo, preset, record);
}

bool COnlineCmdManage::PTZPositionControl(std::uint32_t cameraId, std::uint32_t kind, const PTZPositionRecord* position)
{
    return Ask(cameraId, &ICameraItem::PTZPositionControl, kind, position);
}

// Computes the new pose without sending anything to the camera; the caller gets it in record.
// False covers an unknown camera as well as input for which the calculation yields nothing.
bool COnlineCmdManage::PTZ3DPosition(std::uint32_t cameraId, std::uint32_t width, std::uint32_t height,
                                     PTZ3DRect rectangle, PTZ3DPositionRecord* record)
{
    const ICameraItem* item = instance_->GetCameraItem(cameraId);
    if (item == nullptr)
        return false;
    const CameraQuality* quality = item->GetQuality();
    // A camera without quality data gives code 0, which the calculation replaces by 4 for the
    // device types that use a quality.
    std::uint8_t code = quality == nullptr ? 0 : quality->firstCode;
    // A width or height above 2147483647 turns negative in the cast and is then refused with the
    // empty pictures.
    return CalcPTZ3DPosition(item->GetDeviceType(), item->GetDeviceSubType(), item->GetTypeExtra(), code,
                             static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), rectangle, record)
           != 0;
}

bool COnlineCmdManage::IsPTZ3DModel(std::uint32_t cameraId) const
{
    const ICameraItem* item = instance_->GetCameraItem(cameraId);
    // The qualified name is needed: inside the class, the plain name finds this member, which
    // would take the device type for a camera id and call itself.
    return item != nullptr && ServerMan::IsPTZ3DModel(item->GetDeviceType());
}

bool COnlineCmdManage::QueryOnlineState(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::QueryOnlineState); }
bool COnlineCmdManage::QuerySDRecordStatus(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::QuerySDRecordStatus); }
bool COnlineCmdManage::SDRecordCommand(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::SDRecordCommand); }
bool COnlineCmdManage::QueryImageVersion(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::QueryImageVersion); }
bool COnlineCmdManage::QueryControlDO(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::QueryControlDO); }

bool COnlineCmdManage::SetControlDO(std::uint32_t cameraId, const ControlDORecord* record)
{
    return Ask(cameraId, &ICameraItem::SetControlDO, record);
}

// Follows the same steps as Ask, written out: lookup, null test, then the item's answer. The
// overload with a bool further down is the reply.
bool COnlineCmdManage::QueryAutoScan(std::uint32_t cameraId)
{
    ICameraItem* item = instance_->GetCameraItem(cameraId);
    return item != nullptr && item->QueryAutoScan();
}

bool COnlineCmdManage::QueryPresetSchedule(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::QueryPresetSchedule); }

// The request, which carries a schedule to the item; the overload with only a camera id is the
// reply.
bool COnlineCmdManage::SetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule)
{
    return Ask(cameraId, &ICameraItem::SetPresetSchedule, schedule);
}

bool COnlineCmdManage::QueryOnlineSwitch(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::QueryOnlineSwitch); }

bool COnlineCmdManage::SetOnlineSwitch(std::uint32_t cameraId, std::uint32_t value)
{
    return Ask(cameraId, &ICameraItem::SetOnlineSwitch, value);
}

bool COnlineCmdManage::SendOnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* record)
{
    return Ask(cameraId, &ICameraItem::SendOnlineCommand, record);
}

// maximum, kept and presets are handed on as they came, with no check of the counts against the
// array.
void COnlineCmdManage::GetPreset(std::uint32_t cameraId, std::uint32_t maximum, std::uint32_t kept,
                                 const PresetInfoRecord* presets)
{
    if (Exists(cameraId))
        observable_->GetPreset(cameraId, maximum, kept, presets);
}

void COnlineCmdManage::GetPTZOPos(std::uint32_t cameraId, const PTZPositionRecord* position)
{
    if (Exists(cameraId))
        observable_->GetPTZOPos(cameraId, position);
}

void COnlineCmdManage::GetSDRecordStatus(std::uint32_t cameraId, const SDRecordStatusRecord* status)
{
    if (Exists(cameraId))
        observable_->GetSDRecordStatus(cameraId, status);
}

void COnlineCmdManage::GetControlDO(std::uint32_t cameraId, const ControlDORecord* output)
{
    if (Exists(cameraId))
        observable_->GetControlDO(cameraId, output);
}

// Both values of on are passed to the observers; false is a reply like any other, not a failure.
void COnlineCmdManage::QueryAutoScan(std::uint32_t cameraId, bool on)
{
    if (Exists(cameraId))
        observable_->QueryAutoScan(cameraId, on);
}

void COnlineCmdManage::GetPresetSchedule(std::uint32_t cameraId, const PresetScheduleRecord* schedule)
{
    if (Exists(cameraId))
        observable_->GetPresetSchedule(cameraId, schedule);
}

void COnlineCmdManage::SetPresetSchedule(std::uint32_t cameraId)
{
    if (Exists(cameraId))
        observable_->SetPresetSchedule(cameraId);
}

// A null reply passes this test but is dropped by the observable.
void COnlineCmdManage::OnlineCommand(std::uint32_t cameraId, const OnlineCommandRecord* reply)
{
    if (Exists(cameraId))
        observable_->OnlineCommand(cameraId, reply);
}

} // namespace ServerMan
