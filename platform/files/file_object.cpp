/*
 * Opens files for the CreateFile pair. Both entry points turn their path into a native one and
 * pass it to a shared routine, which maps access and disposition to open flags, sets the last
 * error on success as well as on failure, and puts the descriptor into the handle table inside a
 * reference-counted object. The share mode, security attributes, flags and template handle are
 * ignored.
 */
#include "platform/files/file_errors.h"
#include "platform/files/files.h"
#include "platform/core/handle_table.h"
#include "platform/core/last_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// An open file behind a HANDLE; closed with the last reference.
class FileObject : public platform::detail::KernelObject {
public:
    // Takes ownership of the descriptor; copying is deleted because two objects would close the
    // same number.
    explicit FileObject(int fd) : fd_(fd) {}
    ~FileObject() override { close(fd_); }
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

private:
    int fd_;
};

HANDLE Open(const std::string& path, DWORD access, DWORD disposition)
{
    int flags = O_CLOEXEC;
    const bool read = access & GENERIC_READ;
    const bool write = access & GENERIC_WRITE;
    // With neither access bit set, the file is opened for reading.
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // Asked before open, since O_CREAT would make the file and hide whether it had been there.
    const bool existed = stat(path.c_str(), &st) == 0;
    // A read-only open of a folder would succeed on POSIX, so folders are refused here.
    if (existed && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        // CREATE_NEW on an existing file gives ERROR_FILE_EXISTS, where the shared table would
        // give ERROR_ALREADY_EXISTS.
        SetLastError(error == EEXIST   ? ERROR_FILE_EXISTS
                     : error == ENOENT ? platform::detail::MissingPathError(path)
                                       : platform::detail::Win32ErrorFromErrno(error));
        return INVALID_HANDLE_VALUE;
    }
    const bool reports_existing = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    SetLastError(existed && reports_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return platform::detail::HandleTable::Insert(std::make_shared<FileObject>(fd));
}

}  // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation_disposition, DWORD,
                   HANDLE)
{
    return Open(platform::NativePath(path ? path : ""), access, creation_disposition);
}

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation_disposition, DWORD,
                   HANDLE)
{
    return Open(platform::NativePath(platform::detail::NarrowPath(path)), access, creation_disposition);
}
