#pragma once

// List replies of the directory-server session. Every decoder gets the body after the 8-byte
// header and returns the list head and its entries, or false for a malformed body.

#include "WireFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ServerConn {

enum DSReplyCode : uint8_t {
    kDSReply35 = 35,
    kDSReply67 = 67,
    kDSReply88 = 88,
    kDSReply100 = 100,
    kDSReply102 = 102,
    kDSReply110 = 110,
    kDSDeviceList = 113,
    kDSReply118 = 118,
    kDSReply122 = 122,
    kDSReply123 = 123,
};

struct DSListHead {
    uint32_t total = 0;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct DSKindListHead {
    uint32_t total = 0;
    uint32_t first = 0;
    uint8_t kind = 0;  // wire kind, see DSKindFromWire
    uint32_t count = 0;
};

struct DSDeviceEntry {
    uint32_t deviceId = 0;
    TextField<40> name{};  // UTF-8
    TextField<20> deviceIdText{};
    uint8_t state = 0;
};

struct DSDeviceList {
    DSListHead head;
    std::vector<DSDeviceEntry> entries;
};

struct DSReply67Entry {
    // Derived from the device-ID text: the entry's first u32 on the wire is not a camera
    // number the other lists can be matched by, so it is read and dropped.
    uint32_t value = 0;
    TextField<40> name{};
    TextField<20> deviceIdText{};
    ByteField<16> block{};
};

struct DSReply67 {
    DSListHead head;
    std::vector<DSReply67Entry> entries;
};

struct DSAddressBlock {
    uint32_t address = 0;
    std::array<uint16_t, 6> numbers{};  // 4 to 6 only in format 2
    uint16_t count = 0;
    std::vector<uint32_t> addresses;
    uint16_t value = 0;
    TextField<16> textA{};
    TextField<16> textB{};
};

struct DSDevicePair {
    TextField<20> deviceIdText{};
    TextField<40> name{};
};

struct DSReply35Entry {
    DSAddressBlock block;
    uint32_t pairCount = 0;
    std::vector<DSDevicePair> pairs;
};

struct DSReply35 {
    DSKindListHead head;
    std::vector<DSReply35Entry> entries;
};

struct DSReply122Entry {
    std::array<DSAddressBlock, 2> blocks;
    TextField<20> deviceIdText{};
    TextField<40> name{};
};

// Replies 122 and 123; format 1 for 122.
struct DSReply122 {
    DSKindListHead head;
    uint8_t format = 1;
    std::vector<DSReply122Entry> entries;
};

struct DSReply118Entry {
    TextField<20> deviceIdText{};
    std::array<uint32_t, 3> values{};
};

struct DSReply118 {
    uint8_t kind = 0;
    uint32_t count = 0;
    std::vector<DSReply118Entry> entries;
};

struct DSReply110Entry {
    uint32_t value1 = 0;
    uint32_t address = 0;
    std::array<uint16_t, 3> numbers{};
    uint16_t count = 0;
    std::vector<uint32_t> addresses;
    uint16_t value2 = 0;
    TextField<20> text{};
    uint16_t cipherLength = 0;
    std::vector<uint8_t> cipher;  // Base64 text of a DES-enciphered value, without terminator
};

struct DSReply110 {
    DSListHead head;
    std::vector<DSReply110Entry> entries;
};

struct DSReply88Entry {
    TextField<20> deviceIdText{};
    uint32_t value = 0;
};

struct DSReply88 {
    DSListHead head;
    std::vector<DSReply88Entry> entries;
};

struct DSReply100Entry {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint32_t length = 0;
    std::string text;  // UTF-8, up to its first zero byte
};

struct DSReply100 {
    DSListHead head;
    std::vector<DSReply100Entry> entries;
    uint8_t hasTail = 0;
    std::vector<uint32_t> tail;  // count values when present
};

struct DSReply102Entry {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

struct DSReply102 {
    DSListHead head;
    std::vector<DSReply102Entry> entries;
};

bool DecodeDSDeviceList(const uint8_t* body, uint32_t length, DSDeviceList& list);
bool DecodeDSReply67(const uint8_t* body, uint32_t length, DSReply67& list);
bool DecodeDSReply35(const uint8_t* body, uint32_t length, DSReply35& list);
bool DecodeDSReply122(const uint8_t* body, uint32_t length, DSReply122& list);
bool DecodeDSReply123(const uint8_t* body, uint32_t length, DSReply122& list);
bool DecodeDSReply118(const uint8_t* body, uint32_t length, DSReply118& list);
bool DecodeDSReply110(const uint8_t* body, uint32_t length, DSReply110& list);
bool DecodeDSReply88(const uint8_t* body, uint32_t length, DSReply88& list);
bool DecodeDSReply100(const uint8_t* body, uint32_t length, DSReply100& list);
bool DecodeDSReply102(const uint8_t* body, uint32_t length, DSReply102& list);

}  // namespace ServerConn
