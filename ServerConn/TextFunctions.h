#pragma once

#include <string>
#include <string_view>

namespace ServerConn {

// UTF-8 bytes to wide text, up to the first zero character of the result; malformed input
// is replaced, never refused.
std::wstring Utf8ToWideString(const std::string& bytes);
// Wide text to UTF-8 bytes, up to the first zero byte of the result.
std::string WideToUtf8String(const std::wstring& text);

// Lower-cases the ASCII letters A to Z and leaves every other byte as it is, whatever the
// process locale: the media-server log-in digest depends on it.
std::string LowerCaseString(std::string_view text);

}  // namespace ServerConn
