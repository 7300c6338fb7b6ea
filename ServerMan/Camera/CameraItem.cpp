/*
 * Keeps the state of one camera and stands between its callers and the media server that serves
 * it. Requests go out through the server's command, media, online and intra interfaces, mostly
 * only while conn_ is nonzero, the sign of a command link. Replies come in through the On...
 * handlers, which store what they carry, in many cases only if it changed, and report it to the
 * owner by camera id. Both quality settings pass through StoreQuality, whose limits depend on the
 * device type, subtype and first video parameter, so a change of these can mean limiting them
 * again.
 */
#include "Camera/CameraItem.h"

#include "Camera/QualityLimits.h"
#include "IServerManInstImpSink.h"
#include "Server/ServerAddressFunctions.h"
#include "ServerManInst.h"

#include "ServerConn/AddressHelpers.h"
#include "TLib/CodePages.h"

#include <algorithm>
#include <cstring>

namespace ServerMan {

namespace {

constexpr std::uint32_t kOnlineSwitchCode = 0x80000200;
constexpr std::uint32_t kOnlineInfoCode = 0x80002000;
constexpr std::uint32_t kAnnounceCommandCode = 0x80001000;

// Constructing a std::wstring from a null pointer is undefined, so null becomes the empty text
// here.
std::wstring Text(const wchar_t* text) { return text == nullptr ? std::wstring() : std::wstring(text); }

} // namespace

CCameraItem::CCameraItem(std::uint32_t id, std::uint32_t remoteId, std::uint32_t deviceType, const wchar_t* name,
                         const wchar_t* serial, CServerManInst* owner)
    : owner_(owner), id_(id), remoteId_(remoteId), deviceType_(deviceType), name_(Text(name)), serial_(Text(serial))
{
}

// The owner is dereferenced without a test, so it must be non-null and outlive the camera.
IServerManInstImpSink& CCameraItem::Report() const { return *owner_; }

// Null without a media server, so callers test the result or check GetMediaServer first. Media,
// Online and Intra work the same way.
IMSCommand* CCameraItem::Command()
{
    IMediaServer* server = GetMediaServer();
    return server == nullptr ? nullptr : server->GetCommand();
}

IMSMedia* CCameraItem::Media()
{
    IMediaServer* server = GetMediaServer();
    return server == nullptr ? nullptr : server->GetMedia();
}

IMSOnlineCmd* CCameraItem::Online()
{
    IMediaServer* server = GetMediaServer();
    return server == nullptr ? nullptr : server->GetOnlineCmd();
}

IMSIntraCmd* CCameraItem::Intra()
{
    IMediaServer* server = GetMediaServer();
    return server == nullptr ? nullptr : server->GetIntraCmd();
}

void CCameraItem::SetName(const wchar_t* name, bool force)
{
    std::wstring text = Text(name);
    if (text == name_ || (!force && nameForced_))
        return;
    // From now on unforced names, such as those from OnCameraListEntry, no longer replace this
    // one.
    if (force)
        nameForced_ = true;
    name_ = std::move(text);
    Report().CameraRename(id_);
}

// Limits the incoming codes, stores them and reports a change. With apply set, the media side is
// also sent Request69, provided that the command link and the media connection are up. The record
// flag only chooses which of the two reports is made.
void CCameraItem::StoreQuality(CameraQuality& field, CameraQuality incoming, bool apply, bool record)
{
    std::string serial = ToString(serial_);
    std::uint32_t first = LimitFirstQualityCode(deviceType_, deviceSubType_, videoParam_[0], incoming.firstCode, serial);
    // The second limit takes the first code as already limited, so the two calls cannot be
    // swapped.
    std::uint32_t second = LimitSecondQualityCode(deviceType_, deviceSubType_, videoParam_[0], first, incoming.secondCode);
    CameraQuality limited{incoming.value, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
    // The limited value is compared, not the incoming one, so a request that is cut back to the
    // current setting causes neither a request nor a report.
    if (limited == field)
        return;
    field = limited;
    if (apply && conn_ != 0 && mediaConnected_ && Media() != nullptr)
        Media()->Request69(conn_, remoteId_, ExtendedRealTimeSendFlag());
    if (record)
        Report().CameraRecordQualityChange(id_);
    else
        Report().CameraQualityChange(id_);
}

// Callers must first make sure of a link and a media server, as nothing is tested here. The last
// request asks for the quality again; OnQualityReply is what ends the pending state.
void CCameraItem::SendQuality()
{
    MSQualityCode code{quality_.value, quality_.firstCode, quality_.secondCode};
    Online()->SendQuality(conn_, remoteId_, &code);
    Media()->Request69(conn_, remoteId_, ExtendedRealTimeSendFlag());
    Command()->RequestQuality(conn_, remoteId_);
}

bool CCameraItem::SetQuality(const CameraQuality* quality)
{
    if (quality == nullptr)
        return false;
    // Neither apply nor record is set: SendQuality makes the Request69 call itself.
    StoreQuality(quality_, *quality, false, false);
    // Set even when the value did not change. Without a link the setting waits in quality_ until
    // AnnounceCamera sends it.
    qualityPending_ = true;
    if (conn_ == 0 || GetMediaServer() == nullptr)
        return true;
    SendQuality();
    return true;
}

bool CCameraItem::RequestQuality()
{
    // Having no link counts as success, because AnnounceCamera asks for the quality once there is
    // one.
    if (conn_ == 0)
        return true;
    return Command() != nullptr && Command()->RequestQuality(conn_, remoteId_);
}

bool CCameraItem::RequestRecordQuality()
{
    if (conn_ == 0)
        return true;
    return Command() != nullptr && Command()->RequestRecordQuality(conn_, remoteId_);
}

bool CCameraItem::UpdateImage(std::uint32_t mode, const ImageSourceRecord* source)
{
    if (conn_ == 0 || source == nullptr || Command() == nullptr)
        return false;
    // The host is resolved in a local copy, so the caller's record keeps the name it was given.
    std::wstring host = source->host;
    ResolveServerHost(host, host);
    MSImageSourceRecord record{ToString(source->firstText), ToString(host), source->port, ToString(source->user),
                               ToString(source->password), ToString(source->lastText)};
    return Command()->RequestUpdateImage(conn_, remoteId_, mode, record);
}

bool CCameraItem::RefreshCamera()
{
    if (conn_ == 0 || Command() == nullptr)
        return false;
    // The request takes a count and an array of ids, so this camera goes as a list of one.
    std::uint32_t camera = remoteId_;
    return Command()->RequestMSExInfo(conn_, 1, &camera);
}

bool CCameraItem::QueryDebugInfo()
{
    return conn_ != 0 && Command() != nullptr && Command()->RequestRedebugInfo(conn_, remoteId_);
}

const EndpointRecordA* CCameraItem::GetAddrInfoA()
{
    return conn_ == 0 || Command() == nullptr ? nullptr : Command()->GetCommandEndpoint(conn_);
}

const EndpointRecordA* CCameraItem::GetAddrInfoB()
{
    return conn_ == 0 || Command() == nullptr ? nullptr : Command()->GetCommandEndpointEx(conn_);
}

bool CCameraItem::PresetControl(std::uint32_t operation, std::uint32_t preset, std::uint32_t parameter)
{
    // Both numbers are capped at 100, so a preset of 250 is sent as 100, not refused.
    return conn_ != 0 && Online() != nullptr
           && Online()->SendPtzSpeed(conn_, remoteId_, operation, std::min(preset, 100u), std::min(parameter, 100u));
}

bool CCameraItem::SetPresetInfo(std::uint32_t preset, const PresetInfoRecord* record)
{
    if (conn_ == 0 || Online() == nullptr)
        return false;
    // A null record is passed on as null, not refused.
    if (record == nullptr)
        return Online()->SendPtzPreset(conn_, remoteId_, preset, nullptr);
    PresetInfoRecord copy = *record;
    return Online()->SendPtzPreset(conn_, remoteId_, preset, &copy);
}

// The low three bits of validity say which of x, y and z count. Kind 1 may come without a position
// and then sends all three bits; otherwise kinds 1 and 2 need a position with at least one bit
// set. Validity 5 sends x and z with y as 0, while validity 8 is refused, since 8 & 7 is 0.
bool CCameraItem::PTZPositionControl(std::uint32_t kind, const PTZPositionRecord* position)
{
    if (conn_ == 0 || Online() == nullptr)
        return false;
    PTZPositionRecord copy;
    if (kind == 1 && position == nullptr) {
        copy.validity = 7;
    } else if ((kind == 1 || kind == 2) && position != nullptr && (position->validity & 7) != 0) {
        copy.validity = position->validity & 7;
        copy.x = (copy.validity & 1) != 0 ? position->x : 0;
        copy.y = (copy.validity & 2) != 0 ? position->y : 0;
        copy.z = (copy.validity & 4) != 0 ? position->z : 0;
    } else {
        return false;
    }
    return Online()->SendPtzControl(conn_, remoteId_, kind, &copy);
}

bool CCameraItem::QueryOnlineState() { return conn_ != 0 && Online() != nullptr && Online()->QueryOnline257(conn_, remoteId_); }
bool CCameraItem::QuerySDRecordStatus() { return conn_ != 0 && Online() != nullptr && Online()->GetSDRecordStatus(conn_, remoteId_); }
bool CCameraItem::SDRecordCommand() { return conn_ != 0 && Online() != nullptr && Online()->SetSDRecordStatus(conn_, remoteId_); }
bool CCameraItem::QueryImageVersion() { return conn_ != 0 && Online() != nullptr && Online()->GetImageVersion(conn_, remoteId_); }
bool CCameraItem::QueryControlDO() { return conn_ != 0 && Online() != nullptr && Online()->GetControlDO(conn_, remoteId_); }

bool CCameraItem::SetControlDO(const ControlDORecord* record)
{
    if (conn_ == 0 || record == nullptr || Online() == nullptr)
        return false;
    ControlDORecord copy = *record;
    return Online()->SetControlDO(conn_, remoteId_, &copy);
}

bool CCameraItem::QueryAutoScan() { return conn_ != 0 && Online() != nullptr && Online()->QueryAutoScan(conn_, remoteId_); }

bool CCameraItem::QueryPresetSchedule()
{
    if (conn_ == 0 || Command() == nullptr)
        return false;
    ServerConn::MSPresetSchedule query; // operation 0: query
    return Command()->RequestPresetSchedule(conn_, remoteId_, query);
}

bool CCameraItem::SetPresetSchedule(const PresetScheduleRecord* schedule)
{
    if (conn_ == 0 || schedule == nullptr || Command() == nullptr)
        return false;
    // The operation is set on a copy, so whatever the caller left in that field has no effect.
    // OnPresetScheduleReply tells a set from a query by the same 1 and 0.
    ServerConn::MSPresetSchedule set = *schedule;
    set.operation = 1;
    return Command()->RequestPresetSchedule(conn_, remoteId_, set);
}

// Puts sub in params[0] and the four words behind it. OnOnlineCommandReply takes replies apart by
// the same layout.
bool CCameraItem::SendOnlineRecord(std::uint32_t code, std::uint32_t sub, std::array<std::uint32_t, 4> words)
{
    if (conn_ == 0 || Online() == nullptr)
        return false;
    ServerConn::CameraCommandRecord record;
    record.code = code;
    record.params = {sub, words[0], words[1], words[2], words[3]};
    return Online()->SendOnlineCommand(conn_, remoteId_, &record);
}

bool CCameraItem::QueryOnlineSwitch() { return SendOnlineRecord(kOnlineSwitchCode, 0, {}); }

bool CCameraItem::SetOnlineSwitch(std::uint32_t value)
{
    if (!SendOnlineRecord(kOnlineSwitchCode, 1, {value, 0, 0, 0}))
        return false;
    // Asks for the value again, since only a reply with sub 0 updates what GetOnlineResult
    // returns. The outcome of this query is ignored: true means that the set command was sent.
    QueryOnlineSwitch();
    return true;
}

bool CCameraItem::GetOnlineResult(std::uint32_t* first, std::uint32_t* second) const
{
    // Until a first valid reply the outputs are left untouched, so callers must look at the return
    // value. Either pointer may be null.
    if (onlineResultValid_) {
        if (first != nullptr)
            *first = onlineResult_[0];
        if (second != nullptr)
            *second = onlineResult_[1];
    }
    return onlineResultValid_;
}

bool CCameraItem::SendOnlineCommand(const OnlineCommandRecord* record)
{
    return record != nullptr && SendOnlineRecord(record->code, record->sub, record->words);
}

const char* CCameraItem::GetInfoBlock(int index) const
{
    if (index < 0 || index > 3)
        return nullptr;
    // Points into the camera's own block, which the next OnMailInfoReply overwrites.
    return infoBlocks_[static_cast<std::size_t>(index)].data();
}

bool CCameraItem::QueryMailInfo() { return conn_ != 0 && Intra() != nullptr && Intra()->GetMailInfo(conn_, remoteId_); }
bool CCameraItem::QueryNTPInfo() { return conn_ != 0 && Intra() != nullptr && Intra()->GetNTPInfo(conn_, remoteId_); }
bool CCameraItem::QueryTMALInfo() { return conn_ != 0 && Intra() != nullptr && Intra()->GetTMALInfo(conn_, remoteId_); }

bool CCameraItem::SetTMALInfo(const ServerConn::TMALInfoRecord* record)
{
    return conn_ != 0 && record != nullptr && Intra() != nullptr && Intra()->CtlTMALInfo(conn_, remoteId_, *record);
}

bool CCameraItem::RunLinuxTestCmd(const ServerConn::LinuxTestCmdRecord* record)
{
    return conn_ != 0 && record != nullptr && Intra() != nullptr && Intra()->RunLinuxTestCmd(conn_, remoteId_, *record);
}

void CCameraItem::CommandLinkUp(std::int32_t conn)
{
    // Stored before the report and the calls below, so that a sink calling back in finds the link
    // up.
    conn_ = conn;
    Report().CameraCommandConn(id_);
    MediaResume();
    if (Command() == nullptr)
        return;
    std::uint32_t type = Command()->GetServerType(conn_);
    std::uint32_t typeEx = Command()->GetConnectKind(conn_);
    // Both values are stored before the single report, so a sink sees the new pair together.
    if (type != msType_ || typeEx != msTypeEx_) {
        msType_ = type;
        msTypeEx_ = typeEx;
        Report().CameraReMSType(id_);
    }
}

void CCameraItem::CommandLinkDown(std::uint32_t state)
{
    // Runs while conn_ still names the old link; after the next line it would find zero there.
    ResetMediaConnection(0);
    conn_ = 0;
    Report().CameraCommandConn(id_);
    SetCameraState(state);
    SetMSExInfo(0);
    if (msType_ != 0 || msTypeEx_ != 0) {
        msType_ = 0;
        msTypeEx_ = 0;
        Report().CameraReMSType(id_);
    }
}

void CCameraItem::SetCameraState(std::uint32_t state)
{
    // An unchanged state is not reported, so callers may set it as often as they like.
    if (state == state_)
        return;
    state_ = state;
    Report().CameraStateChange(id_);
}

// Sends the opening round of settings and queries for a camera on a live link. The direct calls
// below rely on the one check at the top and do not test the interfaces one by one.
void CCameraItem::AnnounceCamera()
{
    if (conn_ == 0 || GetMediaServer() == nullptr)
        return;
    // A setting made while there was no link goes out before any query. Otherwise a reply with the
    // server's old quality could replace it in quality_ and end the pending state.
    if (qualityPending_)
        SendQuality();
    std::uint32_t camera = remoteId_;
    Command()->RequestMSExInfo(conn_, 1, &camera);
    // SendQuality already ends with this request, so it is made here only when nothing was
    // pending.
    if (!qualityPending_)
        Command()->RequestQuality(conn_, remoteId_);
    Online()->QueryCapability(conn_, remoteId_);
    Online()->SendOnline400000(conn_, remoteId_);
    Online()->GetImageVersion(conn_, remoteId_);
    SendOnlineRecord(kAnnounceCommandCode, 0, {});
    Intra()->GetMailInfo(conn_, remoteId_);
    QueryOnlineState();
    SelectRecordingSource(false);
    Command()->RequestRecordQuality(conn_, remoteId_);
    QueryOnlineSwitch();
}

void CCameraItem::OnCameraListEntry(const std::wstring& name, const std::string& serial)
{
    // Stored before the name, so a sink told of the rename already sees the new serial. A new
    // serial alone is not reported, but StoreQuality uses it for its next limit.
    serial_ = ToWString(serial);
    SetName(name.c_str(), false);
}

void CCameraItem::OnDServerExtraInfo(const std::array<std::uint8_t, 18>& flags)
{
    // flags[i] is byte 8 + i: bytes 8-18 give bits 0-10, byte 22 bit 11, bytes 19-21 bits 12-14,
    // byte 25 bit 15; bytes 23 and 24 are the private bits.
    static constexpr std::array<std::uint8_t, 16> kByteOfBit = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 11, 12, 13, 17};
    // The table goes from bit to flag index, so flags[0] and flags[14] alone give 0x801. Indexes
    // 15 and 16 are absent from it, because they form the private value below, which is compared
    // and reported separately.
    std::uint32_t info = 0;
    for (std::size_t bit = 0; bit < kByteOfBit.size(); ++bit) {
        if (flags[kByteOfBit[bit]] != 0)
            info |= 1u << bit;
    }
    if (info != dsExInfo_) {
        dsExInfo_ = info;
        Report().CameraDSExInfoChange(id_);
    }
    std::uint32_t privateInfo = (flags[15] != 0 ? 1u : 0u) + (flags[16] != 0 ? 2u : 0u);
    if (privateInfo != priExInfo_) {
        priExInfo_ = privateInfo;
        Report().CameraPriExInfoChange(id_);
    }
}

void CCameraItem::OnMSExtraInfo(const std::array<std::uint8_t, 12>& flags)
{
    // flags[i] is byte 4 + i of the camera's flag record.
    static constexpr int kBitOfFlag[12] = {0, 1, 8, 2, 3, 4, 5, 6, 7, 9, 10, 11};
    // Here the table goes from flag index to bit: flags[2] alone sets bit 8 and gives 0x100.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] != 0)
            value |= 1u << kBitOfFlag[i];
    }
    SetMSExInfo(value);
}

