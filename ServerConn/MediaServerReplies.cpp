// The reply and notice handlers of a media-server session: each decodes its body and raises
// one sink event (or none where a malformed message is dropped).

#include "IMSIntraCmd.h"
#include "IMSOnlineCmd.h"
#include "MSMediaPackets.h"
#include "MediaServerImp.h"
#include "TextFunctions.h"

#include <algorithm>

using namespace ServerConn;

namespace {

// Gives result 2 in StatusResult, apart from the caller's failure code, so a sink can tell it from
// other errors.
constexpr uint16_t kStatusBusy = 29;

// With failure 18, status 0 gives 0, status 29 gives 2 and status 5 gives 18.
int32_t StatusResult(uint16_t status, int32_t failure)
{
    if (status == 0)
        return 0;
    return status == kStatusBusy ? 2 : failure;
}

// Decodes the body when the status is 0; the event's result either way.
template <class Record, class Decode>
int32_t DecodeReply(const PacketHeaderB0& header, const uint8_t* body, uint32_t length, int32_t failure,
                    Record& record, Decode&& decode)
{
    // With an error status the body is not decoded and the record keeps its initial values, which
    // some handlers still pass on. A body that does not decode gives the same failure code as an
    // error status.
    const int32_t result = StatusResult(header.status, failure);
    if (result != 0)
        return result;
    return decode(body, length, record) ? 0 : failure;
}

MSQualityRecord QualityRecord(uint32_t camera, uint16_t value, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return MSQualityRecord{camera, value, b1, b2, b3};
}

// Reply 105: flags from bits 0, 1, 8, 2, 3, 4, 5, 6, 7, 9, 18 and 19; a flag that depends on
// another one is cleared with it.
MSCameraFlagsRecord CameraFlags(const MSPair& pair)
{
    // The position in this table is the index in flags, so bit 8 lands in flags[2] and bit 2 in
    // flags[3]. A value of 0x10 sets flags[5], which is cleared again because bit 3 is missing;
    // 0x18 keeps both flags[4] and flags[5].
    static constexpr int kBits[12] = {0, 1, 8, 2, 3, 4, 5, 6, 7, 9, 18, 19};
    MSCameraFlagsRecord record;
    record.camera = pair.first;
    for (int i = 0; i < 12; ++i)
        record.flags[size_t(i)] = uint8_t((pair.second >> kBits[i]) & 1);
    if (record.flags[4] == 0)  // bit 3
        record.flags[5] = 0;   // bit 4
    if (record.flags[6] == 0)  // bit 5
        record.flags[7] = 0;   // bit 6
    if (record.flags[10] == 0)  // bit 18
        record.flags[11] = 0;   // bit 19
    return record;
}

// Replies 51 and 97 give the server's open result.
int32_t OpenResult(uint16_t status, bool live)
{
    // Status 35 has a result of its own only for a live open: 102 there, 33 for playback. Status
    // 29 is not singled out here and gives 33 like other unlisted ones.
    switch (status) {
    case 0:
        return 0;
    case 4:
        return 96;
    case 17:
        return 101;
    case 18:
        return 100;
    case 31:
        return 98;
    case 32:
        return 97;
    case 33:
        return 99;
    case 35:
        return live ? 102 : 33;
    default:
        return 33;
    }
}

using MediaEvent = void (IMSMediaSink::*)(int32_t, uint32_t, int32_t);

// A media reply without a body: its event, its failure code, whether status 29 fails like any
// other status, and one status with a result of its own.
struct MediaReplyRule {
    // Compared with the command in the reply's header.
    uint8_t code;
    MediaEvent event;
    int32_t failure;
    bool busyFails;
    // 0 means the reply has no such status; RuleResult then skips the comparison.
    uint16_t specialStatus;
    int32_t specialResult;
};

// Searched by code, so the order of the rows does not matter, but a code must appear only once
// because the first match ends the search. A new row needs an event taking the session id, the
// camera and the result.
constexpr MediaReplyRule kMediaReplies[] = {
    {99, &IMSMediaSink::OnReply99, 41, true, 0, 0},
    {53, &IMSMediaSink::OnMediaClosed, 34, true, 0, 0},
    {55, &IMSMediaSink::OnReply55, 35, true, 0, 0},
    {57, &IMSMediaSink::OnReply57, 36, true, 0, 0},
    {67, &IMSMediaSink::OnReply67, 37, true, 0, 0},
    {59, &IMSMediaSink::OnReply59, 38, true, 0, 0},
    {111, &IMSMediaSink::OnReply111, 42, true, 0, 0},
    {61, &IMSMediaSink::OnReply61, 40, true, 32, 97},
    {63, &IMSMediaSink::OnReply63, 39, true, 31, 98},
    {109, &IMSMediaSink::OnReply109, 48, false, 44, 0},
};

// The special status is tested before the busy one. Command 109 turns status 44 into 0, 29 into 2
// and others into 48; command 61 turns 32 into 97 but 29 into its failure code 40.
int32_t RuleResult(const MediaReplyRule& rule, uint16_t status)
{
    if (status == 0)
        return 0;
    if (rule.specialStatus != 0 && status == rule.specialStatus)
        return rule.specialResult;
    if (status == kStatusBusy && !rule.busyFails)
        return 2;
    return rule.failure;
}

}  // namespace

