/*
 * Checks single, two-key and three-key DES on blocks of eight bytes, with keys and ciphers written
 * as hex text. Known answers pin down encryption, decryption must then give the plain text back,
 * and the two-key form is also rebuilt from single DES steps. A result carries an ok flag beside
 * its text, and a failed one has empty text.
 */
#include "DesCrypt.h"

#include "HexText.h"

#include <gtest/gtest.h>

namespace {

std::string Hex(const std::string& text) { return HexToBytes(text); }

TEST(DesCrypt, KnownAnswers)
{
    const struct { std::string key, plain, cipher; } cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},  // "Now is t"
    };
    for (const auto& c : cases) {
        const CryptResult enc = DesEncrypt(Hex(c.plain), Hex(c.key));
        // Stops the test on failure, since the text of a failed result has nothing to compare.
        ASSERT_TRUE(enc.ok);
        EXPECT_EQ(BytesToHex(enc.text), c.cipher);
        const CryptResult dec = DesDecrypt(enc.text, Hex(c.key));
        ASSERT_TRUE(dec.ok);
        EXPECT_EQ(BytesToHex(dec.text), c.plain);
    }
}

TEST(DesCrypt, TripleDesKnownAnswerAndKeyOrder)
{
    const std::string k1 = Hex("0123456789ABCDEF"), k2 = Hex("23456789ABCDEF01"), k3 = Hex("456789ABCDEF0123");
    const CryptResult three = TripleDes3Encrypt("The qufc", k1, k2, k3);
    ASSERT_TRUE(three.ok);
    EXPECT_EQ(BytesToHex(three.text), "A826FD8CE53B855F");
    EXPECT_EQ(TripleDes3Decrypt(three.text, k1, k2, k3).text, "The qufc");

    // Two-key EDE is encrypt with key1, decrypt with key2, encrypt with key1.
    const std::string block = "8bytes!!";
    const CryptResult two = TripleDes2Encrypt(block, k1, k2);
    ASSERT_TRUE(two.ok);
    const std::string byHand = DesEncrypt(DesDecrypt(DesEncrypt(block, k1).text, k2).text, k1).text;
    EXPECT_EQ(two.text, byHand);
    EXPECT_EQ(TripleDes2Decrypt(two.text, k1, k2).text, block);
    // With the third key equal to the first, the three-key form must match the two-key form.
    EXPECT_EQ(TripleDes3Encrypt(block, k1, k2, k1).text, two.text);
}

TEST(DesCrypt, WrongBlockSizeFailsEmpty)
{
    // One byte short, one byte long and empty: an empty block is a failure too, not an empty
    // success.
    for (const std::string& block : {std::string("1234567"), std::string("123456789"), std::string()}) {
        for (const CryptResult& r : {DesCrypt(block, "key", true), DesDecrypt(block, "key"),
                                     TripleDes2Encrypt(block, "a", "b"), TripleDes3Decrypt(block, "a", "b", "c")}) {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.text.empty());
        }
    }
}

TEST(DesCrypt, KeysAreCutOrZeroPadded)
{
    const std::string block = "ABCDEFGH";
    // The length 8 keeps the five zero bytes, which a plain literal would lose.
    EXPECT_EQ(DesEncrypt(block, "abc").text, DesEncrypt(block, std::string("abc\0\0\0\0\0", 8)).text);
    EXPECT_EQ(DesEncrypt(block, "k7m2trzdXYZW").text, DesEncrypt(block, "k7m2trzd").text);
    // DES ignores the lowest bit of a key byte, so the last characters must differ elsewhere: 'd'
    // is 0x64 and 'c' is 0x63, which differ in three bits.
    EXPECT_NE(DesEncrypt(block, "k7m2trzd").text, DesEncrypt(block, "k7m2trzc").text);
}

}  // namespace
