/*
 * Decodes UTF-8 to code points and encodes them back. Lead classifies a first byte, and the
 * decoder and Utf8CharacterLength both check the following bytes against its ranges, so they agree
 * on what is well formed. The two Append functions add to the end of the caller's string. No state
 * is kept between calls: a character cut at the end of the input counts as malformed, so text
 * decoded in blocks must be cut between characters.
 */
#include "platform/text/utf8.h"

#include <cstdint>

namespace platform::detail {

namespace {

// Length of the sequence a lead byte starts and the range its second byte must fall in
// (which excludes overlong forms, surrogates and values above U+10FFFF); 0 for a byte that
// cannot start a sequence.
struct LeadInfo {
    int length;
    unsigned char second_min;
    unsigned char second_max;
};

LeadInfo Lead(unsigned char b)
{
    if (b < 0x80)
        return {1, 0, 0};
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    // E0 A0 80 is U+0800, the first value that needs three bytes; a lower second byte would be
    // overlong.
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    // ED A0 80 would be U+D800, so the second byte stops at 9F to keep surrogates out.
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

void AppendUtf8Decoded(std::string_view bytes, std::wstring& out)
{
    // At most one character a byte: written in place, the length set once at the end.
    const size_t start = out.size();
    out.resize(start + bytes.size());
    wchar_t* const first = out.data() + start;
    wchar_t* to = first;
    size_t i = 0;
    while (i < bytes.size()) {
        // Most text is ASCII: sixteen bytes of it are tested and widened without a branch each.
        constexpr size_t kRun = 16;
        if (i + kRun <= bytes.size()) {
            // The OR of sixteen bytes stays below 0x80 only when each of them is ASCII.
            unsigned char high = 0;
            for (size_t k = 0; k < kRun; ++k)
                high |= static_cast<unsigned char>(bytes[i + k]);
            if (high < 0x80) {
                for (size_t k = 0; k < kRun; ++k)
                    to[k] = static_cast<wchar_t>(bytes[i + k]);
                to += kRun;
                i += kRun;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        const LeadInfo lead = Lead(b);
        if (lead.length == 1) {
            *to++ = static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        if (lead.length == 0) {
            *to++ = kReplacementChar;
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, and cp goes 0x2,
        // 0x82, 0x20AC.
        uint32_t cp = b & (0xFF >> (lead.length + 1));
        size_t k = 1;
        bool complete = true;
        for (; k < static_cast<size_t>(lead.length); ++k) {
            if (i + k >= bytes.size()) {
                complete = false;
                break;
            }
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char lo = k == 1 ? lead.second_min : 0x80;
            const unsigned char hi = k == 1 ? lead.second_max : 0xBF;
            if (c < lo || c > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        *to++ = complete ? static_cast<wchar_t>(cp) : kReplacementChar;
        // k counts the bytes accepted, without the one that failed, which is read again as a
        // possible lead: E2 82 41 gives one U+FFFD and then "A". k is at least 1, so the loop
        // moves on.
        i += k;
    }
    out.resize(start + static_cast<size_t>(to - first));
}

size_t Utf8CharacterLength(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    const LeadInfo lead = Lead(static_cast<unsigned char>(bytes[0]));
    const auto length = static_cast<size_t>(lead.length);
    // A character cut short gives 0 just as a malformed one does; the caller cannot tell them
    // apart.
    if (length == 0 || bytes.size() < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        if (c < (k == 1 ? lead.second_min : 0x80) || c > (k == 1 ? lead.second_max : 0xBF))
            return 0;
    }
    return length;
}

void AppendUtf8Encoded(std::wstring_view text, std::string& out)
{
    for (const wchar_t w : text) {
        auto cp = static_cast<uint32_t>(w);
        // The unsigned cast above turns a negative wchar_t into a value over 0x10FFFF, so it is
        // replaced too.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacementChar;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

}  // namespace platform::detail
