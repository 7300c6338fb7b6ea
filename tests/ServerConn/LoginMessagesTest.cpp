/*
 * Checks the login exchanges of the two connection kinds, MS and DS, and the digest and text
 * helpers they rest on. An MS login sends a lower-cased name and answers the 16-byte challenge
 * with an MD5 over name, password and challenge. A DS login keeps the name's case and answers by
 * encrypting the challenge with two-key triple DES, keyed by hex text such as the password's MD5.
 * Expected values are literal bytes or come straight from mbedtls, so the code under test is not
 * compared with itself. Reply decoders are run at lengths around each section's end.
 */
#include "DSLoginMessages.h"
#include "Hex.h"
#include "MSLoginMessages.h"
#include "Md5HexDigest.h"
#include "failing_digests.h"
#include "TestHeaders.h"
#include "TextFunctions.h"

#include <gtest/gtest.h>
#include <mbedtls/des.h>

#include <string>
#include <vector>

using namespace ServerConn;
using servermsg_test::Cat;
using servermsg_test::DSHeader;
using servermsg_test::Hex;
using servermsg_test::MSHeader;
using servermsg_test::Zeros;

namespace {

// The bytes 00 to 0F, all different, so that a swapped or shifted challenge byte changes the
// result.
MSChallenge Counting()
{
    MSChallenge c;
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = uint8_t(i);
    return c;
}

// Two-key EDE of one block straight through the crypto library, for comparison.
std::vector<uint8_t> Ede2(const uint8_t key[16], const uint8_t* block)
{
    mbedtls_des3_context ctx;
    mbedtls_des3_init(&ctx);
    // The first 8 key bytes encrypt, the next 8 decrypt, and the first 8 encrypt again.
    mbedtls_des3_set2key_enc(&ctx, key);
    std::vector<uint8_t> out(8);
    mbedtls_des3_crypt_ecb(&ctx, block, out.data());
    mbedtls_des3_free(&ctx);
    return out;
}

}  // namespace

TEST(MSLogin, RequestGoldenBytesAndNameFitting)
{
    MSLoginRequestBody body;
    EXPECT_TRUE(InitMSLoginRequest(body, "AdMin", 2, 0x11223344, 7, 1, 0));
    // The name is lower-cased and zero-filled to 32 bytes, 5 + 27 here. The numbers follow
    // big-endian in the order of the arguments.
    EXPECT_EQ(WriteMSLoginRequest(MSHeader(1), body),
              Hex("B0 01 0001 0001 0000 0005 0000 00000000 61646D696E" + Zeros(27) +
                  "00000002 11223344 00000007 01 00"));

    // Exactly 32 characters fill the field with no terminating zero and still count as fitting.
    EXPECT_TRUE(InitMSLoginRequest(body, std::string(32, 'U'), 1, 0, 0, 2, 0));
    EXPECT_EQ(FieldText(body.userName), std::string(32, 'u'));
    // A media connection sends a cut name as it is: 33 bytes travel as the first 32.
    EXPECT_FALSE(InitMSLoginRequest(body, std::string(32, 'U') + "X", 2, 0, 0, 1, 0));
    EXPECT_EQ(FieldText(body.userName), std::string(32, 'u'));
}

TEST(MSLogin, DigestMatchesMd5OfTheNamedBytes)
{
    // MD5("admin" "secret" 00 01 .. 0F), computed apart from this code.
    MSLoginDigest digest;
    EXPECT_EQ(ComputeMSLoginDigest(digest, "Admin", "secret", Counting()), MSDigest::Made);
    EXPECT_EQ(std::vector<uint8_t>(digest.begin(), digest.end()), Hex("8590728ec5c43cea36650139d925240a"));

    // Only the spelling of the name differs, so the digest must be the same.
    MSLoginDigest same;
    EXPECT_EQ(ComputeMSLoginDigest(same, "ADMIN", "secret", Counting()), MSDigest::Made);
    EXPECT_EQ(same, digest);

    // Texts over 32 bytes are cut before digesting, and reported.
    EXPECT_EQ(ComputeMSLoginDigest(digest, std::string(33, 'A'), std::string(32, 'p'), Counting()), MSDigest::TextCut);
    EXPECT_EQ(std::vector<uint8_t>(digest.begin(), digest.end()), Hex("3c3a0a399fbf3b861e63ae4ac0433211"));
    // The name fits here, so the report comes from the password alone.
    EXPECT_EQ(ComputeMSLoginDigest(digest, "a", std::string(33, 'p'), Counting()), MSDigest::TextCut);

    // The digest travels as 16 raw bytes after the header, not as hex text.
    EXPECT_EQ(WriteMSLoginAnswer(MSHeader(3), same),
              Hex("B0 03 0001 0001 0000 0005 0000 00000000 8590728ec5c43cea36650139d925240a"));
}

