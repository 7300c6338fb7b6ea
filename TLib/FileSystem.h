#pragma once

// File-system helpers, each as a narrow twin (suffix A, ANSI code page) and a wide twin (suffix W).
// Paths are texts used as written: either separator ('\' or '/') is taken, nothing is normalised,
// and a trailing separator marks an empty last component. Nothing throws on a file-system failure:
// results are false or the empty text.

#include "platform/files/files.h"

#include <string>

// Full path of a module's file; a null handle is the executable. Empty when it cannot be read or
// needs 260 characters or more.
std::string GetModulePathA(HMODULE module);
std::wstring GetModulePathW(HMODULE module);
std::string GetModulePathByNameA(const std::string& name);
std::wstring GetModulePathByNameW(const std::wstring& name);
// The temporary folder as the platform gives it, with its trailing separator.
std::string GetTempFolderA();
std::wstring GetTempFolderW();
std::string GetCurrentFolderA();
std::wstring GetCurrentFolderW();
bool SetCurrentFolderA(const std::string& path);
bool SetCurrentFolderW(const std::wstring& path);

// Removes < > : " / \ | * ? anywhere, then white space at both ends.
std::string RemoveInvalidFileNameCharsA(const std::string& text);
std::wstring RemoveInvalidFileNameCharsW(const std::wstring& text);
// The text before the last separator; empty when there is none.
std::string GetParentPathA(const std::string& path);
std::wstring GetParentPathW(const std::wstring& path);
// The text after the last separator; the whole text when there is none.
std::string GetFileNameA(const std::string& path);
std::wstring GetFileNameW(const std::wstring& path);
bool PathEqualsNoCaseA(const std::string& a, const std::string& b);
bool PathEqualsNoCaseW(const std::wstring& a, const std::wstring& b);
// True when an ancestor of the path equals the folder ignoring case; a folder is not inside itself.
bool IsInFolderA(const std::string& path, const std::string& folder);
bool IsInFolderW(const std::wstring& path, const std::wstring& folder);

// An existing folder; the empty path (the root) counts as one.
bool DirectoryExistsA(const std::string& path);
bool DirectoryExistsW(const std::wstring& path);
// A file (not a folder) matches the path, which may hold wildcards.
bool FileExistsA(const std::string& path);
bool FileExistsW(const std::wstring& path);
// The folder exists and holds neither files nor subfolders.
bool IsDirectoryEmptyA(const std::string& path);
bool IsDirectoryEmptyW(const std::wstring& path);

// Listings that report only subfolders (never "." or "..") or only files. The First functions
// return INVALID_HANDLE_VALUE when nothing matches, else a handle the caller closes.
HANDLE FindFirstSubfolderA(const std::string& pattern, WIN32_FIND_DATAA& data);
HANDLE FindFirstSubfolderW(const std::wstring& pattern, WIN32_FIND_DATAW& data);
bool FindNextSubfolderA(HANDLE find, WIN32_FIND_DATAA& data);
bool FindNextSubfolderW(HANDLE find, WIN32_FIND_DATAW& data);
HANDLE FindFirstFileOnlyA(const std::string& pattern, WIN32_FIND_DATAA& data);
HANDLE FindFirstFileOnlyW(const std::wstring& pattern, WIN32_FIND_DATAW& data);
bool FindNextFileOnlyA(HANDLE find, WIN32_FIND_DATAA& data);
bool FindNextFileOnlyW(HANDLE find, WIN32_FIND_DATAW& data);
bool IsDotEntryA(const WIN32_FIND_DATAA& data);
bool IsDotEntryW(const WIN32_FIND_DATAW& data);
bool CloseFindHandle(HANDLE find);

bool CreateDirectoryTreeA(const std::string& folder);
bool CreateDirectoryTreeW(const std::wstring& folder);
// Creates the file (and its folders) when missing; an existing file is left as it is.
bool CreateFileWithFoldersA(const std::string& path);
bool CreateFileWithFoldersW(const std::wstring& path);
bool DeleteFileIfExistsA(const std::string& path);
bool DeleteFileIfExistsW(const std::wstring& path);
// Deletes every file, then every subfolder tree; true when the folder ends up empty.
bool EmptyDirectoryA(const std::string& folder);
bool EmptyDirectoryW(const std::wstring& folder);
bool DeleteDirectoryTreeA(const std::string& folder);
bool DeleteDirectoryTreeW(const std::wstring& folder);
// Never overwrites an existing destination.
bool CopyFileWithFoldersA(const std::string& source, const std::string& destination);
bool CopyFileWithFoldersW(const std::wstring& source, const std::wstring& destination);
// Copies all it can; true when nothing failed. Refuses a destination inside the source.
bool CopyDirectoryTreeA(const std::string& source, const std::string& destination);
bool CopyDirectoryTreeW(const std::wstring& source, const std::wstring& destination);
bool MoveFileWithFoldersA(const std::string& source, const std::string& destination);
bool MoveFileWithFoldersW(const std::wstring& source, const std::wstring& destination);
// Moves all it can; true when the source could be removed at the end.
bool MoveDirectoryTreeA(const std::string& source, const std::string& destination);
bool MoveDirectoryTreeW(const std::wstring& source, const std::wstring& destination);
// Rename within one folder only.
bool RenameFileA(const std::string& source, const std::string& destination);
bool RenameFileW(const std::wstring& source, const std::wstring& destination);
bool RenameFolderA(const std::string& source, const std::string& destination);
bool RenameFolderW(const std::wstring& source, const std::wstring& destination);
