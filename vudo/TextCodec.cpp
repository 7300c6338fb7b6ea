/*
 * Converts between byte encodings and wide strings that hold one code point per wchar_t, which
 * therefore must be wide enough for U+10FFFF. AnsiToWide looks up the locale's code set on each
 * call with non-empty text, then uses Utf8ToWide for UTF-8 and iconv for the rest. Malformed input
 * is replaced and decoding goes on after it, so one bad sequence does not lose the text that
 * follows.
 */
#include "TextCodec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace vudo {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code set the environment names for LC_CTYPE; the process locale is left as it is.
std::string LocaleCodeSet()
{
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return "UTF-8";
    // Copied into a string before freelocale, because the name returned may live in the locale
    // object.
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeset;
}

bool IsUtf8(const std::string& codeset)
{
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

std::wstring IconvToWide(const std::string& text, const std::string& codeset)
{
    iconv_t cd = iconv_open("WCHAR_T", codeset.c_str());
    // A code set iconv does not know is read as UTF-8 instead.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Utf8ToWide(text);
    std::wstring result;
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    wchar_t chunk[256];
    while (in_left > 0) {
        char* out = reinterpret_cast<char*>(chunk);
        size_t out_left = sizeof chunk;
        const size_t rc = iconv(cd, &in, &in_left, &out, &out_left);
        // What was converted before a stop is kept first, so a replacement lands after it in the
        // right place. E2BIG only means the chunk is full, and the loop goes on with the remaining
        // input.
        result.append(chunk, (sizeof chunk - out_left) / sizeof(wchar_t));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or cut sequence: one byte becomes one replacement character.
            result.push_back(kReplacement);
            ++in;
            --in_left;
            // Puts the converter back in its initial state, so that the failed sequence does not
            // affect the next byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return result;
}

} // namespace

std::wstring Utf8ToWide(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        size_t extra = 0;
        char32_t code = 0;
        // The smallest code point that needs this many bytes; a lower result is an overlong form
        // and is rejected, as with C0 80, which decodes to 0.
        char32_t minimum = 0;
        if (lead < 0x80) {
            result.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            extra = 1; code = lead & 0x1F; minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2; code = lead & 0x0F; minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3; code = lead & 0x07; minimum = 0x10000;
        } else {
            result.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t taken = 1;
        // Stops at the first byte that is not a continuation and leaves it to be read as a lead:
        // E2 82 41 gives one U+FFFD and then 'A'.
        while (taken <= extra && i + taken < size && IsContinuation(bytes[i + taken])) {
            code = (code << 6) | (bytes[i + taken] & 0x3F);
            ++taken;
        }
        const bool complete = taken == extra + 1;
        if (!complete || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            result.push_back(kReplacement);
        else
            result.push_back(static_cast<wchar_t>(code));
        i += taken;
    }
    return result;
}

std::string WideToUtf8(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t wc : text) {
        char32_t c = static_cast<char32_t>(wc);
        // Surrogates and values past U+10FFFF have no UTF-8 form; a negative wchar_t also lands
        // here, as the cast makes it large.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = kReplacement;
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            result.push_back(static_cast<char>(0xE0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (c >> 18)));
            result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

std::wstring AnsiToWide(const std::string& text)
{
    if (text.empty())
        return {};
    const std::string codeset = LocaleCodeSet();
    if (IsUtf8(codeset))
        return Utf8ToWide(text);
    return IconvToWide(text, codeset);
}

std::wstring Utf16ToWide(const std::u16string& units)
{
    std::wstring result;
    result.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            const char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10)
                + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            result.push_back(static_cast<wchar_t>(code));
            // Steps over the low half, already used in the pair.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            result.push_back(kReplacement);
        } else {
            result.push_back(static_cast<wchar_t>(unit));
        }
    }
    return result;
}

} // namespace vudo
