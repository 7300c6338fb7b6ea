#pragma once

#include <string>

// Hexadecimal text of byte strings: upper-case digits, high nibble first.
std::string BytesToHex(const std::string& bytes);
// length / 2 bytes, pair by pair; an odd last character is ignored, a non-hex character counts as 0.
std::string HexToBytes(const std::string& text);
// 0-9 and a-f / A-F give their value, anything else 0.
int HexDigitValue(char c);
// BytesToHex of a 16-byte digest; empty for any other length.
std::string DigestToHex(const std::string& digest);
// HexToBytes of a 32-character text; empty for any other length.
std::string HexToDigest(const std::string& text);
// Always 16 bytes from the first 32 characters; characters missing from a shorter text count as 0.
std::string HexToBytes16(const std::string& text);
