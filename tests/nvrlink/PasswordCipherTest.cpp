/*
 * Exercises the password cipher and the lookup of its key. A password is padded with zeros to
 * 8-byte blocks and written as Base64; the key comes from a settings file or else from a built-in
 * default. The fixture names a temporary file that does not exist until WriteSettings creates it,
 * so tests that write nothing see the default key.
 */
#include "NVRPasswordCipher.h"

#include "TLib/RivozorSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class PasswordCipher : public ::testing::Test {
protected:
    void SetUp() override { SetRivozorSettingsFile(path_.string()); }
    void TearDown() override
    {
        SetRivozorSettingsFile("");
        // A missing file is no error for remove(), so tests that wrote none pass here too.
        std::filesystem::remove(path_);
    }
    // The program reads its settings once: a test that changes them points it at them again.
    void WriteSettings(const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the settings are pointed at it.
        std::ofstream(path_) << text;
        SetRivozorSettingsFile(path_.string());
    }

    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("rivozor-settings-" + std::to_string(::getpid()) + ".ini");
};

TEST_F(PasswordCipher, DefaultKeyGivesTheKnownSlot)
{
    EXPECT_EQ(NVRPasswordKey(), "k7m2trzd");
    EXPECT_EQ(EncryptNVRPassword("admin"), "OBwNFdV/eOY=");
    EXPECT_EQ(DecryptNVRPassword("OBwNFdV/eOY="), std::string("admin\0\0\0", 8));
}

TEST_F(PasswordCipher, BlocksAndTextLengths)
{
    const struct {
        // A full block gets no extra padding: 8 bytes stay 8 and give 12 characters, 9 grow to 16
        // and give 24, 41 grow to 48 and give 64.
        std::string password;
        size_t textLength;
    } cases[] = {{"12345678", 12}, {"123456789", 24}, {std::string(40, 'p'), 56}, {std::string(41, 'p'), 64}};
    for (const auto& c : cases) {
        const std::string text = EncryptNVRPassword(c.password);
        EXPECT_EQ(text.size(), c.textLength) << c.password;
        const std::string plain = DecryptNVRPassword(text);
        // With 8 or 40 characters there is no zero to find; find() then gives npos and substr()
        // keeps the whole text.
        EXPECT_EQ(plain.substr(0, plain.find('\0')), c.password);
    }
    EXPECT_EQ(EncryptNVRPassword(""), "");
    EXPECT_EQ(DecryptNVRPassword(""), "");
    EXPECT_EQ(DecryptNVRPassword("QUJD"), "");  // 3 bytes: no whole block
}

TEST_F(PasswordCipher, KeyComesFromTheSettingsFile)
{
    WriteSettings("; shared with the NVRs\n[NVRLink]\n  NVRPasswordKey = a1b2c3d4 \n");
    EXPECT_EQ(NVRPasswordKey(), "a1b2c3d4");
    const std::string other = EncryptNVRPassword("admin");
    EXPECT_NE(other, "OBwNFdV/eOY=");
    EXPECT_EQ(DecryptNVRPassword(other).substr(0, 5), "admin");
    // A key that is present but empty counts as not set.
    WriteSettings("NVRPasswordKey=\n");
    EXPECT_EQ(NVRPasswordKey(), "k7m2trzd");
}

}  // namespace
