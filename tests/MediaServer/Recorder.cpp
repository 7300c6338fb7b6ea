/*
 * Turns the callbacks of the media server facade into lines of text that tests can wait for and
 * compare. A callback passes its name and numbers to one logging method, which stores the line and
 * then tells an optional handler. Record pointers are logged as 1 or 0 for present or null, and a
 * few callbacks also copy the records themselves into public vectors for closer checks. Media
 * frames and the media state query bypass the list of lines.
 */
#include "Recorder.h"

#include <algorithm>

namespace ms_test {
// Joins the name and values with single spaces, so OnConnect with id 1 and result 0 becomes
// "OnConnect 1 0". Tests compare these lines literally, which makes the order of the values part
// of the contract. The wide value type holds unsigned 32-bit arguments without turning large ones
// negative.
void Recorder::Log(const std::string& name, std::initializer_list<long long> values)
{
    std::string line = name;
    for (long long v : values)
        line += " " + std::to_string(v);
    // Stored before the handler runs, so a handler that counts the events finds this one included.
    // The handler gets the local string, which stays valid even if it clears the list.
    events.push_back(line);
    if (onEvent)
        onEvent(line);
}

// Matches the whole line, values included, so an event with another result does not count.
bool Recorder::Has(const std::string& event) const
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Counts lines that start with the prefix. Searching backwards from position 0 can match only at
// the very start. A name that begins another name counts both, unless the prefix ends with a
// space.
size_t Recorder::Count(const std::string& prefix) const
{
    return size_t(std::count_if(events.begin(), events.end(),
                                [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}
void Recorder::OnConnect(int32_t id, int32_t result)
{
    Log("OnConnect", {id, result});
}

void Recorder::OnLogin(int32_t id, int32_t result)
{
    Log("OnLogin", {id, result});
}

// The record's content is not kept, just whether there was one: "OnServerOption 1 0 1" is a
// success with a record.
void Recorder::OnServerOption(int32_t id, int32_t result, const MSServerOptionRecord* record)
{
    Log("OnServerOption", {id, result, record != nullptr});
}

void Recorder::OnClose(int32_t id, int32_t reason)
{
    Log("OnClose", {id, reason});
}

void Recorder::OnCameraList(int32_t id, int32_t result, uint32_t groupCount, const MSGroupRecord* groups, uint32_t cameraCount, const MSCameraRecord* cameras, const MSQualityRecord* extras)
{
    Log("OnCameraList", {id, result, groupCount, cameraCount});
    // The arrays are read only on success, and after a failure the lists of an earlier answer
    // remain. The extras run parallel to the cameras, so they share their count. The parameters
    // hide the members of the same name, hence the explicit this.
    if (result == 0) {
        this->groups.assign(groups, groups + groupCount);
        this->cameras.assign(cameras, cameras + cameraCount);
        this->extras.assign(extras, extras + cameraCount);
    }
}

void Recorder::OnQuality(int32_t id, int32_t result, uint32_t camera, const MSQualityRecord* record)
{
    Log("OnQuality", {id, result, camera, record != nullptr});
}

void Recorder::OnRecordQuality(int32_t id, int32_t result, uint32_t camera, const ServerConn::MSRecordQuality* record)
{
    Log("OnRecordQuality", {id, result, camera, record != nullptr});
}

// Count and presence are logged separately, so an empty answer can be told from one without an
// array.
void Recorder::OnRecTime(int32_t id, int32_t result, uint32_t count, const ServerConn::MSRecTime* records)
{
    Log("OnRecTime", {id, result, count, records != nullptr});
}

void Recorder::OnRecDate(int32_t id, int32_t result, uint32_t camera, uint32_t dayCount, const uint32_t* days)
{
    Log("OnRecDate", {id, result, camera, dayCount, days != nullptr});
}

// The hours are not copied, so a test can check which day was answered but not its content.
void Recorder::OnRecHour(int32_t id, int32_t result, uint32_t camera, uint32_t day, const uint8_t* hours)
{
    Log("OnRecHour", {id, result, camera, day, hours != nullptr});
}

void Recorder::OnRecMinu(int32_t id, int32_t result, uint32_t camera, uint32_t day, uint32_t hour, const uint8_t* minutes)
{
    Log("OnRecMinu", {id, result, camera, day, hour, minutes != nullptr});
}

void Recorder::OnReply103(int32_t id, int32_t result)
{
    Log("OnReply103", {id, result});
}

// This callback brings no result, so the line goes from the id straight to the record flag.
void Recorder::OnLogAlarm(int32_t id, const ServerConn::MSLogAlarm* record)
{
    Log("OnLogAlarm", {id, record != nullptr});
}

void Recorder::OnReply35(int32_t id, const ServerConn::MSNotice35* record)
{
    Log("OnReply35", {id, record != nullptr});
}

void Recorder::OnReply107(int32_t id, int32_t result)
{
    Log("OnReply107", {id, result});
}

void Recorder::OnReply44(int32_t id, int32_t result, uint32_t count, const ServerConn::MSPair* records)
{
    Log("OnReply44", {id, result, count, records != nullptr});
}

void Recorder::OnLogItems(int32_t id, uint32_t count, const ServerConn::MSLogItem* records)
{
    Log("OnLogItems", {id, count, records != nullptr});
}

// The line has no presence flag; a null array shows only in that the stored flags keep their
// former content.
void Recorder::OnMSExInfo(int32_t id, int32_t result, uint32_t count, const MSCameraFlagsRecord* records)
{
    Log("OnMSExInfo", {id, result, count});
    if (records != nullptr)
        flags.assign(records, records + count);
}

// Values are logged in parameter order, value2 ahead of value1. The step is widened to a number,
// so 65 reads "65" and not a letter.
void Recorder::OnUpdateImage(int32_t id, int32_t result, uint32_t value2, uint32_t value1, uint8_t step)
{
    Log("OnUpdateImage", {id, result, value2, value1, step});
}

// Here the value comes before the result, the reverse of the other callbacks that have both.
void Recorder::OnPresetSchedule(int32_t id, uint32_t value, int32_t result, const ServerConn::MSPresetSchedule* record)
{
    Log("OnPresetSchedule", {id, value, result, record != nullptr});
}

void Recorder::OnAnalyzeResult(int32_t id, const ServerConn::MSAnalyzeResult* record)
{
    Log("OnAnalyzeResult", {id, record != nullptr});
}

void Recorder::OnMSDeviceInfo(int32_t id, int32_t result, const ServerConn::MSDeviceInfo* record)
{
    Log("OnMSDeviceInfo", {id, result, record != nullptr});
}

void Recorder::OnMSDeviceAlarm(int32_t id, int32_t result, const ServerConn::MSDeviceAlarm* record)
{
    Log("OnMSDeviceAlarm", {id, result, record != nullptr});
}

// Logs whether there was a text, not the text itself, since a line holds numbers only.
void Recorder::OnRedebugInfo(int32_t id, int32_t result, uint32_t camera, const char* text)
{
    Log("OnRedebugInfo", {id, result, camera, text != nullptr});
}

void Recorder::OnMediaConnect(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnMediaConnect", {id, camera, code});
}

void Recorder::OnMediaClose(int32_t id, uint32_t camera, int32_t reason)
{
    Log("OnMediaClose", {id, camera, reason});
}

void Recorder::OnResetBuffer(int32_t id, uint32_t camera, uint32_t value, int32_t code)
{
    Log("OnResetBuffer", {id, camera, value, code});
}

void Recorder::OnMediaOpen(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnMediaOpen", {id, camera, code});
}

void Recorder::OnPlaybackOpen(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnPlaybackOpen", {id, camera, code});
}

void Recorder::OnReply99(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply99", {id, camera, code});
}

// Differs by one letter from OnMediaClose, so counting by that shorter name takes in these lines
// too.
void Recorder::OnMediaClosed(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnMediaClosed", {id, camera, code});
}

void Recorder::OnReply55(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply55", {id, camera, code});
}

void Recorder::OnReply57(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply57", {id, camera, code});
}

void Recorder::OnReply67(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply67", {id, camera, code});
}

// A finish has no code, so the line ends with the camera.
void Recorder::OnPlaybackFinish(int32_t id, uint32_t camera)
{
    Log("OnPlaybackFinish", {id, camera});
}

void Recorder::OnReply59(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply59", {id, camera, code});
}

void Recorder::OnReply111(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply111", {id, camera, code});
}

void Recorder::OnReply61(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply61", {id, camera, code});
}

void Recorder::OnReply63(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply63", {id, camera, code});
}

void Recorder::OnReply109(int32_t id, uint32_t camera, int32_t code)
{
    Log("OnReply109", {id, camera, code});
}

// Answers the same preset value for every connection and camera, and leaves no line, so a test
// sets it beforehand.
uint32_t Recorder::GetMediaState(int32_t id, uint32_t camera)
{
    (void)id;
    (void)camera;
    return mediaState;
}

// Keeps a summary of the frame with the payload's length but not its bytes. The text goes to the
// handler alone, so Has and Count do not find media data; tests look at the frames instead. The
// frame must not be null.
void Recorder::OnMediaData(int32_t id, uint32_t camera, const MSMediaFrameRecord* frame)
{
    frames.push_back({camera, frame->kind, frame->width, frame->height, frame->payloadLength});
    if (onEvent)
        onEvent("OnMediaData " + std::to_string(id) + " " + std::to_string(camera));
}

void Recorder::OnOnline40000(int32_t id, uint32_t camera, int32_t result)
{
    Log("OnOnline40000", {id, camera, result});
}

// The line is logged first, so a handler runs before the record is stored. The record is read
// after that and has to outlive whatever the handler does, even if it destroys the facade.
void Recorder::OnCapability(int32_t id, uint32_t camera, int32_t result, const MSCapabilityRecord* record)
{
    Log("OnCapability", {id, camera, result});
    if (record != nullptr)
        capabilities.push_back(*record);
}

void Recorder::OnGetVideoMode(int32_t id, uint32_t camera, int32_t result, const MSVideoModeRecord* record)
{
    Log("OnGetVideoMode", {id, camera, result, record != nullptr});
}

// The last number is the value itself, not a presence flag as in the callbacks that take a record.
void Recorder::OnOnline257(int32_t id, uint32_t camera, int32_t result, uint32_t value)
{
    Log("OnOnline257", {id, camera, result, value});
}

void Recorder::OnQueryAutoScan(int32_t id, uint32_t camera, int32_t result, uint32_t value)
{
    Log("OnQueryAutoScan", {id, camera, result, value});
}

void Recorder::OnGetControlDO(int32_t id, uint32_t camera, int32_t result, const MSControlDORecord* record)
{
    Log("OnGetControlDO", {id, camera, result, record != nullptr});
}

void Recorder::OnGetImageVersion(int32_t id, uint32_t camera, int32_t result, const MSImageVersionRecord* record)
{
    Log("OnGetImageVersion", {id, camera, result, record != nullptr});
}

void Recorder::OnGetSDRecordStatus(int32_t id, uint32_t camera, int32_t result, const MSSDRecordStatusRecord* record)
{
    Log("OnGetSDRecordStatus", {id, camera, result, record != nullptr});
}

// A null array leaves the earlier presets in place, so a failed list such as "OnGetPreset 1 2 51 0
// 0" does not wipe the one before it. A new list replaces the old one instead of adding to it.
void Recorder::OnGetPreset(int32_t id, uint32_t camera, int32_t result, uint32_t maximum, uint32_t count, const MSPresetRecord* entries)
{
    Log("OnGetPreset", {id, camera, result, maximum, count});
    if (entries != nullptr)
        presets.assign(entries, entries + count);
}

void Recorder::OnGetPTZOPos(int32_t id, uint32_t camera, int32_t result, const MSPtzPosition* record)
{
    Log("OnGetPTZOPos", {id, camera, result, record != nullptr});
}

void Recorder::OnOnlineFailed(int32_t id, uint32_t camera, int32_t result)
{
    Log("OnOnlineFailed", {id, camera, result});
}

void Recorder::OnOnlineHeaderFailed(int32_t id, uint32_t camera, int32_t result)
{
    Log("OnOnlineHeaderFailed", {id, camera, result});
}

// The code is written in decimal: 0x12345 becomes 74565. The record is read without a null test,
// so the caller must supply one, and copies pile up in order of arrival.
void Recorder::OnOnlineCommand(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord* record)
{
    Log("OnOnlineCommand", {id, camera, record->code});
    commands.push_back(*record);
}

// A mail record cut short gives "OnGetMailInfo 1 1 128 0": the result and the missing record both
// show.
void Recorder::OnGetMailInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::MailInfoRecord* record)
{
    Log("OnGetMailInfo", {id, camera, result, record != nullptr});
}

void Recorder::OnGetNTPInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::NTPInfoRecord* record)
{
    Log("OnGetNTPInfo", {id, camera, result, record != nullptr});
}

// The camera logged is the one the caller of this callback names, which for a reply aimed at
// camera 0 is the camera that was asked.
void Recorder::OnCtlTMALInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::TMALInfoRecord* record)
{
    Log("OnCtlTMALInfo", {id, camera, result, record != nullptr});
}

void Recorder::OnGetLinuxTestCmd(int32_t id, uint32_t camera, int32_t result, const ServerConn::LinuxTestCmdRecord* record)
{
    Log("OnGetLinuxTestCmd", {id, camera, result, record != nullptr});
}

}  // namespace ms_test
