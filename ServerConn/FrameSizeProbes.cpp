#include "FrameSizeProbes.h"

#include "H264BitReader.h"

#include <cstddef>
#include <limits>

namespace ServerConn {

namespace {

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

// MSB-first bits of an MPEG-4 Visual header; reading past the end yields zero bits and marks
// the reader as overrun.
class Mpeg4BitReader {
public:
    Mpeg4BitReader(const uint8_t* data, size_t length) : m_data(data), m_bits(uint64_t(length) * 8) {}

    uint32_t Read(unsigned count)
    {
        uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i, ++m_at) {
            if (m_at >= m_bits) {
                m_overrun = true;
                value <<= 1;
                continue;
            }
            value = (value << 1) | ((m_data[m_at / 8] >> (7 - m_at % 8)) & 1);
        }
        return value;
    }
    bool Overrun() const { return m_overrun; }

private:
    const uint8_t* m_data;
    uint64_t m_bits;
    uint64_t m_at = 0;
    bool m_overrun = false;
};

// The video object layer after its start code (ISO/IEC 14496-2, 6.2.3), as far as the size of
// a rectangular layer; any other shape, a broken marker or a short header gives no size.
bool ReadVol(const uint8_t* vol, size_t length, int32_t& width, int32_t& height)
{
    constexpr uint32_t kExtendedPar = 15;
    constexpr uint32_t kFineGranularityScalable = 0x12;
    constexpr uint32_t kRectangular = 0;
    Mpeg4BitReader r(vol, length);
    r.Read(1);  // random_accessible_vol
    if (r.Read(8) == kFineGranularityScalable)
        return false;  // a layer of another syntax
    if (r.Read(1)) {  // is_object_layer_identifier
        r.Read(4);    // video_object_layer_verid
        r.Read(3);    // video_object_layer_priority
    }
    if (r.Read(4) == kExtendedPar)
        r.Read(16);  // par_width, par_height
    if (r.Read(1)) {  // vol_control_parameters
        r.Read(2);    // chroma_format
        r.Read(1);    // low_delay
        if (r.Read(1)) {  // vbv_parameters
            // Bit rate, buffer size and occupancy in halves, with their marker bits.
            const unsigned fields[] = {15, 1, 15, 1, 15, 1, 3, 11, 1, 15, 1};
            for (unsigned bits : fields)
                r.Read(bits);
        }
    }
    if (r.Read(2) != kRectangular)
        return false;
    if (!r.Read(1))
        return false;
    const uint32_t resolution = r.Read(16);
    if (resolution == 0 || !r.Read(1))
        return false;
    if (r.Read(1)) {  // fixed_vop_rate
        unsigned bits = 1;  // as many as resolution - 1 needs, at least one
        while (bits < 16 && ((resolution - 1) >> bits) != 0)
            ++bits;
        r.Read(bits);  // fixed_vop_time_increment
    }
    if (!r.Read(1))
        return false;
    const uint32_t w = r.Read(13);
    if (!r.Read(1))
        return false;
    const uint32_t h = r.Read(13);
    if (!r.Read(1) || r.Overrun())
        return false;
    return StoreSize(w, h, width, height);
}

// How many NAL units of a frame may come before its sequence parameter set.
constexpr unsigned kMaxUnitsBeforeSps = 16;

}  // namespace

bool ProbeMpeg4VolSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (data == nullptr || length < 4)
        return false;
    const size_t n = size_t(length);
    for (size_t i = 0; i + 4 <= n; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && (data[i + 3] & 0xF0) == 0x20)
            return ReadVol(data + i + 4, n - i - 4, width, height);
    }
    return false;
}

bool ProbeH264SpsSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (data == nullptr || length < 4)
        return false;
    // The sequence parameter set comes before the frame's first slice; delimiters, SEI and
    // other units may precede it.
    const size_t n = size_t(length);
    unsigned units = 0;
    for (size_t i = 0; i + 3 <= n && units < kMaxUnitsBeforeSps; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        ++units;
        const uint8_t* unit = data + i + 3;
        const size_t unitLength = n - i - 3;
        if (unitLength == 0)
            return false;
        const unsigned type = unit[0] & 0x1F;
        if (type == 7)
            return ReadSps(unit, unitLength, width, height);
        if (type >= 1 && type <= 5)
            return false;  // a slice: the frame carries no parameter set
        i += 2;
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
