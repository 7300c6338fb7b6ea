/*
 * Keeps a map of the cameras whose media is open and uses it as the gate for everything that
 * passes between callers and camera items. OpenMedia looks the item up in the server instance,
 * enters it in the map and gives it the current defaults. Requests then go down to the item
 * through Ask and Read, and events come up through the sink methods, which pass them to one of two
 * observables. A camera missing from the map gets false or a default value for requests, and its
 * events are dropped. Entries leave the map before their item is closed.
 */
#include "Media/MediaManage.h"

#include "ServerManInst.h"

#include <algorithm>

namespace ServerMan {

namespace {

// Maps every input to 1 or 2, for example 0 to 2 and 7 to 2, so SetTransport compares and stores
// only normalised values.
std::uint32_t TransportMode(std::uint32_t mode) { return mode == 1 ? 1 : 2; }

bool IsMediaKind(std::uint32_t kind)
{
    switch (kind) {
    case 2: case 4: case 5: case 6: case 8: case 16: case 17:
        return true;
    default:
        return false;
    }
}

} // namespace

// Both observables exist from construction on, because sink registration and event delivery
// dereference them without a check.
CMediaManage::CMediaManage(CServerManInst* instance)
    : instance_(instance),
      media_(std::make_unique<CMediaManageObservable>()),
      playback_(std::make_unique<CMediaPlaybackObservable>())
{
}

CMediaManage::~CMediaManage()
{
    // Sinks are cut off first, so nothing raised while the items close below can reach them.
    media_.reset();
    playback_.reset();
    // Each pass takes begin() afresh instead of holding an iterator, so the loop stays valid if
    // closing an item changes the map.
    while (!open_.empty()) {
        ICameraItem* item = open_.begin()->second;
        // Must come before item->CloseMedia(): an event raised for this camera during the close
        // then fails the contains test and does not touch the observables, which are already gone.
        open_.erase(open_.begin());
        item->CloseMedia();
    }
}

// Uses find rather than operator[], which would insert a null entry for an unknown camera and make
// it count as open.
ICameraItem* CMediaManage::Open(std::uint32_t cameraId) const
{
    auto found = open_.find(cameraId);
    return found == open_.end() ? nullptr : found->second;
}

bool CMediaManage::SetCameraTransport(std::uint32_t cameraId, std::uint32_t mode)
{
    // Changes this camera only; the default in transport_ stays as it is, and a later OpenMedia
    // puts the default back.
    return Ask(cameraId, &ICameraItem::SetTransport, TransportMode(mode));
}

void CMediaManage::SetTransport(std::uint32_t mode)
{
    mode = TransportMode(mode);
    // An unchanged default is not pushed again, so individual settings survive. With the default
    // at 2 and one camera set to 1, SetTransport(2) leaves that camera at 1, while SetTransport(1)
    // is sent to every open camera.
    if (mode == transport_)
        return;
    transport_ = mode;
    // The item must not close its camera from inside this call, as erasing the visited entry would
    // invalidate the loop's iterator.
    for (auto& [id, item] : open_)
        item->SetTransport(mode);
}

std::uint32_t CMediaManage::GetCameraTransport(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetTransport); }

bool CMediaManage::SetCameraBufferSize(std::uint32_t cameraId, std::uint32_t bytes)
{
    // Oversized requests are cut rather than refused: 0x1000000 is passed on as 0xF00000.
    return Ask(cameraId, &ICameraItem::SetBufferSize, std::min(bytes, kMaxBufferSize));
}

void CMediaManage::SetBufferSize(std::uint32_t bytes)
{
    bytes = std::min(bytes, kMaxBufferSize);
    // Compares after the cut, so two different oversized values in a row count as the same and the
    // second does nothing.
    if (bytes == bufferSize_)
        return;
    bufferSize_ = bytes;
    for (auto& [id, item] : open_)
        item->SetBufferSize(bytes);
}

