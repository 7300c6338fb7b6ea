/*
 * Declares the abstract interfaces through which callers open a camera's media, drive its live
 * stream or its recorded playback, and receive what comes back. A caller starts at IMediaManage,
 * opens a camera by number, and reaches the live and playback calls through GetRealTime and
 * GetPlayback. Frames arrive through IMediaManageSink and answers to recording queries through
 * IMediaPlaybackSink, so the bool of a query carries no recording data. CMediaManage implements
 * all of these interfaces on one object and forwards camera requests only while that camera is
 * open.
 */
#pragma once

#include "Media/MediaRecords.h"

#include <cstdint>

namespace ServerMan {

// Media events of cameras whose media is open; the frame lives only for the call.
class IMediaManageSink {
public:
    virtual void ResetBuffer(std::uint32_t cameraId) = 0;
    virtual void MediaData(std::uint32_t cameraId, const MediaFrame* frame) = 0;

protected:
    // Protected and non-virtual, so a registered sink cannot be deleted through this interface;
    // its owner keeps that duty.
    ~IMediaManageSink() = default;
};

// Answers to the recording queries, as the media server's replies carry them (24 hour and 60
// minute flags).
class IMediaPlaybackSink {
public:
    virtual void GetRecTime(std::uint32_t cameraId, const PackedTime* first, const PackedTime* last) = 0;
    // Through CMediaPlaybackObservable, days is non-null and count is at least 1, because an empty
    // list is not passed on.
    virtual void GetRecDate(std::uint32_t cameraId, const std::uint32_t* days, std::uint32_t count) = 0;
    virtual void GetRecHour(std::uint32_t cameraId, std::uint32_t day, const std::uint8_t* hours) = 0;
    // The array comes without a length, so its 60 entries are part of the contract. An hour of 0
    // is a normal value here, while a day of 0 is filtered out by CMediaPlaybackObservable.
    virtual void GetRecMinu(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour, const std::uint8_t* minutes) = 0;
    virtual void Finish(std::uint32_t cameraId) = 0;

protected:
    ~IMediaPlaybackSink() = default;
};

class IMediaRealTime {
public:
    virtual bool OpenRealTime(std::uint32_t cameraId) = 0;
    virtual bool OpenRealTimeStream(std::uint32_t cameraId, std::uint8_t stream) = 0;
    virtual bool IsRealTimeB(std::uint32_t cameraId) const = 0;
    virtual bool IsRealTimeA(std::uint32_t cameraId) const = 0;
    virtual bool SendMediaControl(std::uint32_t cameraId, std::uint32_t value) = 0;

protected:
    ~IMediaRealTime() = default;
};

// In CMediaManage the two getters added here return the same values as IsRealTimeA and
// IsRealTimeB, which call them.
class IMediaRealTimeEx : public IMediaRealTime {
public:
    virtual bool GetRealTimeFlagA(std::uint32_t cameraId) const = 0;
    virtual bool GetRealTimeFlagB(std::uint32_t cameraId) const = 0;

protected:
    ~IMediaRealTimeEx() = default;
};

class IMediaPlayback {
public:
    // Shares its name with IMediaManage::RegisterSink; on an object with both interfaces the
    // sink's type picks the list it joins.
    virtual void RegisterSink(IMediaPlaybackSink* sink) = 0;
    virtual bool UnregisterSink(IMediaPlaybackSink* sink) = 0;
    // Register a sink before querying, since the recorded times reach the caller only through
    // IMediaPlaybackSink::GetRecTime.
    virtual bool QueryRecTime(std::uint32_t cameraId) = 0;
    virtual bool QueryRecDate(std::uint32_t cameraId) = 0;
    virtual bool QueryRecHour(std::uint32_t cameraId, std::uint32_t day) = 0;
    virtual bool QueryRecMinute(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour) = 0;
    virtual bool StartPlayback(std::uint32_t cameraId, const PlaybackRequest* request, std::uint8_t requestByte) = 0;
    virtual bool StartPlaybackAt(std::uint32_t cameraId, const PlaybackRequest* request) = 0;
    virtual bool SeekPlayback(std::uint32_t cameraId, const PackedTime* time) = 0;
    virtual bool SetPlaybackRange(std::uint32_t cameraId, const PlaybackRange* range) = 0;
    virtual bool PausePlayback(std::uint32_t cameraId) = 0;
    virtual bool ResumePlayback(std::uint32_t cameraId) = 0;
    virtual bool StepPlayback(std::uint32_t cameraId) = 0;
    virtual bool SetPlaybackOption(std::uint32_t cameraId, std::uint32_t option) = 0;
    virtual bool SetPlaybackSpeed(std::uint32_t cameraId, std::uint32_t code) = 0;
    virtual bool IsPlaybackFlagA(std::uint32_t cameraId) const = 0;
    virtual bool IsPlaybackOn(std::uint32_t cameraId) const = 0;
    virtual bool IsPlaybackPaused(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetPlaybackOption(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetPlaybackSpeed(std::uint32_t cameraId) const = 0;
    virtual PackedTime GetPlaybackTimeA(std::uint32_t cameraId) const = 0;
    virtual PackedTime GetPlaybackTimeB(std::uint32_t cameraId) const = 0;
    virtual PackedTime GetPlaybackTimeC(std::uint32_t cameraId) const = 0;

protected:
    ~IMediaPlayback() = default;
};

class IMediaPlaybackEx : public IMediaPlayback {
public:
    virtual bool IsPlayback(std::uint32_t cameraId) const = 0;
    virtual bool IsPaused(std::uint32_t cameraId) const = 0;
    virtual bool GetPlaybackFlagA(std::uint32_t cameraId) const = 0;

protected:
    ~IMediaPlaybackEx() = default;
};

// The media manager: the cameras whose media is open, their defaults, and their streams.
class IMediaManage {
public:
    virtual void RegisterSink(IMediaManageSink* sink) = 0;
    virtual bool UnregisterSink(IMediaManageSink* sink) = 0;
    // CMediaManage reduces the mode to two values: 1 stays 1 and anything else becomes 2.
    virtual bool SetCameraTransport(std::uint32_t cameraId, std::uint32_t mode) = 0;
    virtual void SetTransport(std::uint32_t mode) = 0;
    virtual std::uint32_t GetCameraTransport(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetTransport() const = 0;
    virtual bool SetCameraBufferSize(std::uint32_t cameraId, std::uint32_t bytes) = 0;
    virtual void SetBufferSize(std::uint32_t bytes) = 0;
    virtual std::uint32_t GetCameraBufferSize(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetBufferSize() const = 0;
    // Kinds 2, 4, 5, 6, 8, 16 and 17.
    virtual bool OpenMedia(std::uint32_t cameraId, std::uint32_t kind) = 0;
    virtual bool CloseMedia(std::uint32_t cameraId) = 0;
    virtual std::uint32_t GetMediaParam(std::uint32_t cameraId) const = 0;
    // Unlike CloseMedia, this leaves the camera in the manager's open set, so later calls and
    // events for it still pass.
    virtual bool StopMedia(std::uint32_t cameraId) = 0;
    virtual bool SetMediaSwitch(std::uint32_t cameraId, bool on) = 0;
    virtual bool GetMediaSwitch(std::uint32_t cameraId) const = 0;
    virtual bool SetMediaOption(std::uint32_t cameraId, bool on) = 0;
    virtual bool GetMediaOption(std::uint32_t cameraId) const = 0;
    virtual bool SendMediaControl2(std::uint32_t cameraId, std::uint32_t a, std::uint32_t b) = 0;
    // The result is the manager itself in CMediaManage, so it lives exactly as long as the manager
    // and must not be released separately.
    virtual IMediaRealTimeEx* GetRealTime() = 0;
    virtual IMediaPlaybackEx* GetPlayback() = 0;
    // Public and virtual, unlike the other destructors here, so an owner may destroy the manager
    // through this interface.
    virtual ~IMediaManage() = default;
};

class IMediaManageEx : public IMediaManage {
public:
    // Forgets the camera without calling its item, whereas CloseMedia also closes and releases the
    // item's media.
    virtual void DropCameraMedia(std::uint32_t cameraId) = 0;
};

} // namespace ServerMan
