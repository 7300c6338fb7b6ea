#pragma once

// Recording, alarm and log replies and notices of a media-server command connection:
// recorded times (19), days (34), hours (21), minutes (23), log items (45), the log/alarm
// notice (179), the device alarm (124) and notice 35. The alarm list reply (44) shares the
// pair list of MSCommandReplies.h.

#include "WireFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ServerConn {

struct MSRecTime {
    std::array<uint32_t, 3> values{};
};

struct MSRecTimeList {
    std::vector<MSRecTime> times;
};

struct MSRecDate {
    uint32_t value = 0;
    std::vector<uint32_t> days;
};

struct MSRecHour {
    std::array<uint32_t, 2> values{};
    ByteField<24> hours{};
};

struct MSRecMinu {
    std::array<uint32_t, 3> values{};
    ByteField<60> minutes{};
};

struct MSLogItem {
    std::array<uint32_t, 6> values{};
    std::string textA;  // raw bytes as received
    std::string textB;
    std::array<uint32_t, 2> values2{};
    std::string textC;
    std::string textD;
};

struct MSLogItemList {
    std::vector<MSLogItem> items;
};

struct MSLogAlarm {
    static constexpr uint32_t kMaxMemo = 256;

    std::array<uint32_t, 5> values{};
    uint32_t memoSize = 0;
    ByteField<kMaxMemo> memo{};
};

struct MSDeviceAlarm {
    std::array<uint32_t, 5> values{};
    ByteField<128> data{};
};

struct MSNotice35 {
    uint32_t value = 0;
    TextField<64> text{};
};

bool DecodeMSRecTime(const uint8_t* body, uint32_t length, MSRecTimeList& list);
bool DecodeMSRecDate(const uint8_t* body, uint32_t length, MSRecDate& date);
bool DecodeMSRecHour(const uint8_t* body, uint32_t length, MSRecHour& hour);
bool DecodeMSRecMinu(const uint8_t* body, uint32_t length, MSRecMinu& minute);
bool DecodeMSLogItems(const uint8_t* body, uint32_t length, MSLogItemList& list);
bool DecodeMSLogAlarm(const uint8_t* body, uint32_t length, MSLogAlarm& alarm);
bool DecodeMSDeviceAlarm(const uint8_t* body, uint32_t length, MSDeviceAlarm& alarm);
bool DecodeMSReply35(const uint8_t* body, uint32_t length, MSNotice35& notice);

}  // namespace ServerConn
