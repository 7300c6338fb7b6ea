/*
 * Delivers replies and stream events from a media server to the camera they concern. Each handler
 * looks the camera up through RoutedCamera, checks what its event requires, and calls the matching
 * method of the item; an unknown number ends the call without effect. Query replies mostly need a
 * zero result, whereas stream events pass their code on so that the item learns of failures too.
 * The router holds no state of its own, and records are handed on by reference or pointer without
 * being copied here.
 */
#include "Server/CameraEventRouter.h"

#include "Camera/CameraItem.h"

namespace ServerMan {

// A failed query leaves the item as it was; it is not told of the failure.
void CCameraEventRouter::OnQuality(int32_t, int32_t result, uint32_t camera, const MSQualityRecord* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0 && record != nullptr)
        item->OnQualityReply(*record);
}

void CCameraEventRouter::OnRecordQuality(int32_t, int32_t result, uint32_t camera, const ServerConn::MSRecordQuality* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0 && record != nullptr)
        item->OnRecordQualityReply(*record);
}

void CCameraEventRouter::OnRecTime(int32_t, int32_t result, uint32_t count, const ServerConn::MSRecTime* records)
{
    // One result covers the whole batch, so a failure discards all of it before any record is
    // read.
    if (result != 0 || records == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        // Each record names its own camera in its first value. An unknown one is skipped and the
        // rest of the batch still gets through.
        if (CCameraItem* item = RoutedCamera(records[i].values[0]))
            item->OnRecTimeReply(records[i].values[1], records[i].values[2]);
    }
}

void CCameraEventRouter::OnRecDate(int32_t, int32_t result, uint32_t camera, uint32_t dayCount, const uint32_t* days)
{
    // Unlike the single-record replies, the array is not tested for null here; the item receives
    // the count and pointer as they came.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0)
        item->OnRecDateReply(dayCount, days);
}

void CCameraEventRouter::OnRecHour(int32_t, int32_t result, uint32_t camera, uint32_t day, const uint8_t* hours)
{
    // The day goes along with the hours so that the item can tell which request the answer belongs
    // to.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0)
        item->OnRecHourReply(day, hours);
}

void CCameraEventRouter::OnRecMinu(int32_t, int32_t result, uint32_t camera, uint32_t day, uint32_t hour,
                                 const uint8_t* minutes)
{
    // Minutes need both day and hour to be placed, so both are passed on.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0)
        item->OnRecMinuReply(day, hour, minutes);
}

void CCameraEventRouter::OnMSExInfo(int32_t, int32_t result, uint32_t count, const MSCameraFlagsRecord* records)
{
    if (result != 0 || records == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        // The batch may mix cameras, so the lookup is repeated for every record.
        if (CCameraItem* item = RoutedCamera(records[i].camera))
            item->OnMSExtraInfo(records[i].flags);
    }
}

void CCameraEventRouter::OnUpdateImage(int32_t, int32_t result, uint32_t value2, uint32_t value1, uint8_t step)
{
    // Reply 40 names the camera in its first word.
    if (CCameraItem* item = RoutedCamera(value1); item != nullptr && result == 0)
        item->OnUpdateImageReply(value2, step);
}

// The camera number arrives as value, ahead of the result. Both are 32-bit integers, so swapping
// them would still compile.
void CCameraEventRouter::OnPresetSchedule(int32_t, uint32_t value, int32_t result, const ServerConn::MSPresetSchedule* record)
{
    if (result != 0 || record == nullptr)
        return;
    // The operation is passed separately as well as inside the record.
    if (CCameraItem* item = RoutedCamera(value))
        item->OnPresetScheduleReply(record->operation, *record);
}

void CCameraEventRouter::OnRedebugInfo(int32_t, int32_t result, uint32_t camera, const char* text)
{
    // The text pointer is passed on untested.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0)
        item->SetDebugInfo(text);
}

void CCameraEventRouter::OnMediaConnect(int32_t, uint32_t camera, int32_t code)
{
    // No filter on the code: the item must hear of a failed connection as well, and gets it as
    // false.
    if (CCameraItem* item = RoutedCamera(camera))
        item->OnMediaConnectResult(code == 0);
}

void CCameraEventRouter::OnMediaClose(int32_t, uint32_t camera, int32_t)
{
    // The reason is dropped; the item learns only that the connection has closed.
    if (CCameraItem* item = RoutedCamera(camera))
        item->OnMediaConnectionClosed();
}

void CCameraEventRouter::OnResetBuffer(int32_t, uint32_t camera, uint32_t value, int32_t code)
{
    // The code comes last in this event, and only zero lets the value through.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && code == 0)
        item->OnResetBufferReply(value);
}

void CCameraEventRouter::OnMediaOpen(int32_t, uint32_t camera, int32_t code)
{
    // Success and failure both go through, and the item reads the code itself.
    if (CCameraItem* item = RoutedCamera(camera))
        item->OnStreamOpenReply(code);
}

