/*
 * Declares the calls through which one camera is read and driven: its type and state words, stream
 * quality, firmware update, live view and playback, presets and PTZ, and the on-line queries.
 * Getters hand back a value directly, while the Query and Request calls return a bool that cannot
 * carry the answer, so the data has to be read separately. Records go in by pointer. ICameraManage
 * covers part of this set by camera id; the rest, playback and PTZ among it, is reached through
 * the item.
 */
#pragma once

#include "Camera/CameraRecords.h"
#include "Media/MediaRecords.h"
#include "Server/ServerRecords.h"

#include <cstdint>
#include <string>

// Declared at global scope, outside ServerMan, which is why the accessors at the end of the class
// spell it ::IMediaServer.
class IMediaServer;

namespace ServerConn {
// Pointers are enough for the declarations here; code that fills or reads one of these records
// needs its full definition.
struct MailInfoRecord;
struct TMALInfoRecord;
struct LinuxTestCmdRecord;
} // namespace ServerConn

namespace ServerMan {

// One camera of a media server. Requests answer false without sending while the camera has
// no command connection.
class ICameraItem {
public:
    // Virtual, so that an owner may delete a camera through this interface.
    virtual ~ICameraItem() = default;

    // The local id, by which ICameraManage and the sink events name the camera; GetRemoteId is a
    // separate number, and FindCamera leads from it back to a camera id.
    virtual std::uint32_t GetId() const = 0;
    virtual std::uint32_t GetRemoteId() const = 0;
    virtual std::uint32_t GetDSExInfo() const = 0;
    virtual std::uint32_t GetMSExInfo() const = 0;
    virtual std::uint32_t GetPriExInfo() const = 0;
    virtual std::uint32_t GetMSType() const = 0;
    virtual std::uint32_t GetMSTypeEx() const = 0;
    virtual std::uint32_t GetDeviceType() const = 0;
    virtual std::uint32_t GetDeviceSubType() const = 0;
    virtual std::uint32_t GetCapInfo() const = 0;
    virtual std::uint32_t GetOnlineInfo() const = 0;
    virtual std::uint32_t GetTypeExtra() const = 0;
    virtual std::uint32_t GetVideoParam1() const = 0;
    virtual std::uint32_t GetVideoParam2() const = 0;
    virtual std::uint32_t GetVideoParam3() const = 0;
    virtual std::uint32_t GetVideoParam4() const = 0;
    virtual std::uint32_t GetVideoMode() const = 0;
    virtual std::uint32_t GetOnlineState() const = 0;
    virtual std::uint32_t GetImageVersion1() const = 0;
    virtual std::uint32_t GetImageVersion2() const = 0;
    virtual std::uint32_t GetImageVersion3() const = 0;
    // Returned by reference: copy the text if it has to outlast the item or a later rename.
    virtual const std::wstring& GetName() const = 0;
    virtual const std::wstring& GetSerial() const = 0;
    virtual std::uint32_t GetState() const = 0;
    virtual std::uint32_t GetMediaState() const = 0;
    virtual const CameraQuality* GetQuality() const = 0;
    virtual const CameraQuality* GetRecordQuality() const = 0;
    virtual void SetName(const wchar_t* name, bool force) = 0;
    // In CameraQuality the first code is the stream kind and the second the frame rate.
    // QualityLimits maps both to what a model supports, the first code before the second, because
    // the second depends on the result.
    virtual bool SetQuality(const CameraQuality* quality) = 0;
    virtual bool RequestQuality() = 0;
    virtual bool RequestRecordQuality() = 0;
    // The source record names host, port, user and password because the camera fetches the image
    // itself; the image data does not pass through this call.
    virtual bool UpdateImage(std::uint32_t mode, const ImageSourceRecord* source) = 0;
    virtual bool RefreshCamera() = 0;
    // The bool speaks for the request alone; the text is read through GetDebugInfo.
    virtual bool QueryDebugInfo() = 0;
    virtual const std::string& GetDebugInfo() const = 0;
    // The condition for sending requests. The media connection is tracked apart from it, so one
    // can be up while the other is down.
    virtual bool IsCommandConnected() const = 0;
    virtual bool IsMediaConnected() const = 0;
    // The four address getters are not const, so they cannot be called through the const item that
    // ICameraManageEx also hands out.
    virtual const EndpointRecordA* GetAddrInfoA() = 0;
    virtual const EndpointRecordA* GetAddrInfoB() = 0;
    virtual const EndpointRecordA* GetMediaAddrA() = 0;
    virtual const EndpointRecordA* GetMediaAddrB() = 0;
    virtual std::uint32_t GetConnectMode() const = 0;
    virtual const ServerAddress* GetServerAddress() = 0;
    virtual const DServerConnParam* GetDServerParam() const = 0;
    virtual bool SetMediaParam(std::uint32_t kind) = 0;
    virtual bool ReleaseMedia() = 0;
    virtual std::uint32_t GetMediaParam() const = 0;
    virtual bool QueryRecTime() = 0;
    virtual bool QueryRecDate() = 0;
    // The recording queries narrow step by step: an hour query needs a day, and a minute query
    // needs both the day and the hour.
    virtual bool QueryRecHour(std::uint32_t day) = 0;
    virtual bool QueryRecMinute(std::uint32_t day, std::uint32_t hour) = 0;
    virtual bool StartPlayback(const PlaybackRequest* request, std::uint8_t requestByte) = 0;
    virtual bool OpenRealTime() = 0;
    // Takes the same request record as StartPlayback, without the extra byte.
    virtual bool StartPlaybackAt(const PlaybackRequest* request) = 0;
    virtual bool OpenRealTimeStream(std::uint8_t stream) = 0;
    virtual bool CloseMedia() = 0;
    virtual bool SeekPlayback(const PackedTime* time) = 0;
    virtual bool SetPlaybackRange(const PlaybackRange* range) = 0;
    virtual bool PausePlayback() = 0;
    virtual bool ResumePlayback() = 0;
    virtual bool StepPlayback() = 0;
    virtual bool SetPlaybackOption(std::uint32_t option) = 0;
    virtual bool SetPlaybackSpeed(std::uint32_t code) = 0;
    virtual bool SetMediaSwitch(bool on) = 0;
    virtual bool SetMediaOption(bool on) = 0;
    virtual bool SetBufferSize(std::uint32_t size) = 0;
    virtual bool SetTransport(std::uint32_t transport) = 0;
    virtual bool GetRealTimeFlagA() const = 0;
    virtual bool GetRealTimeFlagB() const = 0;
    virtual bool GetPlaybackFlagA() const = 0;
    virtual bool IsPlayback() const = 0;
    virtual bool IsPaused() const = 0;
    virtual std::uint32_t GetPlaybackOption() const = 0;
    virtual std::uint32_t GetPlaybackSpeed() const = 0;
    // The three times come back by value, so a caller holds a snapshot that does not follow the
    // running playback.
    virtual PackedTime GetPlaybackTimeA() const = 0;
    virtual PackedTime GetPlaybackTimeB() const = 0;
    virtual PackedTime GetPlaybackTimeC() const = 0;
    virtual bool GetMediaSwitch() const = 0;
    virtual bool GetMediaOption() const = 0;
    virtual std::uint32_t GetBufferSize() const = 0;
    virtual std::uint32_t GetTransport() const = 0;
    virtual bool SendMediaControl(std::uint32_t value) = 0;
    virtual bool SendMediaControl2(std::uint32_t a, std::uint32_t b) = 0;
    virtual bool PresetControl(std::uint32_t operation, std::uint32_t preset, std::uint32_t parameter) = 0;
    virtual bool SetPresetInfo(std::uint32_t preset, const PresetInfoRecord* record) = 0;
    // The position's validity bits choose the axes: validity 5 (binary 101) sets x and z and
    // leaves y out.
    virtual bool PTZPositionControl(std::uint32_t kind, const PTZPositionRecord* position) = 0;
    virtual bool QueryOnlineState() = 0;
    virtual bool QuerySDRecordStatus() = 0;
    virtual bool SDRecordCommand() = 0;
    virtual bool QueryImageVersion() = 0;
    virtual bool QueryControlDO() = 0;
    virtual bool SetControlDO(const ControlDORecord* record) = 0;
    virtual bool QueryAutoScan() = 0;
    virtual bool QueryPresetSchedule() = 0;
    virtual bool SetPresetSchedule(const PresetScheduleRecord* schedule) = 0;
    virtual bool QueryOnlineSwitch() = 0;
    virtual bool SetOnlineSwitch(std::uint32_t value) = 0;
    virtual bool GetOnlineResult(std::uint32_t* first, std::uint32_t* second) const = 0;
    // Sends a free-form command: a code, a sub code and four 32-bit words, which start as zero in
    // a fresh record.
    virtual bool SendOnlineCommand(const OnlineCommandRecord* record) = 0;
    // The result is a bare pointer without a length.
    virtual const char* GetInfoBlock(int index) const = 0;
    virtual bool QueryMailInfo() = 0;
    virtual bool QueryNTPInfo() = 0;
    virtual bool QueryTMALInfo() = 0;
    virtual bool SetTMALInfo(const ServerConn::TMALInfoRecord* record) = 0;
    virtual bool RunLinuxTestCmd(const ServerConn::LinuxTestCmdRecord* record) = 0;
    virtual std::uint32_t GetMediaKind() const = 0;
    // The overload pair passes the item's constness on to its media server: a const camera gives
    // read access only.
    virtual const ::IMediaServer* GetMediaServer() const = 0;
    virtual ::IMediaServer* GetMediaServer() = 0;
};

} // namespace ServerMan
