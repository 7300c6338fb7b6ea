#pragma once

#include "Media/TimeConversion.h"

#include <cstdint>

namespace ServerMan {

// One received media frame as the application sees it; the payload is valid only during the
// call that hands the record over.
struct MediaFrame {
    std::uint32_t camera = 0; // number of the camera on its server
    const std::uint8_t* payload = nullptr;
    std::uint32_t length = 0;
    std::uint32_t headerWord0 = 0;
    std::uint16_t frameNumber = 0;
    std::uint8_t fragment = 0;
    std::uint32_t date = 0; // yyyymmdd, UTC
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint32_t seconds = 0;
    std::uint32_t microseconds = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t kind = 0; // 2, 3, 5, 7 and 8 are video
    std::uint8_t attribute = 0;
    std::uint8_t variant = 0;
    const std::uint8_t* record = nullptr; // the connection's frame record, valid only during the call
    std::uint32_t recordLength = 0;
};

// A playback request: option 1 or 2, attribute byte, speed code, and the window with the
// position to start from.
struct PlaybackRequest {
    std::uint32_t option = 1;
    std::uint8_t attribute = 0;
    std::uint32_t speed = 1;
    PackedTime start;
    PackedTime end;
    PackedTime position;
};

struct PlaybackRange {
    PackedTime start;
    PackedTime end;
    PackedTime position;
};

} // namespace ServerMan
