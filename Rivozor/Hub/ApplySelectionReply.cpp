/*
 * Takes the hub's last reply, checks it and copies its content into the camera model or the hub's
 * NVRAbility. The checks run in a fixed order: the reply code must answer the request, a parsed
 * body must exist and its result code must be 0, and only then is the body cast to the type its
 * command implies. Groups that arrive before their parent wait in the caller's SelectionFill
 * between segments. Cameras are attached to groups already in the model, so the group list has to
 * be applied before the camera list.
 */
#include "ApplySelectionReply.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CameraCodecs.h"
#include "GroupCodecs.h"
#include "RecordingCodecs.h"
#include "SystemCodecs.h"
#include "TLib/DeviceId.h"

namespace {

constexpr uint16_t kGroupList = 5, kGroupListReply = 6;
constexpr uint16_t kCameraList = 7, kCameraListReply = 8, kCameraListReplyEx = 131;
constexpr uint16_t kSystemInfo = 50, kSystemInfoReply = 51;
constexpr uint16_t kCameraStates = 80, kCameraStatesReply = 81;
constexpr uint32_t kUnknownRecordState = 0x200;

// A request outside the four passes with any reply code. This lets camera states that nobody asked
// for through to the dispatch below.
bool Answers(uint16_t request, uint16_t reply)
{
    switch (request) {
    case kGroupList: return reply == kGroupListReply;
    case kCameraList: return reply == kCameraListReply || reply == kCameraListReplyEx;
    case kSystemInfo: return reply == kSystemInfoReply;
    case kCameraStates: return reply == kCameraStatesReply;
    default: return true;
    }
}

// A byte field's text up to its first zero byte.
std::string FieldText(const uint8_t* bytes, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(bytes);
    return std::string(text, std::find(text, text + size, '\0'));
}

std::string Text(const CameraText& text) { return FieldText(text.Text, text.Length); }
std::string Text(const uint8_t* bytes, uint32_t length) { return FieldText(bytes, length); }

void ApplyGroups(const NVRLastReply& last, CNVRCameraList& model, SelectionFill& fill)
{
    // A list over several segments is one list: cleared by its first segment only.
    if (last.SegmentIndex <= 1) {
        model.ClearTree();
        fill.WaitingGroups.clear();
    }
    const auto* list = static_cast<const GetGroupListReply*>(last.Reply);
    for (uint32_t i = 0; i < list->Count; ++i) {
        const GroupListEntry& entry = list->Entries[i];
        // Id 0 stands for the root, which the model holds itself, so an entry with it is not added
        // as a group.
        if (entry.GroupID == 0)
            continue;
        NVRGroupRecord group;
        group.ParentID = entry.ParentID;
        group.ID = entry.GroupID;
        group.Name = Text(entry.Name, entry.NameLength);
        fill.WaitingGroups.push_back(std::move(group));
    }
    // AddGroups takes out of the list what it could place and leaves the rest waiting. If segment
    // 1 brings group 7 with parent 3 and segment 2 brings group 3, the second call places both.
    model.AddGroups(fill.WaitingGroups);
    // After the last segment no parent can follow, so groups still waiting are dropped.
    if (last.SegmentIndex >= last.SegmentTotal)
        fill.WaitingGroups.clear();
}

NVRCameraRecord CameraRecord(const CameraListEntry& entry, uint32_t layout, uint32_t deviceNumber)
{
    NVRCameraRecord camera;
    camera.Kind = entry.Kind;
    camera.GroupID = entry.GroupID;
    camera.ulCameraIDFromNVR = entry.CameraID;
    camera.DeviceNumber = deviceNumber;
    camera.SerialNumber = FieldText(entry.Serial, sizeof entry.Serial);
    camera.Name = Text(entry.Name);
    camera.IP = entry.IP;
    camera.Port = entry.Port;
    // Every byte of the digest: a zero inside it is part of it.
    camera.Password.assign(reinterpret_cast<const char*>(entry.PasswordDigest), sizeof entry.PasswordDigest);
    camera.DirectoryServer = entry.ServerIP;
    camera.AccountName = Text(entry.Account);
    camera.AccountPassword = Text(entry.AccountPassword);
    camera.UUID = Text(entry.UUID);
    camera.URL = Text(entry.URL);
    // The layouts build on each other: 1 has the ONVIF type, 2 adds the first RTMP block, 3 adds
    // the second. The Present flags record this, because an absent field and an empty one give the
    // same text.
    camera.OnvifTypePresent = layout >= 1 && layout <= 3;
    camera.OnvifType = entry.OnvifType;
    camera.Rtmp1Present = layout == 2 || layout == 3;
    camera.Rtmp1Server = Text(entry.Rtmp[0].Server, entry.Rtmp[0].ServerLength);
    camera.Rtmp1Stream1 = Text(entry.Rtmp[0].Stream1, entry.Rtmp[0].Stream1Length);
    camera.Rtmp1Stream2 = Text(entry.Rtmp[0].Stream2, entry.Rtmp[0].Stream2Length);
    camera.Rtmp2Present = layout == 3;
    camera.Rtmp2Server = Text(entry.Rtmp[1].Server, entry.Rtmp[1].ServerLength);
    camera.Rtmp2Stream1 = Text(entry.Rtmp[1].Stream1, entry.Rtmp[1].Stream1Length);
    camera.Rtmp2Stream2 = Text(entry.Rtmp[1].Stream2, entry.Rtmp[1].Stream2Length);
    return camera;
}

void ApplyCameras(const NVRLastReply& last, CNVRCameraList& model)
{
    const auto* list = static_cast<const GetCameraListReply*>(last.Reply);
    // Only the extended reply (131) has its Layout read; a plain reply (8) counts as layout 0,
    // with no optional fields present.
    const uint32_t layout = last.ReplyCommandID == kCameraListReplyEx ? list->Layout : 0;
    model.CameraListLayout = static_cast<uint8_t>(layout);
    for (uint32_t i = 0; i < list->Count; ++i) {
        const CameraListEntry& entry = list->Entries[i];
        if (entry.CameraID == 0)
            continue;
        const std::string serial = FieldText(entry.Serial, sizeof entry.Serial);
        // The serial must fill its whole field. A zero byte anywhere in it makes the text shorter,
        // and the entry is skipped.
        if (serial.size() != sizeof entry.Serial)
            continue;
        const uint32_t deviceNumber = DeviceIdToNumber(serial.c_str());
        if (deviceNumber == 0)
            continue;
        // A camera whose group is not in the model is refused by AddCamera, and the loop goes on
        // with the next entry.
        model.AddCamera(CameraRecord(entry, layout, deviceNumber));
    }
}

void ApplyStates(const NVRLastReply& last, CNVRCameraList& model, CNVRCommand& hub)
{
    const auto* list = static_cast<const CameraStatusReply*>(last.Reply);
    uint32_t changes = 0;
    for (uint32_t i = 0; i < list->Count; ++i) {
        const CameraStatusEntry& entry = list->Entries[i];
        const CameraStatus* stored = model.GetCameraStatus(entry.CameraID);
        // Starts from the stored state, so fields whose valid flag is missing keep their value. A
        // camera seen for the first time with ValidFlags 0x2 and Online 1 becomes {0x200, 1, 0}.
        CameraStatus status = stored != nullptr ? *stored : CameraStatus{kUnknownRecordState, 0, 0};
        if (entry.ValidFlags & 0x1)
            status.RecordState = entry.RecordState;
        if (entry.ValidFlags & 0x2)
            status.Online = entry.Online;
        if (entry.ValidFlags & 0x4)
            status.Analysis = entry.Analysis;
        changes |= model.SetCameraStatus(entry.CameraID, status);
    }
    // One announcement for the whole reply, with the change bits of its entries joined. A 0 here
    // is announced as kTreeAll.
    model.NotifyCameraList(changes);
    hub.NotifySystemInfo();
}

void ApplySystemInfo(const NVRLastReply& last, CNVRCommand& hub)
{
    const auto* info = static_cast<const NVRSystemInfo*>(last.Reply);
    NVRSystemAbility& ability = hub.NVRAbility;
    ability.CameraCapacity = info->CameraCapacity;
    ability.CamerasInUse = info->CamerasInUse;
    ability.BitRateLimit = info->BitRateLimit;
    ability.MediaPort = static_cast<uint16_t>(info->MediaPort & 0xFFFF);
    ability.SerialNumber = FieldText(info->Serial, sizeof info->Serial);
    ability.DeviceCode.assign(reinterpret_cast<const char*>(info->DeviceCode), sizeof info->DeviceCode);
    // Without HasOnvif this field and the four after it are set to 0, so values of an earlier
    // reply do not linger.
    ability.OnvifSupport = info->HasOnvif != 0 ? 1 : 0;
    ability.OnvifCapacity = info->HasOnvif != 0 ? info->OnvifCapacity : 0;
    ability.OnvifCamerasInUse = info->HasOnvif != 0 ? info->OnvifInUse : 0;
    ability.Capabilities = info->HasOnvif != 0 ? info->Capabilities : 0;
    ability.AnalysisCameras = info->HasOnvif != 0 ? info->AnalysisCameras : 0;
    ability.Source = last.Connection;
    hub.NotifySystemInfo();
    if (hub.ActiveNVR != nullptr)
        hub.ActiveNVR->SetDeviceCode(ability.DeviceCode);
}

}  // namespace

SelectionOutcome ApplySelectionReply(CNVRCommand& hub, CNVRCameraList& model, SelectionFill& fill)
{
    // A copy, so the command ids and segment numbers stay fixed while the handlers notify others.
    const NVRLastReply last = hub.LastReply;
    if (!Answers(last.RequestCommandID, last.ReplyCommandID))
        return {SelectionReply::WrongReply, 0};
    if (last.Reply == nullptr)
        return {SelectionReply::Undecodable, 0};
    // Reads the body's first 32 bits as the result code before its real type is chosen, so each
    // reply structure has to begin with that code.
    const uint32_t result = *static_cast<const uint32_t*>(last.Reply);
    if (result != 0)
        return {SelectionReply::Failed, result};
    // States are recognised by their reply code, the others by their request, because unasked
    // states have no matching request.
    if (last.RequestCommandID == kGroupList)
        ApplyGroups(last, model, fill);
    else if (last.RequestCommandID == kCameraList)
        ApplyCameras(last, model);
    else if (last.ReplyCommandID == kCameraStatesReply)
        ApplyStates(last, model, hub);
    else if (last.RequestCommandID == kSystemInfo)
        ApplySystemInfo(last, hub);
    return {};
}
