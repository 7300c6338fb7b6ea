#include "LangIdFile.h"

#include "FileOpen.h"

#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/files/regular_file.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view kKey = "LANGID=";

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The largest Windows language identifier.
constexpr int kMaxLanguageId = 0xFFFF;

bool ReadAt(const std::string& native_path, int* language_id)
{
    if (language_id == nullptr)
        return false;
    const platform::RegularFileResult opened = platform::OpenRegularFile(native_path);
    if (opened.file == nullptr) {
        if (!opened.missing)
            platform::ReportFileProblem(native_path, opened.why);
        return false;
    }
    FilePtr file(opened.file, &std::fclose);
    if (!ReadLangIdFile(file.get(), language_id)) {
        platform::ReportFileProblem(native_path, "holds no LANGID=");
        return false;
    }
    // Read as it always was; an id no language has is still worth a word.
    if (*language_id <= 0 || *language_id > kMaxLanguageId)
        platform::ReportFileProblem(native_path, "LANGID=" + std::to_string(*language_id) + " is no language id");
    return true;
}

bool WriteAt(const std::string& native_path, unsigned language_id)
{
    const std::string fresh = native_path + ".new";
    std::FILE* file = std::fopen(fresh.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = WriteLangIdFile(file, language_id);
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(fresh.c_str(), native_path.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

} // namespace

bool ReadLangIdFile(std::FILE* file, int* language_id)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    std::string content;
    char piece[1024];
    for (long left = size; left > 0;) {
        const size_t want = static_cast<size_t>(std::min<long>(left, sizeof piece));
        if (std::fread(piece, 1, want, file) != want)
            return false;
        content.append(piece, want);
        left -= static_cast<long>(want);
    }
    if (content.size() <= kKey.size())
        return false;
    const size_t at = content.find(kKey);
    if (at == std::string::npos)
        return false;
    // strtoul stops at the first byte that is not part of the number, a NUL included.
    const std::string rest = content.substr(at + kKey.size());
    *language_id = static_cast<int>(std::strtoul(rest.c_str(), nullptr, 10));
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
