#pragma once

#include <cstdio>
#include <string>

namespace vudo {

// A wide path with either separator in the form the file system takes.
std::string NativeFilePath(const std::wstring& path);

// fopen of a wide path with either separator; null when it does not open.
std::FILE* OpenFile(const std::wstring& path, const char* mode);

} // namespace vudo
