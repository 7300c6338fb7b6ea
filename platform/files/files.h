#pragma once
// The file-system calls of the program, over POSIX. Paths are taken with either separator
// ('\' or '/'), relative paths against the current folder, case as written; narrow paths are
// the file system's bytes, wide paths are converted to them as UTF-8 whatever the locale
// (path_bytes.h). Paths come back with '/' separators. Failures set GetLastError().
//
// The program folder is the executable's folder; tests may point it at a fixture folder with
// platform::SetProgramFolder, and GetModuleFileName then names the executable inside it.

#include "platform/core/handles.h"
#include "platform/core/win32_types.h"

#include <string>

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// The executable: a null module or the executable's own handle. Returns the length copied;
// a path that does not fit is cut to size - 1 characters and the call returns size with
// ERROR_INSUFFICIENT_BUFFER, as Windows does.
DWORD GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size);
// The executable's handle for a null name; null (ERROR_FILE_NOT_FOUND) for any other module.
HMODULE GetModuleHandleA(LPCSTR module_name);
HMODULE GetModuleHandleW(LPCWSTR module_name);

// Listing: a pattern with '*' or '?' in its last component lists the matching entries of its
// folder (ASCII letters match without regard to case; "*.*" matches every name; "." and ".."
// are listed), sorted by name; a pattern without wildcards finds the named entry itself.
// A trailing separator finds nothing.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);

// Opens or makes a file; the handle is closed with CloseHandle. Share modes are accepted and
// not enforced. A folder cannot be opened (ERROR_ACCESS_DENIED). CREATE_ALWAYS and
// OPEN_ALWAYS on an existing file succeed with ERROR_ALREADY_EXISTS.
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creation_disposition, DWORD flags_and_attributes, HANDLE template_file);
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creation_disposition, DWORD flags_and_attributes, HANDLE template_file);

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES attributes);
BOOL RemoveDirectoryA(LPCSTR path);
BOOL RemoveDirectoryW(LPCWSTR path);
BOOL CopyFileA(LPCSTR source, LPCSTR destination, BOOL fail_if_exists);
BOOL CopyFileW(LPCWSTR source, LPCWSTR destination, BOOL fail_if_exists);
// Fails when the destination exists; a file moves across file systems, a folder does not.
BOOL MoveFileA(LPCSTR source, LPCSTR destination);
BOOL MoveFileW(LPCWSTR source, LPCWSTR destination);
BOOL DeleteFileA(LPCSTR path);
BOOL DeleteFileW(LPCWSTR path);

// Both return the length without the null, or the size needed with it when the buffer is too small.
DWORD GetTempPathA(DWORD size, LPSTR buffer);  // platform::TemporaryFolder(), with a trailing '/'
DWORD GetTempPathW(DWORD size, LPWSTR buffer);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
BOOL SetCurrentDirectoryW(LPCWSTR path);

namespace platform {

// A path the program wrote (either separator) as the file system takes it; below a program
// folder the user cannot write, the user's own copy (per_user_files.h).
std::string NativePath(const std::string& path);

// Tests: the folder that GetModuleFileName reports the executable in; empty restores the
// real one.
void SetProgramFolder(const std::string& folder);

}  // namespace platform
