/*
 * Holds the state and requests common to a camera, however its media server is reached. Commands
 * go out over the channels of the current media server, and the matching On...Reply methods take
 * the answers, so a request's bool result is not the camera's answer. The getters read stored
 * fields without asking the server. conn_ ties both sides together: it tells whether the command
 * link is up, and the media side counts as connected only while it is. Derived classes supply the
 * server, the connect mode and the way a media kind is chosen.
 */
#pragma once

#include "Camera/ICameraItem.h"

#include "ServerConn/IMediaServer.h"

#include <array>
#include <cstdint>
#include <string>

namespace ServerMan {

class CServerManInst;
class IServerManInstImpSink;

// One camera of a media server: what the manager knows of it, its requests over the media
// server's channels, and the handling of the replies its media-server item hands it. The media
// side (media connection, streams, playback, frames) lives in CameraItemMedia.cpp.
class CCameraItem : public ICameraItem {
public:
    // The owner is held as a raw pointer and must outlive the camera. The id is chosen by the
    // caller and serves as the camera's key in CCameraManage, so it has to be unique there.
    CCameraItem(std::uint32_t id, std::uint32_t remoteId, std::uint32_t deviceType, const wchar_t* name,
                const wchar_t* serial, CServerManInst* owner);
    // Being defaulted, it only destroys the members: it does not delete owner_, and it makes no
    // CloseMedia call of its own.
    ~CCameraItem() override = default;

