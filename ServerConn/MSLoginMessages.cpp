/*
 * Builds and reads the messages of the log-in exchange, one function pair or decoder per step. The
 * challenge from DecodeMSChallenge feeds ComputeMSLoginDigest, whose digest goes out through
 * SendMSLoginAnswer; ServerKindOf then interprets the second value of the result. The request and
 * the digest cut and lower-case the user name in the same way, and the two places must stay in
 * step.
 */
#include "MSLoginMessages.h"

#include "DecodeGuard.h"
#include "Md5HexDigest.h"
#include "TextFunctions.h"

#include <string>

namespace ServerConn {

namespace {

constexpr size_t kTextField = 32;

// A shorter text passes whole, since substr stops at its end. The cut counts bytes, so it can
// split a multi-byte UTF-8 character.
std::string_view Cut(std::string_view text)
{
    return text.substr(0, kTextField);
}

}  // namespace

bool InitMSLoginRequest(MSLoginRequestBody& body, std::string_view userName, uint32_t kind, uint32_t cameraKey,
                        uint32_t streamValue, uint8_t access, uint8_t reserved)
{
    SetField(body.userName, LowerCaseString(Cut(userName)));
    body.kind = kind;
    body.cameraKey = cameraKey;
    body.streamValue = streamValue;
    body.access = access;
    body.reserved = reserved;
    return userName.size() <= kTextField;
}

MessageBytes WriteMSLoginRequest(const PacketHeaderB0& header, const MSLoginRequestBody& body)
{
    // The body size of 46 is 32 + 4 + 4 + 4 + 1 + 1, in the order put below.
    return WriteMessage(PacketHeaderB0::kSize + MSLoginRequestBody::kSize, [&](CPutBuffer& put) {
        PutPacketHeaderB0(put, header);
        PutField(put, body.userName);
        PutU32(put, body.kind);
        PutU32(put, body.cameraKey);
        PutU32(put, body.streamValue);
        PutU8(put, body.access);
        PutU8(put, body.reserved);
    });
}

bool DecodeMSChallenge(const uint8_t* body, uint32_t length, MSChallenge& challenge)
{
    return DecodeGuarded(challenge, [&](MSChallenge& c) {
        CGetBuffer get(body, length);
        GetField(get, c);
    });
}

MSDigest ComputeMSLoginDigest(MSLoginDigest& digest, std::string_view userName, std::string_view password,
                              const MSChallenge& challenge)
{
    // The password keeps its case, and the parts are joined without padding or separators: an
    // ASCII name of 5 and a password of 8 bytes give 5 + 8 + 16 = 29 bytes to hash.
    std::string bytes = LowerCaseString(Cut(userName));
    bytes.append(Cut(password));
    bytes.append(reinterpret_cast<const char*>(challenge.data()), challenge.size());
    const Md5HexDigest made(bytes.data(), bytes.size());
    // The caller's digest is left untouched here, so the result must be checked before an answer
    // is written.
    if (!made.made)
        return MSDigest::NotMade;
    digest = made.digest;
    return userName.size() <= kTextField && password.size() <= kTextField ? MSDigest::Made : MSDigest::TextCut;
}

MessageBytes WriteMSLoginAnswer(const PacketHeaderB0& header, const MSLoginDigest& digest)
{
    return WriteMessage(PacketHeaderB0::kSize + uint32_t(digest.size()), [&](CPutBuffer& put) {
        PutPacketHeaderB0(put, header);
        PutField(put, digest);
    });
}

bool DecodeMSLoginResult(const uint8_t* body, uint32_t length, MSLoginResult& result)
{
    return DecodeGuarded(result, [&](MSLoginResult& r) {
        CGetBuffer get(body, length);
        r.value1 = GetU32(get);
        // A body of 4 to 7 bytes yields only the first value; from 8 bytes on both are read.
        if (get.Remaining() >= 4)
            r.value2 = GetU32(get);
    });
}

int SendMSLoginRequest(INetConnection* connection, const PacketHeaderB0& header, const MSLoginRequestBody& body)
{
    return SendMessageBytes(connection, WriteMSLoginRequest(header, body));
}

int SendMSLoginAnswer(INetConnection* connection, const PacketHeaderB0& header, const MSLoginDigest& digest)
{
    return SendMessageBytes(connection, WriteMSLoginAnswer(header, digest));
}

// Unlisted values are not rejected: 17, for example, gives 1.
uint32_t ServerKindOf(uint32_t value2)
{
    switch (value2) {
    case 0: return 0;
    case 16: return 2;
    case 18: return 4;
    case 19: return 3;
    default: return 1;
    }
}

}  // namespace ServerConn