void CCameraItem::OnQualityReply(const MSQualityRecord& record)
{
    // A value2 of 1 gives state 1, and anything else gives state 3.
    SetCameraState(record.value2 == 1 ? 1 : 3);
    StoreQuality(quality_, CameraQuality{record.value, record.byte1, record.byte2}, true, false);
    // From here on the server's value counts, so the next AnnounceCamera asks for the quality
    // instead of sending it.
    qualityPending_ = false;
}

void CCameraItem::OnRecordQualityReply(const ServerConn::MSRecordQuality& record)
{
    StoreQuality(recordQuality_, CameraQuality{record.value, record.bytes[0], record.bytes[1]}, true, true);
}

// Takes over the candidate from the last video mode reply only for certain device types. For
// others it stays waiting, and OnCapabilityReply tries again when the type changes, so the two
// replies may arrive in either order.
void CCameraItem::ApplyVideoModeCandidate()
{
    static constexpr std::uint32_t kModeTypes[] = {133, 136, 139, 143, 147, 197, 229};
    // Clears bits 20 to 27, so that 0x81200006 also matches 0x80000006. The listed types are
    // compared unmasked.
    std::uint32_t masked = deviceType_ & 0xF00FFFFFu;
    bool keeps = std::find(std::begin(kModeTypes), std::end(kModeTypes), deviceType_) != std::end(kModeTypes)
                 || masked == 0x80000006u || masked == 0x40000006u;
    if (keeps && videoModeCandidate_ != videoMode_) {
        videoMode_ = videoModeCandidate_;
        Report().CameraGetVideoMode(id_);
    }
}

