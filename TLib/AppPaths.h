#pragma once

// The application's own path, file and folder helpers over the C run time's file calls, in narrow
// (ANSI code page) and wide twins. Either separator is taken. Folder results carry no trailing
// separator; the creators refuse an empty path or one of 260 characters or more.

#include "platform/core/win32_types.h"

#include <string>

// Without < > : " / \ | * ? (white space is kept).
std::string StripFileNameCharsA(const std::string& text);
std::wstring StripFileNameCharsW(const std::wstring& text);
// Without one trailing separator.
std::string RemoveTrailingBackslashA(const std::string& text);
std::wstring RemoveTrailingBackslashW(const std::wstring& text);
// After removing one trailing separator, the text before the last separator.
std::string GetParentFolderA(const std::string& path);
std::wstring GetParentFolderW(const std::wstring& path);
bool FolderExistsA(const std::string& path);
bool FolderExistsW(const std::wstring& path);
// The path opens for reading; false for a folder.
bool CanReadFileA(const std::string& path);
bool CanReadFileW(const std::wstring& path);

std::string GetModuleFilePathA(HMODULE module);
std::wstring GetModuleFilePathW(HMODULE module);
std::string GetExePathA();
std::wstring GetExePathW();
// The executable's folder, without a trailing separator.
std::string GetAppFolderA();
std::wstring GetAppFolderW();
// The temporary folder without its trailing separator.
std::string GetTempDirA();
std::wstring GetTempDirW();

// Version texts of a module's file (see VersionInfo.h).
std::string GetModuleVerFieldA(HMODULE module, const std::string& field);
std::wstring GetModuleVerFieldW(HMODULE module, const std::wstring& field);
std::string GetModuleFileVersionA(HMODULE module);
std::wstring GetModuleFileVersionW(HMODULE module);
std::string GetModuleLegalCopyrightA(HMODULE module);
std::wstring GetModuleLegalCopyrightW(HMODULE module);
std::string GetModuleProductNameA(HMODULE module);
std::wstring GetModuleProductNameW(HMODULE module);

bool MakeFolderTreeA(const std::string& path);
bool MakeFolderTreeW(const std::wstring& path);
// Deletes the folder and everything in it; symbolic links are removed, never followed.
bool RemoveFolderTreeA(const std::string& path);
bool RemoveFolderTreeW(const std::wstring& path);
// Creates an empty file and its missing folders; an existing file is left as it is.
bool MakeFileWithFoldersA(const std::string& path);
bool MakeFileWithFoldersW(const std::wstring& path);
// Deletes a readable file; true when there is none.
bool RemoveFileA(const std::string& path);
bool RemoveFileW(const std::wstring& path);
// Makes the folder, then opens it in the desktop's file manager (the folder is handed over as one
// argument, never through a shell). True when the file manager was started.
bool OpenFolderInExplorerA(const std::string& path);
bool OpenFolderInExplorerW(const std::wstring& path);
// The text after the last dot of the path's file name; empty when the name has none.
std::string GetFileExtensionA(const std::string& path);
std::wstring GetFileExtensionW(const std::wstring& path);
