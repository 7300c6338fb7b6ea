/*
 * Builds and reads the messages of the directory-server log-in. The decoded challenge and the key
 * text go into ComputeDSLoginAnswer, whose 16 bytes are sent back as the answer; the login result
 * then says, through its has-flags, which groups of fields arrived. The Send functions only
 * combine the matching Write function with the send and return its result.
 */
#include "DSLoginMessages.h"

#include "DecodeGuard.h"
#include "TLib/DesCrypt.h"
#include "TLib/HexText.h"

#include <string>

namespace ServerConn {

bool InitDSHello(DSHelloBody& body, std::string_view userName)
{
    return SetField(body, userName);
}

MessageBytes WriteDSHello(const PacketHeader5A& header, const DSHelloBody& body)
{
    // The size comes from the body itself, not from header.bodyLength, so the caller must keep the
    // two in agreement.
    return WriteMessage(PacketHeader5A::kSize + uint32_t(body.size()), [&](CPutBuffer& put) {
        PutPacketHeader5A(put, header);
        PutField(put, body);
    });
}

bool DecodeDSChallenge(const uint8_t* body, uint32_t length, DSChallenge& challenge)
{
    return DecodeGuarded(challenge, [&](DSChallenge& c) {
        CGetBuffer get(body, length);
        GetField(get, c);
    });
}

// Enciphers the challenge as two separate 8-byte blocks under the same key pair. On false the
// answer may already hold its first half, so it must not be used.
bool ComputeDSLoginAnswer(DSLoginAnswer& answer, std::string_view keyText, const DSChallenge& challenge)
{
    std::string hex(keyText.substr(0, 32));
    // The key text is cut or zero-filled to 32 characters, which stand for 16 bytes: the first 8
    // form key1, the last 8 key2.
    hex.resize(32, '\0');
    const std::string key = HexToBytes16(hex);
    const std::string key1 = key.substr(0, 8);
    const std::string key2 = key.substr(8, 8);
    const char* plain = reinterpret_cast<const char*>(challenge.data());
    for (size_t half = 0; half < 2; ++half) {
        // The explicit length matters because the challenge is binary and may contain zero bytes.
        const CryptResult block = TripleDes2Encrypt(std::string(plain + 8 * half, 8), key1, key2);
        if (!block.ok)
            return false;
        std::copy(block.text.begin(), block.text.end(), answer.begin() + 8 * half);
    }
    return true;
}

MessageBytes WriteDSLoginAnswer(const PacketHeader5A& header, const DSLoginAnswer& answer)
{
    return WriteMessage(PacketHeader5A::kSize + uint32_t(answer.size()), [&](CPutBuffer& put) {
        PutPacketHeader5A(put, header);
        PutField(put, answer);
    });
}

// The length decides how much is read. Exactly 4 bytes carry a result code alone; otherwise 20 are
// required, and groups are added at 43, 83 and 91. Extra bytes short of the next step are ignored:
// a body of 60 sets hasBasic and hasVerification but not hasText. Each step implies the earlier
// ones, so the read position is right for every group.
bool DecodeDSLoginResult(const uint8_t* body, uint32_t length, DSLoginResult& result)
{
    return DecodeGuarded(result, [&](DSLoginResult& r) {
        CGetBuffer get(body, length);
        if (length == 4) {
            r.result = GetU32(get);
            if (r.result == 0)
                r.result = 13;  // a bare success carries none of what a session needs
            r.decoded = 1;
            return;
        }
        if (length < 20)
            throw length_exception();
        r.result = GetU32(get);
        r.sessionId = GetU32(get);
        r.address = GetU32(get);
        r.port = GetU16(get);
        r.flagWord = GetU16(get);
        r.unused1 = GetU32(get);
        r.decoded = 1;
        r.hasBasic = 1;
        if (length >= 43) {
            r.unused2 = GetU8(get);
            r.verificationKind = GetU8(get);
            r.verificationValue = GetU32(get);
            GetField(get, r.verificationText);
            r.hasVerification = 1;
        }
        if (length >= 83) {
            GetField(get, r.text);
            r.hasText = 1;
        }
        if (length >= 91) {
            r.valueA = GetU32(get);
            r.valueB = GetU32(get);
            r.hasTail = 1;
        }
    });
}

// The addresses are only referenced: the array must hold count values and outlive the call that
// writes the message.
void InitDSLoginConfirm(DSLoginConfirmBody& body, uint16_t tcpPort, uint16_t loginPort, uint16_t udpPort,
                        uint16_t count, const uint32_t* addresses, uint16_t flags)
{
    body.tcpPort = tcpPort;
    body.loginPort = loginPort;
    body.udpPort = udpPort;
    body.addresses = std::span<const uint32_t>(addresses, count);
    body.flags = flags;
}

MessageBytes WriteDSLoginConfirm(const PacketHeader5A& header, const DSLoginConfirmBody& body)
{
    // Here header.bodyLength sets the size and must equal 10 + 4 bytes per address, for example 18
    // for two addresses.
    return WriteMessage(PacketHeader5A::kSize + header.bodyLength, [&](CPutBuffer& put) {
        PutPacketHeader5A(put, header);
        PutU16(put, body.tcpPort);
        PutU16(put, body.loginPort);
        PutU16(put, body.udpPort);
        PutU16(put, uint16_t(body.addresses.size()));
        for (uint32_t address : body.addresses)
            PutU32(put, address);
        PutU16(put, body.flags);
    });
}

int SendDSHello(INetConnection* connection, const PacketHeader5A& header, const DSHelloBody& body)
{
    return SendMessageBytes(connection, WriteDSHello(header, body));
}

int SendDSLoginAnswer(INetConnection* connection, const PacketHeader5A& header, const DSLoginAnswer& answer)
{
    return SendMessageBytes(connection, WriteDSLoginAnswer(header, answer));
}

int SendDSLoginConfirm(INetConnection* connection, const PacketHeader5A& header, const DSLoginConfirmBody& body)
{
    return SendMessageBytes(connection, WriteDSLoginConfirm(header, body));
}

}  // namespace ServerConn