    std::uint32_t GetId() const override { return id_; }
    std::uint32_t GetRemoteId() const override { return remoteId_; }
    // CCameraItemNormal overrides this with a constant 0, so code that needs the stored value must
    // not expect it from every camera type.
    std::uint32_t GetDSExInfo() const override { return dsExInfo_; }
    std::uint32_t GetMSExInfo() const override { return msExInfo_; }
    std::uint32_t GetPriExInfo() const override { return priExInfo_; }
    std::uint32_t GetMSType() const override { return msType_; }
    std::uint32_t GetMSTypeEx() const override { return msTypeEx_; }
    std::uint32_t GetDeviceType() const override { return deviceType_; }
    std::uint32_t GetDeviceSubType() const override { return deviceSubType_; }
    std::uint32_t GetCapInfo() const override { return capInfo_; }
    std::uint32_t GetOnlineInfo() const override { return onlineInfo_; }
    std::uint32_t GetTypeExtra() const override { return typeExtra_; }
    // The numbers in these names start at 1 while the array starts at 0, so GetVideoParam3 reads
    // videoParam_[2]. The GetImageVersion getters follow the same pattern.
    std::uint32_t GetVideoParam1() const override { return videoParam_[0]; }
    std::uint32_t GetVideoParam2() const override { return videoParam_[1]; }
    std::uint32_t GetVideoParam3() const override { return videoParam_[2]; }
    std::uint32_t GetVideoParam4() const override { return videoParam_[3]; }
    std::uint32_t GetVideoMode() const override { return videoMode_; }
    std::uint32_t GetOnlineState() const override { return onlineState_; }
    std::uint32_t GetImageVersion1() const override { return imageVersion_[0]; }
    std::uint32_t GetImageVersion2() const override { return imageVersion_[1]; }
    std::uint32_t GetImageVersion3() const override { return imageVersion_[2]; }
    // Returns a reference to the member, so it is valid only as long as the camera and shows a
    // later rename. Copy it to keep the old text.
    const std::wstring& GetName() const override { return name_; }
    const std::wstring& GetSerial() const override { return serial_; }
    std::uint32_t GetState() const override { return state_; }
    std::uint32_t GetMediaState() const override { return mediaState_; }
    // Points into this object and is never null. A null quality from CCameraManage therefore means
    // an unknown camera id, not a camera without settings.
    const CameraQuality* GetQuality() const override { return &quality_; }
    const CameraQuality* GetRecordQuality() const override { return &recordQuality_; }
    // CCameraManage::RenameCamera passes true for force, which sets a rename made through the
    // manager apart from a name stored without force.
    void SetName(const wchar_t* name, bool force) override;
    bool SetQuality(const CameraQuality* quality) override;
    bool RequestQuality() override;
    bool RequestRecordQuality() override;
    bool UpdateImage(std::uint32_t mode, const ImageSourceRecord* source) override;
    bool RefreshCamera() override;
    bool QueryDebugInfo() override;
    const std::string& GetDebugInfo() const override { return debugInfo_; }
    // The test is against zero, not for a positive number, so a negative conn_ also counts as
    // connected.
    bool IsCommandConnected() const override { return conn_ != 0; }
    // Both parts are needed: with conn_ 0 the answer is false even if mediaConnected_ is still
    // set, and with conn_ 7 it is false until mediaConnected_ becomes true.
    bool IsMediaConnected() const override { return conn_ != 0 && mediaConnected_; }
    const EndpointRecordA* GetAddrInfoA() override;
    const EndpointRecordA* GetAddrInfoB() override;
    const EndpointRecordA* GetMediaAddrA() override;
    const EndpointRecordA* GetMediaAddrB() override;
    // Gives the stored kind untranslated. CCameraItemDServer2::GetMediaKind replaces a stored 2
    // with the kind of its link, so the two getters can differ for the same camera.
    std::uint32_t GetMediaParam() const override { return mediaKind_; }
    bool QueryRecTime() override;
    bool QueryRecDate() override;
    bool QueryRecHour(std::uint32_t day) override;
    bool QueryRecMinute(std::uint32_t day, std::uint32_t hour) override;
    bool StartPlayback(const PlaybackRequest* request, std::uint8_t requestByte) override;
    bool OpenRealTime() override;
    bool StartPlaybackAt(const PlaybackRequest* request) override;
    bool OpenRealTimeStream(std::uint8_t stream) override;
    // Both derived classes call this before they store a new media kind or release the media, so
    // it has to cope with a camera that has nothing open.
    bool CloseMedia() override;
    bool SeekPlayback(const PackedTime* time) override;
    bool SetPlaybackRange(const PlaybackRange* range) override;
    bool PausePlayback() override;
    bool ResumePlayback() override;
    bool StepPlayback() override;
    bool SetPlaybackOption(std::uint32_t option) override;
    bool SetPlaybackSpeed(std::uint32_t code) override;
    bool SetMediaSwitch(bool on) override;
    bool SetMediaOption(bool on) override;
    bool SetBufferSize(std::uint32_t size) override;
    bool SetTransport(std::uint32_t transport) override;
    bool GetRealTimeFlagA() const override { return realTimeA_; }
    bool GetRealTimeFlagB() const override { return realTimeB_; }
    bool GetPlaybackFlagA() const override { return playbackA_; }
    bool IsPlayback() const override { return playing_; }
    bool IsPaused() const override { return paused_; }
    std::uint32_t GetPlaybackOption() const override { return option_; }
    std::uint32_t GetPlaybackSpeed() const override { return speed_; }
    // The three playback times are returned by value, so a caller's copy stays as it was while
    // playback moves on.
    PackedTime GetPlaybackTimeA() const override;
    PackedTime GetPlaybackTimeB() const override;
    PackedTime GetPlaybackTimeC() const override;
    bool GetMediaSwitch() const override { return mediaSwitch_; }
    bool GetMediaOption() const override { return mediaOption_; }
    std::uint32_t GetBufferSize() const override { return bufferSize_; }
    std::uint32_t GetTransport() const override { return transport_; }
    bool SendMediaControl(std::uint32_t value) override;
    bool SendMediaControl2(std::uint32_t a, std::uint32_t b) override;
    bool PresetControl(std::uint32_t operation, std::uint32_t preset, std::uint32_t parameter) override;
    bool SetPresetInfo(std::uint32_t preset, const PresetInfoRecord* record) override;
    bool PTZPositionControl(std::uint32_t kind, const PTZPositionRecord* position) override;
    bool QueryOnlineState() override;
    bool QuerySDRecordStatus() override;
    bool SDRecordCommand() override;
    bool QueryImageVersion() override;
    bool QueryControlDO() override;
    bool SetControlDO(const ControlDORecord* record) override;
    bool QueryAutoScan() override;
    bool QueryPresetSchedule() override;
    bool SetPresetSchedule(const PresetScheduleRecord* schedule) override;
    bool QueryOnlineSwitch() override;
    bool SetOnlineSwitch(std::uint32_t value) override;
    bool GetOnlineResult(std::uint32_t* first, std::uint32_t* second) const override;
    bool SendOnlineCommand(const OnlineCommandRecord* record) override;
    const char* GetInfoBlock(int index) const override;
    bool QueryMailInfo() override;
    bool QueryNTPInfo() override;
    bool QueryTMALInfo() override;
    bool SetTMALInfo(const ServerConn::TMALInfoRecord* record) override;
    bool RunLinuxTestCmd(const ServerConn::LinuxTestCmdRecord* record) override;

