#pragma once

#include <string>

namespace vudo {

// The executable's own path in parts, and the rule that puts a relative path under the
// program's folder. Paths are taken with either separator.
class INVRPath {
public:
    virtual std::wstring get_module_path() const = 0;
    virtual std::wstring get_drive() const = 0;
    virtual std::wstring get_folder() const = 0;
    virtual std::wstring get_file_name() const = 0;
    virtual std::wstring resolve(const std::wstring& path) const = 0;
    virtual ~INVRPath() = default;
};

INVRPath& get_path();

} // namespace vudo
