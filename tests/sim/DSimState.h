#pragma once

// What the simulated directory server knows and how it misbehaves when told to: accounts, the
// log-in answer with every optional part, the lists it pages out, statuses, routes, and the
// knobs of hostile replies. Tests read back what it received.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dsim {

struct Device {
    uint32_t id = 0;
    std::string name;      // UTF-8, up to 40 bytes
    std::string deviceId;  // up to 20 bytes
    uint8_t online = 1;
};

// A camera of the account. The first u32 on the wire is the server's own row number, which
// clients must not take for the camera's number; left unset it is 0xFF000000 plus the entry's
// place in the list, above every number a device ID can give.
struct Entry67 {
    Entry67(std::string name, std::string deviceId, std::optional<uint32_t> wireValue = std::nullopt)
        : name(std::move(name)), deviceId(std::move(deviceId)), wireValue(wireValue)
    {
    }
    std::string name;
    std::string deviceId;
    std::optional<uint32_t> wireValue;
};

struct Entry100 {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    std::string text;
    uint32_t tail = 0;  // its value in the second array
};

struct AddressBlock {
    uint32_t address = 0;  // host order
    std::array<uint16_t, 6> ports{};
    std::vector<uint32_t> addresses;
    uint16_t flags = 0;
    std::string user;      // 16 bytes on the wire
    std::string password;  // 16 bytes on the wire
};

struct Route {
    AddressBlock block;
    AddressBlock relay;                                      // replies 122 and 123
    std::vector<std::pair<std::string, std::string>> cameras;  // device ID, name
};

struct Route110 {
    uint32_t id = 0;
    AddressBlock block;
    std::string user;       // 20 bytes on the wire
    std::string password;   // enciphered under passwordKey and sent as Base64
    std::string rawBase64;  // when set, sent as it is instead
};

struct Status118 {
    std::string deviceId;
    uint32_t state = 0;
};

struct State {
    std::map<std::string, std::string> accounts;  // user -> password

    // Log-in result.
    std::optional<uint32_t> forcedResult;   // sent whatever the answer was
    std::optional<uint32_t> fourByteResult;  // a result of the 4-byte form
    bool silent = false;                    // answers no hello
    bool closeOnHello = false;
    uint32_t sessionKey = 0x5E55101D;
    uint32_t reportedAddress = 0;  // 0: the address the client came from
    uint16_t reportedPort = 0;     // 0: the port it came from
    uint16_t flagWord = 0;
    bool verification = false;  // asks the client to verify
    uint32_t verifyValue = 0;
    std::string verifyText;
    bool withVerificationPart = false;  // the part present, pending or not
    bool withText = false;
    std::string serverText;
    bool withExtra = false;
    uint32_t extra1 = 0;
    uint32_t extra2 = 0;
    uint8_t headerVersion = 3;  // of the log-in result's header
    uint8_t headerMark = 5;

    // Lists, paged.
    std::vector<Device> devices;
    std::vector<Entry67> list67;
    std::vector<Entry100> list100;
    bool omit100Tail = false;
    std::vector<std::pair<uint32_t, uint32_t>> list102;
    size_t pageSize = 500;
    int32_t pageStartSkew = 0;  // added to every page's start
    int32_t totalSkew = 0;      // added to every page's total
    size_t cutBytes = 0;        // taken off the end of every list body

    std::map<std::string, uint32_t> flags88;  // device ID -> bits of reply 88
    std::vector<Route> routes;                // reply to request 32
    uint8_t routeReply = 35;                  // 35, 122 or 123
    uint8_t routeFormat = 1;                  // of reply 123: 2 carries six ports
    std::vector<Route110> routes110;          // reply to request 109
    std::string passwordKey = "t3stk3y9";

    // What came in.
    std::vector<std::vector<uint8_t>> received;  // every message, header included
    std::vector<uint8_t> confirmBody;             // of command 3
    bool answerChecked = false;                   // the last log-in answer was right
    uint32_t answers = 0;
};

}  // namespace dsim
