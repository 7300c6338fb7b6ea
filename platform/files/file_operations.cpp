/*
 * Carries out the Win32 calls that create and remove folders and copy, move and delete files. Each
 * A/W twin converts its paths to native text and then shares one body, which returns TRUE, or
 * FALSE with the last error set from errno or from a code chosen for that call.
 */
#include "platform/files/files.h"
#include "platform/files/path_status.h"

#include "platform/files/file_errors.h"
#include "platform/core/last_error.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

using platform::detail::Exists;
using platform::detail::IsFolder;

using platform::NativePath;
using platform::detail::NarrowPath;
using platform::detail::SetLastErrorFromErrno;

BOOL Fail(int error)
{
    SetLastErrorFromErrno(error);
    return FALSE;
}

// Takes the return value of a POSIX call directly, so that errno is read before another call can
// change it.
BOOL Result(int rc)
{
    return rc == 0 ? TRUE : Fail(errno);
}

BOOL Copy(const std::string& source, const std::string& destination, bool fail_if_exists)
{
    namespace fs = std::filesystem;
    if (IsFolder(source))
        return Fail(EACCES);
    std::error_code ec;
    const auto options = fail_if_exists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    if (fs::copy_file(source, destination, options, ec))
        return TRUE;
    // The shared table would turn this into ERROR_ALREADY_EXISTS; a refused copy reports
    // ERROR_FILE_EXISTS instead.
    if (ec == std::errc::file_exists) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    return Fail(ec.value());
}

BOOL Move(const std::string& source, const std::string& destination)
{
    if (!Exists(source))
        return Fail(ENOENT);
    // RENAME_NOREPLACE has the kernel check and rename in one step, failing with EEXIST when the
    // destination is there.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // The file system cannot refuse to replace; check first.
        if (Exists(destination)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // Plain rename replaces an existing file, hence the check before it.
        if (rename(source.c_str(), destination.c_str()) == 0)
            return TRUE;
        // Taken again so that an EXDEV from this second attempt still reaches the copy below.
        error = errno;
    }
    if (error == EEXIST) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // A rename cannot cross file systems, so a file is copied and its source removed only once the
    // copy succeeded. A folder is not copied and ends in ERROR_NOT_SAME_DEVICE.
    if (error == EXDEV && !IsFolder(source)) {
        if (!Copy(source, destination, true))
            return FALSE;
        return Result(unlink(source.c_str()));
    }
    return Fail(error);
}

BOOL Delete(const std::string& path)
{
    if (IsFolder(path))
        return Fail(EACCES);
    return Result(unlink(path.c_str()));
}

BOOL MakeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0777) == 0)
        return TRUE;
    // For mkdir, ENOENT means a missing parent; passed on as ENOTDIR it becomes
    // ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND.
    return Fail(errno == ENOENT ? ENOTDIR : errno);
}

// Overloaded on the character type so that the twins read alike; a null path is treated as an
// empty one.
std::string Text(LPCSTR path)
{
    return NativePath(path ? path : "");
}

std::string Text(LPCWSTR path)
{
    return NativePath(NarrowPath(path));
}

}  // namespace

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    return MakeFolder(Text(path));
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES)
{
    return MakeFolder(Text(path));
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    // rmdir takes only an empty folder; ENOTEMPTY reaches the caller as ERROR_DIR_NOT_EMPTY.
    return Result(rmdir(Text(path).c_str()));
}

BOOL RemoveDirectoryW(LPCWSTR path)
{
    return Result(rmdir(Text(path).c_str()));
}

BOOL CopyFileA(LPCSTR source, LPCSTR destination, BOOL fail_if_exists)
{
    return Copy(Text(source), Text(destination), fail_if_exists != FALSE);
}

BOOL CopyFileW(LPCWSTR source, LPCWSTR destination, BOOL fail_if_exists)
{
    return Copy(Text(source), Text(destination), fail_if_exists != FALSE);
}

BOOL MoveFileA(LPCSTR source, LPCSTR destination)
{
    return Move(Text(source), Text(destination));
}

BOOL MoveFileW(LPCWSTR source, LPCWSTR destination)
{
    return Move(Text(source), Text(destination));
}

BOOL DeleteFileA(LPCSTR path)
{
    return Delete(Text(path));
}

BOOL DeleteFileW(LPCWSTR path)
{
    return Delete(Text(path));
}
