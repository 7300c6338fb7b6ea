#pragma once

// Records of the camera requests and replies that the managers pass between the application
// and the camera items. Records handed with an event live only for the call.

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

// A PTZ position; bits 1, 2 and 4 of valid say which of x, y and z are set.
struct PTZPositionRecord {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    std::uint32_t valid = 0;
};

struct PresetInfoRecord {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct PresetPair {
    std::uint32_t number = 0;
    std::uint32_t value = 0;
};

struct SDRecordStatusRecord {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct ControlDORecord {
    std::uint8_t on = 0;
    std::uint32_t value = 0;
};

struct PresetScheduleEntry {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    std::uint32_t value = 0;
};

struct PresetScheduleSlot {
    std::uint8_t value = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct PresetScheduleRecord {
    std::uint8_t flag = 0;
    std::vector<PresetScheduleEntry> entries;
    std::vector<PresetScheduleSlot> slots;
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
