#pragma once
// A path split at its slashes, as every part of the program that walks a path or names the
// folder of a file splits it: one reading of "/", "//x" and a trailing slash for all of them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the last name begins: just after the last slash, 0 without one. After a trailing slash
// the last name is empty.
std::size_t LastNameAt(std::string_view path);

// The folder that holds the last name: "/" for a name at the root, "." for a path without a
// slash.
std::string HolderOf(std::string_view path);

// The names from the first on, without the empty ones that repeated or trailing slashes leave.
std::vector<std::string> NamesOf(std::string_view path);

}  // namespace platform
