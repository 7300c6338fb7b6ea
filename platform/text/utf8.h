#pragma once
// UTF-8 <-> code points, with the replacement rules of the code-page layer: each maximal
// malformed subsequence becomes one U+FFFD; a surrogate or a value above U+10FFFF is
// encoded as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::detail {

// What every malformed sequence becomes, in each decoder of the code-page layer.
inline constexpr wchar_t kReplacementChar = 0xFFFD;

void AppendUtf8Decoded(std::string_view bytes, std::wstring& out);
// The bytes of the well-formed character that bytes begin with; 0 where they begin with none.
size_t Utf8CharacterLength(std::string_view bytes);
void AppendUtf8Encoded(std::wstring_view text, std::string& out);

}  // namespace platform::detail
