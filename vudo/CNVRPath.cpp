#include "CNVRPath.h"

#include "platform/files/files.h"

namespace vudo {

const std::wstring CNVRPath::drive_separator = L":";
const std::wstring CNVRPath::path_separator = L"\\";
const std::wstring CNVRPath::network_prefix = L"\\\\";

namespace {

// Both separators count: the program's own folder comes from the system with "/",
// the paths the program builds are written with "\".
constexpr wchar_t kSeparators[] = L"\\/";

} // namespace

namespace {

std::wstring ModuleFileName()
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::wstring(buffer, length < MAX_PATH ? length : 0);
}

} // namespace

CNVRPath::CNVRPath() : CNVRPath(ModuleFileName()) {}

CNVRPath::CNVRPath(const std::wstring& module_path) : m_module_path(module_path)
{
    if (const auto colon = m_module_path.find(drive_separator); colon != std::wstring::npos)
        m_drive = m_module_path.substr(0, colon);
    if (const auto last = m_module_path.find_last_of(kSeparators); last != std::wstring::npos) {
        m_folder = m_module_path.substr(0, last);
        m_file_name = m_module_path.substr(last + 1);
    }
}

std::wstring CNVRPath::get_module_path() const { return m_module_path; }
std::wstring CNVRPath::get_drive() const { return m_drive; }
std::wstring CNVRPath::get_folder() const { return m_folder; }
std::wstring CNVRPath::get_file_name() const { return m_file_name; }

std::wstring CNVRPath::resolve(const std::wstring& path) const
{
    if (path.find(drive_separator) == 1)
        return path;
    if (path.find(network_prefix) == 0)
        return path;
    // A path from the root of this system's file tree is already absolute.
    if (!path.empty() && path.front() == L'/')
        return path;
    return get_folder() + path_separator + path;
}

INVRPath& get_path()
{
    static CNVRPath path;
    return path;
}

} // namespace vudo
