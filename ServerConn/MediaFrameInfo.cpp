/*
 * Classifies media frames through a 256-entry table built at compile time and indexed by the type
 * byte. The small query functions read single columns of it. GetMediaFrameInfo uses the same entry
 * to check the frame, copy its fields, bring some words in the frame's own buffer into host order
 * and choose a picture-size probe. The info it fills points into that buffer and owns nothing, so
 * the frame's memory must outlive it.
 */
#include "MediaFrameInfo.h"

#include "FrameSizeProbes.h"

#include <array>
#include <cstring>

namespace ServerConn {

namespace {

enum class FrameClass : uint8_t { None, Video, Audio };
enum class Probe : uint8_t { None, Mpeg4, H264, Thermal, ThermalWrapper };

struct FrameTypeInfo {
    FrameClass frameClass = FrameClass::None;
    uint32_t kind = 0;  // video kind or audio code
    bool extension = false;
    uint8_t flags = 0;
    Probe probe = Probe::None;
};

// Types not assigned here keep FrameClass::None. With 256 entries, a uint8_t index cannot run past
// the end.
constexpr std::array<FrameTypeInfo, 256> MakeFrameTypeTable()
{
    std::array<FrameTypeInfo, 256> table{};
    struct VideoRange {
        unsigned first;
        uint32_t kind;
        bool extension;
        uint8_t flagBase;
        Probe probe;
    };
    constexpr VideoRange video[] = {
        {48, 2, false, 0, Probe::Mpeg4},          {80, 2, true, 0, Probe::Mpeg4},
        {96, 3, true, 0, Probe::H264},            {112, 5, true, 0, Probe::None},
        {160, 7, true, 0, Probe::Thermal},        {224, 8, true, 0, Probe::ThermalWrapper},
        {240, 8, true, 64, Probe::ThermalWrapper},
    };
    for (const VideoRange& range : video) {
        // Each range covers 16 types, and the low four bits become the flags. Type 243 is low 3 in
        // the range from 240, giving 3 * 2 + 64 = 70.
        for (unsigned low = 0; low < 16; ++low)
            table[range.first + low] = {FrameClass::Video, range.kind, range.extension,
                                        uint8_t(low * 2 + range.flagBase), range.probe};
    }
    table[17] = {FrameClass::Video, 2, false, 0, Probe::Mpeg4};
    constexpr std::pair<unsigned, uint32_t> audio[] = {{33, 1}, {65, 4}, {129, 6}};
    for (const auto& [first, base] : audio) {
        // Four consecutive types per codec step the code by 16: types 33 to 36 give 1, 17, 33 and
        // 49.
        for (unsigned i = 0; i < 4; ++i)
            table[first + i] = {FrameClass::Audio, i * 16 + base, false, 0, Probe::None};
    }
    return table;
}

constexpr std::array<FrameTypeInfo, 256> kFrameTypes = MakeFrameTypeTable();

uint32_t LoadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// memcpy is used because the target inside a packet need not be aligned for a uint32_t.
void StoreHost32(uint8_t* p, uint32_t value)
{
    std::memcpy(p, &value, 4);
}

bool RunProbe(Probe probe, const uint8_t* data, int64_t length, int32_t& width, int32_t& height)
{
    switch (probe) {
    case Probe::Mpeg4:
        return ProbeMpeg4VolSize(data, length, width, height);
    case Probe::H264:
        return ProbeH264SpsSize(data, length, width, height);
    case Probe::Thermal:
        return ProbeThermalSize(data, length, width, height);
    case Probe::ThermalWrapper:
        return ProbeThermalWrapperSize(data, length, width, height);
    case Probe::None:
        break;
    }
    return false;
}

// End of the two 4-byte words at offsets 2 and 6 of the extension block.
constexpr uint32_t kExtensionWordsEnd = 10;

}  // namespace

bool IsVideoFrameType(uint8_t type)
{
    return kFrameTypes[type].frameClass == FrameClass::Video;
}

bool IsAudioFrameType(uint8_t type)
{
    return kFrameTypes[type].frameClass == FrameClass::Audio;
}

bool HasFrameExtension(uint8_t type)
{
    return kFrameTypes[type].extension;
}

uint32_t GetVideoKind(uint8_t type)
{
    // Video kinds and audio codes share one table column, so the class is tested first: type 33
    // yields 0 here and 1 from GetAudioCode.
    return IsVideoFrameType(type) ? kFrameTypes[type].kind : 0;
}

uint8_t GetVideoFrameFlags(uint8_t type)
{
    return kFrameTypes[type].flags;
}

uint32_t GetAudioCode(uint8_t type)
{
    return IsAudioFrameType(type) ? kFrameTypes[type].kind : 0;
}

bool GetMediaFrameInfo(const MSMediaFrame& frame, MediaFrameInfo& info)
{
    const FrameTypeInfo& type = kFrameTypes[frame.frameType];
    // The handle is written to bytes 4 to 7 of typed, hence the minimum of 8.
    if (type.frameClass == FrameClass::None || frame.typed == nullptr || frame.typedLength < 8)
        return false;
    // The extension block must lie inside the payload: its two words and the length it gives.
    if (type.extension &&
        (frame.payloadLength < kExtensionWordsEnd || frame.payload[0] > frame.payloadLength))
        return false;

    // Reached only after the checks, so a refused frame leaves info and the frame's bytes
    // unchanged.
    info = MediaFrameInfo{};
    info.payload = frame.payload;
    info.payloadLength = frame.payloadLength;
    info.frameWord = frame.frameWord;
    info.frameValue = frame.frameValue;
    info.frameMark = frame.frameMark;
    info.frameTime = frame.frameTime;
    info.timeWord2 = frame.timeWord2;
    info.typed = frame.typed;
    info.typedLength = frame.typedLength;
    // Consumers of the part from the type byte on read the handle in host order at its offset 4.
    StoreHost32(frame.typed + 4, frame.streamHandle);

    if (type.frameClass == FrameClass::Audio) {
        info.kind = type.kind;
        return true;
    }
    info.kind = type.kind;
    info.frameFlags = type.flags;
    info.hasExtension = type.extension ? 1 : 0;
    const uint8_t* probeData = frame.payload;
    int64_t probeLength = frame.payloadLength;
    if (type.extension) {
        // This converts in place, so a frame must pass through here once: on a little-endian host
        // a second call would swap the words back.
        StoreHost32(frame.payload + 2, LoadBigEndian32(frame.payload + 2));
        StoreHost32(frame.payload + 6, LoadBigEndian32(frame.payload + 6));
        // The first payload byte is the extension's length. With 12 in a 500-byte payload, the
        // probe gets 488 bytes from offset 12.
        probeData += frame.payload[0];
        probeLength -= frame.payload[0];
    }
    if (frame.frameMark == 0) {
        int32_t width = 0, height = 0;
        // Width and height are stored together or not at all; a failed probe still leaves the
        // frame accepted, with size 0.
        if (RunProbe(type.probe, probeData, probeLength, width, height) && width > 0 && height > 0) {
            info.width = width;
            info.height = height;
        }
    }
    return true;
}

}  // namespace ServerConn