void CCameraItem::OnCapabilityReply(const MSCapabilityRecord& record)
{
    if (record.deviceType != deviceType_) {
        deviceType_ = record.deviceType;
        deviceSubType_ = record.subType;
        std::uint32_t onlineState = onlineState_;
        // The limits depend on the device type, so both stored qualities go through them again
        // with the new one. A value that still fits causes no report.
        StoreQuality(quality_, quality_, false, false);
        StoreQuality(recordQuality_, recordQuality_, false, true);
        ApplyVideoModeCandidate();
        onlineState_ = onlineState;
        Report().CameraGetType(id_);
    } else if (record.subType != deviceSubType_) {
        deviceSubType_ = record.subType;
        Report().CameraGetType(id_);
    }
    typeExtra_ = record.typeExtra;
    struct Bit {
        std::size_t byte;
        int bit;
    };
    // Most flags keep their index as the bit number, but 12, 13 and 19 move to bits 19, 20 and 21.
    // So flags[12] alone gives 0x80000. Flags 2, 6 and 15 are not used.
    static constexpr Bit kBits[] = {{0, 0},   {1, 1},   {3, 3},   {4, 4},   {5, 5},   {7, 7},   {8, 8},
                                    {9, 9},   {10, 10}, {11, 11}, {14, 14}, {16, 16}, {17, 17}, {18, 18},
                                    {12, 19}, {13, 20}, {19, 21}};
    std::uint32_t caps = 0;
    for (const Bit& entry : kBits) {
        if (record.flags[entry.byte] != 0)
            caps |= 1u << entry.bit;
    }
    if (caps != capInfo_) {
        capInfo_ = caps;
        Report().CameraGetCapInfo(id_);
    }
    // The replies pass through StoreQuality and are limited by the type and subtype stored above.
    RequestQuality();
    RequestRecordQuality();
}

