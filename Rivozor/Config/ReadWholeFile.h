#pragma once

#include <string>

// The whole file in content; false when it is not a regular file or cannot be read whole.
// An empty file gives true and an empty string.
bool ReadWholeFile(const std::wstring& path, std::string& content);
