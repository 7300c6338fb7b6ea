/*
 * Packs camera commands into a code and five 32-bit parameters, and unpacks the answers into
 * records for the sink. Outgoing calls check and pack their arguments, then meet in Send, which
 * finds the connection and encodes into the shared buffer. Replies pass through two lookups: the
 * packet header's code picks a frame handler, and for a command result the record's code picks a
 * result handler. The sink gets the specific event first and then the general one with the raw
 * record.
 */
#include "MSOnlineCmd.h"

#include "MediaServer.h"
#include "MediaServerImp.h"
#include "PacketHeader50.h"
#include "TextFunctions.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace ServerConn;

namespace {

// Given to the sink when a header or a result cannot be decoded, and also as the failure value of
// OnOnline40000.
constexpr int32_t kMalformed = 49;
constexpr uint32_t kCodePtz = 16;

// PTZ moves by operation 1 to 15.
constexpr uint16_t kPtzCodes[16] = {0,      0x400C, 0x4008, 0x400A, 0x4004, 0x4002, 0x4014, 0x4010,
                                    0x4012, 0x4020, 0x4040, 0x0000, 0x0001, 0x4080, 0x0002, 0x0004};

uint32_t Bit(uint32_t word, int bit)
{
    return (word >> bit) & 1;
}

// The capability word of a code-64 result, as the camera item reads it.
MSCapabilityRecord Capability(uint32_t f, uint32_t p3, uint32_t p5)
{
    // Bit 1 and bits 3 to 18 go to the flag of the same number. Bits 0 and 2 are left out here
    // because their flags depend on each other.
    MSCapabilityRecord record;
    record.flags[1] = uint8_t(Bit(f, 1));
    for (int bit = 3; bit <= 18; ++bit)
        record.flags[size_t(bit)] = uint8_t(Bit(f, bit));
    const bool bit2 = Bit(f, 2) != 0;
    // Bit 0 selects the packed form of deviceType, and bit 2 then picks the top marker and which
    // of flags 0 and 2 is set. For example, f = 0x12080005 gives 0x41200001, while 0x12080001
    // gives 0x81200001.
    if (Bit(f, 0) != 0) {
        record.flags[0] = bit2 ? 0 : 1;
        record.flags[2] = bit2 ? 1 : 0;
        record.flags[19] = bit2 ? uint8_t(Bit(p5, 16)) : 0;
        record.subType = 0;
        record.deviceType = ((f >> 19) & 0x1F) | ((f >> 24) << 20) | (bit2 ? 0x40000000u : 0x80000000u);
    } else {
        // In the plain form the same two fields stay apart: f = 0x12080000 gives subType 1 and
        // deviceType 0x12.
        record.subType = (f >> 19) & 0x1F;
        record.deviceType = f >> 24;
    }
    record.typeExtra = p3 >> 16;
    return record;
}

MSVideoModeRecord VideoMode(uint32_t p1, uint32_t p2, uint32_t p3)
{
    MSVideoModeRecord record;
    auto& b = record.bytes;
    for (size_t i = 0; i < 4; ++i)
        b[i] = uint8_t(p1 >> (8 * i));
    // The cast keeps bits 9 to 24 and drops those above. With p2 = 0x08025860 the size is 300,
    // stored low byte first as 0x2C, 0x01; b[6] becomes 3 and b[7] becomes 1.
    const uint16_t size = uint16_t(p2 >> 9);
    b[4] = uint8_t(size);
    b[5] = uint8_t(size >> 8);
    b[6] = uint8_t((p2 >> 5) & 0xF);
    b[7] = uint8_t(p2 >> 27);
    // The four low nibbles of p3 fill b[8] to b[11] and its top nibble b[12]; bits 16 to 27 are
    // not used.
    b[8] = uint8_t(p3 & 0xF);
    b[9] = uint8_t((p3 >> 4) & 0xF);
    b[10] = uint8_t((p3 >> 8) & 0xF);
    b[11] = uint8_t((p3 >> 12) & 0xF);
    b[12] = uint8_t(p3 >> 28);
    return record;
}

// The first 16 bytes of the name in UTF-8, zero-padded, as four words in memory order.
std::array<uint32_t, 4> NameWords(const std::wstring& name)
{
    uint8_t bytes[16] = {};
    const std::string utf8 = WideToUtf8String(name);
    // The limit counts bytes, not characters, and a name of 16 bytes or more leaves no terminating
    // zero. "ABCD" gives 0x44434241 and three zero words.
    std::memcpy(bytes, utf8.data(), std::min<size_t>(utf8.size(), sizeof bytes));
    std::array<uint32_t, 4> words{};
    for (size_t w = 0; w < 4; ++w)
        for (size_t i = 0; i < 4; ++i)
            words[w] |= uint32_t(bytes[4 * w + i]) << (8 * i);
    return words;
}

}  // namespace