    // Called by the media-server item.
    void CommandLinkUp(std::int32_t conn);
    // CCameraItemDServer2 calls this with 0 when it detaches a link that is still up, and does so
    // before it clears its server pointer.
    void CommandLinkDown(std::uint32_t state);
    void AnnounceCamera();
    // CCameraItemDServer2::ReleaseMedia passes 0 here after closing the media and before telling
    // its helper to let go.
    void SetCameraState(std::uint32_t state);
    void OnCameraListEntry(const std::wstring& name, const std::string& serial);
    // The array type fixes the length at 12 bytes, so the caller must have the whole block before
    // calling. The directory server's block is a different type of 18 bytes, and the two cannot be
    // swapped by mistake.
    void OnMSExtraInfo(const std::array<std::uint8_t, 12>& flags);
    // A directory server's flag bytes of the camera (bytes 8 to 25 of its record).
    void OnDServerExtraInfo(const std::array<std::uint8_t, 18>& flags);
    void OnQualityReply(const MSQualityRecord& record);
    void OnRecordQualityReply(const ServerConn::MSRecordQuality& record);
    void OnCapabilityReply(const MSCapabilityRecord& record);
    void OnVideoModeReply(const MSVideoModeRecord& record);
    void OnOnlineStateReply(std::uint32_t value);
    void OnImageVersionReply(const MSImageVersionRecord& record);
    void OnSDRecordStatusReply(const MSSDRecordStatusRecord& record);
    void OnPTZPositionReply(const MSPtzPosition& record);
    void OnPresetListReply(std::uint32_t maximum, std::uint32_t count, const MSPresetRecord* entries);
    void OnPresetScheduleReply(std::uint32_t operation, const ServerConn::MSPresetSchedule& schedule);
    void OnAutoScanReply(std::uint32_t value);
    void OnControlDOReply(const MSControlDORecord& record);
    void OnOnlineCommandReply(const ServerConn::CameraCommandRecord& record);
    void OnUpdateImageReply(std::uint32_t value, std::uint32_t code);
    void SetDebugInfo(const char* text);
    void OnMailInfoReply(const ServerConn::MailInfoRecord& record);
    void OnNTPInfoReply(const ServerConn::NTPInfoRecord& record);
    void OnTMALInfoReply(const ServerConn::TMALInfoRecord& record);
    void OnLinuxTestCmdReply(const ServerConn::LinuxTestCmdRecord& record);

    // Media events (CameraItemMedia.cpp).
    void OnMediaConnectResult(bool connected);
    void OnMediaConnectionClosed();
    void OnStreamOpenReply(std::int32_t code);
    void OnSpeedReply(std::int32_t code);
    void OnOptionReply(std::int32_t code);
    void OnPlaybackFinished();
    void OnResetBufferReply(std::uint32_t value);
    std::uint32_t GetStreamKind() const;
    void OnMediaFrame(const MSMediaFrameRecord& frame);
    void OnRecTimeReply(std::uint32_t first, std::uint32_t last);
    void OnRecDateReply(std::uint32_t count, const std::uint32_t* days);
    void OnRecHourReply(std::uint32_t day, const std::uint8_t* hours);
    void OnRecMinuReply(std::uint32_t day, std::uint32_t hour, const std::uint8_t* minutes);
    // A camera that wants media and lacks it, or whose stream failed, tries again.
    void MediaResume();

protected:
    // Returns a reference, so callers report without a null check. It is const so that const
    // methods can report too.
    IServerManInstImpSink& Report() const;
    std::int32_t Conn() const { return conn_; }
    // Stops any stream and drops the media connection, with the media state given.
    void ResetMediaConnection(std::uint32_t mediaState);
    // Only stores the number and neither closes nor reopens anything. Callers close the media
    // first, so that no stream opened under the old kind carries on under the new one.
    void StoreMediaKind(std::uint32_t kind) { mediaKind_ = kind; }

private:
    // The four channel getters are private, so a derived class cannot send on a channel directly
    // and has to go through the request methods.
    IMSCommand* Command();
    IMSMedia* Media();
    IMSOnlineCmd* Online();
    IMSIntraCmd* Intra();
    // The target is passed by reference, so the same steps can serve quality_ and recordQuality_.
    // The incoming value is a copy and can be adjusted without changing the caller's record.
    void StoreQuality(CameraQuality& field, CameraQuality incoming, bool apply, bool record);
    void ApplyVideoModeCandidate();
    void SendQuality();
    bool SendOnlineRecord(std::uint32_t code, std::uint32_t sub, std::array<std::uint32_t, 4> words);
    void SetMediaState(std::uint32_t state);
    void SetMSExInfo(std::uint32_t value);
    // Media steps (CameraItemMedia.cpp).
    void ResetMediaState();
    void StopStream();
    void OpenOrConnect();
    void ConnectMedia();
    void OpenStream();
    // Has three outputs: the return value, and record and sendPlayback, which are passed by
    // reference.
    bool PlaybackRecord(MSMediaOpenRecord& record, bool& sendPlayback);
    void SendOpen(const MSMediaOpenRecord& record, const MSPositionRecord* position);
    void SendOption();
    void Reposition();
    void SelectRecordingSource(bool media);
    void RecomputeFlags();
    bool ExtendedRealTimeSendFlag() const;
    bool AccountAllows(std::uint32_t bit) const;
    // Takes what the two public start methods differ in. StartPlaybackAt has no request byte in
    // its signature, so a value must be chosen for it when it comes this way.
    bool StartPlaybackCommon(const PlaybackRequest* request, bool withFlagA, std::uint8_t requestByte);

