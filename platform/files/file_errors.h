#pragma once
// Win32 error codes for the errno values of POSIX file calls, and the small text helpers the
// A/W twins of the file calls share.

#include "platform/core/win32_types.h"

#include <string>

namespace platform::detail {

DWORD Win32ErrorFromErrno(int error);
void SetLastErrorFromErrno(int error);
// ENOENT on `path`: ERROR_FILE_NOT_FOUND when its folder exists, else ERROR_PATH_NOT_FOUND.
DWORD MissingPathError(const std::string& native_path);

// The bytes of a wide path (path_bytes.h) that a W call may pass as null.
std::string NarrowPath(LPCWSTR path);

// Copies `text` out with the size rules of GetTempPath and GetCurrentDirectory.
template <typename Char>
DWORD CopyOutPath(const std::basic_string<Char>& text, DWORD size, Char* buffer)
{
    if (!buffer || size <= text.size())
        return static_cast<DWORD>(text.size() + 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return static_cast<DWORD>(text.size());
}

}  // namespace platform::detail
