/*
 * Converts between raw bytes and hexadecimal text. Both decoders build each byte through
 * PairToByte, while the two digest functions only check the length and then hand over to the
 * general converters.
 */
#include "HexText.h"

namespace {

constexpr std::size_t kDigestSize = 16;

char PairToByte(char high, char low)
{
    // "4A" gives 4 * 16 + 10 = 74; the cast keeps the bit pattern of values above 127.
    return static_cast<char>(HexDigitValue(high) * 16 + HexDigitValue(low));
}

}  // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

std::string BytesToHex(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Read as unsigned, so that b >> 4 stays within 0..15 as an index; a negative char would index
    // before the table.
    for (unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::string HexToBytes(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) bytes += PairToByte(text[i], text[i + 1]);
    return bytes;
}

std::string DigestToHex(const std::string& digest)
{
    return digest.size() == kDigestSize ? BytesToHex(digest) : std::string();
}

std::string HexToDigest(const std::string& text)
{
    return text.size() == kDigestSize * 2 ? HexToBytes(text) : std::string();
}

std::string HexToBytes16(const std::string& text)
{
    // Reads past the end yield '0', so "4" decodes to 0x40 followed by fifteen zero bytes.
    auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '0'; };
    std::string bytes(kDigestSize, '\0');
    for (std::size_t i = 0; i < kDigestSize; ++i) bytes[i] = PairToByte(at(2 * i), at(2 * i + 1));
    return bytes;
}
