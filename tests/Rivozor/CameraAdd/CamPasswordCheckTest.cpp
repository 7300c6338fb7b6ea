#include "Rivozor/CameraAdd/CamPasswordCheck.h"

#include "TLib/DesCrypt.h"

#include <gtest/gtest.h>

namespace {

std::string Hex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Check values worked out apart from this code. The second begins with a zero byte, the third holds
// one inside: neither may end the value early.
struct KnownCheck {
    const char* key;
    const char* value;
};
const KnownCheck kKnown[] = {
    {"K3y-0001", "85fd34917387766b6361713f480edc6c"},
    {"K3y-0116", "00b13f3b2247554f2d8cdf70a4f034b0"},
    {"K3y-0019", "90936dbdcc00f1c86819d1409bf65232"},
};

TEST(CamPasswordCheck, KnownValuesAcceptTheirPasswordOnly) {
    for (const KnownCheck& k : kKnown) {
        EXPECT_TRUE(CheckCamPassword("pa55", Hex(k.value), k.key)) << k.key;
        EXPECT_FALSE(CheckCamPassword("pa56", Hex(k.value), k.key)) << k.key;
        EXPECT_FALSE(CamCheckValueEmpty(Hex(k.value))) << k.key;
    }
    // A key differing after a zero byte is another key.
    EXPECT_FALSE(CheckCamPassword("pa55", Hex(kKnown[0].value), std::string("K3y\0-001", 8)));
}

// The check value the rule gives, from the cipher directly, for cases without outside values.
std::string Expected(std::string password, std::string key) {
    password.resize(16, '\0');
    key.resize(8, '\0');
    for (char& c : password) c = static_cast<char>(static_cast<unsigned char>(c) * 2);
    return DesEncrypt(key, password.substr(0, 8)).text + DesEncrypt(key, password.substr(8)).text;
}

TEST(CamPasswordCheck, Limits) {
    const std::string sixteen = "0123456789abcdef";
    EXPECT_TRUE(CheckCamPassword(sixteen, Expected(sixteen, "k"), "k")) << "16 bytes and a short key";
    EXPECT_FALSE(CheckCamPassword(sixteen, Expected("0123456789abcdeX", "k"), "k")) << "the last byte counts";
    EXPECT_FALSE(CheckCamPassword(sixteen + "g", Expected(sixteen, "k"), "k")) << "17 bytes";
    EXPECT_FALSE(CheckCamPassword("", Expected("", "k"), "k")) << "empty password";
    EXPECT_FALSE(CheckCamPassword("pa55", Expected("pa55", "K3y-00011"), "K3y-00011")) << "9-byte key";
    EXPECT_FALSE(CheckCamPassword("pa55", Expected("pa55", "k").substr(0, 15), "k")) << "15-byte value";
    EXPECT_TRUE(CamCheckValueEmpty(std::string(16, '\0')));
    EXPECT_TRUE(CamCheckValueEmpty(""));
}

}  // namespace
