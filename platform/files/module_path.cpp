/*
 * Answers where the executable is and turns program paths into file-system paths. The real path
 * comes from /proc/self/exe; a folder set by SetProgramFolder replaces its folder part but keeps
 * the file name. That folder is shared state under g_pathMutex. Only the executable itself is
 * known as a module.
 */
#include "platform/files/files.h"

#include "platform/files/file_errors.h"
#include "platform/files/path_bytes.h"
#include "platform/files/path_names.h"
#include "platform/files/per_user_files.h"
#include "platform/core/last_error.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_pathMutex;
std::string g_program_folder;

// Stands for the executable; never dereferenced.
HMODULE const kExecutableModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));

std::string WithSlashes(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string ExecutablePath()
{
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0)
        return {};
    // readlink writes no null, so its count alone marks the end.
    path.resize(static_cast<size_t>(n));
    std::lock_guard lock(g_pathMutex);
    if (g_program_folder.empty())
        return path;
    // With "/tmp/fixture" set, "/opt/app/run" is reported as "/tmp/fixture/run".
    const std::string name = path.substr(platform::LastNameAt(path));
    std::string folder = g_program_folder;
    if (folder.back() != '/')
        folder += '/';
    return folder + name;
}

template <typename Char>
DWORD CopyOutModulePath(const std::basic_string<Char>& path, Char* buffer, DWORD size)
{
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Size 0 was refused above, so size - 1 cannot wrap. With size 5, "/a/bcd" is cut to "/a/b"
    // and 5 is returned, while "/a/b" fits and returns 4.
    const size_t n = std::min<size_t>(path.size(), size - 1);
    path.copy(buffer, n);
    buffer[n] = 0;
    if (n < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(n);
}

bool IsExecutable(HMODULE module)
{
    if (module == nullptr || module == kExecutableModule)
        return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size)
{
    if (!IsExecutable(module))
        return 0;
    return CopyOutModulePath(ExecutablePath(), file_name, size);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size)
{
    if (!IsExecutable(module))
        return 0;
    return CopyOutModulePath(platform::PathText(ExecutablePath()), file_name, size);
}

HMODULE GetModuleHandleA(LPCSTR module_name)
{
    if (module_name == nullptr)
        return kExecutableModule;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HMODULE GetModuleHandleW(LPCWSTR module_name)
{
    // GetModuleHandleA only tests for null, so the name need not be converted.
    return GetModuleHandleA(module_name ? "" : nullptr);
}

namespace platform {

void SetProgramFolder(const std::string& folder)
{
    {
        std::lock_guard lock(g_pathMutex);
        g_program_folder = WithSlashes(folder);
    }
    // Called once the block has released the mutex, with the new folder already in place.
    detail::ForgetProgramFolder();
}

std::string NativePath(const std::string& path)
{
    // Separators are changed first, so PerUserPath sees only '/'; a backslash therefore cannot be
    // part of a file name.
    return detail::PerUserPath(WithSlashes(path));
}

}  // namespace platform
