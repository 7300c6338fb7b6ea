#pragma once
// Files that a list of the installation names (a language's text file, a per-language list):
// a missing one is a fault of the list, which is told naming the list; one that is there but
// cannot be read is told naming itself.

#include <string>

namespace vudo {

// Whether the file at named_path, which the list at list_path names as name for what, opens for
// reading; when it does not, the one to blame is told.
bool NamedFileOpens(const std::wstring& list_path, const std::wstring& name, const std::wstring& named_path,
                    const std::string& what);

} // namespace vudo