    // Not owned. It has no default value here, and neither do id_, remoteId_ and deviceType_, so
    // any constructor added later must set all four.
    CServerManInst* owner_;
    // Each block has room for 32 characters and the closing zero. The braces zero every block, so
    // an unfilled one reads as an empty string.
    std::array<std::array<char, 33>, 4> infoBlocks_{};
    // The two result words start at 0, so their values alone cannot show whether a result was ever
    // stored. This flag is kept for that.
    bool onlineResultValid_ = false;
    std::uint32_t onlineResult_[2] = {0, 0};
    // The number used on this side: the key in CCameraManage and the id given in reports.
    std::uint32_t id_;
    // The number used towards the server side, for example when the directory-server helper is
    // told to release the media. Passing id_ there would name the wrong camera.
    std::uint32_t remoteId_;
    std::uint32_t deviceType_;
    std::uint32_t deviceSubType_ = 0;
    std::uint32_t dsExInfo_ = 0;
    std::uint32_t msExInfo_ = 0;
    std::uint32_t priExInfo_ = 0;
    std::uint32_t msType_ = 0;
    std::uint32_t msTypeEx_ = 0;
    std::uint32_t capInfo_ = 0;
    // Starts at 240, not 0, so GetOnlineInfo returns 240 until another value is stored. A test for
    // zero does not detect a camera that has not reported yet.
    std::uint32_t onlineInfo_ = 240;
    std::uint32_t typeExtra_ = 0;
    std::array<std::uint32_t, 4> videoParam_{};
    std::uint32_t videoMode_ = 0;
    // Kept apart from videoMode_, so a value can wait here without GetVideoMode showing it.
    std::uint32_t videoModeCandidate_ = 0;
    std::uint32_t onlineState_ = 0;
    std::array<std::uint32_t, 3> imageVersion_{};
    std::wstring name_;
    std::string debugInfo_;
    bool nameForced_ = false;
    std::wstring serial_;
    std::uint32_t state_ = 0;
    std::uint32_t mediaState_ = 0;
    CameraQuality quality_;
    CameraQuality recordQuality_;
    bool qualityPending_ = false;
    // Zero means no command link. Both connection tests rely on this, so it must go back to 0 when
    // the link is lost.
    std::int32_t conn_ = 0;

    // Media side.
    bool realTimeA_ = false;
    bool realTimeB_ = false;
    std::uint8_t stream_ = 0;
    bool playbackA_ = false;
    std::uint8_t playbackRequestByte_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    // The option and the speed both start at 1, so their getters return 1 before anything has been
    // set.
    std::uint32_t option_ = 1;
    std::uint32_t speed_ = 1;
    std::uint8_t attribute_ = 0;
    bool mediaSwitch_ = false;
    bool mediaOption_ = false;
    std::uint32_t bufferSize_ = 0;
    MSPositionRecord start_;
    MSPositionRecord end_;
    MSPositionRecord position_;
    std::uint32_t transport_ = 2;
    // IsMediaConnected does not look at this flag, so a camera with only this one set still
    // answers as not connected.
    bool mediaConnecting_ = false;
    bool mediaConnected_ = false;
    bool extendedPlayback_ = false;
    bool extendedRealTime_ = false;
    // Starts at 16. As that is not 2, a directory-server camera reports 16 as its media kind,
    // whatever it is linked to, until SetMediaParam stores another kind.
    std::uint32_t mediaKind_ = 16;
};

} // namespace ServerMan