void CCameraItem::OnVideoModeReply(const MSVideoModeRecord& record)
{
    const auto& b = record.bytes;
    std::uint32_t param1 = b[8] == 1 || b[8] == 2 ? b[8] : 0;
    bool param1Changed = param1 != videoParam_[0];
    // Must be stored before the calls below, because StoreQuality reads it as an input to the
    // limits.
    videoParam_[0] = param1;
    if (param1Changed) {
        StoreQuality(quality_, quality_, false, false);
        StoreQuality(recordQuality_, recordQuality_, false, true);
    }
    videoParam_[1] = b[9] == 1 || b[9] == 2 ? b[9] : 0;
    videoParam_[2] = b[10] >= 1 && b[10] <= 3 ? b[10] : 0;
    // Shifted by one, so that 0 is left for unrecognised bytes: 0 becomes 1, 1 becomes 2 and the
    // rest 0.
    videoParam_[3] = b[11] == 0 ? 1 : (b[11] == 1 ? 2 : 0);
    // Here 1 stays 1 and 0 becomes 2. The result is only a candidate until the device type allows
    // it.
    videoModeCandidate_ = b[12] == 1 ? 1 : (b[12] == 0 ? 2 : 0);
    ApplyVideoModeCandidate();
}

// A reply of 0 is stored as 1 and a reply of 1 as 2, which leaves 0 for every other value.
void CCameraItem::OnOnlineStateReply(std::uint32_t value) { onlineState_ = value == 0 ? 1 : (value == 1 ? 2 : 0); }