CMSOnlineCmd::CMSOnlineCmd(CMediaServer* server, IMSOnlineCmdSink* sink) : m_pServer(server), m_pSink(sink)
{
    m_frameHandlers = {{kCameraCommandResult, &CMSOnlineCmd::OnResultFrame},
                       {kCameraPresetList, &CMSOnlineCmd::OnPresetFrame}};
    // Keyed by the code in the result, which need not be the code that was sent: capabilities are
    // asked for with 32 and arrive as 64.
    m_resultHandlers = {
        {0x40000, &CMSOnlineCmd::OnOnline40000},        {64, &CMSOnlineCmd::OnCapability},
        {8192, &CMSOnlineCmd::OnVideoMode},             {kCodePtz, &CMSOnlineCmd::OnPtzPosition},
        {257, &CMSOnlineCmd::OnOnline257},              {0x80000020, &CMSOnlineCmd::OnAutoScan},
        {0x80000040, &CMSOnlineCmd::OnControlDO},       {0x80000002, &CMSOnlineCmd::OnImageVersion},
        {0x80000004, &CMSOnlineCmd::OnSDRecordStatus},
    };
}

bool CMSOnlineCmd::Send(int32_t id, uint32_t camera, uint32_t code, uint32_t p1, uint32_t p2, uint32_t p3,
                        uint32_t p4, uint32_t p5)
{
    // Looked up on every send, so no connection pointer is kept between calls; an unknown id fails
    // before the buffer is touched.
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    if (connection == nullptr)
        return false;
    CameraCommandRecord record;
    InitCameraCommand(record, code, p1, p2, p3, p4, p5);
    const uint32_t length = EncodeCameraCommand(m_buffer.data(), uint32_t(m_buffer.size()), record);
    return connection->SendCameraCommand(camera, m_buffer.data(), length);
}

bool CMSOnlineCmd::SendOnline1(int32_t id, uint32_t camera, uint32_t kind, uint32_t value)
{
    // Only the low byte of value travels: 0x1FF is sent as 0xFF.
    return kind <= 3 && Send(id, camera, 1, kind, value & 0xFF);
}

bool CMSOnlineCmd::SendPtzSpeed(int32_t id, uint32_t camera, uint32_t op, uint32_t a, uint32_t b)
{
    // Also keeps the table index in range. Speeds over 100 are capped: op 1 with a = 150 and b =
    // 30 sends 0x400C1E64.
    if (op == 0 || op > 15)
        return false;
    const uint32_t p1 = (uint32_t(kPtzCodes[op]) << 16) | (std::min(b, 100u) << 8) | std::min(a, 100u);
    return Send(id, camera, kCodePtz, p1);
}

bool CMSOnlineCmd::SendPtzPreset(int32_t id, uint32_t camera, uint32_t op, const MSPresetRecord* preset)
{
    // These three operations carry no preset number, so they are handled before the null check and
    // accept a null preset.
    switch (op) {
    case 17:
        return Send(id, camera, kCodePtz, 0x2005u << 16);
    case 18:
        return Send(id, camera, kCodePtz, 0x2001u << 16);
    case 19:
        return Send(id, camera, kCodePtz, 0x2002u << 16);
    default:
        break;
    }
    if (preset == nullptr)
        return false;
    // One byte on the wire: preset 5 with op 21 sends 0xC0050005, and number 256 would go out as
    // 0.
    const uint32_t number = preset->number & 0xFF;
    switch (op) {
    case 20: {
        const std::array<uint32_t, 4> name = NameWords(preset->name);
        return Send(id, camera, kCodePtz, 0xC0030000u | number, name[0], name[1], name[2], name[3]);
    }
    case 21:
        return Send(id, camera, kCodePtz, 0xC0050000u + number);
    case 16:
        return Send(id, camera, kCodePtz, 0xC0070000u + number);
    default:
        return false;
    }
}

