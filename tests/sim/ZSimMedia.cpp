/*
 * Builds the byte stream of a simulated media server in layers. A bitstream becomes a frame,
 * frames are packed with their headers into a list, and the list is cut into numbered segments for
 * sending. Nothing is kept between calls, so the caller supplies the next frame number, list id
 * and sequence.
 */
#include "ZSimMedia.h"

#include "SimBytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zsim {

using nvrsim::SimWriter;

ZFrame MakeFrame(uint8_t type, const std::vector<uint8_t>& bitstream)
{
    ZFrame frame;
    frame.type = type;
    if (type == kTypeMpeg4Ext || type == kTypeH264) {
        SimWriter w;
        w.Byte(10).Byte(0).Dword(0x01020304).Dword(0x05060708);
        frame.payload = w.Data();
    }
    frame.payload.insert(frame.payload.end(), bitstream.begin(), bitstream.end());
    return frame;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing fixture throws here instead of passing as an empty frame.
    if (!in)
        throw std::runtime_error("zsim: cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> FramePacket(const ZFrame& frame, uint32_t cameraKey, uint32_t time, uint16_t number)
{
    SimWriter w;
    w.Dword(1).Dword(time).Dword(0).Byte(frame.type).Byte(0).Word(number).Dword(cameraKey).Bytes(frame.payload);
    return w.Data();
}

std::vector<uint8_t> FrameList(const std::vector<ZFrame>& frames, uint32_t cameraKey, uint32_t time, uint16_t number)
{
    SimWriter w;
    for (const ZFrame& frame : frames) {
        // The number is 16 bits wide, so the frame after 65535 is numbered 0.
        const std::vector<uint8_t> packet = FramePacket(frame, cameraKey, time, number++);
        // The length counts the entry's own 8 bytes as well as the packet.
        const uint32_t entry = uint32_t(packet.size()) + 8;
        // The length goes out as middle, low, then high byte: 0x012345 is sent as 23 45 01.
        w.Byte(uint8_t(entry >> 8)).Byte(uint8_t(entry)).Byte(uint8_t(entry >> 16));
        w.Byte(0).Dword(0).Bytes(packet);
    }
    return w.Data();
}

std::vector<std::vector<uint8_t>> Segments(const std::vector<uint8_t>& list, uint32_t listId, uint32_t sequence,
                                           uint16_t payload)
{
    // Rounds up, so 2500 bytes at a payload of 1000 make three segments, the last holding 500.
    const size_t total = (list.size() + payload - 1) / payload;
    // Total and index have 12 bits each in the segment header, hence the limit of 4095.
    if (total == 0 || total > 4095)
        throw std::runtime_error("zsim: a frame list of 1 to 4095 segments");
    std::vector<std::vector<uint8_t>> out;
    for (size_t i = 0; i < total; ++i) {
        const size_t at = i * payload;
        const size_t n = std::min<size_t>(payload, list.size() - at);
        const uint32_t index = uint32_t(i + 1);
        SimWriter w;
        w.Dword(sequence + uint32_t(i)).Dword(listId).Byte(uint8_t(total)).Byte(uint8_t(index)).Word(uint16_t(n));
        // The upper four bits of total and index share one byte. Segment 257 of 300 has low bytes
        // 0x2C and 0x01 above and 0x11 here.
        w.Byte(0xF0).Byte(uint8_t(((total >> 8) << 4) | (index >> 8))).Word(0);
        w.Bytes(std::vector<uint8_t>(list.begin() + long(at), list.begin() + long(at + n)));
        out.push_back(w.Data());
    }
    return out;
}

}  // namespace zsim