void CCameraItem::OnImageVersionReply(const MSImageVersionRecord& record)
{
    if (record.values == imageVersion_)
        return;
    imageVersion_ = record.values;
    Report().CameraGetImageVersion(id_);
}

void CCameraItem::OnSDRecordStatusReply(const MSSDRecordStatusRecord& record)
{
    SDRecordStatusRecord status{record.values[0], record.values[1]};
    Report().OnlineCmdGetSDRecordStatus(id_, &status);
}

void CCameraItem::OnPTZPositionReply(const MSPtzPosition& record)
{
    std::uint32_t valid = record.validity & 7;
    // A reply that marks no coordinate is dropped without a report.
    if (valid == 0)
        return;
    PTZPositionRecord position;
    position.validity = valid;
    position.x = (valid & 1) != 0 ? record.x : 0;
    position.y = (valid & 2) != 0 ? record.y : 0;
    position.z = (valid & 4) != 0 ? record.z : 0;
    Report().OnlineCmdGetPTZOPos(id_, &position);
}

void CCameraItem::OnPresetListReply(std::uint32_t maximum, std::uint32_t count, const MSPresetRecord* entries)
{
    std::vector<PresetInfoRecord> kept;
    for (std::uint32_t i = 0; entries != nullptr && i < count; ++i) {
        // Entries numbered above the maximum are left out, and the count reported is that of the
        // rest. With a maximum of 8, entries 3, 8 and 9 are reported as two. The array is local,
        // so a sink must copy what it keeps.
        if (entries[i].number <= maximum)
            kept.push_back(entries[i]);
    }
    Report().OnlineCmdGetPreset(id_, maximum, static_cast<std::uint32_t>(kept.size()), kept.empty() ? nullptr : kept.data());
}