// A crypto library that cannot make the digest: nothing made, to be sent nowhere.
TEST(MSLogin, NoDigestIsMadeWhereTheLibraryCannot)
{
    // Needs a name and a place before the first digest: an unnamed temporary would be gone at the
    // end of its own statement.
    const testharness::FailingDigests failing;
    const Md5HexDigest key("secret", 6);
    EXPECT_FALSE(key.made);
    EXPECT_EQ(Md5HexDigestText(key), "");
    // Zeroed first, so that the last check can tell whether the failed call wrote anything.
    MSLoginDigest digest{};
    EXPECT_EQ(ComputeMSLoginDigest(digest, "Admin", "secret", Counting()), MSDigest::NotMade);
    EXPECT_EQ(digest, MSLoginDigest{});
}

TEST(MSLogin, LowerCasingTouchesOnlyAsciiLetters)
{
    // The signs @ and [ sit right next to A and Z, and the backquote right before a. The bytes
    // from 0xC4 on are capitals in Latin-1, but may be parts of UTF-8 sequences and must stay.
    EXPECT_EQ(LowerCaseString("AZaz09_-@[`\xC4\xD6\xDD"), "azaz09_-@[`\xC4\xD6\xDD");
    EXPECT_EQ(LowerCaseString(""), "");
}

TEST(MSLogin, ChallengeAndResultBodies)
{
    // Four bytes more than a challenge: extra bytes are ignored, while 15 bytes are refused.
    const std::vector<uint8_t> body = Hex("000102030405060708090A0B0C0D0E0F 10 11 12 13");
    MSChallenge challenge;
    EXPECT_FALSE(DecodeMSChallenge(body.data(), 15, challenge));
    ASSERT_TRUE(DecodeMSChallenge(body.data(), 20, challenge));
    EXPECT_EQ(challenge, Counting());

    const std::vector<uint8_t> result = Hex("00000007 00000010");
    struct Case {
        uint32_t length;
        bool ok;
        uint32_t second;
    };
    // The second value counts only when its four bytes are complete, so at length 7 it stays 0. A
    // refused body leaves both values 0.
    for (const Case& c : {Case{3, false, 0}, Case{4, true, 0}, Case{7, true, 0}, Case{8, true, 16}}) {
        SCOPED_TRACE(c.length);
        MSLoginResult r;
        ASSERT_EQ(DecodeMSLoginResult(result.data(), c.length, r), c.ok);
        EXPECT_EQ(r.value1, c.ok ? 7u : 0u);
        EXPECT_EQ(r.value2, c.second);
    }
}