// As in the other handlers here, the sink event is the last step, because the sink may end the
// session inside it; no member may be used after it.
void CMediaServerImp::OnServerOption(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                     INetConnection*)
{
    uint32_t option = 0;
    const int32_t result = DecodeReply(header, body, length, 18, option, DecodeMSServerOption);
    // A local record, so the pointer given to the sink holds only during the event. On failure the
    // sink gets null instead.
    const MSServerOptionRecord record{1, option};
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnServerOption(m_context.id, result, result == 0 ? &record : nullptr);
}

void CMediaServerImp::OnCameraList(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                   INetConnection*)
{
    MSCameraList list;
    const int32_t result = DecodeReply(header, body, length, 17, list, DecodeMSCameraList);
    // Without a sink the text conversions below would be wasted, so the handler leaves early.
    if (m_context.commandSink == nullptr)
        return;
    if (result != 0) {
        m_context.commandSink->OnCameraList(m_context.id, result, 0, nullptr, 0, nullptr, nullptr);
        return;
    }
    std::vector<MSGroupRecord> groups;
    for (const MSGroupEntry& g : list.groups)
        groups.push_back({Utf8ToWideString(g.name), g.values[0], g.values[1], g.values[2]});
    // Parallel arrays: extras[i] belongs to cameras[i], and the event gives one count for both.
    // Each entry must therefore be added to both.
    std::vector<MSCameraRecord> cameras;
    std::vector<MSQualityRecord> extras;
    // An entry starts with its group; the camera number follows the serial.
    for (const MSCameraEntry& c : list.cameras) {
        const uint32_t camera = c.values[0];
        cameras.push_back({camera, c.camera, Utf8ToWideString(c.name), FieldText(c.serial)});
        extras.push_back(QualityRecord(camera, c.shorts[1], c.bytes[0], c.bytes[1], c.bytes[2]));
    }
    // An empty list is still a success and raises the event. The counts decide whether the
    // pointers may be read, since data() of an empty vector need not be null.
    m_context.commandSink->OnCameraList(m_context.id, 0, uint32_t(groups.size()), groups.data(),
                                        uint32_t(cameras.size()), cameras.data(), extras.data());
}

void CMediaServerImp::OnDeviceInfo(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                   INetConnection*)
{
    // The failure code 29 is a result, not the status 29; a reply with that status reaches the
    // sink as 2.
    MSDeviceInfo info;
    const int32_t result = DecodeReply(header, body, length, 29, info, DecodeMSDeviceInfo);
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnMSDeviceInfo(m_context.id, result, result == 0 ? &info : nullptr);
}