void CCameraItem::OnPresetScheduleReply(std::uint32_t operation, const ServerConn::MSPresetSchedule& schedule)
{
    if (operation == 1) {
        Report().OnlineCmdSetPresetSchedule(id_);
    } else if (operation == 0) {
        PresetScheduleRecord copy = schedule;
        Report().OnlineCmdGetPresetSchedule(id_, &copy);
    }
}

void CCameraItem::OnAutoScanReply(std::uint32_t value) { Report().OnlineCmdQueryAutoScan(id_, value != 0); }

void CCameraItem::OnControlDOReply(const MSControlDORecord& record)
{
    ControlDORecord copy = record;
    Report().OnlineCmdGetControlDO(id_, &copy);
}

void CCameraItem::OnOnlineCommandReply(const ServerConn::CameraCommandRecord& record)
{
    const auto& p = record.params;
    if (record.code == kOnlineSwitchCode) {
        // Only a reply with sub 0 and a second value not below the first is stored; {0, 5, 3}
        // leaves the earlier result in place. Nothing is reported, as callers fetch the pair
        // through GetOnlineResult.
        if (p[0] == 0 && p[2] >= p[1]) {
            onlineResultValid_ = true;
            onlineResult_[0] = p[1];
            onlineResult_[1] = p[2];
        }
        return;
    }
    if (record.code == kOnlineInfoCode) {
        std::uint32_t s = p[0];
        // Bits 0 to 2 are kept as they are. Only if bit 3 is set do bits 4 to 8 move down by one
        // and bits 9 to 12 join unchanged. For example, 0x21A gives 2 from the low bits, 0x08 from
        // bit 4 and 0x200 from bit 9, together 0x20A.
        std::uint32_t info = s & 7;
        if ((s & 8) != 0)
            info |= ((s >> 1) & 0xF8) | (s & 0x1E00);
        onlineInfo_ = info;
        return;
    }
    // All other codes are passed to the owner, with params[0] as sub again, and change nothing
    // here.
    OnlineCommandRecord copy{record.code, p[0], {p[1], p[2], p[3], p[4]}};
    Report().OnlineCmdOnlineCommand(id_, &copy);
}

