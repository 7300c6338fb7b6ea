/*
 * Looks a text up by key and fills its numbered placeholders one after another. A formatter for
 * several arguments calls the one for one argument fewer and then replaces its own highest
 * placeholder, so the lookup happens once, at the bottom of the chain. Each later step searches
 * the text as already filled in, arguments included, which makes the order of the steps part of
 * the result. The number formatters run the same kind of chain on decimal strings.
 */
#include "LangText.h"

#include "language_manager.h"

#include "NumberText.h"

namespace {

// Matches the percent sign and the digit wherever they stand, with no look at what follows. A text
// without the placeholder comes back unchanged, so a translation may leave an argument out.
template <int N>
std::wstring ReplaceLangArg(const std::wstring& text, const std::wstring& argument)
{
    static_assert(N >= 1 && N <= 5);
    static const std::wstring placeholder = L"%" + std::to_wstring(N);
    std::wstring result = text;
    if (const size_t at = result.find(placeholder); at != std::wstring::npos)
        result.replace(at, placeholder.size(), argument);
    return result;
}

std::wstring Decimal(std::uint32_t number) { return NumberToWString(number, L'0', 1, 10); }

// Scripts from the CJK radicals onwards separate no words with spaces.
bool SpacedScript(wchar_t c) { return c < 0x2E80; }


} // namespace

std::wstring GetLangText(const std::wstring& key)
{
    // An empty key gives an empty text without asking the language manager.
    if (key.empty())
        return {};
    return vudo::get_language_manager().get_text(key);
}

std::wstring ReplaceLangArg1(const std::wstring& text, const std::wstring& argument) { return ReplaceLangArg<1>(text, argument); }
std::wstring ReplaceLangArg2(const std::wstring& text, const std::wstring& argument) { return ReplaceLangArg<2>(text, argument); }
std::wstring ReplaceLangArg3(const std::wstring& text, const std::wstring& argument) { return ReplaceLangArg<3>(text, argument); }
std::wstring ReplaceLangArg4(const std::wstring& text, const std::wstring& argument) { return ReplaceLangArg<4>(text, argument); }
std::wstring ReplaceLangArg5(const std::wstring& text, const std::wstring& argument) { return ReplaceLangArg<5>(text, argument); }

std::wstring FormatLangText(const std::wstring& key, const std::wstring& s1)
{
    return ReplaceLangArg1(GetLangText(key), s1);
}

std::wstring FormatLangText2(const std::wstring& key, const std::wstring& s1, const std::wstring& s2)
{
    // The first argument is in place before %2 is sought: "%1 of %2" with "3" and "7" becomes "3
    // of %2" and then "3 of 7".
    return ReplaceLangArg2(FormatLangText(key, s1), s2);
}

std::wstring FormatLangText3(const std::wstring& key, const std::wstring& s1, const std::wstring& s2,
                             const std::wstring& s3)
{
    return ReplaceLangArg3(FormatLangText2(key, s1, s2), s3);
}

std::wstring FormatLangText4(const std::wstring& key, const std::wstring& s1, const std::wstring& s2,
                             const std::wstring& s3, const std::wstring& s4)
{
    return ReplaceLangArg4(FormatLangText3(key, s1, s2, s3), s4);
}

std::wstring FormatLangText5(const std::wstring& key, const std::wstring& s1, const std::wstring& s2,
                             const std::wstring& s3, const std::wstring& s4, const std::wstring& s5)
{
    return ReplaceLangArg5(FormatLangText4(key, s1, s2, s3, s4), s5);
}

std::wstring FormatLangNum(const std::wstring& key, std::uint32_t n1)
{
    return ReplaceLangArg1(GetLangText(key), Decimal(n1));
}

std::wstring FormatLangNum2(const std::wstring& key, std::uint32_t n1, std::uint32_t n2)
{
    return ReplaceLangArg2(FormatLangNum(key, n1), Decimal(n2));
}

std::wstring FormatLangNum3(const std::wstring& key, std::uint32_t n1, std::uint32_t n2, std::uint32_t n3)
{
    return ReplaceLangArg3(FormatLangNum2(key, n1, n2), Decimal(n3));
}

std::wstring FormatLangNum4(const std::wstring& key, std::uint32_t n1, std::uint32_t n2, std::uint32_t n3,
                            std::uint32_t n4)
{
    return ReplaceLangArg4(FormatLangNum3(key, n1, n2, n3), Decimal(n4));
}

std::wstring JoinLangWords(std::initializer_list<std::wstring> parts)
{
    std::wstring phrase;
    for (const std::wstring& part : parts) {
        // Skipped before front() is called, which an empty string does not allow; an empty part
        // therefore adds no space either.
        if (part.empty())
            continue;
        // A space goes in only where both touching characters lie below 0x2E80 and neither is a
        // space already: "Open" and "file" give "Open file", while a Chinese character on either
        // side joins directly.
        if (!phrase.empty() && phrase.back() != L' ' && part.front() != L' ' && SpacedScript(phrase.back()) &&
            SpacedScript(part.front()))
            phrase += L' ';
        phrase += part;
    }
    return phrase;
}
