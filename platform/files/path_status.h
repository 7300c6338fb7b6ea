#pragma once
// What stands at a path, asked without opening it.

#include <string>

namespace platform::detail {

// Anything at the path, a dangling link included.
bool Exists(const std::string& path);
// A folder, or a link to one.
bool IsFolder(const std::string& path);

}  // namespace platform::detail
