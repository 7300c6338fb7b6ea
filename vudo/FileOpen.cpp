/*
 * Opens files by wide path after converting the path to its native form, and passes problems on to
 * the platform's reporting.
 */
#include "FileOpen.h"

#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/files/regular_file.h"
#include "platform/files/path_bytes.h"

#include <cstring>

namespace vudo {

std::string NativeFilePath(const std::wstring& path)
{
    return platform::NativePath(platform::PathBytes(path));
}

std::FILE* OpenFile(const std::wstring& path, const char* mode)
{
    const std::string native = NativeFilePath(path);
    // A mode that can write, such as "wb", "ab" or "r+b", goes straight to fopen; "r" and "rb" go
    // on to the regular-file opener.
    if (mode[0] != 'r' || std::strchr(mode, '+') != nullptr)
        return std::fopen(native.c_str(), mode);
    const platform::RegularFileResult opened = platform::OpenRegularFile(native);
    if (opened.file == nullptr && !opened.missing)
        platform::ReportFileProblem(native, opened.why);
    return opened.file;
}

void ReportBadFile(const std::wstring& path, const std::string& what)
{
    platform::ReportFileProblem(NativeFilePath(path), what);
}

} // namespace vudo