void CCameraItem::OnUpdateImageReply(std::uint32_t value, std::uint32_t code)
{
    // Code 0 stays 0, codes 112 to 118 become 2 to 8, and any other becomes 1. So 115 is reported
    // as 5.
    std::uint32_t mapped = code == 0 ? 0 : (code >= 112 && code <= 118 ? code - 110 : 1);
    Report().CameraUpdateImage(id_, value, mapped);
}

void CCameraItem::SetDebugInfo(const char* text)
{
    // Null counts as empty text, so it clears earlier information and reports that only if there
    // was some.
    std::string value = text == nullptr ? std::string() : std::string(text);
    if (value == debugInfo_)
        return;
    debugInfo_ = std::move(value);
    Report().CameraRedebugInfo(id_);
}

void CCameraItem::OnMailInfoReply(const ServerConn::MailInfoRecord& record)
{
    for (std::size_t i = 0; i < infoBlocks_.size(); ++i) {
        // Cleared first, so that a shorter text leaves nothing of the previous one behind it.
        infoBlocks_[i].fill(0);
        const auto& text = record.texts5to8[i]; // the 32 bytes at 262 + 32 * i of the record
        std::memcpy(infoBlocks_[i].data(), text.data(), std::min<std::size_t>(text.size(), 32));
    }
    // The report gets the address of a local copy, so a sink must not keep the pointer after the
    // call.
    ServerConn::MailInfoRecord copy = record;
    Report().IntraCmdGetMailInfo(id_, &copy);
}

void CCameraItem::OnNTPInfoReply(const ServerConn::NTPInfoRecord& record)
{
    ServerConn::NTPInfoRecord copy = record;
    Report().IntraCmdGetNTPInfo(id_, &copy);
}

void CCameraItem::OnTMALInfoReply(const ServerConn::TMALInfoRecord& record)
{
    ServerConn::TMALInfoRecord copy = record;
    Report().IntraCmdCtlTMALInfo(id_, &copy);
}

void CCameraItem::OnLinuxTestCmdReply(const ServerConn::LinuxTestCmdRecord& record)
{
    // This copy lives on the heap, but it too is freed when the handler returns.
    auto copy = std::make_unique<ServerConn::LinuxTestCmdRecord>(record);
    Report().IntraCmdGetLinuxTestCmd(id_, copy.get());
}

} // namespace ServerMan
