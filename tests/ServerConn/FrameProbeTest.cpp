#include "BitWriter.h"
#include "FrameFixtures.h"
#include "FrameSizeProbes.h"
#include "Hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ServerConn;
using namespace servermsg_test;

namespace {

struct Size {
    bool ok;
    int32_t width;
    int32_t height;
    bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Size& s)
{
    return os << (s.ok ? "ok " : "no ") << s.width << "x" << s.height;
}

template <class Probe>
Size Probed(Probe probe, const std::vector<uint8_t>& data, int64_t length = -1)
{
    Size s{false, -1, -1};
    s.ok = probe(data.data(), length < 0 ? int64_t(data.size()) : length, s.width, s.height);
    return s;
}

// A video object layer in the one layout the probe reads; markers can be cleared to test.
std::vector<uint8_t> Mpeg4Vol(uint32_t resolution, uint32_t width, uint32_t height, bool markers = true)
{
    std::vector<uint8_t> bytes = Hex("000001B001 000001B509 00000100 00000120");
    BitWriter w;
    w.Bits(0, 1);       // random_accessible_vol
    w.Bits(1, 8);       // video_object_type_indication
    w.Bits(1, 1);       // is_object_layer_identifier
    w.Bits(1, 4);       // video_object_layer_verid
    w.Bits(1, 3);       // video_object_layer_priority
    w.Bits(1, 4);       // aspect_ratio_info: square
    w.Bits(0, 1);       // vol_control_parameters
    w.Bits(0, 2);       // rectangular
    w.Bits(markers, 1);
    w.Bits(resolution, 16);
    w.Bits(markers, 1);
    w.Bits(1, 1);  // fixed_vop_rate
    unsigned bits = 1;  // as many as resolution - 1 needs
    while (bits < 16 && ((resolution - 1) >> bits) != 0)
        ++bits;
    w.Bits(1, bits);  // fixed_vop_time_increment
    w.Bits(1, 1);
    w.Bits(width, 13);
    w.Bits(1, 1);
    w.Bits(height, 13);
    w.Bits(1, 1);
    bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
    bytes.resize(std::max<size_t>(bytes.size(), 40), 0);
    return bytes;
}

// A baseline sequence parameter set behind a four-byte start code.
std::vector<uint8_t> Sps(uint64_t spsId, uint64_t widthMbsMinus1, uint64_t heightMapUnitsMinus1, bool frameMbsOnly,
                         uint8_t profile = 66)
{
    BitWriter w;
    w.Bits(profile, 8);
    w.Bits(0, 8);  // constraint flags
    w.Bits(0, 8);  // level_idc 0 puts two zero bytes in a row
    w.Ue(spsId);
    w.Ue(0);  // log2_max_frame_num_minus4
    w.Ue(2);  // pic_order_cnt_type
    w.Ue(1);  // max_num_ref_frames
    w.Bit(0);
    w.Ue(widthMbsMinus1);
    w.Ue(heightMapUnitsMinus1);
    w.Bit(frameMbsOnly);
    if (!frameMbsOnly)
        w.Bit(0);
    w.Bit(1);  // direct_8x8_inference_flag
    w.Bit(0);  // frame_cropping_flag
    w.Bit(0);  // vui_parameters_present_flag
    w.Bit(1);  // stop bit
    std::vector<uint8_t> nal = Hex("00000001 67");
    const std::vector<uint8_t> payload = Escape(w.Bytes());
    nal.insert(nal.end(), payload.begin(), payload.end());
    return nal;
}

}  // namespace

