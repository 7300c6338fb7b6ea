#pragma once

// The media-server log-in exchange: request 1 (user name, connection kind), challenge 2,
// digest 3 over name, password and challenge, result 4.

#include "MessageBytes.h"
#include "PacketHeaderB0.h"
#include "WireFields.h"

#include <cstdint>
#include <string_view>

class INetConnection;

namespace ServerConn {

enum MSLoginCode : uint8_t {
    kMSLoginRequest = 1,
    kMSLoginChallenge = 2,
    kMSLoginAnswer = 3,
    kMSLoginResult = 4,
};

struct MSLoginRequestBody {
    static constexpr uint32_t kSize = 46;

    TextField<32> userName{};  // lower-cased
    uint32_t kind = 0;         // 1 command connection or probe, 2 media connection
    uint32_t cameraKey = 0;
    uint32_t streamValue = 0;
    uint8_t access = 0;  // 2 direct, 1 through a directory server
    uint8_t reserved = 0;
};

struct MSLoginResult {
    uint32_t value1 = 0;
    uint32_t value2 = 0;  // 0 when the reply carries only the first value
};

using MSChallenge = ByteField<16>;
using MSLoginDigest = ByteField<16>;

// True when the whole name fitted; a longer name is cut to 32 bytes either way.
bool InitMSLoginRequest(MSLoginRequestBody& body, std::string_view userName, uint32_t kind, uint32_t cameraKey,
                        uint32_t streamValue, uint8_t access, uint8_t reserved);
MessageBytes WriteMSLoginRequest(const PacketHeaderB0& header, const MSLoginRequestBody& body);
int SendMSLoginRequest(INetConnection* connection, const PacketHeaderB0& header, const MSLoginRequestBody& body);

bool DecodeMSChallenge(const uint8_t* body, uint32_t length, MSChallenge& challenge);

// What became of a log-in digest: made from the texts whole, made from a text cut to 32 bytes,
// or not made (the crypto library could not), when it is to be sent nowhere.
enum class MSDigest { Made, TextCut, NotMade };

// MD5 of the lower-cased name, the password (each cut to 32 bytes) and the challenge.
MSDigest ComputeMSLoginDigest(MSLoginDigest& digest, std::string_view userName, std::string_view password,
                              const MSChallenge& challenge);
MessageBytes WriteMSLoginAnswer(const PacketHeaderB0& header, const MSLoginDigest& digest);
int SendMSLoginAnswer(INetConnection* connection, const PacketHeaderB0& header, const MSLoginDigest& digest);

bool DecodeMSLoginResult(const uint8_t* body, uint32_t length, MSLoginResult& result);

// The server kind a log-in result's second value names: 0 none, 2 (16), 4 (18), 3 (19), else 1.
uint32_t ServerKindOf(uint32_t value2);

}  // namespace ServerConn
