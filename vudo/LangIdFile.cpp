#include "LangIdFile.h"

#include "FileOpen.h"

#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/files/replacing_file.h"
#include "platform/files/text_file_lines.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kKey = "LANGID=";

// The largest Windows language identifier.
constexpr int kMaxLanguageId = 0xFFFF;

// What follows "LANGID=" in the file, or nothing when the file is too short, unreadable or
// has no "LANGID=".
std::optional<std::string> ReadIdText(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return std::nullopt;
    std::string content;
    char piece[1024];
    for (long left = size; left > 0;) {
        const size_t want = static_cast<size_t>(std::min<long>(left, sizeof piece));
        if (std::fread(piece, 1, want, file) != want)
            return std::nullopt;
        content.append(piece, want);
        left -= static_cast<long>(want);
    }
    if (content.size() <= kKey.size())
        return std::nullopt;
    const size_t at = content.find(kKey);
    if (at == std::string::npos)
        return std::nullopt;
    return content.substr(at + kKey.size());
}

// strtoul stops at the first byte that is not part of the number, a NUL included.
int IdOf(const std::string& text) { return static_cast<int>(std::strtoul(text.c_str(), nullptr, 10)); }

// The id as the file writes it, to its line's end, for a message; a long one is cut.
std::string AsWritten(const std::string& text)
{
    constexpr size_t kShown = 40;
    const size_t end = std::min(text.find_first_of(std::string_view("\r\n\0", 3)), text.size());
    return end > kShown ? text.substr(0, kShown) + "..." : text.substr(0, end);
}

// A line longer than this is no language choice: the file holds a few characters.
constexpr size_t kLineLimit = 255;

bool ReadAt(const std::string& native_path, int* language_id)
{
    if (language_id == nullptr)
        return false;
    std::optional<std::string> text;
    const std::wstring key(kKey.begin(), kKey.end());
    const platform::TextFileRead file = platform::ReadLineFile(
        native_path, {platform::TextFileEncoding::kMarkedOrAnsi, kLineLimit, std::string(kKey) + "<language id>"},
        [&](const platform::TextLine& line) {
            const size_t at = line.text.find(key);
            if (line.cut)
                return platform::LineUse::Bad("longer than " + std::to_string(kLineLimit) + " characters");
            if (text || at == std::wstring_view::npos)
                return platform::LineUse::Skipped();
            text = platform::EncodeCodePage(CP_ACP, std::wstring(line.text.substr(at + key.size())));
            return platform::LineUse::Used();
        });
    // A file of the key alone holds no choice, as it always did.
    if (!file.read || !text || file.size <= kKey.size())
        return false;
    // Read as it always was; an id no language has is still worth a word.
    *language_id = IdOf(*text);
    if (*language_id <= 0 || *language_id > kMaxLanguageId)
        platform::ReportFileProblem(native_path, std::string(kKey) + AsWritten(*text) + " is no language id");
    return true;
}

// On failure errno tells why. Each save writes a file of its own beside the choice, so two
// copies of the program saving at once each replace it whole, the later one winning. Other
// users of a shared program folder read the choice, as they always could.
bool WriteAt(const std::string& native_path, unsigned language_id)
{
    platform::ReplacingFile file;
    if (file.open(native_path, platform::ReplacingFile::kAnyone) == nullptr)
        return false;
    return WriteLangIdFile(file.get(), language_id) && file.commit();
}

} // namespace

bool ReadLangIdFile(std::FILE* file, int* language_id)
{
    const std::optional<std::string> text = ReadIdText(file);
    if (!text)
        return false;
    *language_id = IdOf(*text);
    return true;
}

bool WriteLangIdFile(std::FILE* file, unsigned language_id)
{
    const std::string content = std::string(kKey) + std::to_string(language_id);
    if (std::fwrite(content.data(), 1, content.size(), file) != content.size())
        return false;
    return std::fflush(file) == 0;
}

bool ReadLangIdFileA(const char* path, int* language_id)
{
    return path != nullptr && ReadAt(platform::NativePath(path), language_id);
}

bool ReadLangIdFileW(const wchar_t* path, int* language_id)
{
    return path != nullptr && ReadAt(vudo::NativeFilePath(path), language_id);
}

bool WriteLangIdFileA(const char* path, unsigned language_id)
{
    return path != nullptr && WriteAt(platform::NativePath(path), language_id);
}

bool WriteLangIdFileW(const wchar_t* path, unsigned language_id)
{
    return path != nullptr && WriteAt(vudo::NativeFilePath(path), language_id);
}