void CMediaServerImp::OnDeviceAlarm(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                    INetConnection*)
{
    MSDeviceAlarm alarm;
    const int32_t result = DecodeReply(header, body, length, 30, alarm, DecodeMSDeviceAlarm);
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnMSDeviceAlarm(m_context.id, result, result == 0 ? &alarm : nullptr);
}

void CMediaServerImp::OnQuality(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                INetConnection*)
{
    MSQuality quality;
    const int32_t result = DecodeReply(header, body, length, 18, quality, DecodeMSQuality);
    // Built whatever the result, but given to the sink only on success. The camera number is
    // passed either way; after an error status it is just the record's initial value.
    const MSQualityRecord record =
        QualityRecord(quality.camera, quality.value, quality.bytes[0], quality.bytes[1], quality.bytes[2]);
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnQuality(m_context.id, result, quality.camera, result == 0 ? &record : nullptr);
}

void CMediaServerImp::OnRedebugInfo(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                    INetConnection*)
{
    MSRedebugInfo info;
    const int32_t result = DecodeReply(header, body, length, 27, info, DecodeMSRedebugInfo);
    // The text belongs to the local record, so a sink that wants to keep it must copy it during
    // the event.
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnRedebugInfo(m_context.id, result, info.camera,
                                             result == 0 ? info.text.c_str() : nullptr);
}

void CMediaServerImp::OnRecordQuality(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                      INetConnection*)
{
    MSRecordQuality quality;
    const int32_t result = DecodeReply(header, body, length, 24, quality, DecodeMSRecordQuality);
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnRecordQuality(m_context.id, result, quality.camera, result == 0 ? &quality : nullptr);
}

void CMediaServerImp::OnRecTime(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                INetConnection*)
{
    // The list stays empty after an error status, so the sink gets count 0 and null. A successful
    // reply with no entries looks the same except for its result of 0.
    MSRecTimeList list;
    const int32_t result = DecodeReply(header, body, length, 19, list, DecodeMSRecTime);
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnRecTime(m_context.id, result, uint32_t(list.times.size()),
                                         list.times.empty() ? nullptr : list.times.data());
}

void CMediaServerImp::OnRecDate(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                INetConnection*)
{
    MSRecDate date;
    const int32_t result = DecodeReply(header, body, length, 20, date, DecodeMSRecDate);
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnRecDate(m_context.id, result, date.value, uint32_t(date.days.size()),
                                         date.days.empty() ? nullptr : date.days.data());
}

void CMediaServerImp::OnRecHour(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                INetConnection*)
{
    MSRecHour hour;
    const int32_t result = DecodeReply(header, body, length, 21, hour, DecodeMSRecHour);
    // The hours are passed without a count, so a null pointer is the sink's only sign, besides the
    // result, that there are none.
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnRecHour(m_context.id, result, hour.values[0], hour.values[1],
                                         result == 0 ? hour.hours.data() : nullptr);
}

void CMediaServerImp::OnRecMinu(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                INetConnection*)
{
    MSRecMinu minute;
    const int32_t result = DecodeReply(header, body, length, 22, minute, DecodeMSRecMinu);
    // The three values that identify the reply are passed even on failure; the minutes, again
    // without a count, only on success.
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnRecMinu(m_context.id, result, minute.values[0], minute.values[1], minute.values[2],
                                         result == 0 ? minute.minutes.data() : nullptr);
}

void CMediaServerImp::OnNotice35(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                 INetConnection*)
{
    MSNotice35 notice;
    // The event has no result to carry an error, so a nonzero status or a body that does not
    // decode drops the notice. The failure code 1 only has to be nonzero and reaches no one.
    if (DecodeReply(header, body, length, 1, notice, DecodeMSReply35) == 0 && m_context.commandSink != nullptr)
        m_context.commandSink->OnReply35(m_context.id, &notice);
}

