#pragma once

// Sorting of media frames by their type byte into video kinds and audio codes, and the
// picture size read from the stream's own headers for frames with mark 0.

#include "MSMediaPackets.h"

#include <cstdint>

namespace ServerConn {

struct MediaFrameInfo {
    uint8_t* payload = nullptr;
    uint32_t payloadLength = 0;
    uint32_t frameWord = 0;
    uint16_t frameValue = 0;
    uint8_t frameMark = 0;
    uint32_t frameTime = 0;
    uint32_t timeWord2 = 0;
    int32_t width = 0;  // 0 when not derived
    int32_t height = 0;
    uint32_t kind = 0;        // video kind 2, 3, 5, 7, 8 or an audio code
    uint8_t frameFlags = 0;   // video only
    uint8_t hasExtension = 0; // the payload starts with an extension block
    uint8_t* typed = nullptr;
    uint32_t typedLength = 0;
};

bool IsVideoFrameType(uint8_t type);
bool IsAudioFrameType(uint8_t type);
bool HasFrameExtension(uint8_t type);
uint32_t GetVideoKind(uint8_t type);       // 0 for a type that is not video
uint8_t GetVideoFrameFlags(uint8_t type);  // 0 for a type that is not video
uint32_t GetAudioCode(uint8_t type);       // 0 for a type that is not audio

// Classifies the frame and fills info; false for a type that is neither video nor audio, and
// for a frame too short for its extension block. Rewrites in the frame's bytes the stream
// handle (offset 16 of the frame header) and the two extension words into host order.
bool GetMediaFrameInfo(const MSMediaFrame& frame, MediaFrameInfo& info);

}  // namespace ServerConn
