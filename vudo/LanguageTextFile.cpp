/*
 * Reads a text file into a table of keys and texts. Load hands each line from the platform reader
 * to ParseLine, which splits it at the first "==" and trims both parts. Entries go straight into
 * the caller's table, so loading several files into one table lets the earlier file win for a
 * shared key.
 */
#include "LanguageTextFile.h"

#include "FileOpen.h"

#include "platform/files/text_file_lines.h"

#include <cwctype>
#include <locale.h>
#include <string>
#include <wctype.h>

namespace vudo {

namespace {

// White space by the Unicode classification, whatever the process locale is (it stays "C",
// where only ASCII blanks would count).
bool IsSpace(wchar_t c)
{
    // Made once, at the first call, and kept for the life of the process; without such a locale
    // the process locale's classification serves.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (unicode == static_cast<locale_t>(nullptr))
        return std::iswspace(static_cast<wint_t>(c)) != 0;
    return iswspace_l(static_cast<wint_t>(c), unicode) != 0;
}

// White space off both ends; text of white space only stays as it is.
std::wstring Trim(const std::wstring& text)
{
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    if (first == text.size())
        return text;
    size_t last = text.size();
    // Needs no lower bound: the first loop found a character that is not white space, and this one
    // stops there at the latest.
    while (IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

bool LanguageTextFile::ParseLine(const std::wstring& line, std::map<std::wstring, std::wstring>& table)
{
    const size_t separator = line.find(L"==");
    if (separator == std::wstring::npos)
        return false;
    const size_t comment = line.find(L"//");
    // npos is the largest size_t, so a line without a comment passes this test.
    if (comment < separator)
        return false;
    const size_t text_start = separator + 2;
    const size_t text_end = comment == std::wstring::npos ? line.size() : comment;
    // For "OK == Yes // note" the separator is at 3 and the comment at 10, so the text is cut from
    // 5 to 10 and trimmed to "Yes".
    table.emplace(Trim(line.substr(0, separator)), Trim(line.substr(text_start, text_end - text_start)));
    return true;
}

bool LanguageTextFile::Load(const std::wstring& path, std::map<std::wstring, std::wstring>& table)
{
    const std::string native = NativeFilePath(path);
    const platform::TextFileRead file = platform::ReadLineFile(
        native, {platform::TextFileEncoding::kMarkedOrAnsi, kLineLimit, "line of the form KEY==text"},
        [&table](const platform::TextLine& line) {
            // Parsed before the cut is checked, so an overlong line still adds the entry its kept
            // part holds.
            const bool entry = ParseLine(std::wstring(line.text), table);
            if (line.cut)
                return platform::LineUse::Bad("longer than " + std::to_string(kLineLimit) + " characters");
            return entry ? platform::LineUse::Used() : platform::LineUse::Skipped();
        });
    return file.read;
}

} // namespace vudo