TEST(FrameProbes, H264FixturesGiveTheirCodedSize)
{
    // Coded sizes from the encoding parameters: whole macroblocks, cropping not applied,
    // 1088 rows reported as 1080.
    const struct {
        const char* file;
        Size size;
    } cases[] = {
        {"baseline_352x288.h264", {true, 352, 288}},     {"main_640x480.h264", {true, 640, 480}},
        {"high_1920x1080.h264", {true, 1920, 1080}},     {"interlaced_1920x1080.h264", {true, 1920, 1080}},
        {"cropped_1280x720.h264", {true, 1280, 736}},    {"cqm_high_704x576.h264", {true, 704, 576}},
        {"high444_cqm_320x240.h264", {true, 320, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> stream = ReadFrameFixture(c.file);
        EXPECT_EQ(Probed(ProbeH264SpsSize, stream), c.size);
        // Cut inside the sequence parameter set: no size, and nothing read past the cut.
        const std::vector<uint8_t> cut(stream.begin(), stream.begin() + 9);
        EXPECT_FALSE(Probed(ProbeH264SpsSize, cut).ok);
    }
}

TEST(FrameProbes, H264StartCodesUnitsAndEscapes)
{
    EXPECT_EQ(Probed(ProbeH264SpsSize, Sps(0, 21, 17, true)), (Size{true, 352, 288}));
    // sps id 63 makes the byte after 00 00 a 02, which travels escaped as 00 00 03 02.
    const std::vector<uint8_t> escaped = Sps(63, 79, 44, true);
    ASSERT_EQ(escaped[8], 0x03);
    EXPECT_EQ(Probed(ProbeH264SpsSize, escaped), (Size{true, 1280, 720}));
    EXPECT_EQ(Probed(ProbeH264SpsSize, Sps(0, 119, 33, false)), (Size{true, 1920, 1080}));
    EXPECT_EQ(Probed(ProbeH264SpsSize, Sps(0, 119, 67, true)), (Size{true, 1920, 1080}));

    // A three-byte start code at offset 0 works as well as the four-byte one.
    std::vector<uint8_t> three = Sps(0, 21, 17, true);
    three.erase(three.begin());
    EXPECT_EQ(Probed(ProbeH264SpsSize, three), (Size{true, 352, 288}));

    // The parameter set may follow other units, but not the frame's first slice.
    const std::vector<uint8_t> sps = Sps(0, 21, 17, true);
    const struct {
        const char* first;
        bool ok;
    } before[] = {
        {"00000001 09 F0", true},            // access unit delimiter
        {"00000001 06 0501 AA 80", true},    // SEI
        {"00000001 68 CE3880", true},        // picture parameter set
        {"00000001 65 88 84", false},        // IDR slice
        {"00000001 41 9A 00", false},        // non-IDR slice
    };
    for (const auto& b : before) {
        SCOPED_TRACE(b.first);
        std::vector<uint8_t> frame = Hex(b.first);
        frame.insert(frame.end(), sps.begin(), sps.end());
        EXPECT_EQ(Probed(ProbeH264SpsSize, frame).ok, b.ok);
    }

    EXPECT_FALSE(Probed(ProbeH264SpsSize, Hex("000001")).ok);
    EXPECT_FALSE(Probed(ProbeH264SpsSize, Hex("00000001")).ok);
    EXPECT_FALSE(Probed(ProbeH264SpsSize, Hex("01020304050607")).ok);
}

TEST(FrameProbes, H264ScalingListsAreSteppedOver)
{
    // High profiles carry chroma format, bit depths and scaling lists before the size; a list
    // ends early once its next scale is 0. chroma_format_idc 3 has twelve list flags.
    for (uint64_t chroma : {1, 3}) {
        SCOPED_TRACE(chroma);
        BitWriter w;
        w.Bits(chroma == 3 ? 244 : 100, 8);
        w.Bits(0, 8);
        w.Bits(40, 8);
        w.Ue(0);
        w.Ue(chroma);
        if (chroma == 3)
            w.Bit(0);  // separate_colour_plane_flag
        w.Ue(0);
        w.Ue(0);
        w.Bit(0);
        w.Bit(1);  // seq_scaling_matrix_present_flag
        const unsigned lists = chroma == 3 ? 12 : 8;
        for (unsigned i = 0; i < lists; ++i) {
            w.Bit(1);
            if (i % 2 == 0) {
                w.Se(-8);  // next scale 0 at once: the list ends
            } else {
                for (unsigned j = 0; j < (i < 6 ? 16u : 64u); ++j)
                    w.Se(j % 3 == 0 ? 5 : -2);
            }
        }
        w.Ue(0);
        w.Ue(0);  // pic_order_cnt_type 0
        w.Ue(2);
        w.Ue(1);
        w.Bit(0);
        w.Ue(44);
        w.Ue(29);
        w.Bit(1);
        w.Bit(1);
        w.Bit(0);
        w.Bit(0);
        w.Bit(1);
        std::vector<uint8_t> nal = Hex("00000001 67");
        const std::vector<uint8_t> payload = Escape(w.Bytes());
        nal.insert(nal.end(), payload.begin(), payload.end());
        EXPECT_EQ(Probed(ProbeH264SpsSize, nal), (Size{true, 720, 480}));
    }
}

TEST(FrameProbes, H264HugeCodesGiveNoSize)
{
    // 32 leading zeros: the value needs more than 32 bits and the size more than 31.
    BitWriter w;
    w.Bits(66, 8);
    w.Bits(0, 8);
    w.Bits(30, 8);
    w.Ue(0);
    w.Ue(0);
    w.Ue(2);
    w.Ue(1);
    w.Bit(0);
    w.Bits(0, 32);
    w.Bits(0xFFFFFFFF, 32);
    w.Ue(10);
    w.Bits(0xFF, 8);
    std::vector<uint8_t> nal = Hex("000001 67");
    nal.insert(nal.end(), w.Bytes().begin(), w.Bytes().end());
    EXPECT_FALSE(Probed(ProbeH264SpsSize, nal).ok);
}

TEST(FrameProbes, Mpeg4ResolutionBoundaries)
{
    const struct {
        uint32_t resolution;
        Size size;
    } cases[] = {
        {1, {true, 176, 144}},  {510, {true, 352, 288}},  {511, {true, 352, 288}},  {1000, {true, 352, 288}},
        {30000, {true, 704, 576}}, {32766, {true, 1920, 1080}}, {32767, {true, 1920, 1080}},
        // Powers of two and one below them: the time increment is one bit narrower than the
        // next power of two up would suggest.
        {512, {true, 352, 288}},  {1023, {true, 640, 480}}, {1024, {true, 640, 480}}, {16383, {true, 704, 576}},
        {16384, {true, 704, 576}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        EXPECT_EQ(Probed(ProbeMpeg4VolSize, Mpeg4Vol(c.resolution, c.size.ok ? c.size.width : 352,
                                                  c.size.ok ? c.size.height : 288)),
                  c.size);
    }
    // With r = 511 the width starts at bit 197; with r = 32766 at bit 203.
    const std::vector<uint8_t> low = Mpeg4Vol(511, 0x1ABC, 1);
    EXPECT_EQ((low[24] >> 2) & 1, 1);  // bit 197 is the width's most significant bit
    EXPECT_EQ(Probed(ProbeMpeg4VolSize, Mpeg4Vol(511, 0x1ABC, 0x0123)), (Size{true, 0x1ABC, 0x0123}));

    EXPECT_FALSE(Probed(ProbeMpeg4VolSize, Mpeg4Vol(1000, 352, 288), 28).ok);
    EXPECT_FALSE(Probed(ProbeMpeg4VolSize, Mpeg4Vol(1000, 352, 288, false)).ok);
    std::vector<uint8_t> noStartCode = Mpeg4Vol(1000, 352, 288);
    noStartCode[16] = 0x02;
    EXPECT_FALSE(Probed(ProbeMpeg4VolSize, noStartCode).ok);
    EXPECT_FALSE(Probed(ProbeMpeg4VolSize, Mpeg4Vol(0, 352, 288)).ok);  // no time resolution
}

TEST(FrameProbes, Mpeg4HeadersReadByTheirSyntax)
{
    // An object layer identifier, no control parameters and no fixed VOP rate, so no time
    // increment field (352x288 at resolution 10000).
    const std::vector<uint8_t> noIncrement =
        Hex("000001b0 01 000001b5 09 00000100 00000120 00c48893 8850b042 41443f");
    EXPECT_EQ(Probed(ProbeMpeg4VolSize, noIncrement), (Size{true, 352, 288}));
    // As an encoder that writes the layer control parameters puts it.
    EXPECT_EQ(Probed(ProbeMpeg4VolSize, ReadFrameFixture("mpeg4_352x288.m4v")), (Size{true, 352, 288}));

    // Hand-built layers: the fields before the size in each of their forms.
    const auto vol = [](bool identifier, uint32_t aspect, bool control, bool vbv, uint32_t shape, bool fixedRate) {
        std::vector<uint8_t> bytes = Hex("000001B0 01 00000120");
        BitWriter w;
        w.Bits(0, 1);
        w.Bits(1, 8);
        w.Bits(identifier, 1);
        if (identifier)
            w.Bits(0x0A, 7);
        w.Bits(aspect, 4);
        if (aspect == 15)
            w.Bits(0x0B0B, 16);
        w.Bits(control, 1);
        if (control) {
            w.Bits(1, 2);
            w.Bits(1, 1);
            w.Bits(vbv, 1);
            if (vbv)
                for (unsigned bits : {15, 1, 15, 1, 15, 1, 3, 11, 1, 15, 1})
                    w.Bits(bits == 1 ? 1 : 0x15, bits);
        }
        w.Bits(shape, 2);
        w.Bits(1, 1);
        w.Bits(30000, 16);
        w.Bits(1, 1);
        w.Bits(fixedRate, 1);
        if (fixedRate)
            w.Bits(1001, 15);
        w.Bits(1, 1);
        w.Bits(1280, 13);
        w.Bits(1, 1);
        w.Bits(720, 13);
        w.Bits(1, 1);
        bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        Size size;
    } cases[] = {
        {"plain", vol(false, 1, false, false, 0, false), {true, 1280, 720}},
        {"identifier", vol(true, 1, false, false, 0, true), {true, 1280, 720}},
        {"extended aspect ratio", vol(true, 15, false, false, 0, false), {true, 1280, 720}},
        {"control parameters", vol(false, 1, true, false, 0, true), {true, 1280, 720}},
        {"buffer parameters", vol(true, 15, true, true, 0, true), {true, 1280, 720}},
        {"binary shape", vol(false, 1, false, false, 1, false), {false, 0, 0}},
        {"binary only", vol(false, 1, false, false, 2, false), {false, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Probed(ProbeMpeg4VolSize, c.bytes), c.size);
        // Cut before the height's marker bit: no size.
        EXPECT_FALSE(Probed(ProbeMpeg4VolSize, c.bytes, int64_t(c.bytes.size()) - 1).ok);
    }
}

TEST(FrameProbes, ThermalHeaders)
{
    auto thermal = [](uint8_t version, uint8_t depth, uint8_t scale, uint8_t zero, uint32_t w, uint32_t h,
                      size_t dataBytes) {
        const size_t header = version == 1 ? 40 : version == 2 ? 48 : 92;
        std::vector<uint8_t> bytes(header + dataBytes, 0);
        bytes[0] = version;
        bytes[1] = depth;
        bytes[2] = scale;
        bytes[3] = zero;
        if (version >= 2) {
            const std::vector<uint8_t> words = Hex(U32(w) + U32(h));
            std::copy(words.begin(), words.end(), bytes.begin() + 36);
        }
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        Size size;
    } cases[] = {
        {"v1 80x60", thermal(1, 8, 0, 0, 0, 0, 9840), {true, 400, 300}},
        {"v1 short", thermal(1, 8, 0, 0, 0, 0, 9839), {false, 0, 0}},
        {"v2 160x120 scale 3", thermal(2, 16, 3, 0, 160, 120, 39360), {true, 1600, 1200}},
        {"v2 160x120 scale 1", thermal(2, 16, 1, 0, 160, 120, 39360), {true, 800, 600}},
        {"v3 80x60", thermal(3, 8, 2, 0, 80, 60, 9840), {true, 400, 300}},
        {"byte 3 set", thermal(2, 16, 3, 1, 160, 120, 39360), {false, 0, 0}},
        {"depth 12", thermal(1, 12, 0, 0, 0, 0, 9840), {false, 0, 0}},
        {"scale 4", thermal(1, 8, 4, 0, 0, 0, 9840), {false, 0, 0}},
        {"other sensor", thermal(2, 8, 0, 0, 320, 240, 160000), {false, 0, 0}},
        {"version 4", thermal(3, 8, 0, 0, 80, 60, 9840), {false, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = c.data;
        if (std::string(c.name) == "version 4")
            data[0] = 4;
        EXPECT_EQ(Probed(ProbeThermalSize, data), c.size);
    }
    EXPECT_FALSE(Probed(ProbeThermalSize, Hex("01"), 1).ok);
}

TEST(FrameProbes, ThermalWrapperCarriesH264)
{
    const std::vector<uint8_t> sps = Sps(0, 21, 17, true);
    auto wrap = [&](uint8_t variant, uint32_t length) {
        std::vector<uint8_t> bytes = Hex("000000000000" + U32(length) + Be(variant, 1) + "000000");
        bytes.resize(variant == 1 ? 34 : 14, 0);
        bytes.insert(bytes.end(), sps.begin(), sps.end());
        return bytes;
    };
    const uint32_t n = uint32_t(sps.size());
    EXPECT_EQ(Probed(ProbeThermalWrapperSize, wrap(0, n)), (Size{true, 352, 288}));
    EXPECT_EQ(Probed(ProbeThermalWrapperSize, wrap(1, n)), (Size{true, 352, 288}));
    EXPECT_FALSE(Probed(ProbeThermalWrapperSize, wrap(2, n)).ok);
    EXPECT_FALSE(Probed(ProbeThermalWrapperSize, wrap(0, n + 1)).ok);
    EXPECT_FALSE(Probed(ProbeThermalWrapperSize, wrap(0, 0)).ok);
    EXPECT_FALSE(Probed(ProbeThermalWrapperSize, wrap(0, n), 13).ok);
}
