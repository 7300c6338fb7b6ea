#pragma once

// The directory-server log-in exchange: hello 65 (user name), challenge 15, answer 16 (the
// challenge enciphered under a key from the password's MD5 digest), result 2, confirmation 3.

#include "MessageBytes.h"
#include "PacketHeader5A.h"
#include "WireFields.h"

#include <cstdint>
#include <span>
#include <string_view>

class INetConnection;

namespace ServerConn {

enum DSLoginCode : uint8_t {
    kDSLoginResult = 2,
    kDSLoginConfirm = 3,
    kDSChallenge = 15,
    kDSLoginAnswer = 16,
    kDSHello = 65,
};

using DSHelloBody = TextField<20>;
using DSChallenge = ByteField<16>;
using DSLoginAnswer = ByteField<16>;

struct DSLoginResult {
    uint8_t decoded = 0;
    uint32_t result = 0;  // 0 success
    uint8_t hasBasic = 0;
    uint32_t sessionId = 0;
    uint32_t address = 0;  // IPv4, host order
    uint16_t port = 0;
    uint16_t flagWord = 0;
    uint32_t unused1 = 0;
    uint8_t hasVerification = 0;
    uint8_t unused2 = 0;
    uint8_t verificationKind = 0;  // non-zero asks for a verification
    uint32_t verificationValue = 0;
    ByteField<17> verificationText{};
    uint8_t hasText = 0;
    TextField<40> text{};
    uint8_t hasTail = 0;
    uint32_t valueA = 0;
    uint32_t valueB = 0;
};

struct DSLoginConfirmBody {
    uint16_t tcpPort = 0;
    uint16_t loginPort = 0;
    uint16_t udpPort = 0;
    std::span<const uint32_t> addresses;  // host order; referenced, not copied
    uint16_t flags = 0;
};

// True when the whole name fitted; a longer name is cut to 20 bytes either way. Not lower-cased.
bool InitDSHello(DSHelloBody& body, std::string_view userName);
MessageBytes WriteDSHello(const PacketHeader5A& header, const DSHelloBody& body);
int SendDSHello(INetConnection* connection, const PacketHeader5A& header, const DSHelloBody& body);

bool DecodeDSChallenge(const uint8_t* body, uint32_t length, DSChallenge& challenge);

// keyText: 32 hexadecimal digits (the password's MD5 digest text); cut or zero-padded to 32.
bool ComputeDSLoginAnswer(DSLoginAnswer& answer, std::string_view keyText, const DSChallenge& challenge);
MessageBytes WriteDSLoginAnswer(const PacketHeader5A& header, const DSLoginAnswer& answer);
int SendDSLoginAnswer(INetConnection* connection, const PacketHeader5A& header, const DSLoginAnswer& answer);

bool DecodeDSLoginResult(const uint8_t* body, uint32_t length, DSLoginResult& result);

void InitDSLoginConfirm(DSLoginConfirmBody& body, uint16_t tcpPort, uint16_t loginPort, uint16_t udpPort,
                        uint16_t count, const uint32_t* addresses, uint16_t flags);
// The message is as long as the header says; a body that does not fill it exactly throws
// buffer_exception.
MessageBytes WriteDSLoginConfirm(const PacketHeader5A& header, const DSLoginConfirmBody& body);
int SendDSLoginConfirm(INetConnection* connection, const PacketHeader5A& header, const DSLoginConfirmBody& body);

}  // namespace ServerConn
