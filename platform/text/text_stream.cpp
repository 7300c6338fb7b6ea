#include "platform/text/text_stream.h"

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Bytes of a line held before a part of them is converted: a long line costs this much.
constexpr size_t kHeldBytes = 64 * 1024;

// Where the held bytes can be cut without cutting a character: before UTF-8's last lead or
// single byte (after four trail bytes in a row no character is whole, so anywhere); in the
// double-byte code sets after a byte below 0x30, which is never a trail byte in any of them;
// anywhere in a single-byte code set. 0 when no such place is known. The bytes before
// searched_from are known to hold none: each byte of a long line is looked at once.
size_t CharacterBoundary(UINT code_page, std::string_view bytes, size_t searched_from)
{
    const UINT number = code_page == CP_ACP ? GetACP() : code_page;
    if (number == CP_UTF8) {
        for (size_t at = bytes.size(); at-- > 0 && bytes.size() - at <= 4;)
            if ((static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80)
                return at;
        return bytes.size();
    }
    constexpr UINT kMultiByte[] = {932, 936, 949, 950, 1361, 20932, 51932, 51949, 54936};
    if (std::find(std::begin(kMultiByte), std::end(kMultiByte), number) == std::end(kMultiByte))
        return bytes.size();
    for (size_t at = bytes.size(); at-- > searched_from;)
        if (static_cast<unsigned char>(bytes[at]) < 0x30)
            return at + 1;
    return 0;
}

// Decodes onto the end of out. UTF-8 writes there at once: a fresh string for each part of a
// long line, mapped and unmapped by the allocator each time, made such a line ten times slower.
void AppendDecoded(UINT code_page, std::string_view bytes, std::wstring& out)
{
    if ((code_page == CP_ACP ? GetACP() : code_page) == CP_UTF8)
        detail::AppendUtf8Decoded(bytes, out);
    else
        out += DecodeCodePage(code_page, std::string(bytes));
}

bool IsLineEndOrNoText(wchar_t c) { return c == L'\n' || c == kReplacement || c == L'\0'; }

// Four characters at a time, as the compilers' vector extensions compare them.
using FourChars = int32_t __attribute__((vector_size(16)));
static_assert(sizeof(wchar_t) == sizeof(int32_t));

// The first line feed or character no text holds, or the size. Runs of sixteen characters are
// tested without a branch for each, a few vector compares, and only a run that holds one is
// gone through one by one.
size_t FindLineEndOrNoText(std::wstring_view text)
{
    constexpr size_t kRun = 16;
    const FourChars line_feed = {L'\n', L'\n', L'\n', L'\n'};
    const FourChars replacement = {kReplacement, kReplacement, kReplacement, kReplacement};
    const FourChars nul = {};
    size_t at = 0;
    for (; at + kRun <= text.size(); at += kRun) {
        FourChars found = {};
        for (size_t i = 0; i < kRun; i += 4) {
            FourChars chars;
            std::memcpy(&chars, text.data() + at + i, sizeof chars);
            found |= (chars == line_feed) | (chars == replacement) | (chars == nul);
        }
        if ((found[0] | found[1] | found[2] | found[3]) != 0)
            break;
    }
    while (at < text.size() && !IsLineEndOrNoText(text[at]))
        ++at;
    return at;
}

// The line feed in text or npos, and the first character no text holds before it, if any.
size_t FindLineFeedNotingNoText(std::wstring_view text, size_t& not_text)
{
    const size_t stop = FindLineEndOrNoText(text);
    if (stop == text.size())
        return std::wstring_view::npos;
    if (text[stop] == L'\n')
        return stop;
    not_text = stop;
    return text.find(L'\n', stop + 1);
}

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

TextStreamDecoder TextStreamDecoder::Utf16Le() { return TextStreamDecoder(true, 0); }

TextStreamDecoder TextStreamDecoder::CodePage(UINT code_page) { return TextStreamDecoder(false, code_page); }

void TextStreamDecoder::Append(std::string_view bytes, std::wstring& out)
{
    if (m_utf16) {
        AppendUtf16(bytes, out);
        return;
    }
    const size_t old = m_carry.size();
    // Only the new bytes are searched: the held ones hold no line feed.
    const size_t line_feed = bytes.rfind('\n');
    if (line_feed == std::string_view::npos) {
        m_carry.append(bytes);
        // A long line goes out in parts, each cut between characters.
        if (m_carry.size() >= kHeldBytes) {
            const size_t cut = CharacterBoundary(m_codePage, m_carry, m_searched);
            AppendDecoded(m_codePage, std::string_view(m_carry).substr(0, cut), out);
            m_carry.erase(0, cut);
            m_searched = m_carry.size();
        }
        return;
    }
    if (old == 0) {
        AppendDecoded(m_codePage, bytes.substr(0, line_feed + 1), out);
    } else {
        m_carry.append(bytes.substr(0, line_feed + 1));
        AppendDecoded(m_codePage, m_carry, out);
    }
    m_carry.assign(bytes.substr(line_feed + 1));
    m_searched = 0;
}

void TextStreamDecoder::AppendUtf16(std::string_view bytes, std::wstring& out)
{
    // A unit gives at most one character, a high surrogate held from the block before one more:
    // written in place, the length set once at the end.
    const size_t start = out.size();
    out.resize(start + (m_carry.size() + bytes.size()) / 2 + 1);
    wchar_t* const first = out.data() + start;
    wchar_t* to = first;
    size_t i = 0;
    if (!m_carry.empty() && !bytes.empty()) {
        to = PushUnit(static_cast<char16_t>(static_cast<unsigned char>(m_carry[0]) |
                                            (static_cast<unsigned char>(bytes[0]) << 8)),
                      to);
        m_carry.clear();
        i = 1;
    }
    const auto unit_at = [&bytes](size_t at) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                     (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    while (i + 1 < bytes.size()) {
        // Sixteen units without a surrogate, as nearly all text is, are widened without a
        // branch each; a run that holds one goes unit by unit.
        constexpr size_t kRun = 16;
        if (m_highSurrogate == 0 && i + 2 * kRun <= bytes.size()) {
            bool surrogate = false;
            for (size_t k = 0; k < kRun; ++k)
                surrogate |= (unit_at(i + 2 * k) & 0xF800) == 0xD800;
            if (!surrogate) {
                for (size_t k = 0; k < kRun; ++k)
                    to[k] = static_cast<wchar_t>(unit_at(i + 2 * k));
                to += kRun;
                i += 2 * kRun;
                continue;
            }
        }
        to = PushUnit(unit_at(i), to);
        i += 2;
    }
    if (i < bytes.size())
        m_carry.assign(1, bytes[i]);
    out.resize(start + static_cast<size_t>(to - first));
}

wchar_t* TextStreamDecoder::PushUnit(char16_t unit, wchar_t* to)
{
    if (m_highSurrogate != 0) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        if (IsLow(unit)) {
            *to++ = static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            return to;
        }
        *to++ = kReplacement;
    }
    if (IsHigh(unit))
        m_highSurrogate = unit;
    else
        *to++ = IsLow(unit) ? kReplacement : static_cast<wchar_t>(unit);
    return to;
}

void TextStreamDecoder::Finish(std::wstring& out)
{
    if (m_utf16) {
        if (m_highSurrogate != 0)
            out.push_back(kReplacement);
        m_highSurrogate = 0;
    } else if (!m_carry.empty()) {
        AppendDecoded(m_codePage, m_carry, out);
    }
    m_carry.clear();
    m_searched = 0;
}

LineSplitter::LineSplitter(size_t piece_limit, OnLine on_line)
    : m_limit(std::max<size_t>(piece_limit, 1)), m_onLine(std::move(on_line))
{
}

void LineSplitter::Append(std::wstring_view text)
{
    while (!text.empty()) {
        // The search stops where the piece would be full: nothing past it is looked at yet.
        const size_t room = m_limit - m_partial.size();
        const std::wstring_view window = text.substr(0, room);
        size_t not_text = std::wstring_view::npos;
        // Once the piece holds no text, only its end is still looked for.
        const size_t line_feed =
            m_notText == std::wstring_view::npos ? FindLineFeedNotingNoText(window, not_text) : window.find(L'\n');
        if (not_text != std::wstring_view::npos)
            m_notText = m_partial.size() + not_text;
        m_scanned += line_feed == std::wstring_view::npos ? window.size() : line_feed + 1;
        if (line_feed == std::wstring_view::npos && window.size() < room) {
            m_partial.append(window);
            m_largestHeld = std::max(m_largestHeld, m_partial.size());
            return;
        }
        const size_t length = line_feed == std::wstring_view::npos ? window.size() : line_feed + 1;
        if (m_partial.empty()) {
            m_onLine(text.substr(0, length), m_notText);
        } else {
            m_partial.append(text.substr(0, length));
            m_largestHeld = std::max(m_largestHeld, m_partial.size());
            m_onLine(m_partial, m_notText);
            m_partial.clear();
        }
        m_notText = std::wstring_view::npos;
        text.remove_prefix(length);
    }
}

void LineSplitter::Finish()
{
    if (m_partial.empty())
        return;
    m_onLine(m_partial, m_notText);
    m_partial.clear();
    m_notText = std::wstring_view::npos;
}

}  // namespace platform
