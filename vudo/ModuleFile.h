#pragma once

#include <cstdio>
#include <string>

namespace vudo {

// The running executable's full path, with "/" separators; empty when it cannot be read.
std::wstring ModuleFileName();

// A path as the program writes it ("\" or "/") in the form the file system takes.
std::string NativePath(const std::wstring& path);
std::string NativePath(const std::string& path);

// fopen of a path with either separator; null when it does not open.
std::FILE* OpenFile(const std::wstring& path, const char* mode);

} // namespace vudo