bool CMSOnlineCmd::SendPtzControl(int32_t id, uint32_t camera, uint32_t kind, const MSPtzPosition* position)
{
    // At least one of the three validity bits must be set. The mask is sent along with all three
    // coordinates, so kind 1 with validity 5 starts with 0x30080005.
    if (position == nullptr || (position->validity & 7) == 0 || (kind != 1 && kind != 2))
        return false;
    const uint32_t high = kind == 1 ? 0x3008 : 0x2008;
    return Send(id, camera, kCodePtz, (high << 16) | (position->validity & 7), position->x, position->y,
                position->z);
}

bool CMSOnlineCmd::SendQuality(int32_t id, uint32_t camera, const MSQualityCode* quality)
{
    if (quality == nullptr)
        return false;
    // firstCode takes bits 2 to 8, secondCode bits 9 to 15, and value starts at bit 16: codes 3
    // and 2 with value 1 give 0x1040C. The masks stop one code from spilling into the next.
    const uint32_t p2 = (uint32_t(quality->value) << 16) | (uint32_t(quality->secondCode & 0x7F) << 9) |
                        (uint32_t(quality->firstCode & 0x7F) << 2);
    return Send(id, camera, 0x10000, 359, p2);
}

bool CMSOnlineCmd::QueryCapability(int32_t id, uint32_t camera)
{
    return Send(id, camera, 32, 0, 1);
}

bool CMSOnlineCmd::SendOnline400000(int32_t id, uint32_t camera)
{
    return Send(id, camera, 0x400000);
}

bool CMSOnlineCmd::QueryOnline257(int32_t id, uint32_t camera)
{
    // For code 257 the first parameter is the operation: 1 asks, 3 sets, and the reply handler
    // expects 2.
    return Send(id, camera, 257, 1);
}

bool CMSOnlineCmd::SetOnline257(int32_t id, uint32_t camera, uint32_t value)
{
    return value <= 1 && Send(id, camera, 257, 3, value);
}

bool CMSOnlineCmd::QueryAutoScan(int32_t id, uint32_t camera)
{
    return Send(id, camera, 0x80000020, 0);
}

bool CMSOnlineCmd::GetControlDO(int32_t id, uint32_t camera)
{
    return Send(id, camera, 0x80000040, 0);
}

bool CMSOnlineCmd::SetControlDO(int32_t id, uint32_t camera, const MSControlDORecord* record)
{
    // Any nonzero "on" is sent as 1. The leading 1 marks a set, where GetControlDO sends 0.
    return record != nullptr && Send(id, camera, 0x80000040, 1, record->on != 0 ? 1 : 0, record->value);
}

bool CMSOnlineCmd::GetImageVersion(int32_t id, uint32_t camera)
{
    return Send(id, camera, 0x80000002, 0);
}

bool CMSOnlineCmd::GetSDRecordStatus(int32_t id, uint32_t camera)
{
    return Send(id, camera, 0x80000004, 0);
}

bool CMSOnlineCmd::SetSDRecordStatus(int32_t id, uint32_t camera)
{
    return Send(id, camera, 0x80000004, 1);
}

bool CMSOnlineCmd::SendOnlineCommand(int32_t id, uint32_t camera, const CameraCommandRecord* record)
{
    if (record == nullptr)
        return false;
    // Code and parameters go out as given, without the range checks of the specific calls.
    const auto& p = record->params;
    return Send(id, camera, record->code, p[0], p[1], p[2], p[3], p[4]);
}

// ---- replies ----

void CMSOnlineCmd::OnCameraCommandReply(int32_t id, uint32_t camera, const uint8_t* data, uint32_t length)
{
    PacketHeader50 header;
    if (!GetPacketHeader50(data, length, header)) {
        if (m_pSink != nullptr)
            m_pSink->OnOnlineHeaderFailed(id, camera, kMalformed);
        return;
    }
    // A frame code without a handler is dropped and the sink hears nothing.
    const auto it = m_frameHandlers.find(header.code);
    if (it != m_frameHandlers.end())
        (this->*(it->second))(id, camera, data + PacketHeader50::kSize, header.BodyLength());
}

void CMSOnlineCmd::OnResultFrame(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length)
{
    CameraCommandRecord record;
    if (!DecodeCameraCommandResult(body, length, record)) {
        if (m_pSink != nullptr)
            m_pSink->OnOnlineFailed(id, camera, kMalformed);
        return;
    }
    const auto it = m_resultHandlers.find(record.code);
    // The result handlers use m_pSink without testing it, so this check is what protects them.
    if (it != m_resultHandlers.end() && m_pSink != nullptr)
        (this->*(it->second))(id, camera, record);
    // Tested again because the sink's own callback may have led to ForgetSink. Codes without a
    // handler still reach the sink here.
    if (m_pSink != nullptr)
        m_pSink->OnOnlineCommand(id, camera, &record);
}

