#pragma once

#include <cstdio>
#include <string>

namespace vudo {

// A wide path with either separator in the form the file system takes.
std::string NativeFilePath(const std::wstring& path);

// fopen of a wide path with either separator; null when it does not open. Reading opens
// regular files only, without blocking; a path that exists but cannot be read so is reported
// (platform::ReportFileProblem), a missing one is not.
std::FILE* OpenFile(const std::wstring& path, const char* mode);

// Reports the file at that path as unusable for that reason.
void ReportBadFile(const std::wstring& path, const std::string& what);

} // namespace vudo