std::uint32_t CMediaManage::GetCameraBufferSize(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetBufferSize); }

bool CMediaManage::OpenMedia(std::uint32_t cameraId, std::uint32_t kind)
{
    // Checked before anything is closed, so a wrong kind leaves media that is already open
    // untouched.
    if (!IsMediaKind(kind))
        return false;
    // Reopening is a full close and release first. The result is ignored because the camera need
    // not have been open.
    CloseMedia(cameraId);
    ICameraItem* item = instance_->GetCameraItem(cameraId);
    // By now any earlier entry is gone, so a failed lookup leaves the camera closed.
    if (item == nullptr)
        return false;
    // Entered before the item is configured, so events raised by the calls below already pass the
    // gate.
    open_[cameraId] = item;
    // The defaults overwrite whatever was set for this camera individually, and both are in place
    // before the kind is handed over.
    item->SetTransport(transport_);
    item->SetBufferSize(bufferSize_);
    item->SetMediaParam(kind);
    return true;
}

bool CMediaManage::CloseMedia(std::uint32_t cameraId)
{
    auto found = open_.find(cameraId);
    if (found == open_.end())
        return false;
    // Copied out because erase invalidates found, and the item is still needed for the two calls
    // after it.
    ICameraItem* item = found->second;
    // From here on, events that closing raises for this camera are no longer delivered.
    open_.erase(found);
    item->CloseMedia();
    item->ReleaseMedia();
    return true;
}

std::uint32_t CMediaManage::GetMediaParam(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetMediaParam); }

bool CMediaManage::StopMedia(std::uint32_t cameraId)
{
    ICameraItem* item = Open(cameraId);
    if (item == nullptr)
        return false;
    // Only the item's media is closed; the entry stays and ReleaseMedia is not called, so
    // CloseMedia is still needed to finish.
    item->CloseMedia();
    return true;
}

bool CMediaManage::SetMediaSwitch(std::uint32_t cameraId, bool on) { return Ask(cameraId, &ICameraItem::SetMediaSwitch, on); }
bool CMediaManage::GetMediaSwitch(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetMediaSwitch); }
bool CMediaManage::SetMediaOption(std::uint32_t cameraId, bool on) { return Ask(cameraId, &ICameraItem::SetMediaOption, on); }
bool CMediaManage::GetMediaOption(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetMediaOption); }

bool CMediaManage::SendMediaControl2(std::uint32_t cameraId, std::uint32_t a, std::uint32_t b)
{
    return Ask(cameraId, &ICameraItem::SendMediaControl2, a, b);
}

bool CMediaManage::OpenRealTime(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::OpenRealTime); }

bool CMediaManage::OpenRealTimeStream(std::uint32_t cameraId, std::uint8_t stream)
{
    return Ask(cameraId, &ICameraItem::OpenRealTimeStream, stream);
}

bool CMediaManage::SendMediaControl(std::uint32_t cameraId, std::uint32_t value)
{
    return Ask(cameraId, &ICameraItem::SendMediaControl, value);
}

bool CMediaManage::GetRealTimeFlagA(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetRealTimeFlagA); }
bool CMediaManage::GetRealTimeFlagB(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetRealTimeFlagB); }
bool CMediaManage::QueryRecTime(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::QueryRecTime); }
bool CMediaManage::QueryRecDate(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::QueryRecDate); }
bool CMediaManage::QueryRecHour(std::uint32_t cameraId, std::uint32_t day) { return Ask(cameraId, &ICameraItem::QueryRecHour, day); }

bool CMediaManage::QueryRecMinute(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour)
{
    return Ask(cameraId, &ICameraItem::QueryRecMinute, day, hour);
}

bool CMediaManage::StartPlayback(std::uint32_t cameraId, const PlaybackRequest* request, std::uint8_t requestByte)
{
    // The request pointer goes to the item as given; nothing is copied or kept here.
    return Ask(cameraId, &ICameraItem::StartPlayback, request, requestByte);
}

