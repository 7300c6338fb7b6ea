/*
 * Declares the one object that serves as media manager, live interface, playback interface and
 * event receiver at once. Requests enter through the public overrides and reach a camera's item
 * through the private helpers Ask and Read, which both look the camera up in open_. Events enter
 * through the sink overrides, which consult the same map before handing them to the media or
 * playback observable. Adding a camera operation normally means one override that names the
 * matching ICameraItem method in Ask or Read.
 */
#pragma once

#include "Camera/ICameraItem.h"
#include "Media/IMediaManage.h"
#include "Media/MediaManageObservable.h"
#include "Media/MediaPlaybackObservable.h"

#include <cstdint>
#include <map>
#include <memory>

namespace ServerMan {

// A forward declaration is enough for the stored pointer; the source file includes the full type
// to call GetCameraItem.
class CServerManInst;

// The instance's media manager: the cameras whose media is open, their default transport and
// buffer size, their streams, and their media and playback events (only while open).
class CMediaManage final : public IMediaManageEx,
                           public IMediaManageSink,
                           public IMediaPlaybackSink,
                           public IMediaRealTimeEx,
                           public IMediaPlaybackEx {
public:
    // 0xF00000 is 15,728,640 bytes, or 15 MiB, and caps both the default and the sizes set per
    // camera.
    static constexpr std::uint32_t kMaxBufferSize = 0xF00000;

    explicit CMediaManage(CServerManInst* instance);
    ~CMediaManage() override;

    // IMediaManage
    void RegisterSink(IMediaManageSink* sink) override { media_->Attach(sink); }
    // Sinks belong to the manager, not to a camera, so they stay attached while cameras open and
    // close. A bare nullptr would be ambiguous between the two sink overloads.
    bool UnregisterSink(IMediaManageSink* sink) override { return media_->Detach(sink); }
    bool SetCameraTransport(std::uint32_t cameraId, std::uint32_t mode) override;
    void SetTransport(std::uint32_t mode) override;
    std::uint32_t GetCameraTransport(std::uint32_t cameraId) const override;
    // Returns the default that the next OpenMedia applies, which may differ from what a given open
    // camera uses.
    std::uint32_t GetTransport() const override { return transport_; }
    bool SetCameraBufferSize(std::uint32_t cameraId, std::uint32_t bytes) override;
    void SetBufferSize(std::uint32_t bytes) override;
    std::uint32_t GetCameraBufferSize(std::uint32_t cameraId) const override;
    std::uint32_t GetBufferSize() const override { return bufferSize_; }
    bool OpenMedia(std::uint32_t cameraId, std::uint32_t kind) override;
    bool CloseMedia(std::uint32_t cameraId) override;
    std::uint32_t GetMediaParam(std::uint32_t cameraId) const override;
    bool StopMedia(std::uint32_t cameraId) override;
    bool SetMediaSwitch(std::uint32_t cameraId, bool on) override;
    bool GetMediaSwitch(std::uint32_t cameraId) const override;
    bool SetMediaOption(std::uint32_t cameraId, bool on) override;
    bool GetMediaOption(std::uint32_t cameraId) const override;
    bool SendMediaControl2(std::uint32_t cameraId, std::uint32_t a, std::uint32_t b) override;
    // The implicit conversion selects the live base of this same object, so no separate object has
    // to be owned or kept in step.
    IMediaRealTimeEx* GetRealTime() override { return this; }
    IMediaPlaybackEx* GetPlayback() override { return this; }
    // Touches only the map and never the item, so it also works when the item can no longer be
    // called. An unknown camera is a harmless no-op.
    void DropCameraMedia(std::uint32_t cameraId) override { open_.erase(cameraId); }

    // IMediaRealTimeEx
    bool OpenRealTime(std::uint32_t cameraId) override;
    bool OpenRealTimeStream(std::uint32_t cameraId, std::uint8_t stream) override;
    // Forwards to the Ex getter so that both names share one lookup and cannot disagree.
    bool IsRealTimeB(std::uint32_t cameraId) const override { return GetRealTimeFlagB(cameraId); }
    bool IsRealTimeA(std::uint32_t cameraId) const override { return GetRealTimeFlagA(cameraId); }
    bool SendMediaControl(std::uint32_t cameraId, std::uint32_t value) override;
    bool GetRealTimeFlagA(std::uint32_t cameraId) const override;
    bool GetRealTimeFlagB(std::uint32_t cameraId) const override;

    // IMediaPlaybackEx
    void RegisterSink(IMediaPlaybackSink* sink) override { playback_->Attach(sink); }
    bool UnregisterSink(IMediaPlaybackSink* sink) override { return playback_->Detach(sink); }
    bool QueryRecTime(std::uint32_t cameraId) override;
    bool QueryRecDate(std::uint32_t cameraId) override;
    bool QueryRecHour(std::uint32_t cameraId, std::uint32_t day) override;
    bool QueryRecMinute(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour) override;
    bool StartPlayback(std::uint32_t cameraId, const PlaybackRequest* request, std::uint8_t requestByte) override;
    bool StartPlaybackAt(std::uint32_t cameraId, const PlaybackRequest* request) override;
    bool SeekPlayback(std::uint32_t cameraId, const PackedTime* time) override;
    bool SetPlaybackRange(std::uint32_t cameraId, const PlaybackRange* range) override;
    bool PausePlayback(std::uint32_t cameraId) override;
    bool ResumePlayback(std::uint32_t cameraId) override;
    bool StepPlayback(std::uint32_t cameraId) override;
    bool SetPlaybackOption(std::uint32_t cameraId, std::uint32_t option) override;
    bool SetPlaybackSpeed(std::uint32_t cameraId, std::uint32_t code) override;
    bool IsPlaybackFlagA(std::uint32_t cameraId) const override { return GetPlaybackFlagA(cameraId); }
    // The playback names of the base interface likewise forward to their Ex counterparts; change
    // the behaviour there.
    bool IsPlaybackOn(std::uint32_t cameraId) const override { return IsPlayback(cameraId); }
    bool IsPlaybackPaused(std::uint32_t cameraId) const override { return IsPaused(cameraId); }
    std::uint32_t GetPlaybackOption(std::uint32_t cameraId) const override;
    std::uint32_t GetPlaybackSpeed(std::uint32_t cameraId) const override;
    PackedTime GetPlaybackTimeA(std::uint32_t cameraId) const override;
    PackedTime GetPlaybackTimeB(std::uint32_t cameraId) const override;
    PackedTime GetPlaybackTimeC(std::uint32_t cameraId) const override;
    bool IsPlayback(std::uint32_t cameraId) const override;
    bool IsPaused(std::uint32_t cameraId) const override;
    bool GetPlaybackFlagA(std::uint32_t cameraId) const override;

    // Events, delivered only for cameras whose media is open.
    void ResetBuffer(std::uint32_t cameraId) override;
    // The camera item side calls this to report a frame, and sinks receive it only through media_.
    void MediaData(std::uint32_t cameraId, const MediaFrame* frame) override;
    void GetRecTime(std::uint32_t cameraId, const PackedTime* first, const PackedTime* last) override;
    void GetRecDate(std::uint32_t cameraId, const std::uint32_t* days, std::uint32_t count) override;
    void GetRecHour(std::uint32_t cameraId, std::uint32_t day, const std::uint8_t* hours) override;
    void GetRecMinu(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour,
                    const std::uint8_t* minutes) override;
    void Finish(std::uint32_t cameraId) override;

private:
    // Returns null for a camera that is not open. It is const yet yields a mutable item, because
    // the map's constness does not extend to what its pointers refer to.
    ICameraItem* Open(std::uint32_t cameraId) const;

    // Sends a request that returns bool to an open camera's item. The two packs are deduced
    // separately, so an argument may convert to the parameter type instead of having to match it
    // exactly.
    template <class... Params, class... Args>
    bool Ask(std::uint32_t cameraId, bool (ICameraItem::*op)(Params...), Args... args)
    {
        ICameraItem* item = Open(cameraId);
        // False therefore means either that the camera is not open or that the item itself
        // returned false; the caller cannot tell which.
        return item != nullptr && (item->*op)(args...);
    }
    // Accepts only const getters without parameters, so a query made through it cannot go to a
    // method that modifies the item.
    template <class R>
    R Read(std::uint32_t cameraId, R (ICameraItem::*op)() const) const
    {
        const ICameraItem* item = Open(cameraId);
        // R{} gives false for bool, 0 for integers and a value-initialised PackedTime, so R must
        // be constructible from empty braces.
        return item == nullptr ? R{} : (item->*op)();
    }

    // Not owned, and used by OpenMedia to find items, so it must stay valid for as long as cameras
    // may be opened.
    CServerManInst* instance_;
    // The destructor resets both observables by hand before closing items instead of leaving them
    // to member destruction, which would come after.
    std::unique_ptr<CMediaManageObservable> media_;
    std::unique_ptr<CMediaPlaybackObservable> playback_;
    // Holds non-owning pointers keyed by camera number. An item must stay alive while it is
    // listed, since requests, default changes and the destructor call through it; use
    // DropCameraMedia or CloseMedia before it goes away.
    std::map<std::uint32_t, ICameraItem*> open_;
    // Holds only 1 or 2, because SetTransport normalises before storing.
    std::uint32_t transport_ = 2;
    // Never above kMaxBufferSize. It starts at 0, and OpenMedia passes that 0 on to items until
    // SetBufferSize changes it.
    std::uint32_t bufferSize_ = 0;
};

} // namespace ServerMan
