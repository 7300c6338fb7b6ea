/*
 * Declares one object that can stand behind all four callback interfaces of the facade, so
 * command, media, online and intra replies share one list of lines. Short results are told by
 * those lines alone, while bulk data also goes into typed vectors for tests that need single
 * fields. Tests wait for a line with Has, count lines with Count, and then read the vectors, which
 * hold values and so outlast the callback that brought them.
 */
#pragma once

// Every sink of a media-server facade, writing each event as one line ("OnLogin 1 0") and
// keeping the records that tests look into.

#include "IMediaServer.h"

#include <functional>
#include <string>
#include <vector>

namespace ms_test {

// What a test can ask about one frame after its callback is over: numbers only, with the payload
// reduced to its length.
struct FrameSeen {
    uint32_t camera = 0;
    uint32_t kind = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t payloadLength = 0;
};

class Recorder : public IMSCommandSink, public IMSMediaSink, public IMSOnlineCmdSink, public IMSIntraCmdSink {
public:
    std::vector<std::string> events;
    // Groups, cameras and extras belong to OnCameraList. Entries of cameras and extras go together
    // by index: the camera list test finds camera 3 in extras[2].
    std::vector<MSGroupRecord> groups;
    std::vector<MSCameraRecord> cameras;
    std::vector<MSQualityRecord> extras;
    std::vector<MSCameraFlagsRecord> flags;
    std::vector<FrameSeen> frames;
    std::vector<MSCapabilityRecord> capabilities;
    std::vector<ServerConn::CameraCommandRecord> commands;
    std::vector<MSPresetRecord> presets;
    uint32_t mediaState = 1;
    // Called after every event is written down (and after every frame), inside the event.
    std::function<void(const std::string&)> onEvent;

    // Takes a line with its numbers. A line stays in events until a test clears it, so Has alone
    // cannot tell a repeat of an event from its first coming.
    bool Has(const std::string& event) const;
    // Takes only the start of a line, so "OnLogAlarm" counts its events whatever numbers follow.
    // "OnMediaClose" is also the start of "OnMediaClosed"; a space after the name keeps the two
    // apart.
    size_t Count(const std::string& prefix) const;

    // IMSCommandSink
    void OnConnect(int32_t id, int32_t result) override;
    void OnLogin(int32_t id, int32_t result) override;
    void OnServerOption(int32_t id, int32_t result, const MSServerOptionRecord* record) override;
    void OnClose(int32_t id, int32_t reason) override;
    // Two counts serve three arrays: extras has no count of its own and goes with cameraCount. Two
    // groups and three cameras give "OnCameraList 1 0 2 3".
    void OnCameraList(int32_t id, int32_t result, uint32_t groupCount, const MSGroupRecord* groups,
                      uint32_t cameraCount, const MSCameraRecord* cameras, const MSQualityRecord* extras) override;
    // The tests expect 1 or 0 in the record's place: "OnQuality 1 0 2 1" is a reply for camera 2
    // with its record, "OnQuality 1 2 0 0" a failed one.
    void OnQuality(int32_t id, int32_t result, uint32_t camera, const MSQualityRecord* record) override;
    void OnRecordQuality(int32_t id, int32_t result, uint32_t camera,
                         const ServerConn::MSRecordQuality* record) override;
    void OnRecTime(int32_t id, int32_t result, uint32_t count, const ServerConn::MSRecTime* records) override;
    void OnRecDate(int32_t id, int32_t result, uint32_t camera, uint32_t dayCount, const uint32_t* days) override;
    void OnRecHour(int32_t id, int32_t result, uint32_t camera, uint32_t day, const uint8_t* hours) override;
    void OnRecMinu(int32_t id, int32_t result, uint32_t camera, uint32_t day, uint32_t hour,
                   const uint8_t* minutes) override;
    void OnReply103(int32_t id, int32_t result) override;
    void OnLogAlarm(int32_t id, const ServerConn::MSLogAlarm* record) override;
    void OnReply35(int32_t id, const ServerConn::MSNotice35* record) override;
    void OnReply107(int32_t id, int32_t result) override;
    // An empty answer is still an event: count 0 is expected as "OnReply44 1 0 0 0".
    void OnReply44(int32_t id, int32_t result, uint32_t count, const ServerConn::MSPair* records) override;
    void OnLogItems(int32_t id, uint32_t count, const ServerConn::MSLogItem* records) override;
    void OnMSExInfo(int32_t id, int32_t result, uint32_t count, const MSCameraFlagsRecord* records) override;
    // value2 comes before value1 and both are uint32_t, so a swap would still compile; the tests
    // expect 8, then 7.
    void OnUpdateImage(int32_t id, int32_t result, uint32_t value2, uint32_t value1, uint8_t step) override;
    // Here value stands before result, unlike in the neighbouring callbacks: value 4 and result 0
    // give "OnPresetSchedule 1 4 0 1".
    void OnPresetSchedule(int32_t id, uint32_t value, int32_t result,
                          const ServerConn::MSPresetSchedule* record) override;
    void OnAnalyzeResult(int32_t id, const ServerConn::MSAnalyzeResult* record) override;
    void OnMSDeviceInfo(int32_t id, int32_t result, const ServerConn::MSDeviceInfo* record) override;
    void OnMSDeviceAlarm(int32_t id, int32_t result, const ServerConn::MSDeviceAlarm* record) override;
    void OnRedebugInfo(int32_t id, int32_t result, uint32_t camera, const char* text) override;

