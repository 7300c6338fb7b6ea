/*
 * Checks the raw MD5 digest and its upper-case hex form against published answers, then checks
 * what happens when the crypto library fails. Both functions return an optional, so a failure is
 * an absent value and cannot be taken for a digest.
 */
#include "Md5Digest.h"

#include "HexText.h"
#include "failing_digests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Md5Digest, Rfc1321Suite)
{
    const struct { std::string message, digest; } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases) {
        // value() throws when there is no digest, which fails the test instead of comparing
        // nothing.
        const std::string digest = Md5Digest(c.message).value();
        EXPECT_EQ(digest.size(), 16u);
        EXPECT_EQ(BytesToHex(digest), c.digest) << c.message;
        EXPECT_EQ(Md5HexUpper(c.message), c.digest) << c.message;
    }
}

TEST(Md5Digest, EmbeddedNulBytesAreDigested)
{
    // The length 3 keeps the bytes after the null. Had digesting stopped there, both results would
    // be equal.
    EXPECT_NE(Md5Digest(std::string("a\0b", 3)), Md5Digest("a"));
}

// A library that cannot make the digest (built without MD5) gives none, and says why.
TEST(Md5Digest, ALibraryThatCannotMakeItGivesNoneAndSaysSo)
{
    testing::internal::CaptureStderr();
    {
        // The failure is tied to the lifetime of this object, so the inner block ends it before
        // the last check.
        const testharness::FailingDigests failing;
        EXPECT_EQ(Md5Digest("abc"), std::nullopt);
        EXPECT_EQ(Md5HexUpper("abc"), std::nullopt);
    }
    // Two calls failed, so the message appears twice: it is written for each failure and not just
    // the first.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "rivozor: the crypto library cannot make an MD5 digest (mbed TLS error -0x5100)\n"
              "rivozor: the crypto library cannot make an MD5 digest (mbed TLS error -0x5100)\n");
    // Digests work again, so the failure left nothing behind.
    EXPECT_EQ(Md5HexUpper("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

}  // namespace