void CMSOnlineCmd::OnPresetFrame(int32_t id, uint32_t camera, const uint8_t* body, uint32_t length)
{
    PresetList list;
    if (!DecodePresetList(body, length, list)) {
        if (m_pSink != nullptr)
            m_pSink->OnGetPreset(id, camera, 51, 0, 0, nullptr);
        return;
    }
    std::vector<MSPresetRecord> entries;
    for (const PresetEntry& entry : list.entries)
        entries.push_back({entry.id, Utf8ToWideString(entry.name)});
    // The array belongs to this function, so the pointer is good only during the call; an empty
    // list is passed as null.
    if (m_pSink != nullptr)
        m_pSink->OnGetPreset(id, camera, 0, list.maxCount, list.count, entries.empty() ? nullptr : entries.data());
}

void CMSOnlineCmd::OnOnline40000(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    // Other values of the first parameter raise no specific event.
    if (r.params[0] == 16)
        m_pSink->OnOnline40000(id, camera, r.params[1] != 0 ? kMalformed : 0);
}

void CMSOnlineCmd::OnCapability(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    // The indexes count from 0, so params[2] and params[4] are the p3 and p5 of Capability.
    const MSCapabilityRecord record = Capability(r.params[1], r.params[2], r.params[4]);
    m_pSink->OnCapability(id, camera, 0, &record);
}

void CMSOnlineCmd::OnVideoMode(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    const MSVideoModeRecord record = VideoMode(r.params[0], r.params[1], r.params[2]);
    m_pSink->OnGetVideoMode(id, camera, 0, &record);
}

void CMSOnlineCmd::OnPtzPosition(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    // Code 16 also covers moves and presets; only the 0x3008 that SendPtzControl uses for kind 1
    // carries a position here.
    if ((r.params[0] >> 16) != 0x3008)
        return;
    const uint32_t validity = r.params[0] & 7;
    if (validity == 0) {
        m_pSink->OnGetPTZOPos(id, camera, 52, nullptr);
        return;
    }
    const MSPtzPosition position{r.params[1], r.params[2], r.params[3], validity};
    m_pSink->OnGetPTZOPos(id, camera, 0, &position);
}

void CMSOnlineCmd::OnOnline257(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    // Two separate errors: 53 for an unexpected operation, 54 for a value other than 0 or 1.
    if (r.params[0] != 2)
        m_pSink->OnOnline257(id, camera, 53, 0);
    else if (r.params[1] > 1)
        m_pSink->OnOnline257(id, camera, 54, 0);
    else
        m_pSink->OnOnline257(id, camera, 0, r.params[1]);
}

void CMSOnlineCmd::OnAutoScan(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    // Here the first parameter is the state itself, not an operation.
    if (r.params[0] <= 1)
        m_pSink->OnQueryAutoScan(id, camera, 0, r.params[0]);
    else
        m_pSink->OnQueryAutoScan(id, camera, 55, 0);
}

void CMSOnlineCmd::OnControlDO(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    // Left to the general event that OnResultFrame raises afterwards.
    if (r.params[0] == 1)
        return;  // the answer to a set
    if (r.params[0] != 0) {
        m_pSink->OnGetControlDO(id, camera, 56, nullptr);
    } else if (r.params[1] > 1) {
        m_pSink->OnGetControlDO(id, camera, 57, nullptr);
    } else {
        const MSControlDORecord record{uint8_t(r.params[1] == 1 ? 1 : 0), r.params[2]};
        m_pSink->OnGetControlDO(id, camera, 0, &record);
    }
}

void CMSOnlineCmd::OnImageVersion(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    // The middle word keeps its low 24 bits: 0x12345678 is reported as 0x345678.
    const MSImageVersionRecord record{{r.params[1], r.params[2] & 0xFFFFFF, r.params[3]}};
    m_pSink->OnGetImageVersion(id, camera, 0, &record);
}

void CMSOnlineCmd::OnSDRecordStatus(int32_t id, uint32_t camera, const CameraCommandRecord& r)
{
    // The first parameter is not examined, so the answer to a set would raise this event just like
    // the answer to a query.
    const MSSDRecordStatusRecord record{{r.params[1], r.params[2]}};
    m_pSink->OnGetSDRecordStatus(id, camera, 0, &record);
}
