#pragma once

// Replies and notices on a media-server command connection: camera list (17), device
// information (123), quality (25), record quality (101), debug information (129), image update
// (40), camera flags (105), server options (113), analysis result (118), the camera-command
// and intra-command envelopes (32, 121), the preset schedule (42) and the relay check (38).
// Each decoder gets the body after the 16-byte header.

#include "MSCommandRequests.h"
#include "WireFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ServerConn {

struct MSGroupEntry {
    uint8_t nameLength = 0;
    std::string name;  // UTF-8, up to its first zero byte
    std::array<uint32_t, 3> values{};
};

struct MSCameraEntry {
    uint32_t camera = 0;
    uint8_t nameLength = 0;
    std::string name;  // UTF-8, up to its first zero byte
    TextField<20> serial{};
    std::array<uint32_t, 2> values{};
    std::array<uint16_t, 2> shorts{};
    std::array<uint8_t, 3> bytes{};
};

struct MSCameraList {
    std::vector<MSGroupEntry> groups;
    std::vector<MSCameraEntry> cameras;
};

struct MSDeviceInfo {
    uint32_t version = 0;
    uint16_t mainType = 0;
    uint16_t subType = 0;
    std::vector<MSPair> pairs;
};

struct MSQuality {
    uint32_t camera = 0;
    uint16_t value = 0;
    std::array<uint8_t, 3> bytes{};
};

struct MSRecordQuality {
    uint32_t camera = 0;
    uint16_t value = 0;
    std::array<uint8_t, 2> bytes{};
};

struct MSRedebugInfo {
    uint32_t camera = 0;
    uint32_t length = 0;
    std::string text;
};

struct MSTwoValues {
    uint32_t first = 0;
    uint32_t second = 0;
};

using MSUpdateImageResult = MSTwoValues;
using MSAnalyzeResult = MSTwoValues;

struct MSPairList {
    std::vector<MSPair> pairs;
};

bool DecodeMSCameraList(const uint8_t* body, uint32_t length, MSCameraList& list);
bool DecodeMSDeviceInfo(const uint8_t* body, uint32_t length, MSDeviceInfo& info);
bool DecodeMSQuality(const uint8_t* body, uint32_t length, MSQuality& quality);
bool DecodeMSRecordQuality(const uint8_t* body, uint32_t length, MSRecordQuality& quality);
bool DecodeMSRedebugInfo(const uint8_t* body, uint32_t length, MSRedebugInfo& info);
bool DecodeMSUpdateImage(const uint8_t* body, uint32_t length, MSUpdateImageResult& result);
bool DecodeMSExInfo(const uint8_t* body, uint32_t length, MSPairList& list);
bool DecodeMSReply44(const uint8_t* body, uint32_t length, MSPairList& list);
bool DecodeMSServerOption(const uint8_t* body, uint32_t length, uint32_t& flags);
bool DecodeMSAnalyzeResult(const uint8_t* body, uint32_t length, MSAnalyzeResult& result);
// The envelope points into the body; the inner bytes must lie inside it.
bool DecodeMSCameraCommandReply(const uint8_t* body, uint32_t length, MSCommandEnvelope& envelope);
bool DecodeMSIntraCommandReply(const uint8_t* body, uint32_t length, MSIntraEnvelope& envelope);
// The result is kept in the schedule's operation field.
bool DecodeMSPresetSchedule(const uint8_t* body, uint32_t length, MSPresetSchedule& schedule);
bool DecodeMSReply38(const uint8_t* body, uint32_t length, uint32_t& value);

}  // namespace ServerConn