void CMediaServerImp::OnLogAlarm(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                 INetConnection*)
{
    MSLogAlarm alarm;
    if (DecodeReply(header, body, length, 1, alarm, DecodeMSLogAlarm) == 0 && m_context.commandSink != nullptr)
        m_context.commandSink->OnLogAlarm(m_context.id, &alarm);
}

void CMediaServerImp::OnRelayCheck(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                   INetConnection*)
{
    uint32_t value = 0;
    const int32_t result = DecodeReply(header, body, length, 23, value, DecodeMSReply38);
    // Goes to the subclass, not to a sink. On failure the value is forced to 0, so only the result
    // tells that apart from a server value of 0.
    OnReply38(result == 0 ? value : 0, result);
}

void CMediaServerImp::OnCameraCommandReply(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                           INetConnection*)
{
    MSCommandEnvelope envelope;
    // Camera command replies have a sink of their own, separate from the command sink. A failed
    // one is dropped without an event, so the sender cannot learn of it here.
    if (DecodeReply(header, body, length, 1, envelope, DecodeMSCameraCommandReply) == 0 &&
        m_context.cameraSink != nullptr)
        m_context.cameraSink->OnCameraCommandReply(m_context.id, envelope.camera, envelope.bytes, envelope.length);
}

void CMediaServerImp::OnIntraCommandReply(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                          INetConnection*)
{
    MSIntraEnvelope envelope;
    if (DecodeReply(header, body, length, 1, envelope, DecodeMSIntraCommandReply) == 0 &&
        m_context.intraSink != nullptr)
        m_context.intraSink->OnIntraCommandReply(m_context.id, envelope.target, envelope.bytes, envelope.length);
}

void CMediaServerImp::OnPresetSchedule(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                       INetConnection*)
{
    MSPresetSchedule schedule;
    if (DecodeReply(header, body, length, 1, schedule, DecodeMSPresetSchedule) == 0 &&
        m_context.commandSink != nullptr)
        m_context.commandSink->OnPresetSchedule(m_context.id, schedule.value, 0, &schedule);
}

void CMediaServerImp::OnReply103(const PacketHeaderB0& header, const uint8_t*, uint32_t, INetConnection*)
{
    // This reply is judged by its status alone and its body is not read: 0 gives 0, 29 gives 2,
    // others 25.
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnReply103(m_context.id, StatusResult(header.status, 25));
}

void CMediaServerImp::OnReply44(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                INetConnection*)
{
    MSPairList list;
    const int32_t result = DecodeReply(header, body, length, 28, list, DecodeMSReply44);
    // As with the recording times, an empty list becomes a null pointer with count 0, and the
    // result tells success from failure.
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnReply44(m_context.id, result, uint32_t(list.pairs.size()),
                                         list.pairs.empty() ? nullptr : list.pairs.data());
}

void CMediaServerImp::OnLogItems(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                 INetConnection*)
{
    MSLogItemList list;
    // A decoded list without items still raises the event, with count 0 and null.
    if (DecodeReply(header, body, length, 1, list, DecodeMSLogItems) == 0 && m_context.commandSink != nullptr)
        m_context.commandSink->OnLogItems(m_context.id, uint32_t(list.items.size()),
                                          list.items.empty() ? nullptr : list.items.data());
}

void CMediaServerImp::OnExInfo(const PacketHeaderB0& header, const uint8_t* body, uint32_t length, INetConnection*)
{
    MSPairList list;
    const int32_t result = DecodeReply(header, body, length, 26, list, DecodeMSExInfo);
    // After an error status there are no pairs, so no flags are computed and the sink gets count 0
    // and null.
    std::vector<MSCameraFlagsRecord> records;
    for (const MSPair& pair : list.pairs)
        records.push_back(CameraFlags(pair));
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnMSExInfo(m_context.id, result, uint32_t(records.size()),
                                          records.empty() ? nullptr : records.data());
}

