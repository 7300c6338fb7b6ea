/*
 * Finds the running executable through /proc and turns program paths into names with "/" for the C
 * library.
 */
#include "ModuleFile.h"

#include "TextCodec.h"

#include <climits>
#include <unistd.h>

namespace vudo {

std::wstring ModuleFileName()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long target silently and writes no terminating NUL, so a completely filled
    // buffer counts as failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    return Utf8ToWide(std::string(buffer, static_cast<size_t>(length)));
}

std::string NativePath(const std::string& path)
{
    std::string native = path;
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
    return native;
}

std::string NativePath(const std::wstring& path)
{
    return NativePath(WideToUtf8(path));
}

std::FILE* OpenFile(const std::wstring& path, const char* mode)
{
    return std::fopen(NativePath(path).c_str(), mode);
}

} // namespace vudo
