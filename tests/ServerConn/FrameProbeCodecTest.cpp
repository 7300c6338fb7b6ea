// The frame-size probes against libavcodec's coded sizes, over every checked-in bitstream of
// tests/ServerConn/frames (1088 rows are reported as 1080, as the probe does).
#include "FrameFixtures.h"
#include "FrameSizeProbes.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace ServerConn;
using namespace servermsg_test;

namespace {

// Stays 0x0 when decoding fails, which the test below notices by the width.
struct CodedSize {
    int width = 0;
    int height = 0;
};

// Sends the whole stream as one packet and takes the size from the decoder's context once a first
// frame is out.
CodedSize DecodeCodedSize(AVCodecID id, const std::vector<uint8_t>& stream)
{
    CodedSize size;
    const AVCodec* codec = avcodec_find_decoder(id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = 1;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // av_new_packet adds the padding that libavcodec may read past the end of the data; the vector
    // has none.
    if (avcodec_open2(context, codec, nullptr) == 0 && av_new_packet(packet, int(stream.size())) == 0) {
        std::memcpy(packet->data, stream.data(), stream.size());
        avcodec_send_packet(context, packet);
        // The null packet starts draining, so a decoder that holds its first frame back for
        // reordering gives it out now.
        avcodec_send_packet(context, nullptr);
        // The context's coded size still has the rows that cropping removes from the frame's own
        // height.
        if (avcodec_receive_frame(context, frame) == 0)
            size = {context->coded_width, context->coded_height};
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return size;
}

}  // namespace

TEST(FrameProbesAgainstDecoder, EveryFixtureGivesTheDecodersCodedSize)
{
    size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SERVERMSG_FRAMES_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (extension != ".h264" && extension != ".m4v")
            continue;
        SCOPED_TRACE(name);
        const bool h264 = extension == ".h264";
        const std::vector<uint8_t> stream = ReadFrameFixture(name);
        const CodedSize coded = DecodeCodedSize(h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4, stream);
        // Without a decoded frame there is nothing to compare the probe with.
        ASSERT_GT(coded.width, 0);
        int32_t width = 0, height = 0;
        const bool probed = h264 ? ProbeH264SpsSize(stream.data(), int64_t(stream.size()), width, height)
                                 : ProbeMpeg4VolSize(stream.data(), int64_t(stream.size()), width, height);
        ASSERT_TRUE(probed);
        EXPECT_EQ(width, coded.width);
        // 1080 is no multiple of 16, so such pictures are coded as 68 macroblock rows, 68 * 16 =
        // 1088.
        EXPECT_EQ(height, coded.height == 1088 ? 1080 : coded.height);
        ++checked;
    }
    // An empty directory would otherwise pass without one comparison.
    EXPECT_GE(checked, 11u);
}
