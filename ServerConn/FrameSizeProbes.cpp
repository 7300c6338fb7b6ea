#include "FrameSizeProbes.h"

#include "H264BitReader.h"

#include <cstddef>
#include <limits>

namespace ServerConn {

namespace {

// count bits starting at bit position `bit` (bit 0 = most significant bit of byte 0).
uint32_t BitsAt(const uint8_t* data, unsigned bit, unsigned count)
{
    uint32_t value = 0;
    for (unsigned i = bit; i < bit + count; ++i)
        value = (value << 1) | ((data[i / 8] >> (7 - i % 8)) & 1);
    return value;
}

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool IsHighProfile(uint64_t profile)
{
    switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86:
    case 118: case 128: case 138: case 139: case 134: case 135:
        return true;
    default:
        return false;
    }
}

// Consumes one scaling list; its values are not used.
void ParseH264ScalingList(H264BitReader& reader, unsigned size)
{
    int64_t last = 8, next = 8;
    for (unsigned j = 0; j < size && !reader.Overrun(); ++j) {
        if (next != 0)
            next = ((last + reader.ReadSe()) % 256 + 256) % 256;
        if (next != 0)
            last = next;
    }
}

bool StoreSize(uint64_t width, uint64_t height, int32_t& outWidth, int32_t& outHeight)
{
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int32_t>::max());
    if (width == 0 || height == 0 || width > kMax || height > kMax)
        return false;
    outWidth = int32_t(width);
    outHeight = int32_t(height);
    return true;
}

bool ReadSps(const uint8_t* unit, size_t length, int32_t& width, int32_t& height)
{
    H264BitReader r(unit, length);
    const uint64_t profile = r.ReadBits(8);
    r.ReadBits(8);  // constraint flags and reserved bits
    r.ReadBits(8);  // level_idc
    r.ReadUe();     // seq_parameter_set_id
    if (IsHighProfile(profile)) {
        const uint64_t chromaFormat = r.ReadUe();
        if (chromaFormat == 3)
            r.ReadBit();  // separate_colour_plane_flag
        r.ReadUe();       // bit_depth_luma_minus8
        r.ReadUe();       // bit_depth_chroma_minus8
        r.ReadBit();      // qpprime_y_zero_transform_bypass_flag
        if (r.ReadBit()) {
            const unsigned lists = chromaFormat == 3 ? 12 : 8;
            for (unsigned i = 0; i < lists && !r.Overrun(); ++i) {
                if (r.ReadBit())
                    ParseH264ScalingList(r, i < 6 ? 16 : 64);
            }
        }
    }
    r.ReadUe();  // log2_max_frame_num_minus4
    const uint64_t pocType = r.ReadUe();
    if (pocType == 0) {
        r.ReadUe();  // log2_max_pic_order_cnt_lsb_minus4
    } else if (pocType == 1) {
        r.ReadBit();  // delta_pic_order_always_zero_flag
        r.ReadSe();   // offset_for_non_ref_pic
        r.ReadSe();   // offset_for_top_to_bottom_field
        const uint64_t cycle = r.ReadUe() & 0xFF;
        for (uint64_t i = 0; i < cycle && !r.Overrun(); ++i)
            r.ReadSe();
    }
    r.ReadUe();   // max_num_ref_frames
    r.ReadBit();  // gaps_in_frame_num_value_allowed_flag
    const uint64_t widthInMbs = r.ReadUe() + 1;
    const uint64_t heightInMapUnits = r.ReadUe() + 1;
    const uint64_t frameMbsOnly = r.ReadBit();
    if (r.Overrun())
        return false;
    // Cropping, the VUI and the HRD parameters follow; nothing here needs them.
    uint64_t h = (2 - frameMbsOnly) * heightInMapUnits * 16;
    if (h == 1088)
        h = 1080;
    return StoreSize(widthInMbs * 16, h, width, height);
}

}  // namespace

bool ProbeMpeg4VolSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (data == nullptr || length < 29)
        return false;
    const uint32_t r = BitsAt(data, 169, 16);
    if (r < 511 || r > 32766)
        return false;
    // fixed_vop_time_increment is as wide as r - 1 needs (9 to 15 bits here), so r = 2^k - 1
    // and r = 2^k both take k bits.
    unsigned bits = 0;
    while ((r - 1) >> bits)
        ++bits;
    // The fixed positions hold only for the one header layout; another layout would give a
    // size read from the wrong bits. Its start code and marker bits tell the two apart.
    const bool volStartCode = data[14] == 0 && data[15] == 0 && data[16] == 1 && (data[17] & 0xF0) == 0x20;
    const bool markers = BitsAt(data, 168, 1) && BitsAt(data, 185, 1) && BitsAt(data, 187 + bits, 1) &&
                         BitsAt(data, 201 + bits, 1) && BitsAt(data, 215 + bits, 1);
    if (!volStartCode || !markers)
        return false;
    width = int32_t(BitsAt(data, 188 + bits, 13));
    height = int32_t(BitsAt(data, 202 + bits, 13));
    return true;
}

bool ProbeH264SpsSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (data == nullptr || length < 4)
        return false;
    const size_t n = size_t(length);
    for (size_t i = 0; i + 3 <= n; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            const uint8_t* unit = data + i + 3;
            const size_t unitLength = n - i - 3;
            if (unitLength == 0 || (unit[0] & 0x1F) != 7)
                return false;
            return ReadSps(unit, unitLength, width, height);
        }
    }
    return false;
}

bool ProbeThermalSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (data == nullptr || length < 2)
        return false;
    static const int64_t kHeaderLength[] = {0, 40, 48, 92};
    const uint8_t version = data[0];
    if (version < 1 || version > 3)
        return false;
    const int64_t header = kHeaderLength[version];
    if (length <= header)
        return false;
    uint32_t sensorWidth = 80, sensorHeight = 60;
    if (version >= 2) {
        sensorWidth = BigEndian32(data + 36);
        sensorHeight = BigEndian32(data + 40);
        const bool known = (sensorWidth == 80 && sensorHeight == 60) || (sensorWidth == 160 && sensorHeight == 120);
        if (!known)
            return false;
    }
    if (length - header < int64_t(sensorWidth * sensorHeight / 80) * 164)
        return false;
    if ((data[1] != 8 && data[1] != 16) || data[2] > 3 || data[3] != 0)
        return false;
    const int32_t scale = data[2] == 3 ? 10 : 5;
    width = int32_t(sensorWidth) * scale;
    height = int32_t(sensorHeight) * scale;
    return true;
}

bool ProbeThermalWrapperSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (data == nullptr || length < 14)
        return false;
    const uint32_t embedded = BigEndian32(data + 6);
    int64_t skip = 0;
    if (data[10] == 0)
        skip = 14;
    else if (data[10] == 1)
        skip = 34;
    else
        return false;
    if (embedded == 0 || length < skip || int64_t(embedded) > length - skip)
        return false;
    return ProbeH264SpsSize(data + skip, embedded, width, height);
}

}  // namespace ServerConn
