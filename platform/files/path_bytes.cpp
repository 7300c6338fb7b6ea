/*
 * Each direction gathers the longest run that converts as ordinary text and passes it to the UTF-8
 * helpers in one piece; a lone byte ends the run and is carried over by itself.
 */
#include "platform/files/path_bytes.h"

#include "platform/text/utf8.h"

namespace platform {

namespace {

constexpr wchar_t kFirstLoneByte = 0xDC80;
constexpr wchar_t kLastLoneByte = 0xDCFF;

}  // namespace

std::string PathBytes(std::wstring_view path)
{
    std::string bytes;
    size_t run = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] < kFirstLoneByte || path[i] > kLastLoneByte)
            continue;
        detail::AppendUtf8Encoded(path.substr(run, i - run), bytes);
        // 0xDCE9 goes back to the byte 0xE9.
        bytes.push_back(static_cast<char>(path[i] - 0xDC00));
        run = i + 1;
    }
    detail::AppendUtf8Encoded(path.substr(run), bytes);
    return bytes;
}

std::wstring PathText(std::string_view bytes)
{
    std::wstring path;
    size_t run = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t length = detail::Utf8CharacterLength(bytes.substr(i));
        if (length != 0) {
            i += length;
            continue;
        }
        detail::AppendUtf8Decoded(bytes.substr(run, i - run), path);
        // The unsigned cast matters where char is signed: 0xE9 must add 233, giving 0xDCE9, not
        // subtract 23.
        path.push_back(static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
        run = ++i;
    }
    detail::AppendUtf8Decoded(bytes.substr(run), path);
    return path;
}

}  // namespace platform