TEST(Md5HexDigest, TextIsLowerCaseHexZeroFilled)
{
    const Md5HexDigest empty("", 0);
    EXPECT_EQ(Md5HexDigestText(empty), "d41d8cd98f00b204e9800998ecf8427e");
    // The 32 digits are followed by zeros up to the end of the field, so the text is also
    // terminated.
    EXPECT_EQ(empty.text[32], 0);
    EXPECT_EQ(empty.text[63], 0);
    const Md5HexDigest abc("abc", 3);
    EXPECT_EQ(Md5HexDigestText(abc), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(std::vector<uint8_t>(abc.digest.begin(), abc.digest.end()), Hex("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(DSLogin, HelloKeepsCaseAndCutsAtTwenty)
{
    DSHelloBody body;
    EXPECT_TRUE(InitDSHello(body, "AdMin"));
    // The header's 0x41 is the 65 passed in, and 0x0014 is the body length of 20, which the 5-byte
    // name reaches with 15 zeros.
    EXPECT_EQ(WriteDSHello(DSHeader(65, 20), body), Hex("5A 41 01 60 0014 0000 41644D696E" + Zeros(15)));
    EXPECT_TRUE(InitDSHello(body, std::string(20, 'N')));
    // A name of 21 is reported by false, yet the body still holds its first 20 characters.
    EXPECT_FALSE(InitDSHello(body, std::string(21, 'N')));
    EXPECT_EQ(FieldText(body), std::string(20, 'N'));
}

TEST(DSLogin, AnswerKnownValues)
{
    // With both halves of the key equal, two-key EDE is single DES: the classic
    // key 0123456789ABCDEF and "Now is t" give 3FA40E8A984D4815.
    DSChallenge challenge;
    // The challenge is two equal 8-byte blocks. Each is encrypted by itself, without chaining, so
    // both halves of the answer are equal too.
    const std::string plain = "Now is tNow is t";
    std::copy(plain.begin(), plain.end(), challenge.begin());
    DSLoginAnswer answer;
    // The two key halves differ only in the case of their hex digits, which must not matter.
    ASSERT_TRUE(ComputeDSLoginAnswer(answer, "0123456789abcdef0123456789ABCDEF", challenge));
    EXPECT_EQ(std::vector<uint8_t>(answer.begin(), answer.end()), Hex("3FA40E8A984D4815 3FA40E8A984D4815"));

    // The session's key: the password's digest text, i.e. the raw digest as the two keys.
    const Md5HexDigest key("secret", 6);
    challenge = Counting();
    ASSERT_TRUE(ComputeDSLoginAnswer(answer, Md5HexDigestText(key), challenge));
    // Built block by block from the raw digest, which shows that the hex text is turned back into
    // bytes before it serves as the key.
    const std::vector<uint8_t> expected = Cat(Ede2(key.digest.data(), challenge.data()),
                                              Ede2(key.digest.data(), challenge.data() + 8));
    EXPECT_EQ(std::vector<uint8_t>(answer.begin(), answer.end()), expected);

    // A short key text counts as zero-padded; a long one is cut to 32 characters.
    DSLoginAnswer shortKey, padded, longKey;
    // The padding is in hex digits: 0123 stands for the key bytes 01 23 and 14 zero bytes.
    ASSERT_TRUE(ComputeDSLoginAnswer(shortKey, "0123", challenge));
    ASSERT_TRUE(ComputeDSLoginAnswer(padded, "0123" + std::string(28, '0'), challenge));
    EXPECT_EQ(shortKey, padded);
    ASSERT_TRUE(ComputeDSLoginAnswer(longKey, Md5HexDigestText(key) + "ff", challenge));
    EXPECT_EQ(std::vector<uint8_t>(longKey.begin(), longKey.end()), expected);

    // An 8-byte header and the 16-byte answer.
    EXPECT_EQ(WriteDSLoginAnswer(DSHeader(16, 16), answer).size(), 24u);
}

TEST(DSLogin, ResultSections)
{
    // The first six numbers are the 20-byte basic section. The next 6 bytes and the 17 letters
    // below make the verification section, which ends at 43; the text of 40 ends at 83 and the
    // tail of 8 at 91.
    std::vector<uint8_t> full = Hex("00000000 0000ABCD 7F000001 1F90 8001 00000009 00 01 00000005");
    for (int i = 0; i < 17; ++i)
        full.push_back(uint8_t('a' + i));
    for (int i = 0; i < 40; ++i)
        full.push_back(uint8_t('A' + i % 26));
    full = Cat(full, Hex("00000011 00000022"));
    ASSERT_EQ(full.size(), 91u);

    struct Case {
        uint32_t length;
        bool ok;
        uint8_t basic, verification, text, tail;
    };
    // A section is taken only when it is complete: 42 bytes still give the basic one alone, and 82
    // bytes do not yet give the text.
    const Case cases[] = {{19, false, 0, 0, 0, 0}, {20, true, 1, 0, 0, 0}, {42, true, 1, 0, 0, 0},
                          {43, true, 1, 1, 0, 0},  {60, true, 1, 1, 0, 0},  {82, true, 1, 1, 0, 0},
                          {83, true, 1, 1, 1, 0},  {90, true, 1, 1, 1, 0},  {91, true, 1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        DSLoginResult r;
        ASSERT_EQ(DecodeDSLoginResult(full.data(), c.length, r), c.ok);
        EXPECT_EQ(r.decoded, c.ok ? 1 : 0);
        EXPECT_EQ(r.hasBasic, c.basic);
        EXPECT_EQ(r.hasVerification, c.verification);
        EXPECT_EQ(r.hasText, c.text);
        EXPECT_EQ(r.hasTail, c.tail);
        if (!c.ok)
            continue;
        EXPECT_EQ(r.result, 0u);
        EXPECT_EQ(r.sessionId, 0xABCDu);
        EXPECT_EQ(r.address, 0x7F000001u);
        EXPECT_EQ(r.port, 8080);
        EXPECT_EQ(r.flagWord, 0x8001);
        EXPECT_EQ(r.verificationKind, c.verification ? 1 : 0);
        // The fields of a section that did not arrive stay zero, although part of its bytes may be
        // in the body.
        EXPECT_EQ(r.verificationValue, c.verification ? 5u : 0u);
        EXPECT_EQ(r.valueB, c.tail ? 0x22u : 0u);
    }
    DSLoginResult r;
    ASSERT_TRUE(DecodeDSLoginResult(full.data(), 91, r));
    // The last of the 17 letters, a to q, shows that the field is read to its end.
    EXPECT_EQ(r.verificationText[16], 'q');
    EXPECT_EQ(FieldText(r.text).substr(0, 3), "ABC");

    const std::vector<uint8_t> zero = Hex("00000000"), five = Hex("00000005");
    // The record still holds the full result from above, so this also checks that old sections are
    // cleared. A body of only a zero result reads as 13, while the 5 below is kept as it is.
    ASSERT_TRUE(DecodeDSLoginResult(zero.data(), 4, r));
    EXPECT_EQ(r.result, 13u);
    EXPECT_EQ(r.hasBasic, 0);
    ASSERT_TRUE(DecodeDSLoginResult(five.data(), 4, r));
    EXPECT_EQ(r.result, 5u);
}

TEST(DSLogin, ConfirmationFollowsTheHeaderLength)
{
    const uint32_t addresses[] = {0x7F000001, 0x0A000002};
    DSLoginConfirmBody body;
    // The body is 10 bytes plus 4 for each address, so two addresses give 18, 0x12 in the header.
    // The count stands before the addresses and the last argument after them.
    InitDSLoginConfirm(body, 7000, 8080, 7001, 2, addresses, 3);
    EXPECT_EQ(WriteDSLoginConfirm(DSHeader(3, 18), body),
              Hex("5A 03 01 60 0012 0000 1B58 1F90 1B59 0002 7F000001 0A000002 0003"));
    // A header that disagrees with the body fails the request instead of sending a lying packet.
    EXPECT_THROW(WriteDSLoginConfirm(DSHeader(3, 14), body), buffer_exception);
    // 14 and 22 would be right for one and for three addresses.
    EXPECT_THROW(WriteDSLoginConfirm(DSHeader(3, 22), body), buffer_exception);

    // With a count of 0 the address pointer may be null, and the body is the bare 10 bytes.
    InitDSLoginConfirm(body, 1, 2, 3, 0, nullptr, 0);
    EXPECT_EQ(WriteDSLoginConfirm(DSHeader(3, 10), body), Hex("5A 03 01 60 000A 0000 0001 0002 0003 0000 0000"));
}

TEST(ServerText, Utf8ConversionsStopAtTheFirstZero)
{
    EXPECT_EQ(Utf8ToWideString(""), L"");
    EXPECT_EQ(Utf8ToWideString("Kamera \xC3\xA4\xE6\xB0\xB4"), L"Kamera \u00E4\u6C34");
    // The length is given explicitly, since a plain literal would already end at the zero and the
    // conversion would never meet it.
    EXPECT_EQ(Utf8ToWideString(std::string("ab\0cd", 5)), L"ab");
    // 0xFF cannot occur in UTF-8. It becomes the replacement character and does not make the
    // conversion fail or drop the text before it.
    EXPECT_EQ(Utf8ToWideString("a\xFF"), L"a\uFFFD");
    EXPECT_EQ(WideToUtf8String(L"\u00E4\u6C34"), "\xC3\xA4\xE6\xB0\xB4");
    EXPECT_EQ(WideToUtf8String(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(WideToUtf8String(L""), "");
}
