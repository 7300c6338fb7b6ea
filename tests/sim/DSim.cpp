/*
 * Turns each message of a client link into the packets that answer it. OnPacket records the raw
 * bytes, reads the header and picks a branch by command; the branches build bodies from the shared
 * State, and Message puts the header in front. Logging in takes two steps on one LinkState: the
 * hello stores the user and a challenge, and the answer is checked against both before LoginResult
 * replies. Most list replies go through Pages, which splits them and applies the skews and cuts a
 * test has set. Tests change State between messages and read back from it what arrived.
 */
#include "DSim.h"

#include "SimBytes.h"

#include <mbedtls/des.h>
#include <mbedtls/md.h>

#include <cstdio>

namespace dsim {

namespace {

using nvrsim::SimReader;
using nvrsim::SimWriter;

constexpr uint8_t kHello = 65;
constexpr uint8_t kAnswer = 16;
constexpr uint8_t kConfirm = 3;

// Writes the address, the first `ports` ports, a 16-bit count with that many further addresses,
// the flags and two 16-byte fields. `ports` must not exceed 6, the size of the array.
void WriteBlock(SimWriter& w, const AddressBlock& block, size_t ports)
{
    w.Dword(block.address);
    for (size_t i = 0; i < ports; ++i)
        w.Word(block.ports[i]);
    w.Word(uint16_t(block.addresses.size()));
    for (const uint32_t address : block.addresses)
        w.Dword(address);
    w.Word(block.flags);
    w.Fixed(block.user, 16);
    w.Fixed(block.password, 16);
}

std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        // Three bytes form one 24-bit group, with absent bytes as zero, and '=' replaces each
        // digit that would hold only absent bytes. The single byte 0x4D gives n = 0x4D0000, digits
        // 19 and 16, and so "TQ==".
        const uint32_t n = uint32_t(bytes[at]) << 16 | (at + 1 < bytes.size() ? uint32_t(bytes[at + 1]) << 8 : 0) |
                           (at + 2 < bytes.size() ? bytes[at + 2] : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += at + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += at + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

}  // namespace

std::string PasswordKeyText(const std::string& password)
{
    std::array<uint8_t, 16> digest{};
    mbedtls_md(mbedtls_md_info_from_type(MBEDTLS_MD_MD5),
               reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest.data());
    std::string text;
    char hex[3];
    for (const uint8_t b : digest) {
        // The leading zero matters because LoginAnswer reads the text back in pairs: byte 10 must
        // become "0a", not "a".
        std::snprintf(hex, sizeof hex, "%02x", b);
        text += hex;
    }
    return text;
}

std::array<uint8_t, 16> LoginAnswer(const std::string& keyText, const std::array<uint8_t, 16>& challenge)
{
    unsigned char key[16] = {};
    // Only whole pairs are read, so "0a1" sets the first key byte to 10 and drops the "1". Key
    // bytes without a pair stay zero, and digits past the 32nd are ignored.
    for (size_t i = 0; i < 16 && 2 * i + 1 < keyText.size(); ++i) {
        unsigned value = 0;
        std::sscanf(keyText.substr(2 * i, 2).c_str(), "%2x", &value);
        key[i] = static_cast<unsigned char>(value);
    }
    mbedtls_des3_context des;
    mbedtls_des3_init(&des);
    mbedtls_des3_set2key_enc(&des, key);
    std::array<uint8_t, 16> answer{};
    // ECB works on one 8-byte block at a time, so each half of the challenge is enciphered on its
    // own under the same key.
    mbedtls_des3_crypt_ecb(&des, challenge.data(), answer.data());
    mbedtls_des3_crypt_ecb(&des, challenge.data() + 8, answer.data() + 8);
    mbedtls_des3_free(&des);
    return answer;
}

// An empty password gives empty text, not an enciphered block of zeros. The key is cut to 8 bytes
// or filled up with zeros.
std::string EncipherPassword(const std::string& password, const std::string& key)
{
    if (password.empty())
        return {};
    std::vector<uint8_t> plain(password.begin(), password.end());
    // Rounds up to the next multiple of 8 that is strictly larger: 3 bytes become 8, while 8
    // become 16. A password that fills its last block therefore gets a whole block of zeros.
    plain.resize((plain.size() + 8) / 8 * 8, 0);  // at least one zero byte ends it
    unsigned char keyBytes[8] = {};
    for (size_t i = 0; i < 8 && i < key.size(); ++i)
        keyBytes[i] = static_cast<unsigned char>(key[i]);
    mbedtls_des_context des;
    mbedtls_des_init(&des);
    mbedtls_des_setkey_enc(&des, keyBytes);
    std::vector<uint8_t> cipher(plain.size());
    for (size_t at = 0; at < plain.size(); at += 8)
        mbedtls_des_crypt_ecb(&des, plain.data() + at, cipher.data() + at);
    mbedtls_des_free(&des);
    return Base64(cipher);
}

// Version and mark go into the high halves of their bytes: version 3 gives 0x31 and mark 5 gives
// 0x50. The length field has 16 bits, so a body must stay below 65536 bytes; a full page of 500
// 80-byte entries with its 12-byte head takes 40012.
Packet DSim::Message(uint8_t command, const std::vector<uint8_t>& body, uint8_t version, uint8_t mark)
{
    SimWriter w;
    w.Byte(0x5A).Byte(command).Byte(uint8_t(version << 4 | 1)).Byte(uint8_t(mark << 4));
    w.Word(uint16_t(body.size())).Word(0);
    w.Bytes(body);
    return w.Data();
}

// Each page starts with the total, its start index and its entry count. With a page size of 500,
// 1200 entries go out as 500, 500 and 200. The loop runs at least once, so an empty list still
// gets a reply with count 0.
template <class T, class Write>
std::vector<Packet> DSim::Pages(uint8_t command, const std::vector<T>& entries, Write&& write,
                                const std::vector<uint8_t>& afterEntries)
{
    std::vector<Packet> out;
    // A page size of 0 would never advance `start`, so it counts as 1.
    const size_t page = state_.pageSize == 0 ? 1 : state_.pageSize;
    size_t start = 0;
    do {
        const size_t count = std::min(page, entries.size() - start);
        SimWriter w;
        // The sum is made in 64 bits and then cut to 32, so a skew of -1 on an empty list sends
        // 0xFFFFFFFF. The entry count below is not skewed.
        w.Dword(uint32_t(int64_t(entries.size()) + state_.totalSkew));
        w.Dword(uint32_t(int64_t(start) + state_.pageStartSkew));
        w.Dword(uint32_t(count));
        for (size_t i = start; i < start + count; ++i)
            write(w, entries[i]);
        // The tails follow as a second array after all entries of the page. They are looked up in
        // list100 by the same index, so command 100 must be paged from list100 itself.
        if (command == 100 && !state_.omit100Tail)
            for (size_t i = start; i < start + count; ++i)
                w.Dword(state_.list100[i].tail);
        w.Bytes(afterEntries);
        std::vector<uint8_t> body = w.Data();
        // Cutting before Message keeps the header's length in step with the shortened body. A cut
        // larger than the body leaves it empty.
        body.resize(body.size() - std::min(state_.cutBytes, body.size()));
        out.push_back(Message(command, body));
        start += count;
    } while (start < entries.size());
    return out;
}

// The result is 2 for an unknown user, 1 for a wrong answer and 0 otherwise, unless forcedResult
// replaces it.
std::vector<Packet> DSim::LoginResult(LinkState& link, bool answerRight)
{
    const State& s = state_;
    uint32_t result = 0;
    const auto account = s.accounts.find(link.user);
    if (account == s.accounts.end())
        result = 2;
    else if (!answerRight)
        result = 1;
    if (s.forcedResult)
        result = *s.forcedResult;
    SimWriter w;
    // The short form carries this value alone and leaves out the result worked out above, forced
    // or not.
    if (s.fourByteResult) {
        w.Dword(*s.fourByteResult);
        return {Message(2, w.Data(), s.headerVersion, s.headerMark)};
    }
    w.Dword(result);
    w.Dword(s.sessionKey);
    w.Dword(s.reportedAddress != 0 ? s.reportedAddress : link.peerAddress);
    w.Word(s.reportedPort != 0 ? s.reportedPort : link.peerPort);
    w.Word(s.flagWord);
    w.Dword(0);
    // The optional parts are nested because a reader finds them by position: extra values need the
    // text before them, and the text needs the verification part. The body is thus 20, 43, 83 or
    // 91 bytes long.
    if (s.verification || s.withVerificationPart || s.withText || s.withExtra) {
        w.Byte(0).Byte(s.verification ? 1 : 0).Dword(s.verifyValue).Fixed(s.verifyText, 17);
        if (s.withText || s.withExtra) {
            w.Fixed(s.serverText, 40);
            if (s.withExtra)
                w.Dword(s.extra1).Dword(s.extra2);
        }
    }
    return {Message(2, w.Data(), s.headerVersion, s.headerMark)};
}

// Expects one whole message per call. A wrong first byte, an unknown command or a body too short
// for its fields yields no packets, yet the message is already in `received`.
std::vector<Packet> DSim::OnPacket(LinkState& link, const uint8_t* data, size_t size)
{
    state_.received.emplace_back(data, data + size);
    try {
        SimReader header(data, size);
        if (header.Byte() != 0x5A)
            return {};
        const uint8_t command = header.Byte();
        header.Byte();
        header.Byte();
        const uint16_t length = header.Word();
        header.Word();
        const std::vector<uint8_t> bodyBytes = header.Take(length);
        SimReader body(bodyBytes);
        State& s = state_;
        switch (command) {
        case kHello: {
            link.user = body.Fixed(20);
            if (s.closeOnHello) {
                link.close = true;
                return {};
            }
            if (s.silent)
                return {};
            ++challenges_;
            // The counter is shared by all links, so successive hellos get different but
            // repeatable challenges: the first starts 0x32, 0x63 and the second 0x33, 0x64.
            for (size_t i = 0; i < link.challenge.size(); ++i)
                link.challenge[i] = uint8_t(0x31 * (i + 1) + challenges_);
            return {Message(15, std::vector<uint8_t>(link.challenge.begin(), link.challenge.end()))};
        }
        case kAnswer: {
            const std::vector<uint8_t> answer = body.Take(16);
            const auto account = s.accounts.find(link.user);
            bool right = false;
            // An unknown user leaves `right` false but still counts as an answer received.
            if (account != s.accounts.end()) {
                const auto expected = LoginAnswer(PasswordKeyText(account->second), link.challenge);
                right = std::equal(expected.begin(), expected.end(), answer.begin());
            }
            ++s.answers;
            s.answerChecked = right;
            return LoginResult(link, right);
        }
        case kConfirm:
            s.confirmBody = body.Take(body.Left());
            return {};
        case 112:
            return Pages(113, s.devices, [](SimWriter& w, const Device& d) {
                w.Dword(d.id).Fixed(d.name, 40).Fixed(d.deviceId, 20).Byte(d.online);
            });
        case 66:
            return Pages(67, s.list67, [&](SimWriter& w, const Entry67& e) {
                // The row number comes from the entry's address, which works because Pages hands
                // over references into list67, not copies. The third entry gets 0xFF000002.
                const auto row = uint32_t(0xFF000000u + uint32_t(&e - s.list67.data()));
                w.Dword(e.wireValue.value_or(row)).Fixed(e.name, 40).Fixed(e.deviceId, 20).Fixed("", 16);
            });
        case 99:
            return Pages(100, s.list100, [](SimWriter& w, const Entry100& e) {
                w.Dword(e.value1).Dword(e.value2).DwordLengthText(e.text);
            });
        case 101:
            return Pages(102, s.list102, [](SimWriter& w, const std::pair<uint32_t, uint32_t>& e) {
                w.Dword(e.first).Dword(e.second);
            });
        case 87: {
            const uint32_t count = body.Dword();
            std::vector<std::pair<std::string, uint32_t>> entries;
            // The count comes from the client; if it promises more IDs than the body holds,
            // reading fails and no reply goes out. IDs are answered in the order asked, with 0 for
            // those not in flags88.
            for (uint32_t i = 0; i < count; ++i) {
                const std::string id = body.Fixed(20);
                const auto found = s.flags88.find(id);
                entries.emplace_back(id, found == s.flags88.end() ? 0 : found->second);
            }
            return Pages(88, entries, [](SimWriter& w, const std::pair<std::string, uint32_t>& e) {
                w.Fixed(e.first, 20).Dword(e.second);
            });
        }
        case 32: {
            body.Dword();  // session key
            const uint8_t type = body.Byte();
            SimWriter w;
            w.Dword(uint32_t(s.routes.size())).Dword(0).Byte(type).Dword(uint32_t(s.routes.size()));
            if (s.routeReply == 123)
                w.Byte(s.routeFormat);
            // Six ports are written only for reply 123 in format 2, and the choice applies to the
            // relay block as well.
            const size_t ports = s.routeReply == 123 && s.routeFormat == 2 ? 6 : 3;
            for (const Route& route : s.routes) {
                WriteBlock(w, route.block, ports);
                if (s.routeReply == 35) {
                    w.Dword(uint32_t(route.cameras.size()));
                    for (const auto& [id, name] : route.cameras)
                        w.Fixed(id, 20).Fixed(name, 40);
                } else {
                    WriteBlock(w, route.relay, ports);
                    // Replies other than 35 have room for one camera, so the first is sent, or two
                    // blank fields when the route has none.
                    const auto camera = route.cameras.empty() ? std::pair<std::string, std::string>{}
                                                              : route.cameras.front();
                    w.Fixed(camera.first, 20).Fixed(camera.second, 40);
                }
            }
            std::vector<uint8_t> out = w.Data();
            out.resize(out.size() - std::min(s.cutBytes, out.size()));
            return {Message(s.routeReply, out)};
        }
        case 109:
            return Pages(110, s.routes110, [&](SimWriter& w, const Route110& r) {
                w.Dword(r.id).Dword(r.block.address);
                for (size_t i = 0; i < 3; ++i)
                    w.Word(r.block.ports[i]);
                w.Word(uint16_t(r.block.addresses.size()));
                for (const uint32_t address : r.block.addresses)
                    w.Dword(address);
                w.Word(r.block.flags).Fixed(r.user, 20);
                // Raw text skips the enciphering, which lets a test send text that
                // EncipherPassword would not produce.
                const std::string text = r.rawBase64.empty() ? EncipherPassword(r.password, s.passwordKey) : r.rawBase64;
                w.Word(uint16_t(text.size())).Chars(text);
            });
        default:
            return {};
        }
    } catch (const nvrsim::ShortPacket&) {
        return {};
    }
}

// Entries take 32 bytes each and go out in one message, untouched by page size, skews or cuts.
Packet DSim::StatusPacket(uint8_t type, const std::vector<Status118>& entries) const
{
    SimWriter w;
    w.Byte(type).Dword(uint32_t(entries.size()));
    for (const Status118& e : entries)
        w.Fixed(e.deviceId, 20).Dword(e.state).Dword(0).Dword(0);
    return Message(118, w.Data());
}

}  // namespace dsim
