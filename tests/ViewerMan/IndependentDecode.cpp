/*
 * Decodes a stream with bare libavcodec, reads a snapshot file back and measures how far two
 * pictures differ. Both sources give the same layout of unpadded top-down rows, so the comparison
 * can walk the two byte arrays in step. A failed decode or read gives an empty picture, which the
 * comparison answers with -1, below the thresholds its callers set.
 */
#include "IndependentDecode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace viewerman_test {

RgbPicture DecodeFirstPicture(const std::vector<uint8_t>& stream, bool h264)
{
    RgbPicture result;
    const AVCodec* codec = avcodec_find_decoder(h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // av_new_packet adds the zeroed padding that libavcodec's readers may run into past the end of
    // the data.
    if (avcodec_open2(context, codec, nullptr) == 0 && av_new_packet(packet, static_cast<int>(stream.size())) == 0) {
        std::copy(stream.begin(), stream.end(), packet->data);
        avcodec_send_packet(context, packet);
        // The null packet starts draining, so a picture held back for reordering comes out
        // although no further frame follows.
        avcodec_send_packet(context, nullptr);
        if (avcodec_receive_frame(context, frame) == 0) {
            result.width = frame->width;
            result.height = frame->height;
            result.bgr.resize(static_cast<size_t>(frame->width) * frame->height * 3);
            // Source and target sizes are equal, so this changes only the pixel format.
            SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                                frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr,
                                                nullptr, nullptr);
            uint8_t* planes[4] = {result.bgr.data(), nullptr, nullptr, nullptr};
            int strides[4] = {frame->width * 3, 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            sws_freeContext(scaler);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return result;
}

RgbPicture ReadBmp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RgbPicture picture;
    // 54 bytes are the 14-byte file header and the 40-byte info header, which covers the fixed
    // offsets read below. A file that could not be opened is empty and ends here too.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M')
        return picture;
    const auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    const int width = static_cast<int>(u32(18));
    const int height = static_cast<int>(u32(22));
    const uint32_t offset = u32(10);
    const int bits = file[28] | file[29] << 8;
    // BMP rows are padded to 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (bits != 24 || width <= 0 || height <= 0 || file.size() < offset + stride * height)
        return picture;
    picture.width = width;
    picture.height = height;
    // The file stores the bottom row first, so reading backwards gives top-down rows; the padding
    // is left out.
    for (int row = height - 1; row >= 0; --row) {
        const auto* start = file.data() + offset + stride * row;
        picture.bgr.insert(picture.bgr.end(), start, start + width * 3);
    }
    return picture;
}

double Psnr(const RgbPicture& a, const RgbPicture& b)
{
    if (a.width != b.width || a.height != b.height || a.bgr.size() != b.bgr.size() || a.bgr.empty())
        return -1;
    double squared = 0;
    for (size_t i = 0; i < a.bgr.size(); ++i) {
        const double d = static_cast<double>(a.bgr[i]) - b.bgr[i];
        squared += d * d;
    }
    if (squared == 0)
        return std::numeric_limits<double>::infinity();
    // If every byte is off by 1, the mean squared error is 1 and the result about 48.1 dB.
    return 10 * std::log10(255.0 * 255.0 * a.bgr.size() / squared);
}

}  // namespace viewerman_test
