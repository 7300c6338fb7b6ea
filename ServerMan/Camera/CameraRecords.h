#pragma once

// Records of the camera requests and replies that the managers pass between the application
// and the camera items. Records handed with an event live only for the call.

#include "ServerConn/IMSOnlineCmd.h"
#include "ServerConn/MSCommandRequests.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ServerMan {

// Stream quality of a camera: value, first code (stream kind), second code (frame rate).
struct CameraQuality {
    std::uint16_t value = 0;
    std::uint8_t firstCode = 0;
    std::uint8_t secondCode = 0;
    bool operator==(const CameraQuality&) const = default;
};

// A generic on-line command and its reply.
struct OnlineCommandRecord {
    std::uint32_t code = 0;
    std::uint32_t sub = 0;
    std::array<std::uint32_t, 4> words{};
};

// A PTZ position (bits 0 to 2 of validity say which of x, y and z are set), a preset, a
// digital output and a preset schedule, as the media server's channels carry them.
using PTZPositionRecord = ::MSPtzPosition;
using PresetInfoRecord = ::MSPresetRecord;
using ControlDORecord = ::MSControlDORecord;
using PresetScheduleRecord = ServerConn::MSPresetSchedule;

struct SDRecordStatusRecord {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// Where a camera fetches a firmware image from.
struct ImageSourceRecord {
    std::wstring firstText;
    std::wstring host;
    std::uint16_t port = 0;
    std::wstring user;
    std::wstring password;
    std::wstring lastText;
};

} // namespace ServerMan
