#include "LanguageTextFile.h"

#include "FileOpen.h"

#include "platform/text/codepage.h"
#include "platform/text/utf16.h"

#include <cwctype>
#include <locale.h>
#include <memory>
#include <string>
#include <wctype.h>

namespace vudo {

namespace {

std::wstring AnsiToWide(const std::string& line) { return platform::DecodeCodePage(CP_ACP, line); }
std::wstring Utf8ToWide(const std::string& line) { return platform::DecodeCodePage(CP_UTF8, line); }

std::wstring Utf16ToWide(const std::u16string& units) { return platform::Utf16ToWide(units); }

// Splits pending text at each LF; a CR before the LF belongs to the line end. Scanned counts
// the pending units already known to hold no LF, so a long line is searched only once.
template <typename Text, typename Convert, typename OnLine>
void TakeLines(Text& pending, size_t& scanned, const Convert& convert, const OnLine& on_line, bool at_end)
{
    using Unit = typename Text::value_type;
    size_t start = 0;
    for (size_t lf = pending.find(Unit('\n'), scanned); lf != Text::npos; lf = pending.find(Unit('\n'), start)) {
        size_t end = lf;
        if (end > start && pending[end - 1] == Unit('\r'))
            --end;
        on_line(convert(pending.substr(start, end - start)));
        start = lf + 1;
    }
    pending.erase(0, start);
    scanned = pending.size();
    if (at_end && !pending.empty()) {
        if (pending.back() == Unit('\r'))
            pending.pop_back();
        on_line(convert(pending));
        pending.clear();
    }
}

template <typename OnLine>
void ReadNarrow(std::FILE* file, std::wstring (*convert)(const std::string&), const OnLine& on_line)
{
    std::string pending;
    size_t scanned = 0;
    char block[LanguageTextFile::kBlockUnits];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, file);
        if (got == 0)
            break;
        pending.append(block, got);
        TakeLines(pending, scanned, convert, on_line, false);
    }
    TakeLines(pending, scanned, convert, on_line, true);
}

template <typename OnLine>
void ReadUtf16(std::FILE* file, const OnLine& on_line)
{
    std::u16string pending;
    size_t scanned = 0;
    unsigned char block[LanguageTextFile::kBlockUnits * 2];
    bool odd = false;
    unsigned char carry = 0;
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, file);
        if (got == 0)
            break;
        size_t i = 0;
        if (odd) {
            pending.push_back(static_cast<char16_t>(carry | (block[0] << 8)));
            i = 1;
        }
        for (; i + 1 < got; i += 2)
            pending.push_back(static_cast<char16_t>(block[i] | (block[i + 1] << 8)));
        // A short read can end between the two bytes of a unit; an odd last byte of the file is dropped.
        odd = i < got;
        if (odd)
            carry = block[i];
        TakeLines(pending, scanned, &Utf16ToWide, on_line, false);
    }
    TakeLines(pending, scanned, &Utf16ToWide, on_line, true);
}

// White space by the Unicode classification, whatever the process locale is (it stays "C",
// where only ASCII blanks would count).
bool IsSpace(wchar_t c)
{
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
    while (IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

LanguageTextFile::Encoding LanguageTextFile::DetectTextEncoding(std::FILE* file)
{
    unsigned char head[3];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file) != sizeof head)
        return Encoding::None;
    if (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return Encoding::Utf8;
    if (head[0] == 0xFF && head[1] == 0xFE)
        return Encoding::Utf16Le;
    return Encoding::Ansi;
}

void LanguageTextFile::ReadLines(std::FILE* file, Encoding encoding, const std::function<void(const std::wstring&)>& on_line)
{
    switch (encoding) {
    case Encoding::None:
        return;
    case Encoding::Ansi:
        if (std::fseek(file, 0, SEEK_SET) == 0)
            ReadNarrow(file, &AnsiToWide, on_line);
        return;
    case Encoding::Utf8:
        if (std::fseek(file, 3, SEEK_SET) == 0)
            ReadNarrow(file, &Utf8ToWide, on_line);
        return;
    case Encoding::Utf16Le:
        if (std::fseek(file, 2, SEEK_SET) == 0)
            ReadUtf16(file, on_line);
        return;
    }
}

void LanguageTextFile::ParseLine(const std::wstring& line, std::map<std::wstring, std::wstring>& table)
{
    const size_t separator = line.find(L"==");
    if (separator == std::wstring::npos)
        return;
    const size_t comment = line.find(L"//");
    if (comment < separator)
        return;
    const size_t text_start = separator + 2;
    const size_t text_end = comment == std::wstring::npos ? line.size() : comment;
    table.emplace(Trim(line.substr(0, separator)), Trim(line.substr(text_start, text_end - text_start)));
}

bool LanguageTextFile::Load(const std::wstring& path, std::map<std::wstring, std::wstring>& table)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFile(path, "rb"), &std::fclose);
    if (!file)
        return false;
    const Encoding encoding = DetectTextEncoding(file.get());
    size_t line_number = 0;
    size_t first_bad_line = 0;
    const size_t entries_before = table.size();
    ReadLines(file.get(), encoding, [&](const std::wstring& line) {
        ++line_number;
        // The decoder stands a replacement character for each byte run that is not UTF-8.
        if (first_bad_line == 0 && encoding != Encoding::Utf16Le && line.find(L'\xFFFD') != std::wstring::npos)
            first_bad_line = line_number;
        ParseLine(line, table);
    });
    if (first_bad_line != 0)
        ReportBadFile(path, "line " + std::to_string(first_bad_line) + ": not UTF-8 text");
    else if (table.size() == entries_before)
        ReportBadFile(path, "holds no line of the form KEY==text");
    return true;
}

} // namespace vudo