void CMediaServerImp::OnReply107(const PacketHeaderB0& header, const uint8_t*, uint32_t, INetConnection*)
{
    // Status 44 counts as success here, as it does for command 109 in the table above. Otherwise
    // 29 gives 2 and the rest 48.
    const int32_t result = header.status == 44 ? 0 : StatusResult(header.status, 48);
    if (m_context.commandSink != nullptr)
        m_context.commandSink->OnReply107(m_context.id, result);
}

void CMediaServerImp::OnUpdateImage(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                    INetConnection*)
{
    // Progress statuses of an image update, each with its step.
    static constexpr std::pair<uint16_t, uint8_t> kSteps[] = {{0, 0},    {45, 112}, {46, 113}, {47, 114},
                                                              {49, 115}, {50, 116}, {51, 117}, {52, 118}};
    // Status 47, for instance, is found with step 114, and the sink gets result 0 with that step.
    // A status not listed is an error: 2 gives 1, 29 gives 2 and others 27.
    const auto step = std::find_if(std::begin(kSteps), std::end(kSteps),
                                   [&](const auto& s) { return s.first == header.status; });
    int32_t result = 0;
    // Decoded only for a listed status. If that fails the result is 27, and the event carries
    // zeros instead of values and step.
    MSUpdateImageResult values;
    if (step == std::end(kSteps))
        result = header.status == 2 ? 1 : StatusResult(header.status, 27);
    else if (!DecodeMSUpdateImage(body, length, values))
        result = 27;
    if (m_context.commandSink == nullptr)
        return;
    if (result != 0)
        m_context.commandSink->OnUpdateImage(m_context.id, result, 0, 0, 0);
    else
        m_context.commandSink->OnUpdateImage(m_context.id, 0, values.second, values.first, step->second);
}

void CMediaServerImp::OnAnalyzeResult(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                      INetConnection*)
{
    MSAnalyzeResult record;
    if (DecodeReply(header, body, length, 1, record, DecodeMSAnalyzeResult) == 0 && m_context.commandSink != nullptr)
        m_context.commandSink->OnAnalyzeResult(m_context.id, &record);
}

void CMediaServerImp::OnResetBuffer(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                                    INetConnection* connection)
{
    uint32_t camera = 0;
    // The camera comes from the connection the reply arrived on, not from the body. A reply on a
    // connection that belongs to no camera is ignored.
    if (!CameraOf(connection, camera))
        return;
    uint32_t value = 0;
    int32_t result = StatusResult(header.status, 32);
    // The decoder also needs the protocol version, which DecodeReply does not pass on, so the
    // status and body checks are spelled out here with the same outcome: error status or bad body
    // gives 32.
    if (result == 0 && !DecodeMSResetBuffer(body, length, m_protocolVersion, value))
        result = 32;
    if (m_context.mediaSink != nullptr)
        m_context.mediaSink->OnResetBuffer(m_context.id, camera, result == 0 ? value : 0, result);
}

void CMediaServerImp::OnMediaReply(const PacketHeaderB0& header, const uint8_t*, uint32_t,
                                   INetConnection* connection)
{
    uint32_t camera = 0;
    if (!CameraOf(connection, camera) || m_context.mediaSink == nullptr)
        return;
    IMSMediaSink* sink = m_context.mediaSink;
    // These three do not fit the table: 51 and 97 share the open results but differ for status 35,
    // and 64 is a plain notice whose status is not looked at.
    switch (header.command) {
    case 51:
        sink->OnMediaOpen(m_context.id, camera, OpenResult(header.status, true));
        return;
    case 97:
        sink->OnPlaybackOpen(m_context.id, camera, OpenResult(header.status, false));
        return;
    case 64:
        sink->OnPlaybackFinish(m_context.id, camera);
        return;
    default:
        break;
    }
    // The remaining commands differ only in event and codes, so the table decides. One without a
    // row raises nothing. The loop ends right after the event, using nothing of the session again.
    for (const MediaReplyRule& rule : kMediaReplies)
        if (rule.code == header.command) {
            (sink->*rule.event)(m_context.id, camera, RuleResult(rule, header.status));
            return;
        }
}
