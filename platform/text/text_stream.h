#pragma once
// Text decoded and cut into lines as it comes, block by block, so that a reader holds one
// block and one line at a time however long the file is. Each piece of input is looked at
// once: the work grows with the text, never with the square of a line's length.

#include "platform/core/win32_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Bytes in the file's encoding to code points, in blocks cut anywhere: the same code points
// as the whole-text conversions (Utf16ToWide of Utf16LeUnits, DecodeCodePage) give.
class TextStreamDecoder {
public:
    static TextStreamDecoder Utf16Le();
    // Multi-byte code sets whose line feed is never part of another character (UTF-8 and the
    // ANSI code sets): each run up to a line feed is converted whole, a long one in parts
    // cut between characters.
    static TextStreamDecoder CodePage(UINT code_page);

    void Append(std::string_view bytes, std::wstring& out);
    // The end of the text: a cut character becomes U+FFFD (an odd last byte is dropped).
    void Finish(std::wstring& out);

    // The bytes held back for a character or a line not yet complete.
    size_t held() const { return m_carry.size(); }

private:
    TextStreamDecoder(bool utf16, UINT code_page) : m_utf16(utf16), m_codePage(code_page) {}
    void AppendUtf16(std::string_view bytes, std::wstring& out);
    // Writes what the unit completes at to; gives the place after it.
    wchar_t* PushUnit(char16_t unit, wchar_t* to);

    bool m_utf16;
    UINT m_codePage;
    std::string m_carry;
    size_t m_searched = 0;  // bytes of the carry known to hold no place to cut it
    char16_t m_highSurrogate = 0;
};

// Decoded text to lines: each line goes out with its line feed when it has one, and a line
// longer than the limit goes out in pieces of that many characters, as a fixed line buffer
// reads it. With each piece goes where its first character that no text holds is (U+FFFD,
// which the decoders put for what they cannot decode, or a NUL), npos when it has none: the
// one look at each character that finds the line's end finds it too.
class LineSplitter {
public:
    using OnLine = std::function<void(std::wstring_view piece, size_t not_text)>;
    LineSplitter(size_t piece_limit, OnLine on_line);

    void Append(std::wstring_view text);
    // Sends the last line when it has no line feed.
    void Finish();

    // Characters looked at in search of a line's end (and of no text): once each, never again.
    uint64_t scanned() const { return m_scanned; }
    // The most characters held at once for a line that spans blocks.
    size_t largest_held() const { return m_largestHeld; }

private:
    size_t m_limit;
    OnLine m_onLine;
    std::wstring m_partial;
    size_t m_notText = std::wstring_view::npos;  // in the piece under way
    uint64_t m_scanned = 0;
    size_t m_largestHeld = 0;
};

}  // namespace platform
