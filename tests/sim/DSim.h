#pragma once

// The simulated directory server's protocol: every message of one client link in, the
// messages to send back out. Written apart from the client's codecs.

#include "DSimState.h"

#include <cstdint>
#include <vector>

namespace dsim {

using Packet = std::vector<uint8_t>;

struct LinkState {
    std::string user;
    std::array<uint8_t, 16> challenge{};
    uint32_t peerAddress = 0;  // host order
    uint16_t peerPort = 0;
    bool close = false;  // the server closes the link after sending
};

class DSim {
public:
    explicit DSim(State& state) : state_(state) {}

    std::vector<Packet> OnPacket(LinkState& link, const uint8_t* data, size_t size);
    // A packet of the server's own accord (reply 118).
    Packet StatusPacket(uint8_t type, const std::vector<Status118>& entries) const;
    // One 8-byte header and the body.
    static Packet Message(uint8_t command, const std::vector<uint8_t>& body, uint8_t version = 0, uint8_t mark = 0);

    State& state() { return state_; }

private:
    std::vector<Packet> LoginResult(LinkState& link, bool answerRight);
    template <class T, class Write>
    std::vector<Packet> Pages(uint8_t command, const std::vector<T>& entries, Write&& write,
                              const std::vector<uint8_t>& afterEntries = {});

    State& state_;
    uint32_t challenges_ = 0;
};

// The key text of an account: the password's MD5 as 32 lower-case hexadecimal digits.
std::string PasswordKeyText(const std::string& password);
// Two-key triple DES over both halves of the challenge, under the key text read as 16 bytes.
std::array<uint8_t, 16> LoginAnswer(const std::string& keyText, const std::array<uint8_t, 16>& challenge);
// Single DES (ECB) of the zero-padded text under an 8-byte key, as Base64.
std::string EncipherPassword(const std::string& password, const std::string& key);

}  // namespace dsim