    // IMSMediaSink
    void OnMediaConnect(int32_t id, uint32_t camera, int32_t code) override;
    void OnMediaClose(int32_t id, uint32_t camera, int32_t reason) override;
    void OnResetBuffer(int32_t id, uint32_t camera, uint32_t value, int32_t code) override;
    void OnMediaOpen(int32_t id, uint32_t camera, int32_t code) override;
    void OnPlaybackOpen(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply99(int32_t id, uint32_t camera, int32_t code) override;
    void OnMediaClosed(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply55(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply57(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply67(int32_t id, uint32_t camera, int32_t code) override;
    void OnPlaybackFinish(int32_t id, uint32_t camera) override;
    void OnReply59(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply111(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply61(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply63(int32_t id, uint32_t camera, int32_t code) override;
    void OnReply109(int32_t id, uint32_t camera, int32_t code) override;
    // The one callback that hands a value back to its caller; the others return nothing.
    uint32_t GetMediaState(int32_t id, uint32_t camera) override;
    // StreamFrames relies on frames growing here, as it compares their number with what zsim has
    // sent.
    void OnMediaData(int32_t id, uint32_t camera, const MSMediaFrameRecord* frame) override;

    // IMSOnlineCmdSink
    void OnOnline40000(int32_t id, uint32_t camera, int32_t result) override;
    void OnCapability(int32_t id, uint32_t camera, int32_t result, const MSCapabilityRecord* record) override;
    void OnGetVideoMode(int32_t id, uint32_t camera, int32_t result, const MSVideoModeRecord* record) override;
    void OnOnline257(int32_t id, uint32_t camera, int32_t result, uint32_t value) override;
    void OnQueryAutoScan(int32_t id, uint32_t camera, int32_t result, uint32_t value) override;
    void OnGetControlDO(int32_t id, uint32_t camera, int32_t result, const MSControlDORecord* record) override;
    void OnGetImageVersion(int32_t id, uint32_t camera, int32_t result, const MSImageVersionRecord* record) override;
    void OnGetSDRecordStatus(int32_t id, uint32_t camera, int32_t result,
                             const MSSDRecordStatusRecord* record) override;
    void OnGetPreset(int32_t id, uint32_t camera, int32_t result, uint32_t maximum, uint32_t count,
                     const MSPresetRecord* entries) override;
    void OnGetPTZOPos(int32_t id, uint32_t camera, int32_t result, const MSPtzPosition* record) override;
    void OnOnlineFailed(int32_t id, uint32_t camera, int32_t result) override;
    void OnOnlineHeaderFailed(int32_t id, uint32_t camera, int32_t result) override;
    void OnOnlineCommand(int32_t id, uint32_t camera, const ServerConn::CameraCommandRecord* record) override;

    // IMSIntraCmdSink
    void OnGetMailInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::MailInfoRecord* record) override;
    void OnGetNTPInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::NTPInfoRecord* record) override;
    void OnCtlTMALInfo(int32_t id, uint32_t camera, int32_t result, const ServerConn::TMALInfoRecord* record) override;
    void OnGetLinuxTestCmd(int32_t id, uint32_t camera, int32_t result,
                           const ServerConn::LinuxTestCmdRecord* record) override;

private:
    // long long holds each int32_t, uint32_t and uint8_t argument without narrowing, so signed
    // results and unsigned values can share one braced list.
    void Log(const std::string& name, std::initializer_list<long long> values);
};

}  // namespace ms_test