void CCameraEventRouter::OnPlaybackOpen(int32_t, uint32_t camera, int32_t code)
{
    // Shares the item's handler with OnMediaOpen, so a change to OnStreamOpenReply affects both
    // kinds of stream.
    if (CCameraItem* item = RoutedCamera(camera))
        item->OnStreamOpenReply(code);
}

void CCameraEventRouter::OnPlaybackFinish(int32_t, uint32_t camera)
{
    if (CCameraItem* item = RoutedCamera(camera))
        item->OnPlaybackFinished();
}

void CCameraEventRouter::OnReply61(int32_t, uint32_t camera, int32_t code)
{
    // Reply 61 is the answer to a speed command; its code is passed on whatever it is.
    if (CCameraItem* item = RoutedCamera(camera))
        item->OnSpeedReply(code);
}

void CCameraEventRouter::OnReply63(int32_t, uint32_t camera, int32_t code)
{
    // Reply 63 answers an option command, likewise with no filter on the code.
    if (CCameraItem* item = RoutedCamera(camera))
        item->OnOptionReply(code);
}

uint32_t CCameraEventRouter::GetMediaState(int32_t, uint32_t camera)
{
    const CCameraItem* item = RoutedCamera(camera);
    // The one handler that returns something to the server channel. An unknown camera reads as 0.
    return item == nullptr ? 0 : item->GetStreamKind();
}

void CCameraEventRouter::OnMediaData(int32_t, uint32_t camera, const MSMediaFrameRecord* frame)
{
    // There is no result to check, so a frame needs only a known camera and a record.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && frame != nullptr)
        item->OnMediaFrame(*frame);
}

void CCameraEventRouter::OnCapability(int32_t, uint32_t camera, int32_t result, const MSCapabilityRecord* record)
{
    // From here on the camera comes before the result, the reverse of OnQuality and the other
    // command replies above. Keep to each signature's order when adding a handler.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0 && record != nullptr)
        item->OnCapabilityReply(*record);
}

void CCameraEventRouter::OnGetVideoMode(int32_t, uint32_t camera, int32_t result, const MSVideoModeRecord* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0 && record != nullptr)
        item->OnVideoModeReply(*record);
}

void CCameraEventRouter::OnOnline257(int32_t, uint32_t camera, int32_t result, uint32_t value)
{
    // The value travels by itself, without a record, so there is no pointer to check.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0)
        item->OnOnlineStateReply(value);
}

void CCameraEventRouter::OnQueryAutoScan(int32_t, uint32_t camera, int32_t result, uint32_t value)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0)
        item->OnAutoScanReply(value);
}

void CCameraEventRouter::OnGetControlDO(int32_t, uint32_t camera, int32_t result, const MSControlDORecord* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0 && record != nullptr)
        item->OnControlDOReply(*record);
}

void CCameraEventRouter::OnGetImageVersion(int32_t, uint32_t camera, int32_t result, const MSImageVersionRecord* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0 && record != nullptr)
        item->OnImageVersionReply(*record);
}

void CCameraEventRouter::OnGetSDRecordStatus(int32_t, uint32_t camera, int32_t result, const MSSDRecordStatusRecord* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0 && record != nullptr)
        item->OnSDRecordStatusReply(*record);
}

void CCameraEventRouter::OnGetPreset(int32_t, uint32_t camera, int32_t result, uint32_t maximum, uint32_t count,
                                   const MSPresetRecord* entries)
{
    // The entries are not tested, so a successful reply with an empty list still reaches the item.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0)
        item->OnPresetListReply(maximum, count, entries);
}

void CCameraEventRouter::OnGetPTZOPos(int32_t, uint32_t camera, int32_t result, const MSPtzPosition* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && result == 0 && record != nullptr)
        item->OnPTZPositionReply(*record);
}

void CCameraEventRouter::OnOnlineCommand(int32_t, uint32_t camera, const ServerConn::CameraCommandRecord* record)
{
    // This event carries no result; the record itself is all the item has to judge by.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && record != nullptr)
        item->OnOnlineCommandReply(*record);
}

void CCameraEventRouter::OnGetMailInfo(int32_t, uint32_t camera, int32_t, const ServerConn::MailInfoRecord* record)
{
    // The result is ignored: a record that is present is delivered whatever the result says. The
    // three handlers below follow the same rule.
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && record != nullptr)
        item->OnMailInfoReply(*record);
}

void CCameraEventRouter::OnGetNTPInfo(int32_t, uint32_t camera, int32_t, const ServerConn::NTPInfoRecord* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && record != nullptr)
        item->OnNTPInfoReply(*record);
}

void CCameraEventRouter::OnCtlTMALInfo(int32_t, uint32_t camera, int32_t, const ServerConn::TMALInfoRecord* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && record != nullptr)
        item->OnTMALInfoReply(*record);
}

void CCameraEventRouter::OnGetLinuxTestCmd(int32_t, uint32_t camera, int32_t, const ServerConn::LinuxTestCmdRecord* record)
{
    if (CCameraItem* item = RoutedCamera(camera); item != nullptr && record != nullptr)
        item->OnLinuxTestCmdReply(*record);
}

} // namespace ServerMan
