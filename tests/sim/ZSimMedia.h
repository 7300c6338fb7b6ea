#pragma once

// The media a simulated media server streams: single frames behind their 20-byte header,
// frame lists, and their cutting into numbered segments.

#include "ZSimState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zsim {

// Frame types the client sorts as MPEG-4 without and with an extension block, and H.264.
constexpr uint8_t kTypeMpeg4 = 48;
constexpr uint8_t kTypeMpeg4Ext = 80;
constexpr uint8_t kTypeH264 = 96;

// A fixture file as a frame of the type; types with an extension block get a 10-byte one.
ZFrame MakeFrame(uint8_t type, const std::vector<uint8_t>& bitstream);
std::vector<uint8_t> ReadFile(const std::string& path);

// `number` is the frame's number in its stream, as a media server counts its frames.
std::vector<uint8_t> FramePacket(const ZFrame& frame, uint32_t cameraKey, uint32_t time, uint16_t number);
// Entries of a 3-byte length (protocol 4 and later), 8 bytes of entry header, the frame; the
// frames numbered from `number` on.
std::vector<uint8_t> FrameList(const std::vector<ZFrame>& frames, uint32_t cameraKey, uint32_t time, uint16_t number);
// 16-byte segment headers, kind 0xF0, sequences from `sequence` on.
std::vector<std::vector<uint8_t>> Segments(const std::vector<uint8_t>& list, uint32_t listId, uint32_t sequence,
                                           uint16_t payload);

}  // namespace zsim
