#pragma once

#include <string>

// The whole file in content; false when it cannot be opened or fewer bytes than its length
// were read. An empty file gives true and an empty string.
bool ReadWholeFile(const std::wstring& path, std::string& content);
