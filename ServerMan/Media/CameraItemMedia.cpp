// The media side of a camera item: its media connection on the media server, the real-time or
// playback stream, the playback window and controls, the recording calendar, and the frames.

#include "Camera/CameraItem.h"

#include "Camera/ICameraManage.h"
#include "IServerManInstImpSink.h"
#include "Media/TimeConversion.h"
#include "Server/IServerManage.h"
#include "ServerManInst.h"

#include <algorithm>
#include <initializer_list>

namespace ServerMan {

namespace {

// Largest microsecond part of a position. Before compares seconds first and micros second, which
// orders times correctly only while micros stays below one second.
constexpr std::uint32_t kMaxMicros = 999999;
constexpr std::uint32_t kMaxResetBuffer = 0xF00000;
constexpr std::uint32_t kSingleFrameSpeed = 256;
// These bits take a right away when set, so AccountAllows looks for a clear bit.
constexpr std::uint32_t kRightsNoPlayback = 1u << 1;
constexpr std::uint32_t kRightsNoOption = 1u << 6;
constexpr std::uint32_t kRightsNoSwitch = 1u << 7;

bool IsSpeedCode(std::uint32_t code)
{
    static constexpr std::uint32_t kCodes[] = {1,   2,   4,   6,   8,   12,  16,  34,  36,  38, 40,
                                               44,  48,  240, 244, 248, 250, 252, 254, 255, 256};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// Accepts listed codes up to 48: 48 passes, 240 is too large and 3 is not in the list.
bool IsForwardSpeed(std::uint32_t code) { return IsSpeedCode(code) && code <= 48; }

// Code 256 does not fit in a byte and is sent as 0, which is no speed code itself; the other codes
// are at most 255 and go unchanged.
std::uint8_t SpeedByte(std::uint32_t code) { return code == kSingleFrameSpeed ? 0 : static_cast<std::uint8_t>(code); }

bool Before(const MSPositionRecord& a, const MSPositionRecord& b)
{
    return a.seconds != b.seconds ? a.seconds < b.seconds : a.micros < b.micros;
}

// Fails, leaving position untouched, when the time does not convert or its seconds exceed 32 bits.
// Excess microseconds are cut, so 1500000 becomes 999999.
bool ToPosition(const PackedTime& time, MSPositionRecord& position)
{
    TimeSeconds seconds = 0;
    if (!PackedTimeToSeconds(seconds, time) || seconds > 0xFFFFFFFFLL)
        return false;
    position.seconds = static_cast<std::uint32_t>(seconds);
    position.micros = std::min(time.microseconds, kMaxMicros);
    return true;
}

// A position that does not convert gives a default PackedTime, so callers get no separate error.
PackedTime ToPackedTime(const MSPositionRecord& position)
{
    PackedTime time;
    if (!SecondsToPackedTime(time, position.seconds))
        return PackedTime{};
    time.microseconds = position.micros;
    return time;
}

// Frame kinds that move the playback position in OnMediaFrame; frames of other kinds are delivered
// but leave it alone.
bool IsVideoKind(std::uint32_t kind) { return kind == 2 || kind == 3 || kind == 5 || kind == 7 || kind == 8; }

} // namespace

// Reads the login options of the camera's top server. Without a top server, a record or bit 0 of
// the mask, everything is allowed. With them, a first value of 2 refuses bit 1 and still allows
// bit 6.
bool CCameraItem::AccountAllows(std::uint32_t bit) const
{
    std::uint32_t top = owner_->GetCameraManage()->GetCameraTopServer(id_);
    const DServerLoginOption* option = top == 0 ? nullptr : owner_->GetServerManage()->GetDSRecord2(top);
    if (option == nullptr || (option->mask & 1) == 0)
        return true;
    return (option->first & bit) == 0;
}

// Derives both extended flags from the other fields. Call it after changing any of those and
// before opening a stream, because GetStreamKind and PlaybackRecord read the results.
void CCameraItem::RecomputeFlags()
{
    extendedPlayback_ = playing_ && playbackA_ && (msExInfo_ & 0x4) != 0 && IsForwardSpeed(speed_);
    extendedRealTime_ = realTimeB_ && realTimeA_ && (msExInfo_ & 0x100) != 0;
}

// Depends on the buffer size, so it must be sent again when that size changes.
bool CCameraItem::ExtendedRealTimeSendFlag() const { return realTimeB_ && stream_ != 0 && bufferSize_ == 0; }

// Real time gives 1, or 6 when extended. Playback gives 2 for option 1 and 3 for option 2, plus 2
// when extended, so extended playback with option 2 is 5. No stream gives 0.
std::uint32_t CCameraItem::GetStreamKind() const
{
    if (realTimeB_)
        return extendedRealTime_ ? 6 : 1;
    if (playing_)
        return (option_ == 1 ? 2 : 3) + (extendedPlayback_ ? 2 : 0);
    return 0;
}

void CCameraItem::SetMediaState(std::uint32_t state)
{
    if (state == mediaState_)
        return;
    // Stored before the report so that a sink reading the state sees the new value.
    mediaState_ = state;
    Report().CameraMediaStateChange(id_);
}

void CCameraItem::SetMSExInfo(std::uint32_t value)
{
    if (value == msExInfo_)
        return;
    msExInfo_ = value;
    bool changed = false;
    if (realTimeB_) {
        bool before = extendedRealTime_;
        RecomputeFlags();
        changed = before != extendedRealTime_;
    } else if (playing_) {
        bool before = extendedPlayback_;
        RecomputeFlags();
        changed = before != extendedPlayback_;
    }
    // The stream kind is fixed when the stream is opened, so a flipped flag takes effect only by
    // stopping and reopening.
    if (changed && IsMediaConnected()) {
        StopStream();
        OpenStream();
    }
    Report().CameraMSExinfoChange(id_);
}

// Ends the stream but keeps the media connection, so OpenStream can follow at once. It does
// nothing unless a stream is wanted, so call it before clearing realTimeB_ or playing_.
void CCameraItem::StopStream()
{
    if (!(realTimeB_ || playing_) || Media() == nullptr)
        return;
    Media()->RequestMediaClose(conn_, remoteId_);
    Media()->Request69(conn_, remoteId_, ExtendedRealTimeSendFlag());
}

// Returns the stream settings to their defaults but leaves the transport and the connection flags,
// so an open connection can be reused. Media switch, option and buffer size are cleared too;
// callers set them after starting a stream.
void CCameraItem::ResetMediaState()
{
    // Must come first: once the flags below are cleared, StopStream would return without sending
    // anything.
    if (conn_ != 0 && mediaConnected_)
        StopStream();
    realTimeA_ = false;
    realTimeB_ = false;
    stream_ = 0;
    playbackA_ = false;
    playbackRequestByte_ = 0;
    playing_ = false;
    paused_ = false;
    option_ = 1;
    speed_ = 1;
    attribute_ = 0;
    mediaSwitch_ = false;
    mediaOption_ = false;
    bufferSize_ = 0;
    start_ = end_ = position_ = MSPositionRecord{};
    RecomputeFlags();
}

// Only forgets the connection and reports the change; closing it on the wire is up to the caller.
void CCameraItem::ResetMediaConnection(std::uint32_t mediaState)
{
    bool wasConnected = IsMediaConnected();
    mediaConnecting_ = false;
    mediaConnected_ = false;
    if (wasConnected != IsMediaConnected())
        Report().CameraMediaConn(id_);
    SetMediaState(mediaState);
}

// While a connection attempt is running nothing is sent. OnMediaConnectResult later opens the
// stream from whatever the fields hold by then, so the latest request wins.
void CCameraItem::OpenOrConnect()
{
    if (mediaConnected_)
        OpenStream();
    else if (!mediaConnecting_)
        ConnectMedia();
}

void CCameraItem::ConnectMedia()
{
    if (conn_ == 0 || Media() == nullptr)
        return;
    // Drops an earlier connection for this camera before a new one is opened.
    Media()->CloseMediaConnection(conn_, remoteId_);
    mediaConnecting_ = Media()->OpenMediaConnection(conn_, remoteId_, static_cast<std::uint8_t>(transport_), realTimeB_);
    // State 7 means the attempt has started and 8 that it could not; the stream itself waits for
    // OnMediaConnectResult.
    SetMediaState(mediaConnecting_ ? 7 : 8);
}

// Sends the source value over the media connection during playback, or over the command connection
// for calendar queries. Kinds 5 and 6 give 0 and 1; other kinds give 2 on a server of type 4, and
// otherwise nothing is sent.
void CCameraItem::SelectRecordingSource(bool media)
{
    std::uint32_t value = 0;
    if (mediaKind_ == 5) {
        value = 0;
    } else if (mediaKind_ == 6) {
        value = 1;
    } else if (conn_ != 0 && Command() != nullptr && Command()->GetServerType(conn_) == 4) {
        value = 2;
    } else {
        return;
    }
    if (media) {
        if (IsMediaConnected() && playing_)
            Media()->Request108(conn_, remoteId_, value);
    } else if (conn_ != 0 && Command() != nullptr) {
        Command()->Request106(conn_, value);
    }
}

// Needs protocol version 5 or later and is skipped silently below that. The wish stays in
// mediaOption_ even when the account refuses it.
void CCameraItem::SendOption()
{
    if (Command() == nullptr || Command()->GetProtocolVersion(conn_) < 5)
        return;
    Media()->Request110(conn_, remoteId_, mediaOption_ && AccountAllows(kRightsNoOption));
}

void CCameraItem::SendOpen(const MSMediaOpenRecord& record, const MSPositionRecord* position)
{
    // A refused playback sends nothing and ends in state 10, one of the states from which
    // MediaResume and ResumePlayback try again.
    if (playing_ && !AccountAllows(kRightsNoPlayback)) {
        SetMediaState(10);
        return;
    }
    SelectRecordingSource(true);
    std::uint8_t flag = playing_ && playbackA_ && playbackRequestByte_ != 0;
    if (position == nullptr)
        Media()->RequestMediaOpen(conn_, remoteId_, record, flag);
    else
        Media()->RequestPlaybackOpen(conn_, remoteId_, record, *position, flag);
    // The settings follow every open, so values set while the connection was still being made
    // reach the server here.
    Media()->Request69(conn_, remoteId_, ExtendedRealTimeSendFlag());
    Media()->RequestResetBuffer(conn_, remoteId_, bufferSize_);
    Media()->Request58(conn_, remoteId_, mediaSwitch_ && AccountAllows(kRightsNoSwitch));
    SendOption();
}

// Fills the playback record; sendPlayback tells whether it goes with the position as a second
// record (from the window's start) or alone (from the position).
bool CCameraItem::PlaybackRecord(MSMediaOpenRecord& record, bool& sendPlayback)
{
    record = MSMediaOpenRecord{GetStreamKind(), attribute_, SpeedByte(speed_), start_.seconds, start_.micros,
                               end_.seconds, end_.micros};
    std::uint16_t version = Command() == nullptr ? 0 : Command()->GetProtocolVersion(conn_);
    sendPlayback = false;
    // Extended playback sends speed 0 and starts at the position. At other non-zero speeds, with a
    // version that is neither 0 nor 0xFFFF, the record keeps the whole window. For window 100 to
    // 200 and position 150, speed 4 sends 100 to 200 plus the position, while code 256 becomes 0
    // and sends 150 to 200 alone.
    if (extendedPlayback_) {
        record.speed = 0;
    } else if (record.speed != 0 && version != 0 && version != 0xFFFF) {
        sendPlayback = true;
        return true;
    }
    record.fromSeconds = position_.seconds;
    record.fromMicros = position_.micros;
    return true;
}

void CCameraItem::OpenStream()
{
    if (conn_ == 0 || Media() == nullptr)
        return;
    QueryOnlineState();
    if (realTimeB_) {
        SendOpen(MSMediaOpenRecord{GetStreamKind(), 0, 0, 0, 0, 0, 0}, nullptr);
        return;
    }
    if (!playing_)
        return;
    MSMediaOpenRecord record;
    bool sendPlayback = false;
    PlaybackRecord(record, sendPlayback);
    SendOpen(record, sendPlayback ? &position_ : nullptr);
    // A reopened playback would otherwise run although paused_ is set, so the pause request is
    // repeated.
    if (paused_)
        Media()->Request54(conn_, remoteId_);
}

// Applies a new position by reopening the stream. Without a connection it starts one, and the
// stream then opens at the stored position.
void CCameraItem::Reposition()
{
    if (!playing_)
        return;
    if (conn_ != 0 && mediaConnected_) {
        StopStream();
        MSMediaOpenRecord record;
        bool sendPlayback = false;
        PlaybackRecord(record, sendPlayback);
        SendOpen(record, sendPlayback ? &position_ : nullptr);
        if (paused_)
            Media()->Request54(conn_, remoteId_);
    } else if (!mediaConnecting_) {
        ConnectMedia();
    }
}

void CCameraItem::MediaResume()
{
    if (!(realTimeB_ || playing_) || conn_ == 0)
        return;
    if (mediaConnected_) {
        // States 2, 3 and 9 come from failed open replies and 10 from a refused account. In other
        // states the stream is left alone, so a repeated call does not interrupt it.
        if (mediaState_ == 2 || mediaState_ == 3 || mediaState_ == 9 || mediaState_ == 10) {
            StopStream();
            OpenStream();
        }
    } else if (!mediaConnecting_) {
        ConnectMedia();
    }
}

// True means the wish was recorded; the outcome shows later in the media state. Setting realTimeA_
// is what permits the extended kind 6.
bool CCameraItem::OpenRealTime()
{
    ResetMediaState();
    realTimeA_ = true;
    realTimeB_ = true;
    RecomputeFlags();
    OpenOrConnect();
    return true;
}

// Leaves realTimeA_ false, so the stream kind stays 1; a non-zero stream number raises the send
// flag while no buffer size is set.
bool CCameraItem::OpenRealTimeStream(std::uint8_t stream)
{
    ResetMediaState();
    realTimeB_ = true;
    stream_ = stream;
    RecomputeFlags();
    OpenOrConnect();
    return true;
}

bool CCameraItem::StartPlaybackCommon(const PlaybackRequest* request, bool withFlagA, std::uint8_t requestByte)
{
    if (request == nullptr)
        return false;
    MSPositionRecord start, end, position;
    if (!ToPosition(request->start, start) || !ToPosition(request->end, end) || !ToPosition(request->position, position))
        return false;
    // The window includes its start and excludes its end: with 100 to 200, position 100 is
    // accepted and 200 refused. An empty window therefore fails. All checks precede the reset, so
    // a bad request leaves the running stream untouched.
    if (Before(position, start) || !Before(position, end) || (request->option != 1 && request->option != 2)
        || !IsSpeedCode(request->speed))
        return false;
    ResetMediaState();
    playing_ = true;
    option_ = request->option;
    speed_ = request->speed;
    attribute_ = request->attribute;
    start_ = start;
    end_ = end;
    position_ = position;
    // Without this flag playback can never become extended, which is how StartPlaybackAt differs
    // from StartPlayback.
    if (withFlagA) {
        playbackA_ = true;
        playbackRequestByte_ = requestByte;
    }
    RecomputeFlags();
    OpenOrConnect();
    return true;
}

bool CCameraItem::StartPlayback(const PlaybackRequest* request, std::uint8_t requestByte)
{
    return StartPlaybackCommon(request, true, requestByte);
}

bool CCameraItem::StartPlaybackAt(const PlaybackRequest* request) { return StartPlaybackCommon(request, false, 0); }

// Stops the stream while the connection still exists, then closes the connection, then clears the
// flags. With no stream wanted any more, a later close event does not reconnect.
bool CCameraItem::CloseMedia()
{
    ResetMediaState();
    if (conn_ != 0 && Media() != nullptr)
        Media()->CloseMediaConnection(conn_, remoteId_);
    ResetMediaConnection(0);
    return true;
}

// Uses the same window rule as starting playback; a refused time changes nothing.
bool CCameraItem::SeekPlayback(const PackedTime* time)
{
    MSPositionRecord position;
    if (!playing_ || time == nullptr || !ToPosition(*time, position) || Before(position, start_) || !Before(position, end_))
        return false;
    position_ = position;
    Reposition();
    return true;
}

bool CCameraItem::SetPlaybackRange(const PlaybackRange* range)
{
    // The new window is built in locals and stored only when all three times fit together, so a
    // failure keeps the old window whole.
    MSPositionRecord start, end, position;
    if (!playing_ || range == nullptr || !ToPosition(range->start, start) || !ToPosition(range->end, end)
        || !ToPosition(range->position, position) || Before(position, start) || !Before(position, end))
        return false;
    start_ = start;
    end_ = end;
    position_ = position;
    Reposition();
    return true;
}

// Without a connection the pause is only remembered, and OpenStream applies it later. Pausing
// twice still returns true but sends one request.
bool CCameraItem::PausePlayback()
{
    if (playing_ && !paused_) {
        paused_ = true;
        if (IsMediaConnected())
            Media()->Request54(conn_, remoteId_);
    }
    return playing_ && paused_;
}

bool CCameraItem::ResumePlayback()
{
    if (playing_ && paused_) {
        // Cleared before OpenStream can run, which would otherwise pause the new stream again.
        paused_ = false;
        if (IsMediaConnected()) {
            if (mediaState_ == 2 || mediaState_ == 3 || mediaState_ == 9 || mediaState_ == 10) {
                StopStream();
                OpenStream();
            } else {
                Media()->Request56(conn_, remoteId_);
            }
        } else if (!mediaConnecting_) {
            ConnectMedia();
        }
    }
    return playing_ && !paused_;
}

// Works only at speed code 256 and with a live connection; it does not queue a step for later.
bool CCameraItem::StepPlayback()
{
    if (!playing_ || speed_ != kSingleFrameSpeed || !IsMediaConnected())
        return false;
    return Media()->Request66(conn_, remoteId_);
}

bool CCameraItem::SetPlaybackOption(std::uint32_t option)
{
    if (!playing_ || (option != 1 && option != 2))
        return false;
    if (option == option_)
        return true;
    option_ = option;
    if (IsMediaConnected()) {
        // An extended stream is reopened to change its kind, while a plain one is told the new
        // kind in place.
        if (extendedPlayback_) {
            StopStream();
            OpenStream();
        } else {
            Media()->Request62(conn_, remoteId_, GetStreamKind());
        }
    }
    return true;
}

bool CCameraItem::SetPlaybackSpeed(std::uint32_t code)
{
    if (!playing_ || !IsSpeedCode(code))
        return false;
    if (code == speed_)
        return true;
    speed_ = code;
    bool before = extendedPlayback_;
    RecomputeFlags();
    if (IsMediaConnected()) {
        // Crossing the extended limit changes the stream kind and needs a reopen: from 48 to 240,
        // with option 1, kind 4 becomes 2. From 4 to 8 while extended nothing is sent, as such a
        // stream is opened with speed 0 anyway.
        if (before != extendedPlayback_) {
            StopStream();
            OpenStream();
        } else if (!extendedPlayback_) {
            Media()->Request60(conn_, remoteId_, SpeedByte(code));
        }
    }
    return true;
}

bool CCameraItem::SetMediaSwitch(bool on)
{
    if (on == mediaSwitch_)
        return true;
    // Keeps the wish even if the account forbids it; only the value sent is masked.
    mediaSwitch_ = on;
    if (IsMediaConnected())
        Media()->Request58(conn_, remoteId_, on && AccountAllows(kRightsNoSwitch));
    return true;
}

bool CCameraItem::SetMediaOption(bool on)
{
    if (on == mediaOption_)
        return true;
    mediaOption_ = on;
    if (IsMediaConnected())
        SendOption();
    return true;
}

bool CCameraItem::SetBufferSize(std::uint32_t size)
{
    bufferSize_ = size;
    if ((realTimeB_ || playing_) && IsMediaConnected()) {
        // Sent again because the flag turns false as soon as the size is not 0.
        Media()->Request69(conn_, remoteId_, ExtendedRealTimeSendFlag());
        Media()->RequestResetBuffer(conn_, remoteId_, size);
    }
    return true;
}

// The transport is chosen when connecting, so the connection is replaced. The stream fields
// survive, and OnMediaConnectResult reopens the same stream, at the stored position for playback.
bool CCameraItem::SetTransport(std::uint32_t transport)
{
    if (transport == transport_)
        return true;
    transport_ = transport;
    bool wanted = realTimeB_ || playing_;
    if (conn_ != 0 && Media() != nullptr) {
        if (wanted && mediaConnected_)
            StopStream();
        Media()->CloseMediaConnection(conn_, remoteId_);
    }
    ResetMediaConnection(0);
    if (conn_ != 0 && wanted && Media() != nullptr) {
        mediaConnecting_ = Media()->OpenMediaConnection(conn_, remoteId_, static_cast<std::uint8_t>(transport_), realTimeB_);
        SetMediaState(mediaConnecting_ ? 7 : 8);
    }
    return true;
}

bool CCameraItem::SendMediaControl(std::uint32_t value)
{
    // Only the low byte is sent, so 256 goes out as 0.
    return IsMediaConnected() && Media()->Request68(conn_, remoteId_, static_cast<std::uint8_t>(value));
}

bool CCameraItem::SendMediaControl2(std::uint32_t a, std::uint32_t b)
{
    // Requires the option to be switched on and permitted, and the same minimum protocol version 5
    // as SendOption.
    if (!IsMediaConnected() || !mediaOption_ || !AccountAllows(kRightsNoOption) || Command() == nullptr
        || Command()->GetProtocolVersion(conn_) <= 4)
        return false;
    return Media()->RequestMediaControlC0(conn_, remoteId_, a, b);
}

bool CCameraItem::QueryRecTime()
{
    if (!AccountAllows(kRightsNoPlayback))
        return false;
    // The source goes out on the command connection ahead of the query; the other calendar queries
    // keep this order.
    SelectRecordingSource(false);
    std::uint32_t camera = remoteId_;
    return conn_ != 0 && Command() != nullptr && Command()->RequestRecTime(conn_, 1, &camera);
}

bool CCameraItem::QueryRecDate()
{
    if (!AccountAllows(kRightsNoPlayback))
        return false;
    SelectRecordingSource(false);
    return conn_ != 0 && Command() != nullptr && Command()->RequestRecDate(conn_, remoteId_);
}

bool CCameraItem::QueryRecHour(std::uint32_t day)
{
    if (!AccountAllows(kRightsNoPlayback))
        return false;
    SelectRecordingSource(false);
    return conn_ != 0 && Command() != nullptr && Command()->RequestRecHour(conn_, remoteId_, day, 1);
}

bool CCameraItem::QueryRecMinute(std::uint32_t day, std::uint32_t hour)
{
    if (!AccountAllows(kRightsNoPlayback))
        return false;
    SelectRecordingSource(false);
    return conn_ != 0 && Command() != nullptr
           && Command()->RequestRecMinu(conn_, remoteId_, day, static_cast<std::int32_t>(hour), 1);
}

// A gives the current position, which follows the delivered video frames; B gives the window's
// start and C its end.
PackedTime CCameraItem::GetPlaybackTimeA() const { return ToPackedTime(position_); }
PackedTime CCameraItem::GetPlaybackTimeB() const { return ToPackedTime(start_); }
PackedTime CCameraItem::GetPlaybackTimeC() const { return ToPackedTime(end_); }

const EndpointRecordA* CCameraItem::GetMediaAddrA()
{
    // Null unless the media connection is up, so callers must check before use.
    return mediaConnected_ && Media() != nullptr ? Media()->GetMediaEndpoint(conn_, remoteId_) : nullptr;
}

const EndpointRecordA* CCameraItem::GetMediaAddrB()
{
    return mediaConnected_ && Media() != nullptr ? Media()->GetMediaEndpointEx(conn_, remoteId_) : nullptr;
}

void CCameraItem::OnMediaConnectResult(bool connected)
{
    bool wasConnected = IsMediaConnected();
    // Set before OpenStream runs, because SelectRecordingSource tests the connection and would
    // skip its request.
    mediaConnected_ = connected;
    mediaConnecting_ = false;
    if (wasConnected != IsMediaConnected())
        Report().CameraMediaConn(id_);
    if (connected)
        OpenStream();
    else
        SetMediaState(8);
}

// Reports state 8, then reconnects at once if a stream is still wanted, which moves the state on
// to 7 or back to 8.
void CCameraItem::OnMediaConnectionClosed()
{
    ResetMediaConnection(8);
    MediaResume();
}

// States 4, 5 and 6 belong with the option and speed replies below: 5 is left by a good speed
// reply, 4 by a good option reply, and 6 needs both.
void CCameraItem::OnStreamOpenReply(std::int32_t code)
{
    switch (code) {
    case 0: SetMediaState(1); break;
    case 96: SetMediaState(3); break;
    case 97: SetMediaState(5); break;
    case 98: SetMediaState(4); break;
    case 99: SetMediaState(6); break;
    case 100:
    case 101: SetMediaState(9); break;
    default: SetMediaState(2); break;
    }
}

void CCameraItem::OnSpeedReply(std::int32_t code)
{
    std::uint32_t s = mediaState_;
    // Success clears only the speed part: 6 becomes 4, and a good option reply then turns 4 into
    // 1. States such as 2 or 7 are not touched.
    if (code == 0) {
        if (s == 5)
            SetMediaState(1);
        else if (s == 6)
            SetMediaState(4);
    } else if (code == 97 && (s == 1 || s == 4 || s == 5 || s == 6)) {
        SetMediaState(5);
    }
}

void CCameraItem::OnOptionReply(std::int32_t code)
{
    std::uint32_t s = mediaState_;
    if (code == 0) {
        if (s == 4)
            SetMediaState(1);
        else if (s == 6)
            SetMediaState(5);
    } else if (code == 98 && (s == 1 || s == 4 || s == 5 || s == 6)) {
        SetMediaState(4);
    }
}

void CCameraItem::OnPlaybackFinished()
{
    if (!playing_)
        return;
    // Closed before the report, since a sink may start a new stream inside the event and closing
    // afterwards would end it.
    CloseMedia();
    Report().PlaybackFinish(id_);
}

void CCameraItem::OnResetBufferReply(std::uint32_t value)
{
    if (value == 0)
        return;
    // Limited before the comparison, so repeated oversized replies are reported once.
    value = std::min(value, kMaxResetBuffer);
    if (value == bufferSize_)
        return;
    bufferSize_ = value;
    Report().MediaResetBuffer(id_);
}

void CCameraItem::OnMediaFrame(const MSMediaFrameRecord& frame)
{
    // Drops frames that arrive after the stream was closed.
    if (!(realTimeB_ || playing_))
        return;
    PackedTime when;
    if (!SecondsToPackedTime(when, frame.frameTime))
        return;
    MediaFrame out;
    // The frame carries the camera's id on its server, while the event carries the id used in this
    // instance.
    out.camera = remoteId_;
    out.payload = frame.payload;
    out.length = frame.payloadLength;
    out.headerWord0 = frame.frameWord;
    out.frameNumber = frame.frameValue;
    out.fragment = frame.frameMark;
    out.date = when.date;
    out.hour = when.hour;
    out.minute = when.minute;
    out.second = when.second;
    out.seconds = frame.frameTime;
    out.microseconds = frame.timeWord2;
    // Negative sizes become 0 instead of wrapping to huge unsigned values.
    out.width = frame.width > 0 ? static_cast<std::uint32_t>(frame.width) : 0;
    out.height = frame.height > 0 ? static_cast<std::uint32_t>(frame.height) : 0;
    out.kind = frame.kind;
    out.attribute = frame.frameFlags;
    out.variant = frame.hasExtension;
    out.record = frame.typed;
    out.recordLength = frame.typedLength;
    // Keeps the position inside the window: for 100 to 200, a frame at 95 gives 100 and one at 205
    // gives 200. A later reopen continues from here, and sinks reading the time during MediaData
    // see this frame's position.
    if (playing_ && IsVideoKind(frame.kind)) {
        MSPositionRecord at{frame.frameTime, std::min(frame.timeWord2, kMaxMicros)};
        if (Before(at, start_))
            position_ = start_;
        else if (Before(end_, at))
            position_ = end_;
        else
            position_ = at;
    }
    Report().MediaData(id_, &out);
}

void CCameraItem::OnRecTimeReply(std::uint32_t first, std::uint32_t last)
{
    PackedTime from;
    PackedTime to;
    // Reported only when both ends convert, so sinks never get half a range.
    if (SecondsToPackedTime(from, first) && SecondsToPackedTime(to, last))
        Report().PlaybackGetRecTime(id_, &from, &to);
}

void CCameraItem::OnRecDateReply(std::uint32_t count, const std::uint32_t* days)
{
    // An empty calendar is still reported, so the asker learns there is nothing; a count without
    // an array is dropped.
    if (count == 0)
        Report().PlaybackGetRecDate(id_, nullptr, 0);
    else if (days != nullptr)
        Report().PlaybackGetRecDate(id_, days, count);
}

void CCameraItem::OnRecHourReply(std::uint32_t day, const std::uint8_t* hours)
{
    if (day != 0)
        Report().PlaybackGetRecHour(id_, day, hours);
}

void CCameraItem::OnRecMinuReply(std::uint32_t day, std::uint32_t hour, const std::uint8_t* minutes)
{
    // Drops replies with day 0 or an hour past 23, so sinks can use the hour as an index into a
    // day.
    if (day != 0 && hour <= 23)
        Report().PlaybackGetRecMinu(id_, day, hour, minutes);
}

} // namespace ServerMan