bool CMediaManage::StartPlaybackAt(std::uint32_t cameraId, const PlaybackRequest* request)
{
    return Ask(cameraId, &ICameraItem::StartPlaybackAt, request);
}

bool CMediaManage::SeekPlayback(std::uint32_t cameraId, const PackedTime* time) { return Ask(cameraId, &ICameraItem::SeekPlayback, time); }

bool CMediaManage::SetPlaybackRange(std::uint32_t cameraId, const PlaybackRange* range)
{
    return Ask(cameraId, &ICameraItem::SetPlaybackRange, range);
}

bool CMediaManage::PausePlayback(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::PausePlayback); }
bool CMediaManage::ResumePlayback(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::ResumePlayback); }
bool CMediaManage::StepPlayback(std::uint32_t cameraId) { return Ask(cameraId, &ICameraItem::StepPlayback); }

bool CMediaManage::SetPlaybackOption(std::uint32_t cameraId, std::uint32_t option)
{
    return Ask(cameraId, &ICameraItem::SetPlaybackOption, option);
}

bool CMediaManage::SetPlaybackSpeed(std::uint32_t cameraId, std::uint32_t code) { return Ask(cameraId, &ICameraItem::SetPlaybackSpeed, code); }
std::uint32_t CMediaManage::GetPlaybackOption(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetPlaybackOption); }
// A result of 0 may simply mean that the camera is not open, because Read returns a zero value
// then.
std::uint32_t CMediaManage::GetPlaybackSpeed(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetPlaybackSpeed); }
PackedTime CMediaManage::GetPlaybackTimeA(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetPlaybackTimeA); }
PackedTime CMediaManage::GetPlaybackTimeB(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetPlaybackTimeB); }
PackedTime CMediaManage::GetPlaybackTimeC(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetPlaybackTimeC); }
bool CMediaManage::IsPlayback(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::IsPlayback); }
bool CMediaManage::IsPaused(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::IsPaused); }
bool CMediaManage::GetPlaybackFlagA(std::uint32_t cameraId) const { return Read(cameraId, &ICameraItem::GetPlaybackFlagA); }

void CMediaManage::ResetBuffer(std::uint32_t cameraId)
{
    if (open_.contains(cameraId))
        media_->ResetBuffer(cameraId);
}

// The frame is passed on synchronously and not stored, which keeps to its lifetime of a single
// call.
void CMediaManage::MediaData(std::uint32_t cameraId, const MediaFrame* frame)
{
    if (open_.contains(cameraId))
        media_->MediaData(cameraId, frame);
}

void CMediaManage::GetRecTime(std::uint32_t cameraId, const PackedTime* first, const PackedTime* last)
{
    if (open_.contains(cameraId))
        playback_->GetRecTime(cameraId, first, last);
}

void CMediaManage::GetRecDate(std::uint32_t cameraId, const std::uint32_t* days, std::uint32_t count)
{
    if (open_.contains(cameraId))
        playback_->GetRecDate(cameraId, days, count);
}

void CMediaManage::GetRecHour(std::uint32_t cameraId, std::uint32_t day, const std::uint8_t* hours)
{
    if (open_.contains(cameraId))
        playback_->GetRecHour(cameraId, day, hours);
}

void CMediaManage::GetRecMinu(std::uint32_t cameraId, std::uint32_t day, std::uint32_t hour,
                              const std::uint8_t* minutes)
{
    if (open_.contains(cameraId))
        playback_->GetRecMinu(cameraId, day, hour, minutes);
}

// A finish that arrives after CloseMedia is dropped, so a caller that closes a camera itself
// should not wait for it.
void CMediaManage::Finish(std::uint32_t cameraId)
{
    if (open_.contains(cameraId))
        playback_->Finish(cameraId);
}

} // namespace ServerMan
