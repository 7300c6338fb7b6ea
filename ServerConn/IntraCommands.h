#pragma once

// Intra commands: requests to a device behind a media server, each a PacketHeader90 with
// the target and a body, written into the intra channel's own buffer; and their replies.

#include "WireFields.h"

#include <array>
#include <cstdint>

namespace ServerConn {

enum IntraCode : uint8_t {
    kIntraGetMailInfo = 25,
    kIntraGetNTPInfo = 28,
    kIntraTMALInfo = 116,
    kIntraLinuxTestCmd = 107,
    kIntraMailInfoReply = 153,
    kIntraNTPInfoReply = 156,
    kIntraTMALInfoReply = 228,
    kIntraLinuxTestCmdReply = 219,
};

struct MailInfoRecord {
    static constexpr uint8_t kListSize = 5;

    TextField<64> text1{};
    TextField<64> text2{};
    uint8_t value1 = 0;
    TextField<64> text3{};
    TextField<64> text4{};
    // (flag byte & 0xF0) != 0, then bits 0 to 3, each 0 or 1.
    std::array<uint8_t, 5> flags{};
    std::array<TextField<32>, 4> texts5to8{};
    TextField<64> text9{};
    TextField<256> text10{};
    uint8_t listCount = 0;  // at most kListSize
    std::array<TextField<64>, kListSize> list{};
    uint8_t hasText11 = 0;
    TextField<32> text11{};
};

struct NTPInfoRecord {
    uint16_t value1 = 0;
    uint16_t value2 = 0;
    TextField<32> server{};
    uint8_t value3 = 0;
    uint32_t value4 = 0;
    uint32_t value5 = 0;
    uint32_t value6 = 0;
    uint32_t value7 = 0;
    uint8_t value8 = 0;
};

struct TMALInfoRecord {
    uint8_t leading = 0;  // never sent
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    uint32_t valueC = 0;
    uint8_t valueD = 0;
    uint32_t valueE = 0;
    uint8_t byteF = 0;
    uint8_t byteG = 0;
};

// A command line for the device, or its output.
struct LinuxTestCmdRecord {
    static constexpr uint32_t kMaxData = 1024;

    uint32_t length = 0;
    std::array<uint8_t, kMaxData> data{};
};

// Each encoder writes the whole command at the start of buffer and returns its length;
// buffer_exception when the capacity cannot take it.
uint32_t EncodeIntraGetMailInfo(uint32_t target, uint8_t* buffer, uint32_t capacity);
uint32_t EncodeIntraGetNTPInfo(uint32_t target, uint8_t* buffer, uint32_t capacity);
uint32_t EncodeIntraGetTMALInfo(uint32_t target, uint8_t* buffer, uint32_t capacity);
uint32_t EncodeIntraCtlTMALInfo(uint32_t target, uint8_t* buffer, uint32_t capacity, const TMALInfoRecord& record);
// buffer_exception also for a record that claims more than kMaxData bytes.
uint32_t EncodeIntraLinuxTestCmd(uint32_t target, uint8_t* buffer, uint32_t capacity,
                                 const LinuxTestCmdRecord& record);

// Decoders get the reply body (after the 16-byte header).
bool DecodeIntraMailInfo(const uint8_t* body, uint32_t length, MailInfoRecord& record);
bool DecodeIntraNTPInfo(const uint8_t* body, uint32_t length, NTPInfoRecord& record);
bool DecodeIntraTMALInfo(const uint8_t* body, uint32_t length, TMALInfoRecord& record);
bool DecodeIntraLinuxTestCmd(const uint8_t* body, uint32_t length, LinuxTestCmdRecord& record);

}  // namespace ServerConn
