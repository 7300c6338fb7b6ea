/*
 * Translates errno values from POSIX calls into the Win32 codes that callers read back as the last
 * error, and splits a missing path into missing file or missing folder.
 */
#include "platform/files/file_errors.h"

#include "platform/files/path_bytes.h"
#include "platform/files/path_names.h"
#include "platform/core/last_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform::detail {

DWORD Win32ErrorFromErrno(int error)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    // Values not listed above share this one code, so the original number is lost to the caller.
    default: return ERROR_GEN_FAILURE;
    }
}

void SetLastErrorFromErrno(int error)
{
    SetLastError(Win32ErrorFromErrno(error));
}

DWORD MissingPathError(const std::string& native_path)
{
    // A last name at offset 0, as in "a.txt", has no folder before it to check.
    if (LastNameAt(native_path) == 0)
        return ERROR_FILE_NOT_FOUND;
    struct stat st {};
    // A holder that exists but is a plain file still gives ERROR_PATH_NOT_FOUND.
    return stat(HolderOf(native_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

std::string NarrowPath(LPCWSTR path)
{
    return path ? PathBytes(path) : std::string();
}

}  // namespace platform::detail
