#pragma once

#include "INVRPath.h"

namespace vudo {

class CNVRPath : public INVRPath {
public:
    // Reads the running executable's path.
    CNVRPath();
    // Splits the given module path; lets tests place the program anywhere.
    explicit CNVRPath(const std::wstring& module_path);

    std::wstring get_module_path() const override;
    std::wstring get_drive() const override;
    std::wstring get_folder() const override;
    std::wstring get_file_name() const override;
    std::wstring resolve(const std::wstring& path) const override;

    static const std::wstring drive_separator;
    static const std::wstring path_separator;
    static const std::wstring network_prefix;

private:
    std::wstring m_module_path;
    std::wstring m_drive;
    std::wstring m_folder;
    std::wstring m_file_name;
};

} // namespace vudo
