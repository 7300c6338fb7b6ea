#pragma once

#include <cstddef>
#include <string>

// Base64 of RFC 4648 (standard alphabet, '=' padding, no line breaks).
//
// The decoder is deliberately lenient and reproduces a fixed set of quirks on text that is not
// properly padded: password slots stored by earlier releases were written and read through it,
// so its output for such text is part of that stored format and must not change.

// Writes the Base64 text of `length` bytes of `source` and a terminating NUL into `destination`
// (when not null) and returns the text's length. A length of 0 takes `source` as a NUL-terminated text.
std::size_t Base64Encode(char* destination, const void* source, std::size_t length);

// Decodes `length` characters of `source` (0: NUL-terminated) into `destination` (when not null),
// followed by a NUL byte, and returns the number of bytes decoded. Never reports invalid input:
// - all groups of four but the last are decoded without any check;
// - the last group (one to four characters) is filled up with NULs to four;
// - a character outside the alphabet (the NUL fill, '=' outside the last group, a line break)
//   has the value -1 and spoils the bytes it takes part in;
// - the last group always gives its first byte, its second unless its second or third character
//   is '=', its third unless its third or fourth character is '='.
// So unpadded text of a length that is not a multiple of 4 yields extra bytes made from the fill.
// The empty text decodes to nothing.
std::size_t Base64Decode(void* destination, const char* source, std::size_t length);

// 0..63 for a character of the alphabet, -1 for any other (including '=').
int Base64CharValue(char c);

std::string Base64EncodeString(const std::string& bytes);
std::string Base64DecodeString(const std::string& text);
