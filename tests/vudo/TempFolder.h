/*
 * Gives a test its own directory under the system's temporary path and reads and writes files
 * there by name.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace vudo::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a modifiable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "vudo-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while still in use.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path(const std::string& name = {}) const { return name.empty() ? m_path : m_path / name; }
    std::wstring wide(const std::string& name = {}) const { return path(name).wstring(); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_path;
};

} // namespace vudo::test
