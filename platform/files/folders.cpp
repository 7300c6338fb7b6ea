/*
 * Reports the temporary and current folders and changes the current one. The getters build a byte
 * path, widen it for the W calls, and leave the buffer size rules to CopyOutPath. Changing folder
 * goes through NativePath and affects the whole process, so relative paths resolve differently
 * afterwards.
 */
#include "platform/files/files.h"

#include "platform/files/file_errors.h"
#include "platform/files/path_bytes.h"
#include "platform/files/temporary_folder.h"
#include "platform/core/last_error.h"

#include <unistd.h>

#include <cerrno>

namespace {

std::string TempFolder()
{
    std::string folder = platform::TemporaryFolder();
    // back() needs a folder that is not empty.
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string CurrentFolder()
{
    // A path that does not fit in 4096 bytes with its null makes getcwd fail. The empty result
    // means failure, with the last error already set, and the callers turn it into 0.
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size())) {
        platform::detail::SetLastErrorFromErrno(errno);
        return {};
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

}  // namespace

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    return platform::detail::CopyOutPath(TempFolder(), size, buffer);
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer)
{
    return platform::detail::CopyOutPath(platform::PathText(TempFolder()), size, buffer);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    const std::string folder = CurrentFolder();
    return folder.empty() ? 0 : platform::detail::CopyOutPath(folder, size, buffer);
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer)
{
    const std::string folder = CurrentFolder();
    return folder.empty() ? 0 : platform::detail::CopyOutPath(platform::PathText(folder), size, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    if (chdir(platform::NativePath(path ? path : "").c_str()) == 0)
        return TRUE;
    platform::detail::SetLastErrorFromErrno(errno);
    return FALSE;
}

BOOL SetCurrentDirectoryW(LPCWSTR path)
{
    return SetCurrentDirectoryA(platform::detail::NarrowPath(path).c_str());
}
